/*
 * Checks that setting the content type leaves a single such header, whether the request had
 * several or none.
 */
#include "framework/common/extensions/WebRequestExtensions.h"

#include <gtest/gtest.h>

namespace {

using Platform::Net::HttpHeaders;
using Platform::Net::HttpRequest;
using Quillmoor::Fablegrove::Common::WebRequestExtensions;

TEST(WebRequestExtensionsTest, SetContentTypeHeaderLeavesExactlyOne) {
    HttpRequest request;
    // Two spellings of the same header are present, so the match must ignore case. Both go,
    // "accept" stays, and one entry with the new value is added.
    request.headers = {{"accept", "application/json"}, {"content-type", "text/plain"}, {"Content-Type", "x"}};

    WebRequestExtensions::SetContentTypeHeader(request, "application/vnd.kafka.json.v2+json");
    EXPECT_EQ(request.headers, (HttpHeaders{{"accept", "application/json"},
                                            {"Content-Type", "application/vnd.kafka.json.v2+json"}}));

    HttpRequest bare;
    WebRequestExtensions::SetContentTypeHeader(bare, "application/json");
    EXPECT_EQ(bare.headers, (HttpHeaders{{"Content-Type", "application/json"}}));
}

} // namespace
