// camp.cpp -- missions and campaigns.
//
// A mission folder holds "mission.bri", "mission.dbri" and "map.zkm".
// "Maps/" holds single missions; "Campaigns/" holds campaigns, each with a
// "campaign.info" (the number of missions) and the missions in folders
// "0/", "1/", ... played in that order.  The user's own "Maps/" and
// "Campaigns/" ($XDG_DATA_HOME/davovaz) are listed beside the data folder's.
#include "game/camp.h"

#include <allegro.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "drawing/pageview.h"
#include "game/gamepad.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/dkfile.h"
#include "platform/sys.h"
#include "platform/sysclock.h"
#include "platform/sysfolders.h"
#include "wiredata/wiredata.h"

char BRIEFING[BRIEFING_LINES][BRIEFING_CHARS];
char DEBRIEFING[BRIEFING_LINES][BRIEFING_CHARS];
char MISSION_PATH[MISSION_PATH_CHARS];
bool IN_CAMPAIGN;
char CAMPAIGN_PATH[MISSION_PATH_CHARS];
int CAMPAIGN_MAPNB;
int CAMPAIGN_CMAP;
char MAPS[MAX_MAPS][MAP_NAME];
int MAPSNB;
bool MAPS_MINE[MAX_MAPS];
char CAMPAIGNS[MAX_MAPS][MAP_NAME];
int CAMPAIGNSNB;
bool CAMPAIGNS_MINE[MAX_MAPS];
int MAPS_LEFT_OUT;
int CAMPAIGNS_LEFT_OUT;
char CAMPAIGN_KEPT[MISSION_PATH_CHARS];
char MISSION_NAME[MISSION_PATH_CHARS];
char CAMPAIGN_NAME[MISSION_PATH_CHARS];
char DEBRIEF_RESULT[DEBRIEF_RESULT_LINES][BRIEFING_CHARS];

// the keyboard buffer's next key.  Without a keyboard (the headless tests)
// the library reports a key that never runs out, hence the tests' own
static int buffered_key()
{
    if (!keypressed())
        return 0;
    int scancode = 0;
    ureadkey(&scancode);
    return scancode > 0 && scancode < KEY_MAX ? scancode : -1;
}

int (*briefing_key_waiting)(void) = buffered_key;
void (*page_pass_hook)(void);

#define GOAL_RADIUS2 1000.0 // squared: a goal circle of about 31.6 pixels
#define PROMPT_FROM_BOTTOM 50

/*
==============================================================================

BRIEFING AND DEBRIEFING

Both pages are composed afresh on every pass, so the jittered text shimmers
while it waits.  The first passes wipe the page in over the picture that
was on screen.

==============================================================================
*/

static void read_lines(char lines[][BRIEFING_CHARS], const std::string &file)
{
    FILE *f = dk_fopen(file, "rb"); // a missing file reads as empty lines
    for (int i = 0; i < BRIEFING_LINES; i++)
        copy_text(lines[i], BRIEFING_CHARS, read_uncommented(f));
    if (f)
        fclose(f);
}

// the rows 0 .. 15 at 50, 98, 146, ... : rows 14 and 15 fall under the
// prompt and below the screen
static void draw_rows(BITMAP *bmp, char lines[][BRIEFING_CHARS])
{
    for (int i = 0; i < BRIEFING_LINES; i++)
        center_drelk_text(bmp, DKFONTSM, lines[i], SCREEN_W_PX / 2,
                          (int)(i * (SCREEN_H_PX / 16.0)) + 50);
}

void draw_briefing(BITMAP *bmp)
{
    clear_to_color(bmp, makecol(255, 255, 255));
    draw_rows(bmp, BRIEFING);
    center_drelk_text(bmp, DKFONTSM, "Any key to continue", SCREEN_W_PX / 2,
                      SCREEN_H_PX - PROMPT_FROM_BOTTOM);
}

bool mission_won()
{
    return MISSION_COMPLETE == 0 && player.alive && check_finish();
}

// The result of a won mission stands in the page's last two rows (12 and
// 13), which a debriefing leaves free for it
#define RESULT_ROW 12

static void draw_result(BITMAP *bmp)
{
    for (int i = 0; i < DEBRIEF_RESULT_LINES; i++)
        center_drelk_text(bmp, DKFONTSM, DEBRIEF_RESULT[i], SCREEN_W_PX / 2,
                          (int)((RESULT_ROW + i) * (SCREEN_H_PX / 16.0)) + 50);
}

void draw_debriefing(BITMAP *bmp)
{
    clear_to_color(bmp, makecol(255, 255, 255));
    if (mission_won())
    {
        draw_rows(bmp, DEBRIEFING);
        draw_result(bmp);
    }
    else
        center_drelk_text(bmp, DKFONTSM, "MISSION FAILED!", SCREEN_W_PX / 2, SCREEN_H_PX / 2);
    center_drelk_text(bmp, DKFONTSM, "RETURN KEY to continue", SCREEN_W_PX / 2,
                      SCREEN_H_PX - PROMPT_FROM_BOTTOM);
}

// shows to wiped in over from until the wipe is done, then to itself
static void show_wiped(BITMAP *from, BITMAP *to, bool &transition)
{
    if (!transition)
    {
        transition = drelk_clear(from, to) != 0;
        show_page(from);
    }
    else
        show_page(to);
}

void load_mission_data(const char *path)
{
    kill_all_GNMEs();
    read_lines(BRIEFING, std::string(path) + "mission.bri");
    read_lines(DEBRIEFING, std::string(path) + "mission.dbri");
    Load_Ship(player, "capsule");
    load_map(std::string(path) + "map.zkm");
    CAMERA_POSITION = 0;
}

// Keys down when the briefing came fully into view, until each is seen up:
// a key held from the page before (Enter held on a debriefing) and the
// repeats the desktop makes of it are no answer to this page.
static bool held_before[KEY_MAX];
#define KEY_READS_A_PASS 64 // Allegro's keyboard buffer holds 64 keys

static void note_held_keys()
{
    for (int k = 0; k < KEY_MAX; k++)
        held_before[k] = key[k] != 0;
}

static void forget_released_keys()
{
    for (int k = 0; k < KEY_MAX; k++)
        if (!key[k])
            held_before[k] = false;
}

int Load_mission(BITMAP *from, BITMAP *to, const char *path)
{
    load_mission_data(path);

    clear_keybuf();
    bool transition = false;
    // paced like play: the wipe takes its 3.3 seconds on any machine
    TEMPO = sys_clock_ms() / CLOCKS_PER_MSEC;
    for (;;)
    {
        pace_frame();
        if (page_pass_hook)
            page_pass_hook();
        if (sys_close_requested)
            return 0;
        draw_briefing(to);
        bool shown = transition; // the whole page was on screen last pass
        show_wiped(from, to, transition);
        // Every key waiting is read in each pass (at most a buffer's worth,
        // KEY_READS_A_PASS): a key down when the page came fully into view,
        // and the repeats the desktop queued of it while it was held, are no
        // answer, however many a slow pass finds waiting; so none is left
        // to answer once the key is let go.
        int k = 0;
        for (int n = 0; n < KEY_READS_A_PASS; n++)
        {
            int w = briefing_key_waiting();
            if (w == 0)
                break;
            if (k == 0 && !(w > 0 && w < KEY_MAX && held_before[w]))
                k = w;
        }
        // the pad's A answers as a key, its Back as Escape
        pad_read();
        if (k == 0 && pad_pressed(PAD_A))
            k = -1;
        if (k == 0 && pad_pressed(PAD_BACK))
            k = KEY_ESC;
        if (!shown)
        {
            // keys typed while the page wipes in are not read
            if (transition)
            {
                note_held_keys();
                clear_keybuf();
            }
            continue;
        }
        forget_released_keys();
        if (k == 0 || (k > 0 && k < KEY_MAX && held_before[k]))
            continue;
        return k == KEY_ESC ? 0 : 1;
    }
}

int check_finish()
{
    double dx = player.px - PLAYER_FINISH[0];
    double dy = player.py - PLAYER_FINISH[1];
    return dx * dx + dy * dy < GOAL_RADIUS2 ? 1 : 0;
}

void debrief(BITMAP *from, BITMAP *to)
{
    clear_keybuf();
    bool transition = false;
    TEMPO = sys_clock_ms() / CLOCKS_PER_MSEC;
    for (;;)
    {
        pace_frame();
        if (page_pass_hook)
            page_pass_hook();
        draw_debriefing(to);
        // only the main Enter key, not one taken by Alt+Enter (also while
        // its repeats come after Alt was let go), or the pad's A newly
        // pressed; the page of this pass is not shown
        pad_read();
        if ((key[KEY_ENTER] && !screen_enter_taken()) || pad_pressed(PAD_A) || sys_close_requested)
            return;
        show_wiped(from, to, transition);
    }
}

// a destroyed aircraft always gets its retry, also after the last
// objective: a campaign is not lost to one crash
int mission_outcome()
{
    if (!player.alive)
        return 1;
    return mission_won() ? 2 : 0;
}

/*
==============================================================================

MISSION AND CAMPAIGN LISTS

The directory walk gives the walked folder + name for each folder that is
not hidden, in the order the file system lists them; the names are
gathered, then sorted.  The user's own list folder ($XDG_DATA_HOME/davovaz/
Maps/) is walked first, then the data folder's ("Maps/"), whose names the
user's already took are passed over.

==============================================================================
*/

// one walk of a scan: the folder walked, with its "/", as the walk names
// the entries, and the names found under it
struct ListWalk
{
    std::string prefix;
    std::vector<std::string> names;
};

static bool is_folder(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// keeps the name after the walk's prefix when it is the folder's whole name
// and leads back to it
static int name_entry(const char *filename, int, void *param)
{
    ListWalk *walk = (ListWalk *)param;
    size_t n = walk->prefix.size();
    if (strncmp(filename, walk->prefix.c_str(), n) != 0)
        return 0; // the walk only gives names under prefix
    const char *name = filename + n;
    if (!strcmp(name, "..") || !strcmp(name, "."))
        return 0;
    // cut to fit (perhaps inside a letter), or recoded by the library ("^"
    // for each byte that is not UTF-8), the name would open no folder or
    // another one: left out
    if (strlen(name) > MAP_NAME - 1 || !is_folder(filename))
        return 0;
    walk->names.push_back(name);
    return 0;
}

static bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

static int lower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

int list_order(const char *a, const char *b)
{
    const char *p = a, *q = b;
    while (*p && *q)
    {
        if (is_digit(*p) && is_digit(*q))
        {
            // numbers: without their leading zeros, the longer is larger,
            // then digit by digit
            while (*p == '0' && is_digit(p[1]))
                p++;
            while (*q == '0' && is_digit(q[1]))
                q++;
            size_t np = 0, nq = 0;
            while (is_digit(p[np]))
                np++;
            while (is_digit(q[nq]))
                nq++;
            if (np != nq)
                return np < nq ? -1 : 1;
            int c = strncmp(p, q, np);
            if (c)
                return c;
            p += np;
            q += nq;
            continue;
        }
        int c = lower(*p) - lower(*q);
        if (c)
            return c;
        p++;
        q++;
    }
    if (*p || *q)
        return *p ? 1 : -1;
    return strcmp(a, b); // the same but for case or leading zeros
}

static void sort_names(std::vector<std::string> &names)
{
    std::sort(names.begin(), names.end(),
              [](const std::string &x, const std::string &y) { return list_order(x.c_str(), y.c_str()) < 0; });
}

// The user's own list folder ("Maps" or "Campaigns" of $XDG_DATA_HOME/
// davovaz), when there is one that opens; what it holds is named by what.
// One that is there but cannot be opened, or whose path would not fit
// MISSION_PATH with a folder name and a campaign's mission number after
// it, is said once and left out.
static std::string user_list_folder(const char *list, const char *what)
{
    std::string user = sys_data_folder();
    if (user.empty())
        return "";
    std::string folder = user + "/" + list;
    std::string why;
    switch (sys_user_entry(folder, true, &why))
    {
    case USER_ABSENT: return "";
    case USER_FAULTY:
        sys_say_once("Cannot open your folder of " + std::string(what) + " " + sys_home_short(folder) + ": " +
                     why + ". Only the shipped " + what + " are listed.");
        return "";
    case USER_THERE: break;
    }
    if (folder.size() + 1 + MAP_NAME + 16 > MISSION_PATH_CHARS)
    {
        sys_say_once("Your folder of " + std::string(what) + " " + folder +
                     " has too long a path to be listed. Only the shipped " + what + " are listed.");
        return "";
    }
    return folder;
}

// The user's names first, as many as leave room for every shipped name
// they do not take; the shipped ones after them
static void scan(const char *list, const char *what, char names[][MAP_NAME], bool mine[], int &count,
                 int &left_out)
{
    ListWalk user, shipped;
    std::string folder = user_list_folder(list, what);
    if (!folder.empty())
    {
        user.prefix = folder + "/";
        for_each_file_ex((user.prefix + "*").c_str(), FA_DIREC, FA_HIDDEN, name_entry, &user);
    }
    shipped.prefix = std::string(list) + "/";
    for_each_file_ex((shipped.prefix + "*").c_str(), FA_DIREC, FA_HIDDEN, name_entry, &shipped);
    sort_names(user.names);
    sort_names(shipped.names);

    // the shipped names not among the first kept of the user's
    auto shipped_left = [&](size_t kept) {
        std::vector<std::string> left;
        for (const std::string &n : shipped.names)
            if (std::find(user.names.begin(), user.names.begin() + kept, n) == user.names.begin() + kept)
                left.push_back(n);
        return left;
    };
    size_t kept = user.names.size();
    std::vector<std::string> rest = shipped_left(kept);
    // a shipped name freed by leaving out the user's of the same name takes
    // a place again: one fewer of the user's, until all fit
    while (kept > 0 && kept + rest.size() > MAX_MAPS)
    {
        kept = rest.size() >= MAX_MAPS ? 0 : std::min(kept - 1, (size_t)MAX_MAPS - rest.size());
        rest = shipped_left(kept);
    }
    left_out = (int)(user.names.size() - kept);

    count = 0;
    for (size_t i = 0; i < kept; i++)
    {
        copy_text(names[count], MAP_NAME, user.names[i]);
        mine[count++] = true;
    }
    for (size_t i = 0; i < rest.size() && count < MAX_MAPS; i++)
    {
        copy_text(names[count], MAP_NAME, rest[i]);
        mine[count++] = false;
    }
    for (int i = count; i < MAX_MAPS; i++)
        mine[i] = false;
}

void perform_search_for_maps()
{
    scan("Maps", "missions", MAPS, MAPS_MINE, MAPSNB, MAPS_LEFT_OUT);
}

void perform_search_for_campaigns()
{
    scan("Campaigns", "campaigns", CAMPAIGNS, CAMPAIGNS_MINE, CAMPAIGNSNB, CAMPAIGNS_LEFT_OUT);
}

static std::string listed_folder(const char *list, const char *name, bool mine)
{
    std::string folder = std::string(list) + "/" + name + "/";
    return mine ? sys_data_folder() + "/" + folder : folder;
}

std::string listed_map_folder(int i)
{
    return listed_folder("Maps", MAPS[i], MAPS_MINE[i]);
}

std::string listed_campaign_folder(int i)
{
    return listed_folder("Campaigns", CAMPAIGNS[i], CAMPAIGNS_MINE[i]);
}

std::string content_folder(const std::string &name)
{
    static const char *const lists[][2] = {{"Maps", "missions"}, {"Campaigns", "campaigns"}};
    for (const auto &l : lists)
    {
        size_t n = strlen(l[0]);
        if (name.compare(0, n, l[0]) != 0 || name.size() <= n || name[n] != '/')
            continue;
        // the entry of the list: the name's next part
        size_t end = name.find('/', n + 1);
        std::string entry = name.substr(n + 1, end == std::string::npos ? std::string::npos : end - n - 1);
        if (entry.empty() || entry[0] == '.' || entry.size() > MAP_NAME - 1)
            return name; // a name no list holds
        std::string user = user_list_folder(l[0], l[1]);
        if (!user.empty() && is_folder((user + "/" + entry).c_str()))
            return user + name.substr(n);
        return name;
    }
    return name;
}

/*
==============================================================================

CAMPAIGNS

==============================================================================
*/

static bool mission_folder_there(const std::string &folder)
{
    return is_folder(folder.c_str());
}

// the mission being played, as the lists name it: the campaign's name and
// its number
static void name_campaign_mission()
{
    std::string name;
    if (CAMPAIGN_NAME[0])
        name = std::string(CAMPAIGN_NAME) + "/" + std::to_string(CAMPAIGN_CMAP);
    copy_text(MISSION_NAME, sizeof MISSION_NAME, name);
}

int play_mission(BITMAP *from, BITMAP *to)
{
    if (Load_mission(from, to, MISSION_PATH))
        return 1;
    if (IN_CAMPAIGN)
    {
        // left for the menu: the campaign waits there at this mission
        copy_text(CAMPAIGN_KEPT, sizeof CAMPAIGN_KEPT, CAMPAIGN_PATH);
        IN_CAMPAIGN = false;
    }
    return 0;
}

int Load_campaign(int first)
{
    if (CAMPAIGN_KEPT[0] && !strcmp(CAMPAIGN_KEPT, CAMPAIGN_PATH))
    {
        CAMPAIGN_KEPT[0] = 0;
        IN_CAMPAIGN = true;
        name_campaign_mission(); // the menu's map had none
        return play_mission(BACKBUFFER2, BACKBUFFER);
    }
    CAMPAIGN_KEPT[0] = 0;
    CAMPAIGN_CMAP = 0;
    FILE *f = dk_fopen(std::string(CAMPAIGN_PATH) + "campaign.info", "rb");
    CAMPAIGN_MAPNB = atoi(read_uncommented(f).c_str()); // a missing file reads 0
    if (f)
        fclose(f);

    IN_CAMPAIGN = mission_folder_there(std::string(CAMPAIGN_PATH) + "0/");
    if (!IN_CAMPAIGN)
        return 0; // no mission at all: over before it began
    std::string at = std::string(CAMPAIGN_PATH) + std::to_string(first) + "/";
    if (first < 0 || (first > 0 && first >= CAMPAIGN_MAPNB) || !mission_folder_there(at))
        first = 0;
    CAMPAIGN_CMAP = first;
    name_campaign_mission();
    copy_text(MISSION_PATH, sizeof MISSION_PATH, std::string(CAMPAIGN_PATH) + std::to_string(first) + "/");
    return play_mission(BACKBUFFER2, BACKBUFFER);
}

int next_campaign_mission()
{
    if (!IN_CAMPAIGN)
        return 0;
    // the campaign folder already ends in "/": the double separator is
    // one folder separator to the file system
    std::string next = std::string(CAMPAIGN_PATH) + "/" + std::to_string(CAMPAIGN_CMAP + 1) + "/";
    // over after its last mission, or at its first missing folder, whatever
    // campaign.info counts
    if (CAMPAIGN_CMAP + 1 >= CAMPAIGN_MAPNB || !mission_folder_there(next))
    {
        IN_CAMPAIGN = false;
        return 0;
    }
    CAMPAIGN_CMAP++;
    name_campaign_mission();
    copy_text(MISSION_PATH, sizeof MISSION_PATH, next);
    return play_mission(BACKBUFFER, BACKBUFFER2);
}

int wrapi(int value, int min, int max)
{
    if (value < min || max < min) // an empty range keeps to its bottom
        return min;
    if (value > max)
        return max;
    return value;
}
