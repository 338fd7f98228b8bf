// camp.cpp -- missions and campaigns.
//
// A mission folder holds "mission.bri", "mission.dbri" and "map.zkm".
// "Maps/" holds single missions; "Campaigns/" holds campaigns, each with a
// "campaign.info" (the number of missions) and the missions in folders
// "0/", "1/", ... played in that order.
#include "game/camp.h"

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/dkfile.h"
#include "platform/sysclock.h"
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
char CAMPAIGNS[MAX_MAPS][MAP_NAME];
int CAMPAIGNSNB;

int (*briefing_key_waiting)(void) = keypressed;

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

static bool mission_won()
{
    return MISSION_COMPLETE == 0 && player.alive && check_finish();
}

void draw_debriefing(BITMAP *bmp)
{
    clear_to_color(bmp, makecol(255, 255, 255));
    if (mission_won())
        draw_rows(bmp, DEBRIEFING);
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

void Load_mission(BITMAP *from, BITMAP *to, const char *path)
{
    kill_all_GNMEs();
    read_lines(BRIEFING, std::string(path) + "mission.bri");
    read_lines(DEBRIEFING, std::string(path) + "mission.dbri");
    Load_Ship(player, "capsule");
    load_map(std::string(path) + "map.zkm");

    clear_keybuf();
    CAMERA_POSITION = 0;
    bool transition = false;
    // paced like play: the wipe takes its 3.3 seconds on any machine
    TEMPO = sys_clock_ms() / CLOCKS_PER_MSEC;
    while (!briefing_key_waiting() && !sys_close_requested)
    {
        pace_frame();
        draw_briefing(to);
        show_wiped(from, to, transition);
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
        draw_debriefing(to);
        // only the main Enter key; the page of this pass is not shown
        if (key[KEY_ENTER] || sys_close_requested)
            return;
        show_wiped(from, to, transition);
    }
}

int mission_outcome()
{
    if (MISSION_COMPLETE != 0)
        return player.alive ? 0 : 1;
    return player.alive && check_finish() ? 2 : 0;
}

/*
==============================================================================

MISSION AND CAMPAIGN LISTS

The directory walk gives "Maps/" + name (or "Campaigns/" + name) for each
folder that is not hidden, in the order the file system lists them.

==============================================================================
*/

// stores the name after prefix, cut to 15 characters; 1 ends the walk
static int name_entry(const char *filename, const char *prefix, char names[][MAP_NAME], int &count,
                      const char *overload)
{
    if (count > MAX_MAPS - 1)
    {
        allegro_message("%s", overload);
        return 1;
    }
    size_t n = strlen(prefix);
    if (strncmp(filename, prefix, n) != 0)
        return 0; // the walk only gives names under prefix
    const char *name = filename + n;
    if (!strcmp(name, "..") || !strcmp(name, "."))
        return 0;
    strncpy(names[count], name, MAP_NAME - 1);
    names[count][MAP_NAME - 1] = 0;
    count++;
    return 0;
}

int name_maps(const char *filename, int, void *)
{
    return name_entry(filename, "Maps/", MAPS, MAPSNB, "MAP OVERLOAD!!!");
}

int name_campaigns(const char *filename, int, void *)
{
    return name_entry(filename, "Campaigns/", CAMPAIGNS, CAMPAIGNSNB, "CAMPAIGN OVERLOAD!!!");
}

void perform_search_for_maps()
{
    MAPSNB = 0;
    for_each_file_ex("Maps/*", FA_DIREC, FA_HIDDEN, name_maps, nullptr);
}

void perform_search_for_campaigns()
{
    CAMPAIGNSNB = 0;
    for_each_file_ex("Campaigns/*", FA_DIREC, FA_HIDDEN, name_campaigns, nullptr);
}

/*
==============================================================================

CAMPAIGNS

==============================================================================
*/

void Load_campaign()
{
    CAMPAIGN_CMAP = 0;
    IN_CAMPAIGN = true;
    FILE *f = dk_fopen(std::string(CAMPAIGN_PATH) + "campaign.info", "rb");
    CAMPAIGN_MAPNB = atoi(read_uncommented(f).c_str()); // a missing file reads 0
    if (f)
        fclose(f);

    copy_text(MISSION_PATH, sizeof MISSION_PATH, std::string(CAMPAIGN_PATH) + "0/");
    Load_mission(BACKBUFFER2, BACKBUFFER, MISSION_PATH);
}

int next_campaign_mission()
{
    if (!IN_CAMPAIGN)
        return 0;
    CAMPAIGN_CMAP++;
    if (CAMPAIGN_CMAP >= CAMPAIGN_MAPNB)
    {
        IN_CAMPAIGN = false; // the campaign is over
        return 0;
    }
    // the campaign folder already ends in "/": the double separator is
    // one folder separator to the file system
    copy_text(MISSION_PATH, sizeof MISSION_PATH,
              std::string(CAMPAIGN_PATH) + "/" + std::to_string(CAMPAIGN_CMAP) + "/");
    Load_mission(BACKBUFFER, BACKBUFFER2, MISSION_PATH);
    return 1;
}

int wrapi(int value, int min, int max)
{
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}
