#pragma once

namespace Quillmoor::Fablegrove::MultiTouch {

class IMultiTouchService {
public:
    virtual ~IMultiTouchService() = default;
    // The engine's multi-touch switch, read and written directly.
    virtual bool MultiTouchEnabled() const = 0;
    virtual void SetMultiTouchEnabled(bool enabled) = 0;
};

} // namespace Quillmoor::Fablegrove::MultiTouch
