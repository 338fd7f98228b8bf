// mapfile.cpp -- the compressed map file (being written).
#include "maps/cavedata.h"

void save_map() {} // TODO
void load_map(const std::string &) {} // TODO
void load_map() { load_map("map.zkm"); }
