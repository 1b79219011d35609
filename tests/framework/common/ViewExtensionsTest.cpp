/*
 * Checks small helpers that set alpha, colour, sprites and text on view components. Each test
 * builds fresh objects, calls a helper through a pointer and reads the component's public fields
 * back. Most of the helpers are also called with a null component, which must do nothing or give
 * an empty result. The colour tween needs stepped frames, at 60 to the second, while the other
 * helpers take effect within the call.
 */
#include "framework/common/extensions/ColorExtensions.h"
#include "framework/common/extensions/GraphicExtensions.h"
#include "framework/common/extensions/ImageExtensions.h"
#include "framework/common/extensions/SpriteRendererExtensions.h"
#include "framework/common/extensions/TextExtensions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Image.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace Quillmoor::Fablegrove::Common;
using namespace Platform::Engine;
using Platform::Render::Image;
using Platform::Render::Sprite;
using Platform::Render::SpriteRenderer;
using Platform::Render::Text;

// Make returns a reference to a component that belongs to its new game object, so the tests hold
// no ownership. MakeSprite gives a new sprite per call, told apart by Name in the checks.
class ViewExtensionsTest : public Platform::Testing::EngineTest {
protected:
    template <class T>
    T& Make(const char* name) {
        return GameObject::Create<RectTransform>(name).AddComponent<T>();
    }
    std::shared_ptr<const Sprite> MakeSprite(const char* name) {
        auto sprite = std::make_shared<Sprite>();
        sprite->Name = name;
        return sprite;
    }
};

TEST_F(ViewExtensionsTest, AlphaSettersReplaceOnlyTheAlpha) {
    // WithA returns a changed copy, while the two SetAlpha helpers write through the pointer they
    // get. Red, green and blue must come through untouched in both forms.
    EXPECT_EQ(ColorExtensions::WithA(Color::Red(), 0.25f), (Color{1.f, 0.f, 0.f, 0.25f}));
    auto& image = Make<Image>("image");
    image.Color = Color::Green();
    GraphicExtensions::SetAlpha(&image, 0.5f);
    EXPECT_EQ(image.Color, Color::Green().WithAlpha(0.5f));
    auto& renderer = GameObject::Create("renderer").AddComponent<SpriteRenderer>();
    renderer.Color = Color::Blue();
    SpriteRendererExtensions::SetAlpha(&renderer, 0.f);
    EXPECT_EQ(renderer.Color, Color::Blue().WithAlpha(0.f));
    GraphicExtensions::SetAlpha(nullptr, 1.f);
    SpriteRendererExtensions::SetAlpha(nullptr, 1.f);
}

TEST_F(ViewExtensionsTest, AColorTweenCrossFadesOnUnscaledTimeAndReplacesTheRunningOne) {
    auto& image = Make<Image>("image");
    image.Color = Color::White();
    // A time scale of 0 stops scaled game time, so progress in the frames below can come from
    // unscaled time alone.
    engine.SetTimeScale(0.f);
    GraphicExtensions::StartColorTween(&image, Color::Black().WithAlpha(0.f), "Grey", 1.f);
    EXPECT_EQ(image.Material, "Grey");
    // 30 frames are half of the one-second fade from white to transparent black, so red and alpha
    // have both gone from 1 to 0.5.
    StepFrames(30);
    EXPECT_NEAR(image.Color.r, 0.5f, 1e-3f) << "paused game time does not stop it";
    EXPECT_NEAR(image.Color.a, 0.5f, 1e-3f) << "alpha fades too";

    GraphicExtensions::StartColorTween(&image, Color::Red(), "", 0.5f);
    EXPECT_EQ(image.Material, "") << "none restores the default material";
    // These 30 frames finish the new half-second fade, and they would also have finished the first
    // one. The colour can be exactly red only if starting the second tween stopped the first.
    StepFrames(30);
    EXPECT_EQ(image.Color, Color::Red()) << "the earlier fade no longer pulls the colour";

    GraphicExtensions::StartColorTween(&image, Color::Blue(), "", 1.f);
    // A zero duration sets the colour inside the call and must also stop the blue fade started
    // just before. The 60 frames below cover that fade's full second, so a survivor would show.
    GraphicExtensions::StartColorTween(&image, Color::Green(), "", 0.f);
    EXPECT_EQ(image.Color, Color::Green()) << "no duration: at once";
    StepFrames(60);
    EXPECT_EQ(image.Color, Color::Green());
    GraphicExtensions::StartColorTween(nullptr, Color::Green(), "x", 1.f);
}

// A given sprite is stored, while null leaves the old sprite in place. With disableIfNull the
// object's active flag follows whether a sprite was given, on or off; without it the flag keeps
// its starting value.
TEST_F(ViewExtensionsTest, ImageSetSpriteSafe) {
    struct Case {
        bool withSprite;
        bool disableIfNull;
        bool startActive;
        bool activeAfter;
        const char* spriteAfter;
    };
    const Case cases[] = {
        {true, true, false, true, "new"},  {true, false, false, false, "new"},  {false, true, true, false, "old"},
        {false, false, true, true, "old"}, {false, false, false, false, "old"},
    };
    for (const auto& c : cases) {
        auto& image = Make<Image>("image");
        image.Sprite = MakeSprite("old");
        image.GetGameObject().SetActive(c.startActive);
        ImageExtensions::SetSpriteSafe(&image, c.withSprite ? MakeSprite("new") : nullptr, c.disableIfNull);
        EXPECT_EQ(image.GetGameObject().ActiveSelf(), c.activeAfter) << c.withSprite << c.disableIfNull;
        // Stops the test before the next line would dereference a null sprite.
        ASSERT_TRUE(image.Sprite);
        EXPECT_EQ(image.Sprite->Name, c.spriteAfter) << c.withSprite << c.disableIfNull;
    }
    ImageExtensions::SetSpriteSafe(nullptr, MakeSprite("x"));
}

// Null clears a SpriteRenderer, whereas the Image helper of the same name keeps its old sprite.
TEST_F(ViewExtensionsTest, SpriteRendererSetSpriteSafeAlsoClears) {
    auto& renderer = GameObject::Create("renderer").AddComponent<SpriteRenderer>();
    SpriteRendererExtensions::SetSpriteSafe(&renderer, MakeSprite("a"));
    EXPECT_EQ(renderer.Sprite->Name, "a");
    SpriteRendererExtensions::SetSpriteSafe(&renderer, nullptr);
    EXPECT_FALSE(renderer.Sprite);
    SpriteRendererExtensions::SetSpriteSafe(nullptr, MakeSprite("a"));
}

// The value is used when there is one, otherwise the default. If neither offers text, the object
// is hidden and the label keeps what it had, so the "old" text survives.
TEST_F(ViewExtensionsTest, SetTextSafe) {
    struct Case {
        std::optional<std::string> value;
        std::optional<std::string> defaultValue;
        bool shown;
        const char* text;
    };
    const Case cases[] = {
        {"12", std::nullopt, true, "12"},
        {"12", "none", true, "12"},
        {"", "none", true, "none"},
        {std::nullopt, "none", true, "none"},
        {std::nullopt, std::nullopt, false, "old"},
        {"", "", false, "old"},
    };
    for (const auto& c : cases) {
        auto& text = Make<Text>("label");
        text.Value = "old";
        // The object starts in the opposite of the expected state, so SetTextSafe has to switch it
        // in each case and can't pass by leaving it alone.
        text.GetGameObject().SetActive(!c.shown);
        TextExtensions::SetTextSafe(&text, c.value, c.defaultValue);
        EXPECT_EQ(text.GetGameObject().ActiveSelf(), c.shown) << c.value.value_or("<none>");
        EXPECT_EQ(text.Value, c.text) << c.value.value_or("<none>");
        // The text is read back even when the object has just been hidden. For a null component
        // the result is nullopt, which stays distinct from a label with no text.
        EXPECT_EQ(TextExtensions::GetTextSafe(&text), std::optional<std::string>(c.text));
    }
    EXPECT_EQ(TextExtensions::GetTextSafe(nullptr), std::nullopt);
    TextExtensions::SetTextSafe(nullptr, "x");
}

} // namespace
