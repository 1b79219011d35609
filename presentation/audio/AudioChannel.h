/*
 * Channel names double as mixer group names and storage key parts.
 */
#pragma once

#include "platform/json/EnumNames.h"

namespace Quillmoor::Fablegrove::Audio {

enum class AudioChannel { Music = 0, Sfx = 1 };
FG_JSON_ENUM(AudioChannel, Music, Sfx)

} // namespace Quillmoor::Fablegrove::Audio
