/*
 * Computes and performs the waits between retries and supplies the scene-loading attempt. The
 * retry loop is the template in the header: it waits through Wait, then feeds the wait just used
 * to NextDelay, so the jitter of one round carries into the next. The jitter source is a single
 * slot shared by all retries.
 */
#include "framework/common/extensions/ExpBackoffTools.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/Random.h"
#include "platform/tasks/Waits.h"

#include <algorithm>
#include <cmath>

namespace Quillmoor::Fablegrove::Common {

namespace {
ExpBackoffTools::JitterSource& CustomJitterSource() {
    static ExpBackoffTools::JitterSource source;
    return source;
}

int DrawJitter(int jitter) {
    // Zero or less turns jitter off without a draw. With 200 the draw is 0 to 199, as the upper
    // end is excluded.
    if (jitter <= 0) {
        return 0;
    }
    const auto& source = CustomJitterSource();
    return source ? source(0, jitter) : Platform::Engine::Random::Range(0, jitter);
}
} // namespace

Platform::Tasks::Task<> ExpBackoffTools::RetryWithExpBackoffAsync(std::function<Platform::Tasks::Task<>()> awaitedTask,
                                                                  int maxRetriesCount,
                                                                  Platform::Tasks::CancellationToken cancellationToken,
                                                                  ExceptionHandler handleException, int minDelay,
                                                                  int maxDelay, float expFactor, int jitter) {
    // The explicit <void> selects the template; without it overload resolution would prefer this
    // non-template function, which would then call itself without end.
    return RetryWithExpBackoffAsync<void>(std::move(awaitedTask), maxRetriesCount, std::move(cancellationToken),
                                          std::move(handleException), minDelay, maxDelay, expFactor, jitter);
}

int ExpBackoffTools::NextDelay(int previousWait, int maxDelay, float expFactor, int jitter) {
    // Single-precision product, rounded half to even (the default rounding mode), capped before jitter.
    const float product = expFactor * static_cast<float>(previousWait);
    const double rounded = std::nearbyint(static_cast<double>(product));
    // Capping while still a double keeps a huge product away from the conversion to int. With
    // factor 1.5 and a cap of 10000, 1000 gives 1500 and 8000 gives 12000, cut to 10000; jitter
    // comes on top, so a wait can exceed `maxDelay`.
    const double capped = std::min(rounded, static_cast<double>(maxDelay));
    return static_cast<int>(capped) + DrawJitter(jitter);
}

void ExpBackoffTools::SetJitterSource(JitterSource source) {
    CustomJitterSource() = std::move(source);
}

Platform::Tasks::Task<> ExpBackoffTools::Wait(int milliseconds, Platform::Tasks::CancellationToken token) {
    return Platform::Tasks::Delay(milliseconds, Platform::Tasks::DelayType::DeltaTime, std::move(token));
}

bool ExpBackoffTools::IsCancellation(const std::exception_ptr& error) {
    return Platform::Core::IsCancellation(error);
}

Platform::Tasks::Task<Platform::Assets::SceneInstance>
ExpBackoffTools::LoadSceneWithExpBackoffAsync(Platform::Assets::AssetReference& assetReference, int maxRetriesCount,
                                              Platform::Tasks::CancellationToken cancellationToken,
                                              ExceptionHandler handleException, int minDelay, int maxDelay,
                                              float expFactor, int jitter) {
    // Holds the shared loader instead of the reference, because attempts can run after this
    // function has returned. The token is copied here before the parameter is moved below.
    std::function<Platform::Tasks::Task<Platform::Assets::SceneInstance>()> attempt = [loader = assetReference.Loader(),
                                                                                       cancellationToken] {
        return LoadSceneAttemptAsync(loader, cancellationToken);
    };
    return RetryWithExpBackoffAsync<Platform::Assets::SceneInstance>(
        std::move(attempt), maxRetriesCount, std::move(cancellationToken), std::move(handleException), minDelay,
        maxDelay, expFactor, jitter);
}

Platform::Tasks::Task<Platform::Assets::SceneInstance>
ExpBackoffTools::LoadSceneAttemptAsync(std::shared_ptr<Platform::Assets::AssetReferenceLoader> loader,
                                       Platform::Tasks::CancellationToken token) {
    // The same loader serves each retry, so a load left from the previous attempt must go first.
    loader->Release();
    auto load = Platform::Assets::AssetReferenceLoader::LoadSceneAsync(loader, token);
    auto handle = co_await load;
    co_return *handle.Result();
}

} // namespace Quillmoor::Fablegrove::Common
