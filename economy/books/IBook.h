#pragma once

#include <cstdint>
#include <string>

namespace Quillmoor::Fablegrove::Books {

// A book as the bookshelf, the book panel, the lobby and the item dialogs read it.
class IBook {
public:
    virtual ~IBook() = default;

    virtual const std::string& Id() const = 0;
    virtual const std::string& Title() const = 0;
    virtual const std::string& Caption() const = 0;
    virtual const std::string& Description() const = 0;
    // The address of the cover's object template; may be empty.
    virtual const std::string& BookAsset() const = 0;
    // The address of the book's board screen template.
    virtual const std::string& MergeScreenAsset() const = 0;
    virtual std::int32_t MaxProgress() const = 0;
    // Not bounded by MaxProgress.
    virtual std::int32_t Progress() const = 0;
};

} // namespace Quillmoor::Fablegrove::Books
