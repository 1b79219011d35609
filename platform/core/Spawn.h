#pragma once

#include <string>
#include <vector>

namespace Platform::Core {

// Starts `arguments[0]` (looked up on PATH) with the given arguments, never through a shell, and does not
// wait for it; finished children are reaped on later calls. False when the program could not be started.
bool SpawnDetached(const std::vector<std::string>& arguments);

} // namespace Platform::Core
