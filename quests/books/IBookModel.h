#pragma once

#include "quests/books/Book.h"

#include <memory>
#include <vector>

namespace Quillmoor::Fablegrove::Books {

// The books as others read them.
class IBookModel {
public:
    virtual ~IBookModel() = default;

    virtual const std::vector<std::shared_ptr<const Book>>& Books() const = 0;
    // None until a log-in brought one.
    virtual std::shared_ptr<const Books::ActiveBook> ActiveBook() const = 0;
};

} // namespace Quillmoor::Fablegrove::Books
