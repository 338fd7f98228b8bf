// config.h -- config.ini: the settings it holds, read at start-up and
// written back by the settings page (game/settings.h).
//
// The file is read by position: every line that is not a comment ("//" at
// its very start) is the next value.  The first five are the screen mode,
// the grey step, the stroke jitter, the text jitter and the number of radio
// stations; that many station addresses follow, one a line.  After the
// stations come the settings added since, in this fixed order: the window
// scale, the effects volume, the radio volume, then the key of each of the
// twelve play keys in the order of their bits (playcmd.h), as Allegro key
// codes.  A file that ends before them, or a line without a number where
// one of them stands, gives its default.  Every value but the screen mode
// (a mode that opens no screen is refused) and the keys (playcmd.h) is
// held within the range the settings page allows, a number past the range
// of int too; what was brought within its range is said once at start-up.
// Numbers are whole numbers, read and written alike under every locale.
//
// A user's file that is empty, is no text, or lacks a number among its
// first five values is no settings file: the shipped one is read instead,
// and the user is told (gamemain.h config_path).
//
// The shipped config.ini of the data folder is never written.  The user's
// own, $XDG_CONFIG_HOME/davovaz/config.ini, is written whole through the
// write-then-rename routine: the first time it is the shipped file with
// the values of now, later it is the user's file with them.  Either way
// every line keeps its place, comments and station addresses included; the
// values that have a line get their number there (the rest of the line
// stays), and those the file lacks are added at its end, each after a
// comment line that says what it is.
#ifndef CONFIG_H
#define CONFIG_H

#include <cstdio>
#include <string>

#include "playcmd.h"

// the values before the station addresses, and the settings after them
#define CONFIG_FIRST_VALUES 5 // mode, grey step, stroke jitter, text jitter, stations
#define CONFIG_ADDED_VALUES (3 + PLAY_KEYS_BOUND)

// the window scale's range (0: the largest that fits) and default; the
// volumes' range
#define WINDOW_SCALE_MOST 8
#define WINDOW_SCALE_DEFAULT 1
#define VOLUME_MOST 100

// the ranges of the pencil: the grey step from 0, the two jitters from 1
// (they are divisors)
#define GREY_STEP_MOST 255
#define STROKE_JITTER_MOST 30
#define TEXT_JITTER_MOST 12

// the settings as config.ini holds them (the stations apart)
struct Settings
{
    int screen_mode;    // 0 .. 4 (game/gamemain.h screen_mode_driver)
    int grey_step;      // drelk_grafitti
    int stroke_jitter;  // drelk_error, at least 1
    int text_jitter;    // drelk_text_error, at least 1
    int window_scale;   // WINDOW_SCALE, 0 .. WINDOW_SCALE_MOST
    int effects_volume; // EFFECTS_VOLUME, 0 .. 100
    int radio_volume;   // the radio's, 0 .. 100 (0 is silence)
    int keys[PLAY_KEYS_BOUND];
};

// the screen mode config.ini asks for, as read at start-up and as the
// settings page last chose it
extern int CONFIG_SCREEN_MODE;

// the settings the game runs with now.  The screen mode is the one that
// opens the screen on show (a window or the full screen, the driver the
// file names kept where it opens the same), or CONFIG_SCREEN_MODE while
// no screen is open.
Settings settings_now();

// the mode of the same family as mode that opens a window (full false) or
// the full screen: 0 <-> 1 (automatic), 2 <-> 3 (X11); mode itself when it
// already does
int screen_mode_for(int mode, bool full);

// A value of config.ini: the leading number of line held within lo .. hi,
// dflt when the line holds none (an empty line, the end of the file).  A
// number outside the range, however many digits it has, is the nearer end,
// and "name N is M" is added to clamped (the items apart by ", ").
int config_value(const std::string &line, int dflt, int lo, int hi, const char *name, std::string *clamped);

// Reads the added settings from f, placed just after the stations (null:
// every one its default), and makes them the game's: the window scale, the
// effects volume, the radio's volume and the play keys.  The values
// brought within their ranges are added to clamped (config_value).  A key
// that cannot be a play key (playcmd.h play_key_allowed) gives its bit the
// default key; two bits asking for one key both take their defaults; when
// that still leaves a key twice, every play key takes its default.
void read_added_settings(FILE *f, std::string *clamped = nullptr);

// Whether text, the whole of a user's config.ini, can be read as settings:
// false, with why ("it is empty"), for a file that holds no value, holds a
// NUL byte (no text), or lacks a number among its first five values.
bool config_usable(const std::string &text, std::string *why);

// the same for the file at path; false with the reason when it cannot be
// read either
bool config_file_usable(const std::string &path, std::string *why);

// The text of a config.ini with the values of s, as written (see above).
// With from, only the values of s that differ from it are written over
// the text: the others keep what the text says (a value the text lacks is
// added as s has it).
std::string config_with(const std::string &text, const Settings &s, const Settings *from = nullptr);

// the user's settings file; empty when no home folder is known
std::string config_user_file();

// Writes s to the user's settings file (see above).  Two copies of the
// game may run at once, each saving its own changes: the file is read
// again under its lock (platform/dkfile.h dk_lock) and only the values of
// s that differ from the settings noted by config_note_kept (those read at
// start-up, then those last written) are written over what it holds now,
// so that a value another copy changed meanwhile stays.  Before any note
// every value is written.  0 on success, with where it went in where (the
// home folder written "~"), and s noted; -1 with the reason in why, the
// file untouched: no home folder, a user's file that is there but cannot
// be read, a file its owner made read-only ("<file> is read-only, so they
// apply only while the game runs"), or a
// folder or file that cannot be written.
int config_save(const Settings &s, std::string *where, std::string *why);

// the settings the user's file holds as this copy knows it: at start-up
// those read, after a save those written; null forgets them (every value
// is written then)
void config_note_kept(const Settings *s);

#endif
