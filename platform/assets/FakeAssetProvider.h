#pragma once

#include "platform/assets/AssetProvider.h"

#include <map>
#include <string>

namespace Platform::Assets {

// A scripted provider for tests: latency in frames, failures of the next loads of an address, and counts
// per address. Install it with Addressables::Catalogue().SetProvider.
class FakeAssetProvider final : public AssetProvider {
public:
    // Frames every load takes, unless its address has its own.
    void SetLatency(int frames) { _latency = frames; }
    void SetLatency(const std::string& address, int frames) { _latencies[address] = frames; }
    // The next `count` loads of `address` (of any kind) fail with AssetLoadException.
    void FailNextLoads(const std::string& address, int count) { _failures[address] = count; }

    // Loads and dependency checks of a known address that reached the provider, failed or not.
    int Attempts(const std::string& address) const { return Count(_attempts, address); }
    // Scripted failures that happened.
    int Failures(const std::string& address) const { return Count(_failed, address); }
    // Successful asset and scene loads (each one is a hold).
    int Loads(const std::string& address) const { return Count(_loads, address); }
    int Releases(const std::string& address) const { return Count(_releases, address); }
    // Holds not released yet.
    int Held(const std::string& address) const { return Loads(address) - Releases(address); }

    int LatencyFrames(const std::string& address, LoadKind kind) override;
    void OnLoading(const std::string& address, LoadKind kind) override;
    void OnLoaded(const std::string& address, LoadKind kind) override;
    void OnReleased(const std::string& address) override { ++_releases[address]; }

private:
    static int Count(const std::map<std::string, int>& counts, const std::string& address);

    int _latency = 1;
    std::map<std::string, int> _latencies;
    std::map<std::string, int> _failures;
    std::map<std::string, int> _attempts;
    std::map<std::string, int> _failed;
    std::map<std::string, int> _loads;
    std::map<std::string, int> _releases;
};

} // namespace Platform::Assets
