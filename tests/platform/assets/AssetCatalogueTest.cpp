/*
 * Exercises the asset catalogue through the static Addressables calls: loads of texts, sprites,
 * templates and scenes, the holds that keep them in memory, and the ways a load can fail. A test
 * registers addresses on the engine's catalogue, starts loads, steps the engine so the tasks can
 * finish, then looks at the handles. A scripted provider delays or fails loads on demand and
 * counts attempts, loads and releases, which shows whether a hold was really taken or given back.
 * A successful load takes a hold that has to be released, by handle or by asset.
 */
#include "platform/assets/Addressables.h"
#include "platform/assets/AssetExceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "tests/platform/assets/AssetTestSupport.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Platform::Assets;
using Platform::Core::ArgumentException;
using Platform::Core::InvalidOperationException;
using Platform::Engine::GameObject;
using Platform::Render::Sprite;
using Platform::Tasks::CancellationTokenSource;
using Platform::Testing::FailedWith;

namespace {

class AssetCatalogueTest : public Platform::Testing::AssetsTest {
protected:
    // A text asset built in code, counting its builds.
    void RegisterCountedText(const std::string& address, const std::string& text) {
        // The function runs when the asset is really made, not on registration, so the counter
        // tells a shared asset from a rebuilt one. It captures the fixture and must not run after
        // the fixture is gone.
        Catalogue().Register<TextAsset>(address, [this, address, text] {
            ++builds;
            return std::make_shared<const TextAsset>(TextAsset{address, text});
        });
    }

    int builds = 0;
};

} // namespace

TEST_F(AssetCatalogueTest, LoadsCompleteOnALaterFrameAndShareOneAssetUntilTheLastRelease) {
    RegisterCountedText("Greeting", "hello");
    auto firstLoad = Addressables::LoadAssetAsync<TextAsset>("Greeting");
    EXPECT_FALSE(firstLoad.IsCompleted());
    Step();
    ASSERT_TRUE(firstLoad.IsCompletedSuccessfully());
    auto first = firstLoad.Result();
    EXPECT_EQ(first->Text, "hello");
    EXPECT_EQ(first.Address(), "Greeting");

    auto secondLoad = Addressables::LoadAssetAsync<TextAsset>("Greeting");
    // A load of an asset that is already there is also given a frame before its result is read. It
    // adds a hold but does not build again.
    Step();
    auto second = secondLoad.Result();
    EXPECT_EQ(first.Result(), second.Result());
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(Catalogue().ReferenceCount("Greeting"), 2);

    // Copies share one hold: releasing through a copy releases it once.
    auto copy = first;
    copy.Release();
    EXPECT_FALSE(first.IsValid());
    EXPECT_THROW(first.Release(), InvalidOperationException);
    EXPECT_THROW((void)first.Result(), InvalidOperationException);
    EXPECT_EQ(Catalogue().ReferenceCount("Greeting"), 1);

    // Watches the asset without holding it. The released handle and the finished tasks are still
    // in scope when the pointer is checked, so none of them may keep the asset alive.
    std::weak_ptr<const TextAsset> asset = second.Result();
    Addressables::Release(second);
    EXPECT_FALSE(Catalogue().IsLoaded("Greeting"));
    EXPECT_TRUE(asset.expired());
    // Two holds, two releases: the extra copy of the first handle does not count.
    EXPECT_EQ(provider->Releases("Greeting"), 2);

    auto thirdLoad = Addressables::LoadAssetAsync<TextAsset>("Greeting");
    Step();
    // After the last release nothing is cached, so the same address is built a second time.
    EXPECT_EQ(builds, 2);
    thirdLoad.Result().Release();
}

TEST_F(AssetCatalogueTest, LatencyIsCountedInFramesAndNeverLessThanOne) {
    RegisterCountedText("Slow", "s");
    RegisterCountedText("Instant", "i");
    provider->SetLatency("Slow", 3);
    // A latency of 0 is treated as one frame, so that a caller never finds the load complete on
    // return.
    provider->SetLatency("Instant", 0);
    auto slow = Addressables::LoadAssetAsync<TextAsset>("Slow");
    auto instant = Addressables::LoadAssetAsync<TextAsset>("Instant");
    EXPECT_FALSE(instant.IsCompleted());
    StepFrames(2);
    EXPECT_TRUE(instant.IsCompletedSuccessfully());
    EXPECT_FALSE(slow.IsCompleted());
    Step();
    ASSERT_TRUE(slow.IsCompletedSuccessfully());
    slow.Result().Release();
    instant.Result().Release();
}

TEST_F(AssetCatalogueTest, FileAssetsAreReadFromTheAssetsFolder) {
    WriteAsset("texts/hello.txt", "hello from a file");
    // The content need not be an image, because the sprite loader is given a path and the one used
    // below does not open the file.
    WriteAsset("icons/coin.png", "not really a png");
    Catalogue().RegisterTextFile("Texts/Hello", "texts/hello.txt");
    Catalogue().RegisterSpriteFile("Icons/Coin", "icons/coin.png");
    Catalogue().RegisterSpriteFile("Icons/Missing", "icons/missing.png");
    // The function turns the text of the file into the asset; here the whole text becomes the one
    // element of a vector.
    Catalogue().RegisterFile<std::vector<std::string>>("Lines", "texts/hello.txt", [](const std::string& text) {
        return std::make_shared<const std::vector<std::string>>(1, text);
    });

    auto text = Addressables::LoadAssetAsync<TextAsset>("Texts/Hello");
    auto lines = Addressables::LoadAssetAsync<std::vector<std::string>>("Lines");
    // Takes away the default loader before the load starts, so that this sprite has nothing to
    // decode it and fails, although its file exists.
    AssetCatalogue::SetDefaultSpriteLoader({});
    auto noLoader = Addressables::LoadAssetAsync<Sprite>("Icons/Coin");
    Step();
    EXPECT_EQ(text.Result()->Text, "hello from a file");
    EXPECT_EQ(lines.Result()->front(), "hello from a file");
    EXPECT_TRUE(FailedWith<AssetLoadException>(noLoader));

    std::vector<std::string> paths;
    Catalogue().SetSpriteLoader([&paths](const std::string& path) {
        paths.push_back(path);
        auto sprite = std::make_shared<Sprite>();
        sprite->Name = "coin";
        return sprite;
    });
    auto sprite = Addressables::LoadAssetAsync<Sprite>("Icons/Coin");
    auto missing = Addressables::LoadAssetAsync<Sprite>("Icons/Missing");
    Step();
    EXPECT_EQ(sprite.Result()->Name, "coin");
    EXPECT_TRUE(FailedWith<AssetLoadException>(missing));
    // One path and not two: the missing file fails before the loader is called.
    ASSERT_EQ(paths.size(), 1u);
    // Both sides have to be in resolved form, since the assets folder itself may be reached
    // through a link.
    EXPECT_EQ(std::filesystem::path(paths[0]), std::filesystem::weakly_canonical(Root() / "icons/coin.png"));
    text.Result().Release();
    lines.Result().Release();
    sprite.Result().Release();
}

TEST_F(AssetCatalogueTest, UnknownEscapingAndMistypedAddressesFailOnALaterFrame) {
    WriteAsset("ok.txt", "fine");
    // This file exists just outside the assets folder, so the failures below do not come from a
    // missing file.
    WriteFile(folder.Path() / "secret.txt", "outside");
    Catalogue().RegisterTextFile("ok.txt", "ok.txt");
    // Addresses are keys that must match exactly, not paths. "./ok.txt" and "OK.TXT" are therefore
    // unknown even though "ok.txt" is registered, and nothing is looked up on disk.
    const std::vector<std::string> addresses = {
        "",        "missing",  "../secret.txt", "/etc/passwd", (folder.Path() / "secret.txt").string(),
        "ok.txt/", "./ok.txt", "sub/../ok.txt", "ok.txt\\",    "OK.TXT"};
    for (const auto& address : addresses) {
        auto load = Addressables::LoadAssetAsync<TextAsset>(address);
        EXPECT_FALSE(load.IsCompleted()) << address;
        Step();
        EXPECT_TRUE(FailedWith<InvalidKeyException>(load)) << address;
    }
    auto mistyped = Addressables::LoadAssetAsync<Sprite>("ok.txt");
    Step();
    EXPECT_TRUE(FailedWith<InvalidKeyException>(mistyped));
    // Not even the load with the wrong type got as far as the provider.
    EXPECT_EQ(provider->Attempts("ok.txt"), 0);
}

TEST_F(AssetCatalogueTest, FileSourcesThatCouldLeaveTheAssetsFolderAreRefused) {
    // Paths are judged by their form when they are registered. Some of these, such as "./a.txt" or
    // "a/.", would stay inside the folder but are refused as well, because a path has to be
    // written in its plain form.
    for (const std::string path : {"", "../secret.txt", "/etc/passwd", "a/../../secret.txt", "a\\b.txt", "a//b.txt",
                                   "./a.txt", "a/.", "C:/secret.txt", "a/\nb.txt"}) {
        EXPECT_THROW(Catalogue().RegisterTextFile("Text", path), ArgumentException) << path;
    }
    EXPECT_FALSE(Catalogue().Contains("Text"));

    // A link inside the folder that points out of it is caught when the file is read.
    WriteFile(folder.Path() / "secret.txt", "outside");
    std::error_code error;
    // The overload with an error code is used because some systems do not allow links; the rest of
    // the test is then skipped instead of failing.
    std::filesystem::create_symlink(folder.Path() / "secret.txt", Root() / "link.txt", error);
    if (error) {
        GTEST_SKIP() << "no symbolic links here: " << error.message();
    }
    Catalogue().RegisterTextFile("Link", "link.txt");
    auto load = Addressables::LoadAssetAsync<TextAsset>("Link");
    // The dependency check has to resolve the link as well, or it would report a file that cannot
    // be loaded.
    auto check = Addressables::DownloadDependenciesAsync("Link");
    Step();
    EXPECT_TRUE(FailedWith<AssetLoadException>(load));
    EXPECT_TRUE(FailedWith<AssetLoadException>(check));
}

TEST_F(AssetCatalogueTest, ScriptedAndBuilderFailuresReachTheTaskAndHoldNothing) {
    RegisterCountedText("Greeting", "hello");
    Catalogue().Register<TextAsset>(
        "Broken", []() -> std::shared_ptr<const TextAsset> { throw std::runtime_error("broken builder"); });
    // The next two attempts fail before the builder is reached, so builds is 1 at the end although
    // three loads were started.
    provider->FailNextLoads("Greeting", 2);
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto load = Addressables::LoadAssetAsync<TextAsset>("Greeting");
        Step();
        EXPECT_TRUE(FailedWith<AssetLoadException>(load)) << attempt;
    }
    auto broken = Addressables::LoadAssetAsync<TextAsset>("Broken");
    auto load = Addressables::LoadAssetAsync<TextAsset>("Greeting");
    Step();
    EXPECT_TRUE(FailedWith<std::runtime_error>(broken));
    EXPECT_FALSE(Catalogue().IsLoaded("Broken"));
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    // Three attempts are two failures plus one load. Failed attempts take no hold, so a single
    // release brings the count to 0.
    EXPECT_EQ(provider->Attempts("Greeting"), 3);
    EXPECT_EQ(provider->Failures("Greeting"), 2);
    EXPECT_EQ(provider->Loads("Greeting"), 1);
    EXPECT_EQ(builds, 1);
    load.Result().Release();
    EXPECT_EQ(provider->Held("Greeting"), 0);
}

TEST_F(AssetCatalogueTest, ACancelledLoadHoldsNothing) {
    RegisterCountedText("Greeting", "hello");
    CancellationTokenSource waiting;
    auto cancelled = Addressables::LoadAssetAsync<TextAsset>("Greeting", waiting.Token());
    // Cancelled before a frame has passed: the task ends at once and the provider is never asked,
    // as the 0 attempts at the end confirm.
    waiting.Cancel();
    EXPECT_TRUE(cancelled.IsCanceled());

    // Cancelled while the asset is being made: the result is given back at once.
    CancellationTokenSource building;
    Catalogue().Register<TextAsset>("Cancelling", [&building] {
        // Cancels the very load that is running this function. The asset is still made, so the
        // provider counts one load and then one release.
        building.Cancel();
        return std::make_shared<const TextAsset>();
    });
    auto late = Addressables::LoadAssetAsync<TextAsset>("Cancelling", building.Token());
    Step();
    EXPECT_TRUE(late.IsCanceled());
    EXPECT_FALSE(Catalogue().IsLoaded("Cancelling"));
    EXPECT_EQ(provider->Loads("Cancelling"), 1);
    EXPECT_EQ(provider->Releases("Cancelling"), 1);
    EXPECT_EQ(provider->Attempts("Greeting"), 0);
}

TEST_F(AssetCatalogueTest, TemplatesLoadAsTreesAndAreFreedWithTheLastHold) {
    Catalogue().RegisterTemplate("Hud", [] {
        auto root = GameObject::CreateDetached("Hud");
        GameObject::Create("Coins", *root);
        return root;
    });
    Platform::Engine::Templates::Register("Panel", [] { return GameObject::CreateDetached("Panel"); });
    // Links an address to a template registered with the engine, under a name that may differ from
    // the address.
    Catalogue().RegisterEngineTemplate("Ui/Panel", "Panel");

    auto hudLoad = Addressables::LoadAssetAsync<GameObject>("Hud");
    auto panelLoad = Addressables::LoadAssetAsync<GameObject>("Ui/Panel");
    Step();
    auto hud = hudLoad.Result();
    EXPECT_EQ(hud->Name(), "Hud");
    // A loaded template belongs to no scene; it is a pattern to copy and not a live object.
    EXPECT_EQ(hud->GetScene(), nullptr);
    auto& copy = Platform::Engine::Templates::Instantiate(*hud);
    EXPECT_EQ(copy.GetTransform().ChildCount(), 1u);
    EXPECT_TRUE(copy.ActiveInHierarchy());
    // The handle points to the engine's own template and not to a copy, which is why it must still
    // be registered after the release below.
    EXPECT_EQ(panelLoad.Result().Result().get(), &Platform::Engine::Templates::Get("Panel"));

    std::weak_ptr<const GameObject> tree = hud.Result();
    hud.Release();
    EXPECT_TRUE(tree.expired());
    // The copy does not depend on the tree it was made from and survives it.
    EXPECT_FALSE(copy.IsDestroyed());
    panelLoad.Result().Release();
    EXPECT_TRUE(Platform::Engine::Templates::IsRegistered("Panel"));
}

TEST_F(AssetCatalogueTest, ScenesLoadByAddressReplacingTheActiveScene) {
    Catalogue().RegisterScene("Scenes/Main", [](Platform::Engine::Scene&) { GameObject::Create("MainRoot"); });
    // Naming a scene that does not exist is accepted here and fails when the address is loaded.
    Catalogue().RegisterScene("Scenes/Broken", std::string("NoSuchScene"));
    Catalogue().RegisterText("Text", "t");

    auto load = Addressables::LoadSceneAsync("Scenes/Main");
    EXPECT_FALSE(load.IsCompleted());
    Step();
    auto scene = load.Result();
    EXPECT_EQ(Platform::Engine::SceneManager::ActiveScene().Name(), "Scenes/Main");
    EXPECT_EQ(scene->Scene(), &Platform::Engine::SceneManager::ActiveScene());
    EXPECT_NE(GameObject::Find("MainRoot"), nullptr);

    auto broken = Addressables::LoadSceneAsync("Scenes/Broken");
    auto notAScene = Addressables::LoadSceneAsync("Text");
    // Scenes have their own load call. The general one refuses their address even when asked for
    // the matching type.
    auto sceneAsAsset = Addressables::LoadAssetAsync<SceneInstance>("Scenes/Main");
    Step();
    EXPECT_TRUE(FailedWith<ArgumentException>(broken));
    EXPECT_TRUE(FailedWith<InvalidKeyException>(notAScene));
    EXPECT_TRUE(FailedWith<InvalidKeyException>(sceneAsAsset));

    // Releasing leaves the scene loaded; the next load replaces it.
    scene.Release();
    EXPECT_FALSE(scene.IsValid());
    // The root is still there after the failed loads as well, so a load that fails does not
    // replace the active scene.
    EXPECT_NE(GameObject::Find("MainRoot"), nullptr);
    EXPECT_EQ(provider->Held("Scenes/Main"), 0);
}

TEST_F(AssetCatalogueTest, DependencyChecksLookForWhatAnAddressNeeds) {
    WriteAsset("present.txt", "here");
    Catalogue().RegisterText("Built", "b");
    Catalogue().RegisterTextFile("Present", "present.txt");
    Catalogue().RegisterTextFile("Absent", "absent.txt");
    // The address is known, but the template it names is not registered, so the check has to look
    // behind the address.
    Catalogue().RegisterEngineTemplate("Unregistered", "NoTemplate");
    Catalogue().RegisterScene("Scene", [](Platform::Engine::Scene&) {});
    Catalogue().RegisterText("Flaky", "f");
    // A scripted failure counts for a check too, not just for a load.
    provider->FailNextLoads("Flaky", 1);
    struct Case {
        std::string address;
        bool present;
    };
    for (const auto& c : {Case{"Built", true}, Case{"Present", true}, Case{"Scene", true}, Case{"Absent", false},
                          Case{"Unregistered", false}, Case{"Unknown", false}, Case{"Flaky", false}}) {
        auto check = Addressables::DownloadDependenciesAsync(c.address);
        EXPECT_FALSE(check.IsCompleted()) << c.address;
        Step();
        EXPECT_EQ(check.IsCompletedSuccessfully(), c.present) << c.address;
    }
    // A check that succeeds leaves no hold behind.
    EXPECT_EQ(Catalogue().ReferenceCount("Present"), 0);
}

TEST_F(AssetCatalogueTest, ReleasingByAssetGivesBackOneHoldAtATime) {
    RegisterCountedText("Greeting", "hello");
    auto first = Addressables::LoadAssetAsync<TextAsset>("Greeting");
    auto second = Addressables::LoadAssetAsync<TextAsset>("Greeting");
    Step();
    // This pointer keeps the asset in memory to the end of the test, so the last Release returns
    // false for want of a hold and not because the asset is gone.
    const auto asset = first.Result().Result();
    {
        // A hold whose every handle was dropped is still given back by its asset.
        auto dropped = second.Result();
    }
    EXPECT_TRUE(Addressables::Release(asset));
    // The first release by asset gives back the older hold and invalidates its handle.
    EXPECT_FALSE(first.Result().IsValid());
    EXPECT_TRUE(Addressables::Release(asset));
    EXPECT_FALSE(Catalogue().IsLoaded("Greeting"));
    EXPECT_FALSE(Addressables::Release(asset));
    EXPECT_EQ(provider->Releases("Greeting"), 2);
}

TEST_F(AssetCatalogueTest, EachEngineHasItsOwnCatalogueAndHandlesMayOutliveIt) {
    Catalogue().RegisterText("Greeting", "hello");
    auto* first = &Catalogue();
    AssetHandle<TextAsset> handle;
    {
        // While this engine exists it is the current one, and the static calls go to its
        // catalogue. The fixture's engine takes over again at the end of the block.
        Platform::Engine::Engine other;
        EXPECT_NE(&Addressables::Catalogue(), first);
        EXPECT_FALSE(Addressables::Catalogue().Contains("Greeting"));
        Addressables::Catalogue().RegisterText("Other", "o");
        auto load = Addressables::LoadAssetAsync<TextAsset>("Other");
        // The load belongs to the inner engine, so that is the one to step.
        other.Step(Frame);
        handle = load.Result();
    }
    EXPECT_EQ(&Catalogue(), first);
    // The handle keeps the asset readable after its engine and catalogue are gone, and releasing
    // it then must still work.
    EXPECT_EQ(handle->Text, "o");
    handle.Release();
    EXPECT_FALSE(handle.IsValid());
}

TEST_F(AssetCatalogueTest, ManifestsRegisterAllTheirEntriesOrNone) {
    WriteAsset("config/settings.json", R"({"server": "local"})");
    // Registration checks the entries but not what they point to: neither the icon file nor the
    // template exists in this test.
    Catalogue().RegisterManifest(R"({
        "Config": {"type": "text", "path": "config/settings.json"},
        "Icons/Coin": {"type": "sprite", "path": "icons/coin.png"},
        "Main": {"type": "scene", "scene": "Main"},
        "Hud": {"type": "template", "template": "Hud"}
    })");
    // The addresses come back sorted, not in the order of the manifest.
    EXPECT_EQ(Catalogue().Addresses(), (std::vector<std::string>{"Config", "Hud", "Icons/Coin", "Main"}));
    auto config = Addressables::LoadAssetAsync<TextAsset>("Config");
    Step();
    EXPECT_EQ(config.Result()->Text, R"({"server": "local"})");
    config.Result().Release();

    // The fifth manifest is the telling one: A is valid and B is not, so A must not be left
    // registered by a manifest that was refused.
    for (const std::string manifest :
         {"not json", "[]", R"({"A": {"type": "movie", "path": "a.mp4"}})", R"({"A": {"type": "text"}})",
          R"({"A": {"type": "text", "path": "ok.txt"}, "B": {"type": "text", "path": "../secret.txt"}})",
          R"({"A": "text"})"}) {
        EXPECT_THROW(Catalogue().RegisterManifest(manifest), ArgumentException) << manifest;
    }
    EXPECT_FALSE(Catalogue().Contains("A"));
}

TEST_F(AssetCatalogueTest, LocationLookupsNameTheKnownAddressesOnceWithTheTypeOfTheirAsset) {
    Catalogue().RegisterSprite("Icons/coin", [] { return std::make_shared<const Sprite>(); });
    Platform::Engine::Templates::Register("Coin", [] { return GameObject::CreateDetached("Coin"); });
    Catalogue().RegisterEngineTemplate("Views/coin", "Coin");
    RegisterCountedText("Notes", "text");
    provider->SetLatency("Views/coin", 3);

    // Five names give three locations, in the order they are first mentioned: the unknown one is
    // skipped and the repeated one is reported once.
    auto lookup = Addressables::LoadResourceLocationsAsync({"Views/coin", "Unknown", "Icons/coin", "Views/coin", "Notes"});
    // The other addresses are due after one frame, but Views/coin needs three, and the lookup
    // returns everything together.
    StepFrames(2);
    EXPECT_FALSE(lookup.IsCompleted()) << "it waits for the slowest address";
    Step();
    ASSERT_TRUE(lookup.IsCompletedSuccessfully());
    const auto& locations = lookup.Result();
    ASSERT_EQ(locations.size(), 3u);
    EXPECT_EQ(locations[0].Address, "Views/coin");
    EXPECT_TRUE(locations[0].Is<GameObject>());
    EXPECT_EQ(locations[1].Address, "Icons/coin");
    EXPECT_TRUE(locations[1].Is<Sprite>());
    EXPECT_TRUE(locations[2].Is<TextAsset>());
    EXPECT_EQ(builds, 0) << "a lookup loads nothing";
    EXPECT_EQ(provider->Loads("Icons/coin"), 0);

    CancellationTokenSource cancel;
    auto cancelled = Addressables::LoadResourceLocationsAsync({"Notes"}, cancel.Token());
    // The task fails as soon as the token is cancelled, with no step in between.
    cancel.Cancel();
    EXPECT_TRUE(FailedWith<Platform::Core::OperationCanceledException>(cancelled));
}
