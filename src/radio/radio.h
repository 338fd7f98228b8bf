// radio.h -- the background radio: a station of the list opens at start-up
// on a thread of its own and plays for as long as the game runs; the menu
// switches to another.
//
// RADIO_NAME, chan, cthread and RADIO_STATION are shared with the opening
// threads: read or write them only under sys_lock() (platform/systhread.h),
// and copy RADIO_NAME whole while holding it.
#ifndef RADIO_H
#define RADIO_H

#include <cstdint>

#define MAX_STATIONS 256
#define URL_CHARS 1024      // one line of config.ini and its NUL
#define RADIO_NAME_CHARS 256

// The station list of config.ini, the text on the radio line, the stream
// playing and the opening thread that may still write them.  Texts the
// opening threads share with the main thread are fixed arrays, copied whole
// under the lock: never torn, and nothing to destroy at exit while a thread
// may still write.
extern int MAX_URL; // number of radio stations, 0..256
extern char URLS[MAX_STATIONS][URL_CHARS];
extern char RADIO_NAME[RADIO_NAME_CHARS];
extern uint32_t cthread;
extern uint32_t chan;

// the menu's fixed station: its label and its one HTTP stream address (a
// stream anyone can serve on their own machine, for example with Icecast's
// default port and a mount named /pencil)
#define RADIO_FIXED_LABEL "Pencil Radio"
#define RADIO_FIXED_STATION "http://127.0.0.1:8000/pencil"

// shown when the audio output cannot start, at start-up and on every switch
#define RADIO_NO_OUTPUT_MESSAGE "Cannot start the audio output, radio won't be available"

// the output rate asked for, and the stream volume on the scale 0 to 100
// until the settings give another (radio_set_volume)
#define RADIO_RATE 44100
#define RADIO_VOLUME 25

// the filled share of the buffer above which a station starts playing
#define RADIO_START_PERCENT 75
// the opening thread polls the buffer this often
#define RADIO_POLL_MS 50
// an opening that has not filled its buffer after this long plays what it has
#define RADIO_BUFFER_WAIT_MS 20000

// the radio line once the station playing has dropped for good (the
// stream layer tried it again three times)
#define RADIO_LOST_TEXT "station lost"

// the radio line when no station of the list can be opened (every one was
// tried, or the list is empty)
#define RADIO_NONE_TEXT "no station answers \xe2\x80\x94 see config.ini"

// the address of the station asked for last, ended by a NUL
extern char RADIO_STATION[URL_CHARS];

// true while M has muted the radio
extern bool RADIO_MUTED;

// Radio start-up: starts the audio output (RADIO_NO_OUTPUT_MESSAGE when it
// cannot), sets the two stream settings and opens a station of the list
// chosen at random (rand() % MAX_URL) on a thread of its own; when that
// one cannot be opened, the stations after it are tried in turn, round the
// list, each once, and when none answers the radio line says
// RADIO_NONE_TEXT.  An empty list opens nothing and says so at once.  The
// game starts it once the sound effects are loaded (Allegro's sound is
// then installed).
void radio_start();

// Station switch: drops the station playing, abandons an opening still
// under way (it can no longer touch chan or RADIO_NAME), restarts the
// output and opens address on a new thread.  Returns at once.
void radio_restart(const char *address);

// the switch of "Random Radio": a station of the list chosen at random,
// then the others in turn, as at start-up; an empty list opens nothing and
// says so
void radio_random_station();

// M in the menu: mutes the radio, or gives it its volume back
void radio_toggle_mute();

// The radio's volume, a setting: 0 (silent) to 100, clamped.  Heard at
// once: the mixer's gain is set (an atomic the output's thread reads at
// every block), and it is kept for every station opened after.  M's mute
// stays as it is; unmuted, the radio comes back at this volume.
void radio_set_volume(int volume);
int radio_volume();

// Shutdown: stops the station, abandons every opening, closes the output
// and waits (at most about two seconds) for every radio thread to end.
void radio_shutdown();

// the body of an opening thread: opens the station at url, shows the
// buffering progress in RADIO_NAME, then the station's ICY name, and plays
void OpenURL(void *url);

// the download callback handed to the stream layer; it ignores what it gets
void StatusProc(const void *buffer, uint32_t length, void *user);

// the lost callback handed to the stream layer for the station that plays:
// when handle is still chan, chan becomes 0 and the radio line says
// RADIO_LOST_TEXT; a stream no longer current changes nothing.  Takes the
// lock.
void radio_lost(uint32_t handle, void *user);

// (downloaded - played) * 100 / size in unsigned 32-bit arithmetic: the
// filled share of the buffer in percent; 0 when size is 0
uint32_t radio_buffer_percent(uint32_t size, uint32_t downloaded, uint32_t played);

// Walks header lines (consecutive zero-terminated texts ended by an empty
// one) and copies the text after the last "icy-name:" into name (size
// bytes), as UTF-8: a name that is not valid UTF-8 is read as Latin-1,
// every character that is not printable becomes a blank (see
// radio_printable), and the copy is cut on a character boundary.  False,
// and name untouched, when there is none.  The station's name is the one
// text from outside that reaches the radio line.
bool radio_name_from_tags(const char *tags, char *name, int size);

// Whether a character (a code point) may be drawn: not a control (C0,
// DEL, C1), a format character (among them the bidirectional embeddings,
// overrides, isolates and marks, zero-width characters, the byte-order
// mark, tags), a line or paragraph separator, a surrogate or a
// noncharacter.
bool radio_printable(uint32_t c);

// The text on show while the station opening as thread id is still the
// current one: copied whole into RADIO_NAME under the lock.  False, and
// nothing changed, once a switch or shutdown has superseded that thread.
bool radio_show(uint32_t id, const char *text);

// Where the radio's message goes: null (as it starts) shows it in
// Allegro's message box; the tests set their own.
extern void (*radio_message_hook)(const char *text);

#endif
