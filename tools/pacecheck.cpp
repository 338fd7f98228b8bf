// pacecheck.cpp -- the frame pacing measured on real play: the default map
// flown headless, each frame paced as in the game, with the time between
// frame starts and the processor time the process used.
//
//   pacecheck DATA_DIR FRAMES [EVERY STATION...]
//   pacecheck DATA_DIR FRAMES floor
//
// Prints the distribution of frame periods (from one frame start to the
// next, in microseconds of the monotonic clock) and the share of one core
// the whole run took.  A period is the frame's own work (the game's frame,
// a station switch), then the wait to the next 16 ms mark, then however
// late the system wakes the thread from that wait: the two are shown
// apart, so that a long period can be told to be the game's or the
// machine's.  With "floor" nothing is played: only the pacing runs, which
// shows how late this machine wakes a thread that has nothing to do.  The
// copy to the window is not part of it: run the game itself under a
// process monitor for that.
//
// With stations, the radio starts on the first (with Allegro's silent
// sound driver) and switches to the next one every EVERY frames, round the
// list, as the menu's buttons would: the periods then show whether opening,
// failing and switching stations ever holds a frame up.
#include <allegro.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "drawing/drelkdraw.h"
#include "game/gameframe.h"
#include "headless.h"
#include "nmes.h"
#include "platform/alfont.h"
#include "platform/sys.h"
#include "platform/sysclock.h"
#include "platform/systhread.h"
#include "playcmd.h"
#include "radio/radio.h"
#include "radio/sysstream.h"
#include "wiredata/wiredata.h"

static double cpu_seconds()
{
    rusage r;
    getrusage(RUSAGE_SELF, &r);
    return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

int main(int argc, char **argv)
{
    if (argc < 3 || chdir(argv[1]) != 0)
    {
        std::fprintf(stderr, "usage: pacecheck DATA_DIR FRAMES [EVERY STATION... | floor]\n");
        return 2;
    }
    int frames = std::max(2, std::atoi(argv[2]));

    headless_game(3, 2);
    srand(1);

    bool floor_only = argc == 4 && std::strcmp(argv[3], "floor") == 0;
    int every = argc > 4 ? std::max(1, std::atoi(argv[3])) : 0;
    int stations = every ? std::min(argc - 4, MAX_STATIONS) : 0;
    for (int i = 0; i < stations; i++)
        copy_text(URLS[i], URL_CHARS, argv[4 + i]);
    MAX_URL = stations;
    int switches = 0;
    long longest_switch = 0; // microseconds the main thread spent in one switch
    if (stations)
    {
        sys_sound_start();
        radio_restart(URLS[0]);
    }

    using clk = std::chrono::steady_clock;
    auto us = [](clk::duration d) { return (long)std::chrono::duration_cast<std::chrono::microseconds>(d).count(); };
    std::vector<long> period, work, late;
    TEMPO = sys_clock_ms();
    double cpu0 = cpu_seconds();
    clk::time_point t0 = clk::now(), last = t0, worked = t0;
    for (int f = 0; f <= frames; f++)
    {
        pace_frame();
        clk::time_point now = clk::now();
        if (f > 0)
        {
            period.push_back(us(now - last));
            work.push_back(us(worked - last));
            // the wait ends at the 16 ms mark, or at once after a longer frame
            late.push_back(std::max(0L, us(now - std::max(worked, last + std::chrono::microseconds(16000)))));
        }
        last = now;
        if (!floor_only)
        {
            key[KEY_W] = f % 90 < 20; // climb now and then so the camera moves
            game_frame(playcmd_of_keys(key));
        }
        if (stations && f > 0 && f % every == 0)
        {
            clk::time_point s0 = clk::now();
            radio_restart(URLS[++switches % stations]);
            long took = us(clk::now() - s0);
            longest_switch = std::max(longest_switch, took);
        }
        worked = clk::now();
    }
    double wall = std::chrono::duration<double>(clk::now() - t0).count();
    double cpu = cpu_seconds() - cpu0;

    std::sort(period.begin(), period.end());
    auto at = [&](double q) { return period[(size_t)(q * (period.size() - 1))] / 1000.0; };
    // the clock is read a few microseconds after each frame began, so a
    // period may show a hair under 16 ms
    long below16 = std::count_if(period.begin(), period.end(), [](long p) { return p < 15950; });
    long over17 = std::count_if(period.begin(), period.end(), [](long p) { return p > 17000; });
    std::printf("%zu frame periods (ms): min %.3f  p1 %.3f  median %.3f  p99 %.3f  max %.3f\n",
                period.size(), at(0), at(0.01), at(0.5), at(0.99), at(1));
    std::printf("below 15.95 ms: %ld  above 17 ms: %ld\n", below16, over17);
    int bucket[8] = {};
    for (long p : period)
        bucket[std::min(7L, std::max(0L, (p - 15500) / 250))]++;
    std::printf("from 15.5 ms in steps of 0.25 ms:");
    for (int b : bucket)
        std::printf(" %d", b);
    std::printf(" (the last holds all above 17.25)\n");
    long longest_work = *std::max_element(work.begin(), work.end());
    long longest_late = *std::max_element(late.begin(), late.end());
    long late1 = std::count_if(late.begin(), late.end(), [](long l) { return l > 1000; });
    std::printf("the frame's own work: longest %.3f ms; woken late: longest %.3f ms, %ld times by more than 1 ms\n",
                longest_work / 1000.0, longest_late / 1000.0, late1);
    std::printf("processor time: %.3f s in %.3f s: %.1f %% of one core\n", cpu, wall, 100 * cpu / wall);
    if (stations)
    {
        sys_lock();
        std::printf("radio: %d switches among %d stations, the longest took %.3f ms; the line shows \"%s\"\n",
                    switches, stations, longest_switch / 1000.0, RADIO_NAME);
        sys_unlock();
        radio_shutdown();
    }
    return 0;
}
END_OF_MAIN()
