/*
 * Turns message bodies into text for the log, and tests a stored exception for an HTTP status. A
 * body passes the size check, is parsed, masked in place, written out again and only then cut, so
 * the cut can never hide a name from the masking.
 */
#include "flow/network/LogMasking.h"

#include "flow/network/NetworkExceptions.h"
#include "platform/json/Json.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

namespace Quillmoor::Fablegrove::Network {

namespace {
bool IsSecretName(const std::string& name) {
    std::string lower(name);
    // The parameter is unsigned because std::tolower is undefined for negative values other than
    // EOF, which a plain char above 127 may give.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The whole name must match: "RefreshToken" does, "tokenCount" does not.
    return lower == "token" || lower == "refreshtoken";
}

void Mask(Platform::Json::JsonValue& value) {
    if (value.is_object()) {
        for (auto& [key, member] : value.items()) {
            // A null stays visible, which shows that the token was absent; an object or array
            // under a secret name is replaced whole.
            if (IsSecretName(key) && !member.is_null()) {
                member = "***";
            } else {
                Mask(member);
            }
        }
    } else if (value.is_array()) {
        for (auto& element : value) {
            Mask(element);
        }
    }
}
} // namespace

std::string MaskBodyForLog(std::string_view body) {
    if (body.empty()) {
        return {};
    }
    // Built by appending: g++ 12 warns falsely (-Wrestrict) about a literal added to a number's text.
    auto lengthNote = [&body](std::string_view before, std::string_view after) {
        std::string note(before);
        note.append(std::to_string(body.size())).append(after);
        return note;
    };
    if (body.size() > MaxMaskedBodyBytes) {
        return lengthNote("<", " bytes>");
    }
    std::string text;
    try {
        auto json = Platform::Json::Parse(body);
        Mask(json);
        text = Platform::Json::Dump(json);
    } catch (...) {
        return lengthNote("<", " bytes, not JSON>");
    }
    if (text.size() > MaxLoggedBodyChars) {
        // Cut on a character boundary: never inside a UTF-8 sequence.
        std::size_t cut = MaxLoggedBodyChars;
        // Bytes of the form 10xxxxxx continue a character. If one fills bytes 2047 to 2049, the
        // cut moves from 2048 back to 2047 and drops it whole.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        text.resize(cut);
        // The note gives the size of the original body, not of the masked text.
        text.append(lengthNote("... <", " bytes in all>"));
    }
    return text;
}

bool IsWebRequestStatus(const std::exception_ptr& error, long status) {
    if (!error) {
        return false;
    }
    try {
        // Rethrowing is how the type behind an exception_ptr is recovered; any other type gives
        // false.
        std::rethrow_exception(error);
    } catch (const WebRequestException& failure) {
        return failure.Status() == status;
    } catch (...) {
        return false;
    }
}

} // namespace Quillmoor::Fablegrove::Network
