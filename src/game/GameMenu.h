// GameMenu.h -- the menu over the live map, its hand-drawn buttons, and the
// state between missions: title screens, retry, the next campaign mission.
#ifndef GAMEMENU_H
#define GAMEMENU_H

struct BITMAP;

// what the menu asks for: 0 main page, 1 single-mission list, 2 campaign
// list, 3 leave the game, 4 a mission is loaded and play begins
#define MENU_MAIN 0
#define MENU_MAPS 1
#define MENU_CAMPAIGNS 2
#define MENU_LEAVE 3
#define MENU_PLAY 4

#define MENU_LIST_ROWS 5 // list entries shown at once

extern int MENUMODE;
extern int MENU_PAGE;     // first list entry shown
extern bool INTRO_PLAYED; // the title screens have been shown
extern int randx, randy;  // this frame's pencil scribble
extern int tdir;          // the camera pan: +1 right, -1 left

// a button centred on (x, y); 1 while the left mouse button is held on it
int drelk_button(BITMAP *bmp, int x, int y, const char *string);

// one frame of the menu on bmp, carrying out what is clicked in it
void draw_menu(BITMAP *bmp);

// the camera's slow pan behind the menu, one frame of it
void menu_camera_pan();

// The state between missions.  restart_mission is the outcome of the last
// one: 0 the menu, 1 retry MISSION_PATH, 2 won (the next campaign mission,
// or the menu).  Returns with MENUMODE 4 (play), 3 (leave), or with the key
// 2 held (play on the map in memory).
void Main_Intro(int restart_mission);

#endif
