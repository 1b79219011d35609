/*
 * Declares the store of named screen anchors: one side sets a transform under a name, the other
 * asks for its screen point by the same name. The constants are shared spellings, and other
 * strings work too.
 */
#pragma once

#include "framework/common/bases/AService.h"
#include "framework/screenlocation/IScreenLocationService.h"
#include "platform/di/Types.h"
#include "platform/engine/Ref.h"

#include <map>

namespace Quillmoor::Fablegrove::ScreenLocation {

class ScreenLocationService final : public Common::AService, public IScreenLocationService {
public:
    static constexpr const char* DustPanel = "DustPanel";
    static constexpr const char* RewardPanel = "RewardPanel";
    static constexpr const char* BookPanel = "BookPanel";
    static constexpr const char* Block = "Block";

    using Interfaces =
        Platform::Di::Types<IScreenLocationService, Platform::Di::IInitializable, Platform::Di::IDisposable>;

    Platform::Engine::Vector3 GetLocation(const std::string& location) const override;
    void SetLocation(const std::string& location, Platform::Engine::Transform* origin) override;

private:
    // An anchor whose object is gone reads as empty here, so setters need not unset it first.
    std::map<std::string, Platform::Engine::Ref<Platform::Engine::Transform>, std::less<>> _mapLocations;
};

} // namespace Quillmoor::Fablegrove::ScreenLocation
