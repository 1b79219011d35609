/*
 * Ties the app state's modality to the dialog service's active count. Two dialogs overlap, so the
 * count runs 0, 1, 2, 1, 0 while the app state turns modal once and stays so until the second
 * dialog is disposed.
 */
#include "framework/appstate/AppStateService.h"
#include "framework/dialogs/IActiveDialogs.h"
#include "tests/presentation/dialogs/DialogTestSupport.h"

#include <gtest/gtest.h>

namespace Quillmoor::Fablegrove::Testing {
namespace {

// The framework's app state sees the dialog service only through its count; the container hands it the
// dialog service itself.
TEST_F(DialogTest, TheAppStateIsModalWhileAnyDialogIsOpen) {
    auto counter = container.Resolve<Dialogs::IActiveDialogs>();
    ASSERT_EQ(counter.get(), static_cast<Dialogs::IActiveDialogs*>(service.get()));
    auto appState = std::make_shared<AppState::AppStateService>(counter);
    // The app state is built by hand here, so its analytics dependency is handed over before
    // Initialize.
    appState->Common::AService::Inject(std::make_shared<FakeAnalyticsService>());
    appState->Initialize();

    auto first = dialogs->ShowDialog<NoteDialogView>();
    auto second = dialogs->ShowDialog<NoteDialogView>();
    StepFrames(3);
    EXPECT_TRUE(appState->IsModal());
    // Two dialogs are open but modality is held once, not once per dialog.
    EXPECT_EQ(appState->ModalRefCount(), 1);

    first->Instance()->Close();
    StepFrames(3);
    EXPECT_TRUE(appState->IsModal());
    second->Instance()->Close();
    StepFrames(3);
    EXPECT_FALSE(appState->IsModal());
    EXPECT_EQ(counts, (std::vector<std::string>{"0->1", "1->2", "2->1", "1->0"}));
    appState->Dispose();
}

} // namespace
} // namespace Quillmoor::Fablegrove::Testing
