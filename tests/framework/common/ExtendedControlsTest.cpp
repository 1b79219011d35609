/*
 * Drives a button, a toggle and an input field with simulated pointer input and checks what they
 * report, play and show. Every test builds its control on the fixture's canvas, acts on it through
 * the input driver or its setters, then compares recorded events, recorded sounds or the state of
 * the graphics. The event list and the fake audio service gather results over several presses, so
 * table-driven tests empty what they compare after each case. Pointer-driven looks are read after
 * a step, while the toggle's looks are read straight after its state is set.
 */
#include "framework/common/ui/ExtendedButton.h"
#include "framework/common/ui/ExtendedInputField.h"
#include "framework/common/ui/ExtendedToggle.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Text.h"
#include "platform/ui/ToggleGroup.h"
#include "tests/framework/fakes/RecordingAudioService.h"
#include "tests/platform/ui/UiFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Quillmoor::Fablegrove;
using namespace Quillmoor::Fablegrove::Common;
using namespace Platform::Engine;
using Platform::Render::Image;
using Platform::Render::Sprite;

using Quillmoor::Fablegrove::Testing::RecordingAudioService;

// Tests compare the shared pointers, so two sprites are told apart by identity and not by name.
std::shared_ptr<const Sprite> MakeSprite(const std::string& name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->Name = name;
    return sprite;
}

class ExtendedControlsTest : public Platform::Testing::UiTest {
protected:
    // Builds a button over x 100 to 300 and y 100 to 200, so the inside point hits it and the
    // outside point does not. Both handlers capture this and stay subscribed, so the button must
    // raise nothing once the fixture's members are gone.
    ExtendedButton& MakeButton() {
        auto& object = MakeBox(canvas, "button", {100, 100, 200, 100});
        auto& button = object.AddComponent<ExtendedButton>();
        button.Init(audio);
        // The clip's name is what the fake audio service lists in oneShots, so "click" in a list
        // of sounds means this clip, while "click" in the events means the handler below ran.
        button.SfxClick = Platform::Audio::AudioClip::CreateSilent("click", 0.1);
        button.OnClick.Subscribe([this] { events.push_back("click"); }).Detach();
        button.OnLongPress.Subscribe([this] { events.push_back("long"); }).Detach();
        return button;
    }

    // Hands over the events so far and leaves the list empty, so the next case of a table starts
    // from nothing.
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    GameObject& canvas = MakeCanvas("canvas");
    std::shared_ptr<RecordingAudioService> audio = std::make_shared<RecordingAudioService>();
    std::vector<std::string> events;
    const Vector2 inside{150, 150};
    const Vector2 outside{500, 500};
};

TEST_F(ExtendedControlsTest, HoldingOneSecondIsALongPressAndAnEarlierReleaseIsAClick) {
    MakeButton();
    struct Case {
        double holdSeconds;
        std::vector<std::string> expected;
        std::vector<std::string> sounds;
    };
    // The limit itself counts as long: 0.95 s still gives a click with its sound, while 1.0 s
    // gives the long press alone, with no click on release and no sound.
    const std::vector<Case> cases = {
        {0.5, {"click"}, {"click"}},
        {0.95, {"click"}, {"click"}},
        {1.0, {"long"}, {}},
        {2.0, {"long"}, {}},
    };
    for (const auto& c : cases) {
        input->LongPress(inside, c.holdSeconds);
        EXPECT_EQ(TakeEvents(), c.expected) << "held " << c.holdSeconds << " s";
        // Emptied like the events; otherwise the sound of the 0.5 s case would show up again in
        // the 0.95 s case.
        EXPECT_EQ(std::exchange(audio->oneShots, {}), c.sounds) << "held " << c.holdSeconds << " s";
    }
}

TEST_F(ExtendedControlsTest, SlidingOffBeforeTheSecondCancelsTheLongPress) {
    MakeButton();
    struct Case {
        Vector2 releaseAt;
        std::vector<std::string> expected;
    };
    // Coming back and releasing on the button is still an ordinary click.
    const std::vector<Case> cases = {{inside, {"click"}}, {outside, {}}};
    for (const auto& c : cases) {
        input->Press(0, inside);
        // The pointer leaves after 30 steps, before the long press is due, and stays down for 120
        // more. A timer that kept running outside, or resumed on the way back, would add "long" to
        // the events.
        input->Step(30);
        input->MoveTo(0, outside);
        input->Step(60);
        input->MoveTo(0, c.releaseAt);
        input->Step(60);
        input->Release(0);
        input->Step();
        EXPECT_EQ(TakeEvents(), c.expected) << "released at " << c.releaseAt.x;
    }
}

TEST_F(ExtendedControlsTest, ANonInteractableButtonPlaysNoClickSound) {
    auto& button = MakeButton();
    button.SetInteractable(false);
    input->Click(inside);
    EXPECT_TRUE(audio->oneShots.empty());
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(ExtendedControlsTest, ExtraGraphicsFollowTheTintAndOnlyImagesTakeTheSwappedSprite) {
    auto& button = MakeButton();
    auto* extraImage = MakeBox(canvas, "extraImage", {0, 0, 10, 10}).GetComponent<Image>();
    // A Text has a colour and a material but no sprite, so it takes part in the tint checks and
    // must be passed over by the sprite swap.
    auto& label = GameObject::Create<RectTransform>("label", canvas).AddComponent<Platform::Render::Text>();
    button.ExtraGraphics = {extraImage, &label};
    auto colors = button.Colors();
    colors.PressedColor = {1.f, 0.f, 0.f, 1.f};
    // With a fade of zero the full tint is there after a single step; a longer fade would leave
    // the colour somewhere in between.
    colors.FadeDuration = 0.f;
    button.SetColors(colors);
    button.Materials.PressedMaterial = "glow";

    input->Press(0, inside);
    input->Step();
    EXPECT_EQ(label.Color, (Color{1.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(extraImage->Color, (Color{1.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(label.Material, "glow");
    input->Release(0);
    input->Step();
    EXPECT_EQ(label.Material, "") << "the highlighted and normal looks use the default material";

    const auto own = MakeSprite("own");
    const auto pressed = MakeSprite("pressed");
    auto* mainImage = button.MainImage();
    // The image needs its own sprite before the press, since the release has to bring back exactly
    // this one. The extra image is given none, so it returns to null.
    mainImage->Sprite = own;
    button.Transition = ExtendedTransition::SpriteSwap;
    button.SpriteState.PressedSprite = pressed;
    input->Press(0, inside);
    input->Step();
    EXPECT_EQ(mainImage->Sprite, pressed);
    EXPECT_EQ(extraImage->Sprite, pressed);
    input->Release(0);
    input->Step();
    EXPECT_EQ(mainImage->Sprite, own) << "the normal look brings back the image's own sprite";
    EXPECT_EQ(extraImage->Sprite, nullptr);
}

TEST_F(ExtendedControlsTest, AToggleShowsItsOnLookAtOnceAndTheNormalColourWhenOff) {
    auto& object = MakeBox(canvas, "toggle", {100, 100, 200, 100});
    auto& toggle = object.AddComponent<ExtendedToggle>();
    toggle.Init(audio);
    toggle.SfxClick = Platform::Audio::AudioClip::CreateSilent("tick", 0.1);
    toggle.OnColor = {0.f, 1.f, 0.f, 1.f};
    auto colors = toggle.Colors();
    // A ten second fade makes any fading show: the colour is read right after SetIsOn with no step
    // between, so it matches only if it is applied at once.
    colors.FadeDuration = 10.f;
    toggle.SetColors(colors);
    auto* image = object.GetComponent<Image>();

    toggle.SetIsOn(true);
    EXPECT_EQ(image->Color, toggle.OnColor) << "no fade";
    toggle.SetIsOn(false);
    EXPECT_EQ(image->Color, colors.NormalColor);

    input->Click(inside);
    EXPECT_TRUE(toggle.IsOn());
    // One entry, although the state changed three times: the two SetIsOn calls play nothing, and
    // the user's click plays the clip.
    EXPECT_EQ(audio->oneShots, std::vector<std::string>{"tick"});
}

TEST_F(ExtendedControlsTest, ATogglesOnTriggerIsResetWhenItLeavesTheOnLook) {
    auto& object = MakeBox(canvas, "toggle", {100, 100, 200, 100});
    // The builder defines no transition, so nothing uses up a trigger and whether one is set
    // depends on the toggle alone.
    auto controller = Platform::Anim::AnimatorController::Builder("toggle")
                          .Trigger("Normal")
                          .Trigger("Highlighted")
                          .Trigger("Pressed")
                          .Trigger("Selected")
                          .Trigger("Disabled")
                          .Trigger("On")
                          .State("Idle", 1.f, true)
                          .Build();
    auto& animator = object.AddComponent<Platform::Anim::Animator>(controller);
    auto& toggle = object.AddComponent<ExtendedToggle>();
    toggle.Transition = ExtendedTransition::Animation;

    toggle.SetIsOn(true);
    EXPECT_TRUE(animator.IsParameterSet("On"));
    // Leaving the on look has to clear its trigger as well as set the next one; a leftover "On"
    // could later pull an animator that has transitions back into the on look.
    toggle.SetIsOn(false);
    EXPECT_FALSE(animator.IsParameterSet("On"));
    EXPECT_TRUE(animator.IsParameterSet("Normal"));
}

TEST_F(ExtendedControlsTest, AnInputFieldReportsItsClickAfterItsOwnHandling) {
    auto& object = MakeBox(canvas, "field", {100, 100, 200, 100});
    auto& field = object.AddComponent<ExtendedInputField>();
    bool focusedAtClick = false;
    int clicks = 0;
    field.OnClick
        .Subscribe([&] {
            ++clicks;
            // Focus is sampled inside the handler, because a check after the click would pass
            // whichever of the two came first.
            focusedAtClick = field.IsFocused();
        })
        .Detach();
    input->Click(inside);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(focusedAtClick);
}

} // namespace
