#pragma once

#include "board/merge/ItemDropVariant.h"
#include "economy/books/IBook.h"
#include "platform/json/Json.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Quillmoor::Fablegrove::Books {

// One book of the bookshelf with its progress: {"id", "title", "caption", "description", "bookAsset",
// "mergeScreenAsset", "dropVariants", "maxProgress", "progress"}. The drop variants are read only by the
// offline books, which copy them into the active book they make up.
class Book final : public IBook {
public:
    Book() = default;
    Book(std::string id, std::int32_t maxProgress, std::int32_t progress = 0)
        : _id(std::move(id)), _maxProgress(maxProgress), _progress(progress) {}

    const std::string& Id() const override { return _id; }
    const std::string& Title() const override { return _title; }
    const std::string& Caption() const override { return _caption; }
    const std::string& Description() const override { return _description; }
    const std::string& BookAsset() const override { return _bookAsset; }
    const std::string& MergeScreenAsset() const override { return _mergeScreenAsset; }
    const Merge::ItemDropVariantList& DropVariants() const { return _dropVariants; }
    std::int32_t MaxProgress() const override { return _maxProgress; }
    std::int32_t Progress() const override { return _progress; }
    bool IsCompleted() const { return _progress >= _maxProgress; }

    // False when the progress is already this value; otherwise stores it.
    bool UpdateState(std::int32_t progress) {
        if (progress == _progress) {
            return false;
        }
        _progress = progress;
        return true;
    }

private:
    std::string _id;
    std::string _title;
    std::string _caption;
    std::string _description;
    std::string _bookAsset;
    std::string _mergeScreenAsset;
    Merge::ItemDropVariantList _dropVariants;
    std::int32_t _maxProgress = 0;
    std::int32_t _progress = 0;

    FG_JSON_FIELDS(Book, FG_FIELD_NAMED(_id, "id"), FG_FIELD_NAMED(_title, "title"),
                   FG_FIELD_NAMED(_caption, "caption"), FG_FIELD_NAMED(_description, "description"),
                   FG_FIELD_NAMED(_bookAsset, "bookAsset"), FG_FIELD_NAMED(_mergeScreenAsset, "mergeScreenAsset"),
                   FG_FIELD_NAMED(_dropVariants, "dropVariants"), FG_FIELD_NAMED(_maxProgress, "maxProgress"),
                   FG_FIELD_NAMED(_progress, "progress"))
};

using BookList = std::vector<std::shared_ptr<Book>>;

} // namespace Quillmoor::Fablegrove::Books
