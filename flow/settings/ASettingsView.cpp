/*
 * Keeps the music and sound toggles in step with the mute state of their audio channels, in both
 * directions. Awake subscribes the click handlers, OnEnable copies the audio state into the
 * toggles, and a click goes through OnToggleChannel to analytics and then to the audio service. A
 * toggle is the inverse of a mute: on means that the channel plays.
 */
#include "flow/settings/ASettingsView.h"

#include "framework/analytics/AnalyticsDataKeys.h"
#include "framework/analytics/AnalyticsEventNames.h"
#include "framework/analytics/IAnalyticsService.h"
#include "framework/audio/IAudioService.h"

namespace Quillmoor::Fablegrove::Settings {

using Analytics::AnalyticsDataKeys;
using Audio::AudioChannel;

void ASettingsView::Awake() {
    Common::AView::Awake();
    Listen(MusicToggle, &ASettingsView::OnToggleMusicClick);
    Listen(SoundToggle, &ASettingsView::OnToggleSoundClick);
}

void ASettingsView::OnEnable() {
    Common::AView::OnEnable();
    const auto& audio = AudioService();
    if (!audio) {
        return;
    }
    // Set without notifying, or showing the state would run the click handler and send an
    // analytics event for a click nobody made.
    if (MusicToggle) {
        MusicToggle->SetIsOnWithoutNotify(!audio->IsMute(AudioChannel::Music));
    }
    if (SoundToggle) {
        SoundToggle->SetIsOnWithoutNotify(!audio->IsMute(AudioChannel::Sfx));
    }
}

void ASettingsView::OnDestroy() {
    // The subscribed lambdas hold a raw pointer to this view, so they are dropped before the view
    // is torn down.
    _listening.clear();
    Common::AView::OnDestroy();
}

void ASettingsView::OnToggleMusicClick(bool isOn) {
    OnToggleChannel(AudioChannel::Music, isOn, Analytics::AnalyticsEventNames::MusicSet);
}

void ASettingsView::OnToggleSoundClick(bool isOn) {
    OnToggleChannel(AudioChannel::Sfx, isOn, Analytics::AnalyticsEventNames::SoundSet);
}

void ASettingsView::OnToggleChannel(AudioChannel channel, bool isOn, const char* eventName) {
    // Sent even when the audio service is absent or the channel already agrees with the toggle.
    if (const auto& analytics = AnalyticsService()) {
        analytics->SendEvent(eventName, Analytics::AnalyticsProperties{{AnalyticsDataKeys::Value, isOn ? 1 : 0},
                                                                       {AnalyticsDataKeys::GameState, {}}});
    }
    const auto& audio = AudioService();
    // On while muted, or off while playing: the channel follows the toggle.
    if (audio && isOn == audio->IsMute(channel)) {
        // This flips the mute instead of setting it: without the check, turning on a channel that
        // already plays would silence it.
        audio->ToggleMute(channel);
    }
}

} // namespace Quillmoor::Fablegrove::Settings
