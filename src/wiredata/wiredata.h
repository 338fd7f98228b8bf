// wiredata.h -- vector outlines, the player's aircraft record, the line
// reader of every text file, collision figures and the exhaust trail.
#ifndef WIREDATA_H
#define WIREDATA_H

#include <cstddef>
#include <cstdio>
#include <string>

#define SHAPE_POINTS 50 // 49 points plus the closing copy of point 0

// a closed outline of at most 49 points
struct Shape
{
    int vertnb;
    double X[SHAPE_POINTS];
    double Y[SHAPE_POINTS];
    double CX[SHAPE_POINTS]; // aircraft: placed outline; enemy: wreck speed
    double CY[SHAPE_POINTS];
    double bbxmin, bbymin, bbxmax, bbymax;
    double minradius;
    double minradius2;
    bool mirror;
};

struct Particle
{
    int life; // frames left; 0 or less is a free slot
    double px, py;
    double vx, vy;
};

#define SHIP_PARTICLES 100

struct Ship
{
    bool alive;
    Shape graph;
    double angle;
    double px, py;
    double vx, vy;
    double ax, ay;
    double mass;
    double tx, ty;
    int cpnb;
    int mpnb;
    Particle tparticles[SHIP_PARTICLES];
    double life;
    double energy;
    double menergy;
    double recoverate;
    double MGUN_PERCENTAGE;
    double BOMB_PERCENTAGE;
    double MGUN_PERCENTAGE_MAX;
    double BOMB_PERCENTAGE_MAX;
};

// the weapon prices the player may choose (MGUN_PERCENTAGE and
// BOMB_PERCENTAGE), as shares of the full store; both are 0 until the end
// of the program's first frame of play brings them into these ranges
#define MGUN_SHARE_MIN 0.01
#define MGUN_SHARE_MAX 0.1
#define BOMB_SHARE_MIN 0.15
#define BOMB_SHARE_MAX 0.35

// the player's aircraft
extern Ship player;

// one line of at most 1023 characters, skipping lines that start with "//"
// (and a UTF-8 byte-order mark before the first line)
#define LINE_MAX_CHARS 1023
std::string read_uncommented(FILE *stream);

// copies text into a fixed array of size bytes, cut to fit, always ended
// by a NUL
void copy_text(char *to, size_t size, const std::string &from);

// leading number of a line: atoi / atof rules (0 when there is none); a
// decimal point is "." under every locale.  A whole number past the range
// of int is INT_MIN or INT_MAX, never wrapped.
int line_int(const std::string &line);
double line_double(const std::string &line);

// reads name + "mesh.2d"; 0 on success, 1 on failure (outline untouched)
int Load_WireData(int *vertnb, double *X, double *Y, const std::string &name);
void Load_Shape(Shape &dest, const std::string &name);
void Load_Ship(Ship &dest, const std::string &name);

void calculate_shape_collision_data(Shape &shape);
int calculate_shape_bbcollision(double tx, double ty, double x, double y, const Shape &s);

void spaw_particle(Particle &part, double x, double y, double vx, double vy, int life);

#endif
