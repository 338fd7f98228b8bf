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
#define PACE_SPIN_MS 2

int sys_clock_ms()
{
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    return (int)duration_cast<milliseconds>(steady_clock::now() - start).count();
}

long sys_calendar_seconds()
{
    return (long)std::time(nullptr);
}

static int clock_now()
{
    return sys_clock_ms() / (CLOCKS_PER_MSEC > 0 ? CLOCKS_PER_MSEC : 1);
}

void pace_frame()
{
    OTEMPO = TEMPO;
    for (;;)
    {
        TEMPO = clock_now();
        int left = OTEMPO + 16 - TEMPO; // the frame may begin when this is 0
        if (left <= 0)
            return;
        if (left > PACE_SPIN_MS)
            std::this_thread::sleep_for(std::chrono::milliseconds(left - PACE_SPIN_MS));
        else
            std::this_thread::yield();
    }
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
