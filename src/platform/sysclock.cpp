// sysclock.cpp -- steady_clock in whole milliseconds.
#include "platform/sysclock.h"

#include <chrono>
#include <ctime>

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
