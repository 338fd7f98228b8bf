// benchutil.h -- timing shared by the benchmarks.
#ifndef BENCHUTIL_H
#define BENCHUTIL_H

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

// the calling thread's processor time: the work measured is single-threaded,
// so on an idle machine this is its wall time, and on a busy one the other
// processes stay out of the figure
inline double thread_seconds()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// times body() by thread time after restore() puts the scene back (outside
// the timing); the wall time is kept beside it as the counter wall_ms.
// Benchmarks that use it are registered with UseManualTime().
template <typename R, typename F>
void run_timed(benchmark::State &state, R restore, F body)
{
    double wall = 0;
    for (auto _ : state)
    {
        restore();
        auto w0 = std::chrono::steady_clock::now();
        double t0 = thread_seconds();
        body();
        double t1 = thread_seconds();
        auto w1 = std::chrono::steady_clock::now();
        benchmark::ClobberMemory();
        state.SetIterationTime(t1 - t0);
        wall += std::chrono::duration<double>(w1 - w0).count();
    }
    state.counters["wall_ms"] = wall * 1000 / state.iterations();
}

#endif
