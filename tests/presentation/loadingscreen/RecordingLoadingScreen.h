/*
 * Stands in for the loading screen in tests: each call that changes the screen appends to one of
 * two lists that a test reads afterwards, and nothing is shown.
 */
#pragma once

#include "platform/json/EnumNames.h"
#include "presentation/loadingscreen/ILoadingScreenService.h"

#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Testing {

// Records every call, with the progress passed on.
class RecordingLoadingScreen final : public LoadingScreen::ILoadingScreenService {
public:
    Platform::Core::TimeSpan LoadTime() const override { return Platform::Core::TimeSpan::FromMilliseconds(1234); }
    void Show(LoadingScreen::LoadingScreenType type, const std::optional<std::string>& = std::nullopt) override {
        // The optional text is dropped, so a test can't check it here.
        calls.push_back(std::string("show ") + std::string(Platform::Json::EnumToString(type)));
    }
    void Hide() override { calls.emplace_back("hide"); }
    void ResetShowCount() override { calls.emplace_back("reset"); }
    // Goes to its own list, so its order relative to show and hide is lost.
    void SetProgress(float normalizedProgress) override { progress.push_back(normalizedProgress); }

    std::vector<std::string> calls;
    std::vector<float> progress;
};

} // namespace Quillmoor::Fablegrove::Testing
