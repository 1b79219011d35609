/*
 * Gives asset tests an engine whose catalogue reads from a temporary folder through a fake
 * provider, plus a check for how a task failed. The fixture's constructor prepares the catalogue
 * before a test body runs, and tests then script or query the provider they share with it.
 */
#pragma once

#include "platform/assets/Addressables.h"
#include "platform/assets/FakeAssetProvider.h"
#include "platform/tasks/Task.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataFolder.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Platform::Testing {

// A catalogue reading from a fresh assets folder, with a scripted provider.
class AssetsTest : public EngineTest {
protected:
    AssetsTest() {
        std::filesystem::create_directories(Root());
        Catalogue().SetRootFolder(Root());
        Catalogue().SetProvider(provider);
    }

    static Assets::AssetCatalogue& Catalogue() { return Assets::Addressables::Catalogue(); }
    std::filesystem::path Root() const { return folder.Path() / "assets"; }

    void WriteFile(const std::filesystem::path& path, const std::string& text) const {
        std::filesystem::create_directories(path.parent_path());
        // The unnamed stream closes at the end of the statement, so the file is complete on
        // return; binary mode keeps line endings as given.
        std::ofstream(path, std::ios::binary) << text;
    }
    void WriteAsset(const std::string& relative, const std::string& text) const { WriteFile(Root() / relative, text); }

    TempDataFolder folder;
    std::shared_ptr<Assets::FakeAssetProvider> provider = std::make_shared<Assets::FakeAssetProvider>();
};

// True when the task failed with an E.
template <class E, class T>
bool FailedWith(const Tasks::Task<T>& task) {
    // Pending and successful tasks both answer false, so callers must step first.
    if (!task.IsCompleted() || !task.Exception()) {
        return false;
    }
    try {
        // Rethrowing lets the catch clause match E and types derived from it.
        std::rethrow_exception(task.Exception());
    } catch (const E&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace Platform::Testing
