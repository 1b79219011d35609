/*
 * Routes an address to a replaceable opener shared by the whole process, falling back to xdg-open
 * while that opener is empty.
 */
#include "platform/core/OpenUrl.h"

#include "platform/core/Spawn.h"

#include <utility>

namespace Platform::Core {

namespace {

// Created empty on first use, which OpenUrl reads as no replacement installed.
UrlOpener& CurrentOpener() {
    static UrlOpener opener;
    return opener;
}

} // namespace

bool OpenUrl(std::string_view url) {
    const std::string address(url);
    if (const auto& opener = CurrentOpener()) {
        return opener(address);
    }
    return OpenUrlWithSystem(address);
}

UrlOpener SetUrlOpener(UrlOpener opener) {
    return std::exchange(CurrentOpener(), std::move(opener));
}

bool OpenUrlWithSystem(const std::string& url) {
    if (url.empty() || url.front() == '-') {
        return false;
    }
    return SpawnDetached({"xdg-open", url});
}

} // namespace Platform::Core
