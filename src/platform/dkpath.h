// dkpath.h -- data paths and the one place where data files are opened by
// name.
//
// Data paths are written with either "\" or "/" as the folder separator
// ("wiredata\ships\capsule\mesh.2d", "sfx/mgun.wav"); both mean "/" here.
#ifndef DKPATH_H
#define DKPATH_H

#include <cstdio>
#include <string>

// path with every backslash turned into a slash
std::string dk_path(const std::string &path);

// fopen on the converted path
FILE *dk_fopen(const std::string &path, const char *mode);

// remove on a converted path; 0 on success like the C call
int dk_remove(const std::string &path);

// true when path names a plain file (not a folder)
bool dk_is_file(const std::string &path);

#endif
