// replaycheck.cpp -- plays a replay headless and unpaced and says what it
// came to.
//
//   replaycheck [--expect success|failed|left|any] [--sums N] [--no-draw] FILE
//
// Prints "success", "mission failed" or "left" with the frames played and
// the objectives left.  --sums N also prints the world checksum after every
// Nth frame (two runs of one replay must print the same lines).  --no-draw
// composes the frames on a one-pixel page: every drawing call and random
// draw still happens, only the pixels are not set (for measuring).
//
// Exit status: 0 when the outcome is the one expected (success unless
// --expect says otherwise), 1 when it is not, 2 for a wrong command line, 3
// when the replay is refused (damaged, or its mission's map has changed).
// The data folder is found as the game finds it.
#include <allegro.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "drawing/drelkdraw.h"
#include "drawing/pages.h"
#include "game/gamemain.h"
#include "game/replay.h"
#include "headless.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/alfont.h"
#include "platform/sys.h"

static int usage()
{
    fprintf(stderr, "usage: replaycheck [--expect success|failed|left|any] [--sums N] [--no-draw] FILE\n");
    return 2;
}

int main(int argc, char **argv)
{
    const char *expect = "success";
    long sums = 0;
    bool draw = true;
    const char *file = nullptr;
    for (int i = 1; i < argc; i++)
    {
        if (!strcmp(argv[i], "--expect") && i + 1 < argc)
            expect = argv[++i];
        else if (!strcmp(argv[i], "--sums") && i + 1 < argc)
            sums = atol(argv[++i]);
        else if (!strcmp(argv[i], "--no-draw"))
            draw = false;
        else if (argv[i][0] == '-' || file)
            return usage();
        else
            file = argv[i];
    }
    int want = !strcmp(expect, "success") ? OUTCOME_SUCCESS
               : !strcmp(expect, "failed") ? OUTCOME_FAILED
               : !strcmp(expect, "left")   ? OUTCOME_LEFT
               : !strcmp(expect, "any")    ? -1
                                           : -2;
    if (!file || want == -2 || sums < 0)
        return usage();

    std::error_code ec;
    std::string path = std::filesystem::absolute(file, ec).string();
    Replay r;
    std::string why;
    if (replay_load(path, r, &why) != 0)
    {
        fprintf(stderr, "replaycheck: %s is refused: %s\n", file, why.c_str());
        return 3;
    }
    char where[4096];
    if (sys_find_data("fonts/test.ttf", where, sizeof where) != 0)
    {
        fprintf(stderr, "%s\n", where);
        return 3;
    }

    if (headless_pages() != 0)
    {
        fprintf(stderr, "replaycheck: cannot load the font fonts/test.ttf\n");
        return 3;
    }
    kill_all_GNMEs();
    if (replay_begin(r, &why) != 0)
    {
        fprintf(stderr, "replaycheck: %s is refused: %s\n", file, why.c_str());
        return 3;
    }
    BITMAP *page = BACKBUFFER;
    if (!draw)
        BACKBUFFER = create_bitmap(1, 1);

    auto t0 = std::chrono::steady_clock::now();
    long f = 0;
    while (f < (long)r.frames.size())
    {
        bool on = replay_frame(PlayCmd{r.frames[f++]});
        if (sums && f % sums == 0)
            printf("frame %ld sum %016llx\n", f, (unsigned long long)world_checksum());
        if (!on)
            break;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!draw)
    {
        destroy_bitmap(BACKBUFFER);
        BACKBUFFER = page;
    }

    ReplayOutcome o = replay_outcome();
    printf("%s: %s, %ld frames, %d objectives left\n", r.mission.c_str(), replay_outcome_name(o), f,
           MISSION_COMPLETE);
    fprintf(stderr, "replaycheck: %.0f frames a second%s\n", seconds > 0 ? f / seconds : 0.0,
            draw ? "" : " (not drawn)");
    return want == -1 || want == (int)o ? 0 : 1;
}
END_OF_MAIN()
