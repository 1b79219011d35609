/*
 * Fills the debug panel from the item catalogue at start and again each time the model announces
 * new configurations. An option keeps only the item's id and asks for the service when it is
 * pressed.
 */
#include "economy/merge/MergeServiceDebugger.h"

#include "board/merge/ItemExtensions.h"

namespace Quillmoor::Fablegrove::Merge {

void MergeServiceDebugger::Start() {
    AServiceMonoDebugger::Start();
    if (Model()) {
        _configsUpdated = Model()->ItemConfigsUpdated.Subscribe([this] { UpdateOptions(); });
    }
    UpdateOptions();
    FG_DEBUG_ACTION(&MergeServiceDebugger::ResetState);
}

void MergeServiceDebugger::OnDestroy() {
    // Dropped before the base class tears down, because the handler captures this and must not run
    // on a destroyed component.
    _configsUpdated.Dispose();
    AServiceMonoDebugger::OnDestroy();
}

void MergeServiceDebugger::ResetState() {
    if (Service()) {
        Service()->ResetState(CancelOnDestroy());
    }
}

void MergeServiceDebugger::UpdateOptions() {
    if (!Model()) {
        return;
    }
    // The bonus levels first, then the boosters, each in catalogue order.
    for (const bool boosters : {false, true}) {
        for (const auto& config : Model()->Items()) {
            if (!config || (boosters ? !ItemExtensions::IsBooster(config.get())
                                     : !ItemExtensions::IsGameBonusLevel(config.get()))) {
                continue;
            }
            // Copied into the option's callback, which runs long after the loop's config reference
            // has gone out of scope.
            const auto id = config->Id();
            AddOption(
                [this, id] {
                    if (Service()) {
                        Service()->SpawnItem(id, ItemModifier::None, {0.f, 0.f, 0.f});
                    }
                },
                id);
        }
    }
}

} // namespace Quillmoor::Fablegrove::Merge
