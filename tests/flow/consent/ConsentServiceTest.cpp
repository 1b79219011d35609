/*
 * Drives the consent step from its fetch to the stored answer, against a scripted server, a
 * recording dialog service and local storage. AskConsent looks at the stored key first, then
 * fetches the configuration, and shows a dialog if that asks for one. The key becomes 1 when the
 * dialog closes or when no question is needed, and stays 0 when the dialog is refused or the wait
 * for the player is cancelled. The tests read the outcome from the task, the key, the dialogs, the
 * log and the request counts.
 */
#include "flow/consent/ConsentService.h"

#include "framework/common/storage/LocalStorage.h"
#include "platform/json/JsonBinding.h"
#include "presentation/dialogs/IDialogService.h"
#include "tests/flow/network/NetworkTestFixture.h"
#include "tests/presentation/dialogs/RecordingDialogService.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Quillmoor::Fablegrove::Consent::Testing {
namespace {

using Network::Testing::Reply;
using Platform::Tasks::CancellationTokenSource;

using FakeDialogService = Dialogs::Testing::RecordingDialogService;

class ConsentServiceTest : public Network::Testing::NetworkTest {
protected:
    static constexpr const char* Path = "/consent-prod.json";

    // The members are built before this body runs, so consent already exists when the addresses
    // are applied. The tests count on the address being read when AskConsent fetches, not when the
    // service is built.
    ConsentServiceTest() {
        Environment::EnvironmentSettings settings;
        settings.ApiEndpoint = server.Url("/api/");
        settings.ConsentConfigEndpoint = server.Url(Path);
        Environment::EnvironmentConfig::Apply(settings);
    }

    // The returned task may still be waiting: the loop ends at completion or as soon as a dialog
    // is up. Without the second condition an open dialog would hold the loop, since no player is
    // there to close it.
    Platform::Tasks::Task<> Ask(Platform::Tasks::CancellationToken token = {}) {
        auto task = consent.AskConsent(std::move(token));
        RunUntil([&] { return task.IsCompleted() || !dialogs->shown.empty(); });
        return task;
    }
    int Key() { return storage->GetInt(ConsentService::ConsentAcceptedKey, 0); }
    std::size_t Fetches() const { return server.RequestsTo(Path).size(); }

    Platform::Testing::LogCapture log;
    std::shared_ptr<FakeDialogService> dialogs = std::make_shared<FakeDialogService>();
    std::shared_ptr<Common::LocalStorage> storage =
        std::make_shared<Common::LocalStorage>(std::make_shared<Common::IJsonSerializer>());
    // Declared last because its initialiser takes dialogs and storage, which must exist by then.
    ConsentService consent{Platform::Assets::AssetReference("ConsentDialog"), dialogs, storage, http};
};

TEST_F(ConsentServiceTest, AQuestionIsAskedOnceAndTheKeyIsSetWhenItCloses) {
    server.Script(Path, {Reply{.body = R"({"ConsentOnAndroid": true})"}});
    auto task = Ask();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    const auto& shown = dialogs->shown.front();
    EXPECT_EQ(shown.viewType, Platform::Core::TypeName<Dialogs::DialogView>());
    EXPECT_EQ(shown.address, "ConsentDialog");
    EXPECT_TRUE(shown.placement.IsOverlay);
    EXPECT_FALSE(shown.placement.IsQueued);
    EXPECT_EQ(shown.placement.Priority, 0);
    EXPECT_TRUE(log.Contains("Trying to ask consent: askConsent=True"));
    // The dialog stays open over these frames, so a key written on showing instead of on closing
    // would be caught here.
    StepFrames(5);
    EXPECT_FALSE(task.IsCompleted()) << "waits for the player";
    EXPECT_EQ(Key(), 0);

    // Disposing the handle plays the part of the player closing the dialog. No frame runs before
    // the checks, so the task and the key must both change within this call.
    shown.handle->Dispose();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(Key(), 1);

    // The next start: nothing fetched, nothing shown, nothing logged.
    log.Clear();
    auto again = consent.AskConsent({});
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_EQ(Fetches(), 1u);
    EXPECT_EQ(dialogs->shown.size(), 1u);
    EXPECT_FALSE(log.Contains("Trying to ask consent"));
}

// Every answer but a readable "yes" passes the step without a question and records it.
TEST_F(ConsentServiceTest, NoQuestionNeededOrAFailedFetchSetsTheKeyAtOnce) {
    struct Case {
        const char* name;
        std::optional<Reply> reply; // none: the device is offline
        bool cancelled;
        bool failureLogged;
    };
    const Case cases[] = {
        {"switch off, camel case", Reply{.body = R"({"consentOnAndroid": false})"}, false, false},
        {"empty reply", Reply{.body = ""}, false, false},
        {"unreadable document", Reply{.body = "<html>"}, false, true},
        {"offline", std::nullopt, false, true},
        {"cancelled fetch", Reply{.body = R"({"ConsentOnAndroid": true})", .delayMilliseconds = 500}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row before left the key at 1, which would skip the fetch.
        storage->Delete(ConsentService::ConsentAcceptedKey);
        log.Clear();
        const auto before = server.RequestCount();
        // Reachability outlasts a row, so it is set back here: the cancelled row follows the
        // offline one and needs the network.
        if (c.reply) {
            Platform::Net::SetInternetReachabilityOverride(
                Platform::Net::NetworkReachability::ReachableViaLocalAreaNetwork);
            server.Script(Path, {*c.reply});
        } else {
            Offline();
        }
        CancellationTokenSource source;
        auto task = consent.AskConsent(source.Token());
        if (c.cancelled) {
            // One step lets the request leave before the cancel, so this row too counts 1 request.
            Step(Tick);
            source.Cancel();
        }
        RunUntilDone(task);
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_TRUE(dialogs->shown.empty());
        EXPECT_EQ(Key(), 1);
        EXPECT_TRUE(log.Contains("Trying to ask consent: askConsent=False"));
        EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error) > 0, c.failureLogged);
        EXPECT_EQ(server.RequestCount() - before, c.reply ? 1u : 0u);
    }
}

TEST_F(ConsentServiceTest, AStoredKeySkipsTheFetch) {
    storage->SetInt(ConsentService::ConsentAcceptedKey, 1);
    server.Script(Path, {Reply{.body = R"({"ConsentOnAndroid": true})"}});
    auto task = consent.AskConsent({});
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    StepFrames(3, Tick);
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ConsentServiceTest, AQuestionNotShownOrNotAnsweredIsAskedAgainLater) {
    server.Script(Path, {Reply{.body = R"({"ConsentOnAndroid": true})"}});
    dialogs->refuse = true;
    auto refused = Ask();
    ASSERT_TRUE(refused.IsCompletedSuccessfully());
    EXPECT_EQ(Key(), 0);
    EXPECT_TRUE(log.Contains("The consent dialog could not be shown"));

    dialogs->refuse = false;
    CancellationTokenSource source;
    auto cancelled = Ask(source.Token());
    ASSERT_EQ(dialogs->shown.size(), 1u);
    // Cancelling while the player is being asked ends as cancelled with the key at 0, whereas the
    // cancelled fetch above succeeds and sets it to 1.
    source.Cancel();
    EXPECT_TRUE(cancelled.IsCanceled());
    EXPECT_EQ(Key(), 0);
    dialogs->shown.front().handle->Dispose();
}

} // namespace
} // namespace Quillmoor::Fablegrove::Consent::Testing
