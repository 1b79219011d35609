#pragma once

#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Image.h"
#include "platform/ui/EventData.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/ScriptedPointerInput.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Testing {

using UiTrace = std::vector<std::string>;

// Writes "<object>:<event>" for every pointer event it receives; `onEvent` runs after each one.
class PointerProbe : public Engine::ComponentT<PointerProbe>,
                     public Ui::IPointerEnterHandler,
                     public Ui::IPointerExitHandler,
                     public Ui::IPointerDownHandler,
                     public Ui::IPointerUpHandler,
                     public Ui::IPointerClickHandler {
public:
    PointerProbe() = default;
    explicit PointerProbe(UiTrace* trace) : _trace(trace) {}

    std::function<void(const std::string& event, Ui::PointerEventData&)> onEvent;

    void OnPointerEnter(Ui::PointerEventData& e) override { Record("Enter", e); }
    void OnPointerExit(Ui::PointerEventData& e) override { Record("Exit", e); }
    void OnPointerDown(Ui::PointerEventData& e) override { Record("Down", e); }
    void OnPointerUp(Ui::PointerEventData& e) override { Record("Up", e); }
    void OnPointerClick(Ui::PointerEventData& e) override { Record("Click", e); }

protected:
    void Record(const std::string& event, Ui::PointerEventData& e) {
        if (_trace) {
            _trace->push_back(GetGameObject().Name() + ":" + event);
        }
        if (onEvent) {
            onEvent(event, e);
        }
    }

private:
    UiTrace* _trace = nullptr;
};

// The same, also taking drags and drops.
class DragProbe : public Engine::ComponentT<DragProbe, PointerProbe>,
                  public Ui::IInitializePotentialDragHandler,
                  public Ui::IBeginDragHandler,
                  public Ui::IDragHandler,
                  public Ui::IEndDragHandler,
                  public Ui::IDropHandler {
public:
    using ComponentT::ComponentT;

    void OnInitializePotentialDrag(Ui::PointerEventData& e) override { Record("InitDrag", e); }
    void OnBeginDrag(Ui::PointerEventData& e) override { Record("BeginDrag", e); }
    void OnDrag(Ui::PointerEventData& e) override { Record("Drag", e); }
    void OnEndDrag(Ui::PointerEventData& e) override { Record("EndDrag", e); }
    void OnDrop(Ui::PointerEventData& e) override { Record("Drop", e); }
};

struct UiTraceOwner {
    UiTrace trace;
};

// An engine with an event system fed by scripted pointers, and helpers for overlay canvases laid out in
// screen pixels. The trace outlives the engine, whose teardown may still send exits.
class UiTest : protected UiTraceOwner, public EngineTest {
protected:
    UiTest() {
        eventSystem = &Engine::GameObject::Create("EventSystem").AddComponent<Ui::EventSystem>();
        eventSystem->SetInput(input);
    }

    static Engine::GameObject& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        auto& object = Engine::GameObject::Create<Engine::RectTransform>(name);
        auto& canvas = object.AddComponent<Engine::Canvas>();
        canvas.SetSortingOrder(sortingOrder);
        object.AddComponent<Ui::GraphicRaycaster>();
        return object;
    }

    // A rectangle with an image; on a canvas the rectangle is in screen pixels, under another box it is
    // relative to that box's bottom-left corner.
    static Engine::GameObject& MakeBox(Engine::GameObject& parent, const std::string& name, Engine::Rect rect) {
        auto& object = Engine::GameObject::Create<Engine::RectTransform>(name, parent);
        auto* transform = object.GetRectTransform();
        transform->SetAnchors(Engine::Vector2::Zero(), Engine::Vector2::Zero());
        transform->SetPivot(Engine::Vector2::Zero());
        transform->SetAnchoredPosition(rect.Position());
        transform->SetSizeDelta(rect.Size());
        object.AddComponent<Render::Image>();
        return object;
    }

    PointerProbe& Probe(Engine::GameObject& object) { return object.AddComponent<PointerProbe>(&trace); }
    DragProbe& DragTarget(Engine::GameObject& object) { return object.AddComponent<DragProbe>(&trace); }

    // The trace so far without the given events (drags repeat every frame), emptied.
    UiTrace TakeTrace(const std::vector<std::string>& without = {}) {
        UiTrace result;
        for (auto& line : trace) {
            const auto event = line.substr(line.find(':') + 1);
            if (std::find(without.begin(), without.end(), event) == without.end()) {
                result.push_back(line);
            }
        }
        trace.clear();
        return result;
    }

    std::shared_ptr<Ui::ScriptedPointerInput> input = std::make_shared<Ui::ScriptedPointerInput>();
    Ui::EventSystem* eventSystem = nullptr;
};

} // namespace Platform::Testing
