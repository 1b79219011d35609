/*
 * Keeps one process-wide list of debug options and announces changes to it through events. Entries
 * are stored in the order they were added, and sorting happens on a copy each time the options are
 * read. Create has to run before Instance returns a panel.
 */
#include "platform/debugpanel/DebugPanel.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace Platform::DebugPanel {

namespace {

std::unique_ptr<DebugPanel>& Slot() noexcept {
    static std::unique_ptr<DebugPanel> panel;
    return panel;
}

} // namespace

DebugPanel* DebugPanel::Instance() noexcept {
    return Slot().get();
}

DebugPanel& DebugPanel::Create() {
    auto& slot = Slot();
    if (!slot) {
        // The constructor is private, so make_unique cannot be used.
        slot.reset(new DebugPanel());
    }
    return *slot;
}

void DebugPanel::Destroy() noexcept {
    Slot().reset();
}

bool DebugPanel::AddOption(OptionPtr option) {
    if (!option || FindOption(option->Name(), option->Category())) {
        return false;
    }
    // The counter never goes back after a removal, so an option added again sorts behind its
    // equals.
    _entries.push_back(Entry{std::move(option), _nextOrder++});
    // Raised after the change, so handlers that read the list see the new state.
    OptionsChanged.Raise();
    return true;
}

bool DebugPanel::RemoveOption(const OptionPtr& option) {
    // Compares pointers, not names: a different definition with the same name is not removed.
    const auto removed = std::erase_if(_entries, [&option](const Entry& entry) { return entry.option == option; });
    if (removed == 0) {
        return false;
    }
    OptionsChanged.Raise();
    return true;
}

bool DebugPanel::RemoveOption(std::string_view name, std::string_view category) {
    // A failed lookup passes null, which matches no entry because AddOption refuses null options.
    return RemoveOption(FindOption(name, category));
}

std::vector<DebugPanel::OptionPtr> DebugPanel::Options() const {
    std::vector<const Entry*> sorted;
    sorted.reserve(_entries.size());
    for (const auto& entry : _entries) {
        sorted.push_back(&entry);
    }
    // The sort is not stable, so the unique `order` settles ties and keeps the result repeatable.
    std::ranges::sort(sorted, [](const Entry* a, const Entry* b) {
        return std::forward_as_tuple(a->option->Category(), a->option->SortPriority(), a->order) <
               std::forward_as_tuple(b->option->Category(), b->option->SortPriority(), b->order);
    });
    std::vector<OptionPtr> options;
    options.reserve(sorted.size());
    for (const Entry* entry : sorted) {
        options.push_back(entry->option);
    }
    return options;
}

std::vector<std::string> DebugPanel::Categories() const {
    std::vector<std::string> categories;
    for (const auto& option : Options()) {
        // Options() groups equal categories together, so comparing with the last one is enough to
        // avoid duplicates.
        if (categories.empty() || categories.back() != option->Category()) {
            categories.push_back(option->Category());
        }
    }
    return categories;
}

DebugPanel::OptionPtr DebugPanel::FindOption(std::string_view name, std::string_view category) const {
    for (const auto& entry : _entries) {
        if (entry.option->Name() == name && entry.option->Category() == category) {
            return entry.option;
        }
    }
    return nullptr;
}

void DebugPanel::Refresh(std::string_view optionName) {
    OptionRefreshRequested.Raise(std::string(optionName));
}

} // namespace Platform::DebugPanel
