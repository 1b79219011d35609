#pragma once

#include "presentation/loadingscreen/ILoadingScreenService.h"
#include "presentation/loadingscreen/LoadingScreenType.h"

#include <memory>

namespace Quillmoor::Fablegrove::LoadingScreen {

// One show request of the loading screen as an object: shown when it is made, hidden exactly once, by
// Release or when it goes. A coroutine that keeps one hides the screen on every way out of it, a failure,
// a cancellation and the teardown of its frame included, and never hides a show that is not its own.
class LoadingScreenHold {
public:
    LoadingScreenHold(std::shared_ptr<ILoadingScreenService> loadingScreenService, LoadingScreenType type);
    LoadingScreenHold(const LoadingScreenHold&) = delete;
    LoadingScreenHold& operator=(const LoadingScreenHold&) = delete;
    ~LoadingScreenHold() { Release(); }

    // Later calls do nothing; a failure of the loading screen here is logged, never thrown.
    void Release() noexcept;

private:
    std::shared_ptr<ILoadingScreenService> _loadingScreenService;
};

} // namespace Quillmoor::Fablegrove::LoadingScreen
