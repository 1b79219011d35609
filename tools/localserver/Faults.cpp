/*
 * Turns the text of a fault rule into a Fault and picks the fault, if there is one, that a request
 * gets. Parse only checks and builds a rule; Add puts it at the end of a shared list, and Take
 * walks that list from the front, so an earlier rule wins over a later one. Take also counts uses
 * down in the list itself, which is why Add and Take both hold the mutex.
 */
#include "tools/localserver/Faults.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

namespace Fablegrove::LocalServer {

namespace {
// The number must span the whole text: from_chars skips no blanks and takes no "+", and stopping
// early means something trails the digits. So "5x", " 5" and a value too large for an int are
// refused, while "007" gives 7.
int PositiveNumber(const std::string& text, const std::string& what, int minimum) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < minimum) {
        throw std::invalid_argument(what + " must be a whole number of at least " + std::to_string(minimum) +
                                    ", not \"" + text + "\"");
    }
    return value;
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}
} // namespace

bool Fault::Matches(const std::string& requestMethod, const std::string& path) const {
    if (method && *method != requestMethod) {
        return false;
    }
    if (!pattern.empty() && pattern.back() == '*') {
        return path.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    }
    return path == pattern;
}

Fault Faults::Parse(const std::string& rule) {
    const auto equals = rule.find('=');
    // Refusing an empty path here keeps the front() call below valid. The first "=" ends the path,
    // so those of count= and method= stay in the rest.
    if (equals == std::string::npos || equals == 0) {
        throw std::invalid_argument("a fault is PATH=KIND[:ARGUMENT][,count=N][,method=METHOD]");
    }
    Fault fault;
    fault.text = rule;
    fault.pattern = rule.substr(0, equals);
    if (fault.pattern.front() == '/') {
        fault.pattern.erase(0, 1);
    }

    std::vector<std::string> parts;
    std::size_t start = equals + 1;
    while (true) {
        const auto comma = rule.find(',', start);
        // Without a further comma the length is huge and substr stops at the end of the rule. The
        // list thus gets at least one part, possibly empty.
        parts.push_back(rule.substr(start, comma - start));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }

    const auto& kind = parts.front();
    const auto colon = kind.find(':');
    const auto name = kind.substr(0, colon);
    const auto argument = colon == std::string::npos ? std::string() : kind.substr(colon + 1);
    const bool takesArgument = name == "status" || name == "delay";
    // Catches both mismatches: "status" without a colon, and "hang:5" with one. "status:" passes
    // and fails in PositiveNumber; an unknown kind without a colon falls through to the last
    // branch below.
    if (takesArgument == (colon == std::string::npos)) {
        throw std::invalid_argument(takesArgument ? "\"" + name + "\" needs a number after \":\""
                                                  : "\"" + kind + "\" is no fault: use status:CODE, delay:MS, hang, "
                                                                  "empty, malformed or drop");
    }
    if (name == "status") {
        fault.kind = Fault::Kind::Status;
        fault.argument = PositiveNumber(argument, "the status", 100);
        if (fault.argument > 599) {
            throw std::invalid_argument("the status must lie between 100 and 599");
        }
    } else if (name == "delay") {
        fault.kind = Fault::Kind::Delay;
        fault.argument = PositiveNumber(argument, "the delay", 0);
    } else if (name == "hang") {
        fault.kind = Fault::Kind::Hang;
    } else if (name == "empty") {
        fault.kind = Fault::Kind::Empty;
    } else if (name == "malformed") {
        fault.kind = Fault::Kind::Malformed;
    } else if (name == "drop") {
        fault.kind = Fault::Kind::Drop;
    } else {
        throw std::invalid_argument("\"" + kind + "\" is no fault: use status:CODE, delay:MS, hang, empty, "
                                    "malformed or drop");
    }

    for (std::size_t i = 1; i < parts.size(); ++i) {
        const auto& part = parts[i];
        if (part.rfind("count=", 0) == 0) {
            fault.remaining = PositiveNumber(part.substr(6), "count", 1);
        } else if (part.rfind("method=", 0) == 0 && part.size() > 7) {
            // Matches compares methods exactly, so "post" is stored as "POST".
            fault.method = Upper(part.substr(7));
        } else {
            throw std::invalid_argument("\"" + part + "\" is neither count=N nor method=METHOD");
        }
    }
    return fault;
}

void Faults::Add(Fault fault) {
    std::lock_guard lock(_mutex);
    _rules.push_back(std::move(fault));
}

std::optional<Fault> Faults::Take(const std::string& method, const std::string& path) {
    std::lock_guard lock(_mutex);
    for (auto& rule : _rules) {
        // A used-up rule stays in the list but is passed over, so a later rule for the same path
        // takes its place.
        if ((rule.remaining && *rule.remaining <= 0) || !rule.Matches(method, path)) {
            continue;
        }
        if (rule.remaining) {
            --*rule.remaining;
        }
        // Returns a copy, so the caller holds nothing that points into the list once the lock is
        // released.
        return rule;
    }
    return std::nullopt;
}

} // namespace Fablegrove::LocalServer
