// Headless replay speed: the winning Doodle replay played from its first
// frame to the goal, its frames composed on the full page, against the same
// frames on a one-pixel page (every drawing call and random draw still
// made, no pixels set).  Frames a second is the counter fps.
#include <benchmark/benchmark.h>

#include <allegro.h>

#include <filesystem>
#include <string>

#include "benchutil.h"
#include "drawing/pages.h"
#include "game/player.h"
#include "game/replay.h"
#include "testutil.h"

namespace {

void play_replay(benchmark::State &state, bool draw)
{
    dk_reset_world();
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(DK_SOURCE_DIR "/data");
    Replay r;
    std::string why;
    if (replay_load(DK_SOURCE_DIR "/tests/replays/Maps-Doodle.dkr", r, &why) != 0)
    {
        state.SkipWithError(why.c_str());
        std::filesystem::current_path(before);
        return;
    }
    BITMAP *page = BACKBUFFER, *dot = create_bitmap(1, 1);
    long frames = 0;
    run_timed(
        state,
        [&] {
            BACKBUFFER = page;
            if (replay_begin(r, &why) != 0)
                state.SkipWithError(why.c_str());
            if (!draw)
                BACKBUFFER = dot;
        },
        [&] {
            for (uint16_t k : r.frames)
            {
                frames++;
                if (!replay_frame(PlayCmd{k}))
                    break;
            }
        });
    BACKBUFFER = page;
    destroy_bitmap(dot);
    std::filesystem::current_path(before);
    state.counters["fps"] = benchmark::Counter((double)frames / state.iterations(),
                                               benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ReplayDrawn(benchmark::State &state)
{
    play_replay(state, true);
}
void BM_ReplayNotDrawn(benchmark::State &state)
{
    play_replay(state, false);
}

BENCHMARK(BM_ReplayDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplayNotDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
