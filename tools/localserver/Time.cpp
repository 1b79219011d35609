/*
 * Converts between ISO 8601 text in UTC and milliseconds counted from 0001-01-01. The chrono
 * calendar counts its days from 1970, and UnixEpoch shifts between the two origins. For years 1 to
 * 9999 ParseIso reads back what ToIso writes as the same number.
 */
#include "tools/localserver/Time.h"

#include <chrono>
#include <cstdio>

namespace Fablegrove::LocalServer {

namespace {
using namespace std::chrono;

// From 0001-01-01 to 1970-01-01.
constexpr Millis UnixEpoch = 62'135'596'800'000;
constexpr Millis MillisPerDay = 86'400'000;

// 1970-01-02 is day 1, which gives 86,400,000 + UnixEpoch. The date must exist; ParseIso checks
// that before it calls.
Millis FromCivil(int year, unsigned month, unsigned day) {
    const sys_days days{std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day)};
    return static_cast<Millis>(days.time_since_epoch().count()) * MillisPerDay + UnixEpoch;
}

// On a non-digit `value` is left with the digits read so far, so it counts only when the result is
// true.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    if (at + count > text.size()) {
        return false;
    }
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    return true;
}
} // namespace

Millis UtcNow() {
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() + UnixEpoch;
}

std::string ToIso(Millis time) {
    Millis days = time / MillisPerDay;
    Millis rest = time % MillisPerDay;
    // Division rounds toward zero, so a time before year 1 needs the day below: -1 gives day 0 and
    // rest -1, corrected to day -1 and 86,399,999, written as 0000-12-31T23:59:59.999Z.
    if (rest < 0) {
        rest += MillisPerDay;
        --days;
    }
    const year_month_day date{sys_days{std::chrono::days{days - UnixEpoch / MillisPerDay}}};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(rest / 3'600'000), static_cast<int>(rest / 60'000 % 60),
                  static_cast<int>(rest / 1000 % 60), static_cast<int>(rest % 1000));
    return text;
}

std::optional<Millis> ParseIso(std::string_view text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The order matters: Digits checks its own bounds, and the size test precedes text[4], so no
    // index runs past the end. The part up to the seconds is 19 characters long.
    if (!Digits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' || !Digits(text, 5, 2, month) ||
        text[7] != '-' || !Digits(text, 8, 2, day) || text[10] != 'T' || !Digits(text, 11, 2, hour) ||
        text[13] != ':' || !Digits(text, 14, 2, minute) || text[16] != ':' || !Digits(text, 17, 2, second)) {
        return std::nullopt;
    }
    std::size_t at = 19;
    int millis = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        int scale = 100;
        const std::size_t first = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            // ".5" gives 500. ".1234" gives 100 + 20 + 3: scale is 0 from the fourth digit on, so
            // finer digits are cut off, not rounded.
            millis += (text[at] - '0') * scale;
            scale /= 10;
            ++at;
        }
        if (at == first) {
            return std::nullopt;
        }
    }
    if (at < text.size() && text[at] == 'Z') {
        ++at;
    }
    const year_month_day date{std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) /
                              std::chrono::day(static_cast<unsigned>(day))};
    // Leftover text such as "+02:00" is refused, while a time without "Z" is taken as UTC.
    // date.ok() turns down days like 2023-02-29, and a leap second's 60 is not accepted.
    if (at != text.size() || year < 1 || !date.ok() || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    return FromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + hour * 3'600'000LL +
           minute * 60'000LL + second * 1000LL + millis;
}

} // namespace Fablegrove::LocalServer
