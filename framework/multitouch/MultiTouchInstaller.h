#pragma once

#include "platform/di/Installer.h"

namespace Quillmoor::Fablegrove::MultiTouch {

class MultiTouchInstaller final : public Platform::Di::Installer {
public:
    explicit MultiTouchInstaller(bool multiTouchEnabled = false) : _multiTouchEnabled(multiTouchEnabled) {}

    void InstallBindings(Platform::Di::DiContainer& container) override;

private:
    // Editor-set.
    bool _multiTouchEnabled;
};

} // namespace Quillmoor::Fablegrove::MultiTouch
