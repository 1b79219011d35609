// The installers of the tutorial and the hints in a project context.
#include "board/merge/IMergeHintService.h"
#include "board/merge/MergeModel.h"
#include "economy/tutorial/ITutorialService.h"
#include "economy/tutorial/TutorialService.h"
#include "platform/assets/AssetTypes.h"
#include "platform/engine/GameObject.h"
#include "quests/books/BookInstaller.h"
#include "quests/hint/HintMonoInstaller.h"
#include "quests/hint/HintService.h"
#include "quests/quest/IQuestHintService.h"
#include "quests/quest/QuestMonoInstaller.h"
#include "quests/tutorial/TutorialInstaller.h"
#include "tests/board/merge/MergeTestSupport.h"
#include "tests/flow/network/FeatureInstallers.h"
#include "tests/framework/common/bases/ProjectContextTest.h"
#include "tests/quests/quest/QuestTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Tutorial::Testing {
namespace {

using Platform::Engine::GameObject;

// Wraps the text in an in-memory asset, so a test can hand the hints installer well-formed,
// cut-off or wrongly shaped JSON without touching the shipped file.
std::shared_ptr<const Platform::Assets::TextAsset> Settings(std::string text) {
    return std::make_shared<const Platform::Assets::TextAsset>(Platform::Assets::TextAsset{"hints.json", std::move(text)});
}

// Each test calls Register first and Load second. Load(true) stands for production and Load(false)
// for the other builds, and the tests then ask the loaded context what it has bound.
class GuidanceInstallersTest : public Fablegrove::Testing::ProjectContextTest {
protected:
    // The project context of the game's order: the foundations, the quests and books, the tutorial, the hints.
    void Register(std::shared_ptr<const Platform::Assets::TextAsset> settings) {
        // The callback holds its own copy of the shared pointer, so the asset stays alive however
        // long after Register the context is built.
        RegisterProjectContext([settings](GameObject& root, Platform::Di::ProjectContext& context) {
            // The quest foundations join the context's installer list, while the feature
            // installers below are components on its root object.
            context.Installers.push_back(std::make_shared<Quest::Testing::QuestFoundationsInstaller>());
            Network::Testing::AddFeatureFoundations(root);
            root.AddComponent<Quest::QuestMonoInstaller>();
            root.AddComponent<Books::BookInstaller>();
            root.AddComponent<TutorialInstaller>();
            // A null pointer is passed on as it is: the hints installer is present in that case
            // too and has to cope with having no settings.
            root.AddComponent<Hint::HintMonoInstaller>().SettingsJson = settings;
        });
    }

    // Captures from the start of the test, so messages written while the context loads are caught
    // as well.
    Platform::Testing::LogCapture log;
};

TEST_F(GuidanceInstallersTest, ProductionBindsTheTutorialWithItsRulesListeningFromTheStartAndTheHints) {
    Register(Settings(R"({"hintInactivityTimeout": 8, "hintCycleDelay": 3, "quickHintInactivityTimeout": 4})"));
    auto& project = Load(true);
    auto tutorial = project.Resolve<TutorialService>();
    // The cast turns the service into its interface pointer before comparing, so equal addresses
    // mean that both bindings lead to one instance.
    EXPECT_EQ(project.Resolve<ITutorialService>().get(), static_cast<ITutorialService*>(tutorial.get()));
    EXPECT_NO_THROW(tutorial->CancelWithService()) << "initialised with the context";

    // No one asked for the rules, yet the merge rule hears the board.
    project.Resolve<Merge::MergeModel>()->NotifyMerged(0, 1, {}, std::nullopt);
    // The test has resolved the service and the model but no rule. The step can be complete only
    // if loading the context had already created the merge rule and subscribed it.
    EXPECT_TRUE(tutorial->IsStepCompleted(TutorialType::MergeItems));

    // The two hint interfaces are separate types, so their pointers are compared after casting
    // both to HintService. The assertion comes first because two failed casts would both be null
    // and compare equal.
    auto boardHints = project.Resolve<Merge::IMergeHintService>();
    ASSERT_NE(dynamic_cast<Hint::HintService*>(boardHints.get()), nullptr);
    EXPECT_EQ(dynamic_cast<Hint::HintService*>(project.Resolve<Quest::IQuestHintService>().get()),
              dynamic_cast<Hint::HintService*>(boardHints.get()))
        << "one service for the board and the quest panel";
}

TEST_F(GuidanceInstallersTest, OutsideProductionNeitherIsBound) {
    Register(Settings("{}"));
    // Checks the concrete tutorial service as well as the interfaces, so a binding left under
    // either name would show.
    ExpectNothingBound<ITutorialService, TutorialService, Merge::IMergeHintService, Quest::IQuestHintService>(Load(false));
}

TEST_F(GuidanceInstallersTest, HintSettingsThatAreMissingOrCannotBeReadLeaveTheBoardWithoutHints) {
    // Three ways to have no usable settings: JSON that breaks off after a colon, valid JSON whose
    // root is an array instead of an object, and no asset at all.
    for (const auto& settings : {Settings("{\"hintInactivityTimeout\": "), Settings("[1, 2]"),
                                 std::shared_ptr<const Platform::Assets::TextAsset>()}) {
        SCOPED_TRACE(settings ? settings->Text : "none");
        // Each round gets a new runtime on the same engine, so the bindings of the round before
        // cannot answer for this one.
        runtime.reset();
        runtime.emplace(engine);
        // Cleared after the old runtime has gone; otherwise the message of an earlier round could
        // satisfy the check below.
        log.Clear();
        Register(settings);
        auto& project = Load(true);
        EXPECT_EQ(project.TryResolve<Merge::IMergeHintService>(), nullptr);
        // Bad hint settings cost the hints alone: the tutorial is still bound and the context
        // still loads.
        EXPECT_NE(project.TryResolve<ITutorialService>(), nullptr);
        EXPECT_TRUE(log.Contains("the board shows no hints"));
    }
}

TEST_F(GuidanceInstallersTest, TheShippedHintSettingsRead) {
    // Reads the real asset and checks relations instead of exact values, so the timings can be
    // tuned freely. Timeouts of 8 and 4 with a delay of 3 would pass; equal timeouts would not.
    const auto config = Platform::Json::Deserialize<Hint::HintService::Config>(
        Merge::Testing::ReadAssetText("config/hints.json"));
    EXPECT_GT(config.HintInactivityTimeout, config.QuickHintInactivityTimeout);
    EXPECT_GT(config.QuickHintInactivityTimeout, 0.f);
    EXPECT_GT(config.HintCycleDelay, 0.f);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Tutorial::Testing
