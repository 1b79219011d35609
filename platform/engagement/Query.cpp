/*
 * Turns link text into named parameters: one function cuts the query out of a link, the other
 * walks a query pair by pair.
 */
#include "platform/engagement/EngagementSdk.h"

#include "platform/net/Uri.h"

namespace Platform::Engagement {

Parameters ParseQuery(std::string_view query) {
    if (!query.empty() && query.front() == '?') {
        query.remove_prefix(1);
    }
    Parameters parameters;
    while (!query.empty()) {
        const auto end = query.find('&');
        const auto pair = query.substr(0, end);
        // The last pair has no '&', so the rest becomes empty and the loop ends.
        query = end == std::string_view::npos ? std::string_view{} : query.substr(end + 1);
        const auto equals = pair.find('=');
        // Decoding follows splitting, so an encoded "%26" stays inside its name or value.
        auto name = Net::PercentDecode(pair.substr(0, equals), true);
        if (name.empty()) {
            continue;
        }
        auto value = equals == std::string_view::npos ? std::string() : Net::PercentDecode(pair.substr(equals + 1), true);
        parameters.emplace(std::move(name), std::move(value));
    }
    return parameters;
}

std::string QueryOfLink(std::string_view link) {
    return Net::UriReference::Parse(link).query.value_or("");
}

} // namespace Platform::Engagement
