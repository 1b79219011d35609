/*
 * Builds the quest service on a real container with real quest, book, balance, HUD and merge
 * models, and puts recording fakes where the server, the HUD's holds, the rewards and the board's
 * actions would be. The fixture's constructor binds everything, starts the container and only then
 * loads the balance and merge configs. A test then sets the board, the books and the quests,
 * delivers an item, and answers for the server by invoking a stored callback. The HUD and reward
 * fakes write to one shared list of calls, which is how a test checks order across them. An
 * installer offers similar foundations to a context that brings its own quest bindings.
 */
#pragma once

#include "board/merge/MergeModel.h"
#include "economy/balance/BalanceModel.h"
#include "economy/balance/CurrencyConfig.h"
#include "economy/hud/HudModel.h"
#include "economy/hud/IHudService.h"
#include "economy/quest/IQuestScenarioService.h"
#include "framework/common/storage/DefaultJsonSerializer.h"
#include "framework/common/storage/LocalStorage.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Installer.h"
#include "platform/json/Json.h"
#include "platform/tasks/Task.h"
#include "quests/books/BookModel.h"
#include "quests/quest/IQuestNetworkService.h"
#include "economy/reward/IRewardService.h"
#include "economy/reward/RewardData.h"
#include "quests/quest/QuestModel.h"
#include "quests/quest/QuestService.h"
#include "tests/board/merge/FakeMergeService.h"
#include "tests/board/merge/MergeTestSupport.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/framework/fakes/FakeGameClock.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmoor::Fablegrove::Quest::Testing {

// Lets a test write only the fields it cares about, as in `[{"id":1}]`.
inline QuestList ReadQuests(std::string_view json) { return Platform::Json::Deserialize<QuestList>(json); }

// Records the deliveries handed to the server and keeps their callbacks for the test to answer.
class FakeQuestNetworkService final : public IQuestNetworkService {
public:
    // Loading and resetting both return an already finished task with the same `answer`, which has
    // no value until a test sets one.
    Platform::Tasks::Task<GetQuestDataResponse> GetDataAsync(std::optional<std::string>) override {
        return Platform::Tasks::FromResult(GetQuestDataResponse{answer});
    }
    Platform::Tasks::Task<ResetQuestStateResponse> ResetStateAsync() override {
        return Platform::Tasks::FromResult(ResetQuestStateResponse{answer});
    }
    // Never calls back by itself, so a delivery stays unanswered until the test invokes the stored
    // callback. Request and callback are added together, so equal indexes belong to one delivery;
    // clearing only one of the two lists ends that pairing.
    void ProgressQuest(ProgressQuestRequest request, Platform::Tasks::CancellationToken, ResultCallback callback) override {
        requests.push_back(request);
        callbacks.push_back(std::move(callback));
    }

    std::optional<QuestList> answer;
    std::vector<ProgressQuestRequest> requests;
    std::vector<ResultCallback> callbacks;
};

// The HUD's holds, counted; every call is noted in `calls`.
class FakeHudService final : public Hud::IHudService {
public:
    // Without a list the holds are still counted, but their order is not noted.
    explicit FakeHudService(std::vector<std::string>* calls = nullptr) : _calls(calls) {}

    bool IsVisible() const override { return true; }
    void SetVisible(bool) override {}
    bool IsSyncActive() const override { return holds == 0; }
    void SetSyncActive(bool active) override {
        // Turning the sync off adds a hold and turning it on takes one away, so two overlapping
        // deliveries go 1, 2, 1, 0. The count has no floor: a release too many gives -1, and a
        // test that expects 0 notices it.
        holds += active ? -1 : 1;
        if (_calls) {
            _calls->push_back(active ? "hud released" : "hud held");
        }
    }
    void AdjustCurrencyValue(Balance::CurrencyType, std::int64_t) override {}
    // Ends at once, so a caller that waits for a currency grant is never held up here.
    Platform::Tasks::Task<> GrantCurrencyAsync(Balance::CurrencyType, std::int64_t, Platform::Engine::Vector3,
                                               Platform::Tasks::CancellationToken, bool) override {
        return Platform::Tasks::CompletedTask();
    }

    int holds = 0;

private:
    // Not owned: the list must outlive the fake.
    std::vector<std::string>* _calls;
};

class FakeRewardService final : public Fablegrove::Reward::IRewardService {
public:
    explicit FakeRewardService(std::vector<std::string>* calls = nullptr) : _calls(calls) {}
    void CollectRewards(const Fablegrove::Reward::IRewardData& reward) override {
        // Keeps data built from the reward's parts, not a reference to the argument, so a test can
        // look at it after the call has returned. Nothing is paid out: the balance stays as it
        // was.
        rewards.emplace_back(reward.Currency(), reward.GameUnlock(), reward.Items());
        if (_calls) {
            _calls->push_back("reward collected");
        }
    }
    // Results passed this way leave no trace, neither in `rewards` nor in `calls`.
    void CollectRewards(const Fablegrove::Reward::ARewardResult&) override {}

    std::vector<Fablegrove::Reward::RewardData> rewards;

private:
    std::vector<std::string>* _calls;
};

// An answer of the server to a delivery.
struct FakeResult final : IProgressQuestResult {
    // No value means an answer without a quest list, while an empty list is an answer that holds
    // no quests. A null `book` is an answer without a book.
    std::optional<QuestList> quests;
    std::shared_ptr<Books::Book> book;
    // Returns a reference to the member, so the result has to live as long as the list is being
    // read.
    const std::optional<QuestList>& Quests() const override { return quests; }
    std::shared_ptr<Books::Book> Book() const override { return book; }
};

// Holds a single merge rule, from flower_1 to flower_2; stone_1 is in no group.
inline constexpr std::string_view QuestCatalogue = R"({"items":[
    {"id":"flower_1","type":"item"},{"id":"flower_2","type":"item"},{"id":"stone_1","type":"item"}],
  "itemGroups":[{"id":"flower","mergeRules":[{"recipe":"flower_1","result":{"id":"flower_2"}}]}]})";

class NoScenario final : public IQuestScenarioService {
public:
    // Drops the callback, so a delivery that goes this way gets no answer.
    void ProgressQuest(std::int32_t, std::int32_t, std::string, Platform::Tasks::CancellationToken,
                       ResultCallback) override {}
};

// What the quests and the books stand on in a project context, as fakes or the plain models.
class QuestFoundationsInstaller final : public Platform::Di::Installer {
public:
    // The quest and book models, the quest service and its network service are left out, so the
    // context has to bind them, as well as the storage and the clock that the merge model is built
    // from. The fakes get no call list here.
    void InstallBindings(Platform::Di::DiContainer& container) override {
        container.BindInterfacesAndSelfTo<Merge::MergeModel>().AsSingle();
        container.Bind<Merge::IMergeService>().FromInstance(std::make_shared<Merge::Testing::FakeMergeService>());
        container.BindInterfacesAndSelfTo<Balance::BalanceModel>().AsSingle();
        container.BindInterfacesAndSelfTo<Hud::HudModel>().AsSingle();
        container.Bind<Hud::IHudService>().FromInstance(std::make_shared<FakeHudService>());
        container.Bind<Fablegrove::Reward::IRewardService>().FromInstance(std::make_shared<FakeRewardService>());
        container.Bind<IQuestScenarioService>().FromInstance(std::make_shared<NoScenario>());
    }
};

// The quest service with its model, the board (a real model, the actions a fake on it), the books, the
// balance and the HUD's model, the HUD's holds, the rewards and the server side fakes; `calls` notes the
// order of what happens.
class QuestServiceTest : public Platform::Testing::EngineTest {
protected:
    // `bindMore` adds what a test of a feature on top of the quests needs.
    explicit QuestServiceTest(const std::function<void(Platform::Di::DiContainer&)>& bindMore = {}) {
        // The storage is made ready before the merge model, which was built on it and is
        // initialized a few lines below.
        storage->Initialize();
        container.Bind<Analytics::IAnalyticsService>().FromInstance(analytics);
        container.Bind<Common::ILocalStorage>().FromInstance(storage);
        container.Bind<CustomTime::API::IGameClock>().FromInstance(clock);
        // This model was made by the fixture and is bound as an instance, so the fixture
        // initializes it here and disposes it in the destructor.
        mergeModel->Initialize();
        container.Bind<Merge::MergeModel>().FromInstance(mergeModel);
        container.BindInterfacesAndSelfTo<Balance::BalanceModel>().AsSingle();
        container.BindInterfacesAndSelfTo<Hud::HudModel>().AsSingle();
        container.BindInterfacesAndSelfTo<Books::BookModel>().AsSingle();
        container.BindInterfacesAndSelfTo<QuestModel>().AsSingle();
        container.Bind<IQuestNetworkService>().FromInstance(network);
        container.Bind<Hud::IHudService>().FromInstance(hud);
        container.Bind<Fablegrove::Reward::IRewardService>().FromInstance(rewards);
        container.Bind<Merge::IMergeService>().FromInstance(board);
        container.BindInterfacesAndSelfTo<QuestService>().AsSingle();
        // Runs before the roots are resolved, so what a derived test binds takes part in the
        // container's start like the rest.
        if (bindMore) {
            bindMore(container);
        }
        container.ResolveRoots();
        container.Initialize();
        // These are single bindings, so the test holds the same objects the container uses, and a
        // change made through them reaches the service.
        service = container.Resolve<QuestService>();
        model = container.Resolve<QuestModel>();
        books = container.Resolve<Books::BookModel>();
        balance = container.Resolve<Balance::BalanceModel>();
        // Hard starts at 10, the other currencies at 0.
        Balance::CurrencyConfig hard;
        hard.SetDefaultValue(10);
        balance->SetBalanceConfig({{Balance::CurrencyType::Hard, hard}, {Balance::CurrencyType::Dust, {}}});
        mergeModel->UpdateConfig(Merge::Testing::ReadMergeConfig(QuestCatalogue));
    }
    ~QuestServiceTest() override {
        // The container goes first because what it made may still use the merge model, which is
        // disposed after it.
        container.Dispose();
        mergeModel->Dispose();
    }

    // The board with these items, one per cell from 0.
    void Board(std::initializer_list<const char*> ids) {
        auto cells = std::make_shared<Merge::FieldStateMap>();
        std::int32_t cell = 0;
        for (const char* id : ids) {
            // An empty string leaves its cell out of the map but still counts it: {"", "flower_2"}
            // puts the flower on cell 1.
            if (*id) {
                auto item = std::make_shared<Merge::ItemState>();
                item->SetId(id);
                (*cells)[cell] = item;
            }
            ++cell;
        }
        board->UpdateState(cells, 36, 6);
    }
    void Shelf(std::string_view list, const std::string& activeId) {
        // The list goes in before the id, which picks one of its books as the active one.
        books->SetData(Platform::Json::Deserialize<Books::BookList>(list));
        books->SetData(activeId);
    }
    Platform::Tasks::Task<> Deliver(std::int32_t questId, std::int32_t cell, const std::string& itemId,
                                    Platform::Tasks::CancellationToken token = {}) {
        // Hands the task back without waiting, so a test can act while the delivery is held by its
        // animations.
        return service->ProgressQuestAsync(questId, cell, itemId, std::move(token));
    }
    std::shared_ptr<Quest> QuestOf(std::int32_t id) {
        // Stays null unless the model fills it in, so a caller that uses the result directly must
        // pass the id of a quest it has loaded.
        std::shared_ptr<Quest> quest;
        model->TryGetQuest(id, quest);
        return quest;
    }

    Platform::Testing::TempDataFolder data;
    Platform::Testing::LogCapture log;
    // Members are built in the order they are declared. The call list therefore stands before the
    // two fakes that keep its address, and the storage and clock before the merge model, which in
    // turn stands before the board fake.
    std::vector<std::string> calls;
    std::shared_ptr<Common::LocalStorage> storage =
        std::make_shared<Common::LocalStorage>(std::make_shared<Common::DefaultJsonSerializer>());
    // A fixed time, so no result depends on when the tests run.
    std::shared_ptr<Fablegrove::Testing::FakeGameClock> clock = std::make_shared<Fablegrove::Testing::FakeGameClock>(
        Platform::Core::DateTime(2026, 3, 1, 12, 0, 0, Platform::Core::DateTimeKind::Utc));
    std::shared_ptr<Fablegrove::Testing::FakeAnalyticsService> analytics =
        std::make_shared<Fablegrove::Testing::FakeAnalyticsService>();
    std::shared_ptr<FakeQuestNetworkService> network = std::make_shared<FakeQuestNetworkService>();
    std::shared_ptr<FakeHudService> hud = std::make_shared<FakeHudService>(&calls);
    std::shared_ptr<FakeRewardService> rewards = std::make_shared<FakeRewardService>(&calls);
    std::shared_ptr<Merge::MergeModel> mergeModel = std::make_shared<Merge::MergeModel>(storage, clock);
    std::shared_ptr<Merge::Testing::FakeMergeService> board =
        std::make_shared<Merge::Testing::FakeMergeService>(mergeModel);
    // Declared after the fakes and the merge model, so it is destroyed before them.
    Platform::Di::DiContainer container;
    std::shared_ptr<QuestService> service;
    std::shared_ptr<QuestModel> model;
    std::shared_ptr<Books::BookModel> books;
    std::shared_ptr<Balance::BalanceModel> balance;
};

} // namespace Quillmoor::Fablegrove::Quest::Testing
