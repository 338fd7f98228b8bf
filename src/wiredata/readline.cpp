// readline.cpp -- the line reader of every text file: config.ini, outlines,
// enemy types, missions and campaigns.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/sys.h"
#include "wiredata/wiredata.h"

// A UTF-8 byte-order mark (EF BB BF), which some editors put before the
// first line of a text file, is no part of that line: skipped when the
// stream stands at its very start.
static void skip_byte_order_mark(FILE *stream)
{
    if (std::ftell(stream) != 0)
        return;
    unsigned char b[3];
    if (std::fread(b, 1, 3, stream) == 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return;
    std::fseek(stream, 0, SEEK_SET); // and the end-of-file flag is cleared
}

// one line without its break (LF, or CR LF); sets eof when the stream ends
// before a line break.  A line longer than 1023 characters gives its first
// 1023, and the rest of the stream is dropped: later reads give empty text.
static std::string read_line(FILE *stream)
{
    skip_byte_order_mark(stream);
    std::string line;
    int c;
    while ((c = std::fgetc(stream)) != EOF && c != '\n')
    {
        if ((int)line.size() == LINE_MAX_CHARS)
        {
            if (c == '\r')
            {
                int n = std::fgetc(stream);
                if (n == '\n' || n == EOF)
                    return line; // a full-length line with a CR LF ending
            }
            std::fseek(stream, 0, SEEK_END);
            std::fgetc(stream); // sets the end-of-file flag
            return line;
        }
        line += (char)c;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::string read_uncommented(FILE *stream)
{
    std::string result;
    if (!stream)
        return result;
    while (!std::feof(stream))
    {
        result = read_line(stream);
        if (result.compare(0, 2, "//") != 0)
            break;
    }
    return result;
}

int line_int(const std::string &line)
{
    // a number past the range of int is its nearer end: a wrapped one
    // would turn a huge volume into silence
    long v = std::strtol(line.c_str(), nullptr, 10);
    return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : (int)v;
}

double line_double(const std::string &line)
{
    return sys_strtod(line.c_str(), nullptr);
}

void copy_text(char *to, size_t size, const std::string &from)
{
    if (size == 0)
        return;
    size_t n = from.size() < size - 1 ? from.size() : size - 1;
    memcpy(to, from.data(), n);
    to[n] = 0;
}
