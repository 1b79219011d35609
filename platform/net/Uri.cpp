/*
 * Splits URI references into parts, joins them again, and builds address checks and text coding
 * around that. ResolveReference parses both of its inputs, picks parts from each and writes the
 * result with ToString, while IsAllowedServerAddress parses, takes Host and judges scheme and
 * host. Nothing here keeps state, and parsing reports no errors: text that fits no other part ends
 * up in the path.
 */
#include "platform/net/Uri.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace Platform::Net {

namespace {

std::string Lower(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// RFC 3986, section 5.2.4.
std::string RemoveDotSegments(std::string_view path) {
    std::string input(path);
    std::string output;
    // Each round drops a dot segment or moves one segment to the output. For "/a/b/../c", "/a" and
    // "/b" are moved, "/../c" becomes "/c" and cuts "/b" off the output, and the result is "/a/c".
    while (!input.empty()) {
        if (input.rfind("../", 0) == 0) {
            input.erase(0, 3);
        } else if (input.rfind("./", 0) == 0) {
            input.erase(0, 2);
        } else if (input.rfind("/./", 0) == 0) {
            input.erase(0, 2);
        } else if (input == "/.") {
            input = "/";
        } else if (input.rfind("/../", 0) == 0 || input == "/..") {
            input = input.size() == 3 ? std::string("/") : input.substr(3);
            auto last = output.rfind('/');
            // With nothing left to cut the output stays empty, so "/../a" gives "/a" and does not
            // climb above the root.
            output.erase(last == std::string::npos ? 0 : last);
        } else if (input == "." || input == "..") {
            input.clear();
        } else {
            // A leading slash belongs to the segment, so the search starts behind it; otherwise
            // nothing would be moved and the loop would not end.
            auto next = input.find('/', input[0] == '/' ? 1 : 0);
            output += input.substr(0, next);
            input.erase(0, next == std::string::npos ? input.size() : next);
        }
    }
    return output;
}

// RFC 3986, section 5.2.3.
std::string Merge(const UriReference& base, const std::string& referencePath) {
    if (base.authority && base.path.empty()) {
        return "/" + referencePath;
    }
    // The last segment of the base gives way: "/x/y" with "z" is "/x/z".
    auto last = base.path.rfind('/');
    return last == std::string::npos ? referencePath : base.path.substr(0, last + 1) + referencePath;
}

bool IsSchemeText(std::string_view text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    return std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

} // namespace

// Cuts the fragment off first, then the query, so that separators inside them are not misread.
// "a:b?c:d#e?f" gives scheme "a", path "b", query "c:d" and fragment "e?f".
UriReference UriReference::Parse(std::string_view text) {
    UriReference uri;
    auto hash = text.find('#');
    if (hash != std::string_view::npos) {
        uri.fragment = std::string(text.substr(hash + 1));
        text = text.substr(0, hash);
    }
    auto question = text.find('?');
    if (question != std::string_view::npos) {
        uri.query = std::string(text.substr(question + 1));
        text = text.substr(0, question);
    }
    auto colon = text.find(':');
    // A colon behind a slash is part of the path: "a/b:c" has no scheme.
    if (colon != std::string_view::npos && IsSchemeText(text.substr(0, colon)) &&
        text.substr(0, colon).find('/') == std::string_view::npos) {
        uri.scheme = std::string(text.substr(0, colon));
        text = text.substr(colon + 1);
    }
    if (text.rfind("//", 0) == 0) {
        text = text.substr(2);
        auto slash = text.find('/');
        uri.authority = std::string(text.substr(0, slash));
        text = slash == std::string_view::npos ? std::string_view() : text.substr(slash);
    }
    uri.path = std::string(text);
    return uri;
}

std::string UriReference::ToString() const {
    // RFC 3986, section 5.3.
    std::string result;
    if (scheme) {
        result += *scheme + ":";
    }
    if (authority) {
        result += "//" + *authority;
    }
    result += path;
    if (query) {
        result += "?" + *query;
    }
    if (fragment) {
        result += "#" + *fragment;
    }
    return result;
}

std::string UriReference::Host() const {
    if (!authority) {
        return {};
    }
    std::string_view host = *authority;
    // User information goes first, since it may hold colons of its own; "u@h:80" leaves "h:80" and
    // then "h".
    auto at = host.rfind('@');
    if (at != std::string_view::npos) {
        host = host.substr(at + 1);
    }
    // The colons in an IPv6 address are not port separators, so the closing bracket ends the host:
    // "[::1]:80" gives "::1".
    if (!host.empty() && host[0] == '[') {
        auto close = host.find(']');
        return Lower(host.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    }
    auto portColon = host.rfind(':');
    return Lower(host.substr(0, portColon));
}

// For a base with path "/a/b" and query "q", the reference "c" gives path "/a/c" and no query,
// "?x" keeps "/a/b" with query "x", and an empty one keeps both. The fragment comes from the
// reference alone.
std::string ResolveReference(std::string_view base, std::string_view reference) {
    const auto b = UriReference::Parse(base);
    const auto r = UriReference::Parse(reference);
    UriReference t;
    if (r.scheme) {
        t.scheme = r.scheme;
        t.authority = r.authority;
        t.path = RemoveDotSegments(r.path);
        t.query = r.query;
    } else {
        if (r.authority) {
            t.authority = r.authority;
            t.path = RemoveDotSegments(r.path);
            t.query = r.query;
        } else {
            if (r.path.empty()) {
                t.path = b.path;
                t.query = r.query ? r.query : b.query;
            } else {
                t.path = r.path[0] == '/' ? RemoveDotSegments(r.path) : RemoveDotSegments(Merge(b, r.path));
                t.query = r.query;
            }
            t.authority = b.authority;
        }
        t.scheme = b.scheme;
    }
    t.fragment = r.fragment;
    return t.ToString();
}

std::string EncodePathSegment(std::string_view segment) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(segment.size());
    for (unsigned char c : segment) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            result += static_cast<char>(c);
        } else {
            // Bytes are written singly, so '/' (0x2F) becomes "%2F" and a UTF-8 character of
            // several bytes becomes several triplets.
            result += '%';
            result += Hex[c >> 4];
            result += Hex[c & 0x0F];
        }
    }
    // "." and ".." would be read as dot segments and climb out of the resource path.
    if (result == ".") {
        return "%2E";
    }
    if (result == "..") {
        return "%2E%2E";
    }
    return result;
}

std::string PercentDecode(std::string_view text, bool plusIsSpace) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        unsigned value = 0;
        if (c == '%' && i + 2 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
            decoded += static_cast<char>(value);
            // Skips the two digits, so the decoded byte is not looked at again: "%2541" becomes
            // "%41", not "A".
            i += 2;
        } else {
            decoded += plusIsSpace && c == '+' ? ' ' : c;
        }
    }
    return decoded;
}

// Expects the host as Host returns it, without brackets or port; "[::1]" would not match.
bool IsLoopbackHost(std::string_view host) {
    auto lower = Lower(host);
    if (lower == "localhost" || lower == "::1") {
        return true;
    }
    if (lower.rfind("127.", 0) != 0) {
        return false;
    }
    // Four decimal parts, each 0..255.
    int parts = 0;
    std::size_t start = 0;
    // The bound includes the end, so a trailing dot leaves an empty last part and the host is
    // refused.
    while (start <= lower.size()) {
        auto dot = lower.find('.', start);
        auto part = lower.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // Length and digits are checked first, so stoi cannot throw.
        if (part.empty() || part.size() > 3 ||
            !std::all_of(part.begin(), part.end(),
                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) ||
            std::stoi(part) > 255) {
            return false;
        }
        ++parts;
        if (dot == std::string::npos) {
            break;
        }
        start = dot + 1;
    }
    return parts == 4;
}

bool IsAllowedServerAddress(std::string_view address) {
    // Parse would carry these characters into the parts unnoticed, so the raw text is checked
    // first.
    if (address.find_first_of(" \t\r\n\\") != std::string_view::npos) {
        return false;
    }
    auto uri = UriReference::Parse(address);
    if (!uri.scheme || !uri.authority) {
        return false;
    }
    auto scheme = Lower(*uri.scheme);
    auto host = uri.Host();
    if (host.empty()) {
        return false;
    }
    if (scheme == "https") {
        return true;
    }
    // The host is judged without user information: plain http with the authority "localhost@h" has
    // the host "h" and is refused.
    return scheme == "http" && IsLoopbackHost(host);
}

} // namespace Platform::Net
