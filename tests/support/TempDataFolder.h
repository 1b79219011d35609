#pragma once

#include <filesystem>
#include <string>

namespace Platform::Testing {

// A fresh, empty data folder for one test: the preferences store and everything else that persists reads
// and writes here. Removed, and the previous data folder put back, on destruction.
class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    // A file inside the folder.
    std::filesystem::path File(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
    std::string _previous;
};

} // namespace Platform::Testing
