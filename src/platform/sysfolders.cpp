// sysfolders.cpp -- the user's settings and content folders.
#include "platform/sysfolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/dkfile.h"

#define GAME_FOLDER "davovaz"

// the value of an environment variable when it is an absolute path
static const char *absolute_env(const char *name)
{
    const char *v = std::getenv(name);
    return v && v[0] == '/' ? v : nullptr;
}

static std::string home_folder()
{
    if (const char *home = absolute_env("HOME"))
        return home;
    const struct passwd *pw = getpwuid(getuid());
    return pw && pw->pw_dir && pw->pw_dir[0] == '/' ? pw->pw_dir : "";
}

// $variable/davovaz, or home/fallback/davovaz
static std::string user_folder(const char *variable, const char *fallback)
{
    std::string base;
    if (const char *v = absolute_env(variable))
        base = v;
    else
    {
        std::string home = home_folder();
        if (home.empty())
            return "";
        base = home + "/" + fallback;
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/" GAME_FOLDER;
}

std::string sys_config_folder()
{
    return user_folder("XDG_CONFIG_HOME", ".config");
}

std::string sys_data_folder()
{
    return user_folder("XDG_DATA_HOME", ".local/share");
}

int sys_make_folders(const std::string &path, std::string *why)
{
    // one folder at a time, from the top: the first that cannot be made
    // is the one named, with its own reason
    for (size_t end = path.find('/', 1);; end = path.find('/', end + 1))
    {
        std::string part = path.substr(0, end);
        struct stat st;
        if (!part.empty() && stat(part.c_str(), &st) != 0)
        {
            int e = errno;
            if (e != ENOENT || (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST))
            {
                if (e == ENOENT)
                    e = errno;
                if (why)
                    *why = "cannot make the folder " + sys_home_short(part) + ": " + strerror(e);
                return -1;
            }
        }
        else if (!part.empty() && !S_ISDIR(st.st_mode))
        {
            if (why)
                *why = "cannot make the folder " + sys_home_short(path) + ": " + sys_home_short(part) +
                       " is a file, not a folder";
            return -1;
        }
        if (end == std::string::npos)
            break;
    }
    return 0;
}

void sys_clear_user_leftovers(const std::string &also)
{
    // settings; progress, best runs, missions (Maps/<name>/), campaigns
    // (Campaigns/<name>/<n>/)
    std::string config = sys_config_folder(), data = sys_data_folder();
    if (!config.empty())
        dk_clear_leftovers(config, 0);
    if (!data.empty())
        dk_clear_leftovers(data, 3);
    if (!also.empty())
        dk_clear_leftovers(also, 0);
}

static UserEntry faulty(std::string *why, const std::string &reason)
{
    if (why)
        *why = reason;
    return USER_FAULTY;
}

UserEntry sys_user_entry(const std::string &path, bool folder, std::string *why)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
    {
        // a missing part of the path is the usual nothing; anything else
        // (a folder on the way that cannot be searched) hides what is there
        if (errno == ENOENT || errno == ENOTDIR)
            return USER_ABSENT;
        return faulty(why, strerror(errno));
    }
    if (folder)
    {
        DIR *d = opendir(path.c_str());
        if (!d)
            return faulty(why, errno == ENOTDIR ? "it is not a folder" : strerror(errno));
        closedir(d);
        return USER_THERE;
    }
    // without waiting on a pipe that nobody writes
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return faulty(why, strerror(errno));
    bool plain = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    bool dir = !plain && S_ISDIR(st.st_mode);
    close(fd);
    if (!plain)
        return faulty(why, dir ? "it is a folder, not a file" : "it is not a plain file");
    return USER_THERE;
}

std::string sys_home_short(const std::string &path)
{
    std::string home = home_folder();
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    if (home.size() > 1 && path.size() > home.size() && path.compare(0, home.size(), home) == 0 &&
        path[home.size()] == '/')
        return "~" + path.substr(home.size());
    return path;
}

std::string sys_home_long(const std::string &path)
{
    std::string home = home_folder();
    if (home.empty() || path.compare(0, 2, "~/") != 0)
        return path;
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return home + path.substr(1);
}
