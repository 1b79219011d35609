/*
 * Lends out audio sources by moving references between a taken list and a free list. Spawn takes
 * from the free list or builds a new object, and Despawn resets the source and puts it back.
 * References to destroyed sources are dropped at the next Spawn, and the counts skip them until
 * then.
 */
#include "presentation/audio/AudioSourcePool.h"

#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

#include <algorithm>
#include <utility>

namespace Quillmoor::Fablegrove::Audio {

using Platform::Audio::AudioSource;
using Platform::Engine::GameObject;
using Platform::Engine::Ref;

namespace {

void DropDestroyed(std::vector<Ref<AudioSource>>& sources) {
    std::erase_if(sources, [](const Ref<AudioSource>& source) { return !source; });
}

} // namespace

AudioSourcePool::AudioSourcePool(Ref<Platform::Engine::Transform> root) : _root(std::move(root)) {}

AudioSource& AudioSourcePool::Spawn(std::shared_ptr<Platform::Audio::AudioMixerGroup> group) {
    // Clearing dead references first guarantees that the one taken from the back of the free list
    // is alive.
    DropDestroyed(_active);
    DropDestroyed(_inactive);
    AudioSource* source = nullptr;
    if (!_inactive.empty()) {
        source = _inactive.back().Get();
        _inactive.pop_back();
    } else {
        auto& object = GameObject::Create(SourceName, _root.Get());
        // With play-on-awake off, activating the object below starts no sound.
        source = &object.AddComponentWith<AudioSource>([](AudioSource& added) { added.SetPlayOnAwake(false); });
    }
    source->SetOutputAudioMixerGroup(std::move(group));
    source->GetGameObject().SetActive(true);
    _active.emplace_back(source);
    return *source;
}

bool AudioSourcePool::Despawn(AudioSource& source) {
    // Only a taken source is accepted, so a second release returns false and cannot list the
    // source twice.
    auto taken = std::find(_active.begin(), _active.end(), &source);
    if (taken == _active.end()) {
        return false;
    }
    _active.erase(taken);
    source.Stop();
    source.SetClip(nullptr);
    source.SetLoop(false);
    auto& object = source.GetGameObject();
    object.SetName(SourceName);
    object.SetActive(false);
    _inactive.emplace_back(&source);
    return true;
}

std::size_t AudioSourcePool::NumTotal() const {
    return NumActive() + NumInactive();
}

std::size_t AudioSourcePool::NumActive() const {
    // Counted rather than read from the size: with three taken and one destroyed since, this gives
    // 2.
    return static_cast<std::size_t>(std::count_if(_active.begin(), _active.end(), [](const auto& s) { return !!s; }));
}

std::size_t AudioSourcePool::NumInactive() const {
    return static_cast<std::size_t>(
        std::count_if(_inactive.begin(), _inactive.end(), [](const auto& s) { return !!s; }));
}

} // namespace Quillmoor::Fablegrove::Audio
