/*
 * Checks how an icon view loads a sprite by address, shows it on its image and gives it back when
 * it is replaced, cleared or destroyed. Each test sets an address, steps the engine so that the
 * load can proceed, then compares the image with what the fake provider still counts as held. The
 * fixture also records the name of each sprite announced by IconLoaded, which shows the order of
 * arrivals and that failures announce nothing.
 */
#include "framework/common/bases/IconView.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/render/Image.h"
#include "tests/framework/common/AssetViewFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Quillmoor::Fablegrove::Common;
using namespace Platform::Engine;
using Platform::Core::ConsoleLevel;
using Platform::Render::Image;
using Platform::Render::Sprite;

namespace {

class IconViewTest : public Quillmoor::Fablegrove::Testing::AssetViewTest {
protected:
    IconViewTest() : image(GameObject::Create("Image").AddComponent<Image>()), view(CreateView<IconView>("Icon")) {
        for (const std::string name : {"Coin", "Gem", "Star"}) {
            Catalogue().RegisterSprite("Icons/" + name, [name] {
                auto sprite = std::make_shared<Sprite>();
                sprite->Name = name;
                return sprite;
            });
        }
        view.Icon = &image;
        // The handler reads the name through view.Sprite(), so the view has to hold the new sprite
        // before it raises IconLoaded.
        subscription = view.IconLoaded.Subscribe([this] { loaded.push_back(view.Sprite()->Name); });
    }

    std::string Shown() const { return image.Sprite ? image.Sprite->Name : std::string(); }
    int Held(const std::string& name) const { return provider->Held("Icons/" + name); }
    // Long enough for every back-off wait of a load (about 8 s with five attempts).
    void StepThroughRetries() { StepFrames(150, 0.1); }

    Image& image;
    IconView& view;
    std::vector<std::string> loaded;
    // Declared after the vector that its handler writes to, so it is destroyed before that vector.
    Platform::Core::Subscription subscription;
};

} // namespace

TEST_F(IconViewTest, ShowsTheLoadedSpriteAndReleasesTheOneItReplaces) {
    view.SetData("Icons/Coin");
    EXPECT_TRUE(view.IsLoading());
    Step();
    EXPECT_EQ(Shown(), "Coin");
    EXPECT_EQ(view.Sprite(), image.Sprite);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Coin"}));

    // The old icon stays until the new one arrives, then goes back.
    view.SetIcon("Icons/Gem");
    EXPECT_EQ(Shown(), "Coin");
    Step();
    EXPECT_EQ(Shown(), "Gem");
    EXPECT_EQ(Held("Coin"), 0);
    EXPECT_EQ(Held("Gem"), 1);

    // An empty address starts no load. The image is cleared and the sprite released within the
    // call, without a step.
    view.SetData("");
    EXPECT_EQ(image.Sprite, nullptr);
    EXPECT_EQ(view.Sprite(), nullptr);
    EXPECT_EQ(Held("Gem"), 0);
    EXPECT_FALSE(view.IsLoading());
}

TEST_F(IconViewTest, ANewerRequestCancelsTheOlderOneAndALateResultIsNeverShown) {
    view.SetData("Icons/Coin");
    view.SetData("Icons/Gem");
    StepFrames(2);
    EXPECT_EQ(Shown(), "Gem");
    // Both requests were made before the first step, so the older one was cancelled before the
    // provider was asked for anything.
    EXPECT_EQ(provider->Attempts("Icons/Coin"), 0);

    // A listener that moves the view on when a sprite arrives: that sprite is released, never shown.
    auto moveOn = view.IconLoaded.Subscribe([this] {
        // Only Coin moves the view on. Without this check the arrival of Star would request Star
        // again.
        if (view.Sprite()->Name == "Coin") {
            view.SetData("Icons/Star");
        }
    });
    view.SetData("Icons/Coin");
    Step();
    EXPECT_EQ(image.Sprite, nullptr);
    EXPECT_EQ(Held("Coin"), 0);
    Step();
    EXPECT_EQ(Shown(), "Star");
    // Coin is in the list although the image did not keep it: the event went out first, and the
    // listener's new request then had the sprite released.
    EXPECT_EQ(loaded, (std::vector<std::string>{"Gem", "Coin", "Star"}));
}

TEST_F(IconViewTest, FailedAttemptsAreRetriedAndAFinalFailureIsLoggedWithTheImageLeftEmpty) {
    Platform::Testing::LogCapture log;
    provider->FailNextLoads("Icons/Gem", 2);
    view.SetData("Icons/Gem");
    StepThroughRetries();
    EXPECT_EQ(Shown(), "Gem");
    // Two failures and one success make three attempts. A failure that is retried leaves no line
    // in the log.
    EXPECT_EQ(provider->Attempts("Icons/Gem"), 3);
    EXPECT_TRUE(log.Lines().empty());

    // 100 is far more than the view will try, so each attempt fails. The count checked below stops
    // at MaxRetriesCount, which therefore includes the first attempt.
    provider->FailNextLoads("Icons/Coin", 100);
    view.SetData("Icons/Coin");
    StepThroughRetries();
    EXPECT_EQ(provider->Attempts("Icons/Coin"), ExpBackoffTools::MaxRetriesCount);
    EXPECT_EQ(image.Sprite, nullptr);
    EXPECT_FALSE(view.IsLoading());
    EXPECT_EQ(log.Count(ConsoleLevel::Error, "Icons/Coin"), 1u);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Gem"}));
}

TEST_F(IconViewTest, DestroyingTheViewEndsItsLoadSilentlyAndGivesTheSpriteBack) {
    Platform::Testing::LogCapture log;
    view.SetData("Icons/Coin");
    Step();
    Destroy(view.GetGameObject());
    EXPECT_EQ(image.Sprite, nullptr);
    EXPECT_EQ(Held("Coin"), 0);

    // Destroyed during a back-off wait: no further attempt.
    auto& waiting = CreateView<IconView>("Waiting");
    waiting.Icon = &image;
    provider->FailNextLoads("Icons/Gem", 1);
    waiting.SetData("Icons/Gem");
    // This step makes the one attempt that fails, so the view is destroyed while it waits to try
    // again.
    Step();
    Destroy(waiting.GetGameObject());
    StepThroughRetries();
    EXPECT_EQ(provider->Attempts("Icons/Gem"), 1);
    EXPECT_EQ(image.Sprite, nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(IconViewTest, WithoutAnImageNothingIsLoaded) {
    view.Icon = nullptr;
    view.SetData("Icons/Coin");
    Step();
    EXPECT_FALSE(view.IsLoading());
    EXPECT_EQ(provider->Attempts("Icons/Coin"), 0);
}

TEST_F(IconViewTest, ACloneHasTheImageButNothingTheOriginalLoaded) {
    view.SetData("Icons/Coin");
    Step();
    // The clone is made while the original shows Coin and is loading Gem, so a copied handle or a
    // copied load would both show up in the checks below.
    view.SetIcon("Icons/Gem");

    auto& copy = *Templates::Instantiate(view.GetGameObject()).GetComponent<IconView>();
    EXPECT_EQ(copy.Icon.Get(), &image) << "the image outside the template stays the target";
    EXPECT_EQ(copy.Sprite(), nullptr);
    EXPECT_FALSE(copy.IsLoading());
    // The fixture's handler belongs to the original view and is not carried over to the clone.
    EXPECT_FALSE(copy.IconLoaded.HasHandlers());

    Destroy(copy.GetGameObject());
    Step();
    EXPECT_EQ(Shown(), "Gem") << "the original's load goes on";
    // Coin went back once, when Gem replaced it in the original.
    EXPECT_EQ(Held("Coin"), 0);
    EXPECT_EQ(Held("Gem"), 1) << "the clone gave back nothing it did not hold";
}
