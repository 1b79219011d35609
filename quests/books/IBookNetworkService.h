#pragma once

#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "quests/books/BookRecords.h"

namespace Quillmoor::Fablegrove::Books {

// The books on the game server ("books"). Every call is sent again after each failure and its dialog,
// without limit, so only a cancellation or a restart ends one with a failure.
class IBookNetworkService {
public:
    virtual ~IBookNetworkService() = default;

    // GET: the bookshelf; the reply names no active book.
    virtual Platform::Tasks::Task<GetBookDataResponse> GetDataAsync(Platform::Tasks::CancellationToken cancellationToken) = 0;
    // PUT: the book (or, without one, every book) started again.
    virtual Platform::Tasks::Task<ResetBookStateResponse>
    ResetStateAsync(ResetBookStateRequest request, Platform::Tasks::CancellationToken cancellationToken) = 0;
    // PATCH: the book made active; the reply is its active book.
    virtual Platform::Tasks::Task<SwitchBookResponse>
    SwitchBookAsync(SwitchBookRequest request, Platform::Tasks::CancellationToken cancellationToken) = 0;
};

} // namespace Quillmoor::Fablegrove::Books
