#pragma once

#include "board/merge/FieldState.h"
#include "board/merge/ItemModifier.h"
#include "board/merge/ItemState.h"
#include "economy/tutorial/TutorialService.h"
#include "flow/orchestration/IOrchestrationModel.h"
#include "platform/assets/Addressables.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/json/EnumNames.h"
#include "tests/board/merge/MergeTestSupport.h"
#include "tests/presentation/dialogs/RecordingDialogService.h"
#include "tests/quests/quest/QuestTestSupport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Tutorial::Testing {

// The screens as the step rules see them: the state is set by the test, each move ends a transition.
class FakeOrchestrationModel final : public Orchestration::IOrchestrationModel {
public:
    using Interfaces = Platform::Di::Types<Orchestration::IOrchestrationModel>;

    Orchestration::State ActiveState() const override { return state; }
    bool IsRestarting() const override { return false; }
    void Enter(Orchestration::State next) {
        state = next;
        StateTransitionComplete.Raise();
    }

    Orchestration::State state = Orchestration::State::Builder;
};

// Two chains (flower_1 -> flower_2 -> flower_3, stone_1 -> stone_2) and a weed off the chains.
inline constexpr const char* TutorialCatalogue = R"({"items":[
    {"id":"flower_1","type":"item"},{"id":"flower_2","type":"item"},{"id":"flower_3","type":"item"},
    {"id":"stone_1","type":"item"},{"id":"stone_2","type":"item"},{"id":"weed","type":"item"}],
  "itemGroups":[
    {"id":"flower","mergeRules":[{"recipe":"flower_1","result":{"id":"flower_2"}},{"recipe":"flower_2","result":{"id":"flower_3"}}]},
    {"id":"stone","mergeRules":[{"recipe":"stone_1","result":{"id":"stone_2"}}]}]})";

// The quests, books and board of the quest tests with a tutorial over them: the service (each step's view
// made by `makeView`, a plain object unless it says, under `TutorialRoot`), the screens and the dialogs;
// `bindRules` adds what the test exercises. The board is 6 x 6 and empty, with the catalogue above.
class TutorialTest : public Quest::Testing::QuestServiceTest {
protected:
    using ViewMaker = std::function<std::shared_ptr<Platform::Engine::GameObject>(TutorialType)>;

    explicit TutorialTest(const std::function<void(Platform::Di::DiContainer&)>& bindRules = {},
                          const ViewMaker& makeView = {})
        : QuestServiceTest([bindRules, makeView](Platform::Di::DiContainer& container) {
              auto& root = Platform::Engine::GameObject::Create<Platform::Engine::RectTransform>("TutorialRoot");
              std::vector<TutorialService::Config::Entry> entries;
              for (const auto step : AllTutorialTypes) {
                  std::string address("Steps/");
                  address += Platform::Json::EnumToString(step);
                  Platform::Assets::Addressables::Catalogue().RegisterTemplate(address, [address, makeView, step] {
                      auto view = makeView ? makeView(step) : nullptr;
                      return view ? view : Platform::Engine::GameObject::CreateDetached(address);
                  });
                  entries.push_back({step, Platform::Assets::AssetReference(address), &root.GetTransform()});
              }
              container.Bind<Merge::IMergeModel>().FromMethod(
                  [](const Platform::Di::InjectContext& context) { return context.Container->Resolve<Merge::MergeModel>(); });
              container.Bind<Platform::Di::Instantiator>().FromInstance(
                  std::make_shared<Platform::Di::Instantiator>(container));
              container.BindInterfacesAndSelfTo<FakeOrchestrationModel>().AsSingle();
              container.Bind<Dialogs::IDialogService>().FromInstance(
                  std::make_shared<Dialogs::Testing::RecordingDialogService>());
              container.BindInterfacesAndSelfTo<TutorialService>().AsSingle().WithArguments(
                  TutorialService::Config(std::move(entries)));
              if (bindRules) {
                  bindRules(container);
              }
          }) {
        tutorial = container.Resolve<TutorialService>();
        screens = container.Resolve<FakeOrchestrationModel>();
        dialogs = std::dynamic_pointer_cast<Dialogs::Testing::RecordingDialogService>(
            container.Resolve<Dialogs::IDialogService>());
        mergeModel->UpdateConfig(Merge::Testing::ReadMergeConfig(TutorialCatalogue));
        mergeModel->UpdateState(std::make_shared<Merge::FieldStateMap>(), 36, 6);
        mergeModel->ApplyMergeState();
    }

    // An item put on the cell as a board action puts it: the counts change and are announced.
    std::shared_ptr<Merge::ItemState> Place(std::int32_t cell, const std::string& id,
                                            Merge::ItemModifier modifier = Merge::ItemModifier::None) {
        auto item = std::make_shared<Merge::ItemState>();
        item->SetId(id);
        item->SetModifier(modifier);
        mergeModel->SetFieldCell(cell, item, true);
        return item;
    }
    void Clear(std::int32_t cell) { mergeModel->SetFieldCell(cell, nullptr, true); }

    std::shared_ptr<TutorialService> tutorial;
    std::shared_ptr<FakeOrchestrationModel> screens;
    std::shared_ptr<Dialogs::Testing::RecordingDialogService> dialogs;
};

} // namespace Quillmoor::Fablegrove::Tutorial::Testing
