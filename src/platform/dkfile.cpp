// dkfile.cpp -- separator conversion, whole-file reads and safe replacement.
#include "platform/dkfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/sys.h"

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
    return stat(dk_path(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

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

int dk_write_replace(const std::string &path, const void *data, size_t size, std::string *why)
{
    std::string target = link_target(dk_path(path));
    // an install's data folder is the same for every user and every
    // update of the package replaces it: nothing is ever written there,
    // neither by its own name nor through a link
    if (sys_installed_data_holds(path) || sys_installed_data_holds(target))
        return failed(why, "it is inside the installed data folder " + std::string(DATA_FOLDER) +
                               ", which is never written to");
    // one temporary name per process: two programs saving side by side
    // never write into each other's file
    std::string tmp = target + ".tmp" + std::to_string((long)getpid());
    FILE *f = std::fopen(tmp.c_str(), "wb");
    if (!f)
        return failed(why, "cannot create " + tmp + ": " + strerror(errno));
    // the new file keeps the old one's permissions (a private map stays
    // private); where they cannot be set it keeps the default ones
    struct stat old;
    if (stat(target.c_str(), &old) == 0)
        fchmod(fileno(f), old.st_mode & 07777);

    std::string reason;
    bool ok = fwrite(data, 1, size, f) == size;
    ok = ok && fflush(f) == 0;
    ok = ok && fsync(fileno(f)) == 0;
    if (!ok)
        reason = "cannot write " + tmp + ": " + strerror(errno);
    if (fclose(f) != 0 && ok)
    {
        ok = false;
        reason = "cannot write " + tmp + ": " + strerror(errno);
    }
    if (ok && std::rename(tmp.c_str(), target.c_str()) != 0)
    {
        ok = false;
        reason = "cannot replace " + path + ": " + strerror(errno);
    }
    if (!ok)
    {
        std::remove(tmp.c_str());
        return failed(why, reason);
    }
    return 0;
}
