/*
 * Keeps one spawn option per item id the quests want, beside the reset, spawn-all and modifier
 * options. UpdateState rebuilds the item options from the model at Start, when the quest data
 * changes and when a quest is completed. _questItemIds remembers which ids have an option, so that
 * the next rebuild can remove them.
 */
#include "quests/quest/QuestServiceDebugger.h"

#include "platform/debugpanel/OptionDefinition.h"
#include "platform/json/Json.h"

#include <string>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Quest {

void QuestServiceDebugger::Start() {
    AServiceMonoDebugger::Start();
    if (Model()) {
        _subscriptions.push_back(Model()->DataChanged.Subscribe([this] { UpdateState(); }));
        _subscriptions.push_back(Model()->QuestProgressed.Subscribe(
            [this](const std::shared_ptr<const IQuest>& quest) { OnQuestProgressed(quest); }));
    }
    // Called once directly, because a list that was set before the subscription raises no event
    // here.
    UpdateState();
    FG_DEBUG_ACTION(&QuestServiceDebugger::ResetState);
    FG_DEBUG_ACTION(&QuestServiceDebugger::SpawnQuestItems);
    using Merge::ItemModifier;
    std::vector<Platform::DebugPanel::EnumMember> modifiers;
    for (const auto modifier : {ItemModifier::None, ItemModifier::Locked, ItemModifier::Bubble, ItemModifier::Blocker}) {
        modifiers.push_back({std::string(Platform::Json::EnumToString(modifier)), static_cast<int>(modifier)});
    }
    // Getter and setter share _itemModifier with SpawnItem, so a choice applies from the next
    // spawn on.
    AddOption<ItemModifier>([this] { return _itemModifier; }, [this](ItemModifier modifier) { _itemModifier = modifier; },
                            std::move(modifiers), ItemModifierOption);
}

void QuestServiceDebugger::OnDestroy() {
    AServiceMonoDebugger::OnDestroy();
    _subscriptions.clear();
}

void QuestServiceDebugger::ResetState() {
    if (Service()) {
        Service()->ResetStateAsync().Forget(GetLog());
    }
}

void QuestServiceDebugger::SpawnQuestItems() {
    if (!_questItemIds.has_value()) {
        return;
    }
    // A copy: a spawn may change the quests and with them the list.
    const auto ids = *_questItemIds;
    for (const auto& id : ids) {
        SpawnItem(id);
    }
}

void QuestServiceDebugger::SpawnItem(const std::string& itemId) {
    if (_mergeService) {
        _mergeService->SpawnItem(itemId, _itemModifier, Platform::Engine::Vector3{0, 0, 0});
    }
}

void QuestServiceDebugger::UpdateState() {
    // Without a list, the options and ids of the last update stay as they are.
    if (!Model() || !Model()->Exists()) {
        return;
    }
    if (_questItemIds.has_value()) {
        for (const auto& id : *_questItemIds) {
            RemoveOption(id);
        }
    }
    _questItemIds = Model()->GetAllApplicableItems();
    for (const auto& id : *_questItemIds) {
        // The id is captured by value: the next update replaces the list, and a reference into it
        // would dangle.
        AddOption([this, id] { SpawnItem(id); }, id);
    }
}

void QuestServiceDebugger::OnQuestProgressed(const std::shared_ptr<const IQuest>& quest) {
    if (quest->IsCompleted()) {
        UpdateState();
    }
}

} // namespace Quillmoor::Fablegrove::Quest
