// The platform seam: numbers read the same under every locale, the data
// folder search, whole-file reads and safe replacement, threads and the lock.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "nmes.h"
#include "platform/dkfile.h"
#include "platform/sys.h"
#include "platform/sysproc.h"
#include "platform/systhread.h"
#include "testutil.h"
#include "wiredata/wiredata.h"

namespace fs = std::filesystem;

namespace {

// Switches the process to a comma-decimal locale, as Allegro's X11 input
// does with the user's, and back at the end.  The locale is made in the
// test folder with localedef when the system has not generated it.
struct CommaLocale : ::testing::Test
{
    std::string saved;
    void SetUp() override
    {
        saved = setlocale(LC_ALL, nullptr);
        fs::path dir = fs::absolute("locales");
        if (!setlocale(LC_ALL, "de_DE.UTF-8"))
        {
            // made here once; glibc remembers a failed look-up, so the
            // locale must exist before the first try with LOCPATH set
            if (!fs::exists(dir / "de_DE.UTF-8"))
            {
                // made aside and moved into place whole: ctest may run two
                // of these processes at once
                fs::path mine = fs::absolute("locales." + std::to_string(getpid()));
                fs::create_directories(mine);
                std::string cmd = "localedef -i de_DE -f UTF-8 '" + (mine / "de_DE.UTF-8").string() +
                                  "' >/dev/null 2>&1";
                if (std::system(cmd.c_str()) != 0) {}
                std::error_code ec;
                fs::rename(mine, dir, ec); // fails when another process was first
                fs::remove_all(mine, ec);
            }
            setenv("LOCPATH", dir.c_str(), 1);
            ASSERT_NE(setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
                << "no de_DE.UTF-8 locale, and localedef could not make one";
        }
        // the plain C conversion now reads a comma: the trap is set
        ASSERT_EQ(std::strtod("0.5", nullptr), 0.0);
    }
    void TearDown() override
    {
        setlocale(LC_ALL, saved.c_str());
        unsetenv("LOCPATH");
    }
};

TEST_F(CommaLocale, OutlinesAndEnemyTypesReadDecimalPoints)
{
    dk_write_file("locale/pt/mesh.2d", "1\n0.5\n-2.75\n");
    int n = 0;
    double X[SHAPE_POINTS] = {}, Y[SHAPE_POINTS] = {};
    ASSERT_EQ(Load_WireData(&n, X, Y, "locale/pt/"), 0);
    EXPECT_EQ(n, 1);
    EXPECT_DOUBLE_EQ(X[0], 0.5);
    EXPECT_DOUBLE_EQ(Y[0], -2.75);

    // the shipped flak battery turns its gun at 0.08 a frame
    ground_nme flak{};
    load_gnme_type(flak, DK_SOURCE_DIR "/data/wiredata/gnmes/flak/");
    EXPECT_DOUBLE_EQ(flak.turret.turret_speed, 0.08);
    EXPECT_DOUBLE_EQ(line_double("-1.25e2 metres"), -125.0);
    EXPECT_DOUBLE_EQ(sys_strtod("3,5", nullptr), 3.0); // a comma is not a decimal point
}

TEST(FindData, WorkingFolderWithTheMarkerStays)
{
    dk_write_file("finddata/marker.txt", "here");
    fs::path before = fs::current_path();
    fs::current_path("finddata");
    char why[512] = "";
    EXPECT_EQ(sys_find_data("marker.txt", why, sizeof why), 0);
    EXPECT_EQ(fs::current_path(), fs::canonical(before / "finddata"));
    fs::current_path(before);
}

TEST(FindData, EnvironmentFolderIsTakenAndNothingFoundSaysWhereItLooked)
{
    dk_write_file("finddata_env/data/only-here.txt", "x");
    fs::path before = fs::current_path();
    setenv("DAVOVAZ_DATA", fs::absolute("finddata_env/data").c_str(), 1);
    char why[4096] = "";
    EXPECT_EQ(sys_find_data("only-here.txt", why, sizeof why), 0);
    EXPECT_EQ(fs::current_path(), fs::canonical(before / "finddata_env/data"));
    fs::current_path(before);

    // a marker nowhere: -1, the working folder unchanged, every place named
    EXPECT_EQ(sys_find_data("no-such-marker.txt", why, sizeof why), -1);
    EXPECT_EQ(fs::current_path(), before);
    std::string text = why;
    EXPECT_NE(text.find("no-such-marker.txt"), std::string::npos) << text;
    EXPECT_NE(text.find(before.string()), std::string::npos) << text;
    EXPECT_NE(text.find(fs::absolute("finddata_env/data").string()), std::string::npos) << text;
    EXPECT_NE(text.find(DK_SOURCE_DIR "/data"), std::string::npos) << text;
    unsetenv("DAVOVAZ_DATA");
    EXPECT_EQ(sys_find_data("no-such-marker.txt", why, sizeof why), -1);
    EXPECT_NE(std::string(why).find("DAVOVAZ_DATA (not set)"), std::string::npos) << why;
}

TEST(DkFile, ReadWholeFileAndItsRefusals)
{
    dk_write_file("dkfile/small.bin", "abc");
    fs::create_directories("dkfile/folder");
    std::vector<unsigned char> out;
    std::string why;
    ASSERT_EQ(dk_read_file("dkfile\\small.bin", out, 3, &why), 0);
    EXPECT_EQ(std::string(out.begin(), out.end()), "abc");

    struct Case { const char *path; size_t limit; const char *reason; };
    const Case cases[] = {
        {"dkfile/small.bin", 2, "far too large"},
        {"dkfile/folder", 100, "it is a folder"},
        {"dkfile/missing.bin", 100, "cannot open it"},
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(dk_read_file(c.path, out, c.limit, &why), -1) << c.path;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.path << ": " << why;
        EXPECT_TRUE(out.empty()) << c.path;
    }
    EXPECT_TRUE(dk_is_file("dkfile/small.bin"));
    EXPECT_FALSE(dk_is_file("dkfile/folder"));
}

TEST(DkFile, ReplaceIsAllOrNothing)
{
    // a folder of its own, emptied: what an earlier run left cannot count
    fs::remove_all("dkreplace");
    fs::create_directories("dkreplace");
    dk_write_file("dkreplace/a.bin", "old");
    std::string why;
    ASSERT_EQ(dk_write_replace("dkreplace/a.bin", "new!", 4, &why), 0) << why;
    std::vector<unsigned char> out;
    dk_read_file("dkreplace/a.bin", out, 100, nullptr);
    EXPECT_EQ(std::string(out.begin(), out.end()), "new!");

    // a target that cannot be replaced (a folder) keeps its place, and no
    // temporary file is left behind
    fs::create_directories("dkreplace/dir.bin/inside");
    EXPECT_EQ(dk_write_replace("dkreplace/dir.bin", "x", 1, &why), -1);
    EXPECT_NE(why.find("cannot replace"), std::string::npos) << why;
    EXPECT_TRUE(fs::is_directory("dkreplace/dir.bin/inside"));
    int files = 0;
    for (auto &e : fs::directory_iterator("dkreplace"))
        files += e.path().filename().string().find(".tmp") != std::string::npos;
    EXPECT_EQ(files, 0);
}

void count_to(void *arg)
{
    int *n = (int *)arg;
    for (int i = 0; i < 100000; i++)
    {
        sys_lock();
        (*n)++;
        sys_unlock();
    }
}

TEST(SysThread, ThreadsRunJoinAndShareUnderTheLock)
{
    int n = 0;
    SysThread *a = sys_thread_start(count_to, &n);
    SysThread *b = sys_thread_start(count_to, &n);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    sys_thread_join(a);
    sys_thread_join(b);
    EXPECT_EQ(n, 200000);
    sys_thread_join(nullptr); // ignored
    EXPECT_TRUE(sys_thread_done(nullptr));
}

void wait_for_flag(void *arg)
{
    volatile int *flag = (volatile int *)arg;
    while (!*flag)
        usleep(1000);
}

TEST(SysThread, DoneOnlyAfterTheBodyReturns)
{
    volatile int flag = 0;
    SysThread *t = sys_thread_start(wait_for_flag, (void *)&flag);
    ASSERT_NE(t, nullptr);
    usleep(20000);
    EXPECT_FALSE(sys_thread_done(t));
    flag = 1;
    for (int i = 0; i < 2000 && !sys_thread_done(t); i++)
        usleep(1000);
    EXPECT_TRUE(sys_thread_done(t));
    sys_thread_join(t);
}

// reaping never waits: false while the body runs, true once the thread has gone
TEST(SysThread, ReapNeverWaits)
{
    volatile int flag = 0;
    SysThread *t = sys_thread_start(wait_for_flag, (void *)&flag);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(sys_thread_reap(t));
    usleep(20000);
    EXPECT_FALSE(sys_thread_reap(t));
    flag = 1;
    bool reaped = false;
    for (int i = 0; i < 2000 && !(reaped = sys_thread_reap(t)); i++)
        usleep(1000);
    EXPECT_TRUE(reaped); // and the handle is freed (the sanitizer build would see it twice)
    EXPECT_TRUE(sys_thread_reap(nullptr));
}

// saving through symbolic links replaces the file they name, in its own
// folder, and keeps its permissions; the links stay links
TEST(DkFile, ReplaceFollowsLinksAndKeepsPermissions)
{
    fs::remove_all("dklinks");
    fs::create_directories("dklinks/maps");
    dk_write_file("dklinks/maps/real.zkm", "old");
    fs::create_symlink("maps/real.zkm", "dklinks/link.zkm"); // read from the link's folder
    fs::create_symlink(fs::absolute("dklinks/link.zkm"), "dklinks/chain.zkm");
    fs::create_symlink("maps/new.zkm", "dklinks/dangling.zkm");

    struct Case { const char *path; fs::perms mode; const char *data; };
    const Case cases[] = {
        {"dklinks/maps/real.zkm", fs::perms(0640), "one"},
        {"dklinks/link.zkm", fs::perms(0600), "two"},
        {"dklinks/chain.zkm", fs::perms(0604), "333"},
    };
    std::string why;
    std::vector<unsigned char> out;
    for (const Case &c : cases)
    {
        fs::permissions("dklinks/maps/real.zkm", c.mode);
        ASSERT_EQ(dk_write_replace(c.path, c.data, 3, &why), 0) << c.path << ": " << why;
        ASSERT_EQ(dk_read_file("dklinks/maps/real.zkm", out, 100, nullptr), 0) << c.path;
        EXPECT_EQ(std::string(out.begin(), out.end()), c.data) << c.path;
        EXPECT_EQ(fs::status("dklinks/maps/real.zkm").permissions() & fs::perms::all, c.mode) << c.path;
        EXPECT_TRUE(fs::is_symlink("dklinks/link.zkm")) << c.path;
        EXPECT_TRUE(fs::is_symlink("dklinks/chain.zkm")) << c.path;
    }
    // a link to a file not there yet makes that file
    ASSERT_EQ(dk_write_replace("dklinks/dangling.zkm", "new", 3, &why), 0) << why;
    EXPECT_TRUE(fs::is_symlink("dklinks/dangling.zkm"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("dklinks/maps/new.zkm")));
    int files = 0;
    for (auto &e : fs::recursive_directory_iterator("dklinks"))
        files += e.path().filename().string().find(".tmp") != std::string::npos;
    EXPECT_EQ(files, 0);
}

} // namespace

// the program beside this one is found by the first of its names that is
// an executable file there; a started program's status comes back once
TEST(SysProc, ProgramBesideAndItsEnd)
{
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = 0;
    std::filesystem::path self(exe);
    EXPECT_EQ(sys_program_folder(), self.parent_path().string());
    EXPECT_EQ(sys_program_beside({"no-such-program-here", self.filename().string()}), self.string());
    EXPECT_EQ(sys_program_beside({"no-such-program-here"}), "");

    std::string why;
    long pid = sys_spawn("/bin/sh", {"sh", "-c", "exit 7"}, &why);
    ASSERT_GT(pid, 0) << why;
    int status = -1, ended = 0;
    for (int i = 0; i < 2000 && !(ended = sys_child_ended(pid, &status)); i++)
        usleep(5000);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(status, 7);
    EXPECT_EQ(sys_child_ended(pid, &status), -1); // told once
    EXPECT_EQ(sys_spawn("/no/such/program", {"x"}, &why), -1);
    EXPECT_EQ(why, "No such file or directory");
}
