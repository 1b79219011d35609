/*
 * Builds a dependency container for each test around the operation log and the loopback server, so
 * the tests drive the real log with a fake clock and fake navigation. Operations go in through
 * boardLog or scenario, wait in the scenario's buffer and leave as requests to the validation
 * path, where Sent reads them back. The board model is shared with the log, which reads its cells
 * while recording, so a test sets the board up before it records. Begin therefore comes first,
 * then Place, then the recording calls.
 */
#pragma once

#include "board/merge/MergeConfig.h"
#include "economy/scenario/ScenarioAdapters.h"
#include "economy/scenario/ScenarioService.h"
#include "platform/core/DateTime.h"
#include "platform/json/Json.h"
#include "tests/board/merge/MergeTestSupport.h"
#include "tests/economy/scenario/ScenarioTestSupport.h"
#include "tests/flow/network/NetworkTestFixture.h"
#include "tests/framework/fakes/FakeGameClock.h"
#include "tests/support/LogCapture.h"

#include <fmt/format.h>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Scenario::Testing {

using Cells = std::vector<std::int32_t>;

inline constexpr const char* Catalogue = R"({"items":[
    {"id":"flower_1","type":"item"},{"id":"flower_2","type":"item"},{"id":"bramble","type":"item"},
    {"id":"tonic","type":"consumable"},{"id":"potions","type":"gameBonusLevel"},{"id":"multiplier","type":"booster"}],
  "itemGroups":[{"id":"flower","mergeRules":[{"recipe":"flower_1","result":{"id":"flower_2"}}]}]})";

// The scripted reply and Sent both use this path, so they stay in step.
inline constexpr const char* ValidatePath = "/api/merge/validate";
// The tests compare operation times with this moment as literal text, 2026-03-01T12:00:00Z, so
// changing it breaks them.
inline const Platform::Core::DateTime Start(2026, 3, 1, 12, 0, 0, Platform::Core::DateTimeKind::Utc);

// An item result as it travels.
inline std::string Result(const char* id, const char* modifier, int level, int position,
                          const char* activationTime = "0001-01-01T00:00:00") {
    // Payloads are compared as dumped text, so the key order here matters. Doubled braces come out
    // as single ones.
    return fmt::format(R"({{"id":"{}","modifier":"{}","modifierLevel":{},"activationTime":"{}","position":{}}})", id,
                       modifier, level, activationTime, position);
}

// The game's server access against the loopback server, with the operation log and what it is made with;
// the board holds the small catalogue above.
class ScenarioServiceTest : public Network::Testing::NetworkTest {
protected:
    // All bindings precede ResolveRoots and Initialize, and the fields are resolved last, as the
    // same single instances the log works with.
    ScenarioServiceTest() {
        BindNetworkDependencies(container);
        BindScenario(container, clock, navigation, orchestration, pause);
        container.ResolveRoots();
        container.Initialize();
        model = container.Resolve<Merge::MergeModel>();
        scenario = container.Resolve<ScenarioService>();
        boardLog = container.Resolve<IMergeScenarioService>();
        balance = container.Resolve<Balance::BalanceModel>();
        bag = container.Resolve<Inventory::InventoryModel>();
        model->UpdateConfig(Merge::Testing::ReadMergeConfig(Catalogue));
        server.Script(ValidatePath, {Network::Testing::Reply{.body = "{}"}});
    }
    // Disposes the services while the fields and the base fixture still exist.
    ~ScenarioServiceTest() override { container.Dispose(); }

    // The log-in's seed, then a board of these cells.
    void Begin(std::int32_t seed, Merge::FieldStateMap cells = {}) {
        // The seed goes first because the board replacement reseeds the draws from it: Begin(1000)
        // leaves them at 1001, the seed plus the first id.
        scenario->SetSeed(seed);
        ReplaceBoard(*model, std::move(cells));
    }
    void Place(std::int32_t cell, const char* id, Merge::ItemModifier modifier = Merge::ItemModifier::None,
               std::int32_t level = 0) {
        // Writes straight to the model, so no operation is recorded and no id is taken.
        model->SetFieldCell(cell, MakeItem(id, modifier, level), false);
    }
    // A move or swap that changes the board as recorded.
    void RecordMove(std::int32_t from, std::int32_t to) {
        // Both items are taken before either cell is written, since cells refers to the model's
        // own map. The source cell needs an entry; an empty target leaves null behind in the
        // source.
        const auto& cells = *model->FieldState();
        auto moved = cells.at(from);
        auto displaced = cells.contains(to) ? cells.at(to) : nullptr;
        model->SetFieldCell(from, displaced, false);
        model->SetFieldCell(to, moved, false);
        boardLog->Move(from, to);
    }

    std::vector<Platform::Json::JsonValue> Sent() const {
        std::vector<Platform::Json::JsonValue> bodies;
        for (const auto& request : server.RequestsTo(ValidatePath)) {
            bodies.push_back(Platform::Json::Parse(request.body));
        }
        return bodies;
    }
    static std::vector<int> Ids(const Platform::Json::JsonValue& body) {
        std::vector<int> ids;
        for (const auto& operation : body["scenario"]) {
            ids.push_back(operation["id"].get<int>());
        }
        return ids;
    }
    void WaitWhileSending() {
        // A failed ASSERT leaves just this helper, and the calling test runs on.
        ASSERT_TRUE(RunUntil([&] { return !scenario->IsSending(); }));
    }
    template <class T>
    void Finish(const Platform::Tasks::Task<T>& task) {
        RunUntilDone(task);
        ASSERT_TRUE(task.IsCompletedSuccessfully());
    }

    Platform::Testing::LogCapture log;
    std::shared_ptr<Fablegrove::Testing::FakeGameClock> clock =
        std::make_shared<Fablegrove::Testing::FakeGameClock>(Start);
    std::shared_ptr<FakeNavigation> navigation = std::make_shared<FakeNavigation>();
    std::shared_ptr<AppPause::IAppPauseService> pause = std::make_shared<AppPause::IAppPauseService>();
    Platform::Di::DiContainer container;
    std::shared_ptr<Merge::MergeModel> model;
    std::shared_ptr<ScenarioService> scenario;
    std::shared_ptr<IMergeScenarioService> boardLog;
    std::shared_ptr<Balance::BalanceModel> balance;
    std::shared_ptr<Inventory::InventoryModel> bag;
};

} // namespace Quillmoor::Fablegrove::Scenario::Testing
