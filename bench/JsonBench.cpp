/*
 * Times turning a save-like object graph into JSON text and back, both directions together and
 * each on its own. Each case prepares its input with the same generator before its loop, so that
 * work is not timed, and all three run with 1000 entries so their results can be compared. The
 * generator derives the varying values from the entry's index, with no randomness, so repeated
 * runs handle the same data.
 */
#include "platform/core/OrderedMap.h"
#include "platform/json/JsonBinding.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

enum class BenchRarity { Common, Rare, Epic };
FG_JSON_ENUM(BenchRarity, Common, Rare, Epic)

struct BenchStack {
    std::string ItemId;
    int Count = 0;
    FG_JSON_FIELDS(BenchStack, FG_FIELD(ItemId), FG_FIELD(Count))
};

// Shaped like an inventory entry of a save file: a few scalars, a nested list and a dictionary.
struct BenchEntry {
    std::string Id;
    int Level = 0;
    double Progress = 0;
    bool Unlocked = false;
    BenchRarity Rarity = BenchRarity::Common;
    int Cell = -1;
    std::vector<BenchStack> Stacks;
    Platform::Core::OrderedMap<std::string, int> Counters;
    FG_JSON_FIELDS(BenchEntry, FG_FIELD(Id), FG_FIELD(Level), FG_FIELD(Progress), FG_FIELD(Unlocked), FG_FIELD(Rarity),
                   FG_FIELD_OMIT(Cell, -1), FG_FIELD(Stacks), FG_FIELD(Counters))
};

struct BenchSave {
    std::string PlayerId;
    std::vector<BenchEntry> Entries;
    FG_JSON_FIELDS(BenchSave, FG_FIELD(PlayerId), FG_FIELD(Entries))
};

// Varies the values by index so that entries differ: entry 5 gets Level 5, Rarity Epic (5 % 3 =
// 2), Cell 5, stacks of 5, 10 and 3, and a sold count of 2.
BenchSave MakeSave(int entries) {
    BenchSave save;
    save.PlayerId = "player-0001";
    save.Entries.reserve(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        BenchEntry entry;
        entry.Id = "item_" + std::to_string(i);
        entry.Level = i % 10;
        entry.Progress = i / 7.0;
        entry.Unlocked = i % 2 == 0;
        entry.Rarity = static_cast<BenchRarity>(i % 3);
        // Every fourth entry takes -1, the value given to FG_FIELD_OMIT, so 250 of 1000 entries
        // hold it and the other 750 hold their index.
        entry.Cell = i % 4 == 0 ? -1 : i;
        entry.Stacks = {{"seed", i}, {"acorn", i * 2}, {"leaf", 3}};
        entry.Counters["merged"] = i;
        entry.Counters["sold"] = i / 2;
        entry.Counters["Collected"] = 1;
        save.Entries.push_back(std::move(entry));
    }
    return save;
}

void BM_JsonRoundTrip(benchmark::State& state) {
    const BenchSave save = MakeSave(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = Platform::Json::Serialize(save);
        BenchSave back = Platform::Json::Deserialize<BenchSave>(text);
        benchmark::DoNotOptimize(back);
        bytes = text.size();
    }
    state.counters["json_bytes"] = static_cast<double>(bytes);
    // Counts the text once per iteration although it is written and then read, so the rate is for
    // whole round trips.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_JsonRoundTrip)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_JsonSerialize(benchmark::State& state) {
    const BenchSave save = MakeSave(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Platform::Json::Serialize(save));
    }
}
BENCHMARK(BM_JsonSerialize)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_JsonDeserialize(benchmark::State& state) {
    // Serialized once ahead of the loop, so the timing covers parsing, filling the result and
    // destroying it.
    const std::string text = Platform::Json::Serialize(MakeSave(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        BenchSave back = Platform::Json::Deserialize<BenchSave>(text);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_JsonDeserialize)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
