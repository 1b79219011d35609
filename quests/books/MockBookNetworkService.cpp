/*
 * Answers the book requests from local data: the catalogue in Config and the saved State. The
 * public calls start their Core coroutines in the service's scope, except ProgressBookAsync, which
 * works directly. Calls that change State save it before they build a reply, and
 * MakeActiveBookAsync then reads the id from that State. Initialize has to run first, since the
 * other methods use State without checking that it exists.
 */
#include "quests/books/MockBookNetworkService.h"

#include "framework/common/extensions/WrappingArithmetic.h"
#include "platform/json/JsonBinding.h"
#include "quests/quest/MockQuestNetworkService.h"

#include <utility>

namespace Quillmoor::Fablegrove::Books {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::FromResult;
using Platform::Tasks::Task;

void MockBookNetworkService::Initialize() {
    AMockNetworkService::Initialize();
    // State has to exist before the catalogue is synchronised, which looks up every book in it.
    if (!State) {
        State.emplace();
    }
    SynchroniseCatalogue();
}

void MockBookNetworkService::Dispose() {
    _questNetworkService.reset();
    AMockNetworkService::Dispose();
}

void MockBookNetworkService::SynchroniseCatalogue() {
    if (!Config) {
        return;
    }
    for (const auto& book : Config->Books) {
        const auto stored = State->Books.find(book->Id());
        // A book without an entry is set to 0 rather than skipped; this is what takes old progress
        // off the shared records after a full reset.
        book->UpdateState(stored != State->Books.end() ? stored->second.Progress : 0);
    }
}

BookList MockBookNetworkService::CatalogueBooks() const {
    return Config ? Config->Books : BookList{};
}

Task<std::shared_ptr<ActiveBook>> MockBookNetworkService::MakeActiveBookAsync() {
    return Scope().Start(&MockBookNetworkService::MakeActiveBookCoreAsync, this);
}

Task<std::shared_ptr<ActiveBook>> MockBookNetworkService::MakeActiveBookCoreAsync() {
    auto activeBook = std::make_shared<ActiveBook>();
    // A missing id and an empty one are treated alike. The fallback to the first book is used for
    // this answer only and is not written to State.
    std::string id = State->ActiveBookId.value_or("");
    if (id.empty() && Config && !Config->Books.empty()) {
        id = Config->Books.front()->Id();
    }
    activeBook->Id = id;
    std::shared_ptr<Book> book;
    // An id the catalogue does not know stays in the answer, and the drop variants keep their
    // default.
    if (Config && Config->TryGetBook(id, book)) {
        activeBook->DropVariants = book->DropVariants();
    }
    if (_questNetworkService) {
        auto quests = _questNetworkService->GetDataAsync(id);
        auto answer = co_await quests;
        activeBook->Quests = std::move(answer.Quests).value_or(Quest::QuestList{});
    }
    auto board = _boardSource->GetMergeStateAsync();
    auto cells = co_await board;
    // The merge state is never left null: without saved cells the active book gets an empty map.
    activeBook->MergeState = cells ? std::move(cells) : std::make_shared<Merge::FieldStateMap>();
    co_return activeBook;
}

Task<GetBookDataResponse> MockBookNetworkService::GetDataAsync(CancellationToken) {
    return Scope().Start(&MockBookNetworkService::GetDataCoreAsync, this);
}

Task<GetBookDataResponse> MockBookNetworkService::GetDataCoreAsync() {
    LogInfo("GetBookDataRequest");
    auto made = MakeActiveBookAsync();
    auto activeBook = co_await made;
    co_return LogInfo(GetBookDataResponse{CatalogueBooks(), std::move(activeBook)});
}

Task<ResetBookStateResponse> MockBookNetworkService::ResetStateAsync(ResetBookStateRequest request,
                                                                     CancellationToken) {
    return Scope().Start(&MockBookNetworkService::ResetStateCoreAsync, this, std::move(request));
}

Task<ResetBookStateResponse> MockBookNetworkService::ResetStateCoreAsync(ResetBookStateRequest request) {
    LogInfo("ResetBookStateRequest");
    if (!request.BookId || request.BookId->empty()) {
        // Replacing the whole state also drops the active id, so the answer falls back to the
        // catalogue's first book; resetting a single book keeps the active one.
        State.emplace();
    } else {
        State->Books[*request.BookId] = BookState{};
    }
    // The reply hands out the catalogue's own records, so they have to take the reset progress
    // before it is built.
    SynchroniseCatalogue();
    SaveState();
    auto made = MakeActiveBookAsync();
    auto activeBook = co_await made;
    co_return LogInfo(ResetBookStateResponse{CatalogueBooks(), std::move(activeBook)});
}

Task<SwitchBookResponse> MockBookNetworkService::SwitchBookAsync(SwitchBookRequest request, CancellationToken) {
    return Scope().Start(&MockBookNetworkService::SwitchBookCoreAsync, this, std::move(request));
}

Task<SwitchBookResponse> MockBookNetworkService::SwitchBookCoreAsync(SwitchBookRequest request) {
    LogInfo(request);
    // The id is set before the active book is made, because MakeActiveBookAsync takes no id and
    // reads this one.
    State->ActiveBookId = request.BookId;
    SaveState();
    auto made = MakeActiveBookAsync();
    auto activeBook = co_await made;
    co_return LogInfo(SwitchBookResponse{std::move(activeBook)});
}

Task<ProgressBookResponse> MockBookNetworkService::ProgressBookAsync(ProgressBookRequest request) {
    LogInfo(request);
    // The lookup creates an entry for a book without one. The reference stays valid because
    // nothing here suspends or changes the map afterwards.
    auto& entry = State->Books[request.BookId];
    entry.Progress = Common::WrappingAdd(entry.Progress, request.ProgressDelta);
    SaveState();
    return FromResult(LogInfo(ProgressBookResponse{entry.Progress}));
}

} // namespace Quillmoor::Fablegrove::Books
