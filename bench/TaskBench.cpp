/*
 * Measures how long it takes to resume 100,000 waiting coroutines at once, woken by a completion
 * source or by an engine step. Each iteration creates its waiters with the timer paused, then
 * times the one call that wakes them. The waiters count themselves through a pointer to a local of
 * the loop body, which has to outlive their resumption.
 */
#include "platform/engine/Engine.h"
#include "platform/tasks/Tasks.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Platform::Tasks;

namespace {

Task<> AwaitSource(Task<> source, int* resumed) {
    co_await source;
    ++*resumed;
}

Task<> AwaitNextFrame(int* resumed) {
    co_await NextFrame();
    ++*resumed;
}

// 100,000 coroutines suspended on one completion source, all resumed by one SetResult.
void BM_Resume100kWaitersOfOneSource(benchmark::State& state) {
    constexpr int Count = 100'000;
    for (auto _ : state) {
        state.PauseTiming();
        TaskCompletionSource<> source;
        int resumed = 0;
        std::vector<Task<>> tasks;
        tasks.reserve(Count);
        for (int i = 0; i < Count; ++i) {
            tasks.push_back(AwaitSource(source.Task(), &resumed));
        }
        // Timing stays on to the end of the body, so destroying the tasks vector is measured along
        // with the resumptions.
        state.ResumeTiming();
        source.SetResult();
        benchmark::DoNotOptimize(resumed);
    }
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_Resume100kWaitersOfOneSource)->Unit(benchmark::kMillisecond);

// 100,000 coroutines waiting for the next frame, resumed by one engine step.
void BM_Resume100kNextFrameWaiters(benchmark::State& state) {
    constexpr int Count = 100'000;
    // One engine serves all iterations, so its construction is not timed.
    Platform::Engine::Engine engine;
    for (auto _ : state) {
        state.PauseTiming();
        int resumed = 0;
        std::vector<Task<>> tasks;
        tasks.reserve(Count);
        for (int i = 0; i < Count; ++i) {
            tasks.push_back(AwaitNextFrame(&resumed));
        }
        state.ResumeTiming();
        engine.Step(1.0 / 60.0);
        benchmark::DoNotOptimize(resumed);
    }
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_Resume100kNextFrameWaiters)->Unit(benchmark::kMillisecond);

} // namespace
