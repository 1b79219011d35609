/*
 * Sends console lines to one process-wide sink, or to stderr while that sink is empty.
 */
#include "platform/core/Console.h"

#include <cstdio>

namespace Platform::Core {

namespace {
Console::Sink& CurrentSink() {
    static Console::Sink sink;
    return sink;
}
} // namespace

void Console::Write(ConsoleLevel level, std::string_view line) {
    auto& sink = CurrentSink();
    if (sink) {
        sink(level, line);
        return;
    }
    // The view need not be null-terminated, so its length is passed as precision.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

Console::Sink Console::SetSink(Sink sink) {
    auto previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

} // namespace Platform::Core
