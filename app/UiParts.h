#pragma once

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/Subscription.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Image.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "presentation/dialogs/DialogView.h"
#include "presentation/dialogs/TweenDialogAnimationView.h"

#include <cmath>
#include <initializer_list>
#include <algorithm>
#include <memory>
#include <vector>
#include <string>

namespace Fablegrove::App {

// The small pieces the game's templates and scenes are put together from.
inline Platform::Engine::RectTransform& Rect(Platform::Engine::GameObject& object) {
    return *object.GetRectTransform();
}

// A rectangle under `parent`, centred on its centre plus `anchoredPosition`.
inline Platform::Engine::GameObject& UiObject(const std::string& name, Platform::Engine::GameObject& parent,
                                              Platform::Engine::Vector2 anchoredPosition,
                                              Platform::Engine::Vector2 size) {
    auto& object = Platform::Engine::GameObject::Create<Platform::Engine::RectTransform>(name, parent);
    Rect(object).SetAnchoredPosition(anchoredPosition);
    Rect(object).SetSizeDelta(size);
    return object;
}

// Makes the rectangle follow its parent's, `inset` in from every edge.
inline Platform::Engine::RectTransform& Stretch(Platform::Engine::GameObject& object, float inset = 0.f) {
    auto& rect = Rect(object);
    rect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition({0.f, 0.f});
    rect.SetSizeDelta({-2.f * inset, -2.f * inset});
    return rect;
}

// A simple image of `sprite` on `object`, hit by the pointer only when `raycast`.
inline Platform::Render::Image& AddImage(Platform::Engine::GameObject& object,
                                         std::shared_ptr<const Platform::Render::Sprite> sprite, bool raycast = false) {
    auto& image = object.AddComponent<Platform::Render::Image>();
    image.Sprite = std::move(sprite);
    image.RaycastTarget = raycast;
    return image;
}

// Panels, buttons and banners are drawn sliced: their corners keep the art's size at any size of theirs.
inline Platform::Render::Image& SlicedImage(Platform::Engine::GameObject& object,
                                            std::shared_ptr<const Platform::Render::Sprite> sprite) {
    auto& image = object.AddComponent<Platform::Render::Image>();
    image.Sprite = std::move(sprite);
    image.Type = Platform::Render::ImageType::Sliced;
    return image;
}

// A label filling `parent`, not hit by the pointer.
inline Platform::Render::Text& Label(Platform::Engine::GameObject& parent, const std::string& text, float size,
                                     Platform::Engine::Color color) {
    auto& object = Platform::Engine::GameObject::Create<Platform::Engine::RectTransform>("Label", parent);
    Stretch(object);
    auto& label = object.AddComponent<Platform::Render::Text>();
    label.Value = text;
    label.FontSize = size;
    label.Color = color;
    label.RaycastTarget = false;
    return label;
}

// A canvas of its own under `parent`, drawn in `sortingOrder` among the others.
inline Platform::Engine::GameObject& Overlay(const std::string& name, Platform::Engine::GameObject& parent,
                                             int sortingOrder) {
    auto& object = Platform::Engine::GameObject::Create<Platform::Engine::RectTransform>(name, parent);
    object.AddComponent<Platform::Engine::Canvas>().SetSortingOrder(sortingOrder);
    return object;
}

// One animation of a tinted skeleton: over `seconds` its colour goes from `from` to `to`.
struct TintMove {
    const char* name;
    float seconds;
    Platform::Engine::Color from;
    Platform::Engine::Color to;
};

// A skeleton whose animations only tint it, one per move.
inline std::shared_ptr<const Platform::Anim::SkeletonData> TintSkeleton(const std::string& name,
                                                                       const std::vector<TintMove>& moves) {
    auto data = std::make_shared<Platform::Anim::SkeletonData>();
    data->Name = name;
    for (const auto& move : moves) {
        auto animation = std::make_shared<Platform::Anim::SkeletalAnimation>();
        animation->Name = move.name;
        animation->Duration = move.seconds;
        animation->Sample = [move](Platform::Anim::Skeleton& skeleton, float seconds) {
            const float t = std::clamp(move.seconds > 0.f ? seconds / move.seconds : 1.f, 0.f, 1.f);
            const auto lerp = [t](float a, float b) { return a + (b - a) * t; };
            skeleton.Color = Platform::Engine::Color(lerp(move.from.r, move.to.r), lerp(move.from.g, move.to.g),
                                                     lerp(move.from.b, move.to.b), lerp(move.from.a, move.to.a));
        };
        data->Animations.push_back(animation);
    }
    return data;
}

// A skeleton with one looping rest pose (white at `restAlpha`) and one-off animations that fade it in and
// out, each over its seconds.
inline std::shared_ptr<const Platform::Anim::SkeletonData>
FlashSkeleton(const std::string& name, const std::string& rest, float restAlpha,
              const std::vector<std::pair<std::string, float>>& flashes) {
    using Platform::Engine::Color;
    auto data = std::make_shared<Platform::Anim::SkeletonData>();
    data->Name = name;
    auto idle = std::make_shared<Platform::Anim::SkeletalAnimation>();
    idle->Name = rest;
    idle->Duration = 1.f;
    idle->Sample = [restAlpha](Platform::Anim::Skeleton& skeleton, float) {
        skeleton.Color = Color(1.f, 1.f, 1.f, restAlpha);
    };
    data->Animations.push_back(idle);
    for (const auto& [flash, seconds] : flashes) {
        auto animation = std::make_shared<Platform::Anim::SkeletalAnimation>();
        animation->Name = flash;
        animation->Duration = seconds;
        animation->Sample = [seconds = seconds](Platform::Anim::Skeleton& skeleton, float at) {
            const float t = seconds > 0.f ? std::clamp(at / seconds, 0.f, 1.f) : 1.f;
            skeleton.Color = Color(1.f, 1.f, 1.f, std::sin(t * Platform::Engine::Mathf::Pi));
        };
        data->Animations.push_back(animation);
    }
    return data;
}

// A skeleton drawn on the canvas as `art`, resting in its `starting` animation; not hit by the pointer.
inline Platform::Anim::SkeletonGraphic& AddSkeleton(Platform::Engine::GameObject& object,
                                                    std::shared_ptr<const Platform::Anim::SkeletonData> data,
                                                    const std::string& starting,
                                                    std::shared_ptr<const Platform::Render::Sprite> art) {
    auto& skeleton = object.AddComponent<Platform::Anim::SkeletonGraphic>();
    skeleton.Player.Data = std::move(data);
    skeleton.Player.StartingAnimation = starting;
    skeleton.Player.StartingLoop = true;
    skeleton.Placeholder = std::move(art);
    skeleton.RaycastTarget = false;
    return skeleton;
}

// Idle, and a state per trigger that plays once for `length` seconds and goes back to idle; each sample
// swells the object by the trigger's amount, out and back.
inline std::shared_ptr<const Platform::Anim::AnimatorController>
PulseController(const std::string& name, std::initializer_list<std::pair<const char*, float>> triggers, float length) {
    auto builder = Platform::Anim::AnimatorController::Builder(name);
    for (const auto& [trigger, amount] : triggers) {
        builder.Trigger(trigger);
    }
    builder.State("Idle", 1.f, true).Sample([](Platform::Anim::Animator& animator, float) {
        animator.GetTransform().SetLocalScale(Platform::Engine::Vector3::One());
    });
    for (const auto& [trigger, amount] : triggers) {
        builder.State(trigger, length).Sample([swell = amount](Platform::Anim::Animator& animator, float t) {
            const float scale = 1.f + swell * std::sin(t * Platform::Engine::Mathf::Pi);
            animator.GetTransform().SetLocalScale({scale, scale, 1.f});
        });
    }
    for (const auto& [trigger, amount] : triggers) {
        builder.AnyStateTransition(trigger, true).If(trigger);
        builder.Transition(trigger, "Idle").AfterExitTime(1.f);
    }
    return builder.Build();
}

struct DialogParts {
    std::shared_ptr<Platform::Engine::GameObject> root;
    Platform::Engine::GameObject* frame = nullptr;
};

// The screen behind a dialog is dimmed to this.
inline constexpr float DialogBackdropAlpha = 0.5f;

// What every dialog template has: a backdrop over the whole screen, which dims what is behind and takes
// every touch meant for it, and the parchment frame of `frameSize` in front of it. Opening fades the
// backdrop in and grows the frame; closing runs it backwards.
inline DialogParts BuildDialogFrame(const std::string& name, Platform::Engine::Vector2 frameSize = {760.f, 560.f}) {
    namespace Art = Platform::Render::PlaceholderArt;
    using Platform::Engine::Color;
    auto root = Platform::Engine::GameObject::CreateDetached<Platform::Engine::RectTransform>(name);
    Stretch(*root);
    root->AddComponent<Platform::Engine::CanvasGroup>();
    auto& backdrop = Platform::Engine::GameObject::Create<Platform::Engine::RectTransform>("Backdrop", *root);
    Stretch(backdrop);
    auto& dim = AddImage(backdrop, Art::White(), true);
    dim.Color = Color::Black().WithAlpha(DialogBackdropAlpha);
    auto& frame = UiObject("Frame", *root, {0.f, 0.f}, frameSize);
    SlicedImage(frame, Art::Panel("parchment"));
    auto& animation = root->AddComponent<Quillmoor::Fablegrove::Dialogs::TweenDialogAnimationView>();
    animation.BgImage = &dim;
    animation.ScaleTransform = &frame.GetTransform();
    animation.ScaleFrom = {0.85f, 0.85f, 1.f};
    return {std::move(root), &frame};
}

// A bar the player reads but does not drag: a track, and a fill of `fillColor` that the slider's value
// stretches. A bar that lies on a button lets its touches through to the button.
inline Platform::Ui::Slider& ReadOnlyBar(Platform::Engine::GameObject& parent, const std::string& name,
                                         Platform::Engine::Vector2 position, Platform::Engine::Vector2 size,
                                         Platform::Engine::Color fillColor, bool letTouchesThrough = false) {
    auto& bar = UiObject(name, parent, position, size);
    SlicedImage(bar, Platform::Render::PlaceholderArt::BarTrack()).RaycastTarget = !letTouchesThrough;
    auto& fillArea = Platform::Engine::GameObject::Create<Platform::Engine::RectTransform>("FillArea", bar);
    Stretch(fillArea);
    auto& fill = Platform::Engine::GameObject::Create<Platform::Engine::RectTransform>("Fill", fillArea);
    Stretch(fill);
    auto& fillImage = SlicedImage(fill, Platform::Render::PlaceholderArt::BarFill());
    fillImage.Color = fillColor;
    fillImage.RaycastTarget = !letTouchesThrough;
    auto& slider = bar.AddComponent<Platform::Ui::Slider>();
    slider.SetFillRect(&Rect(fill));
    slider.SetTransition(Platform::Ui::SelectableTransition::None);
    slider.SetInteractable(false);
    return slider;
}

// Closes the dialog it belongs to when its button is clicked.
class CloseDialogButton final : public Platform::Engine::ComponentT<CloseDialogButton> {
public:
    Platform::Engine::Ref<Quillmoor::Fablegrove::Dialogs::DialogView> Dialog;

protected:
    void Awake() override {
        if (auto* button = GetComponent<Platform::Ui::Button>()) {
            _click = button->OnClick.Subscribe([this] {
                if (Dialog) {
                    Dialog->Close();
                }
            });
        }
    }

private:
    Platform::Engine::PerInstance<Platform::Core::Subscription> _click;
};

// Runs one action of the view it points at when its button is clicked. Templates are copied: each copy's
// reference points at that copy's view, and each copy subscribes its own click, so a button reaches its
// view through this and never through a click subscribed while the template is built.
template <class TView, void (TView::*Action)()>
class ViewActionButton final : public Platform::Engine::ComponentT<ViewActionButton<TView, Action>> {
public:
    Platform::Engine::Ref<TView> View;

protected:
    void Awake() override {
        if (auto* button = this->template GetComponent<Platform::Ui::Button>()) {
            _click = button->OnClick.Subscribe([this] {
                if (auto* view = View.Get()) {
                    (view->*Action)();
                }
            });
        }
    }

private:
    Platform::Engine::PerInstance<Platform::Core::Subscription> _click;
};

// Makes the button run `Action` on `view`.
template <auto Action, class TView>
void OnClick(Platform::Engine::GameObject& button, TView& view) {
    button.AddComponent<ViewActionButton<TView, Action>>().View = &view;
}

} // namespace Fablegrove::App
