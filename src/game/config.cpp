// config.cpp -- the settings config.ini holds after its stations, and the
// writing of the user's file with the values of now, line by line in
// place.
#include "game/config.h"

#include <allegro.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "drawing/drelkdraw.h"
#include "drawing/pageview.h"
#include "game/dksfx.h"
#include "game/gamemain.h"
#include "platform/dkfile.h"
#include "platform/sysfolders.h"
#include "radio/radio.h"
#include "wiredata/wiredata.h"

int CONFIG_SCREEN_MODE = 1;

// a user's file larger than this is no settings file
#define CONFIG_MOST_BYTES (1 << 20)

static int clampi(int v, int lo, int hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

int screen_mode_for(int mode, bool full)
{
    if (screen_mode_full(mode) == full && screen_mode_driver(mode) != -1)
        return mode;
    if (full)
        return mode == 2 ? 3 : 0;
    return mode == 3 ? 2 : 1;
}

Settings settings_now()
{
    Settings s;
    s.screen_mode = SCREEN_OPEN ? screen_mode_for(CONFIG_SCREEN_MODE, SCREEN_FULL) : CONFIG_SCREEN_MODE;
    s.grey_step = drelk_grafitti;
    s.stroke_jitter = drelk_error;
    s.text_jitter = drelk_text_error;
    s.window_scale = WINDOW_SCALE;
    s.effects_volume = EFFECTS_VOLUME;
    s.radio_volume = radio_volume();
    for (int b = 0; b < PLAY_KEYS_BOUND; b++)
        s.keys[b] = play_key(b);
    return s;
}

/*
==============================================================================

READING

==============================================================================
*/

// where the leading number of a line is: its first character after the
// blanks atoi skips (from), and the end of its digits (to); false when
// the line holds no number there
static bool number_at(const std::string &line, size_t start, size_t *from, size_t *to)
{
    size_t i = start;
    while (i < line.size() && isspace((unsigned char)line[i]))
        i++;
    size_t j = i;
    if (j < line.size() && (line[j] == '+' || line[j] == '-'))
        j++;
    size_t k = j;
    while (k < line.size() && isdigit((unsigned char)line[k]))
        k++;
    if (k == j)
        return false;
    *from = i;
    *to = k;
    return true;
}

// the leading number of a line, or dflt when it holds none (an empty line,
// the end of the file)
static int number_or(const std::string &line, int dflt)
{
    size_t from, to;
    return number_at(line, 0, &from, &to) ? line_int(line) : dflt;
}

int config_value(const std::string &line, int dflt, int lo, int hi, const char *name, std::string *clamped)
{
    size_t from, to;
    if (!number_at(line, 0, &from, &to))
        return dflt;
    // strtol stops at the ends of long: compared as long, nothing wraps
    long v = strtol(line.c_str() + from, nullptr, 10);
    int in = v < lo ? lo : v > hi ? hi : (int)v;
    if (in != v && clamped)
    {
        std::string written = line.substr(from, to - from);
        if (written.size() > 16)
            written = written.substr(0, 13) + "...";
        if (!clamped->empty())
            *clamped += ", ";
        *clamped += std::string(name) + " " + written + " is " + std::to_string(in);
    }
    return in;
}

bool config_usable(const std::string &text, std::string *why)
{
    static const char *const WHAT[CONFIG_FIRST_VALUES] = {"the screen mode", "the grey step", "the stroke jitter",
                                                          "the text jitter", "the number of radio stations"};
    auto refuse = [why](const std::string &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (text.find('\0') != std::string::npos)
        return refuse("it is not a text file");
    size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    if (text.find_first_not_of(" \t\r\n", at) == std::string::npos)
        return refuse("it is empty");
    // the first values as the reader finds them: every line that is no
    // comment is the next one
    for (int v = 0; v < CONFIG_FIRST_VALUES; v++)
    {
        std::string line;
        do
        {
            if (at >= text.size())
                return refuse(std::string("it holds no number for ") + WHAT[v]);
            size_t end = text.find('\n', at);
            if (end == std::string::npos)
                end = text.size();
            line = text.substr(at, end - at);
            at = end + 1;
        } while (line.compare(0, 2, "//") == 0);
        size_t from, to;
        if (!number_at(line, 0, &from, &to))
            return refuse(std::string("it holds no number for ") + WHAT[v]);
    }
    return true;
}

bool config_file_usable(const std::string &path, std::string *why)
{
    std::vector<unsigned char> bytes;
    std::string reason;
    if (dk_read_file(path, bytes, CONFIG_MOST_BYTES, &reason) != 0)
    {
        if (why)
            *why = reason;
        return false;
    }
    return config_usable(std::string(bytes.begin(), bytes.end()), why);
}

// the binding the file asks for, with the fallbacks of read_added_settings
static void bind_keys(int want[PLAY_KEYS_BOUND])
{
    for (int b = 0; b < PLAY_KEYS_BOUND; b++)
        if (!play_key_allowed(want[b]))
            want[b] = PLAYCMD_KEY_CODES[b];
    bool clash[PLAY_KEYS_BOUND] = {};
    for (int b = 0; b < PLAY_KEYS_BOUND; b++)
        for (int o = 0; o < b; o++)
            if (want[o] == want[b])
                clash[o] = clash[b] = true;
    for (int b = 0; b < PLAY_KEYS_BOUND; b++)
        if (clash[b])
            want[b] = PLAYCMD_KEY_CODES[b];
    if (!set_play_keys(want, nullptr))
        play_keys_default();
}

void read_added_settings(FILE *f, std::string *clamped)
{
    auto next = [f]() { return f ? read_uncommented(f) : std::string(); };
    WINDOW_SCALE = config_value(next(), WINDOW_SCALE_DEFAULT, 0, WINDOW_SCALE_MOST, "window scale", clamped);
    EFFECTS_VOLUME = config_value(next(), EFFECTS_VOLUME_FULL, 0, VOLUME_MOST, "effects volume", clamped);
    radio_set_volume(config_value(next(), RADIO_VOLUME, 0, VOLUME_MOST, "radio volume", clamped));
    int want[PLAY_KEYS_BOUND];
    for (int b = 0; b < PLAY_KEYS_BOUND; b++)
        want[b] = number_or(next(), PLAYCMD_KEY_CODES[b]);
    bind_keys(want);
}

/*
==============================================================================

WRITING

==============================================================================
*/

// the comment line written before a value the file lacks
static std::string comment_of(int first_value, int added_value)
{
    static const char *const FIRST[CONFIG_FIRST_VALUES] = {
        "// Screen mode: 0 full screen, 1 window (2 and 3 the same with the plain X11 driver)",
        "// Grey step between the pencil strokes of one line (0 draws every stroke black)",
        "// Jitter of stroke end points in pixels (at least 1; 1 means no jitter)",
        "// Jitter of text in pixels (at least 1)",
        "// Number of radio stations listed below (0 to 256), then one stream address per line",
    };
    static const char *const ADDED[3] = {
        "// Window scale: 1, 2, ... times the page, 0 the largest that fits the monitor",
        "// Effects volume, 0 (silent) to 100",
        "// Radio volume, 0 (silent) to 100",
    };
    if (first_value >= 0)
        return FIRST[first_value];
    if (added_value < 3)
        return ADDED[added_value];
    int b = added_value - 3;
    char text[160];
    snprintf(text, sizeof text, "// Key of %s, an Allegro key code (by default %d, %s)", play_bit_name(b),
             PLAYCMD_KEY_CODES[b], key_name(PLAYCMD_KEY_CODES[b]));
    return text;
}

// the line with its leading number made value, the rest of it kept (the
// whole line when it holds no number); a line that already reads as value
// is kept as it is.  skip is where the line's text begins (after a
// byte-order mark).
static std::string with_number(const std::string &line, size_t skip, int value)
{
    size_t from, to;
    bool has = number_at(line, skip, &from, &to);
    if (has && line_int(line.substr(skip)) == value)
        return line;
    std::string number = std::to_string(value);
    if (!has)
        return line.substr(0, skip) + number;
    return line.substr(0, from) + number + line.substr(to);
}

// the values of s in the order of the file: the first four, and the
// added ones
static void values_of(const Settings &s, int first[4], int added[CONFIG_ADDED_VALUES])
{
    first[0] = s.screen_mode;
    first[1] = s.grey_step;
    first[2] = s.stroke_jitter;
    first[3] = s.text_jitter;
    added[0] = s.window_scale;
    added[1] = s.effects_volume;
    added[2] = s.radio_volume;
    for (int b = 0; b < PLAY_KEYS_BOUND; b++)
        added[3 + b] = s.keys[b];
}

std::string config_with(const std::string &text, const Settings &s, const Settings *from)
{
    int first[4], added[CONFIG_ADDED_VALUES];
    values_of(s, first, added);
    // a value as it was read is no change of this copy's: its line keeps
    // what the file says now
    bool first_mine[4], added_mine[CONFIG_ADDED_VALUES];
    {
        int was_first[4], was_added[CONFIG_ADDED_VALUES];
        values_of(from ? *from : s, was_first, was_added);
        for (int v = 0; v < 4; v++)
            first_mine[v] = !from || was_first[v] != first[v];
        for (int a = 0; a < CONFIG_ADDED_VALUES; a++)
            added_mine[a] = !from || was_added[a] != added[a];
    }

    // the lines, each without its end; a CR before the end stays with the
    // line and is given to the lines added
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size())
    {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    std::string cr = !lines.empty() && !lines[0].empty() && lines[0].back() == '\r' ? "\r" : "";

    int value = 0;       // the value the next line that is no comment holds
    int count_line = -1; // the line of the station count
    int stations = 0;
    for (size_t i = 0; i < lines.size(); i++)
    {
        std::string &line = lines[i];
        size_t skip = i == 0 && line.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        if (line.compare(skip, 2, "//") == 0)
            continue;
        int v = value++;
        std::string body = line;
        bool had_cr = !body.empty() && body.back() == '\r';
        if (had_cr)
            body.pop_back();
        if (v < 4)
        {
            if (first_mine[v])
                body = with_number(body, skip, first[v]);
        }
        else if (v == 4)
        {
            count_line = (int)i;
            stations = clampi(line_int(body.substr(skip)), 0, MAX_STATIONS);
        }
        else if (v >= CONFIG_FIRST_VALUES + stations && v < CONFIG_FIRST_VALUES + stations + CONFIG_ADDED_VALUES &&
                 added_mine[v - CONFIG_FIRST_VALUES - stations])
            body = with_number(body, skip, added[v - CONFIG_FIRST_VALUES - stations]);
        line = body + (had_cr ? "\r" : "");
    }

    // a count of more stations than the file lists: the count of those
    // listed, so that the settings added after them stand where they are read
    int listed = value - CONFIG_FIRST_VALUES;
    if (count_line >= 0 && listed < stations)
    {
        std::string &line = lines[count_line];
        bool had_cr = !line.empty() && line.back() == '\r';
        std::string body = had_cr ? line.substr(0, line.size() - 1) : line;
        size_t skip = count_line == 0 && body.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        line = with_number(body, skip, listed < 0 ? 0 : listed) + (had_cr ? "\r" : "");
        stations = listed < 0 ? 0 : listed;
    }

    std::string out;
    for (const std::string &line : lines)
        out += line + "\n";
    for (int v = value; v < CONFIG_FIRST_VALUES; v++)
        out += comment_of(v, 0) + cr + "\n" + (v < 4 ? std::to_string(first[v]) : std::string("0")) + cr + "\n";
    int done = value - CONFIG_FIRST_VALUES - stations;
    for (int a = done < 0 ? 0 : done; a < CONFIG_ADDED_VALUES; a++)
        out += comment_of(-1, a) + cr + "\n" + std::to_string(added[a]) + cr + "\n";
    return out;
}

std::string config_user_file()
{
    std::string folder = sys_config_folder();
    return folder.empty() ? "" : folder + "/config.ini";
}

static Settings kept; // as the file held them when this copy last read or wrote it
static bool kept_known;

void config_note_kept(const Settings *s)
{
    kept_known = s != nullptr;
    if (s)
        kept = *s;
}

int config_save(const Settings &s, std::string *where, std::string *why)
{
    std::string path = config_user_file();
    if (path.empty())
    {
        *why = "no home folder is known to keep them in";
        return -1;
    }
    std::string shown = sys_home_short(path);
    std::string reason;
    // judged before anything is made or locked: a file its owner made
    // read-only is left as it is
    if (dk_read_only(path))
    {
        *why = shown + " is read-only, so they apply only while the game runs";
        return -1;
    }
    std::string folder = path.substr(0, path.rfind('/'));
    if (sys_make_folders(folder, &reason) != 0)
    {
        *why = reason;
        return -1;
    }
    // another copy of the game may save its own changes at the same time:
    // the file is read again under the lock and only this copy's changes
    // are written over it
    int lock = dk_lock(path, &reason);
    if (lock < 0)
    {
        *why = reason;
        return -1;
    }
    std::vector<unsigned char> bytes;
    switch (sys_user_entry(path, false, &reason))
    {
    case USER_THERE:
        if (dk_read_file(path, bytes, CONFIG_MOST_BYTES, &reason) != 0)
        {
            dk_unlock(lock);
            *why = "cannot read " + shown + ": " + reason;
            return -1;
        }
        break;
    case USER_FAULTY:
        dk_unlock(lock);
        *why = "cannot read " + shown + ": " + reason;
        return -1;
    case USER_ABSENT:
        // the shipped settings, copied with the values of now; none at all
        // gives a file of the values alone
        if (dk_read_file("config.ini", bytes, CONFIG_MOST_BYTES, &reason) != 0)
            bytes.clear();
        break;
    }
    std::string text = config_with(std::string(bytes.begin(), bytes.end()), s, kept_known ? &kept : nullptr);
    int written = dk_write_replace(path, text.data(), text.size(), &reason);
    dk_unlock(lock);
    if (written != 0)
    {
        *why = written == DK_READ_ONLY ? shown + " is read-only, so they apply only while the game runs" : reason;
        return -1;
    }
    config_note_kept(&s);
    if (where)
        *where = shown;
    return 0;
}
