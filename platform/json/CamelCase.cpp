/*
 * Lowers the leading ASCII capitals of a name in one left-to-right pass over a copy.
 */
#include "platform/json/CamelCase.h"

namespace Platform::Json {

namespace {
bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
char ToLower(char c) {
    return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

std::string ToCamelCase(std::string_view name) {
    std::string result(name);
    if (result.empty() || !IsUpper(result[0])) {
        return result;
    }
    result[0] = ToLower(result[0]);
    for (std::size_t i = 1; i < result.size() && IsUpper(result[i]); ++i) {
        const bool last = i + 1 == result.size();
        if (!last && !IsUpper(result[i + 1])) {
            break;
        }
        result[i] = ToLower(result[i]);
    }
    return result;
}

} // namespace Platform::Json
