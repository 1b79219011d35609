#pragma once

#include "flow/purchase/IPurchaseService.h"
#include "flow/reward/IRewardProcessor.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Deeplink::Testing {

// The reward service as the reward deeplink sees it: records the ids it is asked for; an id listed in
// `failing` throws.
class FakeRewardService final : public Reward::IRewardProcessor {
public:
    void ProcessReward(const std::string& rewardId) override {
        processed.push_back(rewardId);
        for (const auto& id : failing) {
            if (id == rewardId) {
                throw std::runtime_error("reward " + rewardId + " failed");
            }
        }
    }

    std::vector<std::string> processed;
    std::vector<std::string> failing;
};

// The purchase service as the purchase deeplink sees it: a status the test moves, and the purchases asked for.
class FakePurchaseService final : public Purchase::IPurchaseService {
public:
    explicit FakePurchaseService(Purchase::PurchaseServiceStatus status = Purchase::PurchaseServiceStatus::Init)
        : status(status) {}

    Purchase::PurchaseServiceStatus Status() const override { return status; }
    void PurchaseProduct(const std::string& productId, PurchaseCallback callback) override {
        purchased.push_back(productId);
        withCallback += callback ? 1 : 0;
    }
    void SetStatus(Purchase::PurchaseServiceStatus value) {
        if (value != status) {
            status = value;
            StatusChanged.Raise(value);
        }
    }

    Purchase::PurchaseServiceStatus status;
    std::vector<std::string> purchased;
    int withCallback = 0;
};

} // namespace Quillmoor::Fablegrove::Deeplink::Testing
