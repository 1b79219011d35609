#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Render {

inline constexpr std::string_view RegularFontFile = "DejaVuSans.ttf";
inline constexpr std::string_view BoldFontFile = "DejaVuSans-Bold.ttf";

// Where fonts are looked for, in order: `preferred` when given, the build's asset folder next to the
// executable (assets/fonts beside it or up to two folders above), then the system font folder.
std::vector<std::filesystem::path> FontSearchPath(const std::filesystem::path& preferred = {});
// The first folder of the search path holding `fileName`.
std::optional<std::filesystem::path> FindFontFile(std::string_view fileName,
                                                  const std::filesystem::path& preferred = {});

} // namespace Platform::Render
