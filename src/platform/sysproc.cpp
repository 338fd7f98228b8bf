// sysproc.cpp -- other programs, through posix_spawn and waitpid.
#include "platform/sysproc.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char **environ;

std::string sys_program_folder()
{
    char buf[4096];
    // readlink does not end the text with a null byte, so one byte of buf is kept for it; a
    // failure or an empty answer gives "".
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return std::string();
    buf[n] = 0;
    // Cutting at the last slash drops the executable's name: "/opt/game/bin/editor" becomes
    // "/opt/game/bin".
    char *slash = strrchr(buf, '/');
    if (!slash)
        return std::string();
    *slash = 0;
    return buf;
}

std::string sys_program_beside(const std::vector<std::string> &names)
{
    std::string folder = sys_program_folder();
    if (folder.empty())
        return std::string();
    for (const std::string &name : names)
    {
        std::string path = folder + "/" + name;
        struct stat st;
        // Names are tried in order and the first regular file the user may run wins; a folder or a
        // file without execute permission is skipped.
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0)
            return path;
    }
    return std::string();
}

long sys_spawn(const std::string &path, const std::vector<std::string> &args, std::string *why)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    // With no arguments given, the program still gets its own path as argv[0].
    if (argv.empty())
        argv.push_back(const_cast<char *>(path.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    // posix_spawn returns its error number instead of setting errno; argv points into args, which
    // outlives the call.
    int err = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
    if (err != 0)
    {
        if (why)
            *why = strerror(err);
        return -1;
    }
    return pid;
}

int sys_child_ended(long pid, int *status)
{
    int st;
    pid_t r;
    do
        r = waitpid((pid_t)pid, &st, WNOHANG);
    while (r < 0 && errno == EINTR);
    if (r == 0)
        return 0;
    if (r < 0)
        return -1;
    if (status)
        *status = WIFEXITED(st) ? WEXITSTATUS(st) : WIFSIGNALED(st) ? 128 + WTERMSIG(st) : 255;
    return 1;
}

std::string sys_scratch_folder()
{
    const char *t = getenv("TMPDIR");
    std::string folder = t && t[0] == '/' ? t : "/tmp";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string sys_new_scratch_folder(const std::string &prefix, std::string *why)
{
    std::string path = sys_scratch_folder() + "/" + prefix + "XXXXXX";
    // mkdtemp overwrites the XXXXXX in place, so it needs a writable, null-terminated copy.
    std::vector<char> buf(path.begin(), path.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data()))
    {
        if (why)
            *why = "cannot make a scratch folder in " + sys_scratch_folder() + ": " + strerror(errno);
        return std::string();
    }
    return buf.data();
}
