// world.cpp -- the core's rows of the world table, and the walks over a
// table: start, snapshot, checksum.
#include "world.h"

#include <cstring>

#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "drawing/pages.h"
#include "keypress.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/dkfile.h"
#include "platform/sys.h"
#include "platform/sysclock.h"
#include "platform/sysrand.h"
#include "tevent.h"
#include "wiredata/wiredata.h"

/*
==============================================================================

HOW THE CORE'S PARTS BEGIN

==============================================================================
*/

void world_kept() {}

// LEVEL_ENDING's row comes before PLAYER_FINISH's among the per-map rows, so goal_fallback reads
// the end this sets.
static void level_end_default()
{
    LEVEL_ENDING = DEFAULT_LEVEL_ENDING;
}

// the flat cave's floor; the columns past the longest level keep theirs
static void ground_flat()
{
    for (int x = 0; x < MAX_LEVEL_ENDING; x++)
        GROUND[x] = FLAT_GROUND_ROW;
}

// where the aircraft starts and ends on the flat cave
static void start_fallback()
{
    PLAYER_START[0] = FALLBACK_START_X;
    PLAYER_START[1] = FALLBACK_ROW;
}

static void goal_fallback()
{
    PLAYER_FINISH[0] = LEVEL_ENDING - FALLBACK_GOAL_BACK;
    PLAYER_FINISH[1] = FALLBACK_ROW;
}

// nothing can end before the enemies are counted
static void objectives_uncounted()
{
    MISSION_COMPLETE = OBJECTIVES_UNCOUNTED;
}

static void aircraft_alive()
{
    player.alive = true;
}

// The table gives this part RAND_STATE_WORDS int32_t words; a false return makes world_save write
// zeros in their place.
static bool rand_take(void *to)
{
    return rand_state_take((int32_t *)to);
}

static void rand_give(const void *from)
{
    rand_state_give((const int32_t *)from);
}

/*
==============================================================================

THE CORE'S TABLE

==============================================================================
*/

#define CORE_PART(life, global, start, sum) \
    {#global, (void *)&(global), sizeof(global), WORLD_##life, start, sum, nullptr, nullptr},
// Game rows expand to nothing here, so the core's table holds only the core's rows.
#define GAME_PART(life, global, start, sum)
// A hidden row has a null address, which sends every walk to take and give instead of the bytes.
#define CORE_HIDDEN(life, name, bytes, take, give) \
    {#name, nullptr, bytes, WORLD_##life, nullptr, nullptr, take, give},

static const WorldPart core_parts[] = {
#include "worldparts.h"
};

#undef CORE_PART
#undef GAME_PART
#undef CORE_HIDDEN

// Null before: the core's table continues no other.
const WorldTable WORLD_CORE = {core_parts, (int)(sizeof core_parts / sizeof core_parts[0]), nullptr};

/*
==============================================================================

WALKS

A table that continues another (the game's continues the core's) walks the
other first.

==============================================================================
*/

template <typename Fn>
static void each(const WorldTable &t, unsigned lives, Fn fn)
{
    // Walking the continued table first puts the core's bytes at the front of any snapshot of the
    // game's table.
    if (t.before)
        each(*t.before, lives, fn);
    for (int i = 0; i < t.count; i++)
        if (t.part[i].life & lives)
            fn(t.part[i]);
}

void world_start(const WorldTable &t, unsigned lives)
{
    // Per-program parts are never restarted, even when lives names them.
    each(t, lives & ~WORLD_PROGRAM, [](const WorldPart &p) {
        // A hidden part has neither start nor address and is skipped; its lifetime begins
        // elsewhere.
        if (p.start)
            p.start();
        else if (p.at)
            std::memset(p.at, 0, p.size);
    });
}

size_t world_bytes(const WorldTable &t, unsigned lives)
{
    size_t n = 0;
    each(t, lives, [&](const WorldPart &p) { n += p.size; });
    return n;
}

void world_save(const WorldTable &t, unsigned lives, unsigned char *to)
{
    each(t, lives, [&](const WorldPart &p) {
        // Zeros stand in for a hidden part that cannot be taken, so the snapshot is still filled.
        if (p.at)
            std::memcpy(to, p.at, p.size);
        else if (!p.take(to))
            std::memset(to, 0, p.size);
        // The cursor moves by the part's size in every case, keeping each offset the same as
        // world_restore's walk in the same order.
        to += p.size;
    });
}

void world_restore(const WorldTable &t, unsigned lives, const unsigned char *from)
{
    each(t, lives, [&](const WorldPart &p) {
        if (p.at)
            std::memcpy(p.at, from, p.size);
        else
            p.give(from);
        from += p.size;
    });
}

void WorldSum::bytes(const void *p, size_t n)
{
    const unsigned char *b = (const unsigned char *)p;
    // Whole 8-byte words are mixed first; memcpy reads them without needing alignment, in the
    // host's byte order. For 13 bytes: one word, then 5 single bytes.
    for (; n >= 8; n -= 8, b += 8)
    {
        uint64_t w;
        std::memcpy(&w, b, 8);
        h = (h ^ w) * 1099511628211ull;
        // Folding the high bits down lets them reach the low bits the next multiply spreads.
        h ^= h >> 29;
    }
    for (; n > 0; n--, b++)
        h = (h ^ *b) * 1099511628211ull;
}

uint64_t world_sum(const WorldTable &t, unsigned lives)
{
    WorldSum s;
    each(t, lives, [&](const WorldPart &p) {
        if (p.sum)
            p.sum(s, p);
        else if (p.at)
            s.bytes(p.at, p.size);
        else
        {
            // A hidden part over 256 bytes, or one whose take fails, adds nothing to the sum.
            unsigned char hidden[256];
            if (p.size <= sizeof hidden && p.take(hidden))
                s.bytes(hidden, p.size);
        }
    });
    return s.h;
}

const WorldPart *world_part(const WorldTable &t, const char *name)
{
    const WorldPart *found = nullptr;
    each(t, ~0u, [&](const WorldPart &p) {
        // Only the first match is kept, so a core row wins over a later row of the same name.
        if (!found && std::strcmp(p.name, name) == 0)
            found = &p;
    });
    return found;
}
