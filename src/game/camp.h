// camp.h -- missions and campaigns: loading a mission with its briefing,
// the goal test, the debriefing and its outcome, the mission and campaign
// lists, and the campaign's march from one mission to the next.
#ifndef CAMP_H
#define CAMP_H

#include <string>

struct BITMAP;

#define BRIEFING_LINES 16
#define BRIEFING_CHARS 1024 // one line of a text file and its NUL
#define MAX_MAPS 1000 // entries a list holds (each list: about 130 KB with its notes)
#define MAP_NAME 16
#define MISSION_PATH_CHARS 1024

// The start, the goal and the objectives left belong to the map
// (maps/cavedata.h).  Texts are fixed arrays: a copy is one plain copy.
extern char BRIEFING[BRIEFING_LINES][BRIEFING_CHARS];
extern char DEBRIEFING[BRIEFING_LINES][BRIEFING_CHARS];
extern char MISSION_PATH[MISSION_PATH_CHARS]; // folder of the mission, ending in "/"
extern bool IN_CAMPAIGN;
extern char CAMPAIGN_PATH[MISSION_PATH_CHARS]; // folder of the campaign, ending in "/"
extern int CAMPAIGN_MAPNB; // missions in the campaign
extern int CAMPAIGN_CMAP;  // the one being played, from 0
// the mission as the lists name it ("Maps/Doodle", "Campaigns/Sketchbook/2"),
// empty when the menu's own map is flown; the campaign's ("Campaigns/
// Sketchbook")
extern char MISSION_NAME[MISSION_PATH_CHARS];
extern char CAMPAIGN_NAME[MISSION_PATH_CHARS];
// what the debriefing of a won mission says of its time (game/progress.h),
// under the mission's own lines; empty lines show nothing
#define DEBRIEF_RESULT_LINES 2
extern char DEBRIEF_RESULT[DEBRIEF_RESULT_LINES][BRIEFING_CHARS];
extern char MAPS[MAX_MAPS][MAP_NAME];      // single-mission folders found
extern int MAPSNB;
extern bool MAPS_MINE[MAX_MAPS];           // the entry is in the user's own folder
extern char CAMPAIGNS[MAX_MAPS][MAP_NAME]; // campaign folders found
extern int CAMPAIGNSNB;
extern bool CAMPAIGNS_MINE[MAX_MAPS];
// the user's own entries a scan found past what its list holds, left out
// (the list page says how many); the shipped entries always have room
extern int MAPS_LEFT_OUT;
extern int CAMPAIGNS_LEFT_OUT;

// Reads the mission's texts, reloads the aircraft and the mission's map and
// puts the camera at its start: the mission ready to be flown.
void load_mission_data(const char *path);

// load_mission_data, then the briefing, wiped in over from.  Only a key
// pressed after the page is fully shown ends it: keys held from before (and
// the desktop's repeats of them) are not answers.  1: play the mission;
// 0: Escape (or the window closed), the player goes back to the menu.
int Load_mission(BITMAP *from, BITMAP *to, const char *path);

// 1 when the aircraft is strictly inside the goal circle
int check_finish();

// Shows the debriefing (or "MISSION FAILED!") until the main Enter key is
// held.
void debrief(BITMAP *from, BITMAP *to);

// every objective down, the aircraft alive and at the goal
bool mission_won();

// what follows a mission: 0 the menu, 1 retry it (the aircraft was
// destroyed, whatever it had done before), 2 it was won
int mission_outcome();

// the pages of the briefing and the debriefing, as one pass draws them
void draw_briefing(BITMAP *bmp);
void draw_debriefing(BITMAP *bmp);

// The two folder scans.  A folder is listed only under a name that leads
// back to it: at most 15 bytes of UTF-8 (a longer name would be cut, and
// the library writes "^" for bytes that are not UTF-8, which then names no
// folder); any other is left out.
//
// Each list holds the user's own folders first ("Maps/" and "Campaigns/" of
// $XDG_DATA_HOME/davovaz, marked in MAPS_MINE and CAMPAIGNS_MINE), then the
// data folder's, each group in natural order (list_order); a name in both
// is listed once, the user's.  When the user's folders hold more than the
// list has room for beside the shipped entries, the user's last ones in
// that order are left out and counted (MAPS_LEFT_OUT, CAMPAIGNS_LEFT_OUT).
// A user's list folder that is there but cannot be opened is said once
// (sys_say_once) and the shipped entries alone are listed.
void perform_search_for_maps();
void perform_search_for_campaigns();

// The order of the lists: letters without regard to case (then with it),
// a run of digits by its number, so "Mission 2" comes before "Mission 10"
// and "map9" before "Map10".  <0, 0 or >0 as a stands before, with or
// after b.
int list_order(const char *a, const char *b);

// the folder list entry i stands for, ending in "/": "Maps/" + name + "/"
// (or "Campaigns/" ...) in the data folder, or the same in the user's
std::string listed_map_folder(int i);
std::string listed_campaign_folder(int i);

// The folder a name relative to the lists leads to, as the lists choose:
// "Maps/Doodle/" or "Campaigns/Sketchbook/2/" is taken from the user's
// folder when the lists take that entry ("Maps/Doodle", "Campaigns/
// Sketchbook") from there, else from the data folder; any other name is
// the data folder's.  Replays name their missions so.
std::string content_folder(const std::string &name);

// Starts the campaign in CAMPAIGN_PATH (named CAMPAIGN_NAME) at its mission
// first (its first when that folder is not there), or, when it is
// CAMPAIGN_KEPT, at the mission whose briefing was left.  1: play; 0: back
// to the menu (the briefing was left, or the campaign has no mission folder
// "0/").
int Load_campaign(int first = 0);

// After a won mission: in a campaign whose next mission folder is there
// (counted by campaign.info, and present: the campaign ends at its first
// missing folder), loads it and shows its briefing.  1: play it; 0: the
// campaign is over, or its briefing was left for the menu.
int next_campaign_mission();

// The mission in MISSION_PATH with its briefing, wiped in over from: the
// retry, and every mission of a campaign.  A campaign mission's briefing
// left with Escape keeps the campaign's place (CAMPAIGN_KEPT).  1: play it;
// 0: back to the menu.
int play_mission(BITMAP *from, BITMAP *to);

// the folder of a campaign one of whose briefings was left with Escape
// for the menu, empty when none: MISSION_PATH and the campaign's mission
// and count stay as they were, and Load_campaign of this folder goes back
// to that briefing.  Starting any other mission or campaign forgets it
extern char CAMPAIGN_KEPT[MISSION_PATH_CHARS];

// min below min, max above max, else value
int wrapi(int value, int min, int max);

// the next key waiting in the keyboard buffer, taken out of it: its
// scancode, -1 for a key without one, 0 when none is waiting.  The briefing
// asks once a pass; the tests answer it themselves
extern int (*briefing_key_waiting)(void);

// called once a pass of the briefing, the debriefing, the title screens
// and the menu between missions, before they look at the keys: the tests
// press and let go of keys there, and see what the pass before drew (null
// in the game)
extern void (*page_pass_hook)(void);

#endif
