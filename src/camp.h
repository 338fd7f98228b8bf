// camp.h -- missions and campaigns: start and goal, objectives, briefings,
// the mission and campaign lists.
#ifndef CAMP_H
#define CAMP_H

#include <string>

#define BRIEFING_LINES 16
#define MAX_MAPS 100
#define MAP_NAME 16

extern double PLAYER_START[2];
extern double PLAYER_FINISH[2];
extern int MISSION_COMPLETE; // objectives still standing
extern std::string BRIEFING[BRIEFING_LINES];
extern std::string DEBRIEFING[BRIEFING_LINES];
extern std::string MISSION_PATH;
extern bool IN_CAMPAIGN;
extern std::string CAMPAIGN_PATH;
extern int CAMPAIGN_MAPNB;
extern int CAMPAIGN_CMAP;
extern char MAPS[MAX_MAPS][MAP_NAME];
extern int MAPSNB;
extern char CAMPAIGNS[MAX_MAPS][MAP_NAME];
extern int CAMPAIGNSNB;

#endif
