#pragma once

#include "framework/common/extensions/Retries.h"
#include "platform/assets/AssetReference.h"
#include "platform/assets/AssetTypes.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Task.h"

#include <exception>
#include <functional>
#include <type_traits>
#include <memory>

namespace Quillmoor::Fablegrove::Common {

// Retries an asynchronous operation with exponentially growing, capped and jittered waits on scaled
// game time. Cancellations are never retried; the last failure reaches the caller unchanged. A limit of
// UnlimitedRetries tries until the operation succeeds.
class ExpBackoffTools {
public:
    static constexpr int MaxRetriesCount = 5;
    static constexpr int MinDelay = 1000;
    static constexpr int MaxDelay = 10000;
    static constexpr float ExpFactor = 1.5f;
    static constexpr int Jitter = 200;

    using ExceptionHandler = std::function<void(const std::exception_ptr&)>;
    // (min inclusive, max exclusive) -> integer; the engine's general random source unless replaced.
    using JitterSource = std::function<int(int, int)>;

    static Platform::Tasks::Task<> RetryWithExpBackoffAsync(std::function<Platform::Tasks::Task<>()> awaitedTask,
                                                            int maxRetriesCount = MaxRetriesCount,
                                                            Platform::Tasks::CancellationToken cancellationToken = {},
                                                            ExceptionHandler handleException = {},
                                                            int minDelay = MinDelay, int maxDelay = MaxDelay,
                                                            float expFactor = ExpFactor, int jitter = Jitter);

    template <class T>
    static Platform::Tasks::Task<T> RetryWithExpBackoffAsync(std::function<Platform::Tasks::Task<T>()> awaitedTask,
                                                             int maxRetriesCount = MaxRetriesCount,
                                                             Platform::Tasks::CancellationToken cancellationToken = {},
                                                             ExceptionHandler handleException = {},
                                                             int minDelay = MinDelay, int maxDelay = MaxDelay,
                                                             float expFactor = ExpFactor, int jitter = Jitter);

    // Loads the asset of `assetReference` as a T, each attempt first releasing a load the reference still
    // holds. The reference keeps the successful load; the retry may outlive the reference, whose end then
    // fails the remaining attempt.
    template <class T>
    static Platform::Tasks::Task<std::shared_ptr<const T>> LoadAssetReferenceWithExpBackoffAsync(
        Platform::Assets::AssetReference& assetReference, int maxRetriesCount = MaxRetriesCount,
        Platform::Tasks::CancellationToken cancellationToken = {}, ExceptionHandler handleException = {},
        int minDelay = MinDelay, int maxDelay = MaxDelay, float expFactor = ExpFactor, int jitter = Jitter);

    // Loads the scene of `assetReference` in place of the loaded ones, activated at once, each attempt first
    // releasing a load the reference still holds.
    static Platform::Tasks::Task<Platform::Assets::SceneInstance> LoadSceneWithExpBackoffAsync(
        Platform::Assets::AssetReference& assetReference, int maxRetriesCount = MaxRetriesCount,
        Platform::Tasks::CancellationToken cancellationToken = {}, ExceptionHandler handleException = {},
        int minDelay = MinDelay, int maxDelay = MaxDelay, float expFactor = ExpFactor, int jitter = Jitter);

    // The wait after `previousWait`: min(round-half-even(factor * previous), maxDelay) + jitter.
    static int NextDelay(int previousWait, int maxDelay, float expFactor, int jitter);

    // Tests replace the jitter source to make waits exact; an empty source restores the default.
    static void SetJitterSource(JitterSource source);

private:
    // Waits `milliseconds` of scaled game time, bound to the token.
    static Platform::Tasks::Task<> Wait(int milliseconds, Platform::Tasks::CancellationToken token);
    static bool IsCancellation(const std::exception_ptr& error);

    template <class T>
    static Platform::Tasks::Task<std::shared_ptr<const T>>
    LoadReferenceAttemptAsync(std::shared_ptr<Platform::Assets::AssetReferenceLoader> loader,
                              Platform::Tasks::CancellationToken token);
    static Platform::Tasks::Task<Platform::Assets::SceneInstance>
    LoadSceneAttemptAsync(std::shared_ptr<Platform::Assets::AssetReferenceLoader> loader,
                          Platform::Tasks::CancellationToken token);
};

template <class T>
Platform::Tasks::Task<T>
ExpBackoffTools::RetryWithExpBackoffAsync(std::function<Platform::Tasks::Task<T>()> awaitedTask, int maxRetriesCount,
                                          Platform::Tasks::CancellationToken cancellationToken,
                                          ExceptionHandler handleException, int minDelay, int maxDelay, float expFactor,
                                          int jitter) {
    if (!awaitedTask) {
        throw Platform::Core::ArgumentNullException("awaitedTask");
    }
    int attempts = 0;
    int wait = minDelay;
    while (true) {
        // An attempt that throws before it has a task fails like one whose task fails.
        auto attempt = co_await Platform::Tasks::Outcome(Platform::Tasks::Try(awaitedTask));
        if (attempt.IsSucceeded()) {
            if constexpr (std::is_void_v<T>) {
                co_return;
            } else {
                co_return std::move(attempt).Value();
            }
        }
        const auto& failure = attempt.Error();
        if (IsCancellation(failure)) {
            std::rethrow_exception(failure);
        }
        if (handleException) {
            handleException(failure);
        }
        if (!IsUnlimitedRetries(maxRetriesCount) && ++attempts >= maxRetriesCount) {
            std::rethrow_exception(failure);
        }
        co_await Wait(wait, cancellationToken);
        wait = NextDelay(wait, maxDelay, expFactor, jitter);
    }
}

template <class T>
Platform::Tasks::Task<std::shared_ptr<const T>> ExpBackoffTools::LoadAssetReferenceWithExpBackoffAsync(
    Platform::Assets::AssetReference& assetReference, int maxRetriesCount,
    Platform::Tasks::CancellationToken cancellationToken, ExceptionHandler handleException, int minDelay, int maxDelay,
    float expFactor, int jitter) {
    std::function<Platform::Tasks::Task<std::shared_ptr<const T>>()> attempt = [loader = assetReference.Loader(),
                                                                                cancellationToken] {
        return LoadReferenceAttemptAsync<T>(loader, cancellationToken);
    };
    return RetryWithExpBackoffAsync<std::shared_ptr<const T>>(std::move(attempt), maxRetriesCount,
                                                              std::move(cancellationToken), std::move(handleException),
                                                              minDelay, maxDelay, expFactor, jitter);
}

template <class T>
Platform::Tasks::Task<std::shared_ptr<const T>>
ExpBackoffTools::LoadReferenceAttemptAsync(std::shared_ptr<Platform::Assets::AssetReferenceLoader> loader,
                                           Platform::Tasks::CancellationToken token) {
    loader->Release();
    auto load = Platform::Assets::AssetReferenceLoader::LoadAssetAsync<T>(loader, token);
    auto handle = co_await load;
    co_return handle.Result();
}

} // namespace Quillmoor::Fablegrove::Common
