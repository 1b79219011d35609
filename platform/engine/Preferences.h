#pragma once

#include "platform/core/Event.h"

#include <cstdint>
#include <string>

namespace Platform::Engine {

// The engine's small key-value store for settings that outlive the process. Each key holds one int, float
// or string; reading a key as another type gives the default. Changes stay in memory until Save(), which
// replaces <PersistentDataPath>/preferences.json atomically. The file is read on first use, entry by entry:
// an entry that cannot be read is reported and skipped. A file that cannot be read at all is reported, the
// store starts empty, and the first save moves the old file aside ("preferences.json.unreadable") before
// writing the new one.
class Preferences {
public:
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static void SetInt(const std::string& key, int32_t value);
    static float GetFloat(const std::string& key, float defaultValue = 0.f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);

    // Writes every key to disk. Returns false (after one console error) when the file could not be written.
    static bool Save();

    // Drops what is in memory, unsaved changes included; the next access reads the file of the current
    // data folder.
    static void Reload();

    // Raised by Reload(), so holders of values read from the store can forget them.
    static Core::Event<>& Reloaded();
};

} // namespace Platform::Engine
