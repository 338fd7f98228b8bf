// world.h -- the world state as one table: every global of it, listed once
// (worldparts.h) with its size, its lifetime, how that lifetime begins and
// how the checksum reads it.
//
// The globals keep their homes and names (GROUND in maps/cavedata.h,
// BULLETS in game/bullets.h, ...); the table is where they are counted.
// Everything that handles the world as a whole walks it instead of naming
// the globals again: the map loader's reset and the editor's undo (the
// per-map parts), the start of play (the per-play parts), the checksum of a
// replay and the autopilot's snapshot (both), and the tests' reset.  A test
// fails when a global of the core's or the game's headers is not in it.
//
// Lifetimes, as in a long game session:
//   WORLD_PROGRAM  set up at start-up and kept until the program ends:
//                  pages, fonts, drawing settings, sound samples, the menu
//                  and campaign state, the pacing clock
//   WORLD_MAP      begun by every map load: terrain, level end, enemies
//                  and their routes, labels, start and goal, the objective
//                  count
//   WORLD_PLAY     begun by every start of play: the aircraft, shots,
//                  blasts, counters, camera, the key latch of the controls,
//                  the random generator
//
// The core's table holds the core's parts (every per-map part among them);
// the game's table (game/gameworld.h) holds every part, the core's first.
#ifndef WORLD_H
#define WORLD_H

#include <cstddef>
#include <cstdint>

enum WorldLife
{
    WORLD_PROGRAM = 1,
    WORLD_MAP = 2,
    WORLD_PLAY = 4,
};

// the world checksum: 64 bits, eight bytes at a time
struct WorldSum
{
    uint64_t h = 1469598103934665603ull;
    void bytes(const void *p, size_t n);
    void u64(uint64_t v) { bytes(&v, sizeof v); }
};

struct WorldPart
{
    const char *name; // the global as the code names it
    void *at;         // its bytes; null for a part reached through take and give
    size_t size;      // bytes
    WorldLife life;
    // how its lifetime begins; null: every byte zero
    void (*start)();
    // how the checksum reads it; null: every byte as it is
    void (*sum)(WorldSum &s, const WorldPart &p);
    // a part without an address (the C library's random generator): its
    // bytes copied out and back
    bool (*take)(void *to);
    void (*give)(const void *from);
};

struct WorldTable
{
    const WorldPart *part;
    int count;
    const WorldTable *before; // a table this one continues, walked first
};

// the core's parts
extern const WorldTable WORLD_CORE;

// the start of a part whose lifetime begins elsewhere: it does nothing
void world_kept();

// Begins the lifetime of every part of t that lives as lives says (a mask
// of WorldLife), in the table's order.  Parts reached through take and give
// begin elsewhere (the generator is seeded by the start of play).
void world_start(const WorldTable &t, unsigned lives);

// bytes of every part of t that lives as lives says, and their copy to a
// snapshot of that size and back
size_t world_bytes(const WorldTable &t, unsigned lives);
void world_save(const WorldTable &t, unsigned lives, unsigned char *to);
void world_restore(const WorldTable &t, unsigned lives, const unsigned char *from);

// the checksum of those parts
uint64_t world_sum(const WorldTable &t, unsigned lives);

// the part named so, or null
const WorldPart *world_part(const WorldTable &t, const char *name);

#endif
