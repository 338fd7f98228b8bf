// editor_undo.cpp -- the history of edits as compressed steps.
#include "editor/editor_undo.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <new>
#include <vector>

#include <zlib.h>

#include "maps/zpipe.h"
#include "world.h"

#define UNDO_LEVEL 1 // fastest zlib level

/*
==============================================================================

THE MAP AS BYTES

==============================================================================
*/

// the map as the history sees it: every per-map part of the world table
size_t undo_state_bytes()
{
    return world_bytes(WORLD_CORE, WORLD_MAP);
}

static void capture(std::vector<unsigned char> &out)
{
    out.resize(undo_state_bytes());
    world_save(WORLD_CORE, WORLD_MAP, out.data());
}

static void restore(const std::vector<unsigned char> &in)
{
    world_restore(WORLD_CORE, WORLD_MAP, in.data());
}

/*
==============================================================================

STEPS

A step lists the stretches where two maps differ, in whole 8-byte words:
offset and length (4 bytes each, in the machine's order, since a step never
leaves the process) followed by the exclusive-or of the stretch.  Applied
to either map it gives the other.

==============================================================================
*/

#define WORD 8
#define BLOCK 4096 // equal blocks are passed over whole

static void put_u32(std::vector<unsigned char> &out, uint32_t v)
{
    unsigned char b[4];
    std::memcpy(b, &v, 4);
    out.insert(out.end(), b, b + 4);
}

static uint32_t get_u32(const unsigned char *p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

static bool word_differs(const unsigned char *a, const unsigned char *b, size_t at, size_t n)
{
    size_t len = n - at < WORD ? n - at : WORD;
    return std::memcmp(a + at, b + at, len) != 0;
}

static void diff_of(const unsigned char *a, const unsigned char *b, size_t n, std::vector<unsigned char> &out)
{
    out.clear();
    size_t at = 0;
    while (at < n)
    {
        if (at % BLOCK == 0 && at + BLOCK <= n && std::memcmp(a + at, b + at, BLOCK) == 0)
        {
            at += BLOCK;
            continue;
        }
        if (!word_differs(a, b, at, n))
        {
            at += WORD;
            continue;
        }
        size_t end = at;
        while (end < n && word_differs(a, b, end, n))
            end += WORD;
        if (end > n)
            end = n;
        put_u32(out, (uint32_t)at);
        put_u32(out, (uint32_t)(end - at));
        for (size_t i = at; i < end; i++)
            out.push_back(a[i] ^ b[i]);
        at = end;
    }
}

// false when the step does not fit the map
static bool apply_diff(const std::vector<unsigned char> &d, std::vector<unsigned char> &to)
{
    size_t i = 0;
    while (i + 8 <= d.size())
    {
        size_t at = get_u32(&d[i]), len = get_u32(&d[i + 4]);
        i += 8;
        if (at + len > to.size() || i + len > d.size())
            return false;
        for (size_t k = 0; k < len; k++)
            to[at + k] ^= d[i + k];
        i += len;
    }
    return i == d.size();
}

/*
==============================================================================

HISTORY

==============================================================================
*/

static std::vector<unsigned char> top;     // the map after the last step
static std::vector<unsigned char> scratch; // the map now, or a step inflated
static std::deque<std::vector<unsigned char>> undos;
static std::vector<std::vector<unsigned char>> redos;
static size_t kept_bytes;
static bool short_of_memory; // the last commit, undo or redo ran out of it

void undo_reset()
{
    undos.clear();
    redos.clear();
    kept_bytes = 0;
    try
    {
        capture(top);
    }
    catch (const std::bad_alloc &)
    {
        top.clear(); // the next commit tries again
    }
}

// the step from the top of the history to the map now; false when the map
// has not changed.  Nothing of the history changes before the step is
// kept, so running out of memory on the way loses nothing.
static bool commit_step()
{
    if (top.size() != undo_state_bytes())
        undo_reset();
    capture(scratch);
    if (std::memcmp(scratch.data(), top.data(), top.size()) == 0)
        return false;

    std::vector<unsigned char> d, packed;
    diff_of(scratch.data(), top.data(), top.size(), d);
    if (def(d.data(), d.size(), packed, UNDO_LEVEL) != 0)
        throw std::bad_alloc();
    packed.shrink_to_fit();
    size_t bytes = packed.size();
    undos.push_back(std::move(packed));
    top.swap(scratch);

    for (const auto &r : redos)
        kept_bytes -= r.size();
    redos.clear();
    kept_bytes += bytes;
    while (undos.size() > UNDO_STEPS_MAX || (kept_bytes > UNDO_BYTES_MAX && undos.size() > 1))
    {
        kept_bytes -= undos.front().size();
        undos.pop_front();
    }
    return true;
}

bool undo_commit()
{
    short_of_memory = false;
    try
    {
        return commit_step();
    }
    catch (const std::bad_alloc &)
    {
        // the edit stays in the map without a step; it joins the next one
        short_of_memory = true;
        return false;
    }
}

bool undo_short_of_memory()
{
    return short_of_memory;
}

// applies one step to the top of the history and to the map
static bool apply(const std::vector<unsigned char> &packed)
{
    // a step is at most the whole map twice over, with its headers
    int ret = inf(packed.data(), packed.size(), scratch, 3 * top.size());
    short_of_memory = ret == Z_MEM_ERROR;
    if (ret != Z_OK || !apply_diff(scratch, top))
        return false;
    restore(top);
    return true;
}

bool undo_step()
{
    // an edit not yet in the history is the first undone; one the history
    // cannot take would be lost by stepping back over it
    if (!undo_commit() && short_of_memory)
        return false;
    if (undos.empty() || !apply(undos.back()))
        return false;
    redos.push_back(std::move(undos.back()));
    undos.pop_back();
    return true;
}

bool redo_step()
{
    short_of_memory = false;
    if (redos.empty())
        return false;
    // a new edit since the undo: nothing to redo
    if (undo_commit() || short_of_memory)
        return false;
    if (!apply(redos.back()))
        return false;
    undos.push_back(std::move(redos.back()));
    redos.pop_back();
    return true;
}

size_t undo_count() { return undos.size(); }
size_t redo_count() { return redos.size(); }
size_t undo_bytes() { return kept_bytes; }
