#pragma once

#include "platform/core/Event.h"
#include "platform/debugpanel/OptionDefinition.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::DebugPanel {

// The registry behind the in-game debug panel: features add their options, a renderer shows them.
// There is at most one per process, and only in builds that create it, so callers check that it exists.
class DebugPanel {
public:
    using OptionPtr = std::shared_ptr<OptionDefinition>;

    // The panel, or null when none was created.
    static DebugPanel* Instance() noexcept;
    static bool Exists() noexcept { return Instance() != nullptr; }
    // Creates the panel when there is none and returns it.
    static DebugPanel& Create();
    // Drops the panel and every option in it; pointers to it are invalid afterwards.
    static void Destroy() noexcept;

    DebugPanel(const DebugPanel&) = delete;
    DebugPanel& operator=(const DebugPanel&) = delete;

    // False, and nothing added, for a null option or when an option with its name already stands in its
    // category (which also covers adding the same definition twice).
    bool AddOption(OptionPtr option);
    // False when the panel did not hold that definition.
    bool RemoveOption(const OptionPtr& option);
    // False when the panel held no option of that name in that category.
    bool RemoveOption(std::string_view name, std::string_view category);

    // By category (byte order), then sort priority, then the order they were added in.
    std::vector<OptionPtr> Options() const;
    // The categories that hold options, in the order Options() shows them.
    std::vector<std::string> Categories() const;
    OptionPtr FindOption(std::string_view name, std::string_view category) const;
    std::size_t OptionCount() const noexcept { return _entries.size(); }

    // Asks the renderer to read the option's value again (its state changed behind the getter's back).
    void Refresh(std::string_view optionName);

    // Raised after an option was added or removed.
    Core::Event<> OptionsChanged;
    // Raised by Refresh with the option's name.
    Core::Event<const std::string&> OptionRefreshRequested;

private:
    DebugPanel() = default;

    struct Entry {
        OptionPtr option;
        std::uint64_t order;
    };

    std::vector<Entry> _entries;
    std::uint64_t _nextOrder = 0;
};

} // namespace Platform::DebugPanel
