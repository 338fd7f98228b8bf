// sysclock.cpp -- steady_clock in whole milliseconds, and the frame pacing.
#include "platform/sysclock.h"

#include <allegro.h>

#include <chrono>
#include <ctime>
#include <thread>

int CLOCKS_PER_MSEC = 1;
int TEMPO;
int OTEMPO;
volatile int sys_close_requested;

// the sleep is cut this far short of the deadline: the scheduler may wake
// the thread a little late, and the last stretch is spun exactly
#define PACE_SPIN_US 250

static const std::chrono::steady_clock::time_point clock_start = std::chrono::steady_clock::now();

// microseconds since the process began; the millisecond clock is its
// whole milliseconds
static long long clock_us()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now() - clock_start).count();
}

int sys_clock_ms()
{
    return (int)(clock_us() / 1000);
}

long sys_calendar_seconds()
{
    return (long)std::time(nullptr);
}

// The frame began at TEMPO in whole clock units, but its true start is kept
// to the microsecond: measured from a truncated reading, a period could
// fall short of 16 ms by up to one.  A TEMPO set from outside (start-up, a
// loop that resets it) is taken as it stands.
static long long frame_start_us;
static int frame_start_tempo = -1;
static long long longest_period_us;
static long period_count;

void pace_frame()
{
    long long per_ms = 1000LL * (CLOCKS_PER_MSEC > 0 ? CLOCKS_PER_MSEC : 1);
    bool paced = TEMPO == frame_start_tempo;
    long long start = paced ? frame_start_us : TEMPO * per_ms;
    long long deadline = start + SYS_FRAME_MS * 1000 * (per_ms / 1000);
    long long now;
    while ((now = clock_us()) < deadline)
    {
        long long left_us = deadline - now;
        if (left_us > PACE_SPIN_US)
            std::this_thread::sleep_for(std::chrono::microseconds(left_us - PACE_SPIN_US));
    }
    if (paced)
    {
        if (now - start > longest_period_us)
            longest_period_us = now - start;
        period_count++;
    }
    OTEMPO = TEMPO;
    TEMPO = (int)(now / per_ms);
    frame_start_us = now;
    frame_start_tempo = TEMPO;
}

void sys_frame_periods(long long *longest_us, long *count)
{
    if (longest_us)
        *longest_us = longest_period_us;
    if (count)
        *count = period_count;
}

void sys_frame_periods_reset()
{
    longest_period_us = 0;
    period_count = 0;
}

static void close_button()
{
    sys_close_requested = 1;
}
END_OF_STATIC_FUNCTION(close_button)

void sys_watch_close_button()
{
    LOCK_FUNCTION(close_button);
    LOCK_VARIABLE(sys_close_requested);
    set_close_button_callback(close_button);
}
