// dkfile.h -- the one place where data files are opened.
//
// Data paths are written with either "\" or "/" as the folder separator
// ("wiredata\ships\capsule\mesh.2d", "sfx/mgun.wav"); both mean "/" here.
#ifndef DKFILE_H
#define DKFILE_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// path with every backslash turned into a slash
std::string dk_path(const std::string &path);

// fopen on the converted path
FILE *dk_fopen(const std::string &path, const char *mode);

// remove on a converted path; 0 on success like the C call
int dk_remove(const std::string &path);

// true when path names a plain file (not a folder)
bool dk_is_file(const std::string &path);

// Reads a whole file of at most limit bytes into out.  0 on success;
// otherwise -1 with the reason in why: it cannot be opened, it is a folder,
// it is larger than limit, or reading failed.
int dk_read_file(const std::string &path, std::vector<unsigned char> &out, size_t limit,
                 std::string *why);

// Replaces path with size bytes of data so that path is always either the
// old file or the whole new one: the bytes go to a temporary file beside it
// (path + ".tmp" + process id), are flushed to the disk, and the temporary
// file is renamed over path.  A symbolic link is followed: the file it
// names is replaced (the temporary file lies beside that) and the link
// stays; the new file keeps the old one's permissions.  0 on success; -1
// with the reason in why ("cannot <step> <file>: <the system's reason>"),
// the old file untouched and no temporary file left behind.  A path inside
// an installed data folder (platform/sys.h), or a link into one, is refused
// without a try.
int dk_write_replace(const std::string &path, const void *data, size_t size, std::string *why);

#endif
