/*
 * Instantiates the JSON bindings for one book and for a list of books.
 */
#include "economy/books/Book.h"

#include "platform/json/JsonBinding.h"

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Books::Book);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Books::BookList);
