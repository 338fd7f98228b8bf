// sysclock.h -- the monotonic millisecond clock, and the frame pacing that
// every paced loop of both programs (play, menu, briefing, title screens,
// editor) shares.
#ifndef SYSCLOCK_H
#define SYSCLOCK_H

// milliseconds since the first call in this process; never goes backwards
int sys_clock_ms();

// calendar time in seconds, for seeding the random generator
long sys_calendar_seconds();

// frame pacing: one frame begins at least SYS_FRAME_MS after the one before
#define SYS_FRAME_MS 16
extern int CLOCKS_PER_MSEC; // clock readings per millisecond (1)
extern int TEMPO;           // time the current frame began
extern int OTEMPO;          // time the previous frame began

// waits until more than 15 ms have passed since TEMPO, then starts the next
// frame there.  A late frame starts at once: there is no catching up.  It
// sleeps most of the wait and spins only for the last stretch, so a frame
// that does half a millisecond of work costs a few percent of a core.
void pace_frame();

// The longest period from one paced frame start to the next, in
// microseconds, and how many periods were counted, since the last reset
// (a TEMPO set from outside starts afresh: the wait before it is no period).
void sys_frame_periods(long long *longest_us, long *count);
void sys_frame_periods_reset();

// the window's close button: once pressed, sys_close_requested stays set
extern volatile int sys_close_requested;
void sys_watch_close_button();

#endif
