// dkfile.h -- the one place where data files are opened.
//
// Data paths are written with either "\" or "/" as the folder separator
// ("wiredata\ships\capsule\mesh.2d", "sfx/mgun.wav"); both mean "/" here.
#ifndef DKFILE_H
#define DKFILE_H

#include <cstdio>
#include <string>

// path with every backslash turned into a slash
std::string dk_path(const std::string &path);

// fopen on the converted path
FILE *dk_fopen(const std::string &path, const char *mode);

// remove / rename on converted paths; 0 on success like the C calls
int dk_remove(const std::string &path);
int dk_rename(const std::string &from, const std::string &to);

#endif
