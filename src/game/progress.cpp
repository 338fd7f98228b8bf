// progress.cpp -- the progress file, the best runs' replays, the pars, and
// the notes the lists show.
#include "game/progress.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "drawing/drelkdraw.h"
#include "game/replay.h"
#include "maps/cavedata.h"
#include "platform/dkfile.h"
#include "platform/sys.h"
#include "platform/sysclock.h"
#include "platform/sysfolders.h"
#include "replayfile.h"
#include "wiredata/wiredata.h"

Progress PROGRESS;
// Set when the file on disk is left as it is; until the next progress_load every save is refused
// with kept_back_why.
bool PROGRESS_KEPT_BACK;
ListNote MAP_NOTES[MAX_MAPS];
ListNote CAMPAIGN_NOTES[MAX_MAPS];

// The first line is this text, the version number and a newline; the comparisons use sizeof - 1 to
// leave out the terminating NUL.
static const char HEADER[] = "davovaz progress ";
static const char PAR_HEADER[] = "davovaz par ";

// Fills why only when one is given and returns code, so a caller can refuse and return in one
// statement.
static int refused(std::string *why, const std::string &reason, int code)
{
    if (why)
        *why = reason;
    return code;
}

/*
==============================================================================

THE FILE

==============================================================================
*/

bool progress_name_ok(const std::string &name)
{
    // A name must begin with Maps/ or Campaigns/, still fit REPLAY_MAX_FOLDER with a slash added,
    // hold no control character (which would break the one-line record) and pass replay_folder_ok
    // as a folder.
    if (name.compare(0, 5, "Maps/") != 0 && name.compare(0, 10, "Campaigns/") != 0)
        return false;
    if (name.size() + 1 > REPLAY_MAX_FOLDER)
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f)
            return false;
    return replay_folder_ok(name + "/");
}

std::string progress_encode(const Progress &p)
{
    // Each mission is one line: the map's crc as eight lower-case hex digits, won or open, the
    // best in frames, then the name to the line's end. For example crc 0x1a2b, won in 1500 frames:
    // "mission 00001a2b won 1500 Maps/cave".
    std::string text = HEADER + std::to_string(PROGRESS_VERSION) + "\n";
    for (const MissionRecord &m : p.missions)
    {
        char head[64];
        snprintf(head, sizeof head, "mission %08" PRIx32 " %s %" PRIu32 " ", m.map_crc, m.won ? "won" : "open",
                 m.best);
        text += head + m.name + "\n";
    }
    return text;
}

// digits alone, read without the locale: at most max_digits of them, in
// base 10 or 16, up to UINT32_MAX
static bool read_number(const std::string &s, int base, size_t max_digits, uint32_t *v)
{
    // Signs, spaces and upper-case hex are refused. Ten decimal digits cannot overflow the 64-bit
    // sum, so the UINT32_MAX test sees the true value: "4294967296" is refused.
    if (s.empty() || s.size() > max_digits)
        return false;
    uint64_t n = 0;
    for (char c : s)
    {
        int d = c >= '0' && c <= '9' ? c - '0' : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0)
            return false;
        n = n * base + d;
    }
    if (n > UINT32_MAX)
        return false;
    *v = (uint32_t)n;
    return true;
}

// the next line of text from at, without its end ("\n" or "\r\n"); at
// moves past it
static std::string next_line(const std::string &text, size_t &at)
{
    // A last line with no newline is taken whole and at moves to the end of the text.
    size_t end = text.find('\n', at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// "mission <crc> <won|open> <best> <name>"
static bool read_record(const std::string &line, MissionRecord &m)
{
    // Four space-ended fields come first, and only the first is held to a fixed word. The name is
    // all after the fourth space, so it may hold spaces; a doubled space leaves an empty field,
    // which read_number refuses.
    const char *parts[] = {"mission", nullptr, nullptr, nullptr};
    std::string field[4];
    size_t at = 0;
    for (int i = 0; i < 4; i++)
    {
        size_t space = line.find(' ', at);
        if (space == std::string::npos)
            return false;
        field[i] = line.substr(at, space - at);
        at = space + 1;
        if (parts[i] && field[i] != parts[i])
            return false;
    }
    m.name = line.substr(at);
    if (field[2] != "won" && field[2] != "open")
        return false;
    m.won = field[2] == "won";
    return read_number(field[1], 16, 8, &m.map_crc) && read_number(field[3], 10, 10, &m.best) &&
           progress_name_ok(m.name);
}

// 0 when read, 1 when it is no progress file at all, 2 when of a newer version, -1 when damaged. p
// is cleared first and filled only on success, so any refusal leaves it empty.
int progress_decode(const std::string &text, Progress &p, std::string *why)
{
    p.missions.clear();
    size_t at = 0;
    std::string head = next_line(text, at);
    if (head.compare(0, sizeof HEADER - 1, HEADER) != 0)
        return refused(why, "it does not begin with \"davovaz progress\"", 1);
    uint32_t version;
    if (!read_number(head.substr(sizeof HEADER - 1), 10, 9, &version) || version < 1)
        return refused(why, "its first line names no version", -1);
    if (version > PROGRESS_VERSION)
        return refused(why, "it is of version " + std::to_string(version), 2);
    // Tested after the header and version, so a file of another kind or of a newer version is
    // reported as such first.
    if (text.find('\0') != std::string::npos)
        return refused(why, "it holds a NUL byte", -1);

    Progress read;
    int number = 1;
    while (at < text.size())
    {
        std::string line = next_line(text, at);
        number++;
        if (line.empty())
            continue;
        MissionRecord m;
        if (!read_record(line, m))
            return refused(why, "line " + std::to_string(number) + " is no mission record", -1);
        // A name found twice refuses the whole file rather than keeping either record.
        for (const MissionRecord &other : read.missions)
            if (other.name == m.name)
                return refused(why, "line " + std::to_string(number) + " names " + m.name + " again", -1);
        read.missions.push_back(m);
    }
    p = read;
    return 0;
}

std::string progress_path()
{
    std::string user = sys_data_folder();
    // Empty when no data folder is known; the callers take an empty path as nowhere to keep
    // anything.
    return user.empty() ? "" : user + "/" PROGRESS_FILE;
}

std::string progress_best_path(const std::string &name)
{
    std::string user = sys_data_folder();
    if (user.empty())
        return "";
    // Slashes become dashes, so every best run lies in one flat folder: "Campaigns/war/3" becomes
    // "Campaigns-war-3.dkr".
    std::string file = name;
    for (char &c : file)
        if (c == '/')
            c = '-';
    return user + "/" PROGRESS_BEST_FOLDER "/" + file + ".dkr";
}

// Renames the file at path to the first free path.damaged-N; the new name,
// or empty with the reason
static std::string set_aside(const std::string &path, std::string *why)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // Any entry already there, even a broken symbolic link, counts as taken; at most 1000 names
    // are tried.
    for (int n = 1; n <= 1000; n++)
    {
        std::string aside = path + ".damaged-" + std::to_string(n);
        if (fs::symlink_status(aside, ec).type() != fs::file_type::not_found)
            continue;
        fs::rename(path, aside, ec);
        if (ec)
        {
            *why = ec.message();
            return "";
        }
        return aside;
    }
    *why = "a thousand damaged files are already kept beside it";
    return "";
}

// what stands at path now: nothing, the records read, a file to set aside
// (damaged, or no progress file at all), or one to leave as it is (of a
// newer version, or one that cannot be read); fault says what is wrong
enum
{
    FILE_NONE,
    FILE_READ,
    FILE_DAMAGED,
    FILE_LEFT,
};

static int read_file_now(const std::string &path, Progress &file, std::string *fault)
{
    file.missions.clear();
    std::string why;
    // An absent file is no fault; an entry that cannot be looked at is left alone rather than set
    // aside.
    switch (sys_user_entry(path, false, &why))
    {
    case USER_ABSENT: return FILE_NONE;
    case USER_FAULTY: *fault = "cannot be read (" + why + ")"; return FILE_LEFT;
    case USER_THERE: break;
    }
    std::vector<unsigned char> data;
    if (dk_read_file(path, data, PROGRESS_FILE_MAX, &why) != 0)
    {
        // a file far larger than any progress is damaged, not unreadable
        bool huge = why.find("far too large") != std::string::npos;
        *fault = huge ? "is damaged (" + why + ")" : "cannot be read (" + why + ")";
        return huge ? FILE_DAMAGED : FILE_LEFT;
    }
    // Decode's results map as: 0 read, 2 left as it is, 1 and -1 damaged and set aside.
    int r = progress_decode(std::string(data.begin(), data.end()), file, &why);
    if (r == 0)
        return FILE_READ;
    if (r == 2)
    {
        *fault = "was written by a newer Davovaz (" + why + ")";
        return FILE_LEFT;
    }
    *fault = r == 1 ? "is not a progress file of Davovaz (" + why + ")" : "is damaged (" + why + ")";
    return FILE_DAMAGED;
}

static std::string kept_back_why; // why the file is left, while PROGRESS_KEPT_BACK

// A file that is not to be read again: a damaged one is set aside, anything
// else left as it is (PROGRESS_KEPT_BACK); said once either way.  True
// when it was set aside and the progress file may be written.
static bool file_faulty(const std::string &path, int kind, const std::string &fault)
{
    std::string why;
    // Only a damaged file is renamed. A file to leave, or a damaged one whose rename fails, makes
    // the progress kept back.
    std::string aside = kind == FILE_DAMAGED ? set_aside(path, &why) : "";
    if (aside.empty())
    {
        PROGRESS_KEPT_BACK = true;
        kept_back_why = "your progress file " + fault + " and is left as it is";
        sys_say_once("Your progress " + sys_home_short(path) + " " + fault +
                     (kind == FILE_DAMAGED ? " and cannot be set aside (" + why + ")" : "") +
                     ": it is left as it is, and the progress of this game is kept only while it runs.");
        return false;
    }
    sys_say_once("Your progress " + sys_home_short(path) + " " + fault + ". It is kept as " + sys_home_short(aside) +
                 ", and play goes on from no progress.");
    return true;
}

bool progress_load(Progress &p)
{
    p.missions.clear();
    p.as_kept.clear();
    PROGRESS_KEPT_BACK = false;
    std::string path = progress_path();
    // With no data folder, play goes on from empty progress and the load counts as usable.
    if (path.empty())
        return true;
    std::string fault;
    int kind = read_file_now(path, p, &fault);
    // as_kept holds what was on disk at load; merge_in compares against it to tell this copy's own
    // changes from those another copy wrote meanwhile.
    p.as_kept = p.missions;
    if (kind == FILE_NONE || kind == FILE_READ)
        return true;
    // False when the file was left as it is, so progress cannot be written.
    return file_faulty(path, kind, fault);
}

static const MissionRecord *find_in(const std::vector<MissionRecord> &records, const std::string &name)
{
    for (const MissionRecord &m : records)
        if (m.name == name)
            return &m;
    return nullptr;
}

static MissionRecord *find(Progress &p, const std::string &name);

// the file's records merged into p (see progress_save)
static void merge_in(Progress &p, const Progress &file)
{
    for (const MissionRecord &d : file.missions)
    {
        // A record only the file holds (written by another copy) is taken as it is.
        MissionRecord *m = find(p, d.name);
        if (!m)
        {
            p.missions.push_back(d);
            continue;
        }
        const MissionRecord *was = find_in(p.as_kept, d.name);
        bool same_map = was && was->map_crc == m->map_crc;
        // mine: this copy changed the record since load, or had no record of the same map when it
        // loaded.
        bool mine = !same_map || was->won != m->won || was->best != m->best;
        if (m->map_crc != d.map_crc)
        {
            // two maps under one name: the record of the copy that played it
            if (!mine)
                *m = d;
            continue;
        }
        // won: when this copy left it as loaded, the file's value stands; when this copy changed
        // it, this copy's stands.
        if (same_map && was->won == m->won)
            m->won = d.won; // not this copy's change: the file's stands
        // The best is the lower non-zero of the two, 0 meaning none: ours 0 and the file's 1200
        // gives 1200; ours 900 and the file's 1200 stays 900.
        if (d.best && (!m->best || d.best < m->best))
            m->best = d.best;
    }
}

// Everything before a write: the folder, the lock, and the file's records
// merged into p.  0 with the lock in lock; -1 with why, no lock held.
static int save_begins(Progress &p, const std::string &path, int *lock, std::string *why)
{
    *lock = -1;
    if (PROGRESS_KEPT_BACK)
        return refused(why, kept_back_why, -1);
    if (dk_read_only(path))
        return refused(why, sys_home_short(path) + " is read-only", -1);
    // The parent folder is cut at the last slash, which progress_path always writes.
    if (sys_make_folders(path.substr(0, path.rfind('/')), why) != 0)
        return -1;
    *lock = dk_lock(path, why);
    if (*lock < 0)
        return -1;
    Progress file;
    std::string fault;
    // Read again under the lock, so records another copy wrote since the load are merged in, not
    // overwritten.
    int kind = read_file_now(path, file, &fault);
    if (kind == FILE_READ)
        merge_in(p, file);
    else if (kind != FILE_NONE && !file_faulty(path, kind, fault))
    {
        dk_unlock(*lock);
        *lock = -1;
        return refused(why, kept_back_why, -1);
    }
    return 0;
}

// The lock is released whether or not the write succeeds; as_kept moves on only on success, so
// after a failed write later merges still count this copy's changes as its own.
static int save_ends(Progress &p, const std::string &path, int lock, std::string *why)
{
    std::string text = progress_encode(p);
    int r = dk_write_replace(path, text.data(), text.size(), why);
    dk_unlock(lock);
    if (r != 0)
        return -1;
    p.as_kept = p.missions;
    return 0;
}

int progress_save(Progress &p, std::string *why)
{
    std::string path = progress_path();
    if (path.empty())
        return refused(why, "no home folder is known", -1);
    int lock;
    if (save_begins(p, path, &lock, why) != 0)
        return -1;
    return save_ends(p, path, lock, why);
}

int progress_keep_win(Progress &p, const std::string &name, uint32_t map_crc, const Replay &run, WinNote *note,
                      std::string *why)
{
    std::string path = progress_path();
    int lock = -1;
    // The win is noted even when save_begins refused, so the progress in memory and the note show
    // it for this session.
    int r = path.empty() ? refused(why, "no home folder is known", -1) : save_begins(p, path, &lock, why);
    // noted against the records of every copy, when they could be read
    WinNote n = progress_note_win(p, name, map_crc, (uint32_t)run.frames.size());
    if (note)
        *note = n;
    if (r != 0)
        return -1;
    std::string replay_why;
    // The replay is written only for a new best, while the lock is still held. If it fails,
    // progress is written all the same and -2 tells a lost replay from lost progress.
    if (n.new_best && (sys_make_folders(sys_data_folder() + "/" PROGRESS_BEST_FOLDER, &replay_why) != 0 ||
                       replay_save(progress_best_path(name), run, &replay_why) != 0))
    {
        if (save_ends(p, path, lock, why) != 0)
            return -1;
        return refused(why, replay_why, -2);
    }
    return save_ends(p, path, lock, why);
}

/*
==============================================================================

RECORDS

==============================================================================
*/

static MissionRecord *find(Progress &p, const std::string &name)
{
    for (MissionRecord &m : p.missions)
        if (m.name == name)
            return &m;
    return nullptr;
}

// Only the first record of the name counts; a different crc gives null, so an edited map shows no
// progress.
const MissionRecord *progress_of(const Progress &p, const std::string &name, uint32_t map_crc)
{
    for (const MissionRecord &m : p.missions)
        if (m.name == name)
            return m.map_crc == map_crc ? &m : nullptr;
    return nullptr;
}

// With a best of 1500, a run of 1400 frames is a new best with before 1500; a run of 1600 keeps
// 1500. A first win has best 0, so it is always a new best with before 0.
WinNote progress_note_win(Progress &p, const std::string &name, uint32_t map_crc, uint32_t frames)
{
    WinNote note;
    MissionRecord *m = find(p, name);
    if (!m)
    {
        p.missions.push_back(MissionRecord{name, map_crc, false, 0});
        m = &p.missions.back();
    }
    // The record is replaced by an open one with no best, so first_win and new_best both come out
    // true.
    if (m->map_crc != map_crc)
        *m = MissionRecord{name, map_crc, false, 0}; // an edited map: afresh
    note.first_win = !m->won;
    note.before = m->best;
    m->won = true;
    if (m->best == 0 || frames < m->best)
    {
        m->best = frames;
        note.new_best = true;
    }
    return note;
}

void progress_forget_campaign(Progress &p, const std::string &campaign)
{
    std::string prefix = campaign + "/";
    // Only direct children lose their win: "Campaigns/war/2" is cleared, "Campaigns/warX/2" is not
    // (the prefix ends in a slash); best times stay.
    for (MissionRecord &m : p.missions)
        if (m.name.compare(0, prefix.size(), prefix) == 0 && m.name.find('/', prefix.size()) == std::string::npos)
            m.won = false;
}

/*
==============================================================================

CAMPAIGNS, MAPS AND PARS

==============================================================================
*/

static bool folder_there(const std::string &path)
{
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

int campaign_missions(const std::string &folder)
{
    // Without a 0/ folder there are no missions. Otherwise the missions are the numbered folders
    // from 0 up, stopping at the first gap or at the count in campaign.info, at least one: a count
    // of 5 with folders 0, 1 and 3 gives 2.
    if (!folder_there(folder + "0/"))
        return 0;
    FILE *f = dk_fopen(folder + "campaign.info", "rb");
    long count = atol(read_uncommented(f).c_str()); // a missing file reads 0
    if (f)
        fclose(f);
    int n = 1;
    while (n < count && folder_there(folder + std::to_string(n) + "/"))
        n++;
    return n;
}

bool mission_map_crc(const std::string &folder, uint32_t *crc)
{
    std::string why;
    if (file_crc32(folder + "map.zkm", crc, &why) != 0)
    {
        *crc = 0;
        return false;
    }
    return true;
}

CampaignProgress campaign_progress(const Progress &p, const std::string &campaign, const std::string &folder)
{
    CampaignProgress c;
    c.missions = campaign_missions(folder);
    // The first mission not won on its current map is where play resumes; a map whose crc cannot
    // be read counts as not won.
    c.resume = -1;
    for (int k = 0; k < c.missions; k++)
    {
        std::string n = std::to_string(k);
        uint32_t crc;
        const MissionRecord *m =
            mission_map_crc(folder + n + "/", &crc) ? progress_of(p, campaign + "/" + n, crc) : nullptr;
        if (m && m->won)
            c.won++;
        else if (c.resume < 0)
            c.resume = k;
    }
    if (c.resume < 0)
        c.resume = 0; // all won: played again from its first
    return c;
}

// Blank and // lines are skipped; the first other line must be the header with PAR_VERSION, then
// only map and frames lines, a later one replacing an earlier. Any other line, or a different map,
// gives 0: no par.
uint32_t mission_par(const std::string &folder, uint32_t map_crc)
{
    std::vector<unsigned char> data;
    std::string why;
    if (dk_read_file(folder + PAR_FILE, data, PAR_FILE_MAX, &why) != 0)
        return 0;
    std::string text(data.begin(), data.end());
    size_t at = 0;
    bool ours = false, have_map = false;
    uint32_t map = 0, frames = 0;
    while (at < text.size())
    {
        std::string line = next_line(text, at);
        if (line.empty() || line.compare(0, 2, "//") == 0)
            continue;
        uint32_t v;
        if (!ours)
        {
            if (line.compare(0, sizeof PAR_HEADER - 1, PAR_HEADER) != 0 ||
                !read_number(line.substr(sizeof PAR_HEADER - 1), 10, 9, &v) || v != PAR_VERSION)
                return 0;
            ours = true;
        }
        else if (line.compare(0, 4, "map ") == 0 && read_number(line.substr(4), 16, 8, &v))
        {
            map = v;
            have_map = true;
        }
        else if (line.compare(0, 7, "frames ") == 0 && read_number(line.substr(7), 10, 10, &v))
            frames = v;
        else
            return 0;
    }
    return have_map && map == map_crc ? frames : 0;
}

std::string frames_time(uint32_t frames)
{
    // Centiseconds, shown as mm:ss.cc. With 20 ms frames, 3000 frames are 6000 cs, shown as
    // 01:00.00; minutes past 99 simply take more digits.
    uint64_t cs = (uint64_t)frames * SYS_FRAME_MS / 10;
    char text[32];
    snprintf(text, sizeof text, "%02" PRIu64 ":%02" PRIu64 ".%02" PRIu64, cs / 6000, cs / 100 % 60, cs % 100);
    return text;
}

/*
==============================================================================

THE LISTS' NOTES

==============================================================================
*/

static void note(ListNote &n, const char *name, const std::string &text, bool begun)
{
    copy_text(n.name, sizeof n.name, name);
    copy_text(n.text, sizeof n.text, text);
    n.begun = begun;
}

void progress_note_maps()
{
    for (int i = 0; i < MAPSNB; i++)
    {
        std::string folder = listed_map_folder(i);
        uint32_t crc;
        bool map = mission_map_crc(folder, &crc);
        const MissionRecord *m = map ? progress_of(PROGRESS, std::string("Maps/") + MAPS[i], crc) : nullptr;
        uint32_t par = map ? mission_par(folder, crc) : 0;
        std::string text;
        // The parts are joined by two spaces, as "won  best 01:00.00  par 00:50.00".
        auto add = [&](const std::string &part) { text += (text.empty() ? "" : "  ") + part; };
        if (m && m->won)
            add("won");
        if (m && m->best)
            add("best " + frames_time(m->best));
        if (par)
            add("par " + frames_time(par));
        // A map counts as begun only once it is won.
        note(MAP_NOTES[i], MAPS[i], text, m && m->won);
    }
}

void progress_note_campaigns()
{
    for (int i = 0; i < CAMPAIGNSNB; i++)
    {
        CampaignProgress c =
            campaign_progress(PROGRESS, std::string("Campaigns/") + CAMPAIGNS[i], listed_campaign_folder(i));
        std::string text = CAMPAIGNS[i];
        // For example "war 2/5"; a campaign with no missions shows its name alone, and it counts
        // as begun once any mission is won.
        if (c.missions > 0)
            text += " " + std::to_string(c.won) + "/" + std::to_string(c.missions);
        note(CAMPAIGN_NOTES[i], CAMPAIGNS[i], text, c.won > 0);
    }
}

const ListNote *list_note(const ListNote notes[], const char names[][MAP_NAME], int i)
{
    // The note must carry the same name as the list entry, so a list changed since the notes were
    // made gives null rather than another map's note.
    if (i < 0 || i >= MAX_MAPS || strcmp(notes[i].name, names[i]) != 0)
        return nullptr;
    return &notes[i];
}

/*
==============================================================================

A RUN OF A MISSION

==============================================================================
*/

static uint32_t run_map_crc;
static bool run_map_known;

bool progress_run_begins(Replay &run)
{
    run = Replay();
    // The seed mixes calendar seconds with the millisecond clock shifted up 16 bits.
    run.seed = (uint32_t)sys_calendar_seconds() ^ ((uint32_t)sys_clock_ms() << 16);
    play_start(run.seed);
    replay_take_prices(run);
    // The debriefing lines are cleared, so a run that is not won shows none left from before.
    for (char *line : DEBRIEF_RESULT)
        line[0] = 0;
    // Without a usable mission name run.mission stays empty, so progress_run_ends keeps nothing.
    if (!MISSION_NAME[0] || !progress_name_ok(MISSION_NAME))
        return false;
    run.mission = std::string(MISSION_NAME) + "/";
    run.grey_step = drelk_grafitti;
    run.stroke_jitter = drelk_error;
    run.text_jitter = drelk_text_error;
    run_map_known = mission_map_crc(MISSION_PATH, &run_map_crc);
    run.map_crc = run_map_crc;
    // False when the map's crc cannot be read; such a run is not kept either.
    return run_map_known;
}

void progress_run_ends(const Replay &run, bool won)
{
    for (char *line : DEBRIEF_RESULT)
        line[0] = 0;
    if (!won || run.mission.empty() || !run_map_known || run.frames.empty())
        return;
    // The trailing slash added in progress_run_begins is cut off again.
    std::string name = run.mission.substr(0, run.mission.size() - 1);
    uint32_t frames = (uint32_t)run.frames.size();
    WinNote n;
    std::string why;
    int kept = progress_keep_win(PROGRESS, name, run_map_crc, run, &n, &why);
    // -2: progress was kept but the best run's replay was not.
    if (kept == -2)
        sys_say_once("Cannot keep the replay of your best run: " + why);
    else if (kept != 0 && !PROGRESS_KEPT_BACK) // a file left as it is was said already
        sys_say_once("Cannot keep your progress in " + sys_home_short(progress_path()) + ": " + why);
    std::string time = frames_time(frames);
    std::string said = "Your time " + time;
    // A new best names the old time, a first win says so, and any other win names the best that
    // stands.
    if (n.new_best && n.before)
        said += ": a new best (it was " + frames_time(n.before) + ")";
    else if (n.new_best)
        said += ": your first win here";
    else
        said += ": your best stays " + frames_time(n.before);
    copy_text(DEBRIEF_RESULT[0], BRIEFING_CHARS, said);
    uint32_t par = mission_par(MISSION_PATH, run_map_crc);
    if (par)
        copy_text(DEBRIEF_RESULT[1], BRIEFING_CHARS,
                  "Par " + frames_time(par) + (frames < par ? ": beaten" : frames == par ? ": matched" : ""));

}
