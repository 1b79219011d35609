/*
 * Takes the place of the trail service in tests, so that no token flies and no time passes. Each
 * trail sent without its own config is stored with its callbacks and a completion source whose
 * task goes back to the caller. The test then plays the flight's part, calling Land for the icons
 * and Finish for the end. Both act on the newest request, so one must have been sent first.
 */
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "presentation/trails/ITrailService.h"

#include <cstdint>
#include <variant>
#include <vector>

namespace Quillmoor::Fablegrove::Trails::Testing {

// The trails asked for; the test lands the tokens and ends each trail itself, or with `endOnCancel` the
// trail's token ends it as a cancellation.
class RecordingTrailService final : public ITrailService {
public:
    struct Request {
        SpritePtr sprite;
        std::int32_t amount = 0;
        Platform::Engine::Vector3 from;
        Platform::Engine::Vector3 to;
        Platform::Tasks::CancellationToken token;
        ItemLandedCallback itemLanded;
        AllItemsLandedCallback allLanded;
        ObjectTemplate landing;
        float landingDuration = 0.f;
        bool wait = false;
        // Ends the task that the sender awaits; a copy completes the same task, which the cancel
        // callback relies on.
        Platform::Tasks::TaskCompletionSource<> sent;
    };

    TrailConfig config{1.f, 0.f, 0.5f, 0.f, 0.f, 0.1f, 20};
    std::vector<Request> requests;
    bool endOnCancel = false;

    const TrailConfig& DefaultTrailConfig() const override { return config; }
    Platform::Tasks::Task<> SendTrail(TrailLook look, std::int32_t amount, Platform::Engine::Vector3 fromScreen,
                                      Platform::Engine::Vector3 toScreen, Platform::Tasks::CancellationToken token,
                                      ItemLandedCallback itemLanded, AllItemsLandedCallback allLanded, float,
                                      Platform::Engine::Transform*, ObjectTemplate landing, float landingDuration,
                                      bool wait) override {
        auto& request = requests.emplace_back();
        // A look that holds anything but a sprite throws std::bad_variant_access here.
        request.sprite = std::get<SpritePtr>(look);
        request.amount = amount;
        request.from = fromScreen;
        request.to = toScreen;
        request.token = std::move(token);
        request.itemLanded = std::move(itemLanded);
        request.allLanded = std::move(allLanded);
        request.landing = std::move(landing);
        request.landingDuration = landingDuration;
        request.wait = wait;
        if (endOnCancel) {
            // The callback holds a copy, since a reference into `requests` would dangle once a
            // later trail makes the vector grow.
            auto sent = request.sent;
            request.token.Register([sent]() mutable { sent.TrySetCanceled(); }).Detach();
        }
        return request.sent.Task();
    }
    Platform::Tasks::Task<> SendTrail(TrailLook, std::int32_t, Platform::Engine::Vector3, Platform::Engine::Vector3,
                                      TrailConfig, Platform::Tasks::CancellationToken, ItemLandedCallback,
                                      AllItemsLandedCallback, Platform::Engine::Transform*, ObjectTemplate, float,
                                      bool) override {
        // Trails with their own config aren't recorded and count as sent at once.
        return Platform::Tasks::CompletedTask();
    }
    void SpeedUp() override {}

    // Lands `count` icons of the last trail.
    void Land(int count) {
        for (int i = 0; i < count; ++i) {
            requests.back().itemLanded(requests.back().token).Forget();
        }
    }
    // The last icon is done and the last launch over.
    void Finish() {
        // The callback comes before the result, so code resumed by the task finds the end already
        // reported. If the token has already ended the task, TrySetResult changes nothing.
        requests.back().allLanded();
        requests.back().sent.TrySetResult();
    }
};

} // namespace Quillmoor::Fablegrove::Trails::Testing
