/*
 * Turns JSON values into kept text and back, with empty text standing for a record that was never
 * read.
 */
#include "framework/common/storage/KeptJson.h"

#include "platform/json/JsonBinding.h"

namespace Quillmoor::Fablegrove::Common {

std::string KeptJson::TextOf(const Platform::Json::JsonValue& json) {
    return Platform::Json::Dump(json);
}

void KeptJson::WriteText(const std::string& text, Platform::Json::JsonValue& out) {
    // Empty text is not valid JSON, so it must not reach the parser.
    out = text.empty() ? Platform::Json::JsonValue() : Platform::Json::Parse(text);
}

} // namespace Quillmoor::Fablegrove::Common
