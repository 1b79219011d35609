/*
 * Declares a store for keyed values (optional strings, bools, integers and floats) and for named
 * text files. The Inject and Interfaces lists tell the DI container to build it from an
 * IJsonSerializer and to offer it as ILocalStorage and IInitializable. Typed getters take a
 * fallback value, while the optional-returning loads can answer with nothing. Path building and
 * clearing are static, so they work without an instance.
 */
#pragma once

#include "framework/common/storage/ILocalStorage.h"
#include "framework/logging/Log.h"
#include "platform/di/Types.h"

#include <memory>

namespace Quillmoor::Fablegrove::Common {

class LocalStorage final : public ILocalStorage, public Platform::Di::IInitializable {
public:
    using Interfaces = Platform::Di::Types<ILocalStorage, Platform::Di::IInitializable>;
    using Inject = Platform::Di::Types<IJsonSerializer>;

    static constexpr const char* FileStorageFolder = "storage";

    explicit LocalStorage(std::shared_ptr<IJsonSerializer> jsonSerializer);

    void Initialize() override;

    using ILocalStorage::Load;
    using ILocalStorage::Store;
    // The using-declarations above keep the base's other Store and Load overloads callable on this
    // type; without them these overrides would hide them by name.
    void Store(const std::string& key, const std::optional<std::string>& data) override;
    std::optional<std::string> Load(const std::string& key) override;
    void Delete(const std::string& key) override;
    bool HasKey(const std::string& key) override;
    // Default arguments follow the static type of the caller's reference, so a default changed
    // here does not reach calls made through ILocalStorage.
    bool GetBool(const std::string& key, bool defaultValue = false) override;
    void SetBool(const std::string& key, bool value) override;
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) override;
    void SetInt(const std::string& key, std::int32_t value) override;
    float GetFloat(const std::string& key, float defaultValue = 0.f) override;
    void SetFloat(const std::string& key, float value) override;
    std::optional<std::string> GetString(const std::string& key,
                                         const std::optional<std::string>& defaultValue = std::nullopt) override;
    void SetString(const std::string& key, const std::string& value) override;
    void StoreTextToFile(const std::string& fileName, const std::string& text) override;
    std::optional<std::string> LoadTextFromFile(const std::string& fileName) override;
    // Dereferences the pointer unchecked, so the constructor must be given a non-null serializer.
    const IJsonSerializer& JsonSerializer() const override { return *_jsonSerializer; }

    static std::string StorageFolderPath();
    // The storage path of a file, or "" (with a logged error) for a name that would leave the folder:
    // one with a path separator, "..", or an absolute path.
    static std::string GetFilePath(const std::string& fileName);
    static void ClearLocalFileStorage();
    static void ClearPreferences();

    static const Log& GetLog();

protected:
    void ReportFileFailure(const std::exception_ptr& error) override;

private:
    std::shared_ptr<IJsonSerializer> _jsonSerializer;
};

} // namespace Quillmoor::Fablegrove::Common
