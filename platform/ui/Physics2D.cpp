/*
 * Answers point and circle queries over the registered colliders and tells handlers when trigger
 * overlaps begin and end. The first collider of an engine creates its registry entry together with
 * an Update handler, and the last one to leave removes both. UpdateTriggers first ends contacts
 * that no longer hold, then looks for new ones. A contact is stored on both colliders, and both
 * sides are updated before either handler hears of it.
 */
#include "platform/ui/Physics2D.h"

#include "platform/core/Subscription.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Collider2D.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/ITriggerHandler2D.h"

#include <algorithm>
#include <memory>

namespace Platform::Ui {

namespace {

// The enabled colliders of one engine and its per-frame trigger check; dropped with its last collider, which
// at the latest happens while the engine tears its objects down.
struct EngineColliders {
    Engine::Engine* engine = nullptr;
    std::vector<Collider2D*> colliders;
    Core::Subscription check;
};

std::vector<std::unique_ptr<EngineColliders>>& Registry() {
    static std::vector<std::unique_ptr<EngineColliders>> registry;
    return registry;
}

EngineColliders* Find(const Engine::Engine* engine) {
    for (auto& entry : Registry()) {
        if (entry->engine == engine) {
            return entry.get();
        }
    }
    return nullptr;
}

bool InLayers(const Collider2D& collider, int layerMask) {
    const int layer = collider.GetGameObject().Layer();
    // The range is checked first because shifting a 32-bit value by a negative amount or by 32 and
    // more is undefined. Layer 3 with mask 8 passes: 8 >> 3 is 1. The unsigned cast keeps bit 31
    // an ordinary bit.
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
}

template <class Test>
std::vector<Collider2D*> Query(int layerMask, const Test& test) {
    std::vector<Collider2D*> result;
    auto* entry = Find(Engine::Engine::Current());
    if (!entry) {
        return result;
    }
    // Results come in order of registration, so the single-result queries return the earliest
    // registered match, not the nearest or frontmost.
    for (auto* collider : entry->colliders) {
        if (collider->IsActiveAndEnabled() && InLayers(*collider, layerMask) && test(*collider)) {
            result.push_back(collider);
        }
    }
    return result;
}

bool IsContact(const Collider2D& a, const Collider2D& b) {
    // Looking at one side is enough, as contacts are recorded on both.
    const auto contacts = a.TriggerContacts();
    return std::find(contacts.begin(), contacts.end(), &b) != contacts.end();
}

void RaiseEnter(Collider2D& self, Collider2D& other) {
    ExecuteEvents::Execute<ITriggerHandler2D>(
        &self.GetGameObject(), [&other](ITriggerHandler2D& handler) { handler.OnTriggerEnter2D(other); });
}

void RaiseExit(Collider2D& self, Collider2D& other) {
    ExecuteEvents::Execute<ITriggerHandler2D>(&self.GetGameObject(),
                                              [&other](ITriggerHandler2D& handler) { handler.OnTriggerExit2D(other); });
}

} // namespace

Collider2D* Physics2D::OverlapPoint(Engine::Vector2 point, int layerMask) {
    auto all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Engine::Vector2 point, int layerMask) {
    return Query(layerMask, [point](const Collider2D& collider) { return collider.OverlapPoint(point); });
}

Collider2D* Physics2D::OverlapCircle(Engine::Vector2 center, float radius, int layerMask) {
    auto all = OverlapCircleAll(center, radius, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Engine::Vector2 center, float radius, int layerMask) {
    WorldShape2D circle;
    circle.Center = center;
    circle.Radius = radius;
    return Query(layerMask,
                 [&circle](const Collider2D& collider) { return circle.Overlaps(collider.GetWorldShape()); });
}

void Physics2D::Register(Collider2D& collider) {
    auto* engine = Engine::Engine::Current();
    // The stored engine doubles as the mark of being registered, so a second call adds no
    // duplicate.
    if (!engine || collider._runtime.engine) {
        return;
    }
    auto* entry = Find(engine);
    if (!entry) {
        auto created = std::make_unique<EngineColliders>();
        created->engine = engine;
        // Captures the engine rather than the entry; UpdateTriggers looks the entry up again on
        // each run.
        created->check = engine->AddPhaseHandler(Engine::FramePhase::Update, [engine] {
            // The engine is current while its frame runs.
            if (Engine::Engine::Current() == engine) {
                UpdateTriggers();
            }
        });
        entry = created.get();
        Registry().push_back(std::move(created));
    }
    entry->colliders.push_back(&collider);
    collider._runtime.engine = engine;
}

void Physics2D::Unregister(Collider2D& collider) {
    // Works from the engine stored at registration, not the current one, so the right entry is
    // found whichever engine is current. Clearing it first makes a repeated call return at once
    // and stops the collider from qualifying for new contacts.
    auto* engine = std::exchange(collider._runtime.engine, nullptr);
    if (!engine) {
        return;
    }
    if (auto* entry = Find(engine)) {
        std::erase(entry->colliders, &collider);
        if (entry->colliders.empty()) {
            // Destroys the entry, which can happen during UpdateTriggers when a handler disables
            // the last collider. That is why UpdateTriggers does not touch its entry again once it
            // has copied the colliders.
            std::erase_if(Registry(), [entry](const auto& e) { return e.get() == entry; });
        }
    }
    // Contacts end with the collider; each side hears of it while both still exist.
    auto contacts = std::exchange(collider._runtime.contacts, {});
    // The list was moved out of the collider beforehand, so handlers that change its contacts do
    // not disturb this loop.
    for (const auto& contact : contacts) {
        if (auto* other = contact.Get()) {
            // A destroyed collider's refs already read empty.
            std::erase_if(other->_runtime.contacts,
                          [&collider](const auto& ref) { return !ref || ref.Get() == &collider; });
            RaiseExit(*other, collider);
            RaiseExit(collider, *other);
        }
    }
}

void Physics2D::UpdateTriggers() {
    auto* entry = Find(Engine::Engine::Current());
    if (!entry) {
        return;
    }
    // Handlers may enable, disable or destroy colliders; work from held references.
    std::vector<Engine::Ref<Collider2D>> colliders(entry->colliders.begin(), entry->colliders.end());
    const auto qualifies = [](const Collider2D& a, const Collider2D& b) {
        // A collider that an earlier handler in the same pass has unregistered has no engine and
        // drops out here. Two colliders on one object never form a contact, and at least one of a
        // pair must be a trigger.
        return a._runtime.engine && b._runtime.engine && (a.IsTrigger || b.IsTrigger) &&
               &a.GetGameObject() != &b.GetGameObject() && a.Overlaps(b);
    };

    for (const auto& ref : colliders) {
        auto* self = ref.Get();
        if (!self) {
            continue;
        }
        // References to destroyed colliders go without an exit call. The loop then runs over a
        // copy, because both the erasing below and the handlers change the live list.
        std::erase_if(self->_runtime.contacts, [](const auto& contact) { return !contact; });
        auto contacts = self->_runtime.contacts;
        for (const auto& contact : contacts) {
            auto* other = contact.Get();
            // The contact is looked up again because a handler called earlier in this loop may
            // have ended it already, and its exit would otherwise be raised twice.
            if (!other || !IsContact(*self, *other) || qualifies(*self, *other)) {
                continue;
            }
            std::erase_if(self->_runtime.contacts, [other](const auto& r) { return r.Get() == other; });
            std::erase_if(other->_runtime.contacts, [self](const auto& r) { return r.Get() == self; });
            RaiseExit(*self, *other);
            RaiseExit(*other, *self);
        }
    }

    for (std::size_t i = 0; i < colliders.size(); ++i) {
        // Starting at i + 1 visits each pair once: three colliders give 0-1, 0-2 and 1-2.
        for (std::size_t j = i + 1; j < colliders.size(); ++j) {
            // Both references are read anew for every pair, as a handler called for the previous
            // pair may have destroyed either collider.
            auto* a = colliders[i].Get();
            auto* b = colliders[j].Get();
            if (!a || !b || IsContact(*a, *b) || !qualifies(*a, *b)) {
                continue;
            }
            // Recorded on both sides before the handlers run, so if one of them disables a
            // collider, Unregister finds the contact and raises the matching exit.
            a->_runtime.contacts.emplace_back(b);
            b->_runtime.contacts.emplace_back(a);
            RaiseEnter(*a, *b);
            RaiseEnter(*b, *a);
        }
    }
}

} // namespace Platform::Ui
