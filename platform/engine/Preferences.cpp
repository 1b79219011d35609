#include "platform/engine/Preferences.h"

#include "platform/core/Console.h"
#include "platform/core/FileSystem.h"
#include "platform/engine/Application.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

namespace Platform::Engine {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Value = std::variant<int32_t, float, std::string>;

constexpr const char* FileName = "preferences.json";

struct Store {
    bool loaded = false;
    std::map<std::string, Value> values;
    // The file of this data folder could not be read at all: it is kept aside before the first save
    // replaces it, so whatever it held can still be recovered by hand.
    bool keepUnreadableFile = false;
};

Store& TheStore() {
    static Store store;
    return store;
}

fs::path FilePath() {
    return fs::path(Application::PersistentDataPath()) / FileName;
}

// JSON has no NaN or infinities; they are kept as these texts so a saved value reads back unchanged.
Json FloatToJson(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    return static_cast<double>(value);
}

std::optional<float> FloatFromJson(const Json& json) {
    if (json.is_number()) {
        return static_cast<float>(json.get<double>());
    }
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        if (text == "NaN") {
            return std::numeric_limits<float>::quiet_NaN();
        }
        if (text == "Infinity") {
            return std::numeric_limits<float>::infinity();
        }
        if (text == "-Infinity") {
            return -std::numeric_limits<float>::infinity();
        }
    }
    return std::nullopt;
}

std::optional<int32_t> IntFromJson(const Json& json) {
    if (json.is_number_unsigned()) {
        auto value = json.get<uint64_t>();
        if (value <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            return static_cast<int32_t>(value);
        }
        return std::nullopt;
    }
    if (json.is_number_integer()) {
        auto value = json.get<int64_t>();
        if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
            return static_cast<int32_t>(value);
        }
    }
    return std::nullopt;
}

// Each key is stored with its type: {"key": {"type": "int"|"float"|"string", "value": ...}}.
std::optional<Value> ValueFromJson(const Json& entry) {
    if (!entry.is_object() || !entry.contains("type") || !entry.contains("value") || !entry["type"].is_string()) {
        return std::nullopt;
    }
    const auto& type = entry["type"].get_ref<const std::string&>();
    const auto& value = entry["value"];
    if (type == "int") {
        if (auto i = IntFromJson(value)) {
            return Value(*i);
        }
    } else if (type == "float") {
        if (auto f = FloatFromJson(value)) {
            return Value(*f);
        }
    } else if (type == "string" && value.is_string()) {
        return Value(value.get<std::string>());
    }
    return std::nullopt;
}

Json ValueToJson(const Value& value) {
    return std::visit(
        [](const auto& v) -> Json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, int32_t>) {
                return {{"type", "int"}, {"value", v}};
            } else if constexpr (std::is_same_v<V, float>) {
                return {{"type", "float"}, {"value", FloatToJson(v)}};
            } else {
                return {{"type", "string"}, {"value", v}};
            }
        },
        value);
}

void ReportUnreadable(const fs::path& path, const std::string& reason) {
    Core::Console::Error("Preferences: ignoring " + path.string() + " (" + reason + "); starting with no preferences");
}

// Reads the file into `values`; a missing file is a fresh install, anything else that fails is reported.
// Entries are read one by one: an entry that cannot be read is skipped and reported, the others are kept.
// Returns false when the file exists but could not be read at all.
bool LoadFile(std::map<std::string, Value>& values) {
    const auto path = FilePath();
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) {
        return true;
    }
    if (ec || !fs::is_regular_file(status)) {
        ReportUnreadable(path, ec ? ec.message() : "not a regular file");
        return false;
    }
    std::string error;
    const auto text = Core::ReadWholeFile(path, error);
    if (!text) {
        ReportUnreadable(path, "cannot be read: " + error);
        return false;
    }
    const auto json = Json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        ReportUnreadable(path, "not a JSON object");
        return false;
    }
    for (const auto& [key, entry] : json.items()) {
        auto value = ValueFromJson(entry);
        if (!value) {
            Core::Console::Error("Preferences: skipping the unreadable entry \"" + key + "\" of " + path.string());
            continue;
        }
        values.emplace(key, std::move(*value));
    }
    return true;
}

// Moves an unreadable preferences file aside as "<name>.unreadable" (then "-2", "-3", ... so that an
// earlier one is never replaced). Only a regular file is moved: anything else is left for Save to report.
void KeepUnreadableFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        return;
    }
    for (int attempt = 1; attempt < 1000; ++attempt) {
        std::string suffix(".unreadable");
        if (attempt > 1) {
            suffix.append("-").append(std::to_string(attempt));
        }
        auto kept = fs::path(path).concat(suffix);
        if (fs::exists(kept, ec)) {
            continue;
        }
        fs::rename(path, kept, ec);
        if (ec) {
            Core::Console::Error("Preferences: could not keep the unreadable " + path.string() + " aside (" +
                                 ec.message() + ")");
        } else {
            Core::Console::Warning("Preferences: kept the unreadable file as " + kept.string());
        }
        return;
    }
}

std::map<std::string, Value>& Values() {
    auto& store = TheStore();
    if (!store.loaded) {
        store.loaded = true;
        store.values.clear();
        // A save that died half way leaves its temporary behind; the data folder is ours to tidy.
        Core::RemoveStaleWriteTemporaries(FilePath().parent_path());
        store.keepUnreadableFile = !LoadFile(store.values);
    }
    return store.values;
}

template <class T>
T Get(const std::string& key, const T& defaultValue) {
    auto& values = Values();
    auto it = values.find(key);
    if (it == values.end()) {
        return defaultValue;
    }
    if (const auto* value = std::get_if<T>(&it->second)) {
        return *value;
    }
    return defaultValue;
}

} // namespace

bool Preferences::HasKey(const std::string& key) {
    return Values().contains(key);
}

void Preferences::DeleteKey(const std::string& key) {
    Values().erase(key);
}

void Preferences::DeleteAll() {
    Values().clear();
}

int32_t Preferences::GetInt(const std::string& key, int32_t defaultValue) {
    return Get<int32_t>(key, defaultValue);
}

void Preferences::SetInt(const std::string& key, int32_t value) {
    Values()[key] = value;
}

float Preferences::GetFloat(const std::string& key, float defaultValue) {
    return Get<float>(key, defaultValue);
}

void Preferences::SetFloat(const std::string& key, float value) {
    Values()[key] = value;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
    return Get<std::string>(key, defaultValue);
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    Values()[key] = value;
}

bool Preferences::Save() {
    Json json = Json::object();
    for (const auto& [key, value] : Values()) {
        json[key] = ValueToJson(value);
    }
    // Strings are not checked for UTF-8 when set; replacing bad bytes keeps the file loadable.
    const auto text = json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";

    const auto path = FilePath();
    auto& store = TheStore();
    if (store.keepUnreadableFile) {
        store.keepUnreadableFile = false;
        KeepUnreadableFile(path);
    }
    std::string error;
    if (!Core::WriteFileAtomically(path, text, error)) {
        Core::Console::Error("Preferences: could not save " + path.string() + " (" + error + ")");
        return false;
    }
    return true;
}

void Preferences::Reload() {
    auto& store = TheStore();
    store.loaded = false;
    store.values.clear();
    store.keepUnreadableFile = false;
    Reloaded().Raise();
}

Core::Event<>& Preferences::Reloaded() {
    static Core::Event<> reloaded;
    return reloaded;
}

} // namespace Platform::Engine
