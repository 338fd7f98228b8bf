// sys.cpp -- C library and operating system services for both programs.
#include "platform/sys.h"
#include "platform/sysproc.h"

#include <allegro.h>
#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "platform/dkpath.h"

namespace fs = std::filesystem;

char DATA_FOLDER[DATA_FOLDER_CHARS];
bool DATA_INSTALLED;

double sys_strtod(const char *s, char **end)
{
    // one "C" locale for the life of the process, made on first use
    static locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", (locale_t)0);
    if (!c_locale)
        return std::strtod(s, end);
    return strtod_l(s, end, c_locale);
}

int sys_quiet_call(int (*fn)())
{
    std::fflush(stderr);
    int saved = dup(2);
    int quiet = open("/dev/null", O_WRONLY);
    if (saved < 0 || quiet < 0 || dup2(quiet, 2) < 0)
    {
        // cannot redirect: run it with the terminal as it is
        if (saved >= 0)
            close(saved);
        if (quiet >= 0)
            close(quiet);
        return fn();
    }
    close(quiet);
    int result = fn();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    return result;
}

static int start_sound()
{
    return install_sound(DIGI_AUTODETECT, MIDI_NONE, NULL);
}

int sys_sound_start()
{
    // without a started Allegro install_sound would crash
    if (!system_driver)
        return -1;
    return sys_quiet_call(start_sound);
}

static bool holds_data(const std::string &folder, const char *marker)
{
    std::string path = folder.empty() ? marker : folder + "/" + marker;
    return dk_is_file(path);
}

// the data folders an install puts beside a program in the folder
// programs: games/ beside share/games/davovaz/ under /usr, bin/ beside
// share/davovaz/ under any other prefix (cmake/layout.cmake)
static void add_beside_program(const std::string &programs, std::vector<std::string> &places)
{
    if (programs.empty())
        return;
#ifdef DK_INSTALL_DATA_REL_DEBIAN
    places.push_back(programs + "/" DK_INSTALL_DATA_REL_DEBIAN);
#endif
#ifdef DK_INSTALL_DATA_REL
    places.push_back(programs + "/" DK_INSTALL_DATA_REL);
#endif
}

bool sys_installed_folder(const std::string &folder, const std::string &programs)
{
    std::vector<std::string> installs;
    add_beside_program(programs, installs);
#ifdef DK_INSTALL_DATA_DIR
    installs.push_back(DK_INSTALL_DATA_DIR);
#endif
    // the same folder however it is named: through links, or as the
    // working folder someone started the program in
    std::error_code ec;
    for (const std::string &i : installs)
        if (fs::equivalent(folder, i, ec))
            return true;
    return false;
}

// the working folder holds the data: note where it is, and whose
static int found_here(const std::string &exe)
{
    std::error_code ec;
    std::string here = fs::canonical(fs::current_path(ec), ec).string();
    if (here.size() >= sizeof DATA_FOLDER)
        here.clear(); // no system gives a folder this long
    snprintf(DATA_FOLDER, sizeof DATA_FOLDER, "%s", here.c_str());
    DATA_INSTALLED = !here.empty() && sys_installed_folder(here, exe);
    return 0;
}

bool sys_installed_data_holds(const std::string &path)
{
    if (!DATA_INSTALLED || !DATA_FOLDER[0])
        return false;
    // the folders as they are on the disk: a link into the data folder,
    // or a ".." out of a folder inside it, name what they lead to
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(dk_path(path), ec), ec);
    if (ec)
        return false;
    fs::path data(DATA_FOLDER);
    return std::mismatch(data.begin(), data.end(), p.begin(), p.end()).first == data.end();
}

bool sys_say_once(const std::string &text)
{
    static std::set<std::string> said; // the main thread's alone
    if (!said.insert(text).second)
        return false;
    // the X11 system's message box writes its text to stderr as well;
    // without a display system (the tools' headless Allegro) stderr alone
    if (system_driver && system_driver->id != SYSTEM_NONE)
        allegro_message("%s\n", text.c_str());
    else
        fprintf(stderr, "%s\n", text.c_str());
    return true;
}

int sys_find_data(const char *marker, char *why, int size)
{
    std::string exe = sys_program_folder();
    if (holds_data("", marker))
        return found_here(exe);

    std::vector<std::string> places;
    const char *env = getenv("DAVOVAZ_DATA");
    if (env && *env)
        places.push_back(env);
    // an installed program finds its data beside it first (an install
    // tree may be moved): games/ beside share/games/davovaz/ under /usr,
    // bin/ beside share/davovaz/ under any other prefix.  A program in its
    // build folder has none there and takes the source tree it was built
    // from.
    add_beside_program(exe, places);
#ifdef DK_BUILD_DATA_DIR
    places.push_back(DK_BUILD_DATA_DIR);
#endif
#ifdef DK_INSTALL_DATA_DIR
    places.push_back(DK_INSTALL_DATA_DIR);
#endif

    for (const std::string &p : places)
        if (holds_data(p, marker) && chdir(p.c_str()) == 0)
            return found_here(exe);

    char cwd[4096];
    std::string looked = getcwd(cwd, sizeof cwd) ? cwd : ".";
    looked += " (the working folder)";
    if (!env || !*env)
        looked += ", $DAVOVAZ_DATA (not set)";
    for (const std::string &p : places)
        looked += ", " + p;
    if (why && size > 0)
        snprintf(why, (size_t)size, "Cannot find the game's data (%s): looked in %s", marker,
                 looked.c_str());
    return -1;
}
