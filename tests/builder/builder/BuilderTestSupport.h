/*
 * Parses JSON literals into builder config and state, sets up a dated balance, and provides fake
 * network and reward services. A test fills a reply, a failure or a held purchase in the network
 * fake before it acts, then reads what the fake recorded. Replies come back as finished tasks
 * unless the purchase is held, so a test decides when a request ends. The reward fake notes server
 * results and fails the test on a local grant.
 */
#pragma once

#include "builder/builder/BuilderConfig.h"
#include "builder/builder/BuilderState.h"
#include "builder/builder/IBuilderNetworkService.h"
#include "economy/balance/BalanceModel.h"
#include "economy/balance/BalanceState.h"
#include "economy/balance/CurrencyState.h"
#include "economy/reward/IRewardService.h"
#include "framework/balance/CurrencyType.h"
#include "platform/core/DateTime.h"
#include "platform/json/Json.h"
#include "platform/tasks/Task.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Builder::Testing {

// Shared by the balance stamps below and by the clock of the view tests, so no time has passed
// between the log-in and a test's first step.
inline const Platform::Core::DateTime LogInTime(2026, 3, 1, 12, 0, 0, Platform::Core::DateTimeKind::Utc);

// Two locations. "forest": milestone "camp" (tent 5 stars, fire 3 stars, the fire giving 2 hard) and
// milestone "bridge" (planks 4 stars); the location gives 100 stars. "lake": milestone "dock" (pier 2 hard).
inline constexpr const char* TwoLocations = R"({"locations":[
  {"id":"forest","asset":"Locations/Forest","reward":{"currency":[{"type":"star","value":100}]},"milestones":[
    {"id":"camp","blocks":[
      {"id":"tent","buildPrice":{"type":"star","value":5}},
      {"id":"fire","buildPrice":{"type":"star","value":3},"reward":{"currency":[{"type":"hard","value":2}]}}]},
    {"id":"bridge","blocks":[{"id":"planks","buildPrice":{"type":"star","value":4}}]}]},
  {"id":"lake","asset":"Locations/Lake","milestones":[
    {"id":"dock","blocks":[{"id":"pier","buildPrice":{"type":"hard","value":2}}]}]}]})";

// Each call parses anew, so two calls give separate objects and a test may change one without
// touching the other.
inline std::shared_ptr<BuilderConfig> ReadConfig(const char* json = TwoLocations) {
    return std::make_shared<BuilderConfig>(Platform::Json::Deserialize<BuilderConfig>(json));
}

// The literal "{}" stands for a player without an active location.
inline std::shared_ptr<BuilderState> ReadState(const char* json) {
    return std::make_shared<BuilderState>(Platform::Json::Deserialize<BuilderState>(json));
}

// Mostly for the ActiveLocation of a network reply, which has no surrounding builder state.
inline std::shared_ptr<LocationState> ReadLocationState(const char* json) {
    return std::make_shared<LocationState>(Platform::Json::Deserialize<LocationState>(json));
}

// The text of a file of the source tree's assets folder.
inline std::string ReadShippedAsset(const std::string& path) {
    // Resolved from this header's own folder, three levels up to the root of the tree, so it
    // doesn't depend on the working directory when the compiler gives a full path in __FILE__.
    std::ifstream file(std::filesystem::path(__FILE__).parent_path() / "../../../assets" / path);
    std::stringstream text;
    // A file that can't be opened adds no characters, so the caller gets an empty string and no
    // exception.
    text << file.rdbuf();
    return text.str();
}

// The balance right after the log-in: these currencies at these amounts.
inline void GiveCurrencies(Balance::BalanceModel& model,
                           std::initializer_list<std::pair<Balance::CurrencyType, std::int64_t>> values) {
    // Built from scratch on each call, so the state handed to the model holds just the listed
    // currencies.
    Balance::BalanceState balance;
    balance.UpdateTime = LogInTime;
    for (const auto& [type, value] : values) {
        Balance::CurrencyState state;
        state.SetValue(value);
        // Equal to UpdateTime, so neither stamp lies in the past of the other.
        state.SetLastChargeTime(LogInTime);
        balance.CurrencyStates.emplace(type, state);
    }
    model.UpdateBalanceState(balance, true);
}

// Answers each call with the reply set for it, or holds it until the test releases it; records the
// requests and their tokens.
class FakeBuilderNetworkService final : public IBuilderNetworkService {
public:
    Platform::Tasks::Task<GetBuilderDataResponse> GetDataAsync(Platform::Tasks::CancellationToken token) override {
        // Recorded before the answer is chosen, so a call that fails or is held still shows up in
        // the list.
        calls.push_back("get");
        tokens.push_back(token);
        return Answer(dataReply);
    }
    Platform::Tasks::Task<ResetBuilderStateResponse> ResetStateAsync(ResetBuilderStateRequest request,
                                                                     Platform::Tasks::CancellationToken token) override {
        // A request without a location id is recorded as "reset <all>".
        calls.push_back("reset " + request.LocationId.value_or("<all>"));
        tokens.push_back(token);
        return Answer(resetReply);
    }
    Platform::Tasks::Task<CompleteBlockResponse> CompleteBlockAsync(CompleteBlockRequest request,
                                                                    Platform::Tasks::CancellationToken token) override {
        calls.push_back("block " + request.LocationId + "/" + request.MilestoneId + "/" + request.BlockId);
        tokens.push_back(token);
        // Checked before Answer, so a held purchase ignores both `failure` and `blockReply`; its
        // result is whatever the test passes to SetResult.
        if (heldBlock) {
            return heldBlock->Task();
        }
        return Answer(blockReply);
    }
    Platform::Tasks::Task<CollectLocationRewardsResponse>
    CollectLocationRewardsAsync(CollectLocationRewardsRequest request,
                                Platform::Tasks::CancellationToken token) override {
        calls.push_back("collect " + request.LocationId);
        tokens.push_back(token);
        return Answer(collectReply);
    }

    GetBuilderDataResponse dataReply;
    ResetBuilderStateResponse resetReply;
    CompleteBlockResponse blockReply;
    CollectLocationRewardsResponse collectReply;
    // Set, a purchase waits for it.
    std::optional<Platform::Tasks::TaskCompletionSource<CompleteBlockResponse>> heldBlock;
    // While set, calls answered through Answer fail with it, whichever request they carry.
    std::exception_ptr failure;
    // Runs parallel to `tokens`: the token at index i belongs to the call at index i.
    std::vector<std::string> calls;
    std::vector<Platform::Tasks::CancellationToken> tokens;

private:
    template <class T>
    Platform::Tasks::Task<T> Answer(const T& reply) const {
        // The failure travels inside the task, so the caller meets it when it awaits and not at
        // the call itself.
        if (failure) {
            return Platform::Tasks::Task<T>::FromException(failure);
        }
        // A copy is handed out, so changing the reply later affects the next call and not one
        // already answered.
        return Platform::Tasks::FromResult(T(reply));
    }
};

// Records the server results handed over; `onCollect` stands in for what the rewards do with them. The
// builder never grants a reward locally.
class FakeBuilderRewardService final : public Reward::IRewardService {
public:
    void CollectRewards(const Reward::IRewardData&) override {
        // ADD_FAILURE marks the test as failed but lets it run on.
        ADD_FAILURE() << "the builder granted a reward locally";
    }
    void CollectRewards(const Reward::ARewardResult& result) override {
        // Stored by value, which keeps just the ARewardResult part of a derived result; the
        // callback below sees the object as passed.
        collected.push_back(result);
        // An empty std::function throws when called, so tests that need no reaction may leave it
        // unset.
        if (onCollect) {
            onCollect(result);
        }
    }

    std::vector<Reward::ARewardResult> collected;
    std::function<void(const Reward::ARewardResult&)> onCollect;
};

} // namespace Quillmoor::Fablegrove::Builder::Testing
