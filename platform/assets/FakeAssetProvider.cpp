/*
 * Plays out scripted delays and failures and counts what happens to each address. Attempts are
 * counted before a failure is thrown, so they include failed loads.
 */
#include "platform/assets/FakeAssetProvider.h"

#include "platform/assets/AssetExceptions.h"

namespace Platform::Assets {

int FakeAssetProvider::LatencyFrames(const std::string& address, LoadKind /*kind*/) {
    auto it = _latencies.find(address);
    return it == _latencies.end() ? _latency : it->second;
}

void FakeAssetProvider::OnLoading(const std::string& address, LoadKind /*kind*/) {
    ++_attempts[address];
    // After FailNextLoads with a count of 2, two loads throw and the third passes, leaving 3
    // attempts and 2 failures.
    if (auto it = _failures.find(address); it != _failures.end() && it->second > 0) {
        --it->second;
        ++_failed[address];
        throw AssetLoadException("Scripted failure of '" + address + "'");
    }
}

void FakeAssetProvider::OnLoaded(const std::string& address, LoadKind kind) {
    // Dependency checks take no hold, so counting them would make Held too high.
    if (kind != LoadKind::Dependencies) {
        ++_loads[address];
    }
}

int FakeAssetProvider::Count(const std::map<std::string, int>& counts, const std::string& address) {
    auto it = counts.find(address);
    return it == counts.end() ? 0 : it->second;
}

} // namespace Platform::Assets
