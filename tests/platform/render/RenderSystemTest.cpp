/*
 * Builds small scenes out of game objects, runs a frame with Step(), and checks what a
 * RenderSystem sent to a HeadlessRenderer. The fixture owns both: the system walks the scene and
 * issues draws, and the renderer keeps them as a list of commands with names, bounds, tints, clips
 * and sort keys. Helpers such as AddSprite and AddImage set up a component with usable defaults
 * and return it, so a test changes just what it is about before stepping. Names() then gives the
 * draw order and Command() one draw's details. Bounds are in screen pixels with y pointing up, so
 * the screen's centre is (540, 960).
 */
#include "platform/render/RenderSystem.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SortingGroup.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/render/Image.h"
#include "platform/render/RectMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "tests/support/EngineFixture.h"

#include <array>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace {

using namespace Platform::Engine;
using namespace Platform::Render;
using ::testing::ElementsAre;

// Makes an opaque white sprite covering its whole texture, with no borders set. Draws are recorded
// under the name given here and not under the game object's name, so tests look commands up by it.
// The result points to a const sprite; a test that needs borders copies it first.
std::shared_ptr<const Sprite> MakeSprite(const std::string& name, int width = 100, int height = 100) {
    auto texture = std::make_shared<Texture>();
    texture->Name = name;
    texture->Width = width;
    texture->Height = height;
    texture->Pixels.assign(static_cast<std::size_t>(width * height * 4), 255);
    auto sprite = std::make_shared<Sprite>();
    sprite->Name = name;
    sprite->SourceTexture = texture;
    sprite->Region = Rect(0.f, 0.f, static_cast<float>(width), static_cast<float>(height));
    return sprite;
}

// The default screen is 1080 x 1920; a camera of half-height 5 shows 192 pixels per world unit.
class RenderSystemTest : public Platform::Testing::EngineTest {
protected:
    // 1920 pixels of height over 2 * 5 world units gives 192.
    static constexpr float PixelsPerUnit = 192.f;

    // The camera stands at z -10 looking at sprites placed at z 0. Its background colour is
    // distinctive so that a test can tell it from the system's own clear colour.
    Camera& AddCamera() {
        auto& object = GameObject::Create("Main Camera");
        object.SetTag(std::string(Camera::MainCameraTag));
        object.GetTransform().SetPosition({0.f, 0.f, -10.f});
        auto& camera = object.AddComponent<Camera>();
        camera.SetBackgroundColor(Color::FromBytes(10, 20, 30));
        return camera;
    }

    // Adds a sprite that is ready to draw. With no parent the object becomes a root, and the order
    // of creation then settles ties between equal sorting orders. The position is set after
    // parenting, through SetPosition.
    SpriteRenderer& AddSprite(const std::string& name, Vector3 position, std::string layer = "Default", int order = 0,
                              GameObject* parent = nullptr) {
        auto& object = GameObject::Create(name, parent ? &parent->GetTransform() : nullptr);
        object.GetTransform().SetPosition(position);
        auto& renderer = object.AddComponent<SpriteRenderer>();
        renderer.Sprite = MakeSprite(name);
        renderer.SortingLayerName = std::move(layer);
        renderer.SortingOrder = order;
        return renderer;
    }

    // Makes a root canvas and leaves its render mode alone, which the tests rely on to get an
    // overlay that covers the screen. The object needs a RectTransform from the start because its
    // children are laid out against it.
    GameObject& AddCanvas(const std::string& name, int order = 0) {
        auto& object = GameObject::Create<RectTransform>(name);
        auto& canvas = object.AddComponent<Canvas>();
        canvas.SetSortingOrder(order);
        return object;
    }

    // A centred child of `size` at `position` from the parent's centre.
    GameObject& AddRect(const std::string& name, GameObject& parent, Vector2 size, Vector2 position = {}) {
        // The anchors stay at their defaults, which the expected bounds take to be the parent's
        // centre. The size delta is then the full size: 400 x 300 in a screen canvas gives x from
        // 340 to 740 and y from 810 to 1110.
        auto& object = GameObject::Create<RectTransform>(name, parent);
        auto* rect = object.GetRectTransform();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return object;
    }

    // Gives the image a sprite of its own name, since an image without a sprite is expected to
    // draw nothing.
    Image& AddImage(const std::string& name, GameObject& parent, Vector2 size, Vector2 position = {}) {
        auto& image = AddRect(name, parent, size, position).AddComponent<Image>();
        image.Sprite = MakeSprite(name);
        return image;
    }

    // Lists names in the order drawn. A name appears once per command, so a sliced image shows up
    // several times and a rich text once per run.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& command : renderer.Commands()) {
            names.push_back(command.Name);
        }
        return names;
    }

    // Returns the first match, so it suits only things drawn with a single command. Throwing makes
    // a missing draw fail the test with its name. Read the result before the next Step(), as a new
    // frame records new commands.
    const DrawCommand& Command(const std::string& name) const {
        for (const auto& command : renderer.Commands()) {
            if (command.Name == name) {
                return command;
            }
        }
        throw std::runtime_error("no draw named " + name);
    }

    // Declared before the system that holds a reference to it, so it is built first and destroyed
    // last.
    HeadlessRenderer renderer;
    RenderSystem system{renderer};
};

// Sorting goes by layer first, then by order within the layer, then by hierarchy. "back" therefore
// comes first in spite of its order of 100, and "front" last in spite of its -5.
TEST_F(RenderSystemTest, DrawsWorldSpritesThroughTheCameraByLayerOrderAndHierarchy) {
    // A layer's place in this list is its sort value: Background 0, Default 1, Front 2.
    system.SetSortingLayers({"Background", "Default", "Front"});
    AddCamera();
    AddSprite("front", {1.f, 0.f}, "Front", -5);
    AddSprite("order 2, earlier in hierarchy", {0.f, 0.f}, "Default", 2);
    AddSprite("order 1", {0.f, 0.f}, "Default", 1);
    AddSprite("order 2, later in hierarchy", {0.f, 0.f}, "Default", 2);
    AddSprite("back", {0.f, 0.f}, "Background", 100);
    // Falls back to the Default layer, where order 3 puts it after both sprites of order 2.
    AddSprite("unknown layer sorts as default", {0.f, 0.f}, "Nowhere", 3);
    // Three separate reasons not to draw: a disabled component, a null sprite and an inactive
    // object. None may appear in the list below.
    AddSprite("disabled", {0.f, 0.f}).SetEnabled(false);
    AddSprite("no sprite", {0.f, 0.f}).Sprite = nullptr;
    AddSprite("inactive", {0.f, 0.f}).GetGameObject().SetActive(false);
    Step();

    EXPECT_EQ(renderer.FramesBegun(), 1);
    EXPECT_EQ(renderer.FramesEnded(), 1);
    EXPECT_EQ(renderer.ClearColor(), Color::FromBytes(10, 20, 30));
    EXPECT_THAT(Names(), ElementsAre("back", "order 1", "order 2, earlier in hierarchy", "order 2, later in hierarchy",
                                     "unknown layer sorts as default", "front"));

    // A 100 pixel sprite at 100 pixels per unit is one unit, centred on its pivot.
    const auto& front = Command("front");
    // One world unit to the right puts the centre at 540 + 192 = 732, and half a sprite is 96
    // pixels, so the left edge is 636 and the bottom edge 864.
    EXPECT_EQ(front.Bounds,
              Rect(540.f + PixelsPerUnit / 2.f, 960.f - PixelsPerUnit / 2.f, PixelsPerUnit, PixelsPerUnit));
    // The key holds the layer's index and then the order.
    EXPECT_EQ(front.Sort, (SortKey{2, -5}));
    EXPECT_FALSE(front.Clip.has_value());
}

// Checks that the transform moves the quad's corners while a flip touches only its texture
// coordinates.
TEST_F(RenderSystemTest, SpritesFollowRotationScaleFlipAndCullingMask) {
    auto& camera = AddCamera();
    auto& turned = AddSprite("turned", {0.f, 0.f});
    turned.GetTransform().SetRotation(90.f);
    turned.GetTransform().SetLocalScale({2.f, 1.f, 1.f});
    turned.FlipX = true;
    auto& hidden = AddSprite("hidden layer", {0.f, 0.f});
    hidden.GetGameObject().SetLayer(5);
    // Clears bit 5 and keeps the others, so this camera skips objects on layer 5.
    camera.SetCullingMask(~(1 << 5));
    Step();

    ASSERT_THAT(Names(), ElementsAre("turned"));
    const auto& quad = Command("turned");
    // Two units wide along local x, which now points up the screen.
    EXPECT_EQ(quad.Bounds, Rect(540.f - PixelsPerUnit / 2.f, 960.f - PixelsPerUnit, PixelsPerUnit, 2 * PixelsPerUnit));
    // Corner 0 is the sprite's own bottom-left, wherever the rotation takes it. Locally it is (-1,
    // -0.5) after scaling; a quarter turn counterclockwise makes that (0.5, -1), which is 96
    // pixels right of the centre and 192 below it.
    EXPECT_EQ(quad.Corners[0], (Vector2{540.f + PixelsPerUnit / 2.f, 960.f - PixelsPerUnit}));
    // FlipX swaps the two u values, so u runs from 1 to 0. The v values stay as they were.
    EXPECT_EQ(quad.UvMin, (Vector2{1.f, 0.f}));
    EXPECT_EQ(quad.UvMax, (Vector2{0.f, 1.f}));
}

// Compares a group with loose sprites whose orders lie between those of its members. Sorted one by
// one, the sequence would be -5, -1, 5, 9 and the group would be split up.
TEST_F(RenderSystemTest, SortingGroupsSortTheirRenderersAsOneUnit) {
    AddCamera();
    auto& group = GameObject::Create("group");
    group.AddComponent<SortingGroup>().SetSortingOrder(10);
    AddSprite("group top", {0.f, 0.f}, "Default", 5, &group);
    AddSprite("group bottom", {0.f, 0.f}, "Default", -5, &group);
    AddSprite("loose high", {0.f, 0.f}, "Default", 9);
    AddSprite("loose low", {0.f, 0.f}, "Default", -1);
    Step();

    // The group enters the sort as a single item of order 10, so it lands after 9. The members'
    // orders of 5 and -5 count only against each other.
    EXPECT_THAT(Names(), ElementsAre("loose low", "loose high", "group bottom", "group top"));
}

// One scene covers overlay canvases as a whole: they follow world sprites, sort among themselves,
// and draw each parent before its children. Alpha comes down from canvas groups and clips from
// masks.
TEST_F(RenderSystemTest, DrawsOverlayCanvasesInSortingOrderWithHierarchyGroupsAndMasks) {
    AddCamera();
    AddSprite("world", {0.f, 0.f});
    // Created before "screen" but with a higher order, so its image must still be drawn last.
    auto& popup = AddCanvas("popup", 10);
    AddImage("popup image", popup, {100.f, 100.f});
    auto& screen = AddCanvas("screen", 0);

    auto& panel = AddImage("panel", screen, {400.f, 300.f});
    panel.Color = Color(1.f, 0.f, 0.f, 0.8f);
    panel.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    auto& label = GameObject::Create<RectTransform>("label", panel.GetGameObject());
    // Anchors from corner to corner with a zero size delta stretch the label over the whole panel,
    // so its text is centred at (540, 960).
    label.GetRectTransform()->SetAnchors(Vector2::Zero(), Vector2::One());
    label.GetRectTransform()->SetSizeDelta(Vector2::Zero());
    auto& text = label.AddComponent<Text>();
    text.Value = "Hi";
    text.FontSize = 40.f;
    // Four children that must leave no draw: inactive, disabled, without a sprite, and faded to
    // zero by a group of its own.
    AddImage("inactive", panel.GetGameObject(), {10.f, 10.f}).GetGameObject().SetActive(false);
    AddImage("disabled", panel.GetGameObject(), {10.f, 10.f}).SetEnabled(false);
    AddImage("no sprite", panel.GetGameObject(), {10.f, 10.f}).Sprite = nullptr;
    AddImage("faded out", panel.GetGameObject(), {10.f, 10.f})
        .GetGameObject()
        .AddComponent<CanvasGroup>()
        .SetAlpha(0.f);

    // Centred at (540, 460), so it spans x 440 to 640 and y 360 to 560. That is also the area its
    // mask lets through.
    auto& viewport = AddImage("viewport", screen, {200.f, 200.f}, {0.f, -500.f});
    viewport.GetGameObject().AddComponent<RectMask>();
    AddImage("content", viewport.GetGameObject(), {300.f, 100.f}, {150.f, 0.f});
    // Spans x 1490 to 1590, wholly beyond the mask, so it is dropped instead of being recorded
    // with a clip that hides it.
    AddImage("outside", viewport.GetGameObject(), {100.f, 100.f}, {1000.f, 0.f});
    // A sibling of the viewport and not a child, which shows that the mask ends with its own
    // subtree.
    AddImage("after panel", screen, {50.f, 50.f});
    Step();

    EXPECT_THAT(Names(), ElementsAre("world", "panel", "Hi", "viewport", "content", "after panel", "popup image"));

    const auto& drawnPanel = Command("panel");
    EXPECT_EQ(drawnPanel.Bounds, Rect(340.f, 810.f, 400.f, 300.f));
    // 0.8 * 0.5 = 0.4; the other channels are untouched by the group.
    EXPECT_EQ(drawnPanel.Tint, Color(1.f, 0.f, 0.f, 0.4f)) << "the group's alpha multiplies the colour's";
    EXPECT_FALSE(drawnPanel.Clip.has_value());

    // Headless text advances half its size a character and is one and a quarter sizes tall.
    const auto& drawnText = Command("Hi");
    // Two characters of 20 pixels make 40, and 40 * 1.25 makes 50.
    EXPECT_EQ(drawnText.Bounds, Rect(540.f - 20.f, 960.f - 25.f, 40.f, 50.f));
    // The label has no group itself; the 0.5 is inherited from the panel above it.
    EXPECT_EQ(drawnText.Tint, Color(1.f, 1.f, 1.f, 0.5f));
    EXPECT_FLOAT_EQ(drawnText.PixelSize, 40.f);

    EXPECT_FALSE(Command("viewport").Clip.has_value()) << "a mask clips what is below it, not itself";
    const auto& content = Command("content");
    // Bounds stay uncut, running to x 840 although the mask ends at 640. The cut is carried
    // separately in Clip for the renderer to apply.
    EXPECT_EQ(content.Bounds, Rect(540.f, 410.f, 300.f, 100.f));
    ASSERT_TRUE(content.Clip.has_value());
    EXPECT_EQ(*content.Clip, Rect(440.f, 360.f, 200.f, 200.f));
    EXPECT_EQ(Command("after panel").Clip, std::nullopt);
    // An overlay's sorting order lands in the key's second value.
    EXPECT_EQ(Command("popup image").Sort, (SortKey{0, 10}));
}

// Clips are passed down through the hierarchy even where drawing order is not: a nested canvas
// that sorts on its own is still cut by the masks above it.
TEST_F(RenderSystemTest, NestedMasksIntersectAndNestedCanvasesSortOnTheirOwnOnlyWhenAsked) {
    auto& back = AddCanvas("back", 0);
    auto& outer = AddRect("outer", back, {400.f, 400.f});
    outer.AddComponent<RectMask>();
    // Shifted by half its size, so it overlaps the upper right quarter of "outer".
    auto& inner = AddRect("inner", outer, {400.f, 400.f}, {200.f, 200.f});
    // The padding shrinks the mask by 10 on each side: 540..940 becomes 550..930.
    inner.AddComponent<RectMask>().Padding = 10.f;
    auto& overlay = AddRect("nested", inner, {100.f, 100.f});
    auto& nested = overlay.AddComponent<Canvas>();
    // With the override, order 5 counts against the root canvases, so its image moves behind
    // "front" at order 1 in the sequence and is drawn last.
    nested.SetOverrideSorting(true);
    nested.SetSortingOrder(5);
    AddImage("in nested canvas", overlay, {100.f, 100.f});
    auto& plain = AddRect("plain", back, {10.f, 10.f});
    // Without the override the 50 is ignored, and the image keeps its hierarchy place inside
    // "back", before "back last".
    plain.AddComponent<Canvas>().SetSortingOrder(50);
    AddImage("in plain nested canvas", plain, {10.f, 10.f});
    AddImage("back last", back, {10.f, 10.f});
    auto& front = AddCanvas("front", 1);
    AddImage("front image", front, {10.f, 10.f});
    Step();

    EXPECT_THAT(Names(), ElementsAre("in plain nested canvas", "back last", "front image", "in nested canvas"));
    const auto& clipped = Command("in nested canvas");
    // The nearer mask must not replace the outer one. The left and bottom edges come from "inner",
    // the right and top edges from "outer".
    ASSERT_TRUE(clipped.Clip.has_value());
    // outer: 340..740 x 760..1160; inner, padded: 550..930 x 970..1350.
    EXPECT_EQ(*clipped.Clip, Rect::MinMax(550.f, 970.f, 740.f, 1160.f));
}

// The orders of -100 and 100 would put the overlay first if the canvases were sorted together.
// Camera canvases belong to the camera's pass, which ends before overlays begin.
TEST_F(RenderSystemTest, CameraCanvasesDrawThroughTheirCameraBeforeOverlays) {
    auto& camera = AddCamera();
    auto& overlay = AddCanvas("overlay", -100);
    AddImage("overlay image", overlay, {100.f, 100.f});
    auto& world = AddCanvas("camera canvas", 100);
    world.GetComponent<Canvas>()->SetRenderMode(RenderMode::ScreenSpaceCamera);
    world.GetComponent<Canvas>()->SetWorldCamera(&camera);
    // Puts the canvas five units in front of the camera. Its bounds still come out in whole screen
    // pixels, as the canvas takes its scale from the view.
    world.GetComponent<Canvas>()->SetPlaneDistance(5.f);
    AddImage("camera image", world, {100.f, 50.f}, {100.f, 0.f});
    Step();

    // The image's centre is at (640, 960), so a 100 x 50 rectangle starts at (590, 935).
    EXPECT_THAT(Names(), ElementsAre("camera image", "overlay image"));
    // The camera canvas is scaled to fill the view, so its units are screen pixels again.
    EXPECT_EQ(Command("camera image").Bounds, Rect(590.f, 935.f, 100.f, 50.f));
}

// Puts one image per drawing type on the same canvas. "sliced" comes first, so its cells are the
// first commands of the frame and can be reached by index.
TEST_F(RenderSystemTest, ImageTypesSliceFillAndKeepAspect) {
    auto& canvas = AddCanvas("canvas");
    auto& sliced = AddImage("sliced", canvas, {300.f, 200.f});
    sliced.Type = ImageType::Sliced;
    // A changeable copy, as MakeSprite hands out a const sprite.
    auto slicedSprite = std::make_shared<Sprite>(*MakeSprite("sliced", 100, 100));
    slicedSprite->BorderLeft = slicedSprite->BorderRight = 20.f;
    slicedSprite->BorderTop = 30.f;
    slicedSprite->BorderBottom = 0.f;
    sliced.Sprite = slicedSprite;

    auto& horizontal = AddImage("horizontal", canvas, {200.f, 100.f});
    horizontal.Type = ImageType::Filled;
    // The fill method and origin are left at their defaults, which fill sideways from the left
    // edge.
    horizontal.FillAmount = 0.25f;
    auto& fromTop = AddImage("from top", canvas, {200.f, 100.f});
    fromTop.Type = ImageType::Filled;
    fromTop.Fill = FillMethod::Vertical;
    // Origin 1 starts a vertical fill from the top.
    fromTop.FillOrigin = 1;
    fromTop.FillAmount = 0.5f;
    auto& empty = AddImage("empty", canvas, {200.f, 100.f});
    empty.Type = ImageType::Filled;
    // A fill of zero must produce no command at all, not one of zero width.
    empty.FillAmount = 0.f;
    auto& radial = AddImage("radial", canvas, {200.f, 100.f});
    radial.Type = ImageType::Filled;
    radial.Fill = FillMethod::Radial360;
    radial.FillAmount = 0.25f;
    auto& wide = AddImage("aspect", canvas, {200.f, 100.f});
    wide.PreserveAspect = true;
    Step();

    std::vector<Rect> slices;
    // The cells share the sprite's name, so Command() would return just the first one.
    for (const auto& command : renderer.Commands()) {
        if (command.Name == "sliced") {
            slices.push_back(command.Bounds);
        }
    }
    // Six cells: the bottom border is zero, so the bottom row is empty.
    ASSERT_EQ(slices.size(), 6u);
    // The rectangle spans 390..690 x 860..1060. Cells run left to right from the bottom row up, so
    // index 0 is the left cell of the middle row, with no bottom row beneath it.
    EXPECT_EQ(slices[0], Rect::MinMax(390.f, 860.f, 410.f, 1030.f));
    EXPECT_EQ(slices[1], Rect::MinMax(410.f, 860.f, 670.f, 1030.f));
    EXPECT_EQ(slices[5], Rect::MinMax(670.f, 1030.f, 690.f, 1060.f));
    // Index 3 begins the top row. Its 20 x 30 pixel corner of a 100 x 100 sprite gives u up to 0.2
    // and v up to 0.3, counted from the texture's top.
    const auto& topLeft = renderer.Commands()[3];
    EXPECT_EQ(topLeft.UvMin, (Vector2{0.f, 0.f}));
    EXPECT_EQ(topLeft.UvMax, (Vector2{0.2f, 0.3f}));

    const auto& filled = Command("horizontal");
    // A quarter of 200 is 50 wide, and u is cut by the same share, so the picture is cropped and
    // not squeezed.
    EXPECT_EQ(filled.Bounds, Rect(440.f, 910.f, 50.f, 100.f));
    EXPECT_EQ(filled.UvMax, (Vector2{0.25f, 1.f}));
    const auto& half = Command("from top");
    // The upper half of 910..1010 starts at 960. Since v runs down the texture, the part shown is
    // v 0 to 0.5.
    EXPECT_EQ(half.Bounds, Rect(440.f, 960.f, 200.f, 50.f));
    EXPECT_EQ(half.UvMin, (Vector2{0.f, 0.f}));
    EXPECT_EQ(half.UvMax, (Vector2{1.f, 0.5f}));

    const auto& pie = Command("radial");
    EXPECT_EQ(pie.Kind, DrawKind::Mesh);
    // A quarter turn clockwise from the top covers the top-right quarter.
    EXPECT_EQ(pie.Bounds, Rect(540.f, 960.f, 100.f, 50.f));

    // The sprite is square, so the 100 pixel height limits it: 100 x 100, centred in the 200 wide
    // rectangle.
    EXPECT_EQ(Command("aspect").Bounds, Rect(490.f, 910.f, 100.f, 100.f));
    for (const auto& command : renderer.Commands()) {
        EXPECT_NE(command.Name, "empty");
    }
}

// A 100 x 100 sprite with borders left 20, bottom 30, right 10, top 40 drawn sliced at many sizes: the
// corners keep their size, the edges stretch along their side, the centre both ways, and a rectangle
// smaller than its borders shrinks them in proportion. Every cell shows its own part of the sprite.
TEST_F(RenderSystemTest, SlicedImagesKeepTheirCornersAtEverySize) {
    auto sprite = std::make_shared<Sprite>(*MakeSprite("panel", 100, 100));
    sprite->BorderLeft = 20.f;
    sprite->BorderBottom = 30.f;
    sprite->BorderRight = 10.f;
    sprite->BorderTop = 40.f;
    // Texture coordinates of the cell edges, left to right and bottom to top (v runs down the texture).
    const float us[4] = {0.f, 0.2f, 0.9f, 1.f};
    const float vs[4] = {1.f, 0.7f, 0.4f, 0.f};

    // Two equal neighbouring edges mark a column or row with nothing in it, for which no draw is
    // expected.
    struct Case {
        Vector2 size;
        float multiplier;
        // Cell edges from the rectangle's bottom-left corner.
        std::array<float, 4> xs;
        std::array<float, 4> ys;
    };
    // For 300 x 200 the inner edges are 20 and 300 - 10 = 290 across, 30 and 200 - 40 = 160 up. At
    // a height of 35 the borders' 70 has to fit into half the space, so 30 and 40 become 15 and 20
    // and meet at 15.
    const Case cases[] = {
        {{300.f, 200.f}, 1.f, {0.f, 20.f, 290.f, 300.f}, {0.f, 30.f, 160.f, 200.f}},
        {{100.f, 100.f}, 1.f, {0.f, 20.f, 90.f, 100.f}, {0.f, 30.f, 60.f, 100.f}},
        {{820.f, 900.f}, 1.f, {0.f, 20.f, 810.f, 820.f}, {0.f, 30.f, 860.f, 900.f}},
        // Thin in one direction only: the other keeps its borders.
        {{300.f, 35.f}, 1.f, {0.f, 20.f, 290.f, 300.f}, {0.f, 15.f, 15.f, 35.f}},
        // Exactly the borders: no centre.
        {{30.f, 70.f}, 1.f, {0.f, 20.f, 20.f, 30.f}, {0.f, 30.f, 30.f, 70.f}},
        // Smaller than the borders: they shrink to half.
        {{15.f, 35.f}, 1.f, {0.f, 10.f, 10.f, 15.f}, {0.f, 15.f, 15.f, 35.f}},
        // Twice the pixels per unit draws the borders half as wide.
        {{300.f, 200.f}, 2.f, {0.f, 10.f, 295.f, 300.f}, {0.f, 15.f, 180.f, 200.f}},
    };
    auto& canvas = AddCanvas("canvas");
    for (const auto& c : cases) {
        auto& image = AddImage("panel", canvas, c.size);
        image.Sprite = sprite;
        image.Type = ImageType::Sliced;
        image.PixelsPerUnitMultiplier = c.multiplier;
        Step();
        // The bottom-left corner of a centred rectangle: (390, 860) for 300 x 200.
        const Vector2 origin = Vector2{540.f, 960.f} - c.size / 2.f;
        std::vector<std::tuple<Rect, Vector2, Vector2>> expected;
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                // Leaves out cells without area. The 300 x 35 case keeps six cells, and the 30 x
                // 70 and 15 x 35 cases just their four corners.
                if (c.xs[column + 1] > c.xs[column] && c.ys[row + 1] > c.ys[row]) {
                    // Rows go up while v goes down, so the cell's upper edge, vs[row + 1], is the
                    // smaller v. The bottom-left cell gets u 0 to 0.2 and v 0.7 to 1.
                    expected.emplace_back(Rect::MinMax(origin.x + c.xs[column], origin.y + c.ys[row],
                                                       origin.x + c.xs[column + 1], origin.y + c.ys[row + 1]),
                                          Vector2{us[column], vs[row + 1]}, Vector2{us[column + 1], vs[row]});
                }
            }
        }
        // Takes the frame's whole command list, so a surplus cell or a changed order fails as
        // well.
        std::vector<std::tuple<Rect, Vector2, Vector2>> drawn;
        for (const auto& command : renderer.Commands()) {
            drawn.emplace_back(command.Bounds, command.UvMin, command.UvMax);
        }
        EXPECT_EQ(drawn, expected) << c.size << " at " << c.multiplier << " times the pixels per unit";
        // Removes this case's image and steps, so that the next frame's command list holds the
        // next image alone.
        Destroy(image.GetGameObject());
        Step();
    }

    // Nothing to draw in an empty rectangle; a sprite without borders is drawn whole, as a simple image.
    auto& empty = AddImage("empty", canvas, {0.f, 0.f});
    empty.Sprite = sprite;
    empty.Type = ImageType::Sliced;
    auto& plain = AddImage("plain", canvas, {300.f, 200.f});
    plain.Type = ImageType::Sliced;
    Step();
    // The single command belongs to "plain"; the empty rectangle adds none.
    ASSERT_EQ(renderer.Commands().size(), 1u);
    EXPECT_EQ(Command("plain").Bounds, Rect(390.f, 860.f, 300.f, 200.f));
    EXPECT_EQ(Command("plain").UvMax, (Vector2{1.f, 1.f}));
}

// Follows one line of marked-up text through the layout: plain text, an inline sprite, a tinted
// link and a sprite name that can't be resolved.
TEST_F(RenderSystemTest, RichTextDrawsStyledRunsInlineSpritesAndRecordsLinkRegions) {
    // Maps names in sprite tags to sprites. A null answer means unknown, and that tag then draws
    // nothing.
    system.SetSpriteResolver(
        [](std::string_view name) { return name == "coin" ? MakeSprite("coin", 50, 50) : nullptr; });
    auto& canvas = AddCanvas("canvas");
    auto& object = AddRect("label", canvas, {400.f, 100.f});
    auto& text = object.AddComponent<Text>();
    text.Alignment = TextAlignment::TopLeft;
    text.FontSize = 20.f;
    text.Value = "Get <sprite name=\"coin\"><color=#FF000080><link=\"shop\">more</link></color> <sprite=\"missing\">";
    auto& group = object.AddComponent<CanvasGroup>();
    group.SetAlpha(0.5f);
    Step();

    // Box top-left at (340, 1010); "Get " is 40 wide, the sprite a 20 pixel square.
    ASSERT_EQ(renderer.Commands().size(), 3u);
    EXPECT_EQ(renderer.Commands()[0].Name, "Get ");
    EXPECT_EQ(renderer.Commands()[0].Bounds, Rect(340.f, 985.f, 40.f, 25.f));
    const auto& coin = renderer.Commands()[1];
    EXPECT_EQ(coin.Name, "coin");
    // The 50 x 50 sprite is scaled to the font size of 20 and centred in the 25 pixel line, which
    // leaves 2.5 above and below.
    EXPECT_EQ(coin.Bounds, Rect(380.f, 985.f + 2.5f, 20.f, 20.f));
    // The sprite stands before the colour tag, so it stays white and takes just the group's alpha.
    EXPECT_EQ(coin.Tint, Color(1.f, 1.f, 1.f, 0.5f));
    const auto& more = renderer.Commands()[2];
    EXPECT_EQ(more.Name, "more");
    // The tag's alpha, hex 80 or 128 of 255, multiplies with the group's 0.5 to about 0.25.
    EXPECT_EQ(more.Tint, Color(1.f, 0.f, 0.f, 128.f / 255.f * 0.5f));

    ASSERT_EQ(text.LinkRegions.size(), 1u);
    EXPECT_EQ(text.LinkRegions[0].Id, "shop");
    // The region starts after the 40 pixels of "Get " and the 20 of the sprite: 340 + 60 = 400.
    // Four characters of 10 make it 40 wide.
    EXPECT_EQ(text.LinkRegions[0].Bounds, Rect(400.f, 985.f, 40.f, 25.f));
    EXPECT_EQ(text.LinkAt({410.f, 990.f}), "shop");
    // This point is over "Get ", outside the link.
    EXPECT_EQ(text.LinkAt({350.f, 990.f}), "");

    // The regions describe the last frame, so the next one must clear them, or a hidden text would
    // go on answering LinkAt.
    object.SetActive(false);
    Step();
    EXPECT_TRUE(text.LinkRegions.empty()) << "a text that is not drawn has no link regions";
}

// A graphic that supplies its own sprite and tint through the two overrides. Inside the class,
// Color means the inherited member, so the type has to be written with its namespace.
class Badge final : public ComponentT<Badge, Graphic> {
public:
    std::shared_ptr<const Sprite> Face;
    std::shared_ptr<const Sprite> DrawSprite() const override { return Face; }
    Platform::Engine::Color DrawColor() const override { return Color * Platform::Engine::Color::Gray(); }
};

// A world component that is no SpriteRenderer: the system reaches it through the IWorldSprite
// interface. Order 1 places it above sprites of order 0.
class Puppet final : public ComponentT<Puppet>, public IWorldSprite {
public:
    std::shared_ptr<const Sprite> Pose;
    std::optional<WorldSpriteDraw> GetWorldSprite() const override {
        return WorldSpriteDraw{Pose, Color::White(), "Default", 1, false, false};
    }
};

TEST_F(RenderSystemTest, OtherGraphicsAndWorldComponentsDrawThroughTheirHooks) {
    AddCamera();
    auto& puppet = GameObject::Create("puppet").AddComponent<Puppet>();
    puppet.Pose = MakeSprite("pose");
    AddSprite("sprite", {0.f, 0.f}, "Default", 0);
    auto& canvas = AddCanvas("canvas");
    auto& badge = AddRect("badge", canvas, {50.f, 20.f}).AddComponent<Badge>();
    badge.Face = MakeSprite("face");
    // Without a face DrawSprite returns null, and a null sprite must be skipped for custom
    // graphics too.
    AddRect("empty badge", canvas, {50.f, 20.f}).AddComponent<Badge>();
    Step();

    // The puppet was created first, yet its order of 1 puts "pose" after the sprite of order 0.
    EXPECT_THAT(Names(), ElementsAre("sprite", "pose", "face"));
    EXPECT_EQ(Command("face").Bounds, Rect(515.f, 950.f, 50.f, 20.f));
    // The badge's own colour is untouched, so multiplying it by gray leaves gray.
    EXPECT_EQ(Command("face").Tint, Color::Gray());
}

// Counts frames begun, since a system that is off must not even open one. An empty frame would
// still clear the output.
TEST_F(RenderSystemTest, StopsDrawingWhenDisabledOrDestroyed) {
    auto& canvas = AddCanvas("canvas");
    AddImage("image", canvas, {10.f, 10.f});
    system.SetEnabled(false);
    Step();
    EXPECT_EQ(renderer.FramesBegun(), 0);
    system.SetEnabled(true);
    Step();
    EXPECT_EQ(renderer.FramesBegun(), 1);
    EXPECT_EQ(renderer.ClearColor(), Color::Black()) << "no camera: the system's clear colour";

    // Lives outside the inner block so that its count can be read after the system drawing to it
    // is gone.
    HeadlessRenderer second;
    {
        RenderSystem temporary(second);
        Step();
    }
    // The temporary system has left the engine's loop by now; if it had stayed registered, this
    // step would call a destroyed object.
    Step();
    EXPECT_EQ(second.FramesBegun(), 1);
    // One frame from before the block, one inside and one after it. The second system's coming and
    // going doesn't disturb the first.
    EXPECT_EQ(renderer.FramesBegun(), 3);
}

} // namespace
