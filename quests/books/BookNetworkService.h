#pragma once

#include "flow/network/ANetworkService.h"
#include "platform/di/Types.h"
#include "quests/books/IBookNetworkService.h"

namespace Quillmoor::Fablegrove::Books {

// The books on the game server. Every reply must carry its record, so an empty one counts as a failed
// send and is sent again.
class BookNetworkService final : public Network::ANetworkService, public IBookNetworkService {
public:
    using Interfaces = Platform::Di::Types<IBookNetworkService, Platform::Di::IInitializable, Platform::Di::IDisposable>;

    static constexpr const char* BooksPath = "books";

    Platform::Tasks::Task<GetBookDataResponse> GetDataAsync(Platform::Tasks::CancellationToken cancellationToken) override;
    Platform::Tasks::Task<ResetBookStateResponse>
    ResetStateAsync(ResetBookStateRequest request, Platform::Tasks::CancellationToken cancellationToken) override;
    Platform::Tasks::Task<SwitchBookResponse>
    SwitchBookAsync(SwitchBookRequest request, Platform::Tasks::CancellationToken cancellationToken) override;

private:
    static Platform::Tasks::Task<GetBookDataResponse> WrapBooksAsync(Platform::Tasks::Task<BookList> reply);
    static Platform::Tasks::Task<SwitchBookResponse> WrapActiveBookAsync(Platform::Tasks::Task<ActiveBook> reply);
};

} // namespace Quillmoor::Fablegrove::Books
