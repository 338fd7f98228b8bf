// zpipe.h -- zlib stream compression from one open file to another.
#ifndef ZPIPE_H
#define ZPIPE_H

#include <cstdio>

#define ZPIPE_CHUNK 16384

// 0 on success, -1 read/write error, -3 bad data, -4 out of memory
int def(FILE *source, FILE *dest, int level);
int inf(FILE *source, FILE *dest);

#endif
