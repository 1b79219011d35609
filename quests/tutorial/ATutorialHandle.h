#pragma once

#include "board/merge/MergeModel.h"
#include "economy/tutorial/TutorialService.h"
#include "economy/tutorial/TutorialType.h"
#include "flow/orchestration/IOrchestrationModel.h"
#include "framework/logging/Log.h"
#include "framework/logging/LogManager.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "quests/books/BookModel.h"
#include "quests/quest/QuestModel.h"
#include "quests/quest/QuestService.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Tutorial {

// Base of the rules that decide when a step of the board shows and when it is completed: each listens to
// the board, the quests and the screens from Initialize to Dispose and asks the tutorial for its Step().
class ATutorialHandle : public Platform::Di::IInitializable, public Platform::Di::IDisposable {
public:
    ~ATutorialHandle() override = default;

    void Init(std::shared_ptr<Books::BookModel> bookModel, std::shared_ptr<Merge::MergeModel> mergeModel,
              std::shared_ptr<Orchestration::IOrchestrationModel> orchestrationModel,
              std::shared_ptr<Quest::QuestModel> questModel, std::shared_ptr<Quest::QuestService> questService,
              std::shared_ptr<Tutorial::TutorialService> tutorialService);
    using InjectMethods = Platform::Di::Methods<&ATutorialHandle::Init>;

    // What Initialize subscribes through Listen is undone here.
    void Initialize() override {}
    void Dispose() override { _subscriptions.clear(); }

    virtual TutorialType Step() const = 0;
    virtual bool TryShowStep() { return TutorialService()->TryShowStep(Step()); }

    bool IsStepCompleted() const { return TutorialService()->IsStepCompleted(Step()); }
    void HideStep() { TutorialService()->HideStep(Step()); }
    void CompleteStep() { TutorialService()->CompleteStep(Step()); }

protected:
    const std::shared_ptr<Books::BookModel>& BookModel() const { return _bookModel; }
    const std::shared_ptr<Merge::MergeModel>& MergeModel() const { return _mergeModel; }
    const std::shared_ptr<Orchestration::IOrchestrationModel>& OrchestrationModel() const { return _orchestrationModel; }
    const std::shared_ptr<Quest::QuestModel>& QuestModel() const { return _questModel; }
    const std::shared_ptr<Quest::QuestService>& QuestService() const { return _questService; }
    const std::shared_ptr<Tutorial::TutorialService>& TutorialService() const { return _tutorialService; }

    // Hands the board's count changes and merges and the ends of screen changes to the three handlers below,
    // until Dispose.
    void ListenToCountsMergesAndScreens();
    // (itemId, fromCount, toCount)
    virtual void OnItemCountUpdated(const std::string&, std::int32_t, std::int32_t) {}
    virtual void OnMerged() {}
    virtual void OnStateTransitionComplete() {}

    // Subscribes the handler until Dispose; a failure inside it is logged and goes no further, so the board
    // action or the screen change that raised the event carries on.
    template <class... Args, class F>
    void Listen(Platform::Core::Event<Args...>& event, F handler) {
        _subscriptions.push_back(event.Subscribe([this, handler = std::move(handler)](Args... args) {
            try {
                handler(args...);
            } catch (...) {
                _log.Exception(std::current_exception());
            }
        }));
    }

    // The terms the rules share.
    bool IsOnBoardScreen() const;
    // No book and no goal of the current quests has progress: a new player.
    bool HasNoProgress() const { return !_questService->HasAnyProgress(); }
    // The number of board cells holding a mergeable item of the id.
    std::int32_t MergeableCopies(const std::string& itemId) const;
    bool IsCompleted(TutorialType step) const { return _tutorialService->IsStepCompleted(step); }

private:
    Log _log = LogManager::GetLogger(LogChannels::Tutorial);
    std::shared_ptr<Books::BookModel> _bookModel;
    std::shared_ptr<Merge::MergeModel> _mergeModel;
    std::shared_ptr<Orchestration::IOrchestrationModel> _orchestrationModel;
    std::shared_ptr<Quest::QuestModel> _questModel;
    std::shared_ptr<Quest::QuestService> _questService;
    std::shared_ptr<Tutorial::TutorialService> _tutorialService;
    std::vector<Platform::Core::Subscription> _subscriptions;
};

} // namespace Quillmoor::Fablegrove::Tutorial
