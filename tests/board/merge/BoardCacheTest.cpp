// The board screen's asset cache: what it locates and pools, the overlays of the modifiers, and where views
// go back to.
#include "board/merge/MergeCacheService.h"
#include "framework/common/extensions/ExpBackoffTools.h"
#include "platform/anim/SkeletonAnimationState.h"
#include "platform/render/PlaceholderArt.h"
#include "tests/board/merge/BoardViewsTestSupport.h"

#include <gtest/gtest.h>

namespace Quillmoor::Fablegrove::Merge::Testing {
namespace {

namespace Art = Platform::Render::PlaceholderArt;

class BoardCacheTest : public BoardViewsTest {
protected:
    BoardCacheTest() { Common::ExpBackoffTools::SetJitterSource([](int, int) { return 0; }); }
    ~BoardCacheTest() override { Common::ExpBackoffTools::SetJitterSource({}); }

    MergeItemAssetView* Icon(const std::string& id, bool animation = false) {
        return dynamic_cast<MergeItemAssetView*>(cache->GetItemAssetView(id, ItemModifier::None, 0, animation));
    }
    static std::string Playing(MergeItemModifierView& view) {
        const auto entry = view.Skeleton->AnimationState()->GetCurrent(0);
        return entry && entry->Animation() ? entry->Animation()->Name : "";
    }
};

// Pictures of the active chain, the bonus level, the booster's own template and what the board holds are
// located; every other catalogue item gets the default template, an id outside the catalogue nothing.
TEST_F(BoardCacheTest, TheActiveChainsBonusLevelsAndBoostersShowTheirOwnGraphicsAndTheRestTheDefault) {
    LoadPools();
    struct Case {
        const char* id;
        bool animation;
        std::shared_ptr<const Platform::Render::Sprite> picture;
    };
    for (const auto& c : {Case{"wood_1", false, Art::Item(Art::ItemShape::Square, 1)},
                          Case{"wood_1", true, Art::Item(Art::ItemShape::Circle, 1)},
                          Case{"wood_3", false, Art::Item(Art::ItemShape::Square, 3)},
                          Case{"potions", false, Art::Item(Art::ItemShape::Square, 7)},
                          Case{"multiplier", false, Art::Item(Art::ItemShape::Star, 9)},
                          Case{"stone_1", false, nullptr}, Case{"chest", false, nullptr}}) {
        auto* view = Icon(c.id, c.animation);
        ASSERT_NE(view, nullptr) << c.id;
        EXPECT_EQ(view->ItemId(), c.id);
        EXPECT_EQ(view->IsAnimation(), c.animation);
        EXPECT_EQ(view->GetGameObject().Name(), c.id);
        EXPECT_EQ(view->Picture->Sprite, c.picture) << c.id << (c.animation ? " animated" : "");
        EXPECT_TRUE(view->GetGameObject().ActiveSelf());
    }
    EXPECT_EQ(Icon("ghost"), nullptr);
    EXPECT_TRUE(log.Contains("No asset cache for id=ghost"));

    // What the board holds shows its own graphics with its chain, though the book drops none of them.
    MakeBoard(2, 1);
    Put(0, "stone_2");
    Put(1, "bramble", ItemModifier::Blocker);
    LoadPools();
    EXPECT_EQ(Icon("stone_1")->Picture->Sprite, Art::Item(Art::ItemShape::Square, 4)) << "the chain of an item on the board";
    EXPECT_EQ(Icon("bramble")->Picture->Sprite, Art::Item(Art::ItemShape::Square, 8)) << "an item of no chain";
    EXPECT_EQ(Icon("chest")->Picture->Sprite, nullptr) << "still the default";
}

// The addresses come with the board's configuration from the server: they name entries of the catalogue,
// never files, so one that reads like a path to a file that is there finds nothing and shows the default.
TEST_F(BoardCacheTest, AnAddressThatReadsLikeAPathIsNoFileAndItsItemShowsTheDefault) {
    const std::string inside = "board/merge_config.json";
    const std::string absolute = std::string(FG_ASSETS_DIR) + "/" + inside;
    const std::string outside = "../../../../etc/hostname";
    model->UpdateConfig(ReadMergeConfig(R"({"items":[
        {"id":"a","type":"item","iconAsset":")" + absolute + R"("},
        {"id":"b","type":"item","iconAsset":")" + inside + R"("},
        {"id":"c","type":"item","iconAsset":")" + outside + R"("}],
      "itemGroups":[{"id":"abc","mergeRules":[{"recipe":"a","result":{"id":"b"}},{"recipe":"b","result":{"id":"c"}}]}]})"));
    std::vector<std::shared_ptr<const IItemGroup>> active{model->GetItemGroup("a")};
    model->SetActiveItemGroups(active);
    LoadPools();
    for (const auto& [id, address] : {std::pair{"a", absolute}, std::pair{"b", inside}, std::pair{"c", outside}}) {
        auto* view = Icon(id);
        ASSERT_NE(view, nullptr) << id;
        EXPECT_EQ(view->Picture->Sprite, nullptr) << id << ": the default template";
        EXPECT_EQ(provider->Attempts(address), 0) << address;
    }
}

TEST_F(BoardCacheTest, DownloadsAreTriedFiveTimesAndAPictureThatFailsToLoadFallsBackToTheDefault) {
    // A builder that makes nothing: located and present, but its load fails.
    Platform::Assets::Addressables::Catalogue().RegisterSprite("icons/wood_2", [] { return nullptr; });
    provider->FailNextLoads("icons/wood_3", 4);
    auto load = cache->CreateAssetPoolsAsync({});
    StepFrames(60, 0.25);
    ASSERT_TRUE(load.IsCompletedSuccessfully()) << "the fifth download succeeds";
    EXPECT_EQ(provider->Failures("icons/wood_3"), 4);
    EXPECT_EQ(Icon("wood_2")->Picture->Sprite, nullptr) << "the default template";
    EXPECT_EQ(Icon("wood_3")->Picture->Sprite, Art::Item(Art::ItemShape::Square, 3));

    provider->FailNextLoads("icons/wood_1", 5);
    auto failing = cache->CreateAssetPoolsAsync({});
    StepFrames(60, 0.25);
    EXPECT_TRUE(failing.IsFaulted());
}

TEST_F(BoardCacheTest, OverlaysPlayTheIdleOfTheirLevelAroundTheItemsIconAndGiveItBackWhenReleased) {
    LoadPools();
    struct Case {
        ItemModifier modifier;
        int level;
        const char* idle;
    };
    for (const auto& c : {Case{ItemModifier::Locked, 0, "idle0"}, Case{ItemModifier::Bubble, 0, "idle0"},
                          Case{ItemModifier::Blocker, 2, "idle2"}, Case{ItemModifier::Blocker, 5, ""}}) {
        auto* overlay = dynamic_cast<MergeItemModifierView*>(cache->GetItemAssetView("wood_1", c.modifier, c.level, false));
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->Modifier(), c.modifier);
        EXPECT_EQ(overlay->ItemId(), "wood_1") << "the icon sits inside";
        EXPECT_EQ(overlay->Asset()->GetTransform().Parent(), overlay->AssetRoot.Get());
        EXPECT_EQ(Playing(*overlay), c.idle) << static_cast<int>(c.modifier) << " level " << c.level;
        auto* icons = cache->FindCache("wood_1")->Pool(false);
        const auto out = icons->NumActive();
        cache->Release(overlay);
        EXPECT_EQ(icons->NumActive(), out - 1) << "the inner icon went back to its pool";
        EXPECT_FALSE(overlay->GetGameObject().ActiveSelf());
        EXPECT_EQ(Playing(*overlay), "") << "a returned overlay stands still";
    }
}

// A later load replaces the caches: a view of the earlier one, or of an item the new catalogue lacks, is
// destroyed when it comes back.
TEST_F(BoardCacheTest, AViewWithNowhereToGoBackToIsDestroyed) {
    LoadPools();
    auto* old = Icon("wood_2");
    auto* kept = Icon("wood_1");
    model->UpdateConfig(ReadMergeConfig(R"({"items":[{"id":"wood_1","type":"item","iconAsset":"icons/wood_1"}],
        "itemGroups":[{"id":"wood","mergeRules":[{"recipe":"wood_1","result":{"id":"wood_1"}}]}]})"));
    LoadPools();
    cache->Release(old);
    cache->Release(kept);
    EXPECT_TRUE(old->GetGameObject().IsDestroyed()) << "no cache for its id";
    EXPECT_TRUE(kept->GetGameObject().IsDestroyed()) << "made by a pool that is gone";
    auto* fresh = Icon("wood_1");
    cache->Release(fresh);
    EXPECT_FALSE(fresh->GetGameObject().IsDestroyed());
    EXPECT_EQ(cache->FindCache("wood_1")->Pool(false)->NumInactive(), 1u);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Merge::Testing
