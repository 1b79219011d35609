#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace Platform::Testing {

// Puts the process in another time zone for one test and puts the previous one back on destruction. The
// zone is a POSIX TZ text, so no zone database is needed: "FGE-13" is thirteen hours east of UTC,
// "FGW+11" eleven hours west of it.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& zone) {
        if (const char* current = std::getenv("TZ")) {
            _previous = current;
        }
        ::setenv("TZ", zone.c_str(), 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (_previous) {
            ::setenv("TZ", _previous->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> _previous;
};

} // namespace Platform::Testing
