/*
 * Resamples texture regions on the CPU and detects textures of a single colour. ScaleRegion works
 * out the sample positions of each axis once, as lists of taps, then combines every row tap with
 * every column tap to blend four texels per output pixel. Keeping the axes separate means region
 * limits and mirroring are settled in Taps, and the pixel loop only looks up and blends. Both
 * public functions turn the RGBA bytes of a texture into 0xAARRGGBB words.
 */
#include "platform/render/TextureScaling.h"

#include <algorithm>
#include <cmath>

namespace Platform::Render {

namespace {

// Where one output column (or row) samples: two neighbouring texels and the weight of the second.
struct Tap {
    // Both indices are already clamped to the region, and are equal where the region's edge is
    // reached, so the weight has no effect there.
    int first;
    int second;
    float weight;
};

// Taps for `count` outputs spread over [from, to) of an axis `size` texels long.
std::vector<Tap> Taps(float from, float to, int count, int size, bool flip) {
    // The texels the region touches, even partly: from 2.5 to 5.2 gives 2 to 5, if the texture is
    // that large. Taps are held within these so that no neighbouring texel leaks in.
    const int lowest = std::clamp(static_cast<int>(std::floor(from)), 0, size - 1);
    const int highest = std::clamp(static_cast<int>(std::ceil(to)) - 1, lowest, size - 1);
    const float step = (to - from) / static_cast<float>(count);
    std::vector<Tap> taps(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Texel k covers [k, k + 1); its centre is at k + 0.5.
        const float centre = from + (static_cast<float>(i) + 0.5f) * step - 0.5f;
        // Stretching [0, 2) to 4 outputs puts the centres at -0.25, 0.25, 0.75 and 1.25. The taps
        // become (0, 0), (0, 1) with weight 0.25, (0, 1) with weight 0.75, and (1, 1). Floor
        // rather than a plain cast matters for the first one, since a cast would round -0.25 up to
        // 0.
        const float below = std::floor(centre);
        const int k = static_cast<int>(below);
        Tap tap{std::clamp(k, lowest, highest), std::clamp(k + 1, lowest, highest), centre - below};
        // Mirroring only reverses the order in which the taps are stored; the sampling itself is
        // unchanged.
        taps[static_cast<std::size_t>(flip ? count - 1 - i : i)] = tap;
    }
    return taps;
}

// Rounds to nearest. Clamping comes first, so the largest value is 255.5, which truncates to 255
// and cannot spill into the next channel.
std::uint32_t ToByte(float value) {
    return static_cast<std::uint32_t>(std::clamp(value, 0.f, 255.f) + 0.5f);
}

} // namespace

ScaledPixels ScaleRegion(const Texture& source, const Engine::Rect& region, int width, int height, bool flipX,
                         bool flipY) {
    ScaledPixels result;
    const auto texels = static_cast<std::size_t>(source.Width) * static_cast<std::size_t>(source.Height);
    if (width <= 0 || height <= 0 || source.Width <= 0 || source.Height <= 0 || source.Pixels.size() < texels * 4 ||
        region.width <= 0.f || region.height <= 0.f) {
        return result;
    }
    const auto columns = Taps(region.XMin(), region.XMax(), width, source.Width, flipX);
    const auto rows = Taps(region.YMin(), region.YMax(), height, source.Height, flipY);
    result.Width = width;
    result.Height = height;
    result.Argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // The texture as ARGB words, so equal neighbours are found with one comparison.
    std::vector<std::uint32_t> argb(texels);
    for (std::size_t i = 0; i < texels; ++i) {
        const std::uint8_t* p = source.Pixels.data() + i * 4;
        argb[i] = static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
                  static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    }
    // Has no bounds check of its own and relies on the clamped indices from Taps.
    const auto at = [&](int x, int y) { return argb[static_cast<std::size_t>(y) * source.Width + x]; };
    const auto channel = [](std::uint32_t pixel, int shift) { return static_cast<float>(pixel >> shift & 0xff); };
    std::uint32_t* out = result.Argb.data();
    for (const Tap& row : rows) {
        for (const Tap& column : columns) {
            const std::uint32_t samples[4] = {at(column.first, row.first), at(column.second, row.first),
                                              at(column.first, row.second), at(column.second, row.second)};
            // Flat areas (most of a stretched panel) need no arithmetic.
            if (samples[0] == samples[1] && samples[0] == samples[2] && samples[0] == samples[3]) {
                *out++ = samples[0];
                continue;
            }
            // The four weights add up to 1, so the summed alpha stays within 0 to 255.
            const float weights[4] = {(1.f - column.weight) * (1.f - row.weight), column.weight * (1.f - row.weight),
                                      (1.f - column.weight) * row.weight, column.weight * row.weight};
            float alpha = 0.f;
            float r = 0.f;
            float g = 0.f;
            float b = 0.f;
            for (int i = 0; i < 4; ++i) {
                // Colours are summed multiplied by alpha and divided by the total later. Halfway
                // between opaque red and transparent black, alpha is 127.5 and red comes back as
                // 255, giving 0x80FF0000 rather than a darkened red.
                const float a = weights[i] * channel(samples[i], 24);
                alpha += a;
                r += a * channel(samples[i], 16);
                g += a * channel(samples[i], 8);
                b += a * channel(samples[i], 0);
            }
            std::uint32_t pixel = 0;
            // With no alpha at all there is no colour to recover and the division would be by
            // zero, so the pixel stays 0.
            if (alpha > 0.f) {
                const float unweight = 1.f / alpha;
                pixel = ToByte(alpha) << 24 | ToByte(r * unweight) << 16 | ToByte(g * unweight) << 8 | ToByte(b * unweight);
            }
            *out++ = pixel;
        }
    }
    return result;
}

// Compares each pixel with the first, alpha included, and stops at the first difference. A texture
// of one pixel is uniform; one without pixels, or with too few bytes, gives none.
std::optional<std::uint32_t> UniformColor(const Texture& texture) {
    const auto texels = static_cast<std::size_t>(texture.Width) * static_cast<std::size_t>(texture.Height);
    if (texels == 0 || texture.Pixels.size() < texels * 4) {
        return std::nullopt;
    }
    const std::uint8_t* first = texture.Pixels.data();
    for (std::size_t i = 1; i < texels; ++i) {
        if (!std::equal(first, first + 4, first + i * 4)) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(first[3]) << 24 | static_cast<std::uint32_t>(first[0]) << 16 |
           static_cast<std::uint32_t>(first[1]) << 8 | first[2];
}

} // namespace Platform::Render
