#pragma once

#include "platform/assets/AssetTypes.h"

#include <string>

namespace Platform::Assets {

// How loads behave beyond the catalogue's own rules: how long they take, and whether one may fail. The
// base behaviour is one frame per load and no failure of its own; tests install FakeAssetProvider.
class AssetProvider {
public:
    virtual ~AssetProvider() = default;

    // Frames a load of `address` takes. Anything below one counts as one, so no load completes in the
    // frame that asked for it.
    virtual int LatencyFrames(const std::string& /*address*/, LoadKind /*kind*/) { return 1; }
    // A load of a known address is about to produce its asset; throwing fails that load.
    virtual void OnLoading(const std::string& /*address*/, LoadKind /*kind*/) {}
    // The load succeeded.
    virtual void OnLoaded(const std::string& /*address*/, LoadKind /*kind*/) {}
    // One acquire of `address` was released.
    virtual void OnReleased(const std::string& /*address*/) {}
};

} // namespace Platform::Assets
