// sysclock.h -- the monotonic millisecond clock that paces the frames.
#ifndef SYSCLOCK_H
#define SYSCLOCK_H

// milliseconds since the first call in this process; never goes backwards
int sys_clock_ms();

// calendar time in seconds, for seeding the random generator
long sys_calendar_seconds();

#endif
