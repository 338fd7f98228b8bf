// replayfile.h -- the replay file: a mission's recorded play as the command
// of every frame (playcmd.h), and the reader that refuses anything damaged.
// Playing a replay back is the game's (game/replay.h).
//
// Play is a function of the mission's map, the random seed it starts from
// and the commands of its frames.  A replay file names the mission folder
// (relative to the mission lists: "Maps/Doodle/", found under the user's
// folder or the data folder as the lists find it), the CRC-32 of its map
// file, the seed, the three drawing settings that shape the pencil
// strokes (drawing draws random numbers too), the weapon prices the player
// had chosen when play began (they are kept from mission to mission, and
// the price of a shot is also its strength), and then the command of each
// frame as runs of equal frames.
//
// File layout, little-endian:
//   "DKRP"  u32 version (2)
//   u16 folder length, the folder (no NUL, relative, ending in "/")
//   u32 map CRC-32   u32 seed
//   i32 grey step   i32 stroke jitter   i32 text jitter
//   f64 gun price   f64 bomb price     (IEEE 754 bits; not in version 1)
//   u32 frames      u32 runs   runs x (u16 command, u32 frames)
//   u32 CRC-32 of every byte before it
// A version 1 file, written before the prices were kept in it, is read
// with both prices 0: the prices of a program's first mission, the only
// one such a file plays back faithfully.
#ifndef REPLAYFILE_H
#define REPLAYFILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "playcmd.h"

#define REPLAY_VERSION 2
#define REPLAY_VERSION_NO_PRICES 1 // still read
#define REPLAY_KEYS PLAYCMD_KEYS       // the twelve play keys and Escape
#define REPLAY_ESCAPE_BIT CMD_LEAVE    // bit of Escape in a frame's command
#define REPLAY_MAX_FRAMES (1 << 24)
#define REPLAY_MAX_FOLDER 512
#define REPLAY_FILE_MAX (64 * 1024 * 1024)

struct Replay
{
    std::string mission; // mission folder relative to the lists, ending in "/"
    uint32_t map_crc = 0;
    uint32_t seed = 0;
    int32_t grey_step = 0, stroke_jitter = 1, text_jitter = 1;
    // the weapon prices (shares of the full store a shot and a bomb cost)
    // when play began: 0 before the program's first frame of play, then
    // within the player's ranges (0.01 .. 0.1 and 0.15 .. 0.35)
    double gun_price = 0, bomb_price = 0;
    std::vector<uint16_t> frames; // the command of each frame (PlayCmd::keys)
};

// the file image and back; decode refuses anything damaged or out of range
// (-1 with the reason in why) and leaves r untouched then
void replay_encode(const Replay &r, std::vector<unsigned char> &out);
int replay_decode(const unsigned char *data, size_t size, Replay &r, std::string *why);
int replay_save(const std::string &path, const Replay &r, std::string *why);
int replay_load(const std::string &path, Replay &r, std::string *why);

// CRC-32 of a whole file; -1 when it cannot be read
int file_crc32(const std::string &path, uint32_t *crc, std::string *why);

// A mission folder as a replay names it: relative, "/" separated, ending in
// "/", no "." or ".." parts.  False when path cannot be named so.
bool replay_folder_ok(const std::string &folder);

#endif
