#pragma once

#include "board/merge/IMergeService.h"
#include "board/merge/ItemModifier.h"
#include "framework/debugtools/AServiceMonoDebugger.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "quests/quest/QuestModel.h"
#include "quests/quest/QuestService.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Quest {

// Resets the quests, spawns any item the current quests want (one option per item id, following the quest
// list) or all of them at once, with the modifier chosen under "Item Modifier".
class QuestServiceDebugger final
    : public Platform::Engine::ComponentT<QuestServiceDebugger,
                                          DebugTools::AServiceMonoDebugger<QuestService, QuestModel>> {
    using ModelDebugger = DebugTools::AServiceMonoDebugger<QuestService, QuestModel>;

public:
    static constexpr const char* ItemModifierOption = "Item Modifier";

    void Init(std::shared_ptr<Merge::IMergeService> mergeService) { _mergeService = std::move(mergeService); }
    using InjectMethods = Platform::Di::Extend<ModelDebugger::InjectMethods, &QuestServiceDebugger::Init>;

    std::string OptionCategory() const override { return "Quest"; }

    void ResetState();
    void SpawnQuestItems();
    void SpawnItem(const std::string& itemId);
    Merge::ItemModifier ItemModifier() const { return _itemModifier; }
    void SetItemModifier(Merge::ItemModifier modifier) { _itemModifier = modifier; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Replaces the per-item options by the ids the current quests want; nothing before a quest list.
    void UpdateState();
    void OnQuestProgressed(const std::shared_ptr<const IQuest>& quest);

    std::shared_ptr<Merge::IMergeService> _mergeService;
    Merge::ItemModifier _itemModifier = Merge::ItemModifier::None;
    // The ids that have an option now; none before the first update.
    Platform::Engine::PerInstance<std::optional<std::vector<std::string>>> _questItemIds;
    Platform::Engine::PerInstance<std::vector<Platform::Core::Subscription>> _subscriptions;
};

} // namespace Quillmoor::Fablegrove::Quest
