#pragma once

#include "platform/di/Installer.h"

namespace Quillmoor::Fablegrove::MultiTouch {

class MultiTouchInstaller final : public Platform::Di::Installer {
public:
    explicit MultiTouchInstaller(bool multiTouchEnabled = false) : _multiTouchEnabled(multiTouchEnabled) {}

    void InstallBindings(Platform::Di::DiContainer& container) override;

private:
    // Given by whoever adds the installer to a context (app/GameSetup.cpp for the game).
    bool _multiTouchEnabled;
};

} // namespace Quillmoor::Fablegrove::MultiTouch
