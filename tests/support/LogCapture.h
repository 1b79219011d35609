#pragma once

#include "platform/core/Console.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::Testing {

// Records every console line while alive instead of printing it; the previous sink comes back on
// destruction.
class LogCapture {
public:
    using Line = std::pair<Platform::Core::ConsoleLevel, std::string>;

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return _lines; }
    // Lines containing `text` (any level, or the given level).
    std::size_t Count(std::string_view text) const;
    std::size_t Count(Platform::Core::ConsoleLevel level, std::string_view text = {}) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
    Platform::Core::Console::Sink _previous;
};

} // namespace Platform::Testing
