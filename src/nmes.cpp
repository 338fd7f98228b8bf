// nmes.cpp -- ground enemies: the table, type files and spawning, which
// both programs share.
//
// An enemy stands with its foot on the ground line GROUND[position]; its
// outline is stored with y upwards.
#include "nmes.h"

#include <allegro.h>

#include <cstdlib>

#include "drawing/camera.h"
#include "drawing/pages.h"
#include "platform/dkfile.h"

ground_nme GROUND_NMES[MAX_GNMES];
#define ROUTE_STOPS 10 // entries the map and the editor write

/*
==============================================================================

TYPE FILES

"data.nme" holds 25 values, one a line; comment lines ("//" at the start)
may sit anywhere.  Numbers are the leading number of their line, so a line
may carry a remark after it; the name on line 1 is taken whole.

==============================================================================
*/

void load_gnme_type(ground_nme &nme, const std::string &folder)
{
    // a missing file reads as empty lines: every value 0, the name empty
    FILE *f = dk_fopen(folder + "data.nme", "rb");
    TURRET &t = nme.turret;

    copy_text(nme.name, sizeof nme.name, read_uncommented(f));
    nme.life = (short)line_int(read_uncommented(f));
    nme.mobile = line_int(read_uncommented(f)) != 0;
    nme.speed = line_double(read_uncommented(f));
    nme.range = line_double(read_uncommented(f));
    nme.armed = line_int(read_uncommented(f)) != 0;
    t.turret_position_x = line_double(read_uncommented(f));
    t.turret_position_y = line_double(read_uncommented(f));
    t.turret_size = line_double(read_uncommented(f));
    t.turret_middle_angle = line_double(read_uncommented(f));
    t.turret_speed = line_double(read_uncommented(f));
    t.turret_freedom = line_double(read_uncommented(f));
    t.bdamtype = (short)line_int(read_uncommented(f));
    t.blife = (short)line_int(read_uncommented(f));
    t.bdamage = (short)line_int(read_uncommented(f));
    t.bmax_height = (double)line_int(read_uncommented(f)); // a whole number
    t.bblast_radius = line_double(read_uncommented(f));
    t.bspeed = line_double(read_uncommented(f));
    t.firing_rate = (unsigned short)line_int(read_uncommented(f));
    t.bex_speed = line_double(read_uncommented(f));
    t.angle_error = line_double(read_uncommented(f));
    t.speed_error = line_double(read_uncommented(f));
    t.height_error = line_double(read_uncommented(f));
    nme.blowupradius = line_double(read_uncommented(f));
    nme.blowupspeed = line_double(read_uncommented(f));

    if (f)
        std::fclose(f);
}

/*
==============================================================================

SPAWNING AND TABLE SERVICES

==============================================================================
*/

// the outline of a type folder; a refused file (too many or a negative
// number of points) leaves the enemy without an outline, a missing one
// keeps whatever the slot held
void load_gnme_outline(ground_nme &nme, const std::string &folder)
{
    Shape &g = nme.graph;
    if (Load_WireData(&g.vertnb, g.X, g.Y, folder) != 0)
    {
        allegro_message("Can't Load Enemy mesh.2d,You should try getting one =P");
        FILE *f = dk_fopen(folder + "mesh.2d", "rb");
        if (f)
        {
            std::fclose(f);
            g.vertnb = 0;
        }
    }
}

void create_genemy_game(const std::string &name, double position, int pathable, int index)
{
    int s = index;
    if (s < 0)
    {
        s = free_gnme();
        if (s < 0)
        {
            allegro_message("Enemie overload error");
            return;
        }
    }
    if (s >= MAX_GNMES)
        return; // a slot the table does not have

    ground_nme &nme = GROUND_NMES[s];
    std::string folder = pathable ? "wiredata\\gnmes\\" + name + "\\" : name + "\\";

    load_gnme_type(nme, folder);
    load_gnme_outline(nme, folder);
    calculate_shape_collision_data(nme.graph);

    // every point, the closing copy included, first flies up at 3.0 or 3.1
    for (int v = 0; v <= nme.graph.vertnb; v++)
    {
        nme.graph.CY[v] = 3 + (double)(rand() % 2) / 10;
        nme.graph.CX[v] = 0;
    }

    nme.alive = true;
    nme.dead = false;
    nme.position = position;
    nme.current_waypoint = 0;
}

int free_gnme()
{
    for (int i = 0; i < MAX_GNMES; i++)
        if (!GROUND_NMES[i].alive)
            return i;
    return -1;
}

void kill_all_GNMEs()
{
    for (int i = 0; i < MAX_GNMES; i++)
    {
        GROUND_NMES[i].alive = false;
        GROUND_NMES[i].dead = true;
        GROUND_NMES[i].istarget = false;
    }
}

void clear_waypoints(Waypoint *first)
{
    if (!first)
        return;
    for (int i = 0; i < ROUTE_STOPS; i++)
    {
        first[i].px = -1.0;
        first[i].wait = 0;
    }
}

void copy_ground_nme(const ground_nme &from, ground_nme &to)
{
    to = from;
}

#define GNME_VIEW_MARGIN 50 // columns either side of the view

int gnme_on_screen(const ground_nme &nme)
{
    if (CAMERA_POSITION - GNME_VIEW_MARGIN < nme.position &&
        nme.position < CAMERA_POSITION + SCREEN_W_PX + GNME_VIEW_MARGIN)
        return 1;
    return 0;
}
