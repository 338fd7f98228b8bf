// dkfile.h -- whole files read and written: reads of a bounded size, safe
// replacement, read-only files, the lock beside a file, and what a killed
// save left.  The paths themselves (either separator, opening by name)
// are platform/dkpath.h, which this header brings along.
#ifndef DKFILE_H
#define DKFILE_H

#include <cstddef>
#include <string>
#include <vector>

#include "platform/dkpath.h"

// Reads a whole file of at most limit bytes into out.  0 on success;
// otherwise -1 with the reason in why: it cannot be opened, it is a folder,
// it is larger than limit, or reading failed.
int dk_read_file(const std::string &path, std::vector<unsigned char> &out, size_t limit,
                 std::string *why);

// Replaces path with size bytes of data so that path is always either the
// old file or the whole new one: the bytes go to a temporary file beside it
// (path + ".tmp" + process id), are flushed to the disk, the temporary file
// is renamed over path and the folder is flushed after the rename, so that
// the new name outlives a power cut.  A symbolic link is followed: the file
// it names is replaced (the temporary file lies beside that) and the link
// stays; the new file keeps the old one's permissions.  0 on success; -1
// with the reason in why ("cannot <step> <file or folder>: <the system's
// reason>"), the old file untouched and no temporary file left behind (a
// folder that cannot be flushed after the rename is said too, though the
// new file stands then).  A path inside an installed data folder (platform/
// sys.h), or a link into one, is refused without a try, and so is a file
// whose permission bits forbid writing (dk_read_only): DK_READ_ONLY then,
// why saying "<path> is read-only".
#define DK_READ_ONLY (-2)
int dk_write_replace(const std::string &path, const void *data, size_t size, std::string *why);

// True when path (through its links) names a file whose permission bits
// forbid this process to write it: the owner's bit for its owner, the
// group's for its group, the others' for anyone else.  The super-user, who
// may write anything, takes a file no one may write (chmod 444) as read-
// only too: its owner made it so on purpose.  False when there is no file.
bool dk_read_only(const std::string &path);

// The stand-in for fsync the tests set to make a flush fail (null: the
// system's).  dk_write_replace calls it for the temporary file before the
// rename and for the folder after it.
extern int (*dk_fsync_hook)(int fd);

// A lock of the file at path shared by every program that saves it: the
// lock file beside it (path + ".lock", through links as dk_write_replace
// goes), held with flock until dk_unlock.  A save that reads the file
// again, merges and writes holds it so that no other copy writes between.
// The lock's handle, or -1 with the reason in why.
int dk_lock(const std::string &path, std::string *why);
void dk_unlock(int handle);

// Removes the temporary files a save of ours left in folder (and, depth
// levels down, in its folders) when it was killed before the rename:
// "<name>.tmp<process id>" where name is a file our programs write (.ini,
// .txt, .dkr, .zkm, .bri, .dbri) and no running process has that id.  The
// count removed.
int dk_clear_leftovers(const std::string &folder, int depth);

#endif
