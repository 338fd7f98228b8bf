// editor_palette.cpp -- the palette of enemy types and the still drawing of
// placed enemies.
//
// A palette entry is read from its type folder as a spawn reads it, but
// into the palette table: no wreck velocities, alive, at position 0, with
// an empty route and no objective flag.  Placing an enemy copies an entry
// into a slot of GROUND_NMES, and so does loading a map, by type name: an
// enemy whose type the palette cannot place keeps its name, so the map
// loses nothing it names.
#include "editor/editor_palette.h"

#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "drawing/pages.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/alfont.h"

ground_nme GROUND_NMES_DATABASE[PALETTE_MAX];
int ENNB;
int LAST_NME = -1;
int SELECTED_GNME_TYPE;
int SELECTED_GNME;

#define GNME_FOLDER "wiredata/gnmes/"
#define DRAW_LEFT 50   // enemies are drawn from 50 columns left of the view
#define DRAW_RIGHT 1074 // to 50 columns right of it
#define REPORT_NAMES 4  // unknown type names the status line lists

static std::string folders[PALETTE_MAX]; // the folder each entry was read from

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
    size_t slash = name.find_last_of("/\\");
    folders[ENNB] = pathable || slash == std::string::npos ? name : name.substr(slash + 1);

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

/*
==============================================================================

WHAT A MAP CAN KEEP

==============================================================================
*/

const char *palette_refusal(int k, bool brief)
{
    if (k < 0 || k >= ENNB || k >= PALETTE_MAX)
        return brief ? "no such type" : "there is no such type";
    const char *name = GROUND_NMES_DATABASE[k].name;
    if (!name[0])
        return brief ? "no type name" : "it has no type name (its data.nme is missing or empty)";
    if (std::strlen(name) > MAP_NAME_FIELD)
        return brief ? "name over 8 bytes" : "its type name is longer than the 8 bytes a map keeps";
    if (folders[k] != name)
        return brief ? "name is not its folder" : "its type name is not its folder's, so the game would not find it";
    return nullptr;
}

int palette_find(const char *name)
{
    for (int k = 0; k < ENNB && k < PALETTE_MAX; k++)
        if (!std::strcmp(GROUND_NMES_DATABASE[k].name, name) && !palette_refusal(k, true))
            return k;
    return -1;
}

void palette_spawn(const char *name, double position, int slot)
{
    if (slot < 0 || slot >= MAX_GNMES)
        return;
    ground_nme &nme = GROUND_NMES[slot];
    int k = palette_find(name);
    if (k >= 0)
        copy_ground_nme(GROUND_NMES_DATABASE[k], nme);
    else
    {
        nme = ground_nme{};
        copy_text(nme.name, sizeof nme.name, name);
    }
    nme.alive = true;
    nme.dead = false;
    nme.position = position;
    nme.current_waypoint = 0;
}

std::string unknown_types_report()
{
    int count = 0;
    std::vector<std::string> names;
    for (int i = 0; i < MAX_GNMES; i++)
    {
        const ground_nme &nme = GROUND_NMES[i];
        if (!nme.alive || palette_find(nme.name) >= 0)
            continue;
        count++;
        std::string name = nme.name[0] ? nme.name : "(no name)";
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    if (!count)
        return "";
    std::string text = std::to_string(count) + (count == 1 ? " enemy" : " enemies") +
                       " of unknown types kept by name: ";
    for (size_t i = 0; i < names.size() && i <= REPORT_NAMES; i++)
        text += (i ? ", " : "") + (i < REPORT_NAMES ? names[i] : std::string("..."));
    return text;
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
        if (nme.graph.vertnb > 0)
            drelk_shape_inv(bmp, nme.graph, x, g);
        else // a type the editor cannot show: its name and a question mark
            center_drelk_text(bmp, DKFONTSM, (std::string(nme.name) + "?").c_str(), x, g - 24);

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
