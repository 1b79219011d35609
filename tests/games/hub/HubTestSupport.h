/*
 * Provides a small games catalogue and hand-written fakes for the interfaces around the games hub,
 * so that a test runs without a server or a real game. The fakes hold no rules of their own: a
 * test sets their public fields, runs the code under test and reads back what was recorded.
 * Replies are tasks that are already complete, except for a launch the test holds. The fakes share
 * no state, so a machine, a booster and a network reply that must agree have to be set one by one.
 */
#pragma once

#include "economy/reward/IRewardService.h"
#include "framework/apppause/IAppPauseService.h"
#include "games/common/IGameMachine.h"
#include "games/hub/GameRecords.h"
#include "games/hub/IGameNetworkService.h"
#include "platform/json/JsonBinding.h"
#include "platform/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Games::Testing {

// Two games: "potions", open, launched for 10 Energy, with three levels received as "3", "1", "2" (the
// groups close at "1" and "2") and a final reward; "orangery", locked, launched for 15 Energy.
inline constexpr const char* HubCatalogue = R"({"games":[
    {"id":"potions","isUnlocked":true,"iconAsset":"GameIcon_potions","gameAsset":"PotionsScene",
     "launchPrice":{"type":"energy","value":10},"priority":2,
     "levels":{"3":{"hasExtendedReward":false,"reward":{"currency":[{"type":"hard","value":3}]}},
               "1":{"hasExtendedReward":true,"reward":{"currency":[{"type":"star","value":1}]}},
               "2":{"hasExtendedReward":true,"reward":{}}},
     "bonusLevels":{"1":{"hasExtendedReward":false,"reward":{"currency":[{"type":"energy","value":20}]}}},
     "reward":{"currency":[{"type":"hard","value":5}]}},
    {"id":"orangery","isUnlocked":false,"iconAsset":"GameIcon_orangery","gameAsset":"OrangeryScene",
     "launchPrice":{"type":"energy","value":15},"priority":1,"levels":{},"bonusLevels":{},"reward":{}}
]})";

// The games resource as the hub calls it: every call recorded by name, replies as the test sets them. A
// launch can be held until the test answers it.
class FakeGameNetworkService final : public IGameNetworkService {
public:
    // Each method adds its entry before it chooses a reply, so the list shows the order of the
    // calls even while a launch is held. "booster" and "complete" carry no arguments; those
    // requests are kept whole in the two lists further down.
    std::vector<std::string> calls;
    GetGameDataResponse data = {Platform::Json::Deserialize<GamesConfig>(HubCatalogue), GamesState{}};
    LaunchGameResponse launchReply;
    bool holdLaunch = false;
    // Empty until a launch arrives while holdLaunch is set, so a test must not reach through it
    // before that.
    std::optional<Platform::Tasks::TaskCompletionSource<LaunchGameResponse>> heldLaunch;
    bool bonusAnswer = true;
    ApplyBoosterResponse boosterReply;
    CompleteLevelResponse completeReply;
    std::vector<CompleteLevelRequest> completed;
    std::vector<ApplyBoosterRequest> boosters;

    Platform::Tasks::Task<GetGameDataResponse> GetDataAsync(Platform::Tasks::CancellationToken) override {
        calls.push_back("data");
        // The config goes out as a copy, so that changes the hub makes to the games it received do
        // not come back in the next reply.
        GetGameDataResponse copy{data.Config.Copy(), data.State};
        return Platform::Tasks::FromResult(std::move(copy));
    }
    Platform::Tasks::Task<ResetGameStateResponse> ResetStateAsync(ResetGameStateRequest request) override {
        calls.push_back("reset " + request.GameId.value_or("<all>"));
        // The reply has an empty state, but data.State stays as it was: a later GetDataAsync still
        // returns it unless the test clears it.
        return Platform::Tasks::FromResult(ResetGameStateResponse{data.Config.Copy(), GamesState{}});
    }
    Platform::Tasks::Task<LaunchGameResponse> LaunchGameAsync(LaunchGameRequest request,
                                                              Platform::Tasks::CancellationToken) override {
        calls.push_back("launch " + request.GameId);
        if (holdLaunch) {
            // A fresh source for each held launch. A second held launch replaces the first source,
            // and the first launch can then no longer be answered. launchReply plays no part here:
            // the test gives the reply to the source itself.
            heldLaunch.emplace();
            return heldLaunch->Task();
        }
        return Platform::Tasks::FromResult(launchReply);
    }
    Platform::Tasks::Task<bool> LaunchGameBonusLevelAsync(LaunchGameBonusLevelRequest request,
                                                          Platform::Tasks::CancellationToken) override {
        calls.push_back("bonus " + request.GameId + " " + std::to_string(request.CellIndex) + " " + request.ItemId);
        return Platform::Tasks::FromResult(bonusAnswer);
    }
    Platform::Tasks::Task<ApplyBoosterResponse> ApplyBoosterAsync(ApplyBoosterRequest request,
                                                                  Platform::Tasks::CancellationToken) override {
        calls.push_back("booster");
        boosters.push_back(request);
        return Platform::Tasks::FromResult(boosterReply);
    }
    Platform::Tasks::Task<UnlockGameResponse> UnlockGameAsync(UnlockGameRequest request,
                                                              Platform::Tasks::CancellationToken) override {
        // For example, 30 minutes and 2 tries for orangery without the permanent flag read "unlock
        // orangery temporary 30m 2t".
        calls.push_back("unlock " + request.GameId + " " + (request.IsUnlocked ? "permanent" : "temporary") + " " +
                        std::to_string(request.TempUnlockMinutes) + "m " + std::to_string(request.TempUnlockTries) + "t");
        // Echoes the flag and the tries, but the end time is MinValue even when minutes were asked
        // for.
        return Platform::Tasks::FromResult(UnlockGameResponse{request.IsUnlocked, Platform::Core::DateTime::MinValue,
                                                              request.TempUnlockTries});
    }
    Platform::Tasks::Task<CompleteLevelResponse> CompleteLevelAsync(CompleteLevelRequest request,
                                                                    Platform::Tasks::CancellationToken) override {
        calls.push_back("complete");
        completed.push_back(request);
        return Platform::Tasks::FromResult(completeReply);
    }
};

// A booster of a test machine with the price and free uses it is given.
class TestBooster final : public Common::IGameBooster {
public:
    // Both values are taken as given, so a booster can have a price and free uses at once; which
    // of them counts is left to the code under test.
    TestBooster(std::optional<Balance::CurrencyValue> price, std::int32_t freeCount)
        : _price(price), _freeCount(freeCount) {}
    std::string IconAsset() const override { return "booster_icon"; }
    std::optional<Balance::CurrencyValue> Price() const override { return _price; }
    std::int32_t FreeCount() const override { return _freeCount; }

private:
    std::optional<Balance::CurrencyValue> _price;
    std::int32_t _freeCount;
};

// A game machine that records what the hub asks of it.
class FakeMachine final : public Common::IGameMachine {
public:
    std::int32_t level = 1;
    std::int32_t maxLevel = 3;
    std::vector<std::shared_ptr<Common::IGameBooster>> boosters;
    std::vector<std::shared_ptr<Common::IGameBooster>> applied;
    int exits = 0;
    int restarts = 0;

    void ApplyBooster(const std::shared_ptr<Common::IGameBooster>& booster) override { applied.push_back(booster); }
    Platform::Tasks::Task<> RestartAsync() override {
        ++restarts;
        return Platform::Tasks::CompletedTask();
    }
    void Exit() override { ++exits; }
    std::vector<std::shared_ptr<Common::IGameBooster>> AvailableBoosters() const override { return boosters; }
    std::int32_t Level() const override { return level; }
    // An exact match, not a lower bound: with maxLevel 3, level 3 is the last one, while 4 is not.
    bool IsMaxLevel(std::int32_t candidate) const override { return candidate == maxLevel; }
};

// Records the server results the hub hands over; the hub never grants a level's reward locally.
class FakeRewardService final : public Fablegrove::Reward::IRewardService {
public:
    // Counted apart from the overload for server results, so that a test can check that
    // localGrants stays 0.
    void CollectRewards(const Fablegrove::Reward::IRewardData&) override { ++localGrants; }
    void CollectRewards(const Fablegrove::Reward::ARewardResult& result) override { collected.push_back(result); }

    int localGrants = 0;
    std::vector<Fablegrove::Reward::ARewardResult> collected;
};

class FakeAppPause final : public AppPause::IAppPauseService {};

} // namespace Quillmoor::Fablegrove::Games::Testing
