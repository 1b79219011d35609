#pragma once

#include "framework/debugtools/AServiceMonoDebugger.h"
#include "platform/engine/Component.h"
#include "quests/books/BookModel.h"
#include "quests/books/BookService.h"

#include <string>

namespace Quillmoor::Fablegrove::Books {

// Starts the active book (every book, without one) again on the server.
class BookServiceDebugger final
    : public Platform::Engine::ComponentT<BookServiceDebugger, DebugTools::AServiceMonoDebugger<BookService, BookModel>> {
public:
    std::string OptionCategory() const override { return "Book"; }

    void ResetState();

protected:
    void Start() override;
};

} // namespace Quillmoor::Fablegrove::Books
