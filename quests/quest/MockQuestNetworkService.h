#pragma once

#include "flow/network/AMockNetworkService.h"
#include "platform/di/Types.h"
#include "platform/tasks/Task.h"
#include "quests/books/BookModel.h"
#include "quests/quest/IQuestNetworkService.h"
#include "quests/quest/QuestRecords.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Books {
class MockBookNetworkService;
}

namespace Quillmoor::Fablegrove::Quest {

// The quests without the game server: a catalogue from a JSON text asset whose records are the live
// quests (stored progress is copied into them and they are handed out as they are), and the delivered
// counts in the twin's state file. Each book hands out its first ActiveQuestCount open quests, filled up
// with completed ones recycled (goals at 0, no more book progress); a completed quest's book progress goes
// to the offline books. Item cells, counts and met goals are not checked. It answers at once.
class MockQuestNetworkService final : public Network::AMockNetworkService<QuestsState, QuestsConfig>,
                                      public IQuestNetworkService {
public:
    using Interfaces = Platform::Di::Types<IQuestNetworkService, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<Books::BookModel>;

    static constexpr std::size_t ActiveQuestCount = 3;

    explicit MockQuestNetworkService(std::shared_ptr<Books::BookModel> bookModel) : _bookModel(std::move(bookModel)) {}

    void Init(std::shared_ptr<Books::MockBookNetworkService> bookNetworkService) {
        _bookNetworkService = std::move(bookNetworkService);
    }
    using InjectMethods = Platform::Di::Extend<AMockNetworkService<QuestsState, QuestsConfig>::InjectMethods,
                                               &MockQuestNetworkService::Init>;

    void Initialize() override;
    // Lets go of the offline books, which hold this twin in turn.
    void Dispose() override;

    Platform::Tasks::Task<GetQuestDataResponse> GetDataAsync(std::optional<std::string> parentId) override;
    Platform::Tasks::Task<ResetQuestStateResponse> ResetStateAsync() override;
    // The answer comes from a detached delivery; a delivery that fails is logged and calls nothing back.
    void ProgressQuest(ProgressQuestRequest request, Platform::Tasks::CancellationToken cancellationToken,
                       ResultCallback callback) override;

    // One more of the item for the quest; the answer holds the active book's quests and, when the quest is
    // now completed and moves its book on, that book's new progress. An unknown quest or an item no goal
    // wants answers neither.
    Platform::Tasks::Task<std::shared_ptr<const IProgressQuestResult>> ProgressQuestAsync(ProgressQuestRequest request);
    // The book's new progress after the offline books added the delta.
    Platform::Tasks::Task<std::int32_t> ProgressQuestParentAsync(std::string parentId, std::int32_t progressDelta);
    // The book's open quests, then recycled completed ones, up to ActiveQuestCount; the active book's
    // without an id.
    QuestList GetActiveQuests(const std::optional<std::string>& parentId);
    // Copies the stored counts into the catalogue's goals.
    void UpdateState();

private:
    Platform::Tasks::Task<> ProgressAndAnswerAsync(ProgressQuestRequest request, ResultCallback callback);
    Platform::Tasks::Task<std::shared_ptr<const IProgressQuestResult>> ProgressQuestCoreAsync(ProgressQuestRequest request);
    Platform::Tasks::Task<std::int32_t> ProgressQuestParentCoreAsync(std::string parentId, std::int32_t progressDelta);
    void Recycle(Quest& quest);

    std::shared_ptr<Books::BookModel> _bookModel;
    std::shared_ptr<Books::MockBookNetworkService> _bookNetworkService;
};

} // namespace Quillmoor::Fablegrove::Quest
