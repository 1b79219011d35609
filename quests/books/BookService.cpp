/*
 * Brings the server's book data into the model and hands the active book on to the board, drop
 * machine, field keeper and quests. Fetch, reset and switch each send a request and pass the reply
 * to UpdateData, which sets the model first because the statistics are read back from it. Between
 * replies, a quest's progress is added locally, with no request sent from here. The public
 * asynchronous calls start a private coroutine in the service's scope, which ties the work to the
 * service.
 */
#include "quests/books/BookService.h"

#include "framework/analytics/AnalyticsDataKeys.h"
#include "framework/analytics/IAnalyticsService.h"
#include "framework/common/extensions/DelegateExtensions.h"
#include "framework/common/extensions/ExpBackoffTools.h"
#include "framework/common/extensions/WrappingArithmetic.h"
#include "framework/logging/LogManager.h"
#include "platform/assets/Addressables.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/WhenAll.h"

#include <functional>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Books {

using Analytics::AnalyticsDataKeys;
using Analytics::AnalyticsValue;
using Common::DelegateExtensions;
using Common::ExpBackoffTools;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Task;

BookService::BookService(std::shared_ptr<BookModel> bookModel, std::shared_ptr<IBookNetworkService> networkService,
                         std::shared_ptr<IDropMachineBookSettings> dropMachine,
                         std::shared_ptr<IFieldKeeperBookSettings> fieldKeeper,
                         std::shared_ptr<Merge::IMergeService> mergeService,
                         std::shared_ptr<Quest::QuestService> questService)
    : _log(LogManager::GetLogger(LogChannels::Book)), _bookModel(std::move(bookModel)),
      _networkService(std::move(networkService)), _dropMachine(std::move(dropMachine)),
      _fieldKeeper(std::move(fieldKeeper)), _mergeService(std::move(mergeService)),
      _questService(std::move(questService)) {}

void BookService::Initialize() {
    AService::Initialize();
    // The handler returns its task, so whoever raises the event can wait until the book has moved
    // on and its own listeners have finished.
    _questParentProgressed = _questService->QuestParentProgressedAsync.Subscribe(
        [this](std::shared_ptr<const Quest::Quest> quest, CancellationToken cancellationToken) {
            return Scope().Start(&BookService::OnQuestParentProgressedAsync, this, std::move(quest),
                                 std::move(cancellationToken));
        });
}

void BookService::Dispose() {
    // Dropped before the base class is disposed, so no quest event can start work in a service
    // that is closing.
    _questParentProgressed.Dispose();
    AService::Dispose();
}

void BookService::UpdateData(BookList books) {
    _bookModel->SetData(std::move(books));
}

void BookService::UpdateData(std::shared_ptr<ActiveBook> activeBook) {
    // Null means the reply named no active book, so the model, board, settings and quests all stay
    // as they are.
    if (!activeBook) {
        return;
    }
    // Only the id goes to the model; title data and progress come from the record found there. The
    // book list therefore has to be set first, and without a record the statistics are skipped
    // while the board and quests are still updated.
    _bookModel->SetData(activeBook->Id);
    if (const auto& active = _bookModel->ActiveBookRecord()) {
        auto& stats = AnalyticsService()->Stats();
        stats.insert_or_assign(AnalyticsDataKeys::Book, active->Id());
        stats.insert_or_assign(AnalyticsDataKeys::BookProgress, active->Progress());
        stats.insert_or_assign(AnalyticsDataKeys::BookMaxProgress, active->MaxProgress());
    }
    if (!activeBook->MergeState) {
        // A book without cells has an empty board, which the book itself holds from now on.
        activeBook->MergeState = std::make_shared<Merge::FieldStateMap>();
    }
    _mergeService->UpdateState(activeBook->MergeState, activeBook->FieldSize, activeBook->FieldWidth);
    // The drop machine and field keeper are optional dependencies, so either may be null and its
    // settings are then passed over.
    if (_dropMachine) {
        _dropMachine->SetDropMachineConfig(activeBook->DropMachineConfig);
        _dropMachine->SetDropVariants(activeBook->DropVariants);
    }
    if (_fieldKeeper) {
        _fieldKeeper->SetFieldKeeperConfig(activeBook->FieldKeeperConfig);
    }
    _questService->UpdateData(activeBook->Quests);
}

Task<> BookService::SwitchBookAsync(std::string bookId, CancellationToken cancellationToken) {
    return Scope().Start(&BookService::SwitchBookCoreAsync, this, std::move(bookId), std::move(cancellationToken));
}

Task<> BookService::SwitchBookCoreAsync(std::string bookId, CancellationToken cancellationToken) {
    // The linked token reaches only the request. The BookSwitchedAsync handlers get none, so
    // cancelling does not cut short the wait for them.
    auto linked = CancellationTokenSource::CreateLinkedTokenSource(cancellationToken, CancelWithService());
    SwitchBookRequest request{std::move(bookId)};
    // The board's buffered operations reach the server before the board is replaced.
    auto switched = DelegateExtensions::WhenAll(BookSwitchedAsync);
    // If this wait throws, the request is never sent and the old book stays active here.
    co_await switched;
    auto sent = _networkService->SwitchBookAsync(std::move(request), linked.Token());
    auto response = co_await sent;
    // The old book stays active until the reply is in. The reply has no book list, so the new id
    // is looked up among the books the model already holds.
    UpdateData(std::move(response.ActiveBook));
}

Task<> BookService::GetDataAsync(CancellationToken cancellationToken) {
    return Scope().Start(&BookService::GetDataCoreAsync, this, std::move(cancellationToken));
}

Task<> BookService::GetDataCoreAsync(CancellationToken cancellationToken) {
    auto sent = _networkService->GetDataAsync(std::move(cancellationToken));
    auto response = co_await sent;
    // The network service's GET reply has a list and a null active book, so with it this replaces
    // the list and leaves the board alone.
    Apply(response.Books, std::move(response.ActiveBook));
}

Task<> BookService::ResetStateAsync(CancellationToken cancellationToken) {
    return Scope().Start(&BookService::ResetStateCoreAsync, this, std::move(cancellationToken));
}

Task<> BookService::ResetStateCoreAsync(CancellationToken cancellationToken) {
    ResetBookStateRequest request;
    // The id is copied into the request before the wait, so the reference into the model is not
    // used after it, when the active book may have changed.
    if (const auto& active = _bookModel->ActiveBookRecord()) {
        request.BookId = active->Id();
    }
    auto sent = _networkService->ResetStateAsync(std::move(request), std::move(cancellationToken));
    auto response = co_await sent;
    Apply(response.Books, std::move(response.ActiveBook));
}

void BookService::Apply(const std::optional<BookList>& books, std::shared_ptr<ActiveBook> activeBook) {
    // A missing list and an empty one differ: a missing list keeps the present books, an empty one
    // replaces them.
    if (books) {
        UpdateData(*books);
    }
    // Comes second so that the active id is looked up in the new list. The other way round, a book
    // that is only in the new list would have no record yet.
    UpdateData(std::move(activeBook));
}

Task<> BookService::OnQuestParentProgressedAsync(std::shared_ptr<const Quest::Quest> quest,
                                                 CancellationToken cancellationToken) {
    // A copy of the pointer, not a reference, so the record stays alive through the wait below
    // even if another book becomes active.
    const auto active = _bookModel->ActiveBookRecord();
    // UpdateBookState takes the new total, not the step: progress 7 and a ParentProgress of 2 ask
    // for 9. The sum wraps on overflow, where plain signed addition would be undefined. If the
    // model answers false, the statistics and BookProgressedAsync are left out.
    if (!active || !_bookModel->UpdateBookState(Common::WrappingAdd(active->Progress(), quest->ParentProgress()))) {
        co_return;
    }
    AnalyticsService()->Stats().insert_or_assign(AnalyticsDataKeys::BookProgress, active->Progress());
    // The wait covers each handler, the panel's animation among them, so the quest's event is held
    // up until that has played.
    auto progressed =
        DelegateExtensions::WhenAll(BookProgressedAsync, std::shared_ptr<const IBook>(active), cancellationToken);
    co_await progressed;
}

Task<> BookService::PreloadBookAssetAsync(CancellationToken cancellationToken) {
    return Scope().Start(&BookService::PreloadAllCoreAsync, this, std::move(cancellationToken));
}

Task<> BookService::PreloadAllCoreAsync(CancellationToken cancellationToken) {
    std::vector<Task<>> downloads;
    for (const auto& book : _bookModel->Books()) {
        // The downloads are started without waiting for one another, and each gets its own pointer
        // to its book.
        downloads.push_back(Scope().Start(&BookService::PreloadCoreAsync, this, book, cancellationToken));
    }
    if (downloads.empty()) {
        co_return;
    }
    // WaitForAll and Outcome together mean that one failed download neither ends the wait for the
    // others nor reaches the caller.
    auto all = Platform::Tasks::WhenAll(downloads, Platform::Tasks::WhenAllMode::WaitForAll);
    co_await Platform::Tasks::Outcome(all);
}

Task<> BookService::PreloadBookAssetAsync(std::shared_ptr<const IBook> book, CancellationToken cancellationToken) {
    return Scope().Start(&BookService::PreloadCoreAsync, this, std::move(book), std::move(cancellationToken));
}

Task<> BookService::PreloadCoreAsync(std::shared_ptr<const IBook> book, CancellationToken cancellationToken) {
    // A null book or one without an asset name has nothing to download and counts as done.
    if (!book || book->BookAsset().empty()) {
        co_return;
    }
    // A function rather than a task, because a finished task cannot be run again and each attempt
    // needs a new download. Address and token are captured by value, so later attempts do not
    // depend on the book.
    std::function<Task<>()> download = [address = book->BookAsset(), cancellationToken] {
        return Platform::Assets::Addressables::DownloadDependenciesAsync(address, cancellationToken);
    };
    auto retries = ExpBackoffTools::RetryWithExpBackoffAsync(
        std::move(download), ExpBackoffTools::MaxRetriesCount, cancellationToken, {}, ExpBackoffTools::MinDelay,
        ExpBackoffTools::MaxDelay, ExpBackoffTools::ExpFactor, ExpBackoffTools::Jitter);
    const auto downloaded = co_await Platform::Tasks::Outcome(retries);
    if (downloaded.IsFaulted()) {
        _log.Exception(downloaded.Error());
    }
}

} // namespace Quillmoor::Fablegrove::Books
