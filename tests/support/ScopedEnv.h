#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace Platform::Testing {

// Sets (or, with null, clears) an environment variable for one scope and puts the previous value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            _old = old;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { _old ? ::setenv(_name.c_str(), _old->c_str(), 1) : ::unsetenv(_name.c_str()); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string _name;
    std::optional<std::string> _old;
};

// Puts the process in another time zone for one test and puts the previous one back on destruction. The
// zone is a POSIX TZ text, so no zone database is needed: "FGE-13" is thirteen hours east of UTC,
// "FGW+11" eleven hours west of it.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& zone) {
        _variable.emplace("TZ", zone.c_str());
        ::tzset();
    }
    ~ScopedTimeZone() {
        _variable.reset();
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<ScopedEnv> _variable;
};

} // namespace Platform::Testing
