// zpipe.cpp -- deflate and inflate between buffers in memory.
//
// The output grows as the stream runs; a buffer that cannot grow is zlib's
// own out-of-memory (Z_MEM_ERROR), which the caller reports and survives.
#include "maps/zpipe.h"

#include <zlib.h>

#include <new>

static unsigned char chunk[ZPIPE_CHUNK];

// feeds all of data to deflate and appends what comes out
static void deflate_all(z_stream &strm, const unsigned char *data, size_t size, std::vector<unsigned char> &out)
{
    size_t fed = 0;
    int flush;
    do
    {
        size_t n = size - fed < ZPIPE_CHUNK ? size - fed : ZPIPE_CHUNK;
        strm.next_in = (Bytef *)(data + fed);
        strm.avail_in = (uInt)n;
        fed += n;
        flush = fed == size ? Z_FINISH : Z_NO_FLUSH;

        // run deflate until it stops filling the output chunk
        do
        {
            strm.next_out = chunk;
            strm.avail_out = ZPIPE_CHUNK;
            deflate(&strm, flush); // cannot fail with a valid stream and buffers
            out.insert(out.end(), chunk, chunk + (ZPIPE_CHUNK - strm.avail_out));
        } while (strm.avail_out == 0);
    } while (flush != Z_FINISH);
}

int def(const unsigned char *data, size_t size, std::vector<unsigned char> &out, int level)
{
    z_stream strm;
    out.clear();
    strm.zalloc = Z_NULL;
    strm.zfree = Z_NULL;
    strm.opaque = Z_NULL;
    int ret = deflateInit(&strm, level);
    if (ret != Z_OK)
        return ret;
    try
    {
        deflate_all(strm, data, size, out);
    }
    catch (const std::bad_alloc &)
    {
        ret = Z_MEM_ERROR;
    }
    deflateEnd(&strm);
    return ret;
}

// inflates until the stream ends, the data is spent or out reaches limit
static int inflate_all(z_stream &strm, const unsigned char *data, size_t size, std::vector<unsigned char> &out,
                       size_t limit)
{
    size_t fed = 0;
    for (;;)
    {
        if (strm.avail_in == 0 && fed < size)
        {
            size_t n = size - fed < ZPIPE_CHUNK ? size - fed : ZPIPE_CHUNK;
            strm.next_in = (Bytef *)(data + fed);
            strm.avail_in = (uInt)n;
            fed += n;
        }
        strm.next_out = chunk;
        strm.avail_out = ZPIPE_CHUNK;
        int ret = inflate(&strm, Z_NO_FLUSH);
        size_t have = ZPIPE_CHUNK - strm.avail_out;
        if (out.size() + have > limit)
        {
            out.insert(out.end(), chunk, chunk + (limit - out.size()));
            return ZPIPE_TOO_BIG;
        }
        out.insert(out.end(), chunk, chunk + have);

        if (ret == Z_STREAM_END)
            return Z_OK;
        if (ret == Z_MEM_ERROR)
            return ret;
        // a preset dictionary, bad data, or input spent before the end
        if (ret != Z_OK)
            return Z_DATA_ERROR;
    }
}

int inf(const unsigned char *data, size_t size, std::vector<unsigned char> &out, size_t limit)
{
    z_stream strm;
    out.clear();
    strm.zalloc = Z_NULL;
    strm.zfree = Z_NULL;
    strm.opaque = Z_NULL;
    strm.next_in = Z_NULL;
    strm.avail_in = 0;
    int ret = inflateInit(&strm);
    if (ret != Z_OK)
        return ret;
    try
    {
        ret = inflate_all(strm, data, size, out, limit);
    }
    catch (const std::bad_alloc &)
    {
        ret = Z_MEM_ERROR;
    }
    inflateEnd(&strm);
    return ret;
}
