// replay.h -- recorded play: the start every recorded mission shares, the
// world checksum, and playing a replay's frames back.  The file itself is
// the core's (replayfile.h).
#ifndef REPLAY_H
#define REPLAY_H

#include <cstdint>
#include <string>

#include "playcmd.h"
#include "replayfile.h"

// The start of play every recorded mission shares, after its map is
// loaded: the per-play state of the world started afresh (no shots, blasts
// or held presses left from before, the camera at the map's start) and the
// random generator seeded.
void play_start(uint32_t seed);

// Notes in r the weapon prices the player's aircraft starts play with:
// they are the player's choice, kept from mission to mission, so a
// recording carries them (replay_begin gives them back).
void replay_take_prices(Replay &r);

// a checksum of the world as play leaves it after a frame: every per-map
// and per-play part of the world state (world.h), the random generator
// included
uint64_t world_checksum();

// Headless: the mission of r loaded (briefing skipped) and play started
// as it was recorded, at its weapon prices, from the folder its name
// leads to as the lists look it up (content_folder: the user's folder
// first, then the data folder).
// -1 with the reason when the map differs from the one recorded or cannot
// be read.
int replay_begin(const Replay &r, std::string *why);

// One frame on its command: false when play ends at it (Escape, or the
// goal reached with every objective down).
bool replay_frame(PlayCmd cmd);

enum ReplayOutcome
{
    OUTCOME_LEFT = 0,
    OUTCOME_FAILED = 1,
    OUTCOME_SUCCESS = 2
};
// what play came to, as mission_outcome tells it
ReplayOutcome replay_outcome();
const char *replay_outcome_name(ReplayOutcome o);

#endif
