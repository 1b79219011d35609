#pragma once

#include "flow/network/AMockNetworkService.h"
#include "platform/di/Types.h"
#include "quests/books/BookRecords.h"
#include "quests/books/IBookNetworkService.h"
#include "quests/books/IOfflineBoardSource.h"

#include <memory>

namespace Quillmoor::Fablegrove::Quest {
class MockQuestNetworkService;
}

namespace Quillmoor::Fablegrove::Books {

// The books without the game server: a catalogue from a JSON text asset whose records are handed out as
// they are, the active id and each book's progress in the twin's state file, and an active book made up of
// the catalogue's drop variants, the offline quests of that book and the offline board's saved cells. It
// answers at once and consults no token.
class MockBookNetworkService final : public Network::AMockNetworkService<BooksState, BooksConfig>,
                                     public IBookNetworkService {
public:
    using Interfaces = Platform::Di::Types<IBookNetworkService, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<IOfflineBoardSource>;

    explicit MockBookNetworkService(std::shared_ptr<IOfflineBoardSource> boardSource)
        : _boardSource(std::move(boardSource)) {}

    void Init(std::shared_ptr<Quest::MockQuestNetworkService> questNetworkService) {
        _questNetworkService = std::move(questNetworkService);
    }
    using InjectMethods =
        Platform::Di::Extend<AMockNetworkService<BooksState, BooksConfig>::InjectMethods, &MockBookNetworkService::Init>;

    // Without a state file no book was opened yet; the catalogue's books take the stored progress.
    void Initialize() override;
    // Lets go of the offline quests, which hold this twin in turn.
    void Dispose() override;

    Platform::Tasks::Task<GetBookDataResponse> GetDataAsync(Platform::Tasks::CancellationToken cancellationToken) override;
    Platform::Tasks::Task<ResetBookStateResponse>
    ResetStateAsync(ResetBookStateRequest request, Platform::Tasks::CancellationToken cancellationToken) override;
    // The id is stored as it is, known to the catalogue or not.
    Platform::Tasks::Task<SwitchBookResponse>
    SwitchBookAsync(SwitchBookRequest request, Platform::Tasks::CancellationToken cancellationToken) override;
    // Adds the delta to the book's stored progress (the catalogue's records take it at the next start or
    // reset) and answers the new progress.
    Platform::Tasks::Task<ProgressBookResponse> ProgressBookAsync(ProgressBookRequest request);

    // The stored active book, else the catalogue's first.
    Platform::Tasks::Task<std::shared_ptr<ActiveBook>> MakeActiveBookAsync();

private:
    Platform::Tasks::Task<GetBookDataResponse> GetDataCoreAsync();
    Platform::Tasks::Task<ResetBookStateResponse> ResetStateCoreAsync(ResetBookStateRequest request);
    Platform::Tasks::Task<SwitchBookResponse> SwitchBookCoreAsync(SwitchBookRequest request);
    Platform::Tasks::Task<std::shared_ptr<ActiveBook>> MakeActiveBookCoreAsync();
    // Each catalogue book takes its stored progress, 0 without one.
    void SynchroniseCatalogue();
    BookList CatalogueBooks() const;

    std::shared_ptr<IOfflineBoardSource> _boardSource;
    std::shared_ptr<Quest::MockQuestNetworkService> _questNetworkService;
};

} // namespace Quillmoor::Fablegrove::Books
