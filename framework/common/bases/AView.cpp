/*
 * Stores the injected services for subclasses and ends a view's flows in a fixed order: the
 * destroy token is cancelled before the scope closes, whether OnDestroy or only the destructor
 * runs.
 */
#include "framework/common/bases/AView.h"

#include "framework/logging/LogManager.h"

namespace Quillmoor::Fablegrove::Common {

void AView::Init(Platform::Di::Optional<Audio::IAudioService> audioService,
                 std::shared_ptr<Analytics::IAnalyticsService> analyticsService,
                 std::shared_ptr<Platform::Di::Instantiator> instantiator) {
    _audioService = audioService.value;
    _analyticsService = std::move(analyticsService);
    _instantiator = std::move(instantiator);
}

const Log& AView::GetLog() {
    static const Log log = LogManager::GetLogger(LogChannels::UI);
    return log;
}

void AView::OnDestroy() {
    // Once OnDestroy has cancelled the source, the destructor's own check finds it cancelled and
    // leaves it alone.
    if (!_destroySource.IsCancellationRequested()) {
        Platform::Tasks::CancelAndDispose(_destroySource);
    }
    _scope.End();
}

AView::~AView() {
    // A view that never woke gets no OnDestroy; its token and scope still end with it.
    if (!_destroySource.IsCancellationRequested()) {
        _destroySource.Cancel();
    }
    _scope.End();
}

std::string ViewExtentions::PaddedIndex(int index, int zeroPadding) {
    std::string digits = std::to_string(index);
    // Index 7 with padding 2 becomes "07", while 123 stays "123"; the check also keeps the
    // unsigned subtraction below from wrapping.
    if (zeroPadding > static_cast<int>(digits.size())) {
        digits.insert(0, static_cast<std::size_t>(zeroPadding) - digits.size(), '0');
    }
    return digits;
}

void ViewExtentions::LogEmptyList() {
    AView::GetLog().Error("ValidateViewsCount needs a view to copy, but the list is empty");
}

} // namespace Quillmoor::Fablegrove::Common
