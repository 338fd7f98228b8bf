// zpipe.cpp -- zlib stream compression from one open file to another, in
// chunks of ZPIPE_CHUNK bytes.
#include "maps/zpipe.h"

#include <zlib.h>

// compresses source until its end into one zlib stream on dest
int def(FILE *source, FILE *dest, int level)
{
    static unsigned char in[ZPIPE_CHUNK];
    static unsigned char out[ZPIPE_CHUNK];
    z_stream strm;
    int ret, flush;

    if (!source || !dest)
        return Z_ERRNO;

    strm.zalloc = Z_NULL;
    strm.zfree = Z_NULL;
    strm.opaque = Z_NULL;
    ret = deflateInit(&strm, level);
    if (ret != Z_OK)
        return ret;

    do
    {
        strm.avail_in = (uInt)fread(in, 1, ZPIPE_CHUNK, source);
        if (ferror(source))
        {
            deflateEnd(&strm);
            return Z_ERRNO;
        }
        flush = feof(source) ? Z_FINISH : Z_NO_FLUSH;
        strm.next_in = in;

        // run deflate until it stops filling the output chunk
        do
        {
            strm.avail_out = ZPIPE_CHUNK;
            strm.next_out = out;
            deflate(&strm, flush); // cannot fail with a valid stream and buffers
            size_t have = ZPIPE_CHUNK - strm.avail_out;
            if (fwrite(out, 1, have, dest) != have || ferror(dest))
            {
                deflateEnd(&strm);
                return Z_ERRNO;
            }
        } while (strm.avail_out == 0);
    } while (flush != Z_FINISH);

    deflateEnd(&strm);
    return Z_OK;
}

// inflates one zlib stream from source onto dest, stopping at the end of
// the stream or of the source
int inf(FILE *source, FILE *dest)
{
    static unsigned char in[ZPIPE_CHUNK];
    static unsigned char out[ZPIPE_CHUNK];
    z_stream strm;
    int ret;

    if (!source || !dest)
        return Z_ERRNO;

    strm.zalloc = Z_NULL;
    strm.zfree = Z_NULL;
    strm.opaque = Z_NULL;
    strm.avail_in = 0;
    strm.next_in = Z_NULL;
    ret = inflateInit(&strm);
    if (ret != Z_OK)
        return ret;

    do
    {
        strm.avail_in = (uInt)fread(in, 1, ZPIPE_CHUNK, source);
        if (ferror(source))
        {
            inflateEnd(&strm);
            return Z_ERRNO;
        }
        if (strm.avail_in == 0)
            break;
        strm.next_in = in;

        do
        {
            strm.avail_out = ZPIPE_CHUNK;
            strm.next_out = out;
            ret = inflate(&strm, Z_NO_FLUSH);
            switch (ret)
            {
            case Z_NEED_DICT: // maps never use a preset dictionary
            case Z_STREAM_ERROR:
                ret = Z_DATA_ERROR;
                // fall through
            case Z_DATA_ERROR:
            case Z_MEM_ERROR:
                inflateEnd(&strm);
                return ret;
            }
            size_t have = ZPIPE_CHUNK - strm.avail_out;
            if (fwrite(out, 1, have, dest) != have || ferror(dest))
            {
                inflateEnd(&strm);
                return Z_ERRNO;
            }
        } while (strm.avail_out == 0);
    } while (ret != Z_STREAM_END);

    inflateEnd(&strm);
    return ret == Z_STREAM_END ? Z_OK : Z_DATA_ERROR;
}
