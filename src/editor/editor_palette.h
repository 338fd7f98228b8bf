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

// A map keeps 8 bytes of a type name and the game finds the type's folder
// by that name, so an entry with a longer name, no name, or a name that is
// not its folder's cannot be placed.  Why entry k cannot be placed: a
// sentence for the status line (brief false) or a few words for the panel;
// null when it can be placed.
const char *palette_refusal(int k, bool brief);

// the placeable entry of that type name, or -1
int palette_find(const char *name);
// the map loader's spawn (map_spawn_fn): a copy of the palette entry of
// that name; a type the palette cannot place keeps its name and place, with
// no outline and no gun, so saving writes it back unchanged
void palette_spawn(const char *name, double position, int slot);
// the enemies placed whose type the palette cannot place, for the status
// line: "" when there are none
std::string unknown_types_report();

// every placed enemy in view, standing still on the ground line; one
// without an outline shows its type name instead
void draw_gnmes(BITMAP *bmp);

// retires every enemy slot, and in the editor every palette entry too
void kill_all_GNMEs_editor();

#endif
