#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Platform::Core {

// Hands an address to the system (the browser or the app that owns it). The address is passed on as one
// argument and never through a shell. False when it could not be handed over.
bool OpenUrl(std::string_view url);

using UrlOpener = std::function<bool(const std::string& url)>;

// Replaces what OpenUrl does (tests record instead of launching a browser); an empty opener restores the
// system one. Returns the previous opener.
UrlOpener SetUrlOpener(UrlOpener opener);

// The system opener: on Linux `xdg-open <url>` started with posix_spawn. Refuses an empty address and
// one starting with '-' (it would read as an option).
bool OpenUrlWithSystem(const std::string& url);

} // namespace Platform::Core
