/*
 * Looks up single text members, the id and the merge screen asset, in a record's raw JSON text,
 * which is parsed anew on each call.
 */
#include "quests/books/Book.h"

#include "platform/json/JsonBinding.h"

namespace Quillmoor::Fablegrove::Books {

namespace {
std::string TextMember(const std::string& text, const char* name) {
    if (text.empty()) {
        return {};
    }
    const auto json = Platform::Json::Parse(text);
    // A root that is not an object counts as a miss, and so does a member of another type: an id
    // given as the number 7 reads as empty text.
    const auto member = json.is_object() ? json.find(name) : json.end();
    return member != json.end() && member->is_string() ? member->get<std::string>() : std::string();
}
} // namespace

std::string ActiveBook::Id() const {
    return TextMember(Text, "id");
}

std::string ActiveBook::MergeScreenAsset() const {
    return TextMember(Text, "mergeScreenAsset");
}

} // namespace Quillmoor::Fablegrove::Books
