#pragma once

#include "framework/common/storage/IJsonSerializer.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace Quillmoor::Fablegrove::Common {

namespace Detail {
template <class T>
bool IsNone(const T& value) {
    if constexpr (requires { value == nullptr; }) {
        return value == nullptr;
    } else if constexpr (requires { value.has_value(); }) {
        return !value.has_value();
    } else {
        return false;
    }
}
} // namespace Detail

// Typed values in the preferences store (saved after every write) and JSON files by name in the
// "storage" folder. The typed forms are templates over the virtual text operations.
class ILocalStorage {
public:
    virtual ~ILocalStorage() = default;

    // Stores the text, or deletes the key when there is none; saves in both cases.
    virtual void Store(const std::string& key, const std::optional<std::string>& data) = 0;
    virtual std::optional<std::string> Load(const std::string& key) = 0;
    virtual void Delete(const std::string& key) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual bool GetBool(const std::string& key, bool defaultValue = false) = 0;
    virtual void SetBool(const std::string& key, bool value) = 0;
    virtual std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) = 0;
    virtual void SetInt(const std::string& key, std::int32_t value) = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0.f) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual std::optional<std::string> GetString(const std::string& key,
                                                 const std::optional<std::string>& defaultValue = std::nullopt) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    // Whole-file text in the storage folder; failures are logged and never reach the caller.
    virtual void StoreTextToFile(const std::string& fileName, const std::string& text) = 0;
    // Nothing for an empty name, a missing file or a read failure (logged).
    virtual std::optional<std::string> LoadTextFromFile(const std::string& fileName) = 0;

    virtual const IJsonSerializer& JsonSerializer() const = 0;

    // An object as JSON under `key`; none (a null pointer, an empty optional) deletes the key.
    template <class T>
    requires(!std::is_convertible_v<const T&, std::string_view>) void Store(const std::string& key, const T& data) {
        if (Detail::IsNone(data)) {
            Delete(key);
            return;
        }
        Store(key, std::optional<std::string>(JsonSerializer().SerializeToJson(data)));
    }

    // The object stored under `key`, or T{} when there is none; a text that cannot be read raises.
    template <class T>
    T Load(const std::string& key) {
        auto text = Load(key);
        if (!text) {
            return T{};
        }
        return JsonSerializer().template DeserializeFromJson<T>(*text);
    }

    template <class T>
    void StoreToFile(const std::string& fileName, const T& data) {
        std::string text;
        try {
            text = JsonSerializer().SerializeToJson(data);
        } catch (...) {
            ReportFileFailure(std::current_exception());
            return;
        }
        StoreTextToFile(fileName, text);
    }

    // The object in the file, or T{} when there is none or it cannot be read (logged).
    template <class T>
    T LoadFromFile(const std::string& fileName) {
        auto text = LoadTextFromFile(fileName);
        if (!text) {
            return T{};
        }
        try {
            return JsonSerializer().template DeserializeFromJson<T>(*text);
        } catch (...) {
            ReportFileFailure(std::current_exception());
            return T{};
        }
    }

protected:
    virtual void ReportFileFailure(const std::exception_ptr& error) = 0;
};

} // namespace Quillmoor::Fablegrove::Common
