// camp.h -- missions and campaigns: start and goal, objectives, briefings,
// the mission and campaign lists.
#ifndef CAMP_H
#define CAMP_H

#define BRIEFING_LINES 16
#define BRIEFING_CHARS 1024 // one line of a text file and its NUL
#define MAX_MAPS 100
#define MAP_NAME 16
#define MISSION_PATH_CHARS 1024

// The start, the goal and the objectives left belong to the map
// (maps/cavedata.h).  Texts are fixed arrays: a copy is one plain copy.
extern char BRIEFING[BRIEFING_LINES][BRIEFING_CHARS];
extern char DEBRIEFING[BRIEFING_LINES][BRIEFING_CHARS];
extern char MISSION_PATH[MISSION_PATH_CHARS];
extern bool IN_CAMPAIGN;
extern char CAMPAIGN_PATH[MISSION_PATH_CHARS];
extern int CAMPAIGN_MAPNB;
extern int CAMPAIGN_CMAP;
extern char MAPS[MAX_MAPS][MAP_NAME];
extern int MAPSNB;
extern char CAMPAIGNS[MAX_MAPS][MAP_NAME];
extern int CAMPAIGNSNB;

#endif
