/*
 * Drops flowers and sends out wasps and spiders in cycles of SecondsForSpawn. Two queues run side
 * by side, one with what to drop and one with where, and Awake fills them before Start opens the
 * first cycle. When the timer runs out, a flower at the head falls, both queues move on by one,
 * and a new entry joins the tail. An enemy sets off as soon as it is queued and travels while its
 * entry moves to the head.
 */
#include "games/orangery/SpawnerView.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"

namespace Quillmoor::Fablegrove::Games::Orangery {

using Platform::Engine::Vector3;

template <class T>
T* SpawnerView::At(const std::vector<Platform::Engine::Ref<T>>& list, std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)].Get()
                                                                       : nullptr;
}

template <class T>
T& SpawnerView::Create(const T& original, Vector3 position) {
    // New objects become siblings of the spawner, not its children. The instantiator is used when
    // there is one, otherwise a plain copy is made.
    auto* parent = GetTransform().Parent();
    auto& created = Instantiator() ? Instantiator()->InstantiatePrefabForComponent(original, parent)
                                   : Platform::Engine::Templates::Instantiate(original, parent);
    created.GetTransform().SetPosition({position.x, position.y, 0.f});
    created.GetTransform().SetRotation(0.f);
    return created;
}

void SpawnerView::PlayOnce(const Audio::AudioClipPtr& clip) const {
    if (AudioService() && clip) {
        AudioService()->PlayOneShot(clip);
    }
}

void SpawnerView::Awake() {
    for (const auto& animator : SpawnPointsAnimators) {
        if (animator) {
            animator->GetGameObject().SetActive(true);
        }
    }
    // The queues must not be empty, because StartSpawnAnimation reads the front without a check.
    // The opening entries are all flowers, so the first enemy comes from a later pick.
    for (std::size_t i = 0; i < QueueLength; ++i) {
        _objectToSpawn.emplace_back(FlowerId);
        _spawnerToSpawn.push_back(Platform::Engine::Random::Range(0, FirstSpawnPoints));
    }
}

void SpawnerView::Start() {
    AView::Start();
    if (_orangeryModel) {
        StartSpawnAnimation();
    }
}

void SpawnerView::StartSpawnAnimation() {
    _nextObjectId = _objectToSpawn.front();
    const float interval = _orangeryModel->SecondsForSpawn();
    _timer = interval;
    if (auto* previous = At(SpawnPointsAnimators, _previousSpawnerIndex)) {
        previous->Rebind();
    }
    PlayOnce(SoundFlowerBlossomed);
    if (BloomAnimationClip && interval > 0.f) {
        // Fits the bloom to the cycle: a clip of 1 second in an interval of 2 seconds plays at
        // 0.5, so it ends as the flower falls.
        const float speed = BloomAnimationClip->Length / interval;
        for (const auto& animator : SpawnPointsAnimators) {
            if (animator) {
                animator->SetFloat(SpeedParameter, speed);
            }
        }
    }
    // A point whose next arrival is not a flower withers during this last cycle. For an empty
    // entry the index is -1, so no animator is found.
    if (_nextObjectId != FlowerId) {
        if (auto* next = At(SpawnPointsAnimators, _nextSpawnerIndex)) {
            next->SetBool(WitherParameter, true);
        }
    }
}

void SpawnerView::Update() {
    if (!_orangeryModel) {
        return;
    }
    // The animators are touched on a change of the pause state alone. They stop together with the
    // timer below, so bloom and drop stay in step.
    if (_orangeryModel->IsPaused() != _isPaused) {
        _isPaused = _orangeryModel->IsPaused();
        for (const auto& animator : SpawnPointsAnimators) {
            if (animator) {
                animator->SetSpeed(_isPaused ? 0.f : 1.f);
            }
        }
    }
    // Without a level in play (rules that did not load) there is nothing to drop.
    if (_isPaused || !(_orangeryModel->SecondsForSpawn() > 0.f)) {
        return;
    }
    _timer -= Platform::Engine::Time::DeltaTime();
    if (_timer <= 0.f) {
        // The next cycle makes up for the part of this frame that ran past the end, so the cycles keep to
        // their interval instead of growing by a frame each.
        const float overrun = _timer;
        // The order matters: the drop uses the current head, and the new cycle then reads the head
        // that QueueUpdate has moved up. StartSpawnAnimation also resets _timer, which is why the
        // overrun was saved: an interval of 2 with an overrun of -0.01 leaves 1.99.
        SpawnObjectOnSpawnPoint();
        StartSpawnAnimation();
        _timer += overrun;
    }
}

void SpawnerView::SpawnObjectOnSpawnPoint() {
    if (_nextObjectId == FlowerId && FlowerTemplate) {
        if (auto* point = At(SpawnPointsAnimators, _nextSpawnerIndex)) {
            PlayOnce(SoundFlowerFall);
            Create(*FlowerTemplate, point->GetTransform().Position());
        }
    }
    // A wasp or a spider at the head is already on its way; another id drops nothing.
    QueueUpdate();
    // The back is the entry QueueUpdate has just added, so an enemy is launched once, on joining
    // the queue.
    StartAnimationIfEnemy(_objectToSpawn.back(), _spawnerToSpawn.back());
}

void SpawnerView::QueueUpdate() {
    // Both queues lose and gain one entry per call, which keeps their lengths equal and each id
    // beside its spawn point. A failed pick still adds an entry, with index -1, so the entries
    // behind it keep their timing.
    _objectToSpawn.pop_front();
    std::int32_t index = -1;
    const auto drop = _orangeryModel->GetRandomSpawnForSpawner(index);
    if (!drop) {
        GetLog().Error("Nothing to drop: the level has no spawn point and drop that can be picked");
        index = -1;
    } else if (!At(SpawnPoints, index) || !At(SpawnPointsAnimators, index)) {
        std::string message = "Nothing to drop: the scene has no spawn point ";
        message += std::to_string(index);
        GetLog().Error(message);
        index = -1;
    }
    _spawnerIndex = index;
    _objectToSpawn.push_back(index >= 0 ? drop->Id() : std::string());
    _spawnerToSpawn.pop_front();
    _spawnerToSpawn.push_back(index);
    // Kept before it is overwritten, so StartSpawnAnimation can reset the point that was just
    // used.
    _previousSpawnerIndex = _nextSpawnerIndex;
    _nextSpawnerIndex = _spawnerToSpawn.front();
}

void SpawnerView::StartAnimationIfEnemy(const std::string& id, std::int32_t index) {
    auto* spawnPoint = At(SpawnPoints, index);
    if (!spawnPoint) {
        return;
    }
    // A new entry is used up after QueueLength cycles, so the journey lasts as long: a queue of 3
    // and an interval of 2 seconds give 6 seconds.
    const float duration = _orangeryModel->SecondsForSpawn() * static_cast<float>(QueueLength);
    if (id == SpiderId && SpiderTemplate) {
        auto* from = At(SpiderSpawnPoints, index);
        // Without a starting point of its own, the enemy begins at the spawn point it is heading
        // for.
        auto& spider = Create(*SpiderTemplate, from ? from->Position() : spawnPoint->Position());
        spider.SetArrival(*spawnPoint, duration);
        PlayOnce(SoundSpiderAppeared);
    } else if (id == WaspId && WaspTemplate) {
        auto* from = At(WaspSpawnPoints, index);
        auto& wasp = Create(*WaspTemplate, from ? from->Position() : spawnPoint->Position());
        wasp.SetArrival(*spawnPoint, duration);
        std::vector<Vector3> path;
        // The index cannot be negative here, since a spawn point was found for it. A point without
        // a path, or with unset waypoints, hands over a shorter or empty list.
        if (static_cast<std::size_t>(index) < WaspPaths.size()) {
            for (const auto& waypoint : WaspPaths[static_cast<std::size_t>(index)].Path) {
                if (waypoint) {
                    path.push_back(waypoint->Position());
                }
            }
        }
        wasp.TakePath(std::move(path));
    }
}

} // namespace Quillmoor::Fablegrove::Games::Orangery
