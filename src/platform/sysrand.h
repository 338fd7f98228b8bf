// sysrand.h -- batches of rand() draws without the C library's lock.
//
// A shape of 49 edges at 10 strokes takes 1960 draws a frame, and the C
// library's rand() takes a lock for every one of them: that lock costs more
// than the lines themselves.  In glibc rand() is the additive feedback
// generator of random(), and setstate() hands back the array that holds its
// state.  A batch of draws therefore takes the array, runs the same
// recurrence on it in place and gives it back: the values, their order and
// the state the next rand() sees are exactly what calling rand() each time
// would give.  The first batch checks this against rand() itself; where it
// does not hold (another C library, another generator type) every draw goes
// through rand().
//
// Only the main thread draws random numbers; between draws_open and
// draws_close nothing may call rand().
#ifndef SYSRAND_H
#define SYSRAND_H

#include <cstdint>
#include <cstdlib>

#define GEN_DEGREE 31 // glibc TYPE_3: x[i] = x[i-31] + x[i-3]

struct Draws
{
    int32_t *word; // the library's state array, first word included; null: use rand()
    int rear, front;
};

Draws draws_open();
void draws_close(Draws d);

// The generator's whole state (the library's array, its position word
// first), for a snapshot of the world and its checksum: RAND_STATE_WORDS
// words.  take is false, and to untouched, where batches do not run in
// place (another C library): that state cannot be reached.
#define RAND_STATE_WORDS (GEN_DEGREE + 1)
bool rand_state_take(int32_t *to);
void rand_state_give(const int32_t *from);

// the next rand() value, in the same order rand() would give it
static inline int draw(Draws &d)
{
    if (!d.word)
        return rand();
    int32_t *state = d.word + 1;
    uint32_t val = (uint32_t)state[d.front] + (uint32_t)state[d.rear];
    state[d.front] = (int32_t)val;
    if (++d.front == GEN_DEGREE)
        d.front = 0;
    if (++d.rear == GEN_DEGREE)
        d.rear = 0;
    return (int)(val >> 1);
}

#endif
