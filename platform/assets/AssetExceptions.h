#pragma once

#include <stdexcept>
#include <string>

namespace Platform::Assets {

// The address is not in the catalogue, names the wrong kind of asset, or could never name a file under the
// assets folder. Addresses often come from a server, so this is a load failure, not a programming error.
class InvalidKeyException : public std::runtime_error {
public:
    explicit InvalidKeyException(const std::string& message) : std::runtime_error(message) {}
};

// A known address whose asset could not be produced (missing or unreadable file, failing builder, no
// sprite loader, a provider that refused).
class AssetLoadException : public std::runtime_error {
public:
    explicit AssetLoadException(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Platform::Assets
