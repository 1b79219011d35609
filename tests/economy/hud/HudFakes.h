#pragma once

#include "economy/hud/HudMode.h"
#include "economy/hud/IHudModel.h"
#include "economy/hud/IHudService.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quillmoor::Fablegrove::Hud::Testing {

// Counts the holds of the HUD's synchronisation and records the grants; a grant ends when the test ends it
// (or at once with `completeGrants`), and fails with cancellation when its token is cancelled.
class RecordingHudService final : public IHudService {
public:
    struct Grant {
        Balance::CurrencyType type;
        std::int64_t amount = 0;
        Platform::Engine::Vector3 fromScreen;
        bool waitForAllItemsLanded = false;
        Platform::Tasks::CancellationToken token;
        Platform::Tasks::TaskCompletionSource<> done;
    };

    int holds = 0;
    // Releases beyond the holds taken.
    int strayReleases = 0;
    bool completeGrants = false;
    std::vector<Grant> grants;

    bool IsVisible() const override { return true; }
    void SetVisible(bool) override {}
    bool IsSyncActive() const override { return holds == 0; }
    void SetSyncActive(bool active) override {
        if (!active) {
            ++holds;
        } else if (holds > 0) {
            --holds;
        } else {
            ++strayReleases;
        }
    }
    void AdjustCurrencyValue(Balance::CurrencyType, std::int64_t) override {}
    Platform::Tasks::Task<> GrantCurrencyAsync(Balance::CurrencyType type, std::int64_t amount,
                                               Platform::Engine::Vector3 fromScreen,
                                               Platform::Tasks::CancellationToken cancellationToken,
                                               bool waitForAllItemsLanded) override {
        auto& grant = grants.emplace_back();
        grant.type = type;
        grant.amount = amount;
        grant.fromScreen = fromScreen;
        grant.waitForAllItemsLanded = waitForAllItemsLanded;
        grant.token = cancellationToken;
        if (completeGrants) {
            grant.done.TrySetResult();
        } else {
            auto done = grant.done;
            cancellationToken.Register([done]() mutable { done.TrySetCanceled(); }).Detach();
        }
        return grant.done.Task();
    }

    // Ends the grants still running, in order.
    void FinishGrants() {
        for (auto& grant : grants) {
            grant.done.TrySetResult();
        }
    }
};

// The HUD as its views read it: no states, a placeholder icon per currency but `noIcon`, and a mode the test
// sets with SetMode.
class FakeHudModel final : public IHudModel {
public:
    bool noIcon = false;

    std::shared_ptr<const Balance::ICurrencyState> GetCurrencyState(Balance::CurrencyType) override { return nullptr; }
    std::shared_ptr<const Platform::Render::Sprite> GetCurrencyIcon(Balance::CurrencyType type) override {
        return noIcon ? nullptr
                      : Platform::Render::PlaceholderArt::CurrencyIcon(
                            static_cast<Platform::Render::PlaceholderArt::Currency>(static_cast<int>(type)));
    }
    void RegisterTarget(Balance::CurrencyType, TargetPosition, Platform::Tasks::CancellationToken) override {}
    HudMode GetHudMode() const override { return _mode; }

    void SetMode(HudMode mode) {
        _mode = mode;
        HudModeChanged.Raise();
    }

private:
    HudMode _mode = HudMode::Home;
};

} // namespace Quillmoor::Fablegrove::Hud::Testing
