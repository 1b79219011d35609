// How fast the server replays board operations: batches made by replaying random legal operations on the
// game's own data (assets/), recorded as the client records them, then replayed and checked again.
#include "tools/localserver/Bag.h"
#include "tools/localserver/Board.h"
#include "tools/localserver/Books.h"
#include "tools/localserver/Ledger.h"
#include "tools/localserver/Mt19937.h"
#include "tools/localserver/Replay.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Fablegrove::LocalServer;

const std::filesystem::path Assets = FG_ASSETS_DIR;
constexpr std::int32_t Seed = 1'234'567;

struct Data {
    BalanceRules balance = BalanceRules::Load(Assets / "server/balance.json");
    BoardConfig boardConfig = BoardConfig::Load(Assets / "board/merge_config.json");
    BookShelf books = BookShelf::Load(Assets / "server/books.json", boardConfig);
};

const Data& Shared() {
    static const Data data;
    return data;
}

// A player's state, as the replay works on it: plenty of every currency, the first book's start board.
struct Player {
    explicit Player(const Data& data) {
        Ledger ledger(balance, data.balance, Now);
        for (auto currency : Currencies) {
            ledger.Grant(currency, 1'000'000'000);
        }
        PlayerBooks start(books, data.books);
        start.ActiveBoard();
    }

    static constexpr Millis Now = 63'900'000'000'000;
    Json balance = Json::object();
    Json inventory = Json::object();
    Json books = Json::object();
    Json games = Json::object();
};

// One replay over the player's state; the board is that of the player's active book.
struct Session {
    Session(const Data& data, Player& player)
        : ledger(player.balance, data.balance, Player::Now), bag(player.inventory), books(player.books, data.books),
          board(books.ActiveBoard()), world{data.boardConfig, board, ledger, bag, books, player.games, Player::Now} {}

    Ledger ledger;
    Bag bag;
    PlayerBooks books;
    Board board;
    ReplayWorld world;
};

// The next operation a player might make on `board`: a merge of a twin pair when there is one, else a move
// or a drop from the machine, picked by `choice`.
Json NextOperation(const Board& board, const BoardConfig& boardConfig, std::uint32_t choice, std::int64_t id) {
    Json payload = Json::object();
    std::string type = "drop";
    const bool merging = choice % 3 != 0;
    std::optional<std::pair<std::int32_t, std::int32_t>> pair;
    std::optional<std::int32_t> movable;
    for (std::int32_t a = 0; a < board.Size() && !pair; ++a) {
        const auto& first = board.At(a);
        if (!first || !first->IsMovable()) {
            continue;
        }
        movable = movable.value_or(a);
        if (!boardConfig.IsMergeable(*first) || !boardConfig.RuleFor(first->id)) {
            continue;
        }
        for (std::int32_t b = 0; b < board.Size(); ++b) {
            if (b != a && board.At(b) && board.At(b)->id == first->id && boardConfig.IsMergeable(*board.At(b))) {
                pair.emplace(a, b);
                break;
            }
        }
    }
    if (merging && pair) {
        type = "merge";
        payload["from"] = pair->first;
        payload["to"] = pair->second;
    } else if (board.FreeCount() < 4 && movable) {
        type = "sell";
        payload["from"] = *movable;
    } else if (choice % 5 == 0 && movable && board.FreeCount() > 0) {
        type = "move";
        payload["from"] = *movable;
        payload["to"] =
            board.NthFree(static_cast<std::int32_t>(choice % static_cast<std::uint32_t>(board.FreeCount())));
    }
    return Json{{"id", id},
                {"type", type},
                {"payload", payload},
                {"effectiveSeed",
                 static_cast<std::int32_t>(static_cast<std::uint32_t>(Seed) + static_cast<std::uint32_t>(id))}};
}

// `count` operations recorded by replaying them one by one from the player's start.
Json MakeScenario(std::size_t count) {
    const auto& data = Shared();
    Player player(data);
    Session session(data, player);
    Mt19937 choices(99);
    Json scenario = Json::array();
    for (std::size_t i = 0; i < count; ++i) {
        Json one = Json::array(
            {NextOperation(session.board, data.boardConfig, choices.Next(), static_cast<std::int64_t>(i + 1))});
        if (const auto divergence = ReplayRecording(one, Seed, session.world)) {
            std::cerr << "the benchmark made an operation that does not replay: " << divergence->Text() << '\n';
            std::abort();
        }
        // Each one-operation batch is checked as operation `id`; the ids run on across the batches.
        scenario.push_back(std::move(one.front()));
    }
    return scenario;
}

// The replay's generator must be the definition's, across a whole regeneration and more.
bool GeneratorMatchesTheStandardOne() {
    for (const std::uint32_t seed : {0u, 5489u, 1'234'568u, 0x80000000u, 0xFFFFFFFFu}) {
        Mt19937 replay(seed);
        std::mt19937 standard(seed);
        for (int i = 0; i < 2000; ++i) {
            if (replay.Next() != standard()) {
                return false;
            }
        }
    }
    return true;
}

void BM_ReplayOperations(benchmark::State& state) {
    if (!GeneratorMatchesTheStandardOne()) {
        state.SkipWithError("the replay's MT19937 differs from std::mt19937");
        return;
    }
    const auto& data = Shared();
    const auto count = static_cast<std::size_t>(state.range(0));
    const Json scenario = MakeScenario(count);
    for (auto _ : state) {
        state.PauseTiming();
        Player player(data);
        Session session(data, player);
        state.ResumeTiming();
        const auto divergence = Replay(scenario, Seed, session.world);
        if (divergence) {
            state.SkipWithError(divergence->Text().c_str());
            break;
        }
        benchmark::DoNotOptimize(session.board);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(count));
}
BENCHMARK(BM_ReplayOperations)->Arg(3)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
