#pragma once

#include "platform/core/Event.h"

#include <string>

namespace Platform::Engine {

// Process-wide facts about the running application.
class Application {
public:
    // Folder for files that must survive restarts (preferences, local storage, caches). Resolved as:
    // the path set by SetPersistentDataPath, else $FABLEGROVE_DATA_DIR, else $XDG_DATA_HOME/fablegrove,
    // else $HOME/.local/share/fablegrove. Only SetPersistentDataPath creates the folder; writers create
    // it when they write the first file there.
    static std::string PersistentDataPath();

    // Moves the data folder to `path` (created when missing); an empty path goes back to the
    // environment's folder. The preferences store reloads from the new folder. Returns the previously
    // set path ("" when none was set), so a caller can put it back.
    static std::string SetPersistentDataPath(const std::string& path);

    // The window layer reports the application going to the background and back (paused) and losing or
    // regaining input focus. A change first calls OnApplicationPause / OnApplicationFocus on every
    // enabled component of an active object, then raises the event. Repeating the current state does
    // nothing. A new engine starts running and focused.
    static void NotifyPause(bool paused);
    static void NotifyFocus(bool focused);
    static bool IsPaused();
    static bool IsFocused();
    static Core::Event<bool>& Paused();
    static Core::Event<bool>& FocusChanged();

    // Frames per second the main loop aims for; -1 leaves it to the platform (vertical sync).
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // Asks the main loop to stop after the current frame; the request belongs to the running engine.
    static void Quit();
    static bool IsQuitRequested();
};

} // namespace Platform::Engine
