/*
 * Checks where a click or a typed character ends up when something stands in its way: a mask that
 * passes clicks on, a label whose links open addresses, and a validator that filters typed
 * pictographs. The mask tests read one trace of events in the order they happened, the link tests
 * swap the process-wide URL opener for one that records, and the validator tests feed in UTF-16
 * units. A replaced opener has to be put back before the things it captures go away.
 */
#include "framework/common/ui/MaskDispatcher.h"
#include "framework/common/ui/NoRenderingGraphic.h"
#include "framework/common/ui/TextLinkOpener.h"
#include "framework/common/ui/TextSpriteValidator.h"
#include "platform/core/OpenUrl.h"
#include "platform/engine/Camera.h"
#include "platform/render/Text.h"
#include "tests/platform/ui/UiFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace Quillmoor::Fablegrove::Common;
using namespace Platform::Engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MaskDispatcherTest : public Platform::Testing::UiTest {
protected:
    MaskDispatcherTest() {
        // The mask lies in front of everything, as a focus overlay does.
        auto& overlay = MakeCanvas("overlay", 10);
        auto& maskObject = GameObject::Create<RectTransform>("mask", overlay);
        auto* rect = maskObject.GetRectTransform();
        // Anchors and pivot at zero with a size of 1000 by 1000 make the mask cover 0 to 1000 on
        // both axes, which takes in every point the mask tests click.
        rect->SetAnchors(Vector2::Zero(), Vector2::Zero());
        rect->SetPivot(Vector2::Zero());
        rect->SetSizeDelta({1000, 1000});
        maskObject.AddComponent<NoRenderingGraphic>();
        mask = &maskObject.AddComponent<MaskDispatcher>();
        // The mask writes to the same trace as the probed boxes, so a single list shows the order
        // between them.
        mask->OnMisclick.Subscribe([this] { trace.push_back("mask:Misclick"); }).Detach();
        mask->OnTargetClick.Subscribe([this] { trace.push_back("mask:TargetClick"); }).Detach();
        Probe(target);
        Probe(other);
    }

    // These initialisers run before the constructor body, so the canvas and both boxes exist when
    // the body probes them.
    GameObject& canvas = MakeCanvas("canvas");
    GameObject& target = MakeBox(canvas, "target", {100, 100, 100, 100});
    GameObject& other = MakeBox(canvas, "other", {300, 100, 100, 100});
    MaskDispatcher* mask = nullptr;
};

TEST_F(MaskDispatcherTest, OnlyTheTargetGetsTheClickThroughTheMask) {
    mask->Target = &target;
    // This point lies in the other box (x 300 to 400), which is probed, so a click passed on to it
    // would show in the trace.
    input->Click({350, 150});
    EXPECT_THAT(TakeTrace({"Enter", "Exit"}), ElementsAre("mask:Misclick")) << "nothing reaches the other box";

    input->Click({150, 150});
    // A hit on the target still reports a misclick first; then the target gets its click, and the
    // mask reports the target click last.
    EXPECT_THAT(TakeTrace({"Enter", "Exit"}), ElementsAre("mask:Misclick", "target:Click", "mask:TargetClick"));
}

TEST_F(MaskDispatcherTest, ATargetThatDoesNotHandleClicksGivesNoTargetClick) {
    // This box is not probed, so it has nothing that handles a click, and being the target is not
    // enough for a target click.
    auto& plain = MakeBox(canvas, "plain", {500, 100, 100, 100});
    mask->Target = &plain;
    input->Click({550, 150});
    EXPECT_THAT(TakeTrace({"Enter", "Exit"}), ElementsAre("mask:Misclick"));
}

TEST_F(MaskDispatcherTest, WithoutATargetEverythingUnderThePointerButTheMaskGetsTheClick) {
    // A child covering the same area as the target, so both lie under (150, 150). Each gets the
    // click, the front one first, and no target click is reported.
    auto& onTop = MakeBox(target, "onTop", {0, 0, 100, 100});
    Probe(onTop);
    input->Click({150, 150});
    EXPECT_THAT(TakeTrace({"Enter", "Exit"}), ElementsAre("mask:Misclick", "onTop:Click", "target:Click"))
        << "one misclick: the mask does not dispatch to itself again";
}

TEST_F(MaskDispatcherTest, AMaskTargetingItselfHandsTheClickOnOnce) {
    // The mask handles clicks itself, so a dispatch to it could go round without end; the trace
    // shows a single round.
    mask->Target = &mask->GetGameObject();
    input->Click({150, 150});
    EXPECT_THAT(TakeTrace({"Enter", "Exit"}), ElementsAre("mask:Misclick", "mask:TargetClick"));
}

class TextLinkOpenerTest : public Platform::Testing::UiTest {
protected:
    TextLinkOpenerTest() {
        // The replacement captures this, so the destructor must restore the saved opener.
        // Returning true reports the address as opened.
        _previous = Platform::Core::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        auto& object = MakeBox(canvas, "label", {0, 0, 600, 100});
        // MakeBox gives the object an Image too; switching it off leaves the Text as the enabled
        // graphic.
        object.GetComponent<Platform::Render::Image>()->SetEnabled(false);
        label = &object.AddComponent<Platform::Render::Text>();
        opener = &object.AddComponent<TextLinkOpener>();
        // The camera belongs to its game object, so the shared pointer gets a deleter that does
        // nothing; the default one would delete the component as well.
        opener->Init(std::shared_ptr<Camera>(&cameraObject.AddComponent<Camera>(), [](Camera*) {}));
    }
    ~TextLinkOpenerTest() override { Platform::Core::SetUrlOpener(std::move(_previous)); }

    // Puts a link where the renderer would have drawn it.
    void ShowLink(std::string id) {
        // One link at a time, over x 100 to 200: a click at 150 hits it, and one at 400 is still
        // on the label but beside the link.
        label->LinkRegions.clear();
        label->LinkRegions.push_back({std::move(id), Rect(100, 0, 100, 100)});
    }

    GameObject& canvas = MakeCanvas("canvas");
    GameObject& cameraObject = GameObject::Create("camera");
    Platform::Render::Text* label = nullptr;
    TextLinkOpener* opener = nullptr;
    std::vector<std::string> opened;

private:
    Platform::Core::UrlOpener _previous;
};

TEST_F(TextLinkOpenerTest, AClickOnALinkOpensItAndAClickBesideItOpensNothing) {
    ShowLink("https://example.org/terms");
    input->Click({400, 50});
    EXPECT_THAT(opened, IsEmpty());
    input->Click({150, 50});
    EXPECT_THAT(opened, ElementsAre("https://example.org/terms"));
}

TEST_F(TextLinkOpenerTest, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* link;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"https://example.org/a?b=c", true},
        {"HTTP://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"-https://example.org", false},
        {"example.org", false},
    };
    for (const auto& c : cases) {
        ShowLink(c.link);
        opened.clear();
        input->Click({150, 50});
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.link;
    }
}

TEST_F(TextLinkOpenerTest, WithoutACameraNothingOpens) {
    // A second Init replaces the camera given in the constructor, so the link and the click are
    // good and the camera is all that is missing.
    opener->Init(nullptr);
    ShowLink("https://example.org");
    input->Click({150, 50});
    EXPECT_THAT(opened, IsEmpty());
}

TEST(OpenUrlTest, TheSystemOpenerRefusesWhatWouldReadAsAnOption) {
    // This calls the system opener itself and not a recording one, so the strings here must be
    // ones it refuses.
    EXPECT_FALSE(Platform::Core::OpenUrlWithSystem(""));
    EXPECT_FALSE(Platform::Core::OpenUrlWithSystem("--help"));
}

TEST(OpenUrlTest, AReplacedOpenerGetsTheAddressAsOneArgument) {
    std::vector<std::string> seen;
    auto previous = Platform::Core::SetUrlOpener([&seen](const std::string& url) {
        seen.push_back(url);
        return false;
    });
    // A shell would act on the characters ; & $ and the brackets, so they show that the address
    // arrives unchanged. The false from the replacement comes back through OpenUrl. EXPECT carries
    // on after a failure, so the restore below is still reached.
    EXPECT_FALSE(Platform::Core::OpenUrl("https://example.org/?q=a;b&c=$(x)"));
    Platform::Core::SetUrlOpener(std::move(previous));
    EXPECT_THAT(seen, ElementsAre("https://example.org/?q=a;b&c=$(x)"));
}

// Types UTF-16 units one by one the way the field does and returns the text.
std::u16string Type(TextSpriteValidator& validator, std::u16string typed) {
    // A result of zero means there is nothing to insert. For U+1F600 the high half 0xD83D gives
    // zero and is held back; on the low half 0xDE00 the validator itself inserts 0xD83D at 0 and
    // moves pos to 1, then returns 0xDE00, which goes in at 1 and leaves pos at 2.
    std::u16string text;
    int pos = 0;
    for (const char16_t ch : typed) {
        if (const char16_t result = validator.Validate(text, pos, ch)) {
            text.insert(static_cast<std::size_t>(pos), 1, result);
            ++pos;
        }
    }
    return text;
}

TEST(TextSpriteValidatorTest, PictographsPassOnlyWhenTheSpriteSetHasThem) {
    TextSpriteValidator validator;
    auto sprites = std::make_shared<TextSpriteSet>();
    sprites->CodePoints = {U'\U0001F600'};
    validator.SpriteAsset = sprites;
    struct Case {
        std::u16string typed;
        std::u16string expected;
    };
    // The one validator serves all cases, so a held high half must be used up or dropped with its
    // pair. The last case shows this: the second 0xDE00 finds no high half waiting and is dropped,
    // where a stale one would have made a second pictograph.
    const std::vector<Case> cases = {
        {u"a", u"a"},
        {u"\U0001F600", u"\U0001F600"},
        {u"\U0001F601", u""},
        {u"x\U0001F601y\U0001F600", u"xy\U0001F600"},
        {std::u16string(1, char16_t{0xDC00}), u""},
        {u"\U0001F600" + std::u16string(1, char16_t{0xDE00}), u"\U0001F600"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Type(validator, c.typed), c.expected) << c.typed.size() << " units";
    }
}

TEST(TextSpriteValidatorTest, AKeptPairInsertsItsHighHalfAtTheCaret) {
    TextSpriteValidator validator;
    auto sprites = std::make_shared<TextSpriteSet>();
    sprites->CodePoints = {U'\U0001F600'};
    validator.SpriteAsset = sprites;
    std::u16string text = u"ab";
    int pos = 1;
    const std::u16string pair = u"\U0001F600";
    // The first half only returns zero. The second puts the high half between a and b and moves
    // the caret from 1 to 2, where the caller is then expected to insert the returned low half.
    EXPECT_EQ(validator.Validate(text, pos, pair[0]), 0);
    EXPECT_EQ(validator.Validate(text, pos, pair[1]), pair[1]);
    EXPECT_EQ(text, std::u16string(u"a") + pair[0] + u"b");
    EXPECT_EQ(pos, 2);
}

} // namespace
