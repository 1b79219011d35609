#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform::Net {

// The five parts of a URI reference (RFC 3986, appendix B). An absent part differs from an empty one:
// "a?" has an empty query, "a" has none.
struct UriReference {
    std::optional<std::string> scheme;
    std::optional<std::string> authority;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    static UriReference Parse(std::string_view text);
    std::string ToString() const;
    // The host of the authority, without user information, port or IPv6 brackets; lower case.
    std::string Host() const;
};

// Resolves `reference` against the absolute address `base` (RFC 3986, section 5.2), dot segments removed.
std::string ResolveReference(std::string_view base, std::string_view reference);

// Percent-encodes text to be one path segment: everything but unreserved characters, so "/", "?", "#"
// and "%" can never change the address's structure.
std::string EncodePathSegment(std::string_view segment);

// Undoes percent-encoding ("%2F" to "/"), and with `plusIsSpace` also the "+" of form-encoded queries. A
// "%" not followed by two hexadecimal digits is kept as written.
std::string PercentDecode(std::string_view text, bool plusIsSpace = false);

// True for "localhost" and for the loopback addresses 127.0.0.0/8 and ::1.
bool IsLoopbackHost(std::string_view host);

// An absolute http or https address with a host; plain http only on a loopback host.
bool IsAllowedServerAddress(std::string_view address);

} // namespace Platform::Net
