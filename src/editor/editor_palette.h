// editor_palette.h -- the editor's palette of enemy types (one record of
// every type folder, read once at start-up) and its drawing of the enemies
// placed in the map.
#ifndef EDITOR_PALETTE_H
#define EDITOR_PALETTE_H

#include <string>

#include "nmetypedef.h"

struct BITMAP;

#define PALETTE_MAX 100 // type folders past the hundredth are left out

extern ground_nme GROUND_NMES_DATABASE[PALETTE_MAX];
extern int ENNB;     // palette entries filled
extern int LAST_NME; // index of the last entry, ENNB - 1 (-1 when empty)
extern int SELECTED_GNME_TYPE; // palette entry the enemy mode places
extern int SELECTED_GNME;      // slot of GROUND_NMES being edited

// walks "wiredata/gnmes/*" and fills the palette, sorted by type name
void load_all_gnmes();
// the walk's callback: one entry of the enemy folder; always 0
int load_nme(const char *filename, int attrib, void *param);
// reads one type folder into palette entry ENNB and counts it; the folder
// is name + "\" (pathable 0) or "wiredata\gnmes\" + name + "\"
void load_genemy_data(const std::string &name, double position, int pathable, int index);

// every placed enemy in view, standing still on the ground line
void draw_gnmes(BITMAP *bmp);

// retires every enemy slot, and in the editor every palette entry too
void kill_all_GNMEs_editor();

#endif
