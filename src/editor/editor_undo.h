// editor_undo.h -- undo and redo of edits.
//
// The history keeps the map as the editor holds it (the per-map parts of
// the world table: terrain, level end, enemy slots, start and goal, text
// events, the objective count) as the differences between one
// finished edit and the next: each step holds the stretches that changed,
// as the exclusive-or of before and after, compressed.  One step serves
// both ways, and a small edit of a long map costs a few hundred bytes.
#ifndef EDITOR_UNDO_H
#define EDITOR_UNDO_H

#include <cstddef>

#define UNDO_STEPS_MAX 1000            // older steps are forgotten
#define UNDO_BYTES_MAX (64 << 20)      // and so are they past this much

// the history is emptied and the map as it is now becomes its top
void undo_reset();
// when the map differs from the top of the history, the difference becomes
// a step (and the steps that could be redone are dropped); true when so
bool undo_commit();
// the last commit, undo or redo ran out of memory.  A commit that does
// leaves the edit in the map without a step: it joins the next step kept.
bool undo_short_of_memory();
// one step back or forward; false when there is none, or when an edit the
// history could not take (out of memory) would be lost by it
bool undo_step();
bool redo_step();

size_t undo_count();
size_t redo_count();
size_t undo_bytes(); // compressed bytes of every step kept, both ways
size_t undo_state_bytes(); // bytes of one whole map as the history sees it

#endif
