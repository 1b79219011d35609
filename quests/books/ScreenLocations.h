#pragma once

#include "framework/screenlocation/ScreenLocationService.h"

namespace Quillmoor::Fablegrove::Books {

// The screen anchors the books register.
struct ScreenLocations {
    // The book panel's progress bar: where a completed quest card flies its effect.
    static constexpr const char* BookPanel = ScreenLocation::ScreenLocationService::BookPanel;
};

} // namespace Quillmoor::Fablegrove::Books
