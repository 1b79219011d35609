/*
 * Drives the desktop notification centre through a game's life: schedule, let time pass, show,
 * close and open again. Time is a field of the fixture that the centre reads through its clock, so
 * a test sets it and then calls Step to have due notifications shown and reported. State passes
 * between centres through one file in a temporary data folder, which is how a restart is played.
 * Showing on the desktop is tried with a fake program found on PATH, or left out by giving an
 * empty program name.
 */
#include "platform/notifications/DesktopNotificationCentre.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FileSystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDataFolder.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <vector>

namespace Platform::Notifications::Testing {
namespace {

using Core::DateTime;
using Core::TimeSpan;

// Times in these tests are offsets from this fixed moment, so the real date has no influence.
const DateTime Start = DateTime::ParseIso("2030-05-01T12:00:00Z");

// The id is what SendNotification is given; a notification for a channel that was not registered
// is refused with an exception.
NotificationChannel DefaultChannel() {
    NotificationChannel channel;
    channel.Id = "Default";
    channel.Name = "Default";
    return channel;
}

// Fills the fields with values that differ from empty ones, so that the restart test can tell
// whether they were read back from the file.
Notification At(DateTime fireTime, std::string title, std::string text = "text") {
    Notification notification;
    notification.Title = std::move(title);
    notification.Text = std::move(text);
    notification.FireTime = fireTime;
    notification.Number = 1;
    notification.ShouldAutoCancel = true;
    notification.IntentData = "data";
    return notification;
}

std::vector<std::string> Titles(const std::vector<HeldNotification>& held) {
    std::vector<std::string> titles;
    for (const auto& one : held) {
        titles.push_back(one.Content.Title);
    }
    return titles;
}

// A centre on the data folder's file with a clock the test moves; a fresh one reads what the last left.
class DesktopNotificationCentreTest : public Platform::Testing::EngineTest {
protected:
    // Opening stands for a start of the game. The previous centre should be reset first: in
    // "centre = Open()" the new one is built before the assignment would destroy the old, and both
    // would work on the same file.
    std::unique_ptr<DesktopNotificationCentre> Open(std::string program = "notify-send") {
        DesktopNotificationOptions options;
        options.ApplicationName = "Fablegrove";
        options.NotifyProgram = std::move(program);
        // The clock reads the field at the time of the call, so assigning "now" later moves the
        // time of a centre that is already open.
        options.Clock = [this] { return now; };
        auto centre = std::make_unique<DesktopNotificationCentre>(std::move(options));
        centre->RegisterChannel(DefaultChannel());
        // Reports of an earlier run are dropped, so the list holds what the newly opened centre
        // has reported.
        received.clear();
        subscription = centre->NotificationReceived.Subscribe(
            [this](std::int32_t id, const std::string& channel) { received.emplace_back(id, channel); });
        return centre;
    }

    // A bin folder holding only the fake notification program, first on PATH.
    void PutFakeProgramOnPath() {
        const auto bin = data.File("bin");
        std::filesystem::create_directories(bin);
        const auto program = bin / "notify-send";
        // The script ends each argument with a zero byte, which no argument can contain, so
        // spaces, quotes and line breaks survive. It writes under a temporary name and renames at
        // the end, so the waiting test cannot read half a file. The stream is a temporary object,
        // closed before the mode is changed.
        std::ofstream(program) << "#!/bin/sh\n"
                                  "printf '%s\\0' \"$@\" > \"$FG_FAKE_NOTIFY_OUT.tmp\"\n"
                                  "mv \"$FG_FAKE_NOTIFY_OUT.tmp\" \"$FG_FAKE_NOTIFY_OUT\"\n";
        ::chmod(program.c_str(), 0755);
        // The old PATH is kept behind the new folder because the script itself needs "mv".
        const char* old = std::getenv("PATH");
        path.emplace("PATH", (bin.string() + ":" + (old ? old : "/usr/bin:/bin")).c_str());
        output.emplace("FG_FAKE_NOTIFY_OUT", data.File("notified").c_str());
    }

    // What the fake program was started with, once it has written it (the program runs on its own).
    std::optional<std::vector<std::string>> WaitForArguments() const {
        const auto file = data.File("notified");
        // Waits up to 500 times 10 ms, about five seconds, and stops as soon as the file appears.
        for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::string error;
        const auto text = Core::ReadWholeFile(file, error);
        // A file that did not appear cannot be read either, so the timeout ends here as an empty
        // optional.
        if (!text) {
            return std::nullopt;
        }
        std::vector<std::string> arguments;
        std::string current;
        for (const char c : *text) {
            // The zero byte closes an argument, so an empty argument is kept as an empty string.
            // Text after the last zero byte would be dropped, but the script writes none.
            if (c == '\0') {
                arguments.push_back(std::move(current));
                // A moved-from string has no promised content, so it is emptied before the next
                // argument is gathered.
                current.clear();
            } else {
                current.push_back(c);
            }
        }
        return arguments;
    }

    Platform::Testing::TempDataFolder data;
    Platform::Testing::LogCapture log;
    DateTime now = Start;
    std::vector<std::pair<std::int32_t, std::string>> received;
    Core::Subscription subscription;
    // The two environment overrides stay unset until PutFakeProgramOnPath fills them. Being
    // declared last, they are undone before the data folder they point into is removed.
    std::optional<Platform::Testing::ScopedEnv> path;
    std::optional<Platform::Testing::ScopedEnv> output;
};

TEST_F(DesktopNotificationCentreTest, ScheduledNotificationsLiveInTheFileAndTheirIdsAreNeverHandedOutAgain) {
    auto centre = Open("");
    EXPECT_EQ(centre->FilePath(), data.File(DesktopNotificationCentre::FileName));
    const auto first = centre->SendNotification(At(Start + TimeSpan::FromMinutes(20), "Energy"), "Default");
    const auto second = centre->SendNotification(At(Start + TimeSpan::FromMinutes(40), "Tokens"), "Default");
    const auto third = centre->SendNotification(At(Start + TimeSpan::FromMinutes(60), "Gems"), "Default");
    EXPECT_GT(first, 0);
    EXPECT_NE(first, second);
    // Cancelling the middle one leaves a gap, so the restart has to bring back exactly the other
    // two in their order. Cancelling the unknown id 9999 is accepted silently.
    centre->CancelScheduledNotification(second);
    centre->CancelScheduledNotification(9999);
    // The refused notification must leave no trace: "Lost" is absent from the titles read after
    // the restart.
    EXPECT_THROW(centre->SendNotification(At(Start, "Lost"), "Elsewhere"), Core::InvalidOperationException);

    // The next run of the game finds them as they were left.
    subscription.Dispose();
    centre.reset();
    centre = Open("");
    ASSERT_EQ(Titles(centre->Scheduled()), (std::vector<std::string>{"Energy", "Gems"}));
    const auto& energy = centre->Scheduled()[0];
    EXPECT_EQ(energy.Id, first);
    EXPECT_EQ(energy.ChannelId, "Default");
    EXPECT_EQ(energy.Content.FireTime, Start + TimeSpan::FromMinutes(20));
    EXPECT_EQ(energy.Content.Text, "text");
    EXPECT_EQ(energy.Content.Number, 1);
    EXPECT_TRUE(energy.Content.ShouldAutoCancel);
    EXPECT_EQ(energy.Content.IntentData, "data");
    // "third" was the highest id of the last run, so a greater one shows that the numbering goes
    // on across the restart and does not begin again.
    const auto fourth = centre->SendNotification(At(Start + TimeSpan::FromMinutes(5), "Later"), "Default");
    EXPECT_GT(fourth, third) << "an id of the last run is never reused";

    centre->CancelAllScheduledNotifications();
    EXPECT_TRUE(centre->Scheduled().empty());
    centre.reset();
    EXPECT_TRUE(Open("")->Scheduled().empty());
    // Files are written under a temporary name first; a leftover of that kind would mean a write
    // that was not finished or not tidied up.
    for (const auto& entry : std::filesystem::directory_iterator(data.Path())) {
        EXPECT_FALSE(Core::IsWriteTemporaryName(entry.path().filename().string())) << entry.path();
    }
}

TEST_F(DesktopNotificationCentreTest, DueNotificationsAreShownEarliestFirstAndReportedWithTheirChannel) {
    auto centre = Open("");
    // The later one is sent first on purpose: the order of showing must come from the fire times,
    // not from the order of sending or the ids.
    const auto later = centre->SendNotification(At(Start + TimeSpan::FromSeconds(20), "Later"), "Default");
    const auto sooner = centre->SendNotification(At(Start + TimeSpan::FromSeconds(10), "Sooner"), "Default");
    centre->SendNotification(At(Start + TimeSpan::FromMinutes(5), "Next run"), "Default");
    Step();
    EXPECT_TRUE(received.empty());

    // At 30 seconds both the 10 and the 20 second notifications are due in the same frame, while
    // the one at five minutes has to wait.
    now = Start + TimeSpan::FromSeconds(30);
    Step();
    using Received = std::vector<std::pair<std::int32_t, std::string>>;
    EXPECT_EQ(received, (Received{{sooner, "Default"}, {later, "Default"}}));
    EXPECT_EQ(Titles(centre->Displayed()), (std::vector<std::string>{"Sooner", "Later"}));
    EXPECT_EQ(Titles(centre->Scheduled()), (std::vector<std::string>{"Next run"}));
    Step();
    EXPECT_EQ(received.size(), 2u) << "each is shown once";

    centre->CancelDisplayedNotification(sooner);
    EXPECT_EQ(Titles(centre->Displayed()), (std::vector<std::string>{"Later"}));
    // Scheduled and displayed notifications are separate lists. Once shown, an id can be taken
    // away by CancelDisplayedNotification but not by the call for scheduled ones.
    centre->CancelScheduledNotification(later);
    EXPECT_EQ(Titles(centre->Displayed()), (std::vector<std::string>{"Later"})) << "a shown one is no longer scheduled";

    // One that came while the game was closed is shown at the next start.
    subscription.Dispose();
    centre.reset();
    now = Start + TimeSpan::FromMinutes(10);
    centre = Open("");
    // Opening alone shows nothing, although "Next run" is five minutes overdue. It waits for the
    // first Step, which leaves time to subscribe to the event.
    EXPECT_EQ(Titles(centre->Displayed()), (std::vector<std::string>{"Later"}));
    Step();
    // One report, for "Next run": "Later" was read back as already displayed and is not reported a
    // second time.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(Titles(centre->Displayed()), (std::vector<std::string>{"Later", "Next run"}));
    centre->CancelAllDisplayedNotifications();
    centre.reset();
    EXPECT_TRUE(Open("")->Displayed().empty());
}

TEST_F(DesktopNotificationCentreTest, AnUnreadableFileIsReportedAndReplacedByTheNextWrite) {
    // The JSON breaks off in the middle, as after an interrupted write. It has to be there before
    // Open, because the centre reads its file when it is made.
    std::ofstream(data.File(DesktopNotificationCentre::FileName)) << "{\"scheduled\": [";
    auto centre = Open("");
    EXPECT_TRUE(centre->Scheduled().empty());
    EXPECT_EQ(log.Count(Core::ConsoleLevel::Warning, "unreadable"), 1u);

    centre->SendNotification(At(Start + TimeSpan::FromMinutes(1), "Energy"), "Default");
    centre.reset();
    // The broken text is gone after one write, and the new file can be read by the next centre.
    EXPECT_EQ(Titles(Open("")->Scheduled()), (std::vector<std::string>{"Energy"}));
}

TEST_F(DesktopNotificationCentreTest, TheDesktopNotificationGetsItsTextsAsArgumentsOfTheirOwnWithoutAShell) {
    PutFakeProgramOnPath();
    auto centre = Open();
    // Were these ever handed to a shell, it would create the files or take the texts for options.
    const std::string title =
        "$(touch " + data.File("by-substitution").string() + ") `touch " + data.File("by-backquotes").string() + "`";
    // The text begins like an option and contains a separator, a pipe, both kinds of quotes and a
    // final backslash, which a shell would all act upon.
    const std::string text = "-u critical; touch " + data.File("by-separator").string() + " | 'quoted' \"double\" \\";
    centre->SendNotification(At(Start + TimeSpan::FromSeconds(1), title, text), "Default");
    now = Start + TimeSpan::FromSeconds(2);
    Step();

    const auto arguments = WaitForArguments();
    ASSERT_TRUE(arguments) << "the fake program was not started";
    // Exact equality shows that title and text arrive unchanged as one argument apiece. The "--"
    // ends the options, so "-u critical" is read as text.
    EXPECT_EQ(*arguments, (std::vector<std::string>{"--app-name=Fablegrove", "--", title, text}));
    for (const char* name : {"by-substitution", "by-backquotes", "by-separator"}) {
        EXPECT_FALSE(std::filesystem::exists(data.File(name))) << name;
    }
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(DesktopNotificationCentreTest, WithoutTheProgramNotificationsAreStillReportedAndTheLackIsSaidOnce) {
    std::filesystem::create_directories(data.File("empty"));
    // PATH holds just an empty folder, so the program cannot be found. It is set before the centre
    // is opened, which makes the test independent of when the lookup happens.
    Platform::Testing::ScopedEnv emptyPath("PATH", data.File("empty").c_str());
    auto centre = Open();
    centre->SendNotification(At(Start + TimeSpan::FromSeconds(1), "One"), "Default");
    centre->SendNotification(At(Start + TimeSpan::FromSeconds(2), "Two"), "Default");
    now = Start + TimeSpan::FromSeconds(3);
    Step();
    // Both notifications are reported to the game even though the desktop showed neither.
    EXPECT_EQ(received.size(), 2u);
    // Two failed attempts give one warning, while the log line for showing appears for each
    // notification.
    EXPECT_EQ(log.Count(Core::ConsoleLevel::Warning, "could not be started"), 1u);
    EXPECT_EQ(log.Count("show #"), 2u);
}

} // namespace
} // namespace Platform::Notifications::Testing
