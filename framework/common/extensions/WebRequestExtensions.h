#pragma once

#include "platform/net/Http.h"

#include <string>

namespace Quillmoor::Fablegrove::Common {

class WebRequestExtensions {
public:
    // Sets the request's "Content-Type" header, replacing one that is already there (header names are
    // compared without regard to case, so a request never carries two).
    static void SetContentTypeHeader(Platform::Net::HttpRequest& request, std::string contentType);
};

} // namespace Quillmoor::Fablegrove::Common
