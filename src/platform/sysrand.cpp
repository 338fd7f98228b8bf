// sysrand.cpp -- taking and giving back glibc's generator state.
#include "platform/sysrand.h"

#include <cstring>

#define GEN_SEP 3
#define GEN_TYPE 3
#define GEN_TYPES 5 // the first word holds rear * 5 + type

static int gen_usable; // 0 not checked yet, 1 batches run in place, -1 use rand()

#if defined(__GLIBC__)
// the library's generator is parked here while a batch holds its own array
static int32_t gen_park[GEN_DEGREE + 1] = {GEN_TYPE, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                           17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

static int32_t *gen_take()
{
    int32_t *word = (int32_t *)setstate((char *)gen_park);
    if (word && word[0] % GEN_TYPES == GEN_TYPE)
        return word;
    if (word)
        setstate((char *)word);
    return nullptr;
}

// runs the recurrence on a copy, compares with rand(), then puts the
// library's generator back exactly where it was
static int gen_check()
{
    int32_t *word = gen_take();
    if (!word)
        return -1;
    int32_t saved[GEN_DEGREE + 1], copy[GEN_DEGREE + 1];
    memcpy(saved, word, sizeof(saved));
    memcpy(copy, word, sizeof(copy));
    setstate((char *)word);

    Draws d;
    d.word = copy;
    d.rear = copy[0] / GEN_TYPES;
    d.front = (d.rear + GEN_SEP) % GEN_DEGREE;
    bool same = d.rear >= 0 && d.rear < GEN_DEGREE;
    for (int k = 0; same && k < 2 * GEN_DEGREE + 7; k++)
        same = draw(d) == rand();

    int32_t *again = (int32_t *)setstate((char *)gen_park);
    if (!again)
        return -1;
    memcpy(again, saved, sizeof(saved));
    setstate((char *)again);
    return same ? 1 : -1;
}
#endif

Draws draws_open()
{
    Draws d;
    d.word = nullptr;
    d.rear = d.front = 0;
#if defined(__GLIBC__)
    if (gen_usable == 0)
        gen_usable = gen_check();
    if (gen_usable < 0)
        return d;
    d.word = gen_take();
    if (!d.word)
        return d;
    d.rear = d.word[0] / GEN_TYPES;
    if (d.rear < 0 || d.rear >= GEN_DEGREE)
    {
        setstate((char *)d.word);
        d.word = nullptr;
        return d;
    }
    d.front = (d.rear + GEN_SEP) % GEN_DEGREE;
#endif
    return d;
}

void draws_close(Draws d)
{
#if defined(__GLIBC__)
    if (!d.word)
        return;
    d.word[0] = d.rear * GEN_TYPES + GEN_TYPE;
    setstate((char *)d.word);
#else
    (void)d;
#endif
}

bool rand_state_take(int32_t *to)
{
    Draws d = draws_open();
    if (!d.word)
        return false;
    draws_close(d); // writes the position into the first word
    d = draws_open();
    memcpy(to, d.word, sizeof(int32_t) * RAND_STATE_WORDS);
    draws_close(d);
    return true;
}

void rand_state_give(const int32_t *from)
{
    Draws d = draws_open();
    if (!d.word)
        return;
    memcpy(d.word, from, sizeof(int32_t) * RAND_STATE_WORDS);
    d.rear = from[0] / GEN_TYPES;
    d.front = (d.rear + GEN_SEP) % GEN_DEGREE;
    draws_close(d);
}
