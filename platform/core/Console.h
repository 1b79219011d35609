#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Platform::Core {

enum class ConsoleLevel { Message, Warning, Error };

// The engine's console: every line the game writes ends here. By default lines go to stderr;
// tests and the debug overlay install a sink of their own.
class Console {
public:
    using Sink = std::function<void(ConsoleLevel, std::string_view)>;

    static void Log(std::string_view line) { Write(ConsoleLevel::Message, line); }
    static void Warning(std::string_view line) { Write(ConsoleLevel::Warning, line); }
    static void Error(std::string_view line) { Write(ConsoleLevel::Error, line); }
    static void Write(ConsoleLevel level, std::string_view line);

    // Replaces the sink and returns the previous one (an empty sink restores the default).
    static Sink SetSink(Sink sink);
};

} // namespace Platform::Core
