// dkfile.cpp -- whole-file reads, safe replacement, locks and leftovers.
#include "platform/dkfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/sys.h"

static int failed(std::string *why, const std::string &reason)
{
    if (why)
        *why = reason;
    return -1;
}

int dk_read_file(const std::string &path, std::vector<unsigned char> &out, size_t limit,
                 std::string *why)
{
    out.clear();
    FILE *f = dk_fopen(path, "rb");
    if (!f)
        return failed(why, std::string("cannot open it: ") + strerror(errno));

    // fopen opens a folder for reading on Linux; its "size" means nothing
    struct stat st;
    if (fstat(fileno(f), &st) != 0)
    {
        int e = errno;
        fclose(f);
        return failed(why, std::string("cannot read it: ") + strerror(e));
    }
    if (S_ISDIR(st.st_mode))
    {
        fclose(f);
        return failed(why, "it is a folder, not a file");
    }
    if (S_ISREG(st.st_mode) && (unsigned long long)st.st_size > limit)
    {
        fclose(f);
        return failed(why, "the file is far too large");
    }

    // read to the end rather than trusting the size: a pipe or a file that
    // grows has none worth trusting
    unsigned char chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
    {
        if (out.size() + n > limit)
        {
            fclose(f);
            out.clear();
            return failed(why, "the file is far too large");
        }
        out.insert(out.end(), chunk, chunk + n);
    }
    bool bad = ferror(f) != 0;
    int e = errno;
    fclose(f);
    if (bad)
        return failed(why, std::string("read error: ") + strerror(e));
    return 0;
}

// the file a chain of symbolic links ends at (path itself when it is no
// link): the links stay, the file they name is replaced
static std::string link_target(const std::string &path)
{
    std::string p = path;
    for (int hops = 0; hops < 40; hops++)
    {
        struct stat st;
        char to[4096];
        ssize_t n;
        if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) ||
            (n = readlink(p.c_str(), to, sizeof to - 1)) <= 0)
            break;
        to[n] = 0;
        size_t slash = p.rfind('/');
        // a relative link is read from the link's own folder
        p = to[0] == '/' || slash == std::string::npos ? std::string(to) : p.substr(0, slash + 1) + to;
    }
    return p;
}

int (*dk_fsync_hook)(int fd);

static int flush_to_disk(int fd)
{
    return dk_fsync_hook ? dk_fsync_hook(fd) : fsync(fd);
}

// the folder a file lies in ("." for a bare name)
static std::string folder_of(const std::string &path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

static bool in_group(gid_t gid)
{
    if (gid == getegid())
        return true;
    gid_t groups[256];
    int n = getgroups(256, groups);
    for (int i = 0; i < n; i++)
        if (groups[i] == gid)
            return true;
    return false;
}

bool dk_read_only(const std::string &path)
{
    struct stat st;
    if (stat(link_target(dk_path(path)).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    uid_t me = geteuid();
    if (me == 0)
        return (st.st_mode & 0222) == 0;
    if (st.st_uid == me)
        return !(st.st_mode & S_IWUSR);
    if (in_group(st.st_gid))
        return !(st.st_mode & S_IWGRP);
    return !(st.st_mode & S_IWOTH);
}

// a reason that concerns the folder rather than the file: no right to make
// or rename a file in it, or a file system that is read-only
static bool folder_fault(int e)
{
    return e == EACCES || e == EPERM || e == EROFS;
}

int dk_write_replace(const std::string &path, const void *data, size_t size, std::string *why)
{
    std::string target = link_target(dk_path(path));
    // an install's data folder is the same for every user and every
    // update of the package replaces it: nothing is ever written there,
    // neither by its own name nor through a link
    if (sys_installed_data_holds(path) || sys_installed_data_holds(target))
        return failed(why, "it is inside the installed data folder " + std::string(DATA_FOLDER) +
                               ", which is never written to");
    // a file its owner made read-only is left as it is: the rename would
    // replace it whatever its own permissions say
    if (dk_read_only(path))
    {
        failed(why, path + " is read-only");
        return DK_READ_ONLY;
    }
    std::string folder = folder_of(target);
    // one temporary name per process: two programs saving side by side
    // never write into each other's file
    std::string tmp = target + ".tmp" + std::to_string((long)getpid());
    FILE *f = std::fopen(tmp.c_str(), "wb");
    if (!f)
    {
        int e = errno;
        if (folder_fault(e))
            return failed(why, "cannot write in the folder " + folder + ": " + strerror(e));
        return failed(why, "cannot create " + tmp + ": " + strerror(e));
    }
    // the new file keeps the old one's permissions (a private map stays
    // private); where they cannot be set it keeps the default ones
    struct stat old;
    if (stat(target.c_str(), &old) == 0)
        fchmod(fileno(f), old.st_mode & 07777);

    std::string reason;
    bool ok = fwrite(data, 1, size, f) == size;
    ok = ok && fflush(f) == 0;
    ok = ok && flush_to_disk(fileno(f)) == 0;
    if (!ok)
        reason = "cannot write " + tmp + ": " + strerror(errno);
    if (fclose(f) != 0 && ok)
    {
        ok = false;
        reason = "cannot write " + tmp + ": " + strerror(errno);
    }
    if (ok && std::rename(tmp.c_str(), target.c_str()) != 0)
    {
        int e = errno;
        ok = false;
        reason = folder_fault(e) ? "cannot write in the folder " + folder + ": " + strerror(e)
                                 : "cannot replace " + path + ": " + strerror(e);
    }
    if (!ok)
    {
        std::remove(tmp.c_str());
        return failed(why, reason);
    }
    // the rename itself is an entry of the folder: flushed, it outlives a
    // power cut as the file's bytes do
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir < 0 || flush_to_disk(dir) != 0)
    {
        int e = errno;
        if (dir >= 0)
            close(dir);
        return failed(why, "cannot flush the folder " + folder + " to the disk: " + strerror(e));
    }
    close(dir);
    return 0;
}

int dk_lock(const std::string &path, std::string *why)
{
    std::string lock = link_target(dk_path(path)) + ".lock";
    int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
    {
        int e = errno;
        if (folder_fault(e))
            return failed(why, "cannot write in the folder " + folder_of(lock) + ": " + strerror(e));
        return failed(why, "cannot open the lock " + lock + ": " + strerror(e));
    }
    int r;
    while ((r = flock(fd, LOCK_EX)) != 0 && errno == EINTR)
        ;
    if (r != 0)
    {
        int e = errno;
        close(fd);
        return failed(why, "cannot lock " + lock + ": " + strerror(e));
    }
    return fd;
}

void dk_unlock(int handle)
{
    if (handle >= 0)
        close(handle); // the lock ends with its last descriptor
}

// "<name>.tmp<digits>" of a file our programs write: the process id
static long leftover_pid(const std::string &file)
{
    size_t at = file.rfind(".tmp");
    if (at == std::string::npos || at + 4 >= file.size())
        return -1;
    for (size_t i = at + 4; i < file.size(); i++)
        if (file[i] < '0' || file[i] > '9')
            return -1;
    if (file.size() - at - 4 > 9)
        return -1;
    std::string name = file.substr(0, at);
    static const char *const ours[] = {".ini", ".txt", ".dkr", ".zkm", ".bri", ".dbri"};
    for (const char *end : ours)
    {
        size_t n = strlen(end);
        if (name.size() > n && name.compare(name.size() - n, n, end) == 0)
            return atol(file.c_str() + at + 4);
    }
    return -1;
}

// a process of that id runs (or ran and is not reaped), whoever's it is
static bool process_runs(long pid)
{
    return pid > 0 && (kill((pid_t)pid, 0) == 0 || errno == EPERM);
}

int dk_clear_leftovers(const std::string &folder, int depth)
{
    DIR *d = opendir(folder.c_str());
    if (!d)
        return 0;
    int removed = 0;
    std::vector<std::string> below;
    while (struct dirent *e = readdir(d))
    {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        std::string path = folder + "/" + name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
        {
            if (depth > 0)
                below.push_back(path);
            continue;
        }
        long pid = leftover_pid(name);
        if (S_ISREG(st.st_mode) && pid > 0 && pid != (long)getpid() && !process_runs(pid) &&
            unlink(path.c_str()) == 0)
            removed++;
    }
    closedir(d);
    for (const std::string &b : below)
        removed += dk_clear_leftovers(b, depth - 1);
    return removed;
}
