// The user's folders: which environment variable counts, making them, what
// stands in them; the settings file the game reads; an installed data
// folder, and that nothing is written into it.
#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/gamemain.h"
#include "maps/cavedata.h"
#include "platform/dkfile.h"
#include "platform/sys.h"
#include "platform/sysfolders.h"
#include "radio/radio.h"
#include "testutil.h"

namespace fs = std::filesystem;

namespace {

// No test reads the folders of whoever runs the tests: every test begins
// with user folders that are not there, and one that wants its own sets
// them (DkEnv).
[[maybe_unused]] const bool no_users_folders = [] {
    setenv("XDG_CONFIG_HOME", "/nonexistent/davovaz-tests/config", 1);
    setenv("XDG_DATA_HOME", "/nonexistent/davovaz-tests/data", 1);
    return true;
}();

using Env = DkEnv;

TEST(UserFolders, TheVariableCountsOnlyWhenItIsAnAbsolutePath)
{
    struct Case { const char *config, *data, *home, *want_config, *want_data; };
    const Case cases[] = {
        {"/cfg", "/dat", "/home/u", "/cfg/davovaz", "/dat/davovaz"},
        {nullptr, nullptr, "/home/u", "/home/u/.config/davovaz", "/home/u/.local/share/davovaz"},
        {"", "", "/home/u", "/home/u/.config/davovaz", "/home/u/.local/share/davovaz"},
        {"relative/cfg", "./dat", "/home/u", "/home/u/.config/davovaz", "/home/u/.local/share/davovaz"},
        {"/cfg/", "/dat//", "/home/u/", "/cfg/davovaz", "/dat/davovaz"},
        {nullptr, "/dat", "/home/u", "/home/u/.config/davovaz", "/dat/davovaz"},
    };
    for (const Case &c : cases)
    {
        Env config("XDG_CONFIG_HOME", c.config), data("XDG_DATA_HOME", c.data), home("HOME", c.home);
        EXPECT_EQ(sys_config_folder(), c.want_config) << (c.config ? c.config : "(unset)");
        EXPECT_EQ(sys_data_folder(), c.want_data) << (c.data ? c.data : "(unset)");
    }
}

// without an absolute HOME the user's entry in the password database gives
// the home folder
TEST(UserFolders, WithoutHomeTheUsersEntryGivesIt)
{
    Env config("XDG_CONFIG_HOME", nullptr), home("HOME", "not/absolute");
    std::string folder = sys_config_folder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_EQ(folder.substr(folder.size() - std::string("/.config/davovaz").size()), "/.config/davovaz");
    EXPECT_EQ(folder.find("not/absolute"), std::string::npos);
}

TEST(UserFolders, FoldersAreMadeWithTheirParentsAndTheUsersPermissions)
{
    fs::remove_all("userfolders");
    mode_t old = umask(022);
    std::string why;
    EXPECT_EQ(sys_make_folders("userfolders/a/b/davovaz", &why), 0) << why;
    EXPECT_TRUE(fs::is_directory("userfolders/a/b/davovaz"));
    EXPECT_EQ(sys_make_folders("userfolders/a/b/davovaz", &why), 0) << why; // already there
    struct stat st;
    ASSERT_EQ(stat("userfolders/a/b/davovaz", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    umask(old);

    // a file where a folder should be: refused with the reason
    std::FILE *f = std::fopen("userfolders/file", "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(sys_make_folders("userfolders/file/sub", &why), -1);
    EXPECT_NE(why.find("userfolders/file/sub"), std::string::npos) << why;
    fs::remove_all("userfolders");
}

// What stands where the user's own file or folder may be: nothing (the
// usual case, also when a part of the path is a file), the thing itself,
// or something that cannot be opened as it
TEST(UserFolders, AnEntryIsAbsentThereOrFaulty)
{
    fs::remove_all("userentry");
    dk_write_file("userentry/file", "x");
    fs::create_directories("userentry/folder");
    fs::create_symlink("gone", "userentry/broken");
    struct Case { const char *path; bool folder; UserEntry want; const char *why; };
    const Case cases[] = {
        {"userentry/missing", false, USER_ABSENT, ""},
        {"userentry/file/below", false, USER_ABSENT, ""},
        {"userentry/file", false, USER_THERE, ""},
        {"userentry/folder", true, USER_THERE, ""},
        {"userentry/folder", false, USER_FAULTY, "it is a folder, not a file"},
        {"userentry/file", true, USER_FAULTY, "it is not a folder"},
        {"userentry/broken", false, USER_FAULTY, "No such file or directory"},
        {"userentry/broken", true, USER_FAULTY, "No such file or directory"},
    };
    for (const Case &c : cases)
    {
        std::string why;
        EXPECT_EQ(sys_user_entry(c.path, c.folder, &why), c.want) << c.path << " " << c.folder;
        EXPECT_EQ(why, c.why) << c.path << " " << c.folder;
    }
    fs::remove_all("userentry");
}

TEST(UserFolders, TheHomeFolderIsWrittenAsATilde)
{
    Env home("HOME", "/home/u");
    EXPECT_EQ(sys_home_short("/home/u/.local/share/davovaz/map.zkm"), "~/.local/share/davovaz/map.zkm");
    EXPECT_EQ(sys_home_short("/home/user/map.zkm"), "/home/user/map.zkm");
    EXPECT_EQ(sys_home_short("/home/u"), "/home/u");
    EXPECT_EQ(sys_home_short("map.zkm"), "map.zkm");
}

/*
==============================================================================

SETTINGS

==============================================================================
*/

// the settings of a file: mode, grey step, jitters, one station
std::string settings(int mode, int grey)
{
    return "// test settings\n" + std::to_string(mode) + "\n" + std::to_string(grey) + "\n3\n2\n1\nhttp://x\n";
}

// The user's settings are read instead of the shipped ones when they are
// there; a user's file that is there but cannot be read gives the shipped
// ones and a reason that names it.
TEST(Settings, TheUsersFileWhenThereOrTheShippedOneWithTheReason)
{
    fs::remove_all("settings");
    fs::create_directories("settings/data");
    fs::path before = fs::current_path();
    std::string config = fs::absolute("settings/config").string();
    Env xdg("XDG_CONFIG_HOME", config.c_str());
    std::string mine = config + "/davovaz/config.ini";
    fs::current_path("settings/data");
    dk_write_file("config.ini", settings(1, 64)); // the shipped one

    struct Case { const char *what; int mode, grey; const char *fault; };
    const Case cases[] = {
        {"none", 1, 64, ""},
        {"file", 3, 20, ""},
        {"folder", 1, 64, "it is a folder, not a file"},
        {"broken link", 1, 64, "No such file or directory"},
    };
    for (const Case &c : cases)
    {
        fs::remove_all(config);
        std::string what = c.what;
        if (what == "file")
            dk_write_file(mine, settings(3, 20));
        else if (what == "folder")
            fs::create_directories(mine);
        else if (what == "broken link")
        {
            fs::create_directories(config + "/davovaz");
            fs::create_symlink(config + "/davovaz/gone.ini", mine);
        }
        std::string fault = "left over";
        std::string path = config_path(&fault);
        EXPECT_EQ(path, what == "file" ? mine : "config.ini") << what;
        if (*c.fault)
        {
            EXPECT_NE(fault.find("Cannot read your settings " + mine + ": " + c.fault), std::string::npos)
                << what << ": " << fault;
            EXPECT_NE(fault.find("The shipped settings are used."), std::string::npos) << fault;
        }
        else
            EXPECT_EQ(fault, "") << what;
        EXPECT_EQ(load_config(path), c.mode) << what;
        EXPECT_EQ(drelk_grafitti, c.grey) << what;
        EXPECT_EQ(MAX_URL, 1) << what;
    }
    fs::current_path(before);
    fs::remove_all("settings");
}

// Read only: a settings file its reader may not write (an installed one, to
// anyone but root) still gives every value.  Root may write anything, so
// under root the read is made with the file permissions of nobody.
TEST(Settings, AFileItsReaderMayNotWriteStillGivesItsSettings)
{
    fs::path dir = fs::temp_directory_path() / ("dk-settings-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms(0755));
    std::string path = (dir / "config.ini").string();
    dk_write_file(path, settings(2, 48));
    fs::permissions(path, fs::perms(0444));
    bool root = getuid() == 0;
    if (root)
        setfsuid(65534);
    int mode = load_config(path);
    if (root)
    {
        setfsuid(0);
        ASSERT_EQ(setfsuid((uid_t)-1), 0) << "the file permissions of root are not back";
    }
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(drelk_grafitti, 48);
    EXPECT_EQ(drelk_error, 3);
    EXPECT_EQ(drelk_text_error, 2);
    EXPECT_EQ(MAX_URL, 1);
    fs::remove_all(dir);
}

/*
==============================================================================

THE INSTALLED DATA FOLDER

==============================================================================
*/

// the data folder noted by sys_find_data, put back at the end
struct DataFolder
{
    std::string folder = DATA_FOLDER;
    bool installed = DATA_INSTALLED;
    void set(const fs::path &f, bool is_installed)
    {
        snprintf(DATA_FOLDER, sizeof DATA_FOLDER, "%s", fs::canonical(f).c_str());
        DATA_INSTALLED = is_installed;
    }
    ~DataFolder()
    {
        snprintf(DATA_FOLDER, sizeof DATA_FOLDER, "%s", folder.c_str());
        DATA_INSTALLED = installed;
    }
};

// Installed is the data folder an install lays out beside the program,
// under /usr (games/ beside share/games/davovaz/) or any other prefix (bin/
// beside share/davovaz/), however it is named; not a source tree, nor any
// other folder holding the data.
TEST(InstalledData, TheFolderAnInstallPutsBesideTheProgram)
{
    fs::remove_all("installs");
    for (const char *f : {"installs/usr/games", "installs/usr/share/games/davovaz", "installs/opt/bin",
                          "installs/opt/share/davovaz", "installs/opt/share/games/davovaz", "installs/src/build",
                          "installs/src/data", "installs/copy"})
        fs::create_directories(f);
    fs::create_directory_symlink(fs::absolute("installs/opt/share/davovaz"), "installs/link");
    struct Case { const char *folder, *programs; bool installed; };
    const Case cases[] = {
        {"installs/usr/share/games/davovaz", "installs/usr/games", true},
        {"installs/opt/share/davovaz", "installs/opt/bin", true},
        {"installs/link", "installs/opt/bin", true},                 // through a link
        {"installs/opt/share/davovaz/", "installs/opt/bin/../bin", true},
        {"installs/opt/share/games/davovaz", "installs/usr/games", false}, // another prefix's
        {"installs/opt/share/davovaz", "installs/usr/games", false},
        {"installs/src/data", "installs/src/build", false},          // a source tree
        {"installs/copy", "installs/opt/bin", false},                 // a copy elsewhere
        {"installs/opt/share/davovaz", "", false},                    // no program folder
        {"installs/missing", "installs/opt/bin", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sys_installed_folder(c.folder, c.programs), c.installed) << c.folder << " from " << c.programs;
    fs::remove_all("installs");
}

// Nothing is written inside an installed data folder, however the path
// leads there; outside it, or in a data folder that is not installed,
// writing goes on as ever.
TEST(InstalledData, NothingIsWrittenInsideIt)
{
    fs::remove_all("written");
    dk_write_file("written/data/map.zkm", "shipped");
    fs::create_directories("written/data/Maps/m");
    fs::create_directories("written/mine");
    fs::create_directory_symlink(fs::absolute("written/data"), "written/mine/link");
    DataFolder keep;
    keep.set("written/data", true);
    std::string why;
    for (const char *inside : {"written/data/map.zkm", "written/data/new.zkm", "written/data/Maps/m/../../map.zkm",
                               "written/mine/link/map.zkm", "written/data/Maps/m/map.zkm"})
    {
        EXPECT_TRUE(sys_installed_data_holds(inside)) << inside;
        EXPECT_EQ(dk_write_replace(inside, "new", 3, &why), -1) << inside;
        EXPECT_NE(why.find("inside the installed data folder " + std::string(DATA_FOLDER)), std::string::npos) << why;
    }
    EXPECT_EQ(fs::file_size("written/data/map.zkm"), 7u);
    EXPECT_FALSE(fs::exists("written/data/new.zkm"));
    EXPECT_FALSE(fs::exists("written/data/Maps/m/map.zkm"));

    for (const char *outside : {"written/mine/map.zkm", "written/data-other.zkm", "written/data/../mine/x.zkm"})
    {
        EXPECT_FALSE(sys_installed_data_holds(outside)) << outside;
        EXPECT_EQ(dk_write_replace(outside, "new", 3, &why), 0) << outside << ": " << why;
    }
    keep.set("written/data", false); // a data folder of a source tree
    EXPECT_EQ(dk_write_replace("written/data/map.zkm", "new", 3, &why), 0) << why;
    EXPECT_EQ(fs::file_size("written/data/map.zkm"), 3u);
    fs::remove_all("written");
}

// The default map: the data folder's map.zkm in a source tree; for an
// installed data folder the user's copy, which the editor makes from the
// shipped map the first time and the game flies once it is there.
TEST(InstalledData, TheDefaultMapIsTheUsersCopy)
{
    fs::remove_all("defaultmap");
    dk_write_file("defaultmap/data/map.zkm", "shipped map");
    DataFolder keep;
    std::string why;

    keep.set("defaultmap/data", false); // a source tree: its own map, no copy
    Env data("XDG_DATA_HOME", fs::absolute("defaultmap/user").c_str());
    EXPECT_EQ(default_map_path(), "map.zkm");
    EXPECT_EQ(editor_default_map(&why), "map.zkm");
    EXPECT_EQ(why, "");
    EXPECT_FALSE(fs::exists("defaultmap/user"));

    keep.set("defaultmap/data", true);
    const std::string mine = fs::absolute("defaultmap/user/davovaz/map.zkm");
    EXPECT_EQ(default_map_path(), "map.zkm"); // no copy of the user's yet
    EXPECT_EQ(editor_default_map(&why), mine);
    EXPECT_EQ(why, "");
    EXPECT_EQ(dk_read_text(mine), "shipped map");
    EXPECT_EQ(default_map_path(), mine);

    // the user's own edits are never overwritten by the shipped map
    dk_write_file(mine, "my edits");
    EXPECT_EQ(editor_default_map(&why), mine);
    EXPECT_EQ(dk_read_text(mine), "my edits");

    // no folder of the user's can be made (a file stands in its way): said,
    // and still the user's path, never the data folder's
    dk_write_file("defaultmap/blocked", "a file");
    Env blocked("XDG_DATA_HOME", fs::absolute("defaultmap/blocked").c_str());
    EXPECT_EQ(editor_default_map(&why), fs::absolute("defaultmap/blocked/davovaz/map.zkm").string());
    EXPECT_NE(why.find("cannot copy the shipped map to"), std::string::npos) << why;
    EXPECT_EQ(default_map_path(), "map.zkm");
    fs::remove_all("defaultmap");
}

} // namespace
