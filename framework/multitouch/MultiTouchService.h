/*
 * Declares the multi-touch service as the container sees it: Interfaces lists the types it is
 * bound under, and Inject names the one bool its constructor takes from the binding's arguments.
 * Building it already writes the engine's switch.
 */
#pragma once

#include "framework/common/bases/AService.h"
#include "framework/multitouch/IMultiTouchService.h"
#include "platform/di/Types.h"

namespace Quillmoor::Fablegrove::MultiTouch {

class MultiTouchService final : public Common::AService, public IMultiTouchService {
public:
    using Interfaces = Platform::Di::Types<IMultiTouchService, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<Platform::Di::Arg<bool>>;

    // Sets the engine's switch to the installer's flag.
    explicit MultiTouchService(bool multiTouchEnabled);

    bool MultiTouchEnabled() const override;
    void SetMultiTouchEnabled(bool enabled) override;
};

} // namespace Quillmoor::Fablegrove::MultiTouch
