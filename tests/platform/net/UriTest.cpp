/*
 * Checks how addresses are put together and which servers may be used. Relative references are
 * resolved against a base address, single path segments are percent-encoded, and server addresses
 * are accepted or refused. The parts meet where an encoded id is resolved under a resource path:
 * encoding has to come first, or dots and slashes in the id would change the path.
 */
#include "platform/net/Uri.h"

#include <gtest/gtest.h>

namespace Platform::Net {
namespace {

struct ResolveCase {
    const char* reference;
    const char* expected;
};

// The normal and abnormal examples of the reference resolution rules, against their base address.
const ResolveCase ResolveCases[] = {
    {"g:h", "g:h"},
    {"g", "http://a/b/c/g"},
    {"./g", "http://a/b/c/g"},
    {"g/", "http://a/b/c/g/"},
    {"/g", "http://a/g"},
    {"//g", "http://g"},
    {"?y", "http://a/b/c/d;p?y"},
    {"g?y", "http://a/b/c/g?y"},
    {"#s", "http://a/b/c/d;p?q#s"},
    {"g#s", "http://a/b/c/g#s"},
    {"g?y#s", "http://a/b/c/g?y#s"},
    {";x", "http://a/b/c/;x"},
    {"g;x", "http://a/b/c/g;x"},
    {"g;x?y#s", "http://a/b/c/g;x?y#s"},
    {"", "http://a/b/c/d;p?q"},
    {".", "http://a/b/c/"},
    {"./", "http://a/b/c/"},
    {"..", "http://a/b/"},
    {"../", "http://a/b/"},
    {"../g", "http://a/b/g"},
    {"../..", "http://a/"},
    {"../../", "http://a/"},
    {"../../g", "http://a/g"},
    // abnormal
    {"../../../g", "http://a/g"},
    {"../../../../g", "http://a/g"},
    {"/./g", "http://a/g"},
    {"/../g", "http://a/g"},
    {"g.", "http://a/b/c/g."},
    {".g", "http://a/b/c/.g"},
    {"g..", "http://a/b/c/g.."},
    {"..g", "http://a/b/c/..g"},
    {"./../g", "http://a/b/g"},
    {"./g/.", "http://a/b/c/g/"},
    {"g/./h", "http://a/b/c/g/h"},
    {"g/../h", "http://a/b/c/h"},
    {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
    {"g;x=1/../y", "http://a/b/c/y"},
    {"g?y/./x", "http://a/b/c/g?y/./x"},
    {"g?y/../x", "http://a/b/c/g?y/../x"},
    {"g#s/./x", "http://a/b/c/g#s/./x"},
    {"g#s/../x", "http://a/b/c/g#s/../x"},
    {"http:g", "http:g"},
};

TEST(UriTest, ResolvesTheStandardExamples) {
    // The base ends in "d;p?q", which a relative path replaces: "../g" drops that last segment,
    // then goes up from "c" and gives "/b/g". Steps above the root are swallowed, and dots after
    // "?" or "#" are plain text.
    for (const auto& c : ResolveCases) {
        EXPECT_EQ(ResolveReference("http://a/b/c/d;p?q", c.reference), c.expected) << "reference: " << c.reference;
    }
}

TEST(UriTest, ServerBaseKeepsItsPathOnlyWithTrailingSlash) {
    // The part after the last slash of the base is replaced. "/v1/" keeps "v1" because nothing
    // follows the slash, while in "/v1" it is itself the last segment and is lost.
    EXPECT_EQ(ResolveReference("https://api.example.test/v1/", "jwt/refresh"),
              "https://api.example.test/v1/jwt/refresh");
    EXPECT_EQ(ResolveReference("https://api.example.test/v1", "jwt/refresh"), "https://api.example.test/jwt/refresh");
    // A base without a path still gets the slash between the port and the reference.
    EXPECT_EQ(ResolveReference("http://127.0.0.1:8080", "books"), "http://127.0.0.1:8080/books");
}

TEST(UriTest, EncodesOneSegment) {
    // Encoding works on UTF-8 bytes, so "é" becomes two escapes. Dots normally stay, as in
    // "..%2Fx", but a segment that is nothing but "." or ".." is encoded, since left plain it
    // would be resolved as a step in the path.
    const std::pair<const char*, const char*> cases[] = {
        {"abc-DEF_1.2~", "abc-DEF_1.2~"},   {"a/b", "a%2Fb"}, {"../x", "..%2Fx"}, {"..", "%2E%2E"}, {".", "%2E"},
        {"a b?c#d%e", "a%20b%3Fc%23d%25e"}, {"é", "%C3%A9"},  {"", ""},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(EncodePathSegment(input), expected) << input;
    }
    // An encoded id stays one segment under the resource path.
    EXPECT_EQ(ResolveReference("https://h.test/api/", "books/" + EncodePathSegment("../../admin")),
              "https://h.test/api/books/..%2F..%2Fadmin");
}

TEST(UriTest, AllowsOnlyHttpsOrLoopbackHttpServers) {
    // Plain http is accepted for the loopback names alone. The whole host has to match:
    // "127.0.0.1.example.test" merely begins like the loopback address and is refused. An address
    // without a scheme, without a host or with a space in the host is refused as well.
    const std::pair<const char*, bool> cases[] = {
        {"https://api.example.test/", true},
        {"https://api.example.test:8443/v1/", true},
        {"http://127.0.0.1:5000/", true},
        {"http://localhost/", true},
        {"http://[::1]:8080/", true},
        {"http://api.example.test/", false},
        {"http://127.0.0.1.example.test/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"api.example.test/", false},
        {"/relative/path", false},
        {"", false},
        {"https://", false},
        {"https://exa mple.test/", false},
    };
    for (const auto& [address, allowed] : cases) {
        EXPECT_EQ(IsAllowedServerAddress(address), allowed) << address;
    }
}

} // namespace
} // namespace Platform::Net
