// dkpath.cpp -- separator conversion and files opened by name.
#include "platform/dkpath.h"

#include <sys/stat.h>

// Turns every backslash in a data path into a slash, and wraps fopen, remove and stat so that each
// sees only the converted path.
std::string dk_path(const std::string &path)
{
    std::string p = path;
    for (char &c : p)
        if (c == '\\')
            c = '/';
    return p;
}

FILE *dk_fopen(const std::string &path, const char *mode)
{
    return std::fopen(dk_path(path).c_str(), mode);
}

int dk_remove(const std::string &path)
{
    return std::remove(dk_path(path).c_str());
}

bool dk_is_file(const std::string &path)
{
    struct stat st;
    // stat follows links, so a link to a plain file counts; a missing path or a folder gives
    // false.
    return stat(dk_path(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
