// camp.cpp -- mission and campaign state.
#include "camp.h"

double PLAYER_START[2];
double PLAYER_FINISH[2];
int MISSION_COMPLETE;
std::string BRIEFING[BRIEFING_LINES];
std::string DEBRIEFING[BRIEFING_LINES];
std::string MISSION_PATH;
bool IN_CAMPAIGN;
std::string CAMPAIGN_PATH;
int CAMPAIGN_MAPNB;
int CAMPAIGN_CMAP;
// Up to MAX_MAPS (100) names, each in a fixed 16-byte row; CAMPAIGNS below has the same shape.
char MAPS[MAX_MAPS][MAP_NAME];
int MAPSNB;
char CAMPAIGNS[MAX_MAPS][MAP_NAME];
int CAMPAIGNSNB;
