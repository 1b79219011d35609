/*
 * Pairs one Show with one Hide on the loading screen service; a null service makes a hold that
 * does nothing.
 */
#include "presentation/loadingscreen/LoadingScreenHold.h"

#include "framework/logging/LogManager.h"

#include <exception>
#include <utility>

namespace Quillmoor::Fablegrove::LoadingScreen {

LoadingScreenHold::LoadingScreenHold(std::shared_ptr<ILoadingScreenService> loadingScreenService,
                                     LoadingScreenType type)
    : _loadingScreenService(std::move(loadingScreenService)) {
    if (_loadingScreenService) {
        _loadingScreenService->Show(type);
    }
}

void LoadingScreenHold::Release() noexcept {
    // The member is emptied before Hide is called, so the destructor finds null after an explicit
    // Release, even if Hide threw.
    auto loadingScreenService = std::exchange(_loadingScreenService, nullptr);
    if (!loadingScreenService) {
        return;
    }
    try {
        loadingScreenService->Hide();
    } catch (...) {
        LogManager::GetLogger(LogChannels::UI).Exception(std::current_exception());
    }
}

} // namespace Quillmoor::Fablegrove::LoadingScreen
