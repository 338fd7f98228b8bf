// zpipe.cpp -- zlib stream compression (being written).
#include "maps/zpipe.h"

int def(FILE *, FILE *, int) { return -1; } // TODO
int inf(FILE *, FILE *) { return -1; } // TODO
