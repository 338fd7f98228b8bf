// wiredata.cpp -- outline files, the aircraft record, collision figures and
// the exhaust trail.
#include "wiredata/wiredata.h"

#include <allegro.h>

#include <cmath>
#include <cstdlib>

#include "platform/dkfile.h"

Ship player;

/*
==============================================================================

OUTLINE FILES

"mesh.2d": the point count, then one X line and one Y line per point.
Comment lines ("//" in the first two columns) may sit anywhere.

==============================================================================
*/

int Load_WireData(int *vertnb, double *X, double *Y, const std::string &name)
{
    FILE *f = dk_fopen(name + "mesh.2d", "rb");
    if (!f)
        return 1;

    int n = line_int(read_uncommented(f));
    // the closing copy of point 0 needs slot n, so 49 points at most
    if (n < 0 || n >= SHAPE_POINTS)
    {
        std::fclose(f);
        return 1;
    }

    *vertnb = n;
    for (int i = 0; i < n; i++)
    {
        X[i] = line_double(read_uncommented(f));
        Y[i] = line_double(read_uncommented(f));
    }
    X[n] = X[0];
    Y[n] = Y[0];

    std::fclose(f);
    return 0;
}

void Load_Shape(Shape &dest, const std::string &name)
{
    std::string folder = "wiredata\\Shapes\\" + name + "\\";
    Load_WireData(&dest.vertnb, dest.X, dest.Y, folder);
    Load_WireData(&dest.vertnb, dest.CX, dest.CY, folder);
}

void Load_Ship(Ship &dest, const std::string &name)
{
    std::string folder = "wiredata\\ships\\" + name + "\\";
    Load_WireData(&dest.graph.vertnb, dest.graph.X, dest.graph.Y, folder);
    Load_WireData(&dest.graph.vertnb, dest.graph.CX, dest.graph.CY, folder);
    calculate_shape_collision_data(dest.graph);

    dest.px = 100.0;
    dest.py = 200.0;
    dest.angle = 0;
    dest.mass = 10.0;
    dest.tx = dest.ty = 0;
    dest.ax = dest.ay = 0;
    dest.vx = dest.vy = 0;
    dest.life = 1000.0;
    dest.energy = 100.0;
    dest.menergy = 100.0;
    dest.recoverate = 0.001;
    dest.cpnb = 0;
    dest.mpnb = 50;
    dest.alive = true;
    // the weapon shares are the player's choice and survive a reload

    for (int i = 0; i < SHIP_PARTICLES; i++)
        dest.tparticles[i].life = 0;
}

/*
==============================================================================

COLLISION FIGURES

==============================================================================
*/

void calculate_shape_collision_data(Shape &shape)
{
    shape.mirror = false;
    shape.bbxmin = shape.bbymin = shape.bbxmax = shape.bbymax = 0;
    shape.minradius2 = 0;

    // the outline loader keeps vertnb within 0..49
    int n = shape.vertnb;
    for (int i = 0; i < n; i++)
    {
        double x = shape.X[i];
        double y = shape.Y[i];
        double r2 = x * x + y * y;
        if (r2 > shape.minradius2)
            shape.minradius2 = r2;
        if (x < shape.bbxmin)
            shape.bbxmin = x;
        if (x > shape.bbxmax)
            shape.bbxmax = x;
        if (y < shape.bbymin)
            shape.bbymin = y;
        if (y > shape.bbymax)
            shape.bbymax = y;
    }
    shape.minradius = std::sqrt(shape.minradius2);
}

// the stored y points upwards (enemies stand on their origin)
int calculate_shape_bbcollision(double tx, double ty, double x, double y, const Shape &s)
{
    if (tx >= x + s.bbxmin && tx <= x + s.bbxmax && ty >= y - s.bbymax && ty <= y - s.bbymin)
        return 1;
    return 0;
}

/*
==============================================================================

EXHAUST TRAIL

==============================================================================
*/

void spaw_particle(Particle &part, double x, double y, double vx, double vy, int life)
{
    part.life = life;
    part.px = x;
    part.py = y;
    part.vx = vx + (rand() % 2) * vx / 10;
    part.vy = vy + (rand() % 2) * vx / 10; // a tenth of vx here too
}
