// camp.h -- missions and campaigns: loading a mission with its briefing,
// the goal test, the debriefing and its outcome, the mission and campaign
// lists, and the campaign's march from one mission to the next.
#ifndef CAMP_H
#define CAMP_H

struct BITMAP;

#define BRIEFING_LINES 16
#define BRIEFING_CHARS 1024 // one line of a text file and its NUL
#define MAX_MAPS 100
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
extern char MAPS[MAX_MAPS][MAP_NAME];      // single-mission folders found
extern int MAPSNB;
extern char CAMPAIGNS[MAX_MAPS][MAP_NAME]; // campaign folders found
extern int CAMPAIGNSNB;

// Reads the mission's texts, reloads the aircraft and the mission's map,
// then shows the briefing, wiped in over from, until a key is pressed.
void Load_mission(BITMAP *from, BITMAP *to, const char *path);

// 1 when the aircraft is strictly inside the goal circle
int check_finish();

// Shows the debriefing (or "MISSION FAILED!") until the main Enter key is
// held.
void debrief(BITMAP *from, BITMAP *to);

// what follows a mission: 0 the menu, 1 retry it, 2 it was won
int mission_outcome();

// the pages of the briefing and the debriefing, as one pass draws them
void draw_briefing(BITMAP *bmp);
void draw_debriefing(BITMAP *bmp);

// the two folder scans and their directory-walk callbacks
void perform_search_for_maps();
void perform_search_for_campaigns();
int name_maps(const char *filename, int attrib, void *param);
int name_campaigns(const char *filename, int attrib, void *param);

// starts the campaign in CAMPAIGN_PATH at its first mission
void Load_campaign();

// after a won mission: in a campaign with missions left, loads the next
// one and returns 1; otherwise the campaign is over (0)
int next_campaign_mission();

// min below min, max above max, else value
int wrapi(int value, int min, int max);

// what the briefing waits for: a key in the keyboard buffer (keypressed);
// the tests answer it themselves
extern int (*briefing_key_waiting)(void);

#endif
