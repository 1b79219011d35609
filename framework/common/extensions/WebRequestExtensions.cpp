/*
 * Keeps a request to a single content type by dropping the headers of that name before adding the
 * new one.
 */
#include "framework/common/extensions/WebRequestExtensions.h"

#include <algorithm>
#include <cctype>

namespace Quillmoor::Fablegrove::Common {

namespace {
constexpr std::string_view ContentType = "Content-Type";

bool IsContentType(const std::string& name) {
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    return std::ranges::equal(name, ContentType, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}
} // namespace

void WebRequestExtensions::SetContentTypeHeader(Platform::Net::HttpRequest& request, std::string contentType) {
    // Erasing first also clears duplicates already present.
    std::erase_if(request.headers, [](const auto& header) { return IsContentType(header.first); });
    request.headers.emplace_back(std::string(ContentType), std::move(contentType));
}

} // namespace Quillmoor::Fablegrove::Common
