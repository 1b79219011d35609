#pragma once

#include "framework/common/storage/KeptJson.h"

#include <string>

namespace Quillmoor::Fablegrove::Books {

// One book of the bookshelf with its progress (the log-in's "bookshelfState"), kept as the server sent it
// until the books read it.
struct Book : Common::KeptJson {};

// The active book (the log-in's "activeBook"): the board state, drop settings and quests, kept as the
// server sent it; the lobby reads the two fields below.
struct ActiveBook : Common::KeptJson {
    // The book's id; empty when the text has none.
    std::string Id() const;
    // The address of the object template of the book's board screen; empty when the text has none.
    std::string MergeScreenAsset() const;
};

} // namespace Quillmoor::Fablegrove::Books
