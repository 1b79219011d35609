/*
 * Turns queued pointer samples and keyboard items into handler calls on scene objects. Process
 * drains the samples first: ProcessSample finds or creates the pointer's state, refreshes its
 * raycast and hover, and hands it to Press, Drag or Release. DeliverKeyboard then sends the queued
 * text and keys to the selected object. The steps share one PointerEventData per pointer id, so
 * the raycast must be refreshed before hover, press and release read it. Handlers run in the
 * middle of these steps and may change the selection, the dispatch fields or the enabled state, so
 * the order of field writes and calls matters.
 */
#include "platform/ui/EventSystem.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "platform/ui/BaseRaycaster.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/TextEncoding.h"

#include <algorithm>
#include <cstdint>

namespace Platform::Ui {

namespace {

// Enabled systems in the order they were enabled, the newest last; Current() relies on that order.
std::vector<EventSystem*>& EnabledSystems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// The switch belongs to one engine: it is keyed by the engine's persistent scene, which no other engine
// shares, so a new engine reads the default again.
struct MultiTouchSwitchState {
    // 0 is also the key CurrentWorldKey gives while there is no world, so the initial state
    // matches that case and reads as on.
    std::uint64_t owner = 0;
    bool enabled = true;
};

MultiTouchSwitchState& MultiTouchState() {
    static MultiTouchSwitchState state;
    return state;
}

std::uint64_t CurrentWorldKey() {
    auto* world = Engine::World::TryCurrent();
    return world ? world->PersistentScene().Handle() : 0;
}

// Unscaled time, so multi-click timing does not follow the game's time scale; 2,500,000,000 ns
// gives 2.5. Without an engine it is 0.
double NowSeconds() {
    auto* engine = Engine::Engine::Current();
    return engine ? static_cast<double>(engine->UnscaledTimeNs()) / 1e9 : 0.0;
}

Engine::GameObject* ParentOf(Engine::GameObject* object) {
    return object ? ExecuteEvents::Detail::ParentOf(*object) : nullptr;
}

// Nearest object that is an ancestor of both, where an object counts as its own ancestor: for a
// child and its parent the result is the parent. Null when either is null or they share no
// ancestor.
Engine::GameObject* CommonRoot(Engine::GameObject* a, Engine::GameObject* b) {
    for (auto* x = a; x; x = ParentOf(x)) {
        for (auto* y = b; y; y = ParentOf(y)) {
            if (x == y) {
                return x;
            }
        }
    }
    return nullptr;
}

} // namespace

EventSystem::~EventSystem() {
    // Keeps Current() from returning a destroyed system; it does nothing when OnDisable has
    // already removed the entry.
    std::erase(EnabledSystems(), this);
}

EventSystem* EventSystem::Current() {
    auto& systems = EnabledSystems();
    return systems.empty() ? nullptr : systems.back();
}

bool EventSystem::MultiTouchEnabled() {
    const auto& state = MultiTouchState();
    // A state stored under another world's key is ignored rather than reset, so a switch turned
    // off in one engine reads as on in the next.
    return state.owner == CurrentWorldKey() ? state.enabled : true;
}

void EventSystem::SetMultiTouchEnabled(bool enabled) {
    MultiTouchState() = MultiTouchSwitchState{CurrentWorldKey(), enabled};
}

void EventSystem::OnEnable() {
    // Removing first keeps a system from being listed twice and moves it to the end, which makes
    // it the current one.
    std::erase(EnabledSystems(), this);
    EnabledSystems().push_back(this);
    if (auto* engine = Engine::Engine::Current()) {
        _runtime.inputPhase = engine->AddPhaseHandler(Engine::FramePhase::Input, [this] {
            // Each enabled system registers its own handler, so the check lets just the current
            // one take samples. When that one is disabled, the one enabled before it takes over.
            if (Current() == this) {
                Process();
            }
        });
    }
}

void EventSystem::OnDisable() {
    // Dropped first so that the input phase no longer calls Process on this system.
    _runtime.inputPhase.Dispose();
    std::erase(EnabledSystems(), this);
    // The map is emptied before any handler runs, so handlers called by Cancel no longer find
    // these pointers through GetPointerEventData. The multi-click memory goes with it.
    auto pointers = std::exchange(_runtime.pointers, {});
    for (auto& [id, state] : pointers) {
        if (state->present) {
            Cancel(*state);
        }
    }
    _runtime.ignoredPointers.clear();
    _runtime.keyboard.clear();
    SetSelectedGameObject(nullptr);
}

void EventSystem::SetSelectedGameObject(Engine::GameObject* selected) {
    if (_runtime.selecting || selected == _runtime.selected.Get()) {
        return;
    }
    // Handlers below may call SetSelectedGameObject again; the flag makes such nested calls return
    // without effect.
    _runtime.selecting = true;
    BaseEventData data(this);
    auto previous = _runtime.selected;
    // Stored before the handlers run, so OnDeselect already sees the new object as the current
    // selection.
    _runtime.selected = selected;
    ExecuteEvents::Execute(previous.Get(), data, &IDeselectHandler::OnDeselect);
    ExecuteEvents::Execute(_runtime.selected.Get(), data, &ISelectHandler::OnSelect);
    _runtime.selecting = false;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    struct Entry {
        RaycastResult hit;
        Engine::Camera* camera;
        std::size_t moduleOrder;
    };
    std::vector<Entry> entries;
    const auto raycasters = Engine::FindObjectsOfType<BaseRaycaster>();
    std::vector<RaycastResult> hits;
    for (std::size_t order = 0; order < raycasters.size(); ++order) {
        auto* raycaster = raycasters[order];
        if (!raycaster->IsEnabled()) {
            continue;
        }
        hits.clear();
        raycaster->Raycast(eventData, hits);
        // Kept beside each hit because the sort compares cameras, which RaycastResult does not
        // hold.
        auto* camera = raycaster->EventCamera();
        for (auto& hit : hits) {
            entries.push_back(Entry{std::move(hit), camera, order});
        }
    }
    // The first criterion that differs decides. For two raycasters with cameras of equal depth, a
    // hit with sorting order 5 goes before one with 2, and at equal sorting order a distance of 3
    // goes before 8.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.moduleOrder == b.moduleOrder) {
            return a.hit.Index < b.hit.Index;
        }
        // Overlay canvases are drawn over everything a camera draws.
        if ((a.camera == nullptr) != (b.camera == nullptr)) {
            return a.camera == nullptr;
        }
        // The higher camera depth goes first, as that camera draws later and so on top.
        if (a.camera && b.camera && a.camera->Depth() != b.camera->Depth()) {
            return a.camera->Depth() > b.camera->Depth();
        }
        if (a.hit.SortingOrder != b.hit.SortingOrder) {
            return a.hit.SortingOrder > b.hit.SortingOrder;
        }
        if (a.hit.Distance != b.hit.Distance) {
            return a.hit.Distance < b.hit.Distance;
        }
        // Of two otherwise equal canvases the later one in the hierarchy is drawn on top.
        return a.moduleOrder > b.moduleOrder;
    });
    results.clear();
    results.reserve(entries.size());
    for (auto& entry : entries) {
        results.push_back(std::move(entry.hit));
    }
}

std::vector<RaycastResult> EventSystem::RaycastAll(Engine::Vector2 screenPosition) const {
    // A temporary event with just a position, so a query by screen point leaves the tracked
    // pointers untouched. The cast is needed because event data holds a non-const event system.
    PointerEventData probe(const_cast<EventSystem*>(this));
    probe.Position = screenPosition;
    std::vector<RaycastResult> results;
    RaycastAll(probe, results);
    return results;
}

const PointerEventData* EventSystem::GetPointerEventData(int pointerId) const {
    auto found = _runtime.pointers.find(pointerId);
    // States outlive their pointer for multi-click counting, so an entry in the map is not enough;
    // it must also be present.
    return found != _runtime.pointers.end() && found->second->present ? found->second->data.get() : nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const auto* data = GetPointerEventData(pointerId);
    return data && data->PointerEnter;
}

const PointerEventData* EventSystem::PrimaryPointer() const {
    const PointerEventData* primary = nullptr;
    for (const auto& [id, state] : _runtime.pointers) {
        if (!state->present || !state->pressed || state->data->Button != PointerButton::Left) {
            continue;
        }
        // The map runs by id, so an equal press time keeps the lower id.
        if (!primary || state->data->PressTime < primary->PressTime) {
            primary = state->data.get();
        }
    }
    return primary;
}

void EventSystem::FeedText(std::string_view utf8) {
    FeedText(DecodeUtf8(utf8));
}

void EventSystem::FeedText(std::u32string text) {
    // Empty text is not queued, so an item without a key has text to deliver.
    if (!text.empty()) {
        _runtime.keyboard.push_back(KeyboardItem{std::move(text), std::nullopt});
    }
}

void EventSystem::FeedKey(KeyCode key) {
    _runtime.keyboard.push_back(KeyboardItem{{}, key});
}

bool EventSystem::IsTextInputActive() const {
    auto* selected = _runtime.selected.Get();
    if (!selected) {
        return false;
    }
    for (auto* component : selected->Components()) {
        auto* handler = dynamic_cast<ITextInputHandler*>(component);
        if (handler && component->IsActiveAndEnabled() && handler->IsReceivingText()) {
            return true;
        }
    }
    return false;
}

void EventSystem::Process() {
    if (_input) {
        // Pointers go before the keyboard, so text queued for this frame reaches whatever a press
        // in the same frame selected.
        for (const auto& sample : _input->TakeSamples()) {
            ProcessSample(sample);
        }
    }
    DeliverKeyboard();
}

void EventSystem::DeliverKeyboard() {
    // Taken out of the queue first, so input that a handler feeds waits for the next delivery. The
    // selection is looked up again for each item, so a handler that changes it redirects the items
    // that follow; with nothing selected they are dropped.
    auto items = std::exchange(_runtime.keyboard, {});
    for (const auto& item : items) {
        ExecuteEvents::Execute<ITextInputHandler>(_runtime.selected.Get(), [&item](ITextInputHandler& handler) {
            if (item.key) {
                handler.OnKeyDown(*item.key);
            } else {
                handler.OnTextInput(item.text);
            }
        });
    }
}

bool EventSystem::AnyPressedExcept(int pointerId) const {
    return std::any_of(_runtime.pointers.begin(), _runtime.pointers.end(),
                       [pointerId](const auto& entry) { return entry.first != pointerId && entry.second->pressed; });
}

void EventSystem::ProcessSample(const PointerSample& sample) {
    const int id = sample.PointerId;
    const bool ends = sample.Phase == PointerPhase::Up || sample.Phase == PointerPhase::Leave;
    // The whole gesture is swallowed up to and including its Up or Leave; after that the id works
    // normally again.
    if (_runtime.ignoredPointers.contains(id)) {
        if (ends) {
            _runtime.ignoredPointers.erase(id);
        }
        return;
    }
    if (sample.Phase == PointerPhase::Down && !MultiTouchEnabled() && AnyPressedExcept(id)) {
        _runtime.ignoredPointers.insert(id);
        return;
    }
    auto found = _runtime.pointers.find(id);
    if (found == _runtime.pointers.end()) {
        auto created = std::make_shared<PointerState>();
        created->data = std::make_shared<PointerEventData>(this);
        created->data->PointerId = id;
        found = _runtime.pointers.emplace(id, std::move(created)).first;
    }
    // Held: handlers may disable this event system, which drops its pointers.
    const auto state = found->second;
    if (!state->present) {
        // An end for a pointer that is not present has nothing to release or exit.
        if (ends) {
            return;
        }
        state->present = true;
        // Seeding the position makes the first delta zero; otherwise a finger landing far from its
        // last spot would report a jump.
        state->data->Position = sample.Position;
    }
    auto& data = *state->data;
    // The used mark lasts for one sample, shared by the events that sample raises.
    data.Reset();
    data.Delta = sample.Position - data.Position;
    data.Position = sample.Position;

    switch (sample.Phase) {
    case PointerPhase::Down:
        UpdateRaycast(data);
        HandleHover(data, data.PointerCurrentRaycast.Object());
        // A Down for a pointer that is already held counts as movement and keeps the button of the
        // first press.
        if (!state->pressed) {
            data.Button = sample.Button;
            Press(*state);
        } else {
            Drag(*state);
        }
        break;
    case PointerPhase::Move:
        UpdateRaycast(data);
        HandleHover(data, data.PointerCurrentRaycast.Object());
        if (state->pressed) {
            Drag(*state);
        }
        break;
    case PointerPhase::Up:
        UpdateRaycast(data);
        // Release comes before the hover update, so up, click, drop and end-drag run before the
        // exits and enters this sample causes.
        if (state->pressed) {
            Release(*state);
        }
        HandleHover(data, data.PointerCurrentRaycast.Object());
        break;
    case PointerPhase::Leave:
        UpdateRaycast(data);
        if (state->pressed) {
            Release(*state);
        }
        HandleHover(data, nullptr);
        // The state stays in the map with its last press and click time, so the next tap of this
        // id can count as a double tap.
        state->present = false;
        break;
    }
}

void EventSystem::UpdateRaycast(PointerEventData& data) const {
    std::vector<RaycastResult> results;
    RaycastAll(data, results);
    if (results.empty()) {
        data.PointerCurrentRaycast.Clear();
    } else {
        data.PointerCurrentRaycast = std::move(results.front());
    }
}

void EventSystem::HandleHover(PointerEventData& data, Engine::GameObject* target) {
    const Engine::Ref<Engine::GameObject> targetRef = target;
    // With nothing to compare against, the whole hovered list is exited. This also covers an
    // entered object whose reference has become empty while its parents are still listed.
    if (!targetRef || !data.PointerEnter) {
        auto hovered = std::exchange(data.Hovered, {});
        for (const auto& object : hovered) {
            ExecuteEvents::Execute(object.Get(), data, &IPointerExitHandler::OnPointerExit);
        }
        data.PointerEnter = nullptr;
        if (!targetRef) {
            return;
        }
    }
    if (data.PointerEnter == targetRef) {
        return;
    }
    // Leave the old branch up to the common parent, then enter the new one.
    auto* root = CommonRoot(data.PointerEnter.Get(), targetRef.Get());
    // Example: moving from A to B, both children of P, exits A and enters B while P gets neither
    // event. Moving from A to P only exits A, because the common root is P itself.
    for (auto* object = data.PointerEnter.Get(); object && object != root; object = ParentOf(object)) {
        ExecuteEvents::Execute(object, data, &IPointerExitHandler::OnPointerExit);
        std::erase_if(data.Hovered, [object](const auto& ref) { return ref.Get() == object || !ref; });
    }
    data.PointerEnter = targetRef;
    // Hovered stays innermost first, so a full exit leaves the child before its parents.
    std::vector<Engine::Ref<Engine::GameObject>> entered;
    for (auto* object = targetRef.Get(); object && object != root; object = ParentOf(object)) {
        ExecuteEvents::Execute(object, data, &IPointerEnterHandler::OnPointerEnter);
        entered.emplace_back(object);
    }
    // In the example above Hovered goes from A, P to P and then to B, P.
    data.Hovered.insert(data.Hovered.begin(), entered.begin(), entered.end());
}

void EventSystem::Press(PointerState& state) {
    auto& data = *state.data;
    const double now = NowSeconds();
    state.pressed = true;
    data.EligibleForClick = true;
    // A press is not a movement, so down handlers see a zero delta even if the pointer travelled
    // since its last sample.
    data.Delta = {};
    data.Dragging = false;
    data.UseDragThreshold = true;
    data.PressPosition = data.Position;
    data.PressTime = now;
    data.PointerPressRaycast = data.PointerCurrentRaycast;
    const Engine::Ref<Engine::GameObject> hit = data.PointerCurrentRaycast.Object();

    // A press on anything but the selected object (or its selectable parent) ends the selection.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(hit.Get()) != CurrentSelectedGameObject()) {
        SetSelectedGameObject(nullptr);
    }
    // The old selection is cleared before this call, so a selection made by a down handler stays.
    auto* pressed = ExecuteEvents::ExecuteHierarchy(hit.Get(), data, &IPointerDownHandler::OnPointerDown);
    if (!pressed) {
        // An object that handles only clicks still has to be remembered as pressed, or Release
        // would have nothing to match its click against.
        pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.Get());
    }
    // Measured from the previous press, not the first of the series: presses at 10.00 and 10.25
    // give a count of 2, and one at 10.60 starts again at 1 because 0.35 is not below 0.3.
    if (pressed && state.lastPress == pressed && now - data.ClickTime < MultiClickSeconds) {
        ++data.ClickCount;
    } else {
        data.ClickCount = 1;
    }
    data.ClickTime = now;
    state.lastPress = pressed;
    data.PointerPress = pressed;
    data.RawPointerPress = hit;
    // Chosen once at the press, so the drag stays with this object wherever the pointer goes.
    data.PointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit.Get());
    // Runs before any Drag call, which gives the handler time to clear UseDragThreshold.
    ExecuteEvents::Execute(data.PointerDrag.Get(), data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Drag(PointerState& state) {
    auto& data = *state.data;
    if (!data.IsPointerMoving() || !data.PointerDrag) {
        return;
    }
    if (!data.Dragging) {
        const float threshold = static_cast<float>(_dragThreshold);
        // Squared lengths avoid a square root. With a threshold of 10, an offset of (6, 7) gives
        // 85, below 100, and waits; (6, 8) gives exactly 100 and starts the drag.
        if (data.UseDragThreshold && (data.Position - data.PressPosition).SqrMagnitude() < threshold * threshold) {
            return;
        }
        ExecuteEvents::Execute(data.PointerDrag.Get(), data, &IBeginDragHandler::OnBeginDrag);
        data.Dragging = true;
    }
    // Dragging something else takes the press away from the pressed object.
    if (data.PointerPress != data.PointerDrag) {
        // On later drag steps PointerPress is already null, so Execute returns at once and the up
        // is sent just once.
        ExecuteEvents::Execute(data.PointerPress.Get(), data, &IPointerUpHandler::OnPointerUp);
        data.EligibleForClick = false;
        data.PointerPress = nullptr;
        data.RawPointerPress = nullptr;
    }
    ExecuteEvents::Execute(data.PointerDrag.Get(), data, &IDragHandler::OnDrag);
}

void EventSystem::Release(PointerState& state) {
    auto& data = *state.data;
    // Cleared before the handlers run, so if one of them disables this system, Cancel does not
    // send a second up.
    state.pressed = false;
    const Engine::Ref<Engine::GameObject> hit = data.PointerCurrentRaycast.Object();
    ExecuteEvents::Execute(data.PointerPress.Get(), data, &IPointerUpHandler::OnPointerUp);
    auto* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.Get());
    // An object that is both pressed and dragged keeps its click eligibility, so releasing over it
    // gives a click instead of a drop, followed by the end-drag.
    if (data.PointerPress && data.PointerPress == clickHandler && data.EligibleForClick) {
        ExecuteEvents::Execute(data.PointerPress.Get(), data, &IPointerClickHandler::OnPointerClick);
    } else if (data.PointerDrag && data.Dragging) {
        ExecuteEvents::ExecuteHierarchy(hit.Get(), data, &IDropHandler::OnDrop);
    }
    data.EligibleForClick = false;
    data.PointerPress = nullptr;
    data.RawPointerPress = nullptr;
    // Dragging is still true while OnEndDrag runs, but the pressed object is already cleared.
    if (data.PointerDrag && data.Dragging) {
        ExecuteEvents::Execute(data.PointerDrag.Get(), data, &IEndDragHandler::OnEndDrag);
    }
    data.Dragging = false;
    data.PointerDrag = nullptr;
}

void EventSystem::Cancel(PointerState& state) {
    auto& data = *state.data;
    if (state.pressed) {
        // Cleared first, as in Release, so that nested calls do not end the press twice.
        state.pressed = false;
        ExecuteEvents::Execute(data.PointerPress.Get(), data, &IPointerUpHandler::OnPointerUp);
        if (data.PointerDrag && data.Dragging) {
            ExecuteEvents::Execute(data.PointerDrag.Get(), data, &IEndDragHandler::OnEndDrag);
        }
        data.EligibleForClick = false;
        data.Dragging = false;
        data.PointerPress = nullptr;
        data.PointerDrag = nullptr;
    }
    // Runs for unpressed pointers too, so objects under a merely hovering pointer get their exit.
    HandleHover(data, nullptr);
}

} // namespace Platform::Ui
