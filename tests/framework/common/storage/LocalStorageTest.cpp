/*
 * Exercises saving and loading of records as JSON, through preference keys and through files in a
 * storage folder. The fixture gives each test a temporary data folder, a serializer and an
 * initialized storage built on it. Records pass through the serializer on the way in and out, and
 * hooks on the record run just before writing or after reading. Tests call Preferences::Reload to
 * see what was really saved, and read files directly to see the exact text on disk.
 */
#include "framework/common/storage/DefaultJsonSerializer.h"
#include "framework/common/storage/JsonTools.h"
#include "framework/common/storage/LocalStorage.h"
#include "platform/engine/Preferences.h"
#include "platform/json/JsonBinding.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

using namespace Quillmoor::Fablegrove::Common;
using Platform::Engine::Preferences;

namespace StorageTest {

enum class Score { None, HighScore };
FG_JSON_ENUM(Score, None, HighScore)

struct Profile {
    std::string PlayerId;
    int Level = 0;
    std::optional<std::string> Nickname;
    std::string Kind = "Profile";
    Score Best = Score::None;
    std::map<std::string, int> Counters;
    // Left out of the field list below, so it never appears in the JSON; a true value shows that
    // the read hook ran.
    bool afterRead = false;
    void OnAfterDeserialize() { afterRead = true; }
    // Plain fields are written with a lower-case first letter, so PlayerId becomes "playerId",
    // while a named field keeps the given text, here "Type".
    FG_JSON_FIELDS(Profile, FG_FIELD(PlayerId), FG_FIELD(Level), FG_FIELD(Nickname), FG_FIELD_NAMED(Kind, "Type"),
                   FG_FIELD(Best), FG_FIELD(Counters))
};

// Keeps its total in a field of its own, filled just before it is written.
struct Basket {
    std::vector<int> Items;
    int Total = 0;
    void OnBeforeSerialize() { Total = std::accumulate(Items.begin(), Items.end(), 0); }
    FG_JSON_FIELDS(Basket, FG_FIELD(Items), FG_FIELD(Total))
};

// Holds a record with a write hook inside a record without one, to show how far the hook call
// reaches.
struct Crate {
    Basket Inner;
    FG_JSON_FIELDS(Crate, FG_FIELD(Inner))
};

} // namespace StorageTest

using StorageTest::Basket;
using StorageTest::Crate;
using StorageTest::Profile;
using StorageTest::Score;

namespace {

class LocalStorageTest : public ::testing::Test {
protected:
    // Members are built in declaration order: the data folder comes first, then the serializer,
    // then the storage that receives it. Moving storage above serializer would hand it a pointer
    // that is not built yet.
    LocalStorageTest() : serializer(std::make_shared<DefaultJsonSerializer>()), storage(serializer) {
        storage.Initialize();
    }

    // Goes around LocalStorage so that a test sees the raw text. A file that cannot be opened
    // gives an empty string.
    std::string ReadFile(const std::string& name) {
        std::ifstream in(std::filesystem::path(LocalStorage::StorageFolderPath()) / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    Platform::Testing::TempDataFolder data;
    std::shared_ptr<DefaultJsonSerializer> serializer;
    LocalStorage storage;
};

} // namespace

TEST_F(LocalStorageTest, SerializerWritesTheGameJsonForm) {
    Profile profile;
    profile.PlayerId = "p1";
    profile.Counters["PlayerId"] = 3;
    profile.Best = Score::HighScore;
    // The empty Nickname is left out instead of being written as null. The map key "PlayerId"
    // keeps its capital, because only field names and enum names are changed.
    EXPECT_EQ(serializer->SerializeToJson(profile),
              R"({"playerId":"p1","level":0,"Type":"Profile","best":"highScore","counters":{"PlayerId":3}})");
    // Reading is more lenient than writing: the enum may come as a name in either case or as its
    // number, 1 for HighScore, and the key "BEST" still finds the field Best.
    for (const char* best : {R"("highScore")", R"("HIGHSCORE")", "1"}) {
        auto read = serializer->DeserializeFromJson<Profile>(std::string(R"({"BEST":)") + best + "}");
        EXPECT_EQ(read.Best, Score::HighScore) << best;
        EXPECT_TRUE(read.afterRead);
    }
}

TEST_F(LocalStorageTest, TheWriteHookFillsTheTopLevelRecordOnEveryWay) {
    // Total starts at 0, so the 6 in the expected text (1 + 2 + 3) can only come from the hook.
    // The record is const and must still hold 0 when the nested case copies it at the end.
    const Basket basket{{1, 2, 3}, 0};
    const auto shared = std::make_shared<Basket>(basket);
    JsonTools::SetJsonSerializer(serializer);
    struct Case {
        const char* name;
        std::function<std::string()> write;
        std::string json;
    };
    const std::string filled = R"({"items":[1,2,3],"total":6})";
    const std::vector<Case> cases = {
        {"serializer", [&] { return serializer->SerializeToJson(basket); }, filled},
        {"shared record", [&] { return serializer->SerializeToJson(shared); }, filled},
        {"JsonTools", [&] { return JsonTools::SerializeObject(basket); }, filled},
        {"stored value",
         [&] {
             storage.Store("basket", basket);
             return storage.Load("basket").value_or("");
         },
         filled},
        {"stored shared record",
         [&] {
             storage.Store("shared", shared);
             return storage.Load("shared").value_or("");
         },
         filled},
        {"file",
         [&] {
             storage.StoreToFile("Basket", shared);
             return ReadFile("Basket");
         },
         filled},
        // Only the record handed over gets the call.
        {"nested record", [&] { return serializer->SerializeToJson(Crate{basket}); },
         R"({"inner":{"items":[1,2,3],"total":0}})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.write(), c.json) << c.name;
    }
    // The serializer set on JsonTools is static state that outlives the fixture, so it is taken
    // back before the next test.
    JsonTools::SetJsonSerializer(nullptr);
}

TEST_F(LocalStorageTest, TheReadHookReachesARecordThatMayBeNull) {
    // With a shared pointer as the target type, the hook must run on the record pointed to, and
    // JSON null must give a null pointer without calling it.
    auto read = serializer->DeserializeFromJson<std::shared_ptr<Profile>>(R"({"playerId":"p"})");
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->afterRead);
    EXPECT_EQ(serializer->DeserializeFromJson<std::shared_ptr<Profile>>("null"), nullptr);
    storage.Store("profile", Profile{"p3", 1, std::nullopt, "Profile", Score::None, {}, false});
    EXPECT_TRUE(storage.Load<std::shared_ptr<Profile>>("profile")->afterRead);
}

TEST_F(LocalStorageTest, StoringNothingDeletesTheKeyAndSaves) {
    storage.SetString("name", "value");
    // An empty optional counts as nothing to store, so the existing key is removed. Checking again
    // after the reload shows that the removal was saved and not just made in memory.
    storage.Store("name", std::optional<std::string>());
    EXPECT_FALSE(storage.HasKey("name"));
    Preferences::Reload();
    EXPECT_FALSE(storage.HasKey("name"));

    // The type is spelled out because nullptr alone does not tell the template which record is
    // meant.
    storage.Store<std::shared_ptr<Profile>>("missing", nullptr);
    EXPECT_FALSE(storage.HasKey("missing"));
}

TEST_F(LocalStorageTest, EveryWriteIsSavedAtOnce) {
    storage.SetInt("int", 5);
    storage.SetFloat("float", 0.5f);
    storage.SetBool("bool", true);
    storage.SetString("text", "hello");
    storage.Store("profile", Profile{"p2", 4, "Nick", "Profile", Score::None, {}, false});
    // Nothing asks for a save before this reload, so the values below survive only if each setter
    // saved by itself.
    Preferences::Reload();
    EXPECT_EQ(storage.GetInt("int"), 5);
    EXPECT_EQ(storage.GetFloat("float"), 0.5f);
    EXPECT_TRUE(storage.GetBool("bool"));
    EXPECT_EQ(storage.GetString("text"), "hello");
    auto profile = storage.Load<Profile>("profile");
    EXPECT_EQ(profile.PlayerId, "p2");
    EXPECT_EQ(profile.Nickname, "Nick");
}

TEST_F(LocalStorageTest, BoolsAreOneAndDefaultsApply) {
    storage.SetInt("two", 2);
    // Bools share storage with ints, and 2 does not read as true. A missing key gives the caller's
    // default, or false without one.
    EXPECT_FALSE(storage.GetBool("two"));
    EXPECT_TRUE(storage.GetBool("missing", true));
    EXPECT_FALSE(storage.GetBool("missing"));
    EXPECT_EQ(storage.GetString("missing"), std::nullopt);
    EXPECT_EQ(storage.GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(storage.Load<std::shared_ptr<Profile>>("missing"), nullptr);
}

TEST_F(LocalStorageTest, AStoredTextThatIsNotJsonRaisesFromLoad) {
    storage.SetString("broken", "{not json");
    // Bad text under a preference key throws to the caller, unlike a bad file, which LoadFromFile
    // logs and replaces with a default record.
    EXPECT_THROW((void)storage.Load<Profile>("broken"), Platform::Json::JsonException);
}

TEST_F(LocalStorageTest, FilesRoundTripAndAreReplacedWhole) {
    storage.StoreToFile("FoundItems", Profile{"first", 1, std::nullopt, "Profile", Score::None, {}, false});
    storage.StoreToFile("FoundItems", Profile{"second", 2, std::nullopt, "Profile", Score::None, {}, false});
    EXPECT_EQ(storage.LoadFromFile<Profile>("FoundItems").PlayerId, "second");
    // Parsing could succeed even if the old record had left traces, so the raw text is searched as
    // well. The check after it expects no ".tmp" file beside the finished one.
    EXPECT_EQ(ReadFile("FoundItems").find("first"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(LocalStorage::GetFilePath("FoundItems") + ".tmp"));
}

TEST_F(LocalStorageTest, UnreadableFilesGiveTheDefault) {
    Platform::Testing::LogCapture capture;
    // A missing file and an empty name are ordinary cases: both give a default record and log
    // nothing.
    EXPECT_EQ(storage.LoadFromFile<Profile>("Missing").PlayerId, "");
    EXPECT_EQ(storage.LoadFromFile<Profile>("").PlayerId, "");
    EXPECT_TRUE(capture.Lines().empty());

    // The text breaks off after the key, so parsing fails. The caller still gets a default record,
    // but the failure is logged once.
    storage.StoreTextToFile("Broken", "{\"playerId\": ");
    EXPECT_EQ(storage.LoadFromFile<Profile>("Broken").PlayerId, "");
    EXPECT_EQ(capture.Count("[Exception] [Engine]"), 1u);
}

TEST_F(LocalStorageTest, FileNamesThatLeaveTheStorageFolderAreRefused) {
    Platform::Testing::LogCapture capture;
    // The last one is shaped like a write temporary, which the storage tidies away at start.
    for (const std::string name : {"../escape", "a/b", "/etc/passwd", "..", "sub\\file", "Save.12-3.tmp"}) {
        SCOPED_TRACE(name);
        // Emptied on each round, so the refusal counted below belongs to this name and not to an
        // earlier one.
        capture.Clear();
        EXPECT_EQ(LocalStorage::GetFilePath(name), "");
        storage.StoreToFile(name, Profile{});
        EXPECT_EQ(storage.LoadFromFile<Profile>(name).PlayerId, "");
        // Resolving the path, storing and loading all meet the same refused name, so the test asks
        // for at least one log line, not an exact number.
        EXPECT_GE(capture.Count("Refused storage file name"), 1u);
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(data.Path()) / "escape"));
}

TEST_F(LocalStorageTest, StartingRemovesTemporariesThatDeadSavesLeftBehind) {
    storage.StoreTextToFile("Kept", "{}");
    const auto folder = std::filesystem::path(LocalStorage::StorageFolderPath());
    // The stream is a temporary that closes at the end of this statement, so the half-written file
    // is on disk before the next storage starts.
    std::ofstream(folder / "Kept.4194305-1.tmp") << "{\"half";

    // The fixture's storage was initialized before the leftover existed, so a second one over the
    // same folder plays the next start. It must remove the temporary and leave "Kept" as it was.
    LocalStorage next(serializer);
    next.Initialize();
    EXPECT_FALSE(std::filesystem::exists(folder / "Kept.4194305-1.tmp"));
    EXPECT_EQ(ReadFile("Kept"), "{}");
}

TEST_F(LocalStorageTest, ClearingStorageKeepsTheFolder) {
    storage.StoreToFile("One", Profile{});
    // Folders inside folders make sure that clearing goes all the way down, while the storage
    // folder itself must remain.
    std::filesystem::create_directories(std::filesystem::path(LocalStorage::StorageFolderPath()) / "nested" / "deep");
    LocalStorage::ClearLocalFileStorage();
    EXPECT_TRUE(std::filesystem::exists(LocalStorage::StorageFolderPath()));
    EXPECT_TRUE(std::filesystem::is_empty(LocalStorage::StorageFolderPath()));

    Platform::Testing::LogCapture capture;
    storage.SetInt("key", 1);
    LocalStorage::ClearPreferences();
    // Without the reload, a clear that only touched memory would pass too.
    Preferences::Reload();
    EXPECT_FALSE(storage.HasKey("key"));
    EXPECT_TRUE(capture.Contains("Preferences cleared"));
}

TEST_F(LocalStorageTest, JsonToolsNeedsAPublishedSerializer) {
    JsonTools::SetJsonSerializer(nullptr);
    // With no serializer set, the call must throw rather than return an empty text.
    EXPECT_THROW(JsonTools::SerializeObject(Profile{}), Platform::Core::InvalidOperationException);
    JsonTools::SetJsonSerializer(serializer);
    EXPECT_EQ(JsonTools::DeserializeJson<Profile>(JsonTools::SerializeObject(Profile{"x", 1, {}, "Profile", Score::None, {}, false}))
                  .PlayerId,
              "x");
    JsonTools::SetJsonSerializer(nullptr);
}
