/*
 * Checks how version texts are built from an application version and a build number, and how
 * dotted texts become hyphenated ones. The first test feeds hand-written versions through the
 * helpers, and the second holds the parameterless getters against the version compiled into the
 * build.
 */
#include "framework/common/extensions/VersionTools.h"

#include "framework/common/GameVersion.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

using Quillmoor::Fablegrove::Common::VersionTools;

TEST(VersionToolsTest, DerivedFormsSplitAtDots) {
    struct Case {
        const char* applicationVersion;
        const char* version;
        const char* bundlePath;
        const char* kebabCase;
    };
    for (const auto& c : {Case{"1.2.3", "1.2.3.44", "1-2-3", "1-2-3-44"}, Case{"1.2", "1.2.44", "1-2-44", "1-2-44"},
                          Case{"10.20.30", "10.20.30.44", "10-20-30", "10-20-30-44"},
                          Case{"1..3", "1..3.44", "1--3", "1--3-44"}, Case{"", ".44", "-44", "-44"}}) {
        const std::string version = VersionTools::WithBuildNumber(c.applicationVersion);
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(VersionTools::ToBundlePath(version), c.bundlePath) << version;
        EXPECT_EQ(VersionTools::ToKebabCase(version), c.kebabCase) << version;
    }
}

TEST(VersionToolsTest, TextsComeFromTheBuildVersion) {
    const std::string build = FABLEGROVE_VERSION_TEXT;
    ASSERT_FALSE(build.empty());
    EXPECT_EQ(VersionTools::MajorMinorPatchVersions(), build);
    EXPECT_EQ(VersionTools::Version(), build + ".44");

    std::string kebab = build + "-44";
    std::ranges::replace(kebab, '.', '-');
    EXPECT_EQ(VersionTools::FullVersionKebabCase(), kebab);
    // The build version has three parts, so the bundle path is exactly those.
    std::string bundle = build;
    std::ranges::replace(bundle, '.', '-');
    EXPECT_EQ(VersionTools::VersionForBundlePath(), bundle);
}
