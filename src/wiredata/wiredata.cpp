// wiredata.cpp -- outline files, the aircraft record, collision figures and
// the exhaust trail (being written).
#include "wiredata/wiredata.h"

int Load_WireData(int *, double *, double *, const std::string &) { return 1; } // TODO
void Load_Shape(Shape &, const std::string &) {} // TODO
void Load_Ship(Ship &, const std::string &) {} // TODO
void calculate_shape_collision_data(Shape &) {} // TODO
int calculate_shape_bbcollision(double, double, double, double, const Shape &) { return 0; } // TODO
void spaw_particle(Particle &, double, double, double, double, int) {} // TODO
void draw_particles(Particle *, int) {} // TODO
