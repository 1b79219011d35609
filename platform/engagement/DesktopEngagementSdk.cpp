/*
 * Plays an engagement service locally: calls are written to the console, and in-app messages and
 * pushes come from a JSON file instead of a server. Start stores the config with its listeners,
 * loads the file and, a frame later, runs the resources callback and hands over a waiting launch
 * link. Showing, pressing, dismissing and opening then work on the loaded lists and the single
 * shown message, and report to the config's listeners. Debug panel options call those same
 * methods; changes to the lists or the shown message only request a rebuild of the options, which
 * happens on the next frame.
 */
#include "platform/engagement/DesktopEngagementSdk.h"

#include "platform/core/Console.h"
#include "platform/core/FileSystem.h"
#include "platform/engine/Application.h"
#include "platform/json/JsonBinding.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Waits.h"

#include <filesystem>
#include <random>

namespace Platform::Engagement {

namespace {

struct PushEntry {
    std::string Name;
    Json::JsonValue Payload;
    FG_JSON_FIELDS(PushEntry, FG_FIELD(Name), FG_FIELD(Payload))
};

struct MessagesFile {
    std::vector<InAppMessageFormat> Messages;
    std::vector<PushEntry> Pushes;
    FG_JSON_FIELDS(MessagesFile, FG_FIELD(Messages), FG_FIELD(Pushes))
};

// Owns a copy of the name, so a campaign handed out earlier stays usable after the messages are
// reloaded.
class ReadyCampaign final : public ICampaign {
public:
    explicit ReadyCampaign(std::string name) : _name(std::move(name)) {}
    const std::string& Name() const override { return _name; }
    bool AreAssetsReady() const override { return true; }

private:
    std::string _name;
};

// A function-local static exists from its first use, so a link can be stored before any SDK object
// is constructed. The link is shared by the whole process, and a second one stored before the
// first is delivered replaces it.
std::optional<std::string>& LaunchLink() {
    static std::optional<std::string> link;
    return link;
}

void Write(const std::string& line) {
    Core::Console::Log(std::string(DesktopEngagementSdk::LogPrefix) + line);
}

std::string ToText(const Parameters& parameters) {
    // Starts as an object, so empty parameters are logged as {} and not as null.
    Json::JsonValue json = Json::JsonValue::object();
    for (const auto& [name, value] : parameters) {
        json[name] = value;
    }
    return json.dump();
}

std::string NewUserId() {
    std::random_device device;
    // Both ends are inclusive: 0 to 15 covers the 16 hex digits. With 12 of them after the
    // 8-character prefix, an id is 20 characters long.
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id = "desktop-";
    for (int i = 0; i < 12; ++i) {
        id.push_back("0123456789abcdef"[digit(device)]);
    }
    return id;
}

// The lock keeps the listener alive for the whole call. An expired or unset listener is skipped
// silently.
template <class Listener, class F>
void Tell(const std::weak_ptr<Listener>& weak, F&& call) {
    if (auto listener = weak.lock()) {
        call(*listener);
    }
}

} // namespace

struct DesktopEngagementSdk::Push {
    std::string Name;
    Json::JsonValue Payload;
};

void DesktopEngagementSdk::OpenLaunchLink(std::string link) {
    LaunchLink() = std::move(link);
}

DesktopEngagementSdk::DesktopEngagementSdk(std::optional<std::string> messagesPath)
    : _messagesPath(std::move(messagesPath)), _userId(NewUserId()) {
    // The system's permission stands before the library starts.
    RequestDebugOptions();
}

DesktopEngagementSdk::~DesktopEngagementSdk() {
    RemoveDebugOptions();
}

void DesktopEngagementSdk::Start(std::int64_t appId, const std::string& apiKey, EngagementConfig config) {
    // The application id and key are used only for this line, and of the key only its absence is
    // logged. It must come before the config is moved away.
    Write(std::string(_started ? "restarted" : "started") + " for application " + std::to_string(appId) +
          (apiKey.empty() ? " without an API key" : "") + ", data stack " +
          (config.Stack == DataStack::Eu ? "EU" : "US") + ", push " + (config.PushEnabled ? "on" : "off"));
    _started = true;
    _config = std::move(config);
    LoadMessages();
    RequestDebugOptions();
    _scope.Start(&DesktopEngagementSdk::AfterStartAsync, this).Forget();
}

Tasks::Task<> DesktopEngagementSdk::AfterStartAsync() {
    co_await Tasks::NextFrame();
    if (_config.ResourcesUpdatedCallback) {
        _config.ResourcesUpdatedCallback();
    }
    // Kept until someone listens for it.
    auto listener = _config.PushListener.lock();
    // The link is taken out only when a listener is alive; otherwise it stays stored and the next
    // Start tries again. Emptying it first means it is delivered once.
    if (auto& link = LaunchLink(); link && listener) {
        const auto opened = *std::exchange(link, std::nullopt);
        Write("opened with " + opened);
        Json::JsonValue payload = Json::JsonValue::object();
        payload["_sd"] = QueryOfLink(opened);
        listener->OnOpenedFromPushNotification(payload);
    }
}

std::optional<std::string> DesktopEngagementSdk::UserId() const {
    // The id exists from construction but is withheld until Start has run.
    if (!_started) {
        return std::nullopt;
    }
    return _userId;
}

// The given id is only logged and the error callback is ignored. Success is reported a frame
// later, with the generated id.
void DesktopEngagementSdk::Identify(const std::string& userId, IdentifySuccess onSuccess, IdentifyError) {
    Write("identify " + userId);
    _scope.Start(&DesktopEngagementSdk::IdentifyAsync, this, userId, std::move(onSuccess)).Forget();
}

Tasks::Task<> DesktopEngagementSdk::IdentifyAsync(std::string, IdentifySuccess onSuccess) {
    co_await Tasks::NextFrame();
    if (onSuccess) {
        onSuccess("identified", _userId);
    }
}

void DesktopEngagementSdk::NamedEvent(const std::string& name, const Parameters& payload) {
    Write("event " + name + " " + ToText(payload));
}

void DesktopEngagementSdk::UserUpdate(const Parameters& attributes) {
    Write("user update " + ToText(attributes));
}

std::vector<std::shared_ptr<const ICampaign>> DesktopEngagementSdk::Campaigns() const {
    std::vector<std::shared_ptr<const ICampaign>> campaigns;
    for (const auto& message : _messages) {
        campaigns.push_back(std::make_shared<ReadyCampaign>(message.Name));
    }
    return campaigns;
}

void DesktopEngagementSdk::ShowMessage(const std::string& name) {
    for (const auto& message : _messages) {
        if (message.Name != name) {
            continue;
        }
        // The old message goes first, so its OnDismiss arrives before the OnShow of the new one.
        // With duplicate names the first match is shown; an unknown name does nothing.
        if (_shown) {
            DismissMessage();
        }
        Write("show message " + name);
        _shown = message;
        RequestDebugOptions();
        Tell(_config.InAppMessages.MessageListener, [&](IInAppMessageListener& listener) {
            listener.OnShow(*_shown);
            listener.OnShowing(*_shown);
        });
        return;
    }
}

void DesktopEngagementSdk::PressButton(std::size_t index) {
    if (!_shown || index >= _shown->Buttons.size()) {
        return;
    }
    // A copy, because the listener may dismiss or replace the shown message while this button is
    // still in use.
    const auto button = _shown->Buttons[index];
    Write("button " + button.Label + " of message " + _shown->Name);
    if (!button.Action.empty()) {
        Tell(_config.InAppMessages.CustomButtonListener,
             [&](ICustomButtonListener& listener) { listener.OnAction(button.Action); });
    }
    DismissMessage();
}

void DesktopEngagementSdk::DismissMessage() {
    if (!_shown) {
        return;
    }
    // Emptied before the listener is told, so a DismissMessage call from inside OnDismiss finds
    // nothing shown and returns.
    const auto shown = *std::exchange(_shown, std::nullopt);
    Write("dismiss message " + shown.Name);
    RequestDebugOptions();
    Tell(_config.InAppMessages.MessageListener, [&](IInAppMessageListener& listener) { listener.OnDismiss(shown); });
}

void DesktopEngagementSdk::OpenPush(const std::string& name) {
    for (const auto& push : _pushes) {
        if (push->Name == name) {
            Write("open push " + name);
            // Received, then opened: the player tapped it.
            const auto payload = push->Payload;
            Tell(_config.PushListener, [&](IPushListener& listener) {
                listener.OnNotificationReceived(payload);
                listener.OnOpenedFromPushNotification(payload);
            });
            return;
        }
    }
}

void DesktopEngagementSdk::SetNotificationsPermitted(bool permitted) {
    if (permitted != _notificationsPermitted) {
        _notificationsPermitted = permitted;
        Write(std::string("notifications ") + (permitted ? "permitted" : "not permitted") + " by the system");
    }
}

void DesktopEngagementSdk::LoadMessages() {
    const auto path =
        _messagesPath.value_or(Engine::Application::PersistentDataPath() + "/" + MessagesFileName);
    // Cleared before anything can fail: a missing, unreadable or malformed file leaves both lists
    // empty instead of keeping old entries. A missing file is normal and gives no warning.
    _messages.clear();
    _pushes.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        return;
    }
    std::string error;
    const auto text = Core::ReadWholeFile(path, error);
    if (!text) {
        Core::Console::Warning(std::string(LogPrefix) + "cannot read " + path + ": " + error);
        return;
    }
    try {
        auto file = Json::Deserialize<MessagesFile>(*text);
        _messages = std::move(file.Messages);
        for (auto& push : file.Pushes) {
            // Listeners get an object in every case; a payload of 5, for example, becomes {}.
            if (!push.Payload.is_object()) {
                push.Payload = Json::JsonValue::object();
            }
            _pushes.push_back(std::make_shared<Push>(Push{std::move(push.Name), std::move(push.Payload)}));
        }
        Write("loaded " + std::to_string(_messages.size()) + " messages and " + std::to_string(_pushes.size()) +
              " pushes from " + path);
    } catch (const std::exception& failure) {
        Core::Console::Warning(std::string(LogPrefix) + path + ": " + failure.what());
    }
}

void DesktopEngagementSdk::RebuildDebugOptions() {
    RemoveDebugOptions();
    auto* panel = DebugPanel::DebugPanel::Instance();
    if (!panel) {
        return;
    }
    using DebugPanel::OptionDefinition;
    // Only options the panel accepted are remembered, so RemoveDebugOptions takes back just those.
    auto keep = [&](DebugPanel::DebugPanel::OptionPtr option) {
        if (panel->AddOption(option)) {
            _options.push_back(std::move(option));
        }
    };
    auto add = [&](std::string name, OptionDefinition::Action action) {
        // The last argument is the number of options kept so far. With a two-button message shown
        // and all options accepted, the permission switch gets 0, the buttons 1 and 2, Dismiss 3,
        // and the first Show 4.
        keep(OptionDefinition::FromAction(std::move(name), DebugCategory, std::move(action),
                                          static_cast<int>(_options.size())));
    };
    keep(OptionDefinition::FromBool(
        "Notifications permitted", DebugCategory, [this] { return _notificationsPermitted; },
        [this](bool permitted) { SetNotificationsPermitted(permitted); }, static_cast<int>(_options.size())));
    if (_shown) {
        for (std::size_t i = 0; i < _shown->Buttons.size(); ++i) {
            add("Press " + _shown->Buttons[i].Label, [this, i] { PressButton(i); });
        }
        add("Dismiss " + _shown->Name, [this] { DismissMessage(); });
    }
    for (const auto& message : _messages) {
        // Captures the name by value, as the list may be reloaded before the option is used.
        add("Show " + message.Name, [this, name = message.Name] { ShowMessage(name); });
    }
    for (const auto& push : _pushes) {
        add("Open push " + push->Name, [this, name = push->Name] { OpenPush(name); });
    }
}

void DesktopEngagementSdk::RequestDebugOptions() {
    // Requests made while one is pending share its rebuild, which reads the state as it is by
    // then. Waiting a frame also keeps an option from being removed while its own action is
    // running.
    if (!_optionsPending) {
        _optionsPending = true;
        _scope.Start(&DesktopEngagementSdk::RebuildDebugOptionsAsync, this).Forget();
    }
}

Tasks::Task<> DesktopEngagementSdk::RebuildDebugOptionsAsync() {
    co_await Tasks::NextFrame();
    // Reset before rebuilding; if it stayed set after a failure, later requests would be dropped.
    _optionsPending = false;
    RebuildDebugOptions();
}

// Also run by the destructor, since the option callbacks hold this object's pointer.
void DesktopEngagementSdk::RemoveDebugOptions() {
    if (auto* panel = DebugPanel::DebugPanel::Instance()) {
        for (const auto& option : _options) {
            panel->RemoveOption(option);
        }
    }
    _options.clear();
}

} // namespace Platform::Engagement
