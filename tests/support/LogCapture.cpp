/*
 * Swaps the console's sink for one that stores each line with its level, and puts the old sink
 * back on destruction, so captures whose lifetimes overlap must end in reverse order of creation.
 */
#include "tests/support/LogCapture.h"

namespace Platform::Testing {

using Platform::Core::Console;
using Platform::Core::ConsoleLevel;

LogCapture::LogCapture() {
    _previous = Console::SetSink(
        [this](ConsoleLevel level, std::string_view line) { _lines.emplace_back(level, std::string(line)); });
}

LogCapture::~LogCapture() {
    Console::SetSink(std::move(_previous));
}

std::size_t LogCapture::Count(std::string_view text) const {
    std::size_t count = 0;
    for (const auto& [level, line] : _lines) {
        // A line counts once, however many times the text occurs in it.
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

std::size_t LogCapture::Count(ConsoleLevel level, std::string_view text) const {
    std::size_t count = 0;
    for (const auto& [lineLevel, line] : _lines) {
        count += lineLevel == level && line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

} // namespace Platform::Testing
