#pragma once

namespace Quillmoor::Fablegrove::Common {

// Platform actions of the device the game runs on.
class AndroidUtils {
public:
    // Opens the system page of the game's notification settings. On a desktop this is the desktop's
    // notification settings where one is known; otherwise, and when the page cannot be opened, the
    // failure is thrown to the caller (the settings screen reports it).
    static void OpenNotificationSettings();
};

} // namespace Quillmoor::Fablegrove::Common
