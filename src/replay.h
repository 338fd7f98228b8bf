// replay.h -- recorded play: the keys of every frame, the file that holds
// them, and playing them back.
//
// Play is a function of the mission's map, the random seed it starts from
// and the keys of each frame.  A replay file names the mission folder (under
// the data folder), the CRC-32 of its map file, the seed and the three
// drawing settings that shape the pencil strokes (drawing draws random
// numbers too), and then the keys of each frame as runs of equal frames.
//
// File layout, little-endian:
//   "DKRP"  u32 version (1)
//   u16 folder length, the folder (no NUL, relative, ending in "/")
//   u32 map CRC-32   u32 seed
//   i32 grey step   i32 stroke jitter   i32 text jitter
//   u32 frames      u32 runs   runs x (u16 keys, u32 frames)
//   u32 CRC-32 of every byte before it
#ifndef REPLAY_H
#define REPLAY_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#define REPLAY_VERSION 1
#define REPLAY_KEYS 13         // the twelve play keys and Escape
#define REPLAY_ESCAPE_BIT 12   // bit of Escape in a frame's keys
#define REPLAY_MAX_FRAMES (1 << 24)
#define REPLAY_MAX_FOLDER 512
#define REPLAY_FILE_MAX (64 * 1024 * 1024)

// the Allegro key of each bit of a frame's keys
extern const int REPLAY_KEY_CODES[REPLAY_KEYS];

struct Replay
{
    std::string mission; // mission folder under the data folder, ending in "/"
    uint32_t map_crc = 0;
    uint32_t seed = 0;
    int32_t grey_step = 0, stroke_jitter = 1, text_jitter = 1;
    std::vector<uint16_t> frames; // the keys of each frame
};

// the frame's keys as bits, read from a key table
uint16_t replay_keys_of(const volatile char *keys);
// writes the frame's keys into a key table (the play keys and Escape only)
void replay_keys_into(uint16_t bits, char *keys);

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

// The keys play reads from while the game plays: the frame's own copy.
extern char replay_frame_keys[];

// The start of play every recorded mission shares, after its map is
// loaded: no shots, blasts, keys or held presses left from before, the
// camera at the map's start, and the random generator seeded.
void play_start(uint32_t seed);

// a checksum of the world as play leaves it after a frame: the aircraft,
// enemies, shots, blasts, objectives, camera and the random generator
uint64_t world_checksum();

// Headless: the mission of r loaded (briefing skipped) and play started
// as it was recorded, from the data folder.  -1 with the reason when the
// map differs from the one recorded or cannot be read.
int replay_begin(const Replay &r, std::string *why);

// One recorded frame: false when play ends at it (Escape, or the goal
// reached with every objective down).
bool replay_frame(uint16_t keys);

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
