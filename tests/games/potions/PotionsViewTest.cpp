/*
 * Checks that taps, pours, undo and added flasks leave the potions views showing what the model
 * holds. Load writes rules from short level texts, registers a project context and a scene around
 * them, loads the scene and steps frames until the opening animation has ended. Taps then call the
 * views' handlers directly; the model changes at once while the views catch up over several
 * frames, so the tests look at both during an animation and after Settle. A second fixture drives
 * a single flask through its debugger, without a model or service behind it.
 */
#include "games/common/MockGameContainer.h"
#include "games/common/MockGameMonoInstaller.h"
#include "games/potions/BackgroundView.h"
#include "games/potions/FlaskRig.h"
#include "games/potions/FlaskView.h"
#include "games/potions/FlaskViewDebugger.h"
#include "games/potions/Potion.h"
#include "games/potions/PotionsModel.h"
#include "games/potions/PotionsMonoInstaller.h"
#include "games/potions/PotionsView.h"

#include "flow/network/HttpRequestService.h"
#include "framework/common/storage/DefaultJsonSerializer.h"
#include "platform/audio/SoundGenerator.h"
#include "platform/di/Context.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/framework/fakes/RecordingAudioService.h"
#include "tests/games/potions/PotionsLevelText.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Games::Potions::Testing {
namespace {

using Platform::Engine::GameObject;

// What the project context gives a potions scene: analytics, the JSON setting, the HTTP client the rules
// source is made with, and a sound service that writes down what plays.
class ProjectServices final : public Platform::Di::Installer {
public:
    explicit ProjectServices(std::shared_ptr<Fablegrove::Testing::RecordingAudioService> audio) : _audio(std::move(audio)) {}
    void InstallBindings(Platform::Di::DiContainer& container) override {
        container.Bind<Analytics::IAnalyticsService>().FromInstance(std::make_shared<Fablegrove::Testing::FakeAnalyticsService>());
        container.BindInterfacesTo<Fablegrove::Common::DefaultJsonSerializer>().AsSingle();
        container.BindInterfacesTo<Network::HttpRequestService>().AsSingle();
        container.Bind<Audio::IAudioService>().FromInstance(_audio);
    }

private:
    std::shared_ptr<Fablegrove::Testing::RecordingAudioService> _audio;
};

// A potions scene started by itself, over rules of one run given as its levels in the flask notation,
// with the view, one flask template and the background; taps go straight to the views' tap handlers.
class PotionsViewTest : public Platform::Testing::EngineTest {
protected:
    // Each text becomes the single level of its own difficulty, and the run is as long as the
    // list: two texts give the keys "0" and "1" with one level each and "levelsPerSession":2. The
    // extra text is put straight after that number, so it has to begin with a comma.
    void Load(const std::vector<std::string>& levels, const std::string& extra = "") {
        std::string rules = R"({"potions":[{"primaryColor":"red"},{"primaryColor":"blue"},{"primaryColor":"lime"}],"levels":{)";
        for (std::size_t i = 0; i < levels.size(); ++i) {
            rules += (i ? "," : "") + ("\"" + std::to_string(i) + "\":[" + LevelJson(levels[i]) + "]");
        }
        rules += R"(},"levelsPerSession":)" + std::to_string(levels.size()) + extra + "}";
        auto asset = std::make_shared<const Platform::Assets::TextAsset>(Platform::Assets::TextAsset{"potions", rules});
        // The factories below hold shared pointers of their own and not the fixture, so they do
        // not depend on its lifetime.
        auto audioService = audio;
        Platform::Engine::Templates::Register(Platform::Di::ContextRuntime::DefaultProjectContextAddress, [audioService] {
            auto root = GameObject::CreateDetached("ProjectContext");
            root->AddComponent<Platform::Di::ProjectContext>().Installers = {std::make_shared<ProjectServices>(audioService)};
            return root;
        });
        Platform::Engine::SceneManager::RegisterScene("Potions", [asset](Platform::Engine::Scene&) {
            auto& context = GameObject::Create("SceneContext");
            context.AddComponent<Platform::Di::SceneContext>();
            context.AddComponent<Common::MockGameMonoInstaller>();
            context.AddComponent<PotionsMonoInstaller>().PotionsConfig = asset;
            auto& background = GameObject::Create("Background").AddComponent<BackgroundView>();
            auto& game = GameObject::Create("Potions");
            auto& field = GameObject::Create("Flasks", game);
            auto& flask = FlaskRig::Build(field);
            const Platform::Audio::SoundGenerator sounds;
            flask.SfxFill = sounds.Pop();
            flask.SfxRollOver = sounds.Chime();
            auto& view = game.AddComponent<PotionsView>();
            view.Root = &field.GetTransform();
            // One flask is enough: the view adds to this list as a level needs more, and the tests
            // reach flask 1 and on through it.
            view.Flasks = {&flask};
            view.Background = &background;
            view.SfxPick = sounds.Click();
            auto& label = GameObject::Create("Level", game).AddComponent<Platform::Render::Text>();
            view.CurrentLevelText = &label;
        });
        Platform::Engine::SceneManager::LoadScene("Potions");
        auto* scene = runtime.SceneContainer(Platform::Engine::SceneManager::ActiveScene());
        model = scene->Resolve<PotionsModel>();
        games = std::dynamic_pointer_cast<Common::MockGameContainer>(scene->Resolve<Common::IGameContainer>());
        // Subscribed before the first frame, so that a level lost from its start is counted too. A
        // second Load does not set the count back.
        completed = games->LevelCompleted.Subscribe([this] { ++completions; });
        view = Platform::Engine::FindObjectOfType<PotionsView>();
        // The views start on the first frame.
        Step();
        Settle();
    }

    // Runs frames until no animation runs.
    void Settle() {
        // The limit turns an animation that never ends into a failed assertion below instead of a
        // hang.
        for (int frame = 0; frame < 600 && view->IsAnimating(); ++frame) {
            Step();
        }
        ASSERT_FALSE(view->IsAnimating());
    }

    FlaskView& Flask(int index) const { return *view->Flasks.at(static_cast<std::size_t>(index)); }

    void Tap(int index) {
        auto& flask = Flask(index);
        // The handler is given the sealed state as the view shows it, not as the model holds it.
        flask.FlaskClicked(flask.IsShownSealed());
    }
    void TapBackground() { FindBackground().BackgroundClicked(); }
    static BackgroundView& FindBackground() { return *Platform::Engine::FindObjectOfType<BackgroundView>(); }

    // The model's flasks in the flask notation.
    std::string ModelText() const {
        std::string text;
        const auto& potions = PotionsText();
        for (std::size_t i = 0; i < model->Flasks().size(); ++i) {
            // A bar stands between flasks and none is added at the end, so a closing bar means one
            // more, empty flask: four A and two empty flasks read "AAAA||".
            text += i ? "|" : "";
            for (const auto& layer : model->Flasks()[i]) {
                text += potions(layer);
            }
        }
        return text;
    }
    std::function<char(const std::shared_ptr<const IPotion>&)> PotionsText() const {
        // The rules' potions are red, blue and lime, in that order.
        return [](const std::shared_ptr<const IPotion>& potion) {
            const auto color = potion->PrimaryColor();
            // Turns the colour back into a letter: red gives A through its red part, blue gives B,
            // and what has neither above 0.5 counts as C, as lime does.
            return color.r > 0.5f ? 'A' : (color.b > 0.5f ? 'B' : 'C');
        };
    }

    // Every active flask view shows its model flask, at rest and unselected where it belongs.
    void ExpectViewsShowTheModel() const {
        const auto& flasks = model->Flasks();
        int active = 0;
        for (const auto& ref : view->Flasks) {
            active += ref->GetGameObject().ActiveSelf() ? 1 : 0;
        }
        // The list can hold inactive flasks, so only active ones are counted. A mismatch stops the
        // method here, before the loop pairs view i with model flask i.
        ASSERT_EQ(active, static_cast<int>(flasks.size()));
        for (std::size_t i = 0; i < flasks.size(); ++i) {
            auto& flask = Flask(static_cast<int>(i));
            for (std::size_t layer = 0; layer < 4; ++layer) {
                // Places above the filling must show nothing: for "AB", layers 0 and 1 hold A and
                // B, and layers 2 and 3 are null.
                EXPECT_EQ(flask.ShownPotions()[layer], layer < flasks[i].size() ? flasks[i][layer] : nullptr)
                    << "flask " << i << " layer " << layer;
            }
            EXPECT_EQ(flask.FilledTo(), static_cast<int>(flasks[i].size())) << i;
            EXPECT_EQ(flask.IsShownSealed(), FlaskView::IsSealed(flasks[i])) << i;
        }
    }

    std::shared_ptr<Fablegrove::Testing::RecordingAudioService> audio =
        std::make_shared<Fablegrove::Testing::RecordingAudioService>();
    Platform::Di::ContextRuntime runtime{engine};
    std::shared_ptr<PotionsModel> model;
    std::shared_ptr<Common::MockGameContainer> games;
    PotionsView* view = nullptr;
    int completions = 0;
    Platform::Core::Subscription completed;
};

TEST_F(PotionsViewTest, TwoTapsPourAndEveryOtherTapMovesOrClearsTheSelection) {
    struct Case {
        const char* name;
        const char* level;
        // Flask indexes; -1 is the background.
        std::vector<int> taps;
        // Compared straight after the last tap, before another frame runs, since a tap changes the
        // selection at once.
        int selected;
        const char* after;
        // Number of one-shot sounds, one for each time a flask is selected. A pour leaves it at 1,
        // so the pour itself adds none.
        std::size_t picks;
    };
    // Every level here ends with an empty flask; without it, "AB|BA" would be lost from its start.
    // In the refused pour, tap 0 selects "AB", whose B does not go onto the A of flask 1, so the
    // selection moves there with a second pick sound. With the empty flask, tap 2 selects it, and
    // tap 0 finds nothing to pour and selects flask 0 instead.
    const std::vector<Case> cases = {
        {"a second tap on the selected flask lets it go", "AB|BB|", {0, 0}, -1, "AB|BB|", 1},
        {"a tap on another flask pours onto it", "AB|BB|", {0, 1}, -1, "A|BBB|", 1},
        {"a refused pour moves the selection to the tapped flask", "AB|BA|", {0, 1}, 1, "AB|BA|", 2},
        {"a sealed flask is never selected", "CCCC|AB|", {0}, -1, "CCCC|AB|", 0},
        {"a sealed flask takes the selection away without a pour", "CCCC|AC|", {1, 0}, -1, "CCCC|AC|", 1},
        {"a tap on the background lets the selection go", "AB|BB|", {0, -1}, -1, "AB|BB|", 1},
        {"a tap on the background with nothing selected", "AB|BB|", {-1}, -1, "AB|BB|", 0},
        {"an empty flask can be selected but pours nothing", "AB|B|", {2, 0}, 0, "AB|B|", 2},
    };
    for (const auto& c : cases) {
        Load({c.level});
        // The recorder is shared by all cases and loading may have played something too, so
        // counting starts here.
        audio->oneShots.clear();
        for (const int tap : c.taps) {
            if (tap < 0) {
                TapBackground();
            } else {
                Tap(tap);
            }
        }
        EXPECT_EQ(view->Selected(), c.selected) << c.name;
        Settle();
        EXPECT_EQ(ModelText(), c.after) << c.name;
        EXPECT_EQ(audio->oneShots.size(), c.picks) << c.name;
        for (int i = 0; i < static_cast<int>(model->Flasks().size()); ++i) {
            EXPECT_EQ(Flask(i).IsSelected(), i == c.selected) << c.name << ", flask " << i;
        }
        ExpectViewsShowTheModel();
    }
}

TEST_F(PotionsViewTest, APourAnimatesToTheModelAndTheLevelIsCheckedOnlyAfterIt) {
    // Flask 1 holds the last A for flask 0, so one pour wins the first level; the second text is
    // there to be loaded after it.
    Load({"AAA|A|", "AB|BA|"});
    const auto home = Flask(1).GetTransform().Position();
    Tap(1);
    Tap(0);
    EXPECT_EQ(ModelText(), "AAAA||") << "the model pours at once";
    EXPECT_TRUE(view->IsAnimating());
    EXPECT_EQ(Flask(0).FilledTo(), 3) << "the target fills once the source is over it";
    // Twenty frames take the pour far enough for the target to be full, but not to its end: the
    // source is still away from its place and the level is not yet checked.
    StepFrames(20);
    EXPECT_EQ(Flask(0).FilledTo(), 4);
    EXPECT_NE(Flask(1).GetTransform().Position(), home) << "the source flask goes over the target";
    EXPECT_EQ(completions, 0) << "no check while the pour runs";
    EXPECT_EQ(audio->SoundNames(), std::vector<std::string>{"sfx/pop then sfx/chime"})
        << "the target is sealed: the fill sound, then the seal's";

    Settle();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(model->CurrentLevel(), 2) << "the stand-alone container lets the next level load at once";
    // The first Settle ends with the pour and its check; this one runs out whatever the new level
    // starts.
    Settle();
    EXPECT_EQ(ModelText(), "AB|BA|");
    ExpectViewsShowTheModel();
    EXPECT_EQ(view->GetComponent<PotionsView>()->CurrentLevelText->Value, "Level 2");
}

TEST_F(PotionsViewTest, ATapDuringAPourEndsItAtOnceAndSelectsTheTappedFlask) {
    Load({"AB|BB|C"});
    const auto home = Flask(0).GetTransform().Position();
    Tap(0);
    Tap(1);
    StepFrames(25);
    ASSERT_TRUE(view->IsAnimating());
    // The model already holds A|BBB|C, so ending the pour means bringing the views to that state
    // without further frames. The tap is not used up by this: it also selects flask 2.
    Tap(2);
    EXPECT_FALSE(view->IsAnimating());
    EXPECT_EQ(view->Selected(), 2);
    EXPECT_EQ(Flask(0).GetTransform().Position(), home) << "the source is back in its place";
    EXPECT_FALSE(Flask(0).IsSelected());
    ExpectViewsShowTheModel();

    // An undo shows at once.
    view->UndoAction();
    // The undo takes back the pour whose animation was cut short, so cutting it short did not drop
    // it from what can be undone.
    EXPECT_EQ(ModelText(), "AB|BB|C");
    EXPECT_FALSE(view->IsAnimating());
    ExpectViewsShowTheModel();
}

TEST_F(PotionsViewTest, WhileAnAddedFlaskAppearsATapEndsItAndOnlyMovesTheSelection) {
    Load({"AB|AB|BB"}, R"(,"addFlaskUsesPerLevel":2)");
    // Three flasks and two that may be added make five places, so the scale is 8 / 5 = 1.6.
    EXPECT_FLOAT_EQ(view->Root->LocalScale().x, 8.f / 5.f) << "rows of 3 with room for the flasks to come";
    Tap(0);
    view->AddFlask();
    ASSERT_TRUE(view->IsAnimating());
    StepFrames(3);
    Tap(2); // flask 0's B could go onto flask 2's B
    EXPECT_FALSE(view->IsAnimating());
    EXPECT_EQ(view->Selected(), 2);
    EXPECT_EQ(ModelText(), "AB|AB|BB|");
    // The row grows to four, but with one use left there are again 4 + 1 = 5 places, so the scale
    // stays the same.
    EXPECT_EQ(view->FlasksInRow(), std::vector<std::int32_t>{4});
    EXPECT_FLOAT_EQ(view->Root->LocalScale().x, 8.f / 5.f) << "room for the one still to come";
    ExpectViewsShowTheModel();

    // The new flask was made while the first one was selected, and still rests at its own size.
    Tap(3);
    TapBackground();
    // A size taken over from the selected flask would show here as a scale other than one.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Flask(i).GetTransform().LocalScale(), Platform::Engine::Vector3::One()) << i;
    }
}

TEST_F(PotionsViewTest, ALevelLostFromItsStartIsReportedOnceItHasComeIntoView) {
    Load({"AB|BA"});
    // With B and A on top and no empty flask there is no pour to make. The one completion came
    // during Load, without a tap.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(view->FlasksInRow(), std::vector<std::int32_t>{2});
    EXPECT_FLOAT_EQ(view->Root->LocalScale().x, 2.f);
    ExpectViewsShowTheModel();
}

// One flask by itself, as the flask debugger drives it: what it shows at once, animated, and cut short.
class FlaskViewDebuggerTest : public Platform::Testing::EngineTest {
protected:
    FlaskView& flask = FlaskRig::Build(GameObject::Create("Field"));
    FlaskViewDebugger& debugger = flask.GetGameObject().AddComponent<FlaskViewDebugger>();
    std::shared_ptr<const IPotion> red = std::make_shared<Potion>("red", "#FF8080");
    std::shared_ptr<const IPotion> blue = std::make_shared<Potion>("blue", "#8080FF");
};

TEST_F(FlaskViewDebuggerTest, AFlaskShowsItsLayersAtOnceOrAnimatedAndCutShort) {
    Step();
    debugger.PotionColors = {red, red, blue};
    debugger.UpdateFlask();
    EXPECT_EQ(flask.FilledTo(), 3);
    EXPECT_EQ(flask.ShownPotions()[2], blue);

    // Pouring away, the flask keeps its colours until it has emptied; cut short, it shows the end at once.
    debugger.PotionColors = {red};
    // Goes from three layers to one. Ten frames later the flask is tipped but the blue of layer 2
    // is still shown, so the colours are not cleared when the pour starts.
    debugger.UpdateFlaskAnimated();
    StepFrames(10);
    EXPECT_NE(flask.GetTransform().LocalRotation(), 0.f) << "tipped to pour";
    EXPECT_EQ(flask.ShownPotions()[2], blue);
    debugger.Cancel();
    // Cancel brings the shown layers to their end state within the call, with no frame between;
    // the rotation is looked at after one more frame.
    EXPECT_EQ(flask.ShownPotions()[1], nullptr);
    Step();
    EXPECT_EQ(flask.GetTransform().LocalRotation(), 0.f) << "upright again";

    // Filling up to four of one potion seals it: the sections take the potion's body, the line its surface.
    debugger.PotionColors = {red, red, red, red};
    debugger.UpdateFlaskAnimated();
    // Ninety frames are enough for the three missing layers and for the cork to appear.
    StepFrames(90);
    EXPECT_TRUE(flask.IsShownSealed());
    auto* skeleton = flask.GetComponent<Platform::Anim::SkeletonAnimation>()->GetSkeleton();
    EXPECT_EQ(skeleton->FindSlot("color_4_2")->Color, red->PrimaryColor());
    EXPECT_EQ(skeleton->FindSlot(FlaskView::ColorLineSlotName)->Color, red->SecondaryColor());
    auto* cork = flask.GetTransform().Find("Cork")->GetGameObject().GetComponent<Platform::Render::SpriteRenderer>();
    EXPECT_FLOAT_EQ(cork->Color.a, 1.f) << "the cork is on";
}

} // namespace
} // namespace Quillmoor::Fablegrove::Games::Potions::Testing
