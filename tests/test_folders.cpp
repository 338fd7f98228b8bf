// The user's folders: which environment variable counts, and making them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sysfolders.h"

namespace fs = std::filesystem;

namespace {

// sets (or, for a null value, unsets) an environment variable for the life
// of the object, and puts the old value back
struct Env
{
    std::string name, old;
    bool had;
    Env(const char *n, const char *value) : name(n)
    {
        const char *v = std::getenv(n);
        had = v != nullptr;
        old = v ? v : "";
        if (value)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    ~Env()
    {
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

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

} // namespace
