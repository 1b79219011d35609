#pragma once

#include "framework/audio/AudioChannel.h"
#include "framework/common/bases/AView.h"
#include "platform/core/Subscription.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

#include <vector>

namespace Quillmoor::Fablegrove::Settings {

// What both settings views share: the music and sound toggles, which show whether their channel plays and
// mute or unmute it. Concrete views derive through Platform::Engine::ComponentT<MyView, ASettingsView>.
class ASettingsView : public Platform::Engine::ComponentT<ASettingsView, Common::AView> {
public:
    // Set by whoever builds the view's template.
    Platform::Engine::Ref<Platform::Ui::Toggle> MusicToggle;
    Platform::Engine::Ref<Platform::Ui::Toggle> SoundToggle;

    // The toggles' handlers: "MusicSet" / "SoundSet" with the new value, then the channel's mute follows the
    // toggle (a toggle already in step with its channel changes nothing).
    void OnToggleMusicClick(bool isOn);
    void OnToggleSoundClick(bool isOn);

protected:
    // Overrides call the base first.
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Calls `handler` on every value change of the toggle while the view lives.
    template <class TView>
    void Listen(const Platform::Engine::Ref<Platform::Ui::Toggle>& toggle, void (TView::*handler)(bool)) {
        if (toggle) {
            auto* self = static_cast<TView*>(this);
            _listening.push_back(
                toggle->OnValueChanged.Subscribe([self, handler](bool isOn) { (self->*handler)(isOn); }));
        }
    }
    void Keep(Platform::Core::Subscription subscription) { _listening.push_back(std::move(subscription)); }

private:
    void OnToggleChannel(Audio::AudioChannel channel, bool isOn, const char* eventName);

    Platform::Engine::PerInstance<std::vector<Platform::Core::Subscription>> _listening;
};

} // namespace Quillmoor::Fablegrove::Settings
