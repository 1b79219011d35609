/*
 * Draws real frames through SDL and checks the pixels that come out. SdlTest starts SDL's video
 * with its dummy driver, so the tests need no display. Some tests run a scene through a
 * RenderSystem, others hand quads directly to the renderer to see when it keeps prepared copies of
 * textures, and the last ones drive a GameWindow with SDL events. Results are read back with
 * ReadPixels(), whose rows run from the top down, while scene and quad coordinates have y pointing
 * up.
 */
#include "platform/render/SdlRenderer.h"

#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/render/GameWindow.h"
#include "platform/render/Image.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Text.h"
#include "platform/render/TextureFiles.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataFolder.h"

#include <SDL.h>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace Platform::Engine;
using namespace Platform::Render;

// Returns red, green, blue and alpha, with (0, 0) at the top left. There is no range check, so x
// and y must lie inside the frame.
std::array<int, 4> PixelAt(const Texture& frame, int x, int y) {
    const auto i = static_cast<std::size_t>((y * frame.Width + x) * 4);
    return {frame.Pixels[i], frame.Pixels[i + 1], frame.Pixels[i + 2], frame.Pixels[i + 3]};
}

// Builds a small screen: camera background, a red panel in the middle, a black label on it.
void BuildScene() {
    // This camera carries no main camera tag, and its blue background is expected in the frame all
    // the same.
    auto& cameraObject = GameObject::Create("camera");
    cameraObject.GetTransform().SetPosition({0.f, 0.f, -10.f});
    cameraObject.AddComponent<Camera>().SetBackgroundColor(Color::FromBytes(0, 0, 255));
    auto& canvas = GameObject::Create<RectTransform>("canvas");
    canvas.AddComponent<Canvas>();
    auto& panel = GameObject::Create<RectTransform>("panel", canvas);
    // Centred and of fixed size: on a 216 x 384 screen it covers x 28 to 188 and, counted from the
    // top, rows 142 to 242.
    panel.GetRectTransform()->SetSizeDelta({160.f, 100.f});
    auto& image = panel.AddComponent<Image>();
    // A white sprite takes on exactly the tint, so the panel comes out pure red.
    image.Sprite = PlaceholderArt::White();
    image.Color = Color::FromBytes(255, 0, 0);
    auto& label = GameObject::Create<RectTransform>("label", panel);
    label.GetRectTransform()->SetSizeDelta({160.f, 60.f});
    auto& text = label.AddComponent<Text>();
    text.Value = "<b>Hello</b>";
    text.FontSize = 30.f;
    text.Color = Color::Black();
}

// Starts and stops SDL's video around each test. Where video can't start, the test is skipped and
// not failed.
class SdlTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        // Must be set before the video subsystem starts, because SDL picks its driver then. The
        // final 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            GTEST_SKIP() << "no SDL video: " << SDL_GetError();
        }
        // Reached only when SDL started. TearDown also runs after a skip, and this flag keeps it
        // from stopping what never began.
        _video = true;
    }
    void TearDown() override {
        if (_video) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            SDL_Quit();
        }
    }

    Platform::Testing::TempDataFolder folder;

private:
    bool _video = false;
};

TEST_F(SdlTest, DrawsASceneWithTheSoftwareRendererAndWritesItAsPng) {
    // The same size as the window, so one screen unit is one output pixel and positions can be
    // checked directly.
    Screen::SetResolution(216, 384);
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 216, 384, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        // The renderer and the system live in this block so that both are gone before the window
        // they draw to is destroyed.
        auto renderer = SdlRenderer::ForWindow(window, true, false);
        ASSERT_EQ(renderer->OutputWidth(), 216);
        EXPECT_TRUE(renderer->HasFonts()) << "the build copies the fonts next to the executables";
        RenderSystem system(*renderer);
        BuildScene();
        Step();

        const Texture frame = renderer->ReadPixels();
        ASSERT_EQ(frame.Width, 216);
        ASSERT_EQ(frame.Height, 384);
        EXPECT_EQ(PixelAt(frame, 5, 5), (std::array<int, 4>{0, 0, 255, 255})) << "background";
        // Pixel (33, 237), five pixels in from the panel's lower left corner. The label covers
        // rows 162 to 222, so no letter can reach it.
        EXPECT_EQ(PixelAt(frame, 108 - 75, 192 + 45), (std::array<int, 4>{255, 0, 0, 255})) << "panel";
        int dark = 0;
        for (int y = 192 - 20; y < 192 + 20; ++y) {
            for (int x = 108 - 60; x < 108 + 60; ++x) {
                // The searched area lies wholly on the panel, where red is 255. A low red value
                // can therefore come only from the black letters.
                dark += PixelAt(frame, x, y)[0] < 60 ? 1 : 0;
            }
        }
        EXPECT_GT(dark, 150) << "the label's letters are drawn over the panel";

        const auto path = folder.File("frame.png").string();
        std::string error;
        ASSERT_TRUE(SaveScreenshotPng(*renderer, path, &error)) << error;
        // A PNG file carries the pixels but not their scale, so the caller passes the pixels per
        // unit, here 50.
        const auto loaded = LoadSpriteFile(path, 50.f, &error);
        ASSERT_TRUE(loaded) << error;
        EXPECT_EQ(loaded->Region, Rect(0.f, 0.f, 216.f, 384.f));
        EXPECT_FLOAT_EQ(loaded->PixelsPerUnit, 50.f);
        // PNG is lossless, so a round trip through the file must give back the same bytes.
        EXPECT_EQ(loaded->SourceTexture->Pixels, frame.Pixels);
    }
    SDL_DestroyWindow(window);
}

// Renders without a window at a tenth of the screen's size, and covers the error paths for files.
TEST_F(SdlTest, OffscreenRendererScalesTheScreenToItsOutput) {
    auto renderer = SdlRenderer::Offscreen(108, 192);
    RenderSystem system(*renderer);
    BuildScene();
    Step();
    const Texture frame = renderer->ReadPixels();
    ASSERT_EQ(frame.Width, 108);
    // The default 1080 x 1920 screen drawn at a tenth: the 160 x 100 panel covers 16 x 10 pixels.
    EXPECT_EQ(PixelAt(frame, 54 - 7, 96 + 4), (std::array<int, 4>{255, 0, 0, 255}));
    // Column 45 is the first one left of the panel; full blue there means background.
    EXPECT_EQ(PixelAt(frame, 54 - 9, 96 + 4)[2], 255);
    EXPECT_EQ(renderer->OutputToScreen({54.f, 96.f}), (Vector2{540.f, 960.f}));

    std::string error;
    // The folder in this path doesn't exist. Saving has to report that by its result and a
    // message, not by throwing.
    EXPECT_FALSE(SaveScreenshotPng(*renderer, folder.File("missing/dir/x.png").string(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(LoadTextureFile(folder.File("nothing.png").string(), &error), nullptr);
}

// A 12 x 12 sprite with 4 pixel borders: red corners, green edges, a blue centre, drawn sliced at one
// screen pixel per output pixel over a rectangle far larger than the sprite.
TEST_F(SdlTest, SlicedImagesDrawTheirCornersPixelForPixelWithoutSeams) {
    // Screen and output are the same size, which keeps each border pixel of the sprite at one
    // output pixel.
    Screen::SetResolution(300, 200);
    auto renderer = SdlRenderer::Offscreen(300, 200);
    RenderSystem system(*renderer);
    auto texture = std::make_shared<Texture>();
    texture->Name = "frame";
    texture->Width = texture->Height = 12;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            // Counts on how many axes the pixel lies in a border: (2, 2) gives 2 and is a corner,
            // (6, 2) gives 1 and is an edge, (6, 6) gives 0 and is the centre.
            const int edges = (x < 4 || x >= 8 ? 1 : 0) + (y < 4 || y >= 8 ? 1 : 0);
            const std::array<std::uint8_t, 4> pixel = edges == 2   ? std::array<std::uint8_t, 4>{255, 0, 0, 255}
                                                      : edges == 1 ? std::array<std::uint8_t, 4>{0, 255, 0, 255}
                                                                   : std::array<std::uint8_t, 4>{0, 0, 255, 255};
            // Pixels are appended row by row from the top, four bytes each, until the buffer
            // matches 12 x 12.
            texture->Pixels.insert(texture->Pixels.end(), pixel.begin(), pixel.end());
        }
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->Name = "frame";
    sprite->SourceTexture = texture;
    sprite->Region = Rect(0.f, 0.f, 12.f, 12.f);
    sprite->BorderLeft = sprite->BorderBottom = sprite->BorderRight = sprite->BorderTop = 4.f;

    auto& cameraObject = GameObject::Create("camera");
    cameraObject.AddComponent<Camera>().SetBackgroundColor(Color::Black());
    auto& canvas = GameObject::Create<RectTransform>("canvas");
    canvas.AddComponent<Canvas>();
    auto& panel = GameObject::Create<RectTransform>("panel", canvas);
    // 220 x 140 from (40, 30) to (260, 170) in output pixels (y down).
    panel.GetRectTransform()->SetSizeDelta({220.f, 140.f});
    auto& image = panel.AddComponent<Image>();
    image.Sprite = sprite;
    image.Type = ImageType::Sliced;
    Step();
    const Texture frame = renderer->ReadPixels();

    const std::array<int, 4> red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    // Corners stay 4 x 4 pixels, so the top left one covers 40 to 43 by 30 to 33. The points touch
    // each of the four corners, some at their outermost pixel.
    for (const auto& [x, y] : {std::pair{40, 30}, {43, 33}, {256, 30}, {259, 166}, {40, 169}}) {
        EXPECT_EQ(PixelAt(frame, x, y), red) << "corner pixel " << x << "," << y;
    }
    // One point on each side, close to a corner: top, bottom, left and right. A corner that had
    // been stretched would show red here.
    for (const auto& [x, y] : {std::pair{45, 31}, {254, 168}, {41, 35}, {258, 164}}) {
        EXPECT_EQ(PixelAt(frame, x, y), green) << "edge pixel " << x << "," << y;
    }
    // Columns 40 to 259 belong to the panel. The background is black, so any green in 39 or 260
    // would be spill from an edge.
    EXPECT_EQ(PixelAt(frame, 39, 100)[1], 0) << "nothing left of the rectangle";
    EXPECT_EQ(PixelAt(frame, 260, 100)[1], 0) << "nothing right of it";
    // Across the middle: four edge pixels on each side and the centre between them, no gap anywhere.
    for (int x = 40; x < 260; ++x) {
        const auto pixel = PixelAt(frame, x, 100);
        EXPECT_EQ(pixel[3], 255) << x;
        // The two centre columns next to each edge, 44, 45, 254 and 255, are checked for alpha
        // alone and not for colour.
        if (x < 44 || x >= 256) {
            EXPECT_EQ(pixel, green) << x;
        } else if (x >= 46 && x < 254) {
            EXPECT_EQ(pixel, blue) << x;
        }
    }
    // Crosses both joints between the rows. The background is black, so a black pixel would be a
    // gap showing it.
    for (int y = 30; y < 170; ++y) {
        EXPECT_NE(PixelAt(frame, 150, y), (std::array<int, 4>{0, 0, 0, 255})) << "gap at row " << y;
    }
}

// A quad over output pixels [x0, x1) x [y0, y1) (origin top-left) of a 200 x 200 screen drawn at its size.
QuadDraw QuadOver(std::shared_ptr<const Texture> texture, float x0, float y0, float x1, float y1) {
    QuadDraw quad;
    quad.SourceTexture = std::move(texture);
    // Turns output rows into y-up screen positions, in the order bottom-left, top-left, top-right,
    // bottom-right. For 0, 0, 100, 50 that is (0, 150), (0, 200), (100, 200), (100, 150).
    quad.Corners = {Vector2{x0, 200.f - y1}, Vector2{x0, 200.f - y0}, Vector2{x1, 200.f - y0}, Vector2{x1, 200.f - y1}};
    return quad;
}

// Two texels, red on the left and blue on the right, so stretching shows both ends and the blend
// between. Each call makes a new texture object, which the renderer must treat as a different one
// although the pixels match.
std::shared_ptr<Texture> RedThenBlue() {
    auto texture = std::make_shared<Texture>();
    texture->Width = 2;
    texture->Height = 1;
    texture->Pixels = {255, 0, 0, 255, 0, 0, 255, 255};
    return texture;
}

// Follows the life of prepared copies: made at the first draw of a size, reused at the same size,
// and dropped when idle or when their texture is gone.
TEST_F(SdlTest, SoftwareRendererDrawsStretchedQuadsFromCopiesMadeOnceAtTheirSize) {
    auto renderer = SdlRenderer::Offscreen(200, 200);
    ASSERT_TRUE(renderer->IsSoftware());
    auto texture = RedThenBlue();
    // Captures the texture variable by reference, so assigning a new texture below changes what
    // later frames draw.
    auto frame = [&](float width) {
        renderer->BeginFrame(Color::Black(), 200, 200);
        renderer->DrawQuad(QuadOver(texture, 0.f, 0.f, width, 50.f));
        renderer->EndFrame();
        return renderer->ReadPixels();
    };

    const Texture first = frame(100.f);
    EXPECT_EQ(PixelAt(first, 2, 25), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(first, 97, 25), (std::array<int, 4>{0, 0, 255, 255}));
    // Columns 49 and 50 mirror each other about the middle, so the blue in one must equal the red
    // in the other.
    EXPECT_EQ(PixelAt(first, 50, 25)[0], PixelAt(first, 49, 25)[2]) << "blended evenly across the middle";
    EXPECT_EQ(PixelAt(first, 100, 25), (std::array<int, 4>{0, 0, 0, 255})) << "nothing past the quad";
    frame(100.f);
    EXPECT_EQ(renderer->PreparedCopyCount(), 1u) << "the same size again reuses the copy";
    frame(120.f);
    // The new width needs its own copy, and the 100 wide one is still kept.
    EXPECT_EQ(renderer->PreparedCopyCount(), 2u);

    // A copy nobody draws for two seconds goes; one whose texture is gone goes at the end of the frame.
    for (int i = 0; i < 121; ++i) {
        // Nothing here waits, so the idle time has to be counted in frames. These 121 draw the 120
        // wide quad alone, which keeps its copy in use while the other one ages out.
        frame(120.f);
    }
    EXPECT_EQ(renderer->PreparedCopyCount(), 1u);
    // Drops the test's last reference to the old texture. The renderer must not keep it alive
    // through its copy, or the count below would be 2.
    texture = RedThenBlue();
    const Texture replaced = frame(120.f);
    EXPECT_EQ(PixelAt(replaced, 2, 25), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(renderer->PreparedCopyCount(), 1u) << "the old texture's copy went with it";
}

// A quad drawn in the same tint frame after frame is drawn from a copy with the tint multiplied in, with the
// pixels the tinted draw gives; a tint that changes every frame keeps tinting as it draws.
TEST_F(SdlTest, SoftwareRendererMultipliesASteadyTintIntoItsCopyWithTheSamePixels) {
    auto renderer = SdlRenderer::Offscreen(200, 200);
    ASSERT_TRUE(renderer->IsSoftware());
    auto texture = RedThenBlue();
    auto frame = [&](Color tint) {
        renderer->BeginFrame(Color::Black(), 200, 200);
        auto quad = QuadOver(texture, 0.f, 0.f, 100.f, 50.f);
        quad.Tint = tint;
        renderer->DrawQuad(quad);
        renderer->EndFrame();
        return renderer->ReadPixels();
    };
    const Color tint = Color::FromBytes(200, 160, 90, 180);
    const Texture first = frame(tint);
    EXPECT_EQ(renderer->PreparedCopyCount(), 1u) << "the first frame tints as it draws";
    const Texture steady = frame(tint);
    // One plain copy from the first frame and one with the tint multiplied in from the second.
    EXPECT_EQ(renderer->PreparedCopyCount(), 2u) << "the second has a tinted copy";
    // The colours; the output's own alpha is SDL's business (its fast blend rounds it differently).
    for (const int x : {2, 30, 50, 70, 97}) {
        for (int channel = 0; channel < 3; ++channel) {
            // Allows a difference of 1, as the two ways round at different steps. The columns take
            // in both plain ends and the blend between them.
            EXPECT_NEAR(PixelAt(steady, x, 25)[static_cast<std::size_t>(channel)],
                        PixelAt(first, x, 25)[static_cast<std::size_t>(channel)], 1)
                << "x " << x << " channel " << channel;
        }
    }
    for (int i = 0; i < 4; ++i) {
        // Alpha runs through 100, 120, 140 and 160, never the same twice in a row, so no tinted
        // copy may be added.
        frame(Color::FromBytes(200, 160, 90, static_cast<std::uint8_t>(100 + 20 * i)));
    }
    EXPECT_EQ(renderer->PreparedCopyCount(), 2u) << "a fade makes no copy per frame";

    // A region of one colour (the red half, as the middle of a nine-sliced panel) is filled in its tint.
    renderer->BeginFrame(Color::Black(), 200, 200);
    auto half = QuadOver(texture, 0.f, 0.f, 100.f, 50.f);
    // Cuts the texture at the middle, leaving just the red texel.
    half.UvMax = {0.5f, 1.f};
    half.Tint = Color::FromBytes(128, 255, 255, 255);
    renderer->DrawQuad(half);
    renderer->EndFrame();
    const Texture red = renderer->ReadPixels();
    for (const int x : {1, 50, 98}) {
        // Red is 255 * 128 / 255 = 128. Blue has to be 0 even at column 98, so the neighbouring
        // blue texel may not bleed in.
        EXPECT_EQ(PixelAt(red, x, 25), (std::array<int, 4>{128, 0, 0, 255})) << "x " << x;
    }
}

// Covers the draws that must do without a copy: a quad of one colour, a rotated one, and one far
// larger than the output. The copy count therefore stays at 0.
TEST_F(SdlTest, SoftwareRendererFillsOneColouredQuadsAndStillDrawsTurnedAndHugeOnes) {
    auto renderer = SdlRenderer::Offscreen(200, 200);
    renderer->BeginFrame(Color::FromBytes(0, 0, 255), 200, 200);
    auto curtain = QuadOver(PlaceholderArt::White()->SourceTexture, 0.f, 0.f, 100.f, 100.f);
    // Half transparent red over the blue background, which should give about 128 red and 127 blue.
    curtain.Tint = Color(1.f, 0.f, 0.f, 0.5f);
    renderer->DrawQuad(curtain);
    // Turned by 45 degrees about (150, 150): drawn as geometry, not from a copy.
    auto turned = QuadOver(RedThenBlue(), 0.f, 0.f, 0.f, 0.f);
    // Replaces the placeholder corners with a diamond, in the same order as before: bottom, left,
    // top, right. Its centre (150, 50) is at output row 150.
    turned.Corners = {Vector2{150.f, 20.f}, Vector2{120.f, 50.f}, Vector2{150.f, 80.f}, Vector2{180.f, 50.f}};
    renderer->DrawQuad(turned);
    renderer->EndFrame();
    const Texture frame = renderer->ReadPixels();

    const auto blended = PixelAt(frame, 50, 50);
    EXPECT_NEAR(blended[0], 128, 1);
    EXPECT_EQ(blended[1], 0);
    EXPECT_NEAR(blended[2], 127, 1);
    EXPECT_EQ(PixelAt(frame, 150, 150)[3], 255);
    EXPECT_NE(PixelAt(frame, 150, 150), (std::array<int, 4>{0, 0, 255, 255})) << "the turned quad is drawn";
    EXPECT_EQ(PixelAt(frame, 195, 195), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(renderer->PreparedCopyCount(), 0u);

    // Far larger than the output: drawn as geometry too, not from a copy that would fill the cache.
    renderer->BeginFrame(Color::FromBytes(0, 0, 255), 200, 200);
    // A 3000 x 2000 quad placed so that output pixel (100, 100) is its exact centre: 1500 / 3000
    // and 1000 / 2000. Red and blue meet there, so red is near 128, while the background has none.
    renderer->DrawQuad(QuadOver(RedThenBlue(), -1400.f, -900.f, 1600.f, 1100.f));
    renderer->EndFrame();
    EXPECT_GT(PixelAt(renderer->ReadPixels(), 100, 100)[0], 100) << "the large quad is drawn";
    EXPECT_EQ(renderer->PreparedCopyCount(), 0u);
}

// Runs a window from start to quit: scripted frames, a click, the screenshot, the debug panel's
// key and the request to stop.
TEST_F(SdlTest, GameWindowRunsFramesHeadlessTurnsClicksIntoPointerEventsAndWritesTheScreenshot) {
    GameWindowOptions options;
    options.ScreenWidth = 108;
    options.ScreenHeight = 192;
    GameWindow window(engine, options);
    EXPECT_TRUE(window.IsHeadless());
    EXPECT_EQ(Screen::Width(), 108);
    BuildScene();

    std::vector<PointerEvent> pointers;
    window.SetPointerHandler([&pointers](const PointerEvent& event) { pointers.push_back(event); });
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 20;
    click.button.y = 50;
    // Queued before Run, so the loop itself has to fetch the event and pass it to the handler.
    SDL_PushEvent(&click);

    RunOptions run;
    run.Frames = 3;
    run.FixedDeltaSeconds = 0.05;
    run.ScreenshotPath = folder.File("shot.png").string();
    EXPECT_EQ(window.Run(run), 0);
    EXPECT_EQ(engine.FrameCount(), 3);
    // Three frames of 0.05 seconds are 0.15 seconds, or 150,000,000 nanoseconds. The fixed step
    // makes this independent of how fast the frames really run.
    EXPECT_EQ(engine.UnscaledTimeNs(), 150'000'000);

    ASSERT_EQ(pointers.size(), 1u);
    EXPECT_EQ(pointers[0].Type, PointerEvent::Kind::Down);
    EXPECT_EQ(pointers[0].Button, 1);
    // SDL counts y from the top and the screen from the bottom, so 50 becomes 192 - 50 = 142.
    EXPECT_EQ(pointers[0].Position, (Vector2{20.f, 142.f}));

    std::string error;
    const auto shot = LoadTextureFile(run.ScreenshotPath, &error);
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(shot->Width, 108);
    EXPECT_EQ(shot->Height, 192);

    // The debug panel's key toggles it and is kept from the game.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F1;
    SDL_PushEvent(&key);
    // True means the window should carry on; after Application::Quit() below, the same call
    // returns false.
    EXPECT_TRUE(window.PumpEvents());
    EXPECT_TRUE(window.IsDebugPanelVisible());
    EXPECT_TRUE(window.RunFrame(1.0 / 60.0));

    Application::Quit();
    EXPECT_FALSE(window.PumpEvents());
}

// Opens the debug panel in windows of different shapes and checks its edges against each window's
// size.
TEST_F(SdlTest, TheDebugPanelStaysInsideTheWindowAtEverySize) {
    struct Case {
        int width;
        int height;
        bool fullSize;
    };
    // The panel opens at 420 x 520 where that fits, and never reaches past the window's edges.
    const Case cases[] = {{1080, 1920, true}, {405, 720, false}, {1280, 720, true}, {300, 200, false}};
    for (const auto& c : cases) {
        GameWindowOptions options;
        options.WindowWidth = c.width;
        options.WindowHeight = c.height;
        GameWindow window(engine, options);
        EXPECT_EQ(Screen::Width(), 1080) << "the screen keeps its size in any window";
        // A hidden panel has no bounds, so a value further down shows that the panel was really
        // laid out.
        EXPECT_FALSE(window.DebugPanelBounds().has_value());
        window.SetDebugPanelVisible(true);
        ASSERT_TRUE(window.RunFrame(1.0 / 60.0));
        ASSERT_TRUE(window.RunFrame(1.0 / 60.0));
        const auto bounds = window.DebugPanelBounds();
        ASSERT_TRUE(bounds.has_value()) << c.width << "x" << c.height;
        EXPECT_GE(bounds->XMin(), 0.f) << c.width << "x" << c.height;
        EXPECT_GE(bounds->YMin(), 0.f) << c.width << "x" << c.height;
        EXPECT_LE(bounds->XMax(), static_cast<float>(c.width)) << c.width << "x" << c.height;
        EXPECT_LE(bounds->YMax(), static_cast<float>(c.height)) << c.width << "x" << c.height;
        // Compares both ways: the panel must be full size where it fits, and must be smaller where
        // it doesn't.
        EXPECT_EQ(bounds->width == 420.f && bounds->height == 520.f, c.fullSize) << c.width << "x" << c.height;
    }
}

} // namespace
