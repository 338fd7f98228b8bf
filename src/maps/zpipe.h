// zpipe.h -- zlib stream compression of the map image, memory to memory,
// in chunks of ZPIPE_CHUNK bytes.
#ifndef ZPIPE_H
#define ZPIPE_H

#include <cstddef>
#include <vector>

#define ZPIPE_CHUNK 16384
#define ZPIPE_TOO_BIG (-5) // the inflated data would pass its limit

// Compresses size bytes of data into out as one zlib stream at level (-1
// for zlib's default).  Z_OK (0) on success, otherwise zlib's error code:
// Z_MEM_ERROR also when out cannot grow (never an exception).  Main
// thread only: both share one work chunk.
int def(const unsigned char *data, size_t size, std::vector<unsigned char> &out, int level);

// Inflates one zlib stream into out, which never grows past limit bytes.
// Z_OK (0) when the stream ended cleanly; otherwise Z_DATA_ERROR for damaged
// or incomplete data or a preset dictionary (out holds what came before the
// damage), Z_MEM_ERROR (zlib's, or out cannot grow), or ZPIPE_TOO_BIG with
// out cut at limit.
int inf(const unsigned char *data, size_t size, std::vector<unsigned char> &out, size_t limit);

#endif
