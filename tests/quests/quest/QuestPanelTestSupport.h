#pragma once

#include "economy/balance/BalanceModel.h"
#include "economy/balance/CurrencyConfig.h"
#include "economy/hud/HudModel.h"
#include "framework/screenlocation/ScreenLocationService.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Image.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "quests/books/BookModel.h"
#include "quests/quest/GoalView.h"
#include "quests/quest/IQuestHintService.h"
#include "quests/quest/QuestModel.h"
#include "quests/quest/QuestPanelView.h"
#include "quests/quest/QuestService.h"
#include "quests/quest/QuestView.h"
#include "tests/board/merge/FakeMergeService.h"
#include "tests/economy/merge/BoardScreenTestSupport.h"
#include "tests/quests/quest/QuestTestSupport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmoor::Fablegrove::Quest::Testing {

// The hints as the quest panel sees them: the test announces hints; schedules and cancels are noted.
class FakeQuestHintService final : public IQuestHintService {
public:
    void ScheduleHint() override { calls.emplace_back("schedule"); }
    void CancelHint() override { calls.emplace_back("cancel"); }
    std::vector<std::string> calls;
};

// The quest panel on the board screen: the board view with its cells and item views on the board fixture's
// canvas, the real quest model and delivery service (the board actions a fake on the board's model, the
// server a fake that keeps its callbacks), the screen anchors, the hints (unless a test goes without) and a
// panel of cards built in code, along the top of the screen.
class QuestPanelTest : public Merge::Testing::BoardScreenTest {
protected:
    // The card's animations: "complete" and "disappear" take this long, the light and the reward's effect
    // half of it.
    static constexpr float AnimationSeconds = 0.3f;
    static constexpr float CardSize = 200.f;

    explicit QuestPanelTest(bool withHints = true) {
        Balance::CurrencyConfig hard;
        hard.SetDefaultValue(10);
        balance->SetBalanceConfig({{Balance::CurrencyType::Hard, hard}, {Balance::CurrencyType::Dust, {}}});
        questService->Common::AService::Inject(analytics);
        questService->Initialize();
        container.Bind<IQuestModel>().FromInstance(questModel);
        container.Bind<IQuestService>().FromInstance(questService);
        container.Bind<ScreenLocation::IScreenLocationService>().FromInstance(locations);
        container.Bind<Books::IBookModel>().FromInstance(books);
        if (withHints) {
            container.Bind<IQuestHintService>().FromInstance(questHints);
        }
    }
    ~QuestPanelTest() override { questService->Dispose(); }

    // The board of `width` x `height` cells with its views, the pools loaded.
    void StartBoard(int width, int height) {
        model->UpdateState(std::make_shared<Merge::FieldStateMap>(), width * height, width);
        model->ApplyMergeState();
        LoadPools();
        field = &BuildFieldView();
        Step();
    }
    std::shared_ptr<Merge::ItemState> Place(int cell, const std::string& id,
                                            Merge::ItemModifier modifier = Merge::ItemModifier::None) {
        auto item = std::make_shared<Merge::ItemState>();
        item->SetId(id);
        item->SetModifier(modifier);
        model->SetFieldCell(cell, item, true);
        model->NotifyCellUpdated(cell);
        return item;
    }
    Platform::Engine::Vector2 CellOnScreen(int cell) const {
        const auto p = field->Cell(cell)->GetTransform().Position();
        return {p.x, p.y};
    }

    // A new quest list, and a frame for the cards and goal views it brings to start.
    void SetQuests(std::string_view json) {
        questService->UpdateData(ReadQuests(json));
        Step();
    }

    // A one-shot skeleton animation of `seconds` on an inactive object.
    static Platform::Anim::SkeletonGraphic& Effect(Platform::Engine::GameObject& parent, const std::string& name,
                                                   const std::string& animationName, float seconds) {
        auto data = std::make_shared<Platform::Anim::SkeletonData>();
        data->Name = name;
        auto animation = std::make_shared<Platform::Anim::SkeletalAnimation>();
        animation->Name = animationName;
        animation->Duration = seconds;
        data->Animations.push_back(animation);
        auto& object = Child(parent, name, 40.f);
        auto& skeleton = object.AddComponent<Platform::Anim::SkeletonGraphic>();
        skeleton.Player.Data = data;
        skeleton.RaycastTarget = false;
        object.SetActive(false);
        return skeleton;
    }
    // Idle, and a state for the trigger that lasts AnimationSeconds and stays.
    static std::shared_ptr<const Platform::Anim::AnimatorController> OneTrigger(const char* trigger) {
        return Platform::Anim::AnimatorController::Builder(trigger)
            .Trigger(trigger)
            .State("Idle", 1.f, true)
            .State(trigger, AnimationSeconds)
            .AnyStateTransition(trigger)
            .If(trigger)
            .Build();
    }

    GoalView& BuildGoal(Platform::Engine::GameObject& card) {
        auto& object = Child(card, "Goal", 60.f);
        auto& goal = object.AddComponent<GoalView>();
        goal.Icon = &object.AddComponent<Platform::Render::Image>();
        goal.Icon->RaycastTarget = false;
        goal.TextCount = &Label(object, "Count");
        goal.LayerCheckmark = &Effect(object, "Checkmark", GoalView::CheckmarkAnimation, 0.2f).GetGameObject();
        goal.MaterialIncomplete = "Incomplete";
        goal.HintAnimation = &Effect(object, "Hint", "hint", 0.2f);
        goal.HintAnimationLayer = &Child(object, "HintLayer", 60.f);
        return goal;
    }

    // A card: its button and hit area on the card's object, the goals in a row, the reward, the effects,
    // and the disappearing on a child.
    QuestView& BuildCard(Platform::Engine::GameObject& row) {
        auto& object = Child(row, "Quest", CardSize);
        object.AddComponent<Platform::Render::Image>().Sprite = Platform::Render::PlaceholderArt::White();
        auto& card = object.AddComponent<QuestView>();
        card.Button = &object.AddComponent<Platform::Ui::Button>();
        card.Animator = &object.AddComponent<Platform::Anim::Animator>(OneTrigger(QuestView::CompleteTrigger));
        auto& fade = Child(object, "Fade", CardSize);
        card.AnimatorDisappear = &fade.AddComponent<Platform::Anim::Animator>(OneTrigger(QuestView::DisappearTrigger));
        auto& goals = Child(object, "Goals", CardSize);
        auto& layout = goals.AddComponent<Platform::Ui::GridLayoutGroup>();
        layout.CellSize = {60.f, 60.f};
        layout.ConstraintCount = 3;
        card.GoalViews = {&BuildGoal(goals)};
        auto& reward = Child(object, "Reward", 60.f);
        card.RewardView = &reward.AddComponent<Hud::CurrencyValueView>();
        card.RewardView->Icon = &Child(reward, "Icon", 30.f).AddComponent<Platform::Render::Image>();
        card.RewardView->Icon->RaycastTarget = false;
        card.RewardView->ValueText = &Label(reward, "Value");
        card.RewardPath = {&Child(object, "Waypoint", 10.f).GetTransform()};
        card.AnimationLight = &Effect(object, "Light", QuestView::LightAnimation, AnimationSeconds / 2.f);
        card.AnimationSphere = &Effect(object, "Sphere", "fly", 1.f);
        card.AnimationReward = &Effect(object, "RewardEffect", QuestView::RewardAnimation, AnimationSeconds / 2.f);
        card.SfxProgress = Clip("progress");
        card.SfxComplete = Clip("complete");
        card.SfxReward = Clip("reward");
        return card;
    }

    // The panel: a row of CardSize cards from the top left of a rectangle near the top of the screen.
    QuestPanelView& BuildPanel() {
        auto root = Platform::Engine::GameObject::CreateDetached<Platform::Engine::RectTransform>("QuestPanel");
        auto& rect = *root->GetRectTransform();
        rect.SetAnchors({0.f, 0.f}, {0.f, 0.f});
        rect.SetSizeDelta({3.f * CardSize + 40.f, CardSize});
        rect.SetAnchoredPosition({420.f, 1600.f});
        auto& row = root->AddComponent<Platform::Ui::GridLayoutGroup>();
        row.CellSize = {CardSize, CardSize};
        row.Spacing = {20.f, 0.f};
        row.ConstraintCount = 3;
        auto& panel = root->AddComponent<QuestPanelView>();
        panel.QuestViews = {&BuildCard(*root)};
        templates.push_back(root);
        auto& made = instantiator->InstantiatePrefab(*root, &canvas->GetTransform());
        Step();
        return *made.GetComponent<QuestPanelView>();
    }

    // The shown cards, in the panel's order.
    std::vector<QuestView*> Cards(const QuestPanelView& panel) const {
        std::vector<QuestView*> shown;
        for (const auto& card : panel.QuestViews) {
            if (card && card->GetGameObject().ActiveSelf()) {
                shown.push_back(card.Get());
            }
        }
        return shown;
    }
    static std::vector<GoalView*> Goals(const QuestView& card) {
        std::vector<GoalView*> shown;
        for (const auto& goal : card.GoalViews) {
            if (goal && goal->GetGameObject().ActiveSelf()) {
                shown.push_back(goal.Get());
            }
        }
        return shown;
    }
    static Platform::Engine::Vector2 OnScreen(const Platform::Engine::Component& component) {
        const auto p = component.GetTransform().Position();
        return {p.x, p.y};
    }
    // An anchor of the screen at a point of the screen.
    void Anchor(const std::string& name, Platform::Engine::Vector2 screen) {
        auto& object = Child(*canvas, name, 20.f);
        object.GetRectTransform()->SetAnchors({0.f, 0.f}, {0.f, 0.f});
        object.GetRectTransform()->SetAnchoredPosition(screen);
        locations->SetLocation(name, &object.GetTransform());
    }

    std::shared_ptr<FakeQuestNetworkService> network = std::make_shared<FakeQuestNetworkService>();
    std::vector<std::string> hudCalls;
    std::shared_ptr<FakeHudService> hud = std::make_shared<FakeHudService>(&hudCalls);
    std::shared_ptr<FakeRewardService> rewards = std::make_shared<FakeRewardService>();
    std::shared_ptr<Merge::Testing::FakeMergeService> board = std::make_shared<Merge::Testing::FakeMergeService>(model);
    std::shared_ptr<Balance::BalanceModel> balance = std::make_shared<Balance::BalanceModel>(clock);
    std::shared_ptr<Books::BookModel> books = std::make_shared<Books::BookModel>();
    std::shared_ptr<QuestModel> questModel = std::make_shared<QuestModel>();
    std::shared_ptr<QuestService> questService = std::make_shared<QuestService>(
        questModel, network, balance, books, std::make_shared<Hud::HudModel>(clock), hud, model, board, rewards);
    std::shared_ptr<ScreenLocation::ScreenLocationService> locations =
        std::make_shared<ScreenLocation::ScreenLocationService>();
    std::shared_ptr<FakeQuestHintService> questHints = std::make_shared<FakeQuestHintService>();
    Merge::MergeFieldView* field = nullptr;
};

} // namespace Quillmoor::Fablegrove::Quest::Testing
