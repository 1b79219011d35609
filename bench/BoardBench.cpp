// A board action with its operation record: the board's actions on the board model, recorded by the
// operation log. The operation log sends a batch every third operation; the server here either holds the
// first send for good (so the benchmark sees the action and its record alone) or answers every send at once
// (the action, its record and a third of a batch's sending).
#include "board/merge/MergeNetworkService.h"
#include "economy/balance/BalanceModel.h"
#include "economy/balance/BalanceService.h"
#include "economy/inventory/InventoryModel.h"
#include "economy/merge/MergeMonoInstaller.h"
#include "economy/merge/MergeService.h"
#include "economy/scenario/ScenarioAdapters.h"
#include "economy/scenario/ScenarioService.h"
#include "flow/network/IApiRequestService.h"
#include "flow/orchestration/MockOrchestrationService.h"
#include "flow/orchestration/IRestartService.h"
#include "framework/apppause/IAppPauseService.h"
#include "framework/common/storage/DefaultJsonSerializer.h"
#include "framework/common/storage/LocalStorage.h"
#include "framework/customtime/API/ITimedExecutionModel.h"
#include "framework/logging/LogManager.h"
#include "platform/core/Console.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/json/JsonBinding.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/framework/fakes/FakeGameClock.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace Quillmoor::Fablegrove;

constexpr const char* Catalogue = R"({"items":[{"id":"flower_1","type":"item"},{"id":"flower_2","type":"item"},
  {"id":"stone_1","type":"item"},{"id":"bramble","type":"item"}],
  "itemGroups":[{"id":"flower","mergeRules":[{"recipe":"flower_1","result":{"id":"flower_2"},
    "extraDropVariants":[{"weight":3},{"weight":1,"dropState":{"id":"stone_1"}}]}]}]})";

// A game server that validates every batch at once, or holds the first send without an answer.
class BenchServer final : public Network::IApiRequestService {
public:
    explicit BenchServer(bool answers) : _answers(answers) {}

    Platform::Tasks::Task<> SendApiTextAsync(std::string, std::optional<std::string>, Platform::Tasks::CancellationToken,
                                             Network::HttpMethod, int, ReplyReader readReply) override {
        if (!_answers) {
            return _held.Task();
        }
        readReply(std::string("{}"));
        return Platform::Tasks::CompletedTask();
    }

private:
    bool _answers;
    Platform::Tasks::TaskCompletionSource<> _held;
};

class NoRestart final : public Orchestration::IRestartService {
public:
    Platform::Tasks::CancellationToken CancelOnRestart() const override { return {}; }
    void Restart() override {}
};

// The board's services and the operation log, as production binds them, on a 36-cell board.
struct Board {
    explicit Board(bool serverAnswers) {
        Platform::Core::Console::SetSink([](Platform::Core::ConsoleLevel, std::string_view) {});
        const auto folder = std::filesystem::temp_directory_path() / "fablegrove-board-bench";
        Platform::Engine::Application::SetPersistentDataPath(folder.string());
        container.Bind<Analytics::IAnalyticsService>().FromInstance(std::make_shared<Testing::FakeAnalyticsService>());
        container.BindInterfacesTo<Common::DefaultJsonSerializer>().AsSingle();
        container.BindInterfacesTo<Common::LocalStorage>().AsSingle();
        container.Bind<CustomTime::API::IGameClock>().FromInstance(
            std::make_shared<Testing::FakeGameClock>(Platform::Core::DateTime(2026, 3, 1, 12, 0, 0)));
        container.Bind<CustomTime::API::ITimedExecutionModel>().FromInstance(
            std::make_shared<CustomTime::API::ITimedExecutionModel>());
        container.Bind<Orchestration::IOrchestrationService>().FromInstance(
            std::make_shared<Orchestration::MockOrchestrationService>(Orchestration::State::Merge));
        container.Bind<Orchestration::IRestartService>().FromInstance(std::make_shared<NoRestart>());
        container.Bind<AppPause::IAppPauseService>().FromInstance(std::make_shared<AppPause::IAppPauseService>());
        container.Bind<Network::IApiRequestService>().FromInstance(std::make_shared<BenchServer>(serverAnswers));
        container.BindInterfacesAndSelfTo<Balance::BalanceModel>().AsSingle();
        container.BindInterfacesAndSelfTo<Balance::BalanceService>().AsSingle();
        container.BindInterfacesAndSelfTo<Inventory::InventoryModel>().AsSingle();
        container.BindInterfacesAndSelfTo<Scenario::ScenarioService>().AsSingle();
        container.BindInterfacesTo<Scenario::MergeScenarioAdapter>().AsSingle();
        container.BindInterfacesTo<Scenario::DropMachineScenarioAdapter>().AsSingle();
        container.Bind<Merge::IMergeNetworkService>().FromMethod([](const Platform::Di::InjectContext& context) {
            return std::static_pointer_cast<Merge::IMergeNetworkService>(std::make_shared<Merge::MergeNetworkService>(
                context.Container->Resolve<Scenario::IMergeScenarioService>()));
        });
        container.BindInterfacesAndSelfTo<Merge::MergeModel>().AsSingle();
        Merge::MergeMonoInstaller::BindBoard(container);
        container.ResolveRoots();
        container.Initialize();
        model = container.Resolve<Merge::MergeModel>();
        board = container.Resolve<Merge::MergeService>();
        model->UpdateConfig(std::make_shared<Merge::MergeConfig>(Platform::Json::Deserialize<Merge::MergeConfig>(Catalogue)));
        container.Resolve<Scenario::ScenarioService>()->SetSeed(1234);
        auto cells = std::make_shared<Merge::FieldStateMap>();
        for (int cell = 0; cell < 20; ++cell) {
            auto item = std::make_shared<Merge::ItemState>();
            item->SetId(cell % 2 ? "stone_1" : "bramble");
            cells->emplace(cell, std::move(item));
        }
        board->UpdateState(cells, 36, 6);
    }
    ~Board() { container.Dispose(); }

    Platform::Di::DiContainer container;
    std::shared_ptr<Merge::MergeModel> model;
    std::shared_ptr<Merge::MergeService> board;
};

// A drag onto an empty cell (a move) and its "move" record, there and back. With the first send held, the
// records wait in the buffer (a bounded number of iterations keeps it small).
void MoveThereAndBack(benchmark::State& state, bool serverAnswers) {
    Board board(serverAnswers);
    bool back = false;
    for (auto _ : state) {
        board.board->DragItem(back ? 30 : 0, back ? 0 : 30);
        back = !back;
    }
}
void BM_BoardMoveWithRecord(benchmark::State& state) { MoveThereAndBack(state, false); }
BENCHMARK(BM_BoardMoveWithRecord)->Iterations(20000)->Repetitions(9)->ReportAggregatesOnly(true);
void BM_BoardMoveWithRecordAndSend(benchmark::State& state) { MoveThereAndBack(state, true); }
BENCHMARK(BM_BoardMoveWithRecordAndSend)->Repetitions(9)->ReportAggregatesOnly(true);

// A merge of two flowers with its draws (the free cell, the extra drop) and its "merge" record; the two
// flowers are laid out again each time and the result cleared.
void BM_BoardMergeWithRecord(benchmark::State& state) {
    Board board(false);
    std::shared_ptr<const Merge::IItemConfig> flower;
    board.model->TryGetItemConfig("flower_1", flower);
    for (auto _ : state) {
        board.model->SetFieldCell(30, std::make_shared<Merge::ItemState>(flower), false);
        board.model->SetFieldCell(31, std::make_shared<Merge::ItemState>(flower), false);
        board.board->DragItem(30, 31);
        board.board->ClearCell(31);
        for (int cell = 20; cell < 36; ++cell) {
            if ((*board.model->Field())[static_cast<std::size_t>(cell)]) {
                board.board->ClearCell(cell);
            }
        }
    }
}
BENCHMARK(BM_BoardMergeWithRecord)->Iterations(20000)->Repetitions(9)->ReportAggregatesOnly(true);

// The same two actions with the board's and the operation log's Info lines switched off (the debug
// panel's "Log Channels"), which the game writes for every draw, record and event by default.
void BM_BoardMoveWithRecordQuiet(benchmark::State& state) {
    LogManager::RemoveChannel(LogChannels::Merge | LogChannels::Scenario);
    MoveThereAndBack(state, false);
    LogManager::AddChannel(LogChannels::Merge | LogChannels::Scenario);
}
BENCHMARK(BM_BoardMoveWithRecordQuiet)->Iterations(20000)->Repetitions(9)->ReportAggregatesOnly(true);
void BM_BoardMergeWithRecordQuiet(benchmark::State& state) {
    LogManager::RemoveChannel(LogChannels::Merge | LogChannels::Scenario);
    BM_BoardMergeWithRecord(state);
    LogManager::AddChannel(LogChannels::Merge | LogChannels::Scenario);
}
BENCHMARK(BM_BoardMergeWithRecordQuiet)->Iterations(20000)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
