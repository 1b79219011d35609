#pragma once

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
};

} // namespace Platform::Engine
