/*
 * Sends every book request to the same path and tells them apart by HTTP method: GET reads the
 * books, PUT resets and PATCH switches. The reset reply already has the shape the caller expects
 * and passes straight through, while the other two go through a small coroutine that puts the bare
 * reply into its response record.
 */
#include "quests/books/BookNetworkService.h"

#include "platform/json/JsonBinding.h"

#include <memory>
#include <utility>

namespace Quillmoor::Fablegrove::Books {

using Network::HttpMethod;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

Task<GetBookDataResponse> BookNetworkService::GetDataAsync(CancellationToken cancellationToken) {
    return WrapBooksAsync(ApiRequestService()->SendApiRequestWithReplyAsync<BookList>(
        BooksPath, std::move(cancellationToken), HttpMethod::Get));
}

Task<ResetBookStateResponse> BookNetworkService::ResetStateAsync(ResetBookStateRequest request,
                                                                 CancellationToken cancellationToken) {
    return ApiRequestService()->SendApiRequestWithReplyAsync<ResetBookStateRequest, ResetBookStateResponse>(
        BooksPath, request, std::move(cancellationToken), HttpMethod::Put);
}

Task<SwitchBookResponse> BookNetworkService::SwitchBookAsync(SwitchBookRequest request,
                                                             CancellationToken cancellationToken) {
    return WrapActiveBookAsync(ApiRequestService()->SendApiRequestWithReplyAsync<SwitchBookRequest, ActiveBook>(
        BooksPath, request, std::move(cancellationToken), HttpMethod::Patch));
}

Task<GetBookDataResponse> BookNetworkService::WrapBooksAsync(Task<BookList> reply) {
    auto books = co_await reply;
    // The reply is only a list, so the active book stays null, which BookService takes as "leave
    // the active book as it is".
    co_return GetBookDataResponse{std::move(books), nullptr};
}

Task<SwitchBookResponse> BookNetworkService::WrapActiveBookAsync(Task<ActiveBook> reply) {
    auto activeBook = co_await reply;
    // A failed request throws at the wait above, so a response made here has a non-null
    // ActiveBook.
    co_return SwitchBookResponse{std::make_shared<ActiveBook>(std::move(activeBook))};
}

} // namespace Quillmoor::Fablegrove::Books
