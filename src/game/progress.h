// progress.h -- what the player has done, kept from one game to the next:
// the missions won, the best time of each and the replay of that best run,
// and the par each shipped mission carries.
//
// The progress file, $XDG_DATA_HOME/davovaz/progress.txt, is plain text
// that reads the same under every locale:
//
//   davovaz progress 1
//   mission <map CRC-32, 8 hex digits> <won|open> <best frames, 0: none> <name>
//   ...
//
// one line a mission, named as the lists name it ("Maps/Doodle",
// "Campaigns/Sketchbook/2").  A record holds for the map it was made on:
// an edited map (another CRC-32) starts its mission's record afresh.  The
// best run's replay lies beside it in best/, named after the mission with
// "-" for "/" (best/Maps-Doodle.dkr).  Times are frames of play, from the
// first frame to the one that reached the goal.
//
// A par is the frame count of the autopilot's winning run, written at build
// time into the shipped mission's folder as par.txt (tools/parbuild.cpp):
//
//   davovaz par 1
//   map <map CRC-32>
//   frames <frames>
//
// and shown only while the mission's map is the one the run was made on.
#ifndef PROGRESS_H
#define PROGRESS_H

#include <cstdint>
#include <string>
#include <vector>

#include "game/camp.h"

struct Replay;

#define PROGRESS_VERSION 1
#define PROGRESS_FILE "progress.txt"
#define PROGRESS_BEST_FOLDER "best"
#define PROGRESS_FILE_MAX (4 * 1024 * 1024)
#define PAR_FILE "par.txt"
#define PAR_VERSION 1
#define PAR_FILE_MAX 4096

struct MissionRecord
{
    std::string name;     // "Maps/Doodle", "Campaigns/Sketchbook/2"
    uint32_t map_crc = 0; // the map the record was made on
    bool won = false;
    uint32_t best = 0; // frames of the best winning run; 0: none
};

struct Progress
{
    std::vector<MissionRecord> missions;
    // the records as this copy last read or wrote the file: what differs
    // from them is this copy's own doing (progress_save)
    std::vector<MissionRecord> as_kept;
};

// the player's progress, as the game keeps it while it runs
extern Progress PROGRESS;

// A name the progress file can hold: a mission of a list ("Maps/" or
// "Campaigns/" and more), relative, "/" separated, without "." or ".."
// parts, at most REPLAY_MAX_FOLDER bytes and no control character.
bool progress_name_ok(const std::string &name);

// the file's text and back.  decode: 0 and the progress; 1 when the text
// is no progress file of ours at all (foreign), 2 when it is one of a newer
// version, -1 when it is ours but damaged; p is left empty on any refusal,
// with the reason in why.
std::string progress_encode(const Progress &p);
int progress_decode(const std::string &text, Progress &p, std::string *why);

// where the file and the best replays live: empty when no home is known
std::string progress_path();
std::string progress_best_path(const std::string &name);

// Reads the user's progress into p.  No file is no progress yet.  A file
// that is damaged or is no progress file at all is set aside as
// progress.txt.damaged-N (the first N free; renamed, never deleted), said
// once, and play goes on from no progress.  A file of a newer version, or
// one that cannot be read (no permission, a folder), is said once and left
// as it is: this game's progress is kept in memory only, and progress_save
// refuses while PROGRESS_KEPT_BACK says so.  False when the file is left
// so, or could not be set aside.
bool progress_load(Progress &p);
extern bool PROGRESS_KEPT_BACK;

// Writes p to the user's progress file through the write-then-rename
// routine, making the folder when it is missing.  Another copy of the game
// may have written the file since this one read it: under the file's lock
// (platform/dkfile.h dk_lock) the file is read again and its records
// merged into p first: a win stays a win (unless this copy forgot it,
// progress_forget_campaign), the best is the quicker run, a record of
// another map is this copy's when it changed it and the file's otherwise;
// so a campaign stands at the furthest either copy reached.  A file that
// is damaged then is set aside; one of a newer version or unreadable is
// left and the save refused.  0 on success; -1 with the reason
// ("<file> is read-only" for a file its owner made read-only).
int progress_save(Progress &p, std::string *why);

// the record of the mission when it was made on the map of this CRC-32;
// null when there is none (or it was made on another map)
const MissionRecord *progress_of(const Progress &p, const std::string &name, uint32_t map_crc);

// A won run of the mission in frames: the mission is marked won and the
// run is its best when it is the first or took fewer frames than the best
// (a record of another map is started afresh first).
struct WinNote
{
    bool first_win = false; // not won on this map before
    bool new_best = false;  // this run is now the best
    uint32_t before = 0;    // the best before it, 0 when there was none
};
WinNote progress_note_win(Progress &p, const std::string &name, uint32_t map_crc, uint32_t frames);

// A won run of the mission kept at once: under the lock, the file's
// records are merged in (as progress_save does), the win noted
// (progress_note_win), the run's replay written as the mission's best when
// it is quicker than every copy's best, and the file written.  The note
// says what the run was against the merged records.  0 on success; -1
// with the reason (the note is made in p even then).
int progress_keep_win(Progress &p, const std::string &name, uint32_t map_crc, const Replay &run, WinNote *note,
                      std::string *why);

// The missions of a campaign (its list name, "Campaigns/Sketchbook") are
// no longer won, so that it starts over at its first; best times and their
// replays are kept.
void progress_forget_campaign(Progress &p, const std::string &campaign);

// The missions a campaign folder (ending in "/") is played through: from
// "0/" on, as many as campaign.info counts and no further than the first
// missing folder (at least "0/" when it is there, as Load_campaign plays
// it).  0 when there is no "0/".
int campaign_missions(const std::string &folder);

// A campaign's progress: its missions, how many of them are won on their
// present maps, and the first that is not (its first when all are won).
struct CampaignProgress
{
    int missions = 0;
    int won = 0;
    int resume = 0;
};
CampaignProgress campaign_progress(const Progress &p, const std::string &campaign, const std::string &folder);

// the CRC-32 of a mission folder's map (ending in "/"); 0 with false when
// it cannot be read
bool mission_map_crc(const std::string &folder, uint32_t *crc);

// The par of the mission in folder (ending in "/") whose map has this
// CRC-32: its frames, 0 when it has none or the par was made on another
// map.
uint32_t mission_par(const std::string &folder, uint32_t map_crc);

// frames of play as the player reads a time, "mm:ss.cc" (minutes go past
// 99 as they must), at the game's frame period (platform/sysclock.h)
std::string frames_time(uint32_t frames);

// what the lists show beside their entries, made when a list page opens
// (progress_note_maps, progress_note_campaigns) from PROGRESS and the
// lists; an entry whose name has changed since shows nothing
#define LIST_NOTE_CHARS 96
struct ListNote
{
    char name[MAP_NAME];
    char text[LIST_NOTE_CHARS]; // maps: "won  best 00:21.60  par 00:25.92"; campaigns: "Sketchbook 3/6"
    bool begun;                 // campaigns: some mission won (it can start over)
};
extern ListNote MAP_NOTES[MAX_MAPS];
extern ListNote CAMPAIGN_NOTES[MAX_MAPS];
void progress_note_maps();
void progress_note_campaigns();
// the note of list entry i of names, null when it is not for that entry
const ListNote *list_note(const ListNote notes[], const char names[][MAP_NAME], int i);

// One run of a mission of the lists, from its first frame of play to its
// end: progress_run_begins starts play as a recorded mission starts it
// (game/replay.h: play_start with a fresh seed) and gets its replay ready;
// progress_run_ends notes a win of it (the progress file, and the replay
// when it is the best) and writes what the debriefing says of the time.
// Play without a mission of the lists (MISSION_NAME empty) is no run.
bool progress_run_begins(Replay &run);
void progress_run_ends(const Replay &run, bool won);

#endif
