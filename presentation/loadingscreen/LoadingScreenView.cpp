/*
 * Writes the loading progress into an optional label and plays an optional sound on Start.
 */
#include "presentation/loadingscreen/LoadingScreenView.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Quillmoor::Fablegrove::LoadingScreen {

int LoadingScreenView::ToPercent(float normalizedProgress) {
    // std::clamp would let NaN through, and converting NaN to int is undefined.
    if (std::isnan(normalizedProgress)) {
        return 0;
    }
    const float clamped = std::clamp(normalizedProgress, 0.f, 1.f);
    // 0.999 gives 99, so rounding never announces completion early.
    return static_cast<int>(clamped * 100.f);
}

void LoadingScreenView::SetProgress(float normalizedProgress) {
    if (!TextProgress) {
        return;
    }
    TextProgress->Value = fmt::format("{0}%", ToPercent(normalizedProgress));
}

void LoadingScreenView::Start() {
    if (_audioService && SfxShown) {
        _audioService->PlayOneShot(SfxShown);
    }
}

} // namespace Quillmoor::Fablegrove::LoadingScreen
