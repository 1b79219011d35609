#pragma once

#include "platform/json/EnumNames.h"

namespace Quillmoor::Fablegrove::LoadingScreen {

// In rising precedence: a shown kind is only replaced by a higher one.
enum class LoadingScreenType { Transparent = 0, Entrance = 1, Default = 2, Preloader = 3 };
FG_JSON_ENUM(LoadingScreenType, Transparent, Entrance, Default, Preloader)

} // namespace Quillmoor::Fablegrove::LoadingScreen
