/*
 * Keeps the notifications in two lists, waiting and shown, and mirrors them with the id counter in
 * a JSON file. Sending adds to the first list, DeliverDue moves the due ones to the second, and
 * cancelling or dismissing erases from one of them; each such change ends in Save. Channels live
 * in memory only, so they must be registered again after a start before anything is sent on them,
 * while notifications read from the file are delivered without that.
 */
#include "platform/notifications/DesktopNotificationCentre.h"

#include "platform/core/Console.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Spawn.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/json/JsonBinding.h"

#include <algorithm>
#include <limits>
#include <system_error>
#include <utility>

namespace Platform::Notifications {

namespace {

void Write(const std::string& line) {
    Core::Console::Log(std::string(DesktopNotificationCentre::LogPrefix) + line);
}

void Warn(const std::string& line) {
    Core::Console::Warning(std::string(DesktopNotificationCentre::LogPrefix) + line);
}

std::string Describe(const HeldNotification& held) {
    std::string text = "#";
    text += std::to_string(held.Id);
    text += " on ";
    text += held.ChannelId;
    text += " at ";
    text += held.Content.FireTime.ToIsoString();
    text += ": \"";
    text += held.Content.Title;
    text += "\" / \"";
    text += held.Content.Text;
    text += "\"";
    return text;
}

bool RemoveById(std::vector<HeldNotification>& list, std::int32_t id) {
    // Erases each entry with this id and tells whether there was one, which decides if Forget
    // saves.
    return std::erase_if(list, [id](const HeldNotification& held) { return held.Id == id; }) > 0;
}

} // namespace

DesktopNotificationCentre::DesktopNotificationCentre(DesktopNotificationOptions options)
    : _options(std::move(options)),
      _path(_options.FilePath.value_or(std::filesystem::path(Engine::Application::PersistentDataPath()) / FileName)) {
    // Loaded before the frame hook exists, so the first delivery already sees the notifications of
    // earlier runs. Without a current engine there is no hook, and DeliverDue must be called by
    // hand.
    Load();
    if (auto* engine = Engine::Engine::Current()) {
        _frame = engine->AddPhaseHandler(Engine::FramePhase::PlatformEvents, [this] { DeliverDue(); });
    }
}

void DesktopNotificationCentre::RegisterChannel(const NotificationChannel& channel) {
    Write("channel " + channel.Id + " (" + channel.Name + ")");
    _channels[channel.Id] = channel;
}

std::int32_t DesktopNotificationCentre::SendNotification(const Notification& notification,
                                                         const std::string& channelId) {
    if (!_channels.contains(channelId)) {
        throw Core::InvalidOperationException("No notification channel \"" + channelId + "\" is registered");
    }
    // The number may come from the file, and ids must stay above 0.
    if (_file.NextId <= 0) {
        _file.NextId = 1;
    }
    HeldNotification held{_file.NextId, channelId, notification};
    // Moved on before Save, so the file holds the following id and a later run continues from
    // there.
    _file.NextId = _file.NextId == std::numeric_limits<std::int32_t>::max() ? 1 : _file.NextId + 1;
    _file.Scheduled.push_back(held);
    Save();
    Write("schedule " + Describe(held));
    return held.Id;
}

void DesktopNotificationCentre::CancelScheduledNotification(std::int32_t id) {
    Forget(_file.Scheduled, id, "cancel");
}

void DesktopNotificationCentre::CancelAllScheduledNotifications() {
    ForgetAll(_file.Scheduled, "cancel all", "scheduled");
}

void DesktopNotificationCentre::CancelDisplayedNotification(std::int32_t id) {
    Forget(_file.Displayed, id, "dismiss");
}

void DesktopNotificationCentre::CancelAllDisplayedNotifications() {
    ForgetAll(_file.Displayed, "dismiss all", "shown");
}

void DesktopNotificationCentre::Forget(std::vector<HeldNotification>& list, std::int32_t id, const char* what) {
    if (RemoveById(list, id)) {
        Save();
        Write(std::string(what) + " #" + std::to_string(id));
    }
}

void DesktopNotificationCentre::ForgetAll(std::vector<HeldNotification>& list, const char* what, const char* kind) {
    // Written even for an empty list, with the count taken before clearing; the file is rewritten
    // only if something was held.
    Write(std::string(what) + " (" + std::to_string(list.size()) + " " + kind + ")");
    if (!list.empty()) {
        list.clear();
        Save();
    }
}

void DesktopNotificationCentre::DeliverDue() {
    const auto now = Now();
    // Copies, because handlers raised below may schedule or cancel and so change the vectors in
    // _file while the loop runs.
    std::vector<HeldNotification> due;
    for (const auto& held : _file.Scheduled) {
        if (held.Content.FireTime <= now) {
            due.push_back(held);
        }
    }
    if (due.empty()) {
        return;
    }
    // Stable, so notifications with equal times keep their order in the scheduled list.
    std::stable_sort(due.begin(), due.end(), [](const HeldNotification& a, const HeldNotification& b) {
        return a.Content.FireTime < b.Content.FireTime;
    });
    for (const auto& held : due) {
        RemoveById(_file.Scheduled, held.Id);
        _file.Displayed.push_back(held);
    }
    // Saved before anyone hears of them, so a handler that cancels one finds it where it now is.
    Save();
    for (const auto& held : due) {
        Show(held);
        NotificationReceived.Raise(held.Id, held.ChannelId);
    }
}

std::vector<std::string> DesktopNotificationCentre::NotifyArguments(const Notification& notification) const {
    // The first entry is the program itself. With the default options, the title "Hi" and the text
    // "-1" give notify-send, "--", "Hi", "-1".
    std::vector<std::string> arguments{_options.NotifyProgram};
    if (!_options.ApplicationName.empty()) {
        arguments.push_back("--app-name=" + _options.ApplicationName);
    }
    // The texts follow the end of the options, so one starting with '-' is still a text.
    arguments.emplace_back("--");
    arguments.push_back(notification.Title);
    arguments.push_back(notification.Text);
    return arguments;
}

Core::DateTime DesktopNotificationCentre::Now() const {
    return _options.Clock ? _options.Clock() : Core::DateTime::UtcNow();
}

void DesktopNotificationCentre::Load() {
    std::error_code ec;
    // The error_code form does not throw: a path that cannot be checked counts as missing, and the
    // centre starts with empty lists.
    if (!std::filesystem::exists(_path, ec)) {
        return;
    }
    std::string error;
    const auto text = Core::ReadWholeFile(_path, error);
    if (!text) {
        Warn("cannot read " + _path.string() + ": " + error);
        return;
    }
    try {
        _file = Json::Deserialize<File>(*text);
        Write(std::string("read ") + std::to_string(_file.Scheduled.size()) + " scheduled and " +
              std::to_string(_file.Displayed.size()) + " shown notifications from " + _path.string());
    } catch (const std::exception& failure) {
        Warn(_path.string() + " is unreadable and starts again empty: " + failure.what());
        // Ids start at 1 again too. The unreadable file stays on disk until a later Save replaces
        // it.
        _file = File{};
    }
}

// Writes the whole state each time. A failure is only warned about and the lists in memory stay as
// they are, so the next successful save catches up.
void DesktopNotificationCentre::Save() {
    std::string error;
    if (!Core::WriteFileAtomically(_path, Json::Serialize(_file), error)) {
        Warn("cannot write " + _path.string() + ": " + error);
    }
}

void DesktopNotificationCentre::Show(const HeldNotification& held) {
    Write("show " + Describe(held));
    if (_options.NotifyProgram.empty()) {
        return;
    }
    // The start is tried for each notification, but a failure is warned about only once per
    // centre.
    if (!Core::SpawnDetached(NotifyArguments(held.Content)) && !_reportedMissingProgram) {
        _reportedMissingProgram = true;
        Warn(_options.NotifyProgram + " could not be started; notifications are only written here");
    }
}

} // namespace Platform::Notifications
