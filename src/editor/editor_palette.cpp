// editor_palette.cpp -- the palette of enemy types and the still drawing of
// placed enemies.
//
// A palette entry is read from its type folder as a spawn reads it, but
// into the palette table: no wreck velocities, alive, at position 0, with
// an empty route and no objective flag.  Placing an enemy copies an entry
// into a slot of GROUND_NMES.
#include "editor/editor_palette.h"

#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "maps/cavedata.h"
#include "nmes.h"

ground_nme GROUND_NMES_DATABASE[PALETTE_MAX];
int ENNB;
int LAST_NME = -1;
int SELECTED_GNME_TYPE;
int SELECTED_GNME;

#define GNME_FOLDER "wiredata/gnmes/"
#define DRAW_LEFT 50   // enemies are drawn from 50 columns left of the view
#define DRAW_RIGHT 1074 // to 50 columns right of it

/*
==============================================================================

LOADING

==============================================================================
*/

void load_genemy_data(const std::string &name, double position, int pathable, int)
{
    if (ENNB < 0 || ENNB >= PALETTE_MAX)
        return;
    ground_nme &nme = GROUND_NMES_DATABASE[ENNB];
    std::string folder = pathable ? "wiredata\\gnmes\\" + name + "\\" : name + "\\";

    load_gnme_type(nme, folder);
    load_gnme_outline(nme, folder);
    calculate_shape_collision_data(nme.graph);

    nme.alive = true;
    nme.position = position;
    clear_waypoints(nme.waypoints);
    nme.istarget = false;
    ENNB++;
}

int load_nme(const char *filename, int, void *)
{
    const char *base = std::strrchr(filename, '/');
    base = base ? base + 1 : filename;
    if (!std::strcmp(base, ".") || !std::strcmp(base, ".."))
        return 0;
    load_genemy_data(filename, 0.0, 0, -1);
    return 0;
}

void load_all_gnmes()
{
    // in the order the file system lists the folders
    for_each_file_ex(GNME_FOLDER "*", FA_DIREC, FA_HIDDEN, load_nme, nullptr);

    SELECTED_GNME_TYPE = 0;
    SELECTED_GNME = 0;
    LAST_NME = ENNB - 1;
}

void kill_all_GNMEs_editor()
{
    kill_all_GNMEs();
    for (int i = 0; i < PALETTE_MAX; i++)
        GROUND_NMES_DATABASE[i].alive = false;
}

/*
==============================================================================

DRAWING

==============================================================================
*/

void draw_gnmes(BITMAP *bmp)
{
    for (int i = 0; i < MAX_GNMES; i++)
    {
        const ground_nme &nme = GROUND_NMES[i];
        if (!nme.alive)
            continue;
        if (!(CAMERA_POSITION - DRAW_LEFT < nme.position && nme.position < CAMERA_POSITION + DRAW_RIGHT))
            continue;

        int x = (int)(nme.position - CAMERA_POSITION);
        int g = GROUND[terrain_col(nme.position)];
        drelk_shape_inv(bmp, nme.graph, x, g);

        if (nme.armed)
        {
            const TURRET &t = nme.turret;
            int x0 = (int)(nme.position - CAMERA_POSITION + t.turret_position_x);
            int y0 = (int)(g - t.turret_position_y);
            int x1 = x0 + (int)(std::cos(t.turret_angle) * t.turret_size);
            int y1 = y0 + (int)(std::sin(t.turret_angle) * t.turret_size);
            drelk_lines(bmp, x0, y0, x1, y1, 1);
        }
    }
}
