/*
 * Wins the whole potions run through real pointer clicks, then tries the add-flask and back
 * buttons. The fixture starts in the test start scene and opens the game through a debug panel
 * option, then keeps the view and model that the tests read. For each level the model's flasks are
 * turned into plain numbers, a search finds the shortest list of pours, and each pour is played as
 * a click on the source flask and one on the target. Animations must settle between pours, because
 * the next click and the next level's field depend on the view having caught up.
 */
#include "app/GameSetup.h"
#include "app/PotionsScene.h"
#include "games/common/IGameContainer.h"
#include "games/potions/FlaskView.h"
#include "games/potions/PotionsModel.h"
#include "games/potions/PotionsView.h"
#include "platform/assets/Addressables.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/di/Context.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScriptedPointerInput.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataFolder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

using namespace Platform::Engine;
namespace Potions = Quillmoor::Fablegrove::Games::Potions;

namespace {

// Flasks as potion numbers, bottom first.
using Field = std::vector<std::vector<int>>;
using Pour = std::pair<int, int>;

// The fewest pours that sort a field, found by a breadth-first search of the test's own over the
// colour-sort rules. A sealed flask (four of one potion) is never poured from: a player cannot select it.
std::optional<std::vector<Pour>> Solve(const Field& start) {
    // A flask counts as done when empty or when it holds four equal potions, so two equal potions
    // alone are not done. The empty check comes first because the count reads the first element.
    const auto sorted = [](const std::vector<int>& flask) {
        return flask.empty() || (flask.size() == 4 && std::count(flask.begin(), flask.end(), flask[0]) == 4);
    };
    // Each field is entered once, with the pours that first reached it. As fields are visited in
    // order of pour count, that first path is also a shortest one, and the search ends because
    // there are finitely many arrangements.
    std::map<Field, std::vector<Pour>> reached = {{start, {}}};
    std::deque<Field> queue = {start};
    while (!queue.empty()) {
        const auto field = queue.front();
        queue.pop_front();
        const auto path = reached.at(field);
        if (std::all_of(field.begin(), field.end(), sorted)) {
            return path;
        }
        for (std::size_t from = 0; from < field.size(); ++from) {
            for (std::size_t to = 0; to < field.size(); ++to) {
                const auto& source = field[from];
                const auto& target = field[to];
                if (from == to || source.empty() || sorted(source) ||
                    (!target.empty() && target.back() != source.back())) {
                    continue;
                }
                // The run of equal potions on top moves as a whole or not at all. From {1,2,2}
                // onto {3,2} the group is 2 and the room is 4 - 2 = 2, so the result is {1} and
                // {3,2,2,2}; onto {3,3,2} there is room for one and the pour is skipped.
                std::size_t group = 0;
                while (group < source.size() && source[source.size() - 1 - group] == source.back()) {
                    ++group;
                }
                if (4 - target.size() < group) {
                    continue;
                }
                // The pour is made on a copy, so the source and target references into the current
                // field stay valid for the insert and for the remaining pairs.
                auto next = field;
                next[to].insert(next[to].end(), source.end() - static_cast<long>(group), source.end());
                next[from].resize(source.size() - group);
                if (reached.contains(next)) {
                    continue;
                }
                auto longer = path;
                longer.emplace_back(static_cast<int>(from), static_cast<int>(to));
                // The map takes its own copy of the field before the queue takes the original by
                // move; the other way round, the map would store a moved-from key.
                reached.emplace(next, std::move(longer));
                queue.push_back(std::move(next));
            }
        }
    }
    return std::nullopt;
}

// The game as the player meets it: a start scene, then the potions scene from the debug panel, played
// with pointer clicks through the event system on the drawn flasks.
class PotionsSceneTest : public Platform::Testing::EngineTest {
protected:
    PotionsSceneTest() {
        Platform::DebugPanel::DebugPanel::Create();
        Fablegrove::App::RegisterTemplatesAndScenes();
        // The shipped rules, from the source tree.
        Platform::Assets::Addressables::Catalogue().SetRootFolder(std::filesystem::path(__FILE__).parent_path() /
                                                                 "../../assets");
        SceneManager::LoadScene(Fablegrove::App::TestStartScene);
        StepFrames(2);
        const auto option = Platform::DebugPanel::DebugPanel::Instance()->FindOption("Potions", "Games");
        // A missing option does not stop the constructor. It leaves the view or the model null,
        // and the tests assert both before using them.
        if (option) {
            option->Invoke();
        }
        Platform::Ui::EventSystem::Current()->SetInput(input);
        StepFrames(2);
        view = FindObjectOfType<Potions::PotionsView>();
        if (auto* scene = contexts.SceneContainer(SceneManager::ActiveScene()); scene && view) {
            model = scene->Resolve<Potions::PotionsModel>();
        }
        Settle();
    }
    // The panel goes in the destructor's body, while the scene containers and the renderer are
    // still alive, since members are destroyed after it.
    ~PotionsSceneTest() override { Platform::DebugPanel::DebugPanel::Destroy(); }

    void Settle() {
        // The 600-step limit keeps an animation that never ends from hanging the test, and a null
        // view ends the wait at once.
        for (int frame = 0; view && frame < 600 && view->IsAnimating(); ++frame) {
            Step();
        }
    }

    Vector2 ScreenPointOf(int flask) const {
        const auto& transform = view->Flasks.at(static_cast<std::size_t>(flask))->GetTransform();
        return Camera::Main()->WorldToScreenPoint(transform.Position()).XY();
    }

    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 40) and (180,
    // 80) give (140, 60). The result is used as a screen point without going through a camera,
    // unlike the flasks' positions.
    static Vector2 CentreOf(const GameObject& object) {
        const auto corners = object.GetRectTransform()->GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2.f, (corners[0].y + corners[2].y) / 2.f};
    }

    // The model's field as numbers, each potion its own.
    Field CurrentField() const {
        std::map<const Potions::IPotion*, int> numbers;
        Field field;
        for (const auto& flask : model->Flasks()) {
            auto& numbered = field.emplace_back();
            for (const auto& layer : flask) {
                // Potions are told apart by pointer, and emplace returns the existing entry for
                // one already seen. Layers A, B, A become 0, 1, 0, with the numbering shared by
                // all flasks of the field.
                numbered.push_back(numbers.emplace(layer.get(), static_cast<int>(numbers.size())).first->second);
            }
        }
        return field;
    }

    Platform::Testing::TempDataFolder data;
    Platform::Di::ContextRuntime contexts{engine};
    Platform::Render::HeadlessRenderer renderer;
    // Holds on to the renderer above, so it has to be declared after it and is destroyed before
    // it.
    Platform::Render::RenderSystem rendering{renderer};
    std::shared_ptr<Platform::Ui::ScriptedPointerInput> input = std::make_shared<Platform::Ui::ScriptedPointerInput>();
    Potions::PotionsView* view = nullptr;
    std::shared_ptr<Potions::PotionsModel> model;
};

} // namespace

TEST_F(PotionsSceneTest, TheDebugPanelOpensTheGameAndClicksOnTheFlasksWinEveryLevelOfTheRun) {
    ASSERT_EQ(SceneManager::ActiveScene().Name(), Fablegrove::App::PotionsStandAloneScene);
    ASSERT_TRUE(view && model);
    const auto levels = model->MaxLevel();
    ASSERT_EQ(levels, 3);
    for (int level = 1; level <= levels; ++level) {
        ASSERT_EQ(model->CurrentLevel(), level);
        EXPECT_EQ(view->CurrentLevelText->Value, "Level " + std::to_string(level));
        // Solved afresh for each level from the field as it stands, so the test does not depend on
        // a fixed layout.
        const auto pours = Solve(CurrentField());
        ASSERT_TRUE(pours) << "level " << level;
        for (const auto& [from, to] : *pours) {
            input->Click(ScreenPointOf(from));
            // Checked straight after the click with no frame between, so a missed flask fails here
            // instead of as a puzzling wrong pour later.
            ASSERT_EQ(view->Selected(), from);
            input->Click(ScreenPointOf(to));
            Settle();
        }
        // The last pour's animation ended: the level was won, and the next one has come into view.
        Settle();
    }
    EXPECT_EQ(model->CurrentLevel(), levels);
    EXPECT_TRUE(model->IsLevelWon()) << "the run's last level stays won on the field";
}

TEST_F(PotionsSceneTest, TheBoosterButtonsWorkAndBackLeadsToTheLobby) {
    ASSERT_TRUE(view && model);
    // The count is taken before the click, because the check is for one flask more than the level
    // began with.
    const auto flasks = model->Flasks().size();
    auto* addFlask = GameObject::Find("AddFlask");
    ASSERT_NE(addFlask, nullptr);
    input->Click(CentreOf(*addFlask));
    Settle();
    EXPECT_EQ(model->Flasks().size(), flasks + 1) << "the run's free add-flask use";
    EXPECT_FALSE(view->AddFlaskButton->Interactable()) << "one added flask a level";

    auto* back = GameObject::Find("Back");
    ASSERT_NE(back, nullptr);
    input->Click(CentreOf(*back));
    StepFrames(2);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), Fablegrove::App::MainScene);
}
