#pragma once

// The books' records as the log-in reads them: the bookshelf's Book and the ActiveBook.
#include "economy/books/Book.h"
#include "quests/books/ActiveBook.h"
