/*
 * Builds the flower-catching game's field and screen in code. Registration hands the template
 * registry factories for what falls and for the effects, and gives the scene manager two scene
 * names that lead to one builder, told apart by a flag. That builder makes the injection context
 * with the rules first, then the stage, the field, the spawner and the screen, and last the basket
 * and the ground, because the later parts store pointers to the view and camera made before them.
 * Templates are fetched by name during the build, so registration has to come before a scene is
 * loaded.
 */
#include "app/OrangeryScene.h"

#include "app/GameSetup.h"
#include "app/SceneParts.h"
#include "flow/orchestration/TriggerStateProxy.h"
#include "games/common/MockGameMonoInstaller.h"
#include "games/orangery/ABoosterView.h"
#include "games/orangery/BasketView.h"
#include "games/orangery/BoosterPriceView.h"
#include "games/orangery/FlowerView.h"
#include "games/orangery/OrangeryMonoInstaller.h"
#include "games/orangery/OrangeryView.h"
#include "games/orangery/PlayerMovementView.h"
#include "games/orangery/SpawnerView.h"
#include "games/orangery/SpiderView.h"
#include "games/orangery/WaspView.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/assets/Addressables.h"
#include "platform/assets/AssetPaths.h"
#include "platform/audio/SoundGenerator.h"
#include "platform/core/Console.h"
#include "platform/core/FileSystem.h"
#include "platform/di/Context.h"
#include "platform/engine/Camera.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/CircleCollider2D.h"
#include "platform/ui/Slider.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace Fablegrove::App {

using namespace Platform::Engine;
namespace Art = Platform::Render::PlaceholderArt;
namespace Orangery = Quillmoor::Fablegrove::Games::Orangery;
using Platform::Render::SpriteRenderer;

namespace {

// These names are the keys for both registering and fetching a template. Using the constants on
// both sides keeps the two from drifting apart.
constexpr const char* FlowerTemplate = "Orangery/Flower";
constexpr const char* WaspTemplate = "Orangery/Wasp";
constexpr const char* SpiderTemplate = "Orangery/Spider";
constexpr const char* SplashTemplate = "Orangery/Splash";
constexpr const char* BurstTemplate = "Orangery/Burst";

// Drawing order on the field, back to front.
namespace Order {
// The gaps matter as much as the order. Soil and grass at Ground are drawn over flowers, enemies
// and the basket, so what lands sinks behind the soil, while Effect stays above it and keeps a
// splash visible. Basket lies over Flower, so a caught flower disappears behind the basket's
// front.
constexpr int Backdrop = -10;
constexpr int Glass = -9;
constexpr int BoosterArea = -5;
constexpr int Vine = 0;
constexpr int Bud = 2;
constexpr int Web = 3;
constexpr int Flower = 5;
constexpr int Enemy = 6;
constexpr int Bubble = 7;
constexpr int Basket = 8;
constexpr int Ground = 9;
constexpr int Effect = 10;
} // namespace Order

// How far a carried-away enemy rises before it is gone: out of sight above the field.
constexpr float RiseLimit = 11.f;
// The basket's largest step a frame, in world units.
constexpr float BasketStep = 0.5f;

constexpr Color Ink = Color::FromBytes(70, 44, 24);
constexpr Color White = Color(1.f, 1.f, 1.f);

// The renderer goes on the object itself and not on a child, so the object's own scale and
// rotation also apply to the art.
SpriteRenderer& Sprite(GameObject& object, std::shared_ptr<const Platform::Render::Sprite> sprite, int order,
                       Color color = White) {
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.Sprite = std::move(sprite);
    renderer.SortingOrder = order;
    renderer.Color = color;
    return renderer;
}

// A plain rectangle on the field, `size` world units, centred on `centre`.
GameObject& Block(const std::string& name, Transform* parent, Vector2 centre, Vector2 size, Color color, int order) {
    auto& object = GameObject::Create(name, parent);
    object.GetTransform().SetLocalPosition({centre.x, centre.y, 0.f});
    const auto white = Art::White();
    // The white art has a size of its own, so the wanted size is divided by it. Art 4 pixels wide
    // at 100 pixels per unit would be 0.04 units, and a width of 10.8 would then need a scale of
    // 270. The unit is taken from the width alone and used for both axes, so the art has to be
    // square.
    const float unit = white->Region.width / white->PixelsPerUnit;
    object.GetTransform().SetLocalScale({size.x / unit, size.y / unit, 1.f});
    Sprite(object, white, order, color);
    return object;
}

// Position and scale are local to the parent. A figure under a scaled parent is therefore scaled
// twice, which is why the wasp and spider roots keep their scale at 1 and leave the sizing to the
// body.
GameObject& Figure(const std::string& name, Transform* parent, Art::Figure figure, Vector2 position, float scale,
                   int order) {
    auto& object = GameObject::Create(name, parent);
    object.GetTransform().SetLocalPosition({position.x, position.y, 0.f});
    object.GetTransform().SetLocalScale({scale, scale, 1.f});
    Sprite(object, Art::FigureSprite(figure), order);
    return object;
}

// Size and offset are in the object's own units, before its scale. The basket's 1.7 wide mouth,
// under a scale of 1.1, spans 1.87 units on the field.
Platform::Ui::BoxCollider2D& TriggerArea(GameObject& object, Vector2 size, Vector2 offset = {}) {
    auto& collider = object.AddComponent<Platform::Ui::BoxCollider2D>();
    collider.Size = size;
    collider.Offset = offset;
    collider.IsTrigger = true;
    return collider;
}

// One full swing as t goes from 0 to 1, starting and ending at 0: 1 at t = 0.25 and -1 at t =
// 0.75. A looping state that passes its normalized time therefore repeats without a jump.
float Wave(float t) {
    return std::sin(2.f * std::numbers::pi_v<float> * t);
}

// ---- what falls ---------------------------------------------------------------------------------------

std::shared_ptr<GameObject> BuildFlower() {
    // The root's scale of 0.62 is also the size at which a bud ends its bloom, so the falling
    // flower takes over from the opened bud without a visible jump. Changing one means changing
    // the other.
    auto root = GameObject::CreateDetached("Flower");
    root->GetTransform().SetLocalScale({0.62f, 0.62f, 1.f});
    Sprite(*root, Art::FigureSprite(Art::Figure::Flower), Order::Flower);
    root->AddComponent<Platform::Ui::CircleCollider2D>().Radius = 0.45f;
    root->AddComponent<Orangery::FlowerView>();
    return root;
}

// The bubble that carries an enemy away, hidden until then.
void AddBubble(GameObject& root, Orangery::AEnemyView& view) {
    // The bubble hangs under the enemy's root, so it travels with the enemy. The burst template is
    // fetched here, while an enemy template is being built, so it must already be registered by
    // then.
    auto& bubble = Figure("Bubble", &root.GetTransform(), Art::Figure::Bubble, {}, 1.15f, Order::Bubble);
    bubble.SetActive(false);
    view.Bubble = &bubble;
    view.DestroyEnemyAnim = &Templates::Get(BurstTemplate);
    view.RiseLimit = RiseLimit;
}

// The collider and the view sit on the root, the art and the animator on a child. The animation
// can then bob and turn the body without moving the collider or disturbing the root's own
// position.
std::shared_ptr<GameObject> BuildWasp() {
    auto root = GameObject::CreateDetached("Wasp");
    root->AddComponent<Platform::Ui::CircleCollider2D>().Radius = 0.38f;
    auto& body = Figure("Body", &root->GetTransform(), Art::Figure::Wasp, {}, 0.8f, Order::Enemy);
    // Buzzing on its way; head down once it drops from its spawn point.
    auto& animator = body.AddComponent<Platform::Anim::Animator>(
        Platform::Anim::AnimatorController::Builder("Wasp")
            .Bool(Orangery::WaspView::OnSpawnerParameter)
            .State("Flying", 0.25f, true)
            .Sample([](Platform::Anim::Animator& a, float t) {
                // The body sways 0.06 units up and down around the root. Diving changes the
                // rotation instead, swinging between 168 and 192 degrees, which keeps the wasp
                // upside down. No transition leads from Diving back to Flying.
                a.GetTransform().SetLocalPosition({0.f, 0.06f * Wave(t), 0.f});
            })
            .State("Diving", 0.5f, true)
            .Sample([](Platform::Anim::Animator& a, float t) { a.GetTransform().SetLocalRotation(180.f + 12.f * Wave(t)); })
            .Transition("Flying", "Diving")
            .If(Orangery::WaspView::OnSpawnerParameter)
            .Build());
    auto& view = root->AddComponent<Orangery::WaspView>();
    view.WaspAnimator = &animator;
    const Platform::Audio::SoundGenerator sounds;
    view.SoundWaspFly = sounds.Whoosh();
    view.SoundWaspFall = sounds.Pop();
    AddBubble(*root, view);
    return root;
}

// Built like the wasp but without an animator: the thread is an object of its own, handed to the
// view so that it can be dealt with apart from the body.
std::shared_ptr<GameObject> BuildSpider() {
    auto root = GameObject::CreateDetached("Spider");
    root->AddComponent<Platform::Ui::CircleCollider2D>().Radius = 0.38f;
    // Its thread runs up out of sight until it lets go.
    auto& web = GameObject::Create("Web", &root->GetTransform());
    // The thread's art is stretched tenfold in height and centred 6.6 units above the root, which
    // puts most of it over the spider. It is a child of the root and so moves with the spider.
    web.GetTransform().SetLocalPosition({0.f, 6.6f, 0.f});
    web.GetTransform().SetLocalScale({0.6f, 10.f, 1.f});
    Sprite(web, Art::FigureSprite(Art::Figure::Web), Order::Web);
    Figure("Body", &root->GetTransform(), Art::Figure::Spider, {}, 0.8f, Order::Enemy);
    auto& view = root->AddComponent<Orangery::SpiderView>();
    view.SpiderWeb = &web;
    const Platform::Audio::SoundGenerator sounds;
    view.SoundSpiderCrawl = sounds.Whoosh();
    view.SoundSpiderFall = sounds.Pop();
    AddBubble(*root, view);
    return root;
}

// An effect template is art alone, with no collider, so it cannot take part in catching or hitting
// anything.
std::shared_ptr<GameObject> BuildEffect(const char* name, Art::Figure figure, float scale) {
    auto root = GameObject::CreateDetached(name);
    root->GetTransform().SetLocalScale({scale, scale, 1.f});
    Sprite(*root, Art::FigureSprite(figure), Order::Effect);
    return root;
}

// ---- the field ------------------------------------------------------------------------------------------

// A bud that opens into the flower about to fall over one blossom; withered, it tells that a wasp or a
// spider comes down here instead.
std::shared_ptr<const Platform::Anim::AnimationClip> BloomClip() {
    // Both sprites are made once and held by the sampling function, so the buds that share this
    // clip share the art too. The function keeps no state between calls: the look depends on the
    // time alone, and the clip can be sampled at any moment and in any order.
    return std::make_shared<const Platform::Anim::AnimationClip>(
        "Bloom", 1.f,
        [bud = Art::FigureSprite(Art::Figure::Bud), flower = Art::FigureSprite(Art::Figure::Flower)](
            GameObject& object, float seconds) {
            // An object without a sprite renderer is left wholly untouched, its scale included.
            auto* renderer = object.GetComponent<SpriteRenderer>();
            if (!renderer) {
                return;
            }
            const bool open = seconds >= 0.8f;
            renderer->Sprite = open ? flower : bud;
            // The withered state tints this same renderer brown. Without the reset, a bloom played
            // after it would keep the tint.
            renderer->Color = White;
            // The bud grows steadily until the flower opens: 0.3 at the start, 0.5 at half a
            // second and 0.62 at 0.8 seconds, exactly the open flower's scale. Moving the opening
            // time or either scale without the others would make the picture jump at the switch.
            const float scale = open ? 0.62f : 0.3f + 0.4f * seconds;
            object.GetTransform().SetLocalScale({scale, scale, 1.f});
        });
}

// One controller serves the animators of all spawn points. The state takes its length from the
// clip and turns its normalized time back into seconds for it, so the clip given to the spawner
// and the animation on screen stay in step if the length changes. The speed starts at 1, the
// clip's own pace.
std::shared_ptr<const Platform::Anim::AnimatorController>
SpawnPointController(const std::shared_ptr<const Platform::Anim::AnimationClip>& bloom) {
    return Platform::Anim::AnimatorController::Builder("SpawnPoint")
        .Float(Orangery::SpawnerView::SpeedParameter, 1.f)
        .Bool(Orangery::SpawnerView::WitherParameter)
        .State("Bloom", bloom->Length)
        .SpeedParameter(Orangery::SpawnerView::SpeedParameter)
        .Sample([bloom](Platform::Anim::Animator& a, float t) { bloom->SampleAnimation(a.GetGameObject(), t * bloom->Length); })
        .State("Withered", 0.6f)
        .Sample([bud = Art::FigureSprite(Art::Figure::Bud)](Platform::Anim::Animator& a, float t) {
            // The tint runs from white at t = 0 to full brown at t = 1, and halfway it is about
            // (198, 183, 168). The sprite is set back to the bud as well, because the bloom may
            // already have switched it to the flower.
            if (auto* renderer = a.GetComponent<SpriteRenderer>()) {
                renderer->Sprite = bud;
                renderer->Color = Color::Lerp(White, Color::FromBytes(140, 110, 80), t);
            }
            // The bud shrinks from 0.55 to 0.4. This runs even without a renderer, as it needs
            // only the transform.
            const float scale = 0.55f - 0.15f * t;
            a.GetTransform().SetLocalScale({scale, scale, 1.f});
        })
        .Transition("Bloom", "Withered")
        .If(Orangery::SpawnerView::WitherParameter)
        .Build();
}

// The glass house behind the field, the vine with the spawn points and the soil below.
void BuildBackdrop(Transform& field) {
    Block("Soil", &field, {0.f, OrangeryField::GroundY - 0.2f}, {10.8f, 2.4f}, Color::FromBytes(120, 84, 52),
          Order::Ground);
    Block("Grass", &field, {0.f, OrangeryField::TouchBorderY + 0.1f}, {10.8f, 0.3f}, Color::FromBytes(96, 160, 72),
          Order::Ground);
    // Five upright bars at -4.32, -2.16, 0, 2.16 and 4.32, evenly spread over the field's width of
    // 10.8.
    for (int i = 0; i < 5; ++i) {
        Block("Glass frame", &field, {-4.32f + 2.16f * static_cast<float>(i), 0.f}, {0.08f, 19.2f},
              Color::White().WithAlpha(0.35f), Order::Glass);
    }
    Block("Glass sill", &field, {0.f, 2.f}, {10.8f, 0.08f}, Color::White().WithAlpha(0.35f), Order::Glass);
    Block("Vine", &field, {0.f, OrangeryField::SpawnPointY + 0.55f}, {10.8f, 0.16f}, Color::FromBytes(110, 80, 50),
          Order::Vine);
    // One leaf more than there are spawn points: each leaf sits half a spacing to the left of its
    // point, and the extra one closes the row on the right. No leaf hides a bud this way.
    for (int i = 0; i <= OrangeryField::SpawnPointCount; ++i) {
        const float x = OrangeryField::SpawnPointX(i) - OrangeryField::SpawnPointSpacing / 2.f;
        auto& leaf = Figure("Leaf", &field, Art::Figure::Leaf, {x, OrangeryField::SpawnPointY + 0.62f}, 0.45f,
                            Order::Vine);
        // Neighbouring leaves are turned 180 degrees apart, so they point alternately to either
        // side of the vine.
        leaf.GetTransform().SetLocalRotation(i % 2 == 0 ? 20.f : -160.f);
    }
}

// The spawn points with their buds, where the enemies come from and how the wasps fly in.
void BuildSpawnPoints(Transform& field, Orangery::SpawnerView& spawner) {
    const auto bloom = BloomClip();
    const auto controller = SpawnPointController(bloom);
    spawner.BloomAnimationClip = bloom;
    // Each pass adds one entry to each of the spawner's five lists, so the same index means the
    // same spawn point in all of them: animator, arrival point, spider point, wasp point and wasp
    // path. An entry skipped or added in one list alone would pair the wrong parts.
    for (int i = 0; i < OrangeryField::SpawnPointCount; ++i) {
        const float x = OrangeryField::SpawnPointX(i);
        const auto index = std::to_string(i);
        auto& bud = Figure("Bud " + index, &field, Art::Figure::Bud, {x, OrangeryField::SpawnPointY}, 0.3f, Order::Bud);
        // Buds start hidden, so the field opens with a bare vine.
        bud.SetActive(false);
        spawner.SpawnPointsAnimators.emplace_back(&bud.AddComponent<Platform::Anim::Animator>(controller));

        auto& arrival = GameObject::Create("Arrival " + index, &field);
        // Arrivals lie a quarter unit below the bud, at the same x.
        arrival.GetTransform().SetLocalPosition({x, OrangeryField::SpawnPointY - 0.25f, 0.f});
        spawner.SpawnPoints.emplace_back(&arrival.GetTransform());

        auto& spider = GameObject::Create("Spider point " + index, &field);
        spider.GetTransform().SetLocalPosition({x, 10.8f, 0.f});
        spawner.SpiderSpawnPoints.emplace_back(&spider.GetTransform());

        // Wasps come in from the nearer side, loop through the glass house and settle from above.
        const float side = i < OrangeryField::SpawnPointCount / 2 ? -1.f : 1.f;
        auto& wasp = GameObject::Create("Wasp point " + index, &field);
        // Wasps start outside the field, whose edge is at 5.4, at heights of 1.5, 2.0 and 2.5 in
        // turn, so neighbours do not start from the same spot.
        wasp.GetTransform().SetLocalPosition({6.6f * side, 1.5f + 0.5f * static_cast<float>(i % 3), 0.f});
        spawner.WaspSpawnPoints.emplace_back(&wasp.GetTransform());
        Orangery::PathSettings path;
        // On the left side a wasp flies from (-6.6, ...) through (-2.2, 3.2), crosses over to
        // (1.4, 5.0) and ends 1.2 units above its own spawn point. The right side mirrors the
        // first two points. The order of this list is the order of the path.
        for (const auto& point : {Vector2{2.2f * side, 3.2f}, Vector2{-1.4f * side, 5.0f},
                                  Vector2{x, OrangeryField::SpawnPointY + 1.2f}}) {
            auto& waypoint = GameObject::Create("Wasp waypoint " + index, &field);
            waypoint.GetTransform().SetLocalPosition({point.x, point.y, 0.f});
            path.Path.emplace_back(&waypoint.GetTransform());
        }
        spawner.WaspPaths.push_back(std::move(path));
    }
}

// A booster's area: a tinted band, switched on while its booster works.
GameObject& BoosterArea(const std::string& name, Transform& field, Vector2 centre, Vector2 size, Color tint) {
    auto& area = Block(name, &field, centre, size, tint, Order::BoosterArea);
    // The band's scale stretches the art; the trigger is given in the art's own units.
    const auto white = Art::White();
    const float unit = white->Region.width / white->PixelsPerUnit;
    // The collider's size of one art unit is multiplied by the band's scale of size / unit, which
    // gives back the full size: the 10.8 by 6 band gets a trigger of 10.8 by 6. Passing the size
    // itself would scale it twice.
    TriggerArea(area, {unit, unit});
    area.SetActive(false);
    return area;
}

// ---- the screen ---------------------------------------------------------------------------------------

// Where a booster button's parts go in the screen.
struct BoosterButtonParts {
    // These refer to the view's own fields, so filling them fills the view. Callers list them by
    // position, and the last two have the same type: swapping the free hint with the whole badge
    // would still compile and make the view switch the wrong object.
    Ref<Platform::Ui::Button>& button;
    Ref<Orangery::BoosterPriceView>& price;
    Ref<Platform::Render::Text>& freeText;
    Ref<GameObject>& freeHint;
    Ref<GameObject>& hint;
};

// Makes one button with its badge and writes the parts into the view. The buttons are 260 wide and
// placed 330 apart, which leaves gaps of 70.
void MakeBoosterButton(GameObject& parent, const std::string& name, float x, const char* color, Art::Figure icon,
                       Ref<Orangery::OrangeryView> view, std::function<void(Orangery::OrangeryView&)> press,
                       BoosterButtonParts parts) {
    auto& object = UiObject(name, parent, {x, -860.f}, {260.f, 150.f});
    SlicedImage(object, Art::Button(color));
    UiObject("Icon", object, {-40.f, 0.f}, {110.f, 110.f})
        .AddComponent<Platform::Render::Image>()
        .Sprite = Art::FigureSprite(icon);
    auto& button = object.AddComponent<Platform::Ui::Button>();
    button.OnClick
        .Subscribe([view, press] {
            // The handler holds a reference that is looked up at each press, not a bare pointer,
            // so a press after the view is gone does nothing.
            if (auto* target = view.Get()) {
                press(*target);
            }
        })
        .Detach();
    parts.button = &button;

    // The badge at the button's corner: free uses while there are any, else the price.
    auto& hint = UiObject("Hint", object, {80.f, 55.f}, {150.f, 80.f});
    SlicedImage(hint, Art::Panel("light")).RaycastTarget = false;
    parts.hint = &hint;
    // Free uses and price fill the same badge, and neither is hidden here. The view gets a
    // reference to each side and to the whole badge to choose what shows.
    auto& free = GameObject::Create<RectTransform>("Free", hint);
    Stretch(free);
    parts.freeHint = &free;
    auto& freeLabel = GameObject::Create<RectTransform>("FreeText", free);
    Stretch(freeLabel, 4.f);
    parts.freeText = &Label(freeLabel, "", 26.f, Ink);
    auto& price = GameObject::Create<RectTransform>("Price", hint);
    Stretch(price);
    auto& priceView = price.AddComponent<Orangery::BoosterPriceView>();
    auto& currency = UiObject("Currency", price, {-40.f, 0.f}, {48.f, 48.f});
    priceView.Icon = &currency.AddComponent<Platform::Render::Image>();
    priceView.Icon->RaycastTarget = false;
    auto& amount = UiObject("Amount", price, {25.f, 0.f}, {80.f, 60.f});
    priceView.Amount = &Label(amount, "", 34.f, Ink);
    for (const auto kind : {Art::Currency::Energy, Art::Currency::Hard, Art::Currency::Star, Art::Currency::Token,
                            Art::Currency::Dust}) {
        // The list above fixes each icon's index, from Energy at 0 to Dust at 4.
        priceView.CurrencyIcons.push_back(Art::CurrencyIcon(kind));
    }
    parts.price = &priceView;
}

// The heart beside the lives: it darkens for a moment when a life is lost and shines when one is won.
std::shared_ptr<const Platform::Anim::SkeletonData> HeartSkeleton() {
    auto data = std::make_shared<Platform::Anim::SkeletonData>();
    data->Name = "heart";
    const auto flash = [](const char* name, Color peak) {
        auto animation = std::make_shared<Platform::Anim::SkeletalAnimation>();
        animation->Name = name;
        animation->Duration = 0.4f;
        animation->Sample = [peak](Platform::Anim::Skeleton& skeleton, float seconds) {
            // A flash starts at its peak colour and fades to white, the colour that leaves the art
            // as drawn. For the lost life, (90, 40, 50) has become about (173, 148, 153) after 0.2
            // seconds. The clamp holds white if the time runs past the end.
            skeleton.Color = Color::Lerp(peak, Color::White(), std::clamp(seconds / 0.4f, 0.f, 1.f));
        };
        return animation;
    };
    data->Animations = {flash("heart_decrease", Color::FromBytes(90, 40, 50)), flash("heart_increase", Color(1.f, 1.f, 0.7f))};
    return data;
}

// Fills the view's references as it creates each element. The two booster areas belong to the
// field and must exist before this call, since the view keeps pointers to them.
void BuildScreen(GameObject& canvas, Orangery::OrangeryView& view, GameObject& magnetArea, GameObject& bubbleArea,
                 bool standAlone) {
    Ref<Orangery::OrangeryView> viewRef(view);
    auto& hud = GameObject::Create<RectTransform>("Hud", canvas);
    Stretch(hud);
    view.Group = &hud.AddComponent<CanvasGroup>();
    view.MagnetBoosted = &magnetArea;
    view.DestroyWaspBoosted = &bubbleArea;

    // Launched from the hub, the HUD's counters run along the top: the bar sits below them.
    auto& top = UiObject("TopBar", hud, {0.f, standAlone ? 820.f : 690.f}, {1060.f, 240.f});
    SlicedImage(top, Art::Panel("parchment")).RaycastTarget = false;

    auto& heart = UiObject("Heart", top, {-440.f, 45.f}, {110.f, 110.f});
    auto& skeleton = heart.AddComponent<Platform::Anim::SkeletonGraphic>();
    skeleton.Player.Data = HeartSkeleton();
    skeleton.Placeholder = Art::FigureSprite(Art::Figure::Heart);
    skeleton.RaycastTarget = false;
    view.LivesSkeleton = &skeleton;
    auto& lives = UiObject("Lives", top, {-345.f, 45.f}, {90.f, 100.f});
    view.Lives = &Label(lives, "3", 64.f, Ink);
    view.Lives->Bold = true;

    auto& badge = UiObject("LevelBadge", top, {-110.f, 45.f}, {260.f, 110.f});
    SlicedImage(badge, Art::Panel("blue")).RaycastTarget = false;
    auto& caption = UiObject("Caption", badge, {-40.f, 0.f}, {150.f, 90.f});
    Label(caption, "Level", 40.f, Ink);
    auto& level = UiObject("LevelText", badge, {75.f, 0.f}, {80.f, 90.f});
    view.LevelText = &Label(level, "1", 56.f, Ink);
    view.LevelText->Bold = true;

    auto& back = UiObject("Back", top, {400.f, 45.f}, {220.f, 110.f});
    SlicedImage(back, Art::Button("blue"));
    Label(back, "Back", 48.f, White);
    auto& backButton = back.AddComponent<Platform::Ui::Button>();
    // The flag picks where Back leads. Stand-alone, it loads the main scene directly; under the
    // hub, the button gets a state proxy of its own, which the stand-alone scene never creates.
    if (standAlone) {
        backButton.OnClick.Subscribe([] { SceneManager::LoadScene(MainScene); }).Detach();
    } else {
        // Leaving the game state takes the game back to the lobby.
        const Ref<Quillmoor::Fablegrove::Orchestration::TriggerStateProxy> proxy(
            back.AddComponent<Quillmoor::Fablegrove::Orchestration::TriggerStateProxy>());
        backButton.OnClick
            .Subscribe([proxy] {
                if (auto* state = proxy.Get()) {
                    state->LoadMeta();
                }
            })
            .Detach();
    }

    // The caught flowers against the level's target.
    auto& progress = UiObject("Progress", top, {30.f, -62.f}, {880.f, 56.f});
    SlicedImage(progress, Art::Panel("dark")).RaycastTarget = false;
    // The track is inset by 8 on the dark panel, so the panel shows as a rim around the fill,
    // which stretches inside the track and not the panel.
    auto& track = GameObject::Create<RectTransform>("Track", progress);
    Stretch(track, 8.f);
    auto& fill = GameObject::Create<RectTransform>("Fill", track);
    Stretch(fill);
    auto& fillImage = SlicedImage(fill, Art::RoundedRect());
    fillImage.Color = Color::FromBytes(244, 112, 160);
    fillImage.RaycastTarget = false;
    auto& slider = progress.AddComponent<Platform::Ui::Slider>();
    // The slider only displays progress: it is not interactive, so the player cannot drag it.
    slider.SetTransition(Platform::Ui::SelectableTransition::None);
    slider.SetInteractable(false);
    slider.SetFillRect(&Rect(fill));
    view.ProgressBar = &slider;
    UiObject("FlowerIcon", top, {-455.f, -62.f}, {80.f, 80.f}).AddComponent<Platform::Render::Image>().Sprite =
        Art::FigureSprite(Art::Figure::Flower);

    MakeBoosterButton(hud, "HealthBooster", -330.f, "red", Art::Figure::Heart, viewRef,
                      &Orangery::OrangeryView::HealthBooster,
                      {view.HealthBoosterButton, view.HealthBoosterView, view.FreeHealthBoosterText,
                       view.FreeHealthBoosterHint, view.HealthBoosterHint});
    MakeBoosterButton(hud, "MagnetBooster", 0.f, "blue", Art::Figure::Magnet, viewRef,
                      &Orangery::OrangeryView::MagnetBooster,
                      {view.MagnetBoosterButton, view.MagnetBoosterView, view.FreeMagnetBoosterText,
                       view.FreeMagnetBoosterHint, view.MagnetBoosterHint});
    MakeBoosterButton(hud, "BubbleBooster", 330.f, "purple", Art::Figure::Bubble, viewRef,
                      &Orangery::OrangeryView::WaspDestroyBooster,
                      {view.DestroyWaspBoosterButton, view.DestroyWaspView, view.FreeDestroyWaspBoosterText,
                       view.FreeDestroyWaspBoosterHint, view.DestroyWaspBoosterHint});

    // The red flash of a lost life, over everything and taking no touches.
    auto& flash = GameObject::Create<RectTransform>("HealthDecrease", hud);
    Stretch(flash);
    auto& red = flash.AddComponent<Platform::Render::Image>();
    red.Sprite = Art::White();
    red.Color = Color::FromBytes(220, 30, 40, 90);
    red.RaycastTarget = false;
    // Starts hidden and is handed to the view to switch on. Its alpha of 90 out of 255 lets about
    // two thirds of the picture through.
    flash.SetActive(false);
    view.HealthDecrease = &flash;

    const Platform::Audio::SoundGenerator sounds;
    view.SoundHealthDecrease = sounds.Click();
    view.SfxMusic = sounds.LobbyMusic();
}

// The rules shipped under the assets folder, read as the scene is built; none (and a line on the console)
// when they cannot be read, and the game then reports that it cannot start.
std::shared_ptr<const Platform::Assets::TextAsset> ShippedRules() {
    const auto file = Platform::Assets::AssetPaths::ResolveUnder(
        Platform::Assets::Addressables::Catalogue().RootFolder(), OrangeryRulesPath);
    // Preset for the case where the path does not resolve and no read is tried, so the console
    // line still ends with a reason. When a read is tried and fails, the reader is given the same
    // string for its own reason.
    std::string error = "not under the assets folder";
    auto text = file ? Platform::Core::ReadWholeFile(*file, error) : std::nullopt;
    if (!text) {
        std::string line = "Failed to read ";
        line += OrangeryRulesPath;
        line += ": ";
        line += error;
        Platform::Core::Console::Error(line);
        // The null result goes into the installer's configuration as it is, and building the scene
        // carries on.
        return nullptr;
    }
    return std::make_shared<const Platform::Assets::TextAsset>(
        Platform::Assets::TextAsset{OrangeryRulesPath, std::move(*text)});
}

void BuildOrangeryScene(bool standAlone) {
    // Started by itself, the stand-alone game container stands in for the hub.
    auto& context = GameObject::Create("OrangeryContext");
    context.AddComponent<Platform::Di::SceneContext>();
    if (standAlone) {
        context.AddComponent<Quillmoor::Fablegrove::Games::Common::MockGameMonoInstaller>();
    }
    // The rules are read anew for each scene built, with nothing kept between builds, so a changed
    // rules file counts from the next load.
    context.AddComponent<Orangery::OrangeryMonoInstaller>().OrangeryConfig = ShippedRules();

    // The camera stands in the field's plane, so a touch's world point lies on the basket's line.
    Camera* camera = nullptr;
    // The camera comes back through the last argument. It is kept until the basket's movement is
    // set up, which needs it to turn touches into field positions.
    auto& canvas = BuildStage(Color::FromBytes(206, 232, 214), false, 0.f, &camera);

    auto& field = GameObject::Create("Field");
    auto& fieldTransform = field.GetTransform();
    BuildBackdrop(fieldTransform);

    auto& magnetArea = BoosterArea("MagnetArea", fieldTransform, {0.f, 1.f}, {10.8f, 6.f},
                                   Color::FromBytes(90, 150, 255, 50));
    magnetArea.AddComponent<Orangery::MagnetBoosterView>();
    auto& bubbleArea = BoosterArea("BubbleArea", fieldTransform, {0.f, -1.f}, {10.8f, 5.f},
                                   Color::FromBytes(220, 120, 255, 50));
    bubbleArea.AddComponent<Orangery::DestroyWaspBoosterView>();

    auto& spawnerObject = GameObject::Create("Spawner", &fieldTransform);
    auto& spawner = spawnerObject.AddComponent<Orangery::SpawnerView>();
    BuildSpawnPoints(fieldTransform, spawner);
    // The spawner gets the view component of each template, not its object. This relies on the
    // factories putting that view on the template's root.
    spawner.FlowerTemplate = Templates::Get(FlowerTemplate).GetComponent<Orangery::FlowerView>();
    spawner.WaspTemplate = Templates::Get(WaspTemplate).GetComponent<Orangery::WaspView>();
    spawner.SpiderTemplate = Templates::Get(SpiderTemplate).GetComponent<Orangery::SpiderView>();
    const Platform::Audio::SoundGenerator sounds;
    spawner.SoundFlowerBlossomed = sounds.Pop();
    spawner.SoundFlowerFall = sounds.Whoosh();
    spawner.SoundSpiderAppeared = sounds.Click();

    // The view is created before the screen fills it and before the basket and the ground, which
    // both point back to it.
    auto& view = canvas.AddComponent<Orangery::OrangeryView>();
    BuildScreen(canvas, view, magnetArea, bubbleArea, standAlone);

    // The basket: its mouth takes what falls in, its inside counts the flowers.
    auto& basket = GameObject::Create("Basket", &fieldTransform);
    basket.GetTransform().SetLocalPosition({0.f, OrangeryField::BasketY, 0.f});
    basket.GetTransform().SetLocalScale({1.1f, 1.1f, 1.f});
    Sprite(basket, Art::FigureSprite(Art::Figure::Basket), Order::Basket);
    // In the basket's units the mouth spans heights 0.15 to 0.45, and the inside below spans -0.5
    // to 0.2. Something falling from above meets the mouth first, and the slight overlap leaves no
    // gap between the two. The inside is also narrower, 1.3 against 1.7.
    TriggerArea(basket, {1.7f, 0.3f}, {0.f, 0.3f});
    auto& basketView = basket.AddComponent<Orangery::BasketView>();
    basketView.GameView = &view;
    auto& center = GameObject::Create("Center", basket);
    center.GetTransform().SetLocalPosition({0.f, -0.05f, 0.f});
    basketView.Center = &center.GetTransform();
    basketView.SoundSpiderIntoBasket = sounds.Click();
    basketView.SoundWaspIntoBasket = sounds.Click();
    // A child object of its own, so its trigger and view stay apart from those of the mouth. It
    // still moves with the basket.
    auto& inside = GameObject::Create("Inside", basket);
    TriggerArea(inside, {1.3f, 0.7f}, {0.f, -0.15f});
    auto& insideView = inside.AddComponent<Orangery::InBasketDestroyView>();
    insideView.GameView = &view;
    insideView.SoundFlowerIntoBasket = sounds.Chime();

    auto& border = GameObject::Create("TouchBorder", &fieldTransform);
    border.GetTransform().SetLocalPosition({0.f, OrangeryField::TouchBorderY, 0.f});
    auto& movement = basket.AddComponent<Orangery::PlayerMovementView>();
    movement.MoveSpeed = BasketStep;
    movement.TouchBorder = &border;
    movement.Camera = camera;

    auto& ground = GameObject::Create("Ground", &fieldTransform);
    ground.GetTransform().SetLocalPosition({0.f, OrangeryField::GroundY, 0.f});
    // The trigger is wider than the 10.8 field, so things falling near the edge still hit it. Its
    // top is at GroundY + 0.8, while the soil's is at GroundY + 1.0, so a flower dips slightly
    // into the soil before it counts as landed.
    TriggerArea(ground, {14.f, 1.6f});
    auto& groundView = ground.AddComponent<Orangery::GroundView>();
    groundView.GameView = &view;
    groundView.GroundHitAnim = &Templates::Get(SplashTemplate);
}

} // namespace

// Both scene names share one builder and differ only in the flag. Only the hub's scene also goes
// into the asset catalogue, with its name as its address, so it alone can be found there. The
// effects are registered before the enemies, whose factories fetch the burst.
void RegisterOrangeryScene() {
    Templates::Register(SplashTemplate, [] { return BuildEffect("Splash", Art::Figure::Splash, 0.6f); });
    Templates::Register(BurstTemplate, [] { return BuildEffect("Burst", Art::Figure::Burst, 0.7f); });
    Templates::Register(FlowerTemplate, &BuildFlower);
    Templates::Register(WaspTemplate, &BuildWasp);
    Templates::Register(SpiderTemplate, &BuildSpider);
    SceneManager::RegisterScene(OrangeryScene, [](Scene&) { BuildOrangeryScene(true); });
    SceneManager::RegisterScene(OrangeryHubScene, [](Scene&) { BuildOrangeryScene(false); });
    Platform::Assets::Addressables::Catalogue().RegisterScene(OrangeryHubScene, std::string(OrangeryHubScene));
}

} // namespace Fablegrove::App
