#include "economy/balance/BalanceModel.h"
#include "economy/balance/CurrencyConfig.h"
#include "economy/inventory/InventoryModel.h"
#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"
#include "tests/framework/fakes/FakeGameClock.h"

#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace Quillmoor::Fablegrove;
using Balance::CurrencyType;
using Platform::Core::DateTime;
using Platform::Core::TimeSpan;

const DateTime Start(2026, 3, 1, 12, 0, 0, Platform::Core::DateTimeKind::Utc);

// Five currencies, energy refilling every two minutes up to 50, the others fixed; the clock stands at Start
// and has ticked there.
std::shared_ptr<Balance::BalanceModel> MakeBalance(const std::shared_ptr<Testing::FakeGameClock>& clock) {
    clock->now = Start;
    clock->tick = Start;
    std::map<CurrencyType, Balance::CurrencyConfig> configs;
    configs[CurrencyType::Energy].SetChargeTime(120'000);
    configs[CurrencyType::Energy].SetMaxChargeCap(50);
    configs[CurrencyType::Energy].SetDefaultValue(10);
    auto model = std::make_shared<Balance::BalanceModel>(clock);
    model->SetBalanceConfig(configs);
    return model;
}

// What a HUD refresh costs: every currency read once, regenerated on read.
void BM_BalanceReadAllCurrencies(benchmark::State& state) {
    auto clock = std::make_shared<Testing::FakeGameClock>();
    auto model = MakeBalance(clock);
    std::int64_t seconds = 0;
    for (auto _ : state) {
        clock->tick = Start + TimeSpan::FromSeconds(static_cast<double>(++seconds));
        std::int64_t sum = 0;
        for (auto type : {CurrencyType::Energy, CurrencyType::Hard, CurrencyType::Star, CurrencyType::Token,
                          CurrencyType::Dust}) {
            sum += model->GetCurrencyValue(type);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BalanceReadAllCurrencies);

// A spend followed by the server's older reply for it, as every board action that costs energy does.
void BM_BalanceSpendAndMergeReply(benchmark::State& state) {
    auto model = MakeBalance(std::make_shared<Testing::FakeGameClock>());
    Balance::BalanceState reply;
    reply.CurrencyStates[CurrencyType::Energy].SetValue(9);
    for (auto _ : state) {
        model->AdjustCurrencyValue(CurrencyType::Energy, 1);
        model->AdjustCurrencyValue(CurrencyType::Energy, -1);
        model->UpdateBalanceState(reply, false);
    }
}
BENCHMARK(BM_BalanceSpendAndMergeReply);

// A server reply's bag of 200 boosters adopted by the model.
void BM_InventorySetData(benchmark::State& state) {
    Inventory::InventoryModel model(std::make_shared<Testing::FakeGameClock>(Start));
    Inventory::InventoryModel::ItemList items;
    for (int i = 0; i < 200; ++i) {
        items.push_back(std::make_shared<Merge::ItemValue>("booster_" + std::to_string(i), 1 + i % 5));
    }
    for (auto _ : state) {
        model.SetData(items);
        benchmark::DoNotOptimize(model.Items());
    }
}
BENCHMARK(BM_InventorySetData);

} // namespace
