/*
 * Builds an id lookup of the quests once the JSON has been read, and answers quest queries from
 * that map instead of the list. TryGetQuest therefore depends on OnJsonRead having run.
 */
#include "framework/common/extensions/KeyedLookup.h"
#include "framework/logging/LogManager.h"
#include "platform/json/JsonBinding.h"
#include "quests/quest/QuestRecords.h"

namespace Quillmoor::Fablegrove::Quest {

bool QuestsConfig::TryGetQuest(std::int32_t id, std::shared_ptr<Quest>& quest) const {
    return Common::KeyedLookup::TryGet(_map, id, quest, "quest", LogManager::GetLogger(LogChannels::Quest));
}

void QuestsConfig::OnJsonRead() {
    try {
        // The map is assigned only once it is fully built, so an exception here leaves the
        // previous one in place.
        _map = Common::KeyedLookup::MapByKey(Quests, [](const Quest& quest) { return quest.Id(); }, "quest");
    } catch (const Platform::Core::InvalidOperationException& e) {
        // Rethrown as a JSON error that carries the path of the list.
        throw Platform::Json::JsonException(e.what(), ".quests");
    }
}

} // namespace Quillmoor::Fablegrove::Quest

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Quest::QuestsConfig);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Quest::QuestsState);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Quest::ProgressQuestRequest);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Quest::ProgressQuestResponse);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Quest::GetQuestDataResponse);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Quest::ResetQuestStateResponse);
