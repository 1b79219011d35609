/*
 * Runs the real book service between scripted doubles, so that tests can check what an active book
 * changes and in which order. The fixture binds the doubles and the service into the quests'
 * container, resolves them and then listens to the book list, the board and the quests. Those
 * listeners and the settings double append to one shared `calls` list, whose sequence the tests
 * compare, while server requests go to the network double's own list. An answer is put together
 * when the request is made, so a test sets the answer or `hold` beforehand.
 */
#pragma once

#include "platform/di/DiContainer.h"
#include "platform/json/Json.h"
#include "platform/json/JsonBinding.h"
#include "platform/tasks/Task.h"
#include "quests/books/BookService.h"
#include "quests/books/IBookBoardSettings.h"
#include "quests/books/IBookNetworkService.h"
#include "tests/quests/quest/QuestTestSupport.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Books::Testing {

// The books resource: answers a switch when the test says (or at once with `activeBook`), and notes every
// call.
class FakeBookNetworkService final : public IBookNetworkService {
public:
    using Interfaces = Platform::Di::Types<IBookNetworkService>;

    // Answers with an empty response: the `books` and `activeBook` a test sets are not used here.
    Platform::Tasks::Task<GetBookDataResponse> GetDataAsync(Platform::Tasks::CancellationToken) override {
        calls.push_back("get");
        return Platform::Tasks::FromResult(GetBookDataResponse{});
    }
    Platform::Tasks::Task<ResetBookStateResponse> ResetStateAsync(ResetBookStateRequest request,
                                                                  Platform::Tasks::CancellationToken) override {
        // The request is noted as JSON, which also shows an absent field: {} when no book is
        // named.
        calls.push_back("reset " + Platform::Json::Serialize(request));
        return Platform::Tasks::FromResult(ResetBookStateResponse{books, activeBook});
    }
    Platform::Tasks::Task<SwitchBookResponse> SwitchBookAsync(SwitchBookRequest request,
                                                              Platform::Tasks::CancellationToken token) override {
        calls.push_back("switch " + request.BookId);
        if (!hold) {
            return Platform::Tasks::FromResult(SwitchBookResponse{activeBook});
        }
        pending.emplace();
        // The cancel callback keeps a raw pointer into `pending`, so `pending` has to stay in
        // place while the registration lives. `cancelled` is declared after it and is therefore
        // destroyed first.
        auto* source = &*pending;
        // The Try form lets a cancellation that comes after the answer pass without effect.
        cancelled = token.Register([source] { source->TrySetCanceled(); });
        return pending->Task();
    }

    // While true, a switch stays open until the test completes `pending` or cancels the token; the
    // other requests are still answered at once.
    bool hold = false;
    std::optional<BookList> books;
    std::shared_ptr<ActiveBook> activeBook;
    // Empty until a held switch has been asked for, so a test can check it to see that the request
    // went out. A further held switch replaces the source.
    std::optional<Platform::Tasks::TaskCompletionSource<SwitchBookResponse>> pending;
    Platform::Tasks::CancellationTokenRegistration cancelled;
    std::vector<std::string> calls;
};

// The drop machine and the field keeper as an active book reaches them.
class BoardSettings final : public IDropMachineBookSettings, public IFieldKeeperBookSettings {
public:
    using Interfaces = Platform::Di::Types<IDropMachineBookSettings, IFieldKeeperBookSettings>;
    void SetDropMachineConfig(std::shared_ptr<const Platform::Json::JsonValue> config) override {
        if (calls) {
            calls->push_back(config ? "drop config " + Platform::Json::Dump(*config) : "drop config none");
        }
    }
    void SetDropVariants(const Merge::ItemDropVariantList& variants) override {
        if (calls) {
            calls->push_back("drop variants " + std::to_string(variants.size()));
        }
    }
    void SetFieldKeeperConfig(std::shared_ptr<const Platform::Json::JsonValue> config) override {
        if (calls) {
            // Notes only whether there are rules, not what they say.
            calls->push_back(config ? "keeper" : "keeper none");
        }
    }
    // Not owned. It is null until the fixture points it at its own list, and settings that arrive
    // before then are not noted.
    std::vector<std::string>* calls = nullptr;
};

// The board holds in cell 0 the flower_2 that the quest wants, so one delivery completes the quest
// and adds 3 to meadow's progress.
inline constexpr const char* ActiveMeadow = R"({"id":"meadow","mergeState":{"0":{"id":"flower_2"}},
    "dropVariants":[{"weight":1,"dropState":{"id":"flower_1"}}],"dropMachineConfig":{"energyPrice":1},
    "quests":[{"id":1,"parentId":"meadow","parentProgress":3,"goals":[{"id":"flower_2","count":1}]}]})";

// The book service on the quests' test world with a fake books resource; `calls` notes the book list's and
// the quests' changes, the board's replacement and the drop machine's and field keeper's settings.
class BookServiceTest : public Quest::Testing::QuestServiceTest {
protected:
    // `bindMore` adds what a test of the book views needs.
    explicit BookServiceTest(std::function<void(Platform::Di::DiContainer&)> bindMore = {})
        : QuestServiceTest([bindMore = std::move(bindMore)](Platform::Di::DiContainer& container) {
              container.BindInterfacesAndSelfTo<FakeBookNetworkService>().AsSingle();
              container.BindInterfacesAndSelfTo<BoardSettings>().AsSingle();
              container.BindInterfacesAndSelfTo<BookService>().AsSingle();
              if (bindMore) {
                  bindMore(container);
              }
          }) {
        bookService = container.Resolve<BookService>();
        bookNetwork = container.Resolve<FakeBookNetworkService>();
        container.Resolve<BoardSettings>()->calls = &calls;
        subscriptions.push_back(books->DataChanged.Subscribe([this] { calls.push_back("books"); }));
        // The statistic is read inside the handler, so the entry shows whether it had been set by
        // the time the board changed.
        subscriptions.push_back(
            mergeModel->FieldUpdated.Subscribe([this] { calls.push_back("board, statistic " + Stat("Book")); }));
        subscriptions.push_back(model->DataChanged.Subscribe([this] { calls.push_back("quests"); }));
    }

    static std::shared_ptr<ActiveBook> Active(const char* json) {
        return std::make_shared<ActiveBook>(Platform::Json::Deserialize<ActiveBook>(json));
    }
    // A statistic that was never set reads as "none" instead of throwing from the lookup.
    std::string Stat(const char* key) {
        const auto& stats = analytics->Stats();
        return stats.contains(key) ? stats.at(key).ToText() : "none";
    }

    std::shared_ptr<BookService> bookService;
    std::shared_ptr<FakeBookNetworkService> bookNetwork;
    // As a member of the derived class it is destroyed before the base's `calls` and models, which
    // the handlers use.
    std::vector<Platform::Core::Subscription> subscriptions;
};

} // namespace Quillmoor::Fablegrove::Books::Testing
