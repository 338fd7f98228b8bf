// dkfile.cpp -- separator conversion for data paths.
#include "platform/dkfile.h"

#include <cstdio>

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

int dk_rename(const std::string &from, const std::string &to)
{
    return std::rename(dk_path(from).c_str(), dk_path(to).c_str());
}
