#include "platform/render/SdlRenderer.h"

#include "platform/core/Console.h"
#include "platform/render/FontFiles.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/render/TextureScaling.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace Platform::Render {

using Engine::Color;
using Engine::Vector2;

namespace {

// Glyph textures and prepared copies unused for this many frames are dropped.
constexpr std::int64_t TextCacheFrames = 120;
// Prepared copies beyond this many bytes are dropped, least recently used first (a size that animates
// makes a copy for every size it passes through).
constexpr std::size_t PreparedCacheBytes = std::size_t{64} << 20;
// The software renderer's own format: copies in it blit without conversion.
constexpr Uint32 SoftwareFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr int MinFontPixels = 4;
constexpr int MaxFontPixels = 400;

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::clamp(channel, 0.f, 1.f) * 255.f + 0.5f);
}

SDL_Color ToSdl(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// A texture coordinate in whole texels, when it is one.
std::optional<int> WholeTexel(float uv, int size) {
    const float texel = uv * static_cast<float>(size);
    const float whole = std::round(texel);
    if (std::fabs(texel - whole) > 1e-3f) {
        return std::nullopt;
    }
    return static_cast<int>(whole);
}

// An upright, unmirrored quad in output pixels whose texture part lies on whole texels: what a texture
// copy draws exactly. Its edges are rounded to whole pixels, so quads that meet (the cells of a sliced
// image) still meet, with no gap and no overlap. SDL's software triangles sample one texel short over a
// quad's width, which would lose a column and a row of every sliced corner.
struct AlignedCopy {
    SDL_Rect source;
    SDL_Rect target;
};

std::optional<AlignedCopy> AsAlignedCopy(const std::array<Vector2, 4>& output, Vector2 uvMin, Vector2 uvMax,
                                         const Texture& texture) {
    constexpr float Slack = 1e-3f;
    const auto same = [](float a, float b) { return std::fabs(a - b) <= Slack; };
    // Bottom-left, top-left, top-right, bottom-right, with y running down the output.
    if (!same(output[0].x, output[1].x) || !same(output[2].x, output[3].x) || !same(output[1].y, output[2].y) ||
        !same(output[0].y, output[3].y) || output[3].x <= output[0].x || output[0].y <= output[1].y) {
        return std::nullopt;
    }
    const auto u0 = WholeTexel(uvMin.x, texture.Width);
    const auto v0 = WholeTexel(uvMin.y, texture.Height);
    const auto u1 = WholeTexel(uvMax.x, texture.Width);
    const auto v1 = WholeTexel(uvMax.y, texture.Height);
    if (!u0 || !v0 || !u1 || !v1 || *u1 <= *u0 || *v1 <= *v0) {
        return std::nullopt;
    }
    const int left = static_cast<int>(std::lround(output[0].x));
    const int right = static_cast<int>(std::lround(output[3].x));
    const int top = static_cast<int>(std::lround(output[1].y));
    const int bottom = static_cast<int>(std::lround(output[0].y));
    return AlignedCopy{{*u0, *v0, *u1 - *u0, *v1 - *v0}, {left, top, right - left, bottom - top}};
}

std::uint8_t Modulate(std::uint32_t channel, std::uint8_t tint) {
    return static_cast<std::uint8_t>((channel * tint + 127) / 255);
}

// A region of one texture at one output size, as the software renderer draws it.
struct PreparedKey {
    const Texture* source = nullptr;
    Engine::Rect region;
    int width = 0;
    int height = 0;
    bool flipX = false;
    bool flipY = false;
    // The tint multiplied into the copy (0xAARRGGBB); white for a copy tinted as it is drawn.
    std::uint32_t tint = 0xffffffffu;

    friend bool operator==(const PreparedKey&, const PreparedKey&) = default;
};

struct PreparedKeyHash {
    std::size_t operator()(const PreparedKey& key) const noexcept {
        std::size_t hash = std::hash<const Texture*>{}(key.source);
        const auto mix = [&hash](std::uint64_t value) { hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2); };
        for (const float f : {key.region.x, key.region.y, key.region.width, key.region.height}) {
            mix(std::bit_cast<std::uint32_t>(f));
        }
        mix(static_cast<std::uint64_t>(key.width) << 32 | static_cast<std::uint32_t>(key.height));
        mix(static_cast<std::uint64_t>(key.flipX) << 1 | static_cast<std::uint64_t>(key.flipY));
        mix(key.tint);
        return hash;
    }
};

// The name of the OpenGL implementation behind a renderer SDL made with OpenGL; empty for any other.
std::string OpenGlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) {
        return {};
    }
    constexpr unsigned RendererString = 0x1F01; // GL_RENDERER
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(RendererString) : nullptr;
    return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

// OpenGL drawn by the CPU (Mesa's rasterisers, as on machines without a graphics card): it spreads the
// work of every frame over all cores and costs more than SDL's own software renderer with prepared copies.
bool DrawsOnTheCpu(const std::string& openGlName) {
    for (const char* rasteriser : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
        if (openGlName.find(rasteriser) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Where an upright quad lands in output pixels, and whether it shows its texture mirrored.
struct OutputRect {
    SDL_Rect rect{};
    bool flipX = false;
    bool flipY = false;
};

} // namespace

struct SdlRenderer::State {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;
    bool ttf = false;
    std::filesystem::path regularFont;
    std::filesystem::path boldFont;
    bool warnedMissingFont = false;

    // Screen space to output pixels.
    int screenWidth = 1;
    int screenHeight = 1;
    float scale = 1.f;
    float offsetX = 0.f;
    float offsetY = 0.f;
    std::uint64_t metricsVersion = 0;
    std::int64_t frame = 0;

    // Draws go through SDL's software renderer: upright textured quads are drawn from prepared copies.
    bool software = false;

    struct UploadedTexture {
        std::weak_ptr<const Texture> source;
        SDL_Texture* texture = nullptr;
        // Textures of one colour throughout (solid rectangles, curtains) are filled, never copied.
        bool checkedUniform = false;
        std::optional<std::uint32_t> uniform;
    };
    std::unordered_map<const Texture*, UploadedTexture> textures;

    // Regions of textures resampled once to the size they are drawn at, so a frame only copies pixels.
    struct PreparedTexture {
        std::weak_ptr<const Texture> source;
        SDL_Texture* texture = nullptr;
        std::size_t bytes = 0;
        std::int64_t lastUsed = 0;
        // A copy of one colour throughout (the middle of a nine-sliced panel) is filled, never copied.
        std::optional<std::uint32_t> uniform;
    };
    std::unordered_map<PreparedKey, PreparedTexture, PreparedKeyHash> prepared;
    std::size_t preparedBytes = 0;
    // The tint each untinted copy was last drawn in, and the frame: a copy drawn in one tint frame after
    // frame gets a copy with the tint multiplied in, which SDL draws on its fast path (its tinted blend is
    // several times slower); a tint that changes every frame (a fade) keeps tinting as it draws.
    struct SeenTint {
        std::uint32_t tint = 0xffffffffu;
        std::int64_t frame = 0;
    };
    std::unordered_map<PreparedKey, SeenTint, PreparedKeyHash> seenTints;

    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::int64_t lastUsed = 0;
    };
    std::map<std::string, TextTexture> texts;
    std::map<std::pair<int, bool>, TTF_Font*> fonts;

    std::optional<Engine::Rect> clip;
    bool clipSet = false;

    ~State() {
        for (auto& [key, entry] : texts) {
            SDL_DestroyTexture(entry.texture);
        }
        for (auto& [key, entry] : prepared) {
            SDL_DestroyTexture(entry.texture);
        }
        for (auto& [key, entry] : textures) {
            if (entry.texture) {
                SDL_DestroyTexture(entry.texture);
            }
        }
        for (auto& [key, font] : fonts) {
            TTF_CloseFont(font);
        }
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        if (surface) {
            SDL_FreeSurface(surface);
        }
        if (ttf) {
            TTF_Quit();
        }
    }

    Vector2 ToOutput(Vector2 p) const {
        return {offsetX + p.x * scale, offsetY + (static_cast<float>(screenHeight) - p.y) * scale};
    }

    void ApplyClip(const std::optional<Engine::Rect>& wanted) {
        if (clipSet && wanted == clip) {
            return;
        }
        clip = wanted;
        clipSet = true;
        if (!wanted) {
            SDL_RenderSetClipRect(renderer, nullptr);
            return;
        }
        const Vector2 topLeft = ToOutput({wanted->XMin(), wanted->YMax()});
        const Vector2 bottomRight = ToOutput({wanted->XMax(), wanted->YMin()});
        SDL_Rect rect{static_cast<int>(std::floor(topLeft.x)), static_cast<int>(std::floor(topLeft.y)), 0, 0};
        rect.w = std::max(0, static_cast<int>(std::ceil(bottomRight.x)) - rect.x);
        rect.h = std::max(0, static_cast<int>(std::ceil(bottomRight.y)) - rect.y);
        SDL_RenderSetClipRect(renderer, &rect);
    }

    static bool HasPixels(const Texture& source) {
        return source.Width > 0 && source.Height > 0 &&
               source.Pixels.size() >= static_cast<std::size_t>(source.Width) * static_cast<std::size_t>(source.Height) * 4;
    }

    // What is known of a texture; the address may belong to a new texture once the old one is gone.
    UploadedTexture& Known(const std::shared_ptr<const Texture>& source) {
        auto& entry = textures[source.get()];
        if (entry.source.lock() != source) {
            if (entry.texture) {
                SDL_DestroyTexture(entry.texture);
            }
            entry = UploadedTexture{};
            entry.source = source;
        }
        return entry;
    }

    SDL_Texture* Upload(const std::shared_ptr<const Texture>& source) {
        if (!source || !HasPixels(*source)) {
            return nullptr;
        }
        auto& entry = Known(source);
        if (entry.texture) {
            return entry.texture;
        }
        entry.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, source->Width,
                                          source->Height);
        if (entry.texture) {
            SDL_UpdateTexture(entry.texture, nullptr, source->Pixels.data(), source->Width * 4);
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        }
        return entry.texture;
    }

    // The output rectangle of a quad whose edges run along the output's axes; none for a turned quad.
    std::optional<OutputRect> Upright(const std::array<Vector2, 4>& corners) const {
        // Corners go bottom-left, top-left, top-right, bottom-right.
        const Vector2 bottomLeft = ToOutput(corners[0]);
        const Vector2 topLeft = ToOutput(corners[1]);
        const Vector2 topRight = ToOutput(corners[2]);
        const Vector2 bottomRight = ToOutput(corners[3]);
        constexpr float tolerance = 0.01f;
        if (std::fabs(bottomLeft.x - topLeft.x) > tolerance || std::fabs(topRight.x - bottomRight.x) > tolerance ||
            std::fabs(topLeft.y - topRight.y) > tolerance || std::fabs(bottomLeft.y - bottomRight.y) > tolerance) {
            return std::nullopt;
        }
        // Edges are rounded, not the origin and the size, so quads that meet on screen meet in pixels too.
        const auto x0 = static_cast<int>(std::lround(std::min(topLeft.x, topRight.x)));
        const auto x1 = static_cast<int>(std::lround(std::max(topLeft.x, topRight.x)));
        const auto y0 = static_cast<int>(std::lround(std::min(topLeft.y, bottomLeft.y)));
        const auto y1 = static_cast<int>(std::lround(std::max(topLeft.y, bottomLeft.y)));
        return OutputRect{{x0, y0, x1 - x0, y1 - y0}, topLeft.x > topRight.x, topLeft.y > bottomLeft.y};
    }

    void Fill(const SDL_Rect& rect, SDL_Color color) {
        if (color.a == 0) {
            return;
        }
        SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
        // An opaque fill writes its colour; blending it would give the same pixels at many times the cost.
        SDL_SetRenderDrawBlendMode(renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderFillRect(renderer, &rect);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }

    const PreparedTexture* Prepared(const std::shared_ptr<const Texture>& source, const PreparedKey& key) {
        auto found = prepared.find(key);
        if (found != prepared.end() && found->second.source.lock() == source) {
            found->second.lastUsed = frame;
            return &found->second;
        }
        if (found != prepared.end()) {
            Drop(found);
        }
        ScaledPixels pixels = ScaleRegion(*source, key.region, key.width, key.height, key.flipX, key.flipY);
        if (pixels.Argb.empty()) {
            return nullptr;
        }
        if (key.tint != 0xffffffffu) {
            for (auto& pixel : pixels.Argb) {
                pixel = static_cast<std::uint32_t>(Modulate(pixel >> 24, static_cast<std::uint8_t>(key.tint >> 24))) << 24 |
                        static_cast<std::uint32_t>(Modulate(pixel >> 16 & 0xff, static_cast<std::uint8_t>(key.tint >> 16))) << 16 |
                        static_cast<std::uint32_t>(Modulate(pixel >> 8 & 0xff, static_cast<std::uint8_t>(key.tint >> 8))) << 8 |
                        static_cast<std::uint32_t>(Modulate(pixel & 0xff, static_cast<std::uint8_t>(key.tint)));
            }
        }
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SoftwareFormat, SDL_TEXTUREACCESS_STATIC, pixels.Width, pixels.Height);
        if (!texture) {
            return nullptr;
        }
        SDL_UpdateTexture(texture, nullptr, pixels.Argb.data(), pixels.Width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        const std::size_t bytes = pixels.Argb.size() * sizeof(std::uint32_t);
        std::optional<std::uint32_t> uniform = pixels.Argb.front();
        for (const auto pixel : pixels.Argb) {
            if (pixel != *uniform) {
                uniform.reset();
                break;
            }
        }
        const auto made = prepared.emplace(key, PreparedTexture{source, texture, bytes, frame, uniform}).first;
        preparedBytes += bytes;
        return &made->second;
    }

    // Draws a prepared copy, tinted: a copy of one colour as a fill.
    void DrawPrepared(const PreparedTexture& copy, const SDL_Rect& rect, SDL_Color tint) {
        if (copy.uniform) {
            const std::uint32_t c = *copy.uniform;
            Fill(rect, SDL_Color{Modulate(c >> 16 & 0xff, tint.r), Modulate(c >> 8 & 0xff, tint.g),
                                 Modulate(c & 0xff, tint.b), Modulate(c >> 24, tint.a)});
            return;
        }
        SDL_SetTextureColorMod(copy.texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(copy.texture, tint.a);
        SDL_RenderCopy(renderer, copy.texture, nullptr, &rect);
    }

    using PreparedEntry = std::unordered_map<PreparedKey, PreparedTexture, PreparedKeyHash>::iterator;
    PreparedEntry Drop(PreparedEntry entry) {
        SDL_DestroyTexture(entry->second.texture);
        preparedBytes -= entry->second.bytes;
        return prepared.erase(entry);
    }

    // Draws an upright quad of the software renderer without asking SDL to scale: a fill for solid and
    // one-coloured quads, else a copy of a prepared texture. False when it cannot (the caller draws the
    // quad as geometry).
    bool DrawUpright(const QuadDraw& quad, const OutputRect& target, SDL_Color tint) {
        const SDL_Rect& rect = target.rect;
        if (rect.w <= 0 || rect.h <= 0) {
            return true;
        }
        if (!quad.SourceTexture) {
            Fill(rect, tint);
            return true;
        }
        const auto& source = quad.SourceTexture;
        if (!HasPixels(*source)) {
            return true;
        }
        auto& known = Known(source);
        if (!known.checkedUniform) {
            known.checkedUniform = true;
            known.uniform = UniformColor(*source);
        }
        if (known.uniform) {
            const std::uint32_t c = *known.uniform;
            Fill(rect, SDL_Color{Modulate(c >> 16 & 0xff, tint.r), Modulate(c >> 8 & 0xff, tint.g),
                                 Modulate(c & 0xff, tint.b), Modulate(c >> 24, tint.a)});
            return true;
        }
        if (tint.a == 0) {
            return true;
        }
        // A copy this large would push everything else out of the cache, and itself out the next frame.
        if (static_cast<std::size_t>(rect.w) * static_cast<std::size_t>(rect.h) * 4 > PreparedCacheBytes / 4) {
            return false;
        }
        const auto w = static_cast<float>(source->Width);
        const auto h = static_cast<float>(source->Height);
        PreparedKey key;
        key.source = source.get();
        key.region = Engine::Rect::MinMax(std::min(quad.UvMin.x, quad.UvMax.x) * w, std::min(quad.UvMin.y, quad.UvMax.y) * h,
                                          std::max(quad.UvMin.x, quad.UvMax.x) * w, std::max(quad.UvMin.y, quad.UvMax.y) * h);
        key.width = rect.w;
        key.height = rect.h;
        key.flipX = target.flipX != (quad.UvMin.x > quad.UvMax.x);
        key.flipY = target.flipY != (quad.UvMin.y > quad.UvMax.y);
        const std::uint32_t packed = static_cast<std::uint32_t>(tint.a) << 24 | static_cast<std::uint32_t>(tint.r) << 16 |
                                     static_cast<std::uint32_t>(tint.g) << 8 | tint.b;
        if (packed != 0xffffffffu) {
            auto& seen = seenTints[key];
            const bool steady = seen.tint == packed && seen.frame >= frame - 1;
            seen = {packed, frame};
            if (steady) {
                PreparedKey tinted = key;
                tinted.tint = packed;
                if (const auto* copy = Prepared(source, tinted)) {
                    DrawPrepared(*copy, rect, SDL_Color{255, 255, 255, 255});
                    return true;
                }
            }
        }
        const auto* copy = Prepared(source, key);
        if (!copy) {
            return false;
        }
        DrawPrepared(*copy, rect, tint);
        return true;
    }

    void DropUnusedCopies() {
        for (auto entry = prepared.begin(); entry != prepared.end();) {
            const bool stale = entry->second.source.expired() || frame - entry->second.lastUsed > TextCacheFrames;
            entry = stale ? Drop(entry) : std::next(entry);
        }
        std::erase_if(seenTints, [this](const auto& entry) { return frame - entry.second.frame > TextCacheFrames; });
        if (preparedBytes <= PreparedCacheBytes) {
            return;
        }
        std::vector<PreparedEntry> byAge;
        byAge.reserve(prepared.size());
        for (auto entry = prepared.begin(); entry != prepared.end(); ++entry) {
            byAge.push_back(entry);
        }
        std::sort(byAge.begin(), byAge.end(),
                  [](const PreparedEntry& a, const PreparedEntry& b) { return a->second.lastUsed < b->second.lastUsed; });
        for (auto entry : byAge) {
            if (preparedBytes <= PreparedCacheBytes) {
                break;
            }
            Drop(entry);
        }
    }

    void SetUpFonts(const SdlRendererOptions& options) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        if (TTF_Init() != 0) {
            Core::Console::Warning(std::string("SDL_ttf is not available, text will not be drawn: ") + TTF_GetError());
            return;
        }
        ttf = true;
        if (auto regular = FindFontFile(RegularFontFile, options.FontFolder)) {
            regularFont = *regular;
        }
        if (auto bold = FindFontFile(BoldFontFile, options.FontFolder)) {
            boldFont = *bold;
        }
    }

    TTF_Font* Font(float outputPixels, bool bold) {
        const auto& path = bold && !boldFont.empty() ? boldFont : regularFont;
        if (path.empty()) {
            return nullptr;
        }
        const int size = std::clamp(static_cast<int>(std::lround(outputPixels)), MinFontPixels, MaxFontPixels);
        auto& font = fonts[{size, bold}];
        if (!font) {
            font = TTF_OpenFont(path.c_str(), size);
            if (!font) {
                Core::Console::Warning(std::string("Cannot open font ") + path.string() + ": " + TTF_GetError());
            }
        }
        return font;
    }
};

SdlRenderer::SdlRenderer(std::unique_ptr<State> state) : _state(std::move(state)) {}

SdlRenderer::~SdlRenderer() = default;

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window, bool software, bool vsync,
                                                    SdlRendererOptions options) {
    auto state = std::make_unique<State>();
    Uint32 flags = software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (vsync && !software) {
        flags |= SDL_RENDERER_PRESENTVSYNC;
    }
    state->renderer = SDL_CreateRenderer(window, -1, flags);
    if (state->renderer && !software) {
        if (const auto name = OpenGlRendererName(state->renderer); DrawsOnTheCpu(name)) {
            Core::Console::Log("OpenGL is drawn by the CPU here (" + name + "): drawing with SDL's software renderer");
            SDL_DestroyRenderer(state->renderer);
            state->renderer = nullptr;
            // Nor should the window's pixels go to the screen through that OpenGL: X11 shows them directly.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
    }
    if (!state->renderer && !software) {
        // No accelerated driver here, or none worth using: the software one always exists.
        state->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!state->renderer) {
        throw std::runtime_error(std::string("Cannot create an SDL renderer: ") + SDL_GetError());
    }
    SDL_RendererInfo info{};
    state->software = SDL_GetRendererInfo(state->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    state->SetUpFonts(options);
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(state)));
}

std::unique_ptr<SdlRenderer> SdlRenderer::Offscreen(int width, int height, SdlRendererOptions options) {
    auto state = std::make_unique<State>();
    state->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SoftwareFormat);
    if (!state->surface) {
        throw std::runtime_error(std::string("Cannot create an offscreen surface: ") + SDL_GetError());
    }
    state->renderer = SDL_CreateSoftwareRenderer(state->surface);
    if (!state->renderer) {
        throw std::runtime_error(std::string("Cannot create a software renderer: ") + SDL_GetError());
    }
    state->software = true;
    state->SetUpFonts(options);
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(state)));
}

void SdlRenderer::BeginFrame(Color clearColor, int screenWidth, int screenHeight) {
    auto& s = *_state;
    ++s.frame;
    SetScreenSize(screenWidth, screenHeight);

    s.clipSet = false;
    s.ApplyClip(std::nullopt);
    SDL_Color clear = ToSdl(clearColor);
    clear.a = 255;
    // One pass over the output in the clear colour when the screen covers it; else black, and the screen
    // filled over it without blending.
    if (s.offsetX < 0.5f && s.offsetY < 0.5f) {
        SDL_SetRenderDrawColor(s.renderer, clear.r, clear.g, clear.b, 255);
        SDL_RenderClear(s.renderer);
        return;
    }
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    const SDL_Rect screen{static_cast<int>(std::lround(s.offsetX)), static_cast<int>(std::lround(s.offsetY)),
                          static_cast<int>(std::lround(static_cast<float>(s.screenWidth) * s.scale)),
                          static_cast<int>(std::lround(static_cast<float>(s.screenHeight) * s.scale))};
    s.Fill(screen, clear);
}

void SdlRenderer::DrawQuad(const QuadDraw& quad) {
    auto& s = *_state;
    s.ApplyClip(quad.Clip);
    const SDL_Color tint = ToSdl(quad.Tint);
    if (s.software) {
        // SDL's software renderer stretches a texture into a scratch surface on every copy; an upright quad
        // is drawn from a copy made at its size once instead.
        if (const auto target = s.Upright(quad.Corners); target && s.DrawUpright(quad, *target, tint)) {
            return;
        }
    }
    SDL_Texture* texture = quad.SourceTexture ? s.Upload(quad.SourceTexture) : nullptr;
    if (quad.SourceTexture && !texture) {
        return;
    }
    const auto& c = quad.Corners;
    if (texture) {
        const std::array<Vector2, 4> output = {s.ToOutput(c[0]), s.ToOutput(c[1]), s.ToOutput(c[2]), s.ToOutput(c[3])};
        if (const auto copy = AsAlignedCopy(output, quad.UvMin, quad.UvMax, *quad.SourceTexture)) {
            if (copy->target.w > 0 && copy->target.h > 0) {
                // Copies take the tint from the texture; triangles from their vertices, so it is put back.
                SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
                SDL_SetTextureAlphaMod(texture, tint.a);
                SDL_RenderCopy(s.renderer, texture, &copy->source, &copy->target);
                SDL_SetTextureColorMod(texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(texture, 255);
            }
            return;
        }
    }
    SDL_Vertex vertices[4];
    const Vector2 uvs[4] = {{quad.UvMin.x, quad.UvMax.y},
                            {quad.UvMin.x, quad.UvMin.y},
                            {quad.UvMax.x, quad.UvMin.y},
                            {quad.UvMax.x, quad.UvMax.y}};
    for (int i = 0; i < 4; ++i) {
        const Vector2 p = s.ToOutput(c[static_cast<std::size_t>(i)]);
        vertices[i] = SDL_Vertex{{p.x, p.y}, tint, {uvs[i].x, uvs[i].y}};
    }
    static constexpr int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(s.renderer, texture, vertices, 4, indices, 6);
}

void SdlRenderer::DrawMesh(const MeshDraw& mesh) {
    auto& s = *_state;
    if (mesh.Vertices.empty() || mesh.Indices.empty()) {
        return;
    }
    s.ApplyClip(mesh.Clip);
    SDL_Texture* texture = mesh.SourceTexture ? s.Upload(mesh.SourceTexture) : nullptr;
    if (mesh.SourceTexture && !texture) {
        return;
    }
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(mesh.Vertices.size());
    for (const auto& v : mesh.Vertices) {
        const Vector2 p = s.ToOutput(v.Position);
        vertices.push_back(SDL_Vertex{{p.x, p.y}, ToSdl(v.Tint), {v.Uv.x, v.Uv.y}});
    }
    SDL_RenderGeometry(s.renderer, texture, vertices.data(), static_cast<int>(vertices.size()), mesh.Indices.data(),
                       static_cast<int>(mesh.Indices.size()));
}

void SdlRenderer::DrawText(const TextDraw& text) {
    auto& s = *_state;
    TTF_Font* font = s.Font(text.PixelSize * s.scale, text.Bold);
    if (!font) {
        if (!s.warnedMissingFont) {
            s.warnedMissingFont = true;
            Core::Console::Warning("No font found (DejaVuSans.ttf), text is not drawn");
        }
        return;
    }
    const int size = std::clamp(static_cast<int>(std::lround(text.PixelSize * s.scale)), MinFontPixels, MaxFontPixels);
    std::string key = std::to_string(size) + (text.Bold ? "b:" : ":");
    key += text.Utf8;
    auto found = s.texts.find(key);
    if (found == s.texts.end()) {
        const std::string utf8(text.Utf8);
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface) {
            return;
        }
        State::TextTexture entry;
        entry.texture = SDL_CreateTextureFromSurface(s.renderer, surface);
        entry.width = surface->w;
        entry.height = surface->h;
        SDL_FreeSurface(surface);
        if (!entry.texture) {
            return;
        }
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        found = s.texts.emplace(std::move(key), entry).first;
    }
    auto& entry = found->second;
    entry.lastUsed = s.frame;
    s.ApplyClip(text.Clip);
    const SDL_Color tint = ToSdl(text.Tint);
    SDL_SetTextureColorMod(entry.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(entry.texture, tint.a);
    const Vector2 topLeft = s.ToOutput(text.TopLeft);
    const SDL_FRect target{std::round(topLeft.x), std::round(topLeft.y), static_cast<float>(entry.width),
                           static_cast<float>(entry.height)};
    SDL_RenderCopyF(s.renderer, entry.texture, nullptr, &target);
}

void SdlRenderer::EndFrame() {
    auto& s = *_state;
    s.ApplyClip(std::nullopt);
    std::erase_if(s.texts, [&s](auto& item) {
        if (s.frame - item.second.lastUsed <= TextCacheFrames) {
            return false;
        }
        SDL_DestroyTexture(item.second.texture);
        return true;
    });
    std::erase_if(s.textures, [](auto& item) {
        if (!item.second.source.expired()) {
            return false;
        }
        if (item.second.texture) {
            SDL_DestroyTexture(item.second.texture);
        }
        return true;
    });
    s.DropUnusedCopies();
}

Texture SdlRenderer::ReadPixels() {
    Texture frame;
    frame.Name = "frame";
    frame.Width = OutputWidth();
    frame.Height = OutputHeight();
    frame.Pixels.resize(static_cast<std::size_t>(frame.Width * frame.Height * 4));
    if (SDL_RenderReadPixels(_state->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, frame.Pixels.data(), frame.Width * 4) !=
        0) {
        Core::Console::Warning(std::string("Cannot read the frame back: ") + SDL_GetError());
        frame.Pixels.clear();
        frame.Width = frame.Height = 0;
    }
    return frame;
}

float SdlRenderer::MeasureWidth(std::string_view utf8, float pixelSize, bool bold) {
    auto& s = *_state;
    TTF_Font* font = s.Font(pixelSize * s.scale, bold);
    if (!font || utf8.empty()) {
        HeadlessRenderer fallback;
        return fallback.MeasureWidth(utf8, pixelSize, bold);
    }
    int width = 0;
    int height = 0;
    const std::string text(utf8);
    TTF_SizeUTF8(font, text.c_str(), &width, &height);
    return static_cast<float>(width) / s.scale;
}

float SdlRenderer::LineHeight(float pixelSize, bool bold) {
    auto& s = *_state;
    TTF_Font* font = s.Font(pixelSize * s.scale, bold);
    if (!font) {
        return pixelSize * HeadlessRenderer::LineHeightPerPixel;
    }
    return static_cast<float>(TTF_FontLineSkip(font)) / s.scale;
}

void SdlRenderer::Present() {
    if (!_state->surface) {
        SDL_RenderPresent(_state->renderer);
    }
}

int SdlRenderer::OutputWidth() const noexcept {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(_state->renderer, &w, &h);
    return w;
}

int SdlRenderer::OutputHeight() const noexcept {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(_state->renderer, &w, &h);
    return h;
}

void SdlRenderer::SetScreenSize(int screenWidth, int screenHeight) {
    auto& s = *_state;
    s.screenWidth = std::max(screenWidth, 1);
    s.screenHeight = std::max(screenHeight, 1);
    const auto outW = static_cast<float>(OutputWidth());
    const auto outH = static_cast<float>(OutputHeight());
    const float scale = std::min(outW / static_cast<float>(s.screenWidth), outH / static_cast<float>(s.screenHeight));
    if (scale != s.scale) {
        s.scale = scale;
        ++s.metricsVersion;
    }
    s.offsetX = (outW - static_cast<float>(s.screenWidth) * s.scale) / 2.f;
    s.offsetY = (outH - static_cast<float>(s.screenHeight) * s.scale) / 2.f;
}

Vector2 SdlRenderer::OutputToScreen(Vector2 outputPixel) const noexcept {
    const auto& s = *_state;
    return {(outputPixel.x - s.offsetX) / s.scale,
            static_cast<float>(s.screenHeight) - (outputPixel.y - s.offsetY) / s.scale};
}

Vector2 SdlRenderer::ScreenToOutput(Vector2 screenPoint) const noexcept {
    return _state->ToOutput(screenPoint);
}

bool SdlRenderer::HasFonts() const noexcept {
    return _state->ttf && !_state->regularFont.empty();
}

std::uint64_t SdlRenderer::MetricsVersion() const noexcept {
    return _state->metricsVersion;
}

bool SdlRenderer::IsSoftware() const noexcept {
    return _state->software;
}

std::size_t SdlRenderer::PreparedCopyCount() const noexcept {
    return _state->prepared.size();
}

SDL_Renderer* SdlRenderer::NativeRenderer() const noexcept {
    return _state->renderer;
}

} // namespace Platform::Render
