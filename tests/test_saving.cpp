// Saving the user's files: a flush that fails refuses the save, the folder
// is flushed after the rename, temporary files a killed save left are
// removed at the next start, a file its owner made read-only is left as it
// is (the editor offers Save as), two copies of the game saving side by
// side keep each other's progress and settings, a progress file of a newer
// version or one that cannot be read is left, and every refusal names the
// folder or file it concerns.
#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "editor/editor_frame.h"
#include "editor/editor_modes.h"
#include "editor/editor_saveas.h"
#include "editorutil.h"
#include "game/config.h"
#include "game/dksfx.h"
#include "game/gamemain.h"
#include "game/progress.h"
#include "platform/dkfile.h"
#include "platform/sysfolders.h"
#include "radio/radio.h"
#include "replayfile.h"
#include "testutil.h"

namespace fs = std::filesystem;

namespace {

int count_temporary(const std::string &folder)
{
    int n = 0;
    for (auto &e : fs::recursive_directory_iterator(folder))
        n += e.path().filename().string().find(".tmp") != std::string::npos;
    return n;
}

// the file permissions of a user (nobody) while it lives, when the tests
// run as root; a user's own already otherwise
struct AsUser
{
    bool root = getuid() == 0;
    AsUser()
    {
        if (root)
            setfsuid(65534);
    }
    ~AsUser()
    {
        if (root)
            setfsuid(0);
    }
};

/*
==============================================================================

FLUSHING

==============================================================================
*/

// what each flush found: a folder or a file, the size of the file, and
// what the saved path held at that moment
struct Flush
{
    bool folder;
    long long size;
    std::string target;
};
std::vector<Flush> flushes;
std::string flushed_path;
int flush_fails_at = -1; // the flush that fails with EIO (-1: none)

int recording_fsync(int fd)
{
    struct stat st;
    fstat(fd, &st);
    flushes.push_back({S_ISDIR(st.st_mode), (long long)st.st_size, dk_slurp(flushed_path)});
    if ((int)flushes.size() - 1 == flush_fails_at)
    {
        errno = EIO;
        return -1;
    }
    return fsync(fd);
}

struct Flushing : ::testing::Test
{
    DkScratch scratch;
    void SetUp() override
    {
        ASSERT_EQ(scratch.enter("dkflush"), "");
        flushes.clear();
        flush_fails_at = -1;
        flushed_path = "saved/map.zkm";
        dk_write_file(flushed_path, "old");
        dk_fsync_hook = recording_fsync;
    }
    void TearDown() override
    {
        dk_fsync_hook = nullptr;
        scratch.leave();
    }
};

// the new bytes are on the disk before the rename, the rename is on the
// disk after it: the file first (whole, the old one still in place), the
// folder next (the new one in place)
TEST_F(Flushing, TheFileIsFlushedBeforeTheRenameAndTheFolderAfterIt)
{
    std::string why;
    ASSERT_EQ(dk_write_replace(flushed_path, "brand new", 9, &why), 0) << why;
    ASSERT_EQ(flushes.size(), 2u);
    EXPECT_FALSE(flushes[0].folder);
    EXPECT_EQ(flushes[0].size, 9);
    EXPECT_EQ(flushes[0].target, "old");
    EXPECT_TRUE(flushes[1].folder);
    EXPECT_EQ(flushes[1].target, "brand new");
    EXPECT_EQ(count_temporary("saved"), 0);
}

// a flush that fails refuses the save with the reason, and the old file
// stays; a folder that cannot be flushed is said too
TEST_F(Flushing, AFailedFlushRefusesTheSaveAndTheOldFileStays)
{
    flush_fails_at = 0;
    std::string why;
    EXPECT_EQ(dk_write_replace(flushed_path, "brand new", 9, &why), -1);
    EXPECT_EQ(why, "cannot write " + flushed_path + ".tmp" + std::to_string(getpid()) + ": Input/output error");
    EXPECT_EQ(dk_slurp(flushed_path), "old");
    EXPECT_EQ(count_temporary("saved"), 0);

    flushes.clear();
    flush_fails_at = 1;
    EXPECT_EQ(dk_write_replace(flushed_path, "brand new", 9, &why), -1);
    EXPECT_EQ(why, "cannot flush the folder saved to the disk: Input/output error");
}

/*
==============================================================================

LEFTOVERS

==============================================================================
*/

// a killed save's temporary file goes at the next start, when no running
// process has its number; anything else stays
TEST(Leftovers, TemporaryFilesOfNoRunningProcessAreRemovedByTheirName)
{
    DkScratch scratch;
    ASSERT_EQ(scratch.enter("dkleft"), "");
    const std::string dead = "999999999"; // past any process id the system gives
    const std::string alive = std::to_string(getppid());
    struct Case { std::string path; bool removed; };
    const Case cases[] = {
        {"config/davovaz/config.ini.tmp" + dead, true},
        {"config/davovaz/config.ini.tmp" + alive, false},        // its process runs
        {"config/davovaz/config.ini.tmp" + std::to_string(getpid()), false}, // this one
        {"config/davovaz/notes.doc.tmp" + dead, false},          // not a file of ours
        {"config/davovaz/config.ini.tmpx" + dead, false},        // not a process id
        {"config/davovaz/config.ini", false},
        {"data/davovaz/progress.txt.tmp" + dead, true},
        {"data/davovaz/best/Maps-Doodle.dkr.tmp" + dead, true},
        {"data/davovaz/Maps/Mine/map.zkm.tmp" + dead, true},
        {"data/davovaz/Maps/Mine/mission.bri.tmp" + dead, true},
        {"data/davovaz/Campaigns/Mine/0/map.zkm.tmp" + dead, true},
        {"data/davovaz/Campaigns/Mine/0/deeper/map.zkm.tmp" + dead, false}, // past the depth
        {"elsewhere/map.zkm.tmp" + dead, true},                  // the editor's map's folder
        {"elsewhere/inner/map.zkm.tmp" + dead, false},
    };
    for (const Case &c : cases)
        dk_write_file(c.path, "left");
    {
        DkEnv config("XDG_CONFIG_HOME", (fs::current_path() / "config").c_str());
        DkEnv data("XDG_DATA_HOME", (fs::current_path() / "data").c_str());
        sys_clear_user_leftovers("elsewhere/");
    }
    for (const Case &c : cases)
        EXPECT_EQ(fs::exists(c.path), !c.removed) << c.path;
    scratch.leave();
}

/*
==============================================================================

READ-ONLY FILES

==============================================================================
*/

struct ReadOnly : ::testing::Test
{
    DkScratch scratch;
    std::unique_ptr<DkEnv> config, data;
    void SetUp() override
    {
        dk_test_allegro();
        ASSERT_EQ(scratch.enter("dkreadonly"), "");
        fs::permissions(scratch.dir, fs::perms(0755)); // a user may look in
        config = std::make_unique<DkEnv>("XDG_CONFIG_HOME", (fs::current_path() / "config").c_str());
        data = std::make_unique<DkEnv>("XDG_DATA_HOME", (fs::current_path() / "data").c_str());
        PROGRESS_KEPT_BACK = false;
        config_note_kept(nullptr);
    }
    void TearDown() override
    {
        config.reset();
        data.reset();
        PROGRESS_KEPT_BACK = false;
        scratch.leave();
    }
};

// a file no one may write is left as it is, by root as by its owner; a
// link to one too
TEST_F(ReadOnly, AFileWithoutWritePermissionIsNeverReplaced)
{
    dk_write_file("files/ro.zkm", "mine");
    dk_write_file("files/rw.zkm", "mine");
    fs::permissions("files/ro.zkm", fs::perms(0444));
    fs::create_symlink("ro.zkm", "files/link.zkm");
    std::string why;
    for (bool as_user : {false, true})
    {
        std::unique_ptr<AsUser> user(as_user ? new AsUser : nullptr);
        for (const char *path : {"files/ro.zkm", "files/link.zkm"})
        {
            EXPECT_TRUE(dk_read_only(path)) << path;
            EXPECT_EQ(dk_write_replace(path, "new", 3, &why), DK_READ_ONLY) << path;
            EXPECT_EQ(why, std::string(path) + " is read-only");
        }
    }
    EXPECT_EQ(dk_slurp("files/ro.zkm"), "mine");
    EXPECT_TRUE(fs::is_symlink("files/link.zkm"));
    EXPECT_FALSE(dk_read_only("files/rw.zkm"));
    EXPECT_FALSE(dk_read_only("files/none.zkm"));
    EXPECT_EQ(dk_write_replace("files/rw.zkm", "new", 3, &why), 0) << why;
    EXPECT_EQ(count_temporary("files"), 0);
}

// the settings page and the progress are told that their file is read-
// only; the file stays
TEST_F(ReadOnly, ReadOnlySettingsAndProgressAreLeftWithTheReason)
{
    std::string ini = fs::absolute("config/davovaz/config.ini").string();
    dk_write_file(ini, "// mine\n1\n");
    fs::permissions(ini, fs::perms(0444));
    Settings s = settings_now();
    std::string where, why;
    EXPECT_EQ(config_save(s, &where, &why), -1);
    EXPECT_EQ(why, ini + " is read-only, so they apply only while the game runs");
    EXPECT_EQ(dk_slurp(ini), "// mine\n1\n");

    // progress through a link to a read-only file
    std::string real = fs::absolute("elsewhere/progress.txt").string();
    dk_write_file(real, "davovaz progress 1\n");
    fs::permissions(real, fs::perms(0444));
    fs::create_directories("data/davovaz");
    fs::create_symlink(real, "data/davovaz/progress.txt");
    Progress p;
    EXPECT_TRUE(progress_load(p));
    progress_note_win(p, "Maps/A", 1, 100);
    EXPECT_EQ(progress_save(p, &why), -1);
    EXPECT_EQ(why, progress_path() + " is read-only");
    EXPECT_EQ(dk_slurp(real), "davovaz progress 1\n");
    EXPECT_TRUE(fs::is_symlink("data/davovaz/progress.txt"));
}

struct EditorSaveAs : ReadOnly
{
    void SetUp() override
    {
        ReadOnly::SetUp();
        editor_quiet_input();
        testfont = DKFONT;
        kill_all_GNMEs();
        load_map_image(nullptr, 0, nullptr);
        ASSERT_EQ(save_map_file("map.zkm", nullptr), 0);
        fs::permissions("map.zkm", fs::perms(0444));
        editor_open("map.zkm", "map.zkm");
        EDITOR_ASKING = ASK_NONE;
        keys_settling = false;
    }
    void TearDown() override
    {
        while (save_as_open())
            save_as_key(27, KEY_ESC);
        editor_quiet_input();
        keys_settling = false;
        editor_say("");
        ReadOnly::TearDown();
    }
    bool frame_with_key(int k)
    {
        key[k] = 1;
        bool go_on = editor_frame(BACKBUFFER);
        key[k] = 0;
        return go_on && editor_frame(BACKBUFFER);
    }
    void type(const std::string &text)
    {
        for (char c : text)
            save_as_key((unsigned char)c, 0);
    }
};

// S on a read-only map writes nothing and offers Save as; Escape leaves the
// map unsaved; Enter saves it under the new path, which the editor goes on
// with; a path where a file stands is refused
TEST_F(EditorSaveAs, SOnAReadOnlyMapOffersSaveAsAndEscapeLeavesItUnsaved)
{
    std::string before = dk_slurp("map.zkm");
    GROUND[40] = 444;
    ASSERT_TRUE(editor_unsaved());
    EXPECT_TRUE(frame_with_key(KEY_S));
    EXPECT_EQ(editor_status(), "map.zkm is read-only: type a new path to save as, or Escape to leave it unsaved");
    EXPECT_TRUE(save_as_open());
    EXPECT_EQ(dk_slurp("map.zkm"), before);
    EXPECT_EQ(save_as_key(27, KEY_ESC), TYPING_CANCELLED);
    EXPECT_FALSE(save_as_open());
    EXPECT_EQ(editor_status(), "Not saved: map.zkm is read-only");
    EXPECT_TRUE(editor_unsaved());
    EXPECT_EQ(dk_slurp("map.zkm"), before);

    EXPECT_TRUE(editor_frame(BACKBUFFER)); // the Escape let go
    EXPECT_TRUE(frame_with_key(KEY_S));
    ASSERT_TRUE(save_as_open());
    dk_write_file("taken.zkm", "someone's");
    for (int i = 0; i < 20; i++)
        save_as_key(8, KEY_BACKSPACE);
    type("taken.zkm");
    EXPECT_EQ(save_as_key('\r', KEY_ENTER), TYPING_GOES_ON);
    EXPECT_EQ(dk_slurp("taken.zkm"), "someone's");
    for (int i = 0; i < 20; i++)
        save_as_key(8, KEY_BACKSPACE);
    type("map-copy.zkm");
    EXPECT_EQ(save_as_key('\r', KEY_ENTER), TYPING_ENDED);
    EXPECT_EQ(editor_status(), "Saved as map-copy.zkm");
    EXPECT_EQ(editor_map_path(), "map-copy.zkm");
    EXPECT_FALSE(editor_unsaved());
    EXPECT_EQ(dk_slurp("map.zkm"), before);
    std::vector<unsigned char> image;
    std::string why;
    ASSERT_EQ(read_map_file("map-copy.zkm", image, &why), 0) << why;
    EXPECT_EQ(save_as_first_path("maps/cave.zkm"), "maps/cave-copy.zkm");
    EXPECT_EQ(save_as_first_path("maps.d/cave"), "maps.d/cave-copy");
}

/*
==============================================================================

TWO COPIES AT ONCE

==============================================================================
*/

struct TwoCopies : ReadOnly
{
};

Replay run_of(uint32_t frames)
{
    Replay r;
    r.mission = "Maps/A/";
    r.map_crc = 1;
    r.frames.assign(frames, 0);
    return r;
}

// copy B, started before copy A won anything, keeps A's wins and A's
// quicker best (and its replay); a campaign stands at the furthest either
// reached
TEST_F(TwoCopies, EachCopysWinsAndTheQuickerBestAreKept)
{
    Progress a, b;
    ASSERT_TRUE(progress_load(a));
    ASSERT_TRUE(progress_load(b));
    std::string why;
    WinNote n;
    ASSERT_EQ(progress_keep_win(a, "Maps/A", 1, run_of(100), &n, &why), 0) << why;
    EXPECT_TRUE(n.new_best);
    ASSERT_EQ(progress_keep_win(a, "Campaigns/C/0", 7, run_of(50), &n, &why), 0) << why;
    ASSERT_EQ(progress_keep_win(a, "Campaigns/C/1", 8, run_of(50), &n, &why), 0) << why;
    ASSERT_EQ(progress_keep_win(b, "Maps/B", 2, run_of(300), &n, &why), 0) << why;
    // B's slower run of A: not the best, and the best's replay stays A's
    ASSERT_EQ(progress_keep_win(b, "Maps/A", 1, run_of(120), &n, &why), 0) << why;
    EXPECT_FALSE(n.new_best);
    EXPECT_FALSE(n.first_win);
    EXPECT_EQ(n.before, 100u);
    Replay best;
    ASSERT_EQ(replay_load(progress_best_path("Maps/A"), best, &why), 0) << why;
    EXPECT_EQ(best.frames.size(), 100u);

    Progress back;
    ASSERT_TRUE(progress_load(back));
    struct Want { const char *name; uint32_t crc, best; };
    const Want wants[] = {{"Maps/A", 1, 100}, {"Maps/B", 2, 300}, {"Campaigns/C/0", 7, 50}, {"Campaigns/C/1", 8, 50}};
    EXPECT_EQ(back.missions.size(), 4u);
    for (const Want &w : wants)
    {
        const MissionRecord *m = progress_of(back, w.name, w.crc);
        ASSERT_NE(m, nullptr) << w.name;
        EXPECT_TRUE(m->won) << w.name;
        EXPECT_EQ(m->best, w.best) << w.name;
    }

    // A starts the campaign over: its wins are forgotten, though B's copy
    // still has them as won; B's next save keeps A's restart
    progress_forget_campaign(a, "Campaigns/C");
    ASSERT_EQ(progress_save(a, &why), 0) << why;
    ASSERT_EQ(progress_save(b, &why), 0) << why;
    ASSERT_TRUE(progress_load(back));
    EXPECT_FALSE(progress_of(back, "Campaigns/C/1", 8)->won);
    EXPECT_TRUE(progress_of(back, "Maps/B", 2)->won);
}

// two processes winning missions as fast as they can: every win of each is
// in the file at the end
TEST_F(TwoCopies, TwoProcessesSavingAtOnceLoseNothing)
{
    const int wins = 25;
    fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    const char *letter = child == 0 ? "A" : "B";
    Progress p;
    progress_load(p);
    int failed = 0;
    for (int i = 0; i < wins; i++)
    {
        std::string why;
        progress_note_win(p, std::string("Maps/") + letter + std::to_string(i), 1, 100 + i);
        failed += progress_save(p, &why) != 0;
    }
    if (child == 0)
        _exit(failed);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(failed, 0);
    Progress back;
    ASSERT_TRUE(progress_load(back));
    EXPECT_EQ(back.missions.size(), 2u * wins);
    for (const char *l : {"A", "B"})
        for (int i = 0; i < wins; i++)
        {
            const MissionRecord *m = progress_of(back, std::string("Maps/") + l + std::to_string(i), 1);
            ASSERT_NE(m, nullptr) << l << i;
            EXPECT_TRUE(m->won);
            EXPECT_EQ(m->best, 100u + i);
        }
}

// two processes each changing a setting of its own and saving: the file
// keeps both, every line of the other's as the other wrote it
TEST_F(TwoCopies, TwoProcessesKeepEachOthersSettings)
{
    Settings base = settings_now();
    config_note_kept(&base);
    std::string why, where;
    ASSERT_EQ(config_save(base, &where, &why), 0) << why;
    const int saves = 20;
    fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    int failed = 0;
    for (int i = 1; i <= saves; i++)
    {
        Settings s = base;
        if (child == 0)
            s.effects_volume = i;
        else
            s.radio_volume = i;
        failed += config_save(s, &where, &why) != 0;
    }
    if (child == 0)
        _exit(failed);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(failed, 0);
    int keep_effects = EFFECTS_VOLUME, keep_radio = radio_volume();
    load_config(config_user_file());
    EXPECT_EQ(EFFECTS_VOLUME, saves);
    EXPECT_EQ(radio_volume(), saves);
    EXPECT_EQ(drelk_grafitti, base.grey_step);
    EFFECTS_VOLUME = keep_effects;
    radio_set_volume(keep_radio);
    MAX_URL = 0;
    config_note_kept(nullptr);
}

/*
==============================================================================

PROGRESS LEFT AS IT IS

==============================================================================
*/

// a newer version's file, or one that cannot be read, is said once and
// left: nothing is renamed or written, and this game's wins stay in memory
TEST_F(ReadOnly, ANewerOrUnreadableProgressFileIsLeftAsItIs)
{
    std::string path = fs::absolute("data/davovaz/progress.txt").string();
    struct Case { const char *text; fs::perms mode; std::string said; };
    const Case cases[] = {
        {"davovaz progress 7\nmission 00000001 won 5 Maps/A\n", fs::perms(0644),
         "Your progress " + path + " was written by a newer Davovaz (it is of version 7): it is left as it is"},
        {"davovaz progress 1\n", fs::perms(0000),
         "Your progress " + path + " cannot be read (Permission denied): it is left as it is"},
    };
    for (const Case &c : cases)
    {
        dk_write_file(path, c.text);
        fs::permissions(path, c.mode);
        Progress p;
        std::string err, why;
        {
            AsUser user;
            testing::internal::CaptureStderr();
            EXPECT_FALSE(progress_load(p));
            err = testing::internal::GetCapturedStderr();
            EXPECT_TRUE(PROGRESS_KEPT_BACK);
            WinNote n;
            EXPECT_EQ(progress_keep_win(p, "Maps/B", 2, run_of(80), &n, &why), -1);
            EXPECT_TRUE(n.first_win);
            EXPECT_NE(progress_of(p, "Maps/B", 2), nullptr); // kept while it runs
        }
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        EXPECT_EQ(dk_slurp(path), c.text);
        EXPECT_EQ((fs::status(path).permissions() & fs::perms::all), c.mode);
        EXPECT_FALSE(fs::exists(path + ".damaged-1"));
        EXPECT_FALSE(fs::exists(progress_best_path("Maps/B")));
        fs::permissions(path, fs::perms(0644));
        fs::remove(path);
        PROGRESS_KEPT_BACK = false;
    }
}

/*
==============================================================================

REASONS

==============================================================================
*/

// a home that cannot be written names the folder that could not be made,
// with its own reason; a writable map in a folder that is not names the
// folder
TEST_F(ReadOnly, EveryRefusalNamesTheFolderItConcerns)
{
    fs::create_directories("home");
    fs::create_directories("locked");
    dk_write_file("locked/map.zkm", "old");
    fs::permissions("locked/map.zkm", fs::perms(0666));
    fs::permissions("home", fs::perms(0555));
    fs::permissions("locked", fs::perms(0555));
    std::string made, written;
    int made_r, written_r;
    {
        AsUser user;
        made_r = sys_make_folders("home/.config/davovaz", &made);
        written_r = dk_write_replace("locked/map.zkm", "new", 3, &written);
    }
    fs::permissions("home", fs::perms(0755));
    fs::permissions("locked", fs::perms(0755));
    EXPECT_EQ(made_r, -1);
    EXPECT_EQ(made, "cannot make the folder home/.config: Permission denied");
    EXPECT_EQ(written_r, -1);
    EXPECT_EQ(written, "cannot write in the folder locked: Permission denied");
    EXPECT_EQ(dk_slurp("locked/map.zkm"), "old");

    // a file where a folder belongs
    dk_write_file("home/file", "x");
    EXPECT_EQ(sys_make_folders("home/file/davovaz", &made), -1);
    EXPECT_EQ(made, "cannot make the folder home/file/davovaz: home/file is a file, not a folder");
}

} // namespace
