#pragma once

#include "framework/audio/IAudioService.h"
#include "framework/common/bases/AView.h"
#include "games/orangery/FlowerView.h"
#include "games/orangery/IOrangeryModel.h"
#include "games/orangery/SpiderView.h"
#include "games/orangery/WaspView.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/di/Types.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Games::Orangery {

// The waypoints of a wasp's flight to one spawn point.
struct PathSettings {
    std::vector<Platform::Engine::Ref<Platform::Engine::Transform>> Path;
};

// Lets a flower blossom and fall on one spawn point every spawn interval. What falls, and where, comes
// from a queue four drops long that the model's weighted pick refills: a wasp or a spider drawn into the
// queue is sent ahead at once and reaches its spawn point when its turn comes, four intervals later, in
// place of a flower. Everything stops while the game is paused, and nothing happens while the model has no
// level in play.
class SpawnerView final : public Platform::Engine::ComponentT<SpawnerView, Fablegrove::Common::AView> {
public:
    static constexpr const char* FlowerId = "flower";
    static constexpr const char* WaspId = "wasp";
    static constexpr const char* SpiderId = "spider";
    static constexpr const char* WitherParameter = "wither";
    static constexpr const char* SpeedParameter = "speed";
    // Drops waiting their turn, the one falling next included.
    static constexpr std::size_t QueueLength = 4;
    // The first drops of a scene fall from one of this many spawn points.
    static constexpr int FirstSpawnPoints = 6;

    // One entry a spawn point, in the order of the level's spawners. A flower falls from the animator's
    // position; an enemy ends its arrival at the spawn point, coming from the spider or wasp point.
    std::vector<Platform::Engine::Ref<Platform::Anim::Animator>> SpawnPointsAnimators;
    std::vector<Platform::Engine::Ref<Platform::Engine::Transform>> SpawnPoints;
    std::vector<Platform::Engine::Ref<Platform::Engine::Transform>> SpiderSpawnPoints;
    std::vector<Platform::Engine::Ref<Platform::Engine::Transform>> WaspSpawnPoints;
    std::vector<PathSettings> WaspPaths;
    Platform::Engine::Ref<WaspView> WaspTemplate;
    Platform::Engine::Ref<FlowerView> FlowerTemplate;
    Platform::Engine::Ref<SpiderView> SpiderTemplate;
    // The blossom; one blossom lasts one spawn interval.
    std::shared_ptr<const Platform::Anim::AnimationClip> BloomAnimationClip;
    Audio::AudioClipPtr SoundFlowerBlossomed;
    Audio::AudioClipPtr SoundFlowerFall;
    Audio::AudioClipPtr SoundSpiderAppeared;

    void Init(std::shared_ptr<IOrangeryModel> orangeryModel) { _orangeryModel = std::move(orangeryModel); }
    using InjectMethods = Platform::Di::Extend<Fablegrove::Common::AView::InjectMethods, &SpawnerView::Init>;

    // The queue, head first, as ids and spawn-point indexes (-1: nothing falls there).
    const std::deque<std::string>& ObjectsToSpawn() const noexcept { return _objectToSpawn; }
    const std::deque<std::int32_t>& SpawnersToSpawn() const noexcept { return _spawnerToSpawn; }
    float TimeLeft() const noexcept { return _timer; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void StartSpawnAnimation();
    void SpawnObjectOnSpawnPoint();
    void QueueUpdate();
    void StartAnimationIfEnemy(const std::string& id, std::int32_t index);
    // The spawn point's entry, or null when the scene has none at that index.
    template <class T>
    static T* At(const std::vector<Platform::Engine::Ref<T>>& list, std::int32_t index);
    template <class T>
    T& Create(const T& original, Platform::Engine::Vector3 position);
    void PlayOnce(const Audio::AudioClipPtr& clip) const;

    std::deque<std::string> _objectToSpawn;
    std::deque<std::int32_t> _spawnerToSpawn;
    std::int32_t _spawnerIndex = -1;
    float _timer = 0.f;
    std::string _nextObjectId;
    std::int32_t _nextSpawnerIndex = 0;
    std::int32_t _previousSpawnerIndex = 0;
    bool _isPaused = false;
    std::shared_ptr<IOrangeryModel> _orangeryModel;
};

} // namespace Quillmoor::Fablegrove::Games::Orangery
