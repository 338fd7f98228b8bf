// sysfolders.cpp -- the user's settings and content folders.
#include "platform/sysfolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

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
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (std::filesystem::is_directory(path, ec))
        return 0;
    if (why)
        *why = "cannot make the folder " + path + ": " +
               (ec ? ec.message() : std::string("something else stands there"));
    return -1;
}
