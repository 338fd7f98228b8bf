// Progress kept from one game to the next: the progress file and its
// refusals, the records and their best times, campaigns resumed and
// started over, pars, times, the lists' notes and the debriefing's result.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/camp.h"
#include "game/GameMenu.h"
#include "game/progress.h"
#include "game/replay.h"
#include "maps/cavedata.h"
#include "platform/alfont.h"
#include "replayfile.h"
#include "testutil.h"

namespace fs = std::filesystem;

namespace {

struct Prog : ::testing::Test
{
    DkOwnFolder own;
    DkQuickPages quick;
    std::string user;
    std::unique_ptr<DkEnv> xdg;
    void SetUp() override
    {
        dk_reset_world();
        own.enter(std::string("progress_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        user = fs::absolute("user").string();
        xdg = std::make_unique<DkEnv>("XDG_DATA_HOME", user.c_str());
        PROGRESS = Progress();
        PROGRESS_KEPT_BACK = false;
        MAPSNB = CAMPAIGNSNB = 0;
        std::memset(MAPS_MINE, 0, sizeof MAPS_MINE);
        std::memset(CAMPAIGNS_MINE, 0, sizeof CAMPAIGNS_MINE);
        std::memset(MAP_NOTES, 0, sizeof MAP_NOTES);
        std::memset(CAMPAIGN_NOTES, 0, sizeof CAMPAIGN_NOTES);
        MISSION_NAME[0] = CAMPAIGN_NAME[0] = 0;
        CAMPAIGN_KEPT[0] = 0;
        IN_CAMPAIGN = false;
        quick.take();
        MENUMODE = MENU_MAIN;
        MENU_PAGE = 0;
        mouse_x = mouse_y = 0;
    }
    void TearDown() override
    {
        own.leave();
        xdg.reset();
        quick.give_back();
        PROGRESS = Progress();
        PROGRESS_KEPT_BACK = false;
        dk_release_input();
    }
    // a mission folder with a map whose start differs by variant: each
    // variant has a CRC-32 of its own
    void mission(const std::string &folder, int variant)
    {
        dk_write_file(folder + "mission.bri", "briefing of " + folder + "\n");
        dk_write_file(folder + "mission.dbri", "won\n");
        double keep = PLAYER_START[0];
        PLAYER_START[0] = 100 + variant;
        std::string why;
        ASSERT_EQ(save_map_file(folder + "map.zkm", &why), 0) << why;
        PLAYER_START[0] = keep;
    }
    uint32_t crc_of(const std::string &folder)
    {
        uint32_t crc = 0;
        EXPECT_TRUE(mission_map_crc(folder, &crc)) << folder;
        return crc;
    }
    void frame()
    {
        clear_to_color(BACKBUFFER2, dk_white());
        draw_menu(BACKBUFFER2);
    }
    void click(int x, int y)
    {
        dk_click(x, y, [this] { frame(); });
    }
};

TEST(ProgressTime, FramesReadAsMinutesSecondsAndHundredths)
{

    // a frame is 16 ms: 62.5 frames a second
    struct Case { uint32_t frames; const char *time; };
    const Case cases[] = {
        {0, "00:00.00"},       {1, "00:00.01"},      {62, "00:00.99"},     {63, "00:01.00"},
        {3749, "00:59.98"},    {3750, "01:00.00"},   {37499, "09:59.98"},  {375000, "100:00.00"},
        {UINT32_MAX, "1145324:36.72"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(frames_time(c.frames), c.time) << c.frames;
}

// The file's text is fixed: a header with the version, then one line a
// mission, its name last (spaces and UTF-8 in it kept as they are).
TEST_F(Prog, TheFileRoundTripsThroughTheUsersFolder)
{
    Progress p;
    p.missions = {{"Maps/Doodle", 0x1a2b3c4d, true, 1234},
                  {"Campaigns/Sketch book/2", 0, false, 0},
                  {"Maps/Été ciel", 0xffffffff, true, UINT32_MAX},
                  {"Campaigns/Sketch book/0", 7, false, 99}};
    const std::string text = "davovaz progress 1\n"
                             "mission 1a2b3c4d won 1234 Maps/Doodle\n"
                             "mission 00000000 open 0 Campaigns/Sketch book/2\n"
                             "mission ffffffff won 4294967295 Maps/Été ciel\n"
                             "mission 00000007 open 99 Campaigns/Sketch book/0\n";
    EXPECT_EQ(progress_encode(p), text);

    std::string why;
    ASSERT_EQ(progress_save(p, &why), 0) << why; // makes the folder
    EXPECT_EQ(dk_slurp(user + "/davovaz/progress.txt"), text);
    Progress back;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(progress_load(back));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(back.missions.size(), 4u);
    for (size_t i = 0; i < 4; i++)
    {
        EXPECT_EQ(back.missions[i].name, p.missions[i].name);
        EXPECT_EQ(back.missions[i].map_crc, p.missions[i].map_crc);
        EXPECT_EQ(back.missions[i].won, p.missions[i].won);
        EXPECT_EQ(back.missions[i].best, p.missions[i].best);
    }
    // no file yet is no progress, and nothing said
    fs::remove(user + "/davovaz/progress.txt");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(progress_load(back));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(back.missions.empty());
}

TEST(ProgressFile, EveryDamageIsRefusedAndTheRestRead)
{
    struct Case { std::string text; int code; size_t missions; };
    const std::string h = "davovaz progress 1\n";
    const Case cases[] = {
        {"", 1, 0},
        {"[settings]\nvolume=3\n", 1, 0},
        {"davovaz  progress 1\n", 1, 0},
        {"davovaz progress 2\nmission 00000001 won 5 Maps/A\n", 2, 0},
        {"davovaz progress x\n", -1, 0},
        {"davovaz progress 0\n", -1, 0},
        {h + "mission 00000001 won 5 Maps/A\n", 0, 1},
        {h + "mission 00000001 won 5 Maps/A", 0, 1},                     // no last line end
        {h + "mission 00000001 won 5 Maps/A\r\n\r\nmission 2 open 0 Maps/B\r\n", 0, 2}, // CRLF, blank
        {h + "mission 0000000g won 5 Maps/A\n", -1, 0},
        {h + "mission 000000001 won 5 Maps/A\n", -1, 0},                 // nine hex digits
        {h + "mission 00000001 maybe 5 Maps/A\n", -1, 0},
        {h + "mission 00000001 won -5 Maps/A\n", -1, 0},
        {h + "mission 00000001 won 4294967296 Maps/A\n", -1, 0},
        {h + "mission 00000001 won 5\n", -1, 0},
        {h + "mission 00000001 won 5 \n", -1, 0},                        // no name
        {h + "mission 00000001 won 5 Maps/../A\n", -1, 0},
        {h + "mission 00000001 won 5 Other/A\n", -1, 0},
        {h + "mission 00000001 won 5 /Maps/A\n", -1, 0},
        {h + "mission 00000001 won 5 Maps/A\x01\n", -1, 0},
        {h + "mission 00000001 won 5 Maps/A\nmission 00000002 won 6 Maps/A\n", -1, 0}, // twice
        {h + "mission 00000001 won 5 Maps/A\n" + std::string(1, '\0') + "\n", -1, 0},
        {h + "Mission 00000001 won 5 Maps/A\n", -1, 0},
    };
    for (const Case &c : cases)
    {
        Progress p;
        p.missions.push_back({"Maps/left over", 1, true, 1});
        std::string why;
        EXPECT_EQ(progress_decode(c.text, p, &why), c.code) << c.text;
        EXPECT_EQ(p.missions.size(), c.missions) << c.text;
        EXPECT_EQ(why.empty(), c.code == 0) << c.text;
    }
}

// A damaged or foreign file is renamed aside (the next free number), said
// once, and play goes on from nothing; a good file is then written in its
// place.  (A newer one, or one that cannot be read, is left: test_saving.)
TEST_F(Prog, ADamagedOrForeignFileIsSetAsideAndSaidOnce)
{
    struct Case { std::string text, said; };
    const Case cases[] = {
        {"davovaz progress 1\nmission 00000001 won five Maps/A\n",
         "is damaged (line 2 is no mission record). It is kept as " + user + "/davovaz/progress.txt.damaged-1"},
        {"<html>not ours</html>\n", "is not a progress file of Davovaz (it does not begin with \"davovaz progress\"). "
                                    "It is kept as " + user + "/davovaz/progress.txt.damaged-2"},
    };
    std::string path = user + "/davovaz/progress.txt";
    int n = 0;
    for (const Case &c : cases)
    {
        n++;
        dk_write_file(path, c.text);
        Progress p;
        p.missions.push_back({"Maps/left over", 1, true, 1});
        testing::internal::CaptureStderr();
        EXPECT_TRUE(progress_load(p));
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("Your progress " + path + " " + c.said + ", and play goes on from no progress."),
                  std::string::npos)
            << err;
        EXPECT_TRUE(p.missions.empty());
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(dk_slurp(path + ".damaged-" + std::to_string(n)), c.text);
        // once: the next load finds nothing and says nothing
        testing::internal::CaptureStderr();
        EXPECT_TRUE(progress_load(p));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        // and the next save writes a good file
        std::string why;
        EXPECT_EQ(progress_save(p, &why), 0) << why;
        EXPECT_EQ(dk_slurp(path), "davovaz progress 1\n");
        fs::remove(path);
    }
    // a folder where the file belongs cannot be read: said, and left
    fs::create_directories(path);
    Progress p;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(progress_load(p));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot be read (it is a folder, not a file): it is left as it is"), std::string::npos)
        << err;
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_FALSE(fs::exists(path + ".damaged-3"));
}

// A file that cannot be set aside is left alone and never written over.
TEST_F(Prog, AFileThatCannotBeSetAsideIsNeverWrittenOver)
{
    std::string path = user + "/davovaz/progress.txt";
    dk_write_file(path, "foreign\n");
    // the damaged-N names are all taken by folders, which rename cannot
    // replace with a file
    for (int n = 1; n <= 1000; n++)
        fs::create_directories(path + ".damaged-" + std::to_string(n));
    Progress p;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(progress_load(p));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("and cannot be set aside"), std::string::npos) << err;
    EXPECT_TRUE(PROGRESS_KEPT_BACK);
    std::string why;
    p.missions.push_back({"Maps/A", 1, true, 5});
    EXPECT_EQ(progress_save(p, &why), -1);
    EXPECT_EQ(dk_slurp(path), "foreign\n");
}

// Only a run with fewer frames replaces the best; an edited map (another
// CRC-32) starts the record afresh.
TEST(ProgressRecords, TheBestIsOnlyReplacedByABetterRunAndAnEditedMapStartsAfresh)
{
    Progress p;
    struct Step { uint32_t crc, frames; bool first, best; uint32_t before, kept; };
    const Step steps[] = {
        {0xaa, 300, true, true, 0, 300},    {0xaa, 400, false, false, 300, 300},
        {0xaa, 300, false, false, 300, 300}, {0xaa, 299, false, true, 300, 299},
        {0xbb, 500, true, true, 0, 500},    // the map was edited
        {0xbb, 450, false, true, 500, 450},
    };
    for (const Step &s : steps)
    {
        WinNote n = progress_note_win(p, "Maps/A", s.crc, s.frames);
        EXPECT_EQ(n.first_win, s.first) << s.frames;
        EXPECT_EQ(n.new_best, s.best) << s.frames;
        EXPECT_EQ(n.before, s.before) << s.frames;
        const MissionRecord *m = progress_of(p, "Maps/A", s.crc);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->won);
        EXPECT_EQ(m->best, s.kept);
    }
    ASSERT_EQ(p.missions.size(), 1u);
    EXPECT_EQ(progress_of(p, "Maps/A", 0xaa), nullptr); // the old map's record is gone
    EXPECT_EQ(progress_of(p, "Maps/B", 0xbb), nullptr);
}

// A campaign counts its missions up to its first missing folder, the won
// ones on their present maps, and resumes at the first not won; started
// over, none is won, and the best times stay.
TEST_F(Prog, ACampaignResumesAtItsFirstMissionNotWonAndStartsOver)
{
    dk_write_file("Campaigns/Sk/campaign.info", "// six, but 3/ is missing\n6\n");
    for (int k : {0, 1, 2, 4})
        mission("Campaigns/Sk/" + std::to_string(k) + "/", k);
    const std::string c = "Campaigns/Sk/";
    EXPECT_EQ(campaign_missions(c), 3);
    auto win = [&](int k) { progress_note_win(PROGRESS, "Campaigns/Sk/" + std::to_string(k), crc_of(c + std::to_string(k) + "/"), 100 + k); };

    struct Case { std::vector<int> won; int count, resume; };
    CampaignProgress g = campaign_progress(PROGRESS, "Campaigns/Sk", c);
    EXPECT_EQ(g.missions, 3);
    EXPECT_EQ(g.won, 0);
    EXPECT_EQ(g.resume, 0);
    win(0);
    win(2);
    win(4); // beyond the missing folder: not counted
    g = campaign_progress(PROGRESS, "Campaigns/Sk", c);
    EXPECT_EQ(g.won, 2);
    EXPECT_EQ(g.resume, 1);
    // an edited map of mission 0: no longer won there
    mission(c + "0/", 50);
    g = campaign_progress(PROGRESS, "Campaigns/Sk", c);
    EXPECT_EQ(g.won, 1);
    EXPECT_EQ(g.resume, 0);
    win(0);
    win(1);
    g = campaign_progress(PROGRESS, "Campaigns/Sk", c);
    EXPECT_EQ(g.won, 3);
    EXPECT_EQ(g.resume, 0); // all won: from its first again

    // another campaign whose name begins alike keeps its wins
    progress_note_win(PROGRESS, "Campaigns/Sk2/0", 1, 10);
    progress_forget_campaign(PROGRESS, "Campaigns/Sk");
    g = campaign_progress(PROGRESS, "Campaigns/Sk", c);
    EXPECT_EQ(g.won, 0);
    EXPECT_EQ(g.resume, 0);
    ASSERT_NE(progress_of(PROGRESS, "Campaigns/Sk/1", crc_of(c + "1/")), nullptr);
    EXPECT_EQ(progress_of(PROGRESS, "Campaigns/Sk/1", crc_of(c + "1/"))->best, 101u);
    EXPECT_TRUE(progress_of(PROGRESS, "Campaigns/Sk2/0", 1)->won);

    // no "0/": no mission; campaign.info missing: "0/" alone
    EXPECT_EQ(campaign_missions("Campaigns/none/"), 0);
    mission("Campaigns/bare/0/", 0);
    mission("Campaigns/bare/1/", 1);
    EXPECT_EQ(campaign_missions("Campaigns/bare/"), 1);
}

// The campaign list says how far each campaign has come, starts it at its
// first mission not won, and its "Restart" begins at the first with the
// campaign's wins forgotten in the file too.
TEST_F(Prog, TheCampaignListResumesAndStartsOver)
{
    dk_write_file("Campaigns/Sk/campaign.info", "3\n");
    for (int k = 0; k < 3; k++)
        mission("Campaigns/Sk/" + std::to_string(k) + "/", k);
    progress_note_win(PROGRESS, "Campaigns/Sk/0", crc_of("Campaigns/Sk/0/"), 40);
    progress_note_win(PROGRESS, "Campaigns/Sk/1", crc_of("Campaigns/Sk/1/"), 41);

    perform_search_for_campaigns();
    progress_note_campaigns();
    ASSERT_EQ(CAMPAIGNSNB, 1);
    EXPECT_STREQ(CAMPAIGN_NOTES[0].text, "Sk 2/3");
    EXPECT_TRUE(CAMPAIGN_NOTES[0].begun);

    MENUMODE = MENU_CAMPAIGNS;
    int x = list_row_x("Sk 2/3", list_button_width(LIST_START_OVER));
    click(x, 300);
    EXPECT_EQ(MENUMODE, MENU_PLAY);
    EXPECT_STREQ(MISSION_PATH, "Campaigns/Sk/2/");
    EXPECT_STREQ(MISSION_NAME, "Campaigns/Sk/2");
    EXPECT_EQ(CAMPAIGN_CMAP, 2);
    EXPECT_STREQ(BRIEFING[0], "briefing of Campaigns/Sk/2/");

    // "Restart", right of the campaign's button
    MENUMODE = MENU_CAMPAIGNS;
    int over = x + list_button_width("Sk 2/3") / 2 + 24 + list_button_width(LIST_START_OVER) / 2;
    click(over, 300);
    key[KEY_Y] = 1; // "Start Sk over?" answered (game/GameMenu.h)
    frame();
    key[KEY_Y] = 0;
    EXPECT_EQ(MENUMODE, MENU_PLAY);
    EXPECT_STREQ(MISSION_PATH, "Campaigns/Sk/0/");
    EXPECT_STREQ(MISSION_NAME, "Campaigns/Sk/0");
    EXPECT_EQ(CAMPAIGN_CMAP, 0);
    EXPECT_STREQ(CAMPAIGN_NOTES[0].text, "Sk 0/3");
    EXPECT_FALSE(CAMPAIGN_NOTES[0].begun);
    char crc0[16];
    snprintf(crc0, sizeof crc0, "%08x", crc_of("Campaigns/Sk/0/"));
    std::string file = dk_slurp(user + "/davovaz/progress.txt");
    EXPECT_NE(file.find(std::string("mission ") + crc0 + " open 40 Campaigns/Sk/0\n"), std::string::npos) << file;
    EXPECT_EQ(file.find(" won "), std::string::npos) << file;

    // a campaign with nothing won has no "Restart": a click there is none
    MENUMODE = MENU_CAMPAIGNS;
    MISSION_PATH[0] = 0;
    click(over, 300);
    EXPECT_EQ(MENUMODE, MENU_CAMPAIGNS);
    EXPECT_STREQ(MISSION_PATH, "");
}

// A mission folder past campaign.info's count is no mission of the
// campaign: the list's note counts as campaign.info says, and a win there
// counts for nothing.
TEST_F(Prog, AMissionFolderPastTheCampaignsCountIsNotCounted)
{
    dk_write_file("Campaigns/Sk/campaign.info", "2\n");
    for (int k = 0; k < 3; k++)
        mission("Campaigns/Sk/" + std::to_string(k) + "/", k);
    EXPECT_EQ(campaign_missions("Campaigns/Sk/"), 2);
    perform_search_for_campaigns();
    progress_note_campaigns();
    ASSERT_EQ(CAMPAIGNSNB, 1);
    EXPECT_STREQ(CAMPAIGN_NOTES[0].text, "Sk 0/2");
    for (int k : {2, 0, 1})
        progress_note_win(PROGRESS, "Campaigns/Sk/" + std::to_string(k), crc_of("Campaigns/Sk/" + std::to_string(k) + "/"), 40);
    progress_note_campaigns();
    EXPECT_STREQ(CAMPAIGN_NOTES[0].text, "Sk 2/2");
}

// A campaign whose briefing was left with Escape goes back to that
// mission, named as the lists name it: its run is kept too.
TEST_F(Prog, ACampaignLeftAtABriefingKeepsItsMissionsName)
{
    dk_write_file("Campaigns/Sk/campaign.info", "2\n");
    for (int k = 0; k < 2; k++)
        mission("Campaigns/Sk/" + std::to_string(k) + "/", k);
    progress_note_win(PROGRESS, "Campaigns/Sk/0", crc_of("Campaigns/Sk/0/"), 40);
    perform_search_for_campaigns();
    progress_note_campaigns();
    MENUMODE = MENU_CAMPAIGNS;
    int x = list_row_x("Sk 1/2", list_button_width(LIST_START_OVER));
    briefing_key_waiting = [] { return (int)KEY_ESC; };
    click(x, 300);
    EXPECT_EQ(MENUMODE, MENU_MAIN);
    EXPECT_STREQ(MISSION_NAME, "");
    EXPECT_STREQ(CAMPAIGN_KEPT, "Campaigns/Sk/");
    briefing_key_waiting = dk_key_k;
    MENUMODE = MENU_CAMPAIGNS;
    click(x, 300);
    EXPECT_EQ(MENUMODE, MENU_PLAY);
    EXPECT_STREQ(MISSION_PATH, "Campaigns/Sk/1/");
    EXPECT_STREQ(MISSION_NAME, "Campaigns/Sk/1");
}

TEST_F(Prog, AParHoldsOnlyForTheMapItWasMadeOn)
{
    struct Case { std::string text; uint32_t crc, frames; };
    const Case cases[] = {
        {"// a par\ndavovaz par 1\nmap 0000abcd\nframes 1620\n", 0xabcd, 1620},
        {"davovaz par 1\r\nframes 77\r\nmap 0000abcd\r\n", 0xabcd, 77},
        {"davovaz par 1\nmap 0000abcd\nframes 1620\n", 0xabce, 0},
        {"davovaz par 2\nmap 0000abcd\nframes 1620\n", 0xabcd, 0},
        {"map 0000abcd\nframes 1620\n", 0xabcd, 0},
        {"davovaz par 1\nframes 1620\n", 0, 0},
        {"davovaz par 1\nmap 0000abcd\nframes lots\n", 0xabcd, 0},
        {"davovaz par 1\nmap 0000abcd\nframes 10\nspeed 3\n", 0xabcd, 0},
    };
    for (const Case &c : cases)
    {
        dk_write_file("m/par.txt", c.text);
        EXPECT_EQ(mission_par("m/", c.crc), c.frames) << c.text;
    }
    EXPECT_EQ(mission_par("none/", 0xabcd), 0u);
}

// The mission list notes what was won, its best time and its par.
TEST_F(Prog, TheMissionListNotesWinsBestTimesAndPars)
{
    mission("Maps/alpha/", 1);
    mission("Maps/beta/", 2);
    mission("Maps/gamma/", 3);
    dk_write_file(user + "/davovaz/Maps/mine/mission.bri", "mine\n");
    mission(user + "/davovaz/Maps/mine/", 4);
    char par[128];
    snprintf(par, sizeof par, "davovaz par 1\nmap %08x\nframes 2000\n", crc_of("Maps/alpha/"));
    dk_write_file("Maps/alpha/par.txt", par);
    dk_write_file("Maps/gamma/par.txt", par); // made on alpha's map: not gamma's
    progress_note_win(PROGRESS, "Maps/alpha", crc_of("Maps/alpha/"), 1875);
    progress_note_win(PROGRESS, "Maps/beta", crc_of("Maps/beta/") ^ 1, 10); // another map's
    progress_note_win(PROGRESS, "Maps/mine", crc_of(user + "/davovaz/Maps/mine/"), 62);
    perform_search_for_maps();
    progress_note_maps();
    ASSERT_EQ(MAPSNB, 4);
    std::map<std::string, std::string> notes;
    for (int i = 0; i < MAPSNB; i++)
    {
        const ListNote *n = list_note(MAP_NOTES, MAPS, i);
        ASSERT_NE(n, nullptr);
        notes[MAPS[i]] = n->text;
    }
    EXPECT_EQ(notes["alpha"], "won  best 00:30.00  par 00:32.00");
    EXPECT_EQ(notes["beta"], "");
    EXPECT_EQ(notes["gamma"], "");
    EXPECT_EQ(notes["mine"], "won  best 00:00.99");
    // a note made for another list's entry is not shown for this one
    copy_text(MAPS[0], MAP_NAME, "other");
    EXPECT_EQ(list_note(MAP_NOTES, MAPS, 0), nullptr);
}

// The longest name a list holds, with the longest note or the campaign's
// count and "Restart", stays inside the page: nothing reaches the
// right edge (the page is drawn on a canvas twice its width to see what
// would go past it).
TEST_F(Prog, ListRowsStayInsideThePage)
{
    BITMAP *wide = create_bitmap(2 * SCREEN_W_PX, SCREEN_H_PX);
    const char *longest = "WWWWWWWWWWWWWWW";
    MAPSNB = CAMPAIGNSNB = 1;
    copy_text(MAPS[0], MAP_NAME, longest);
    copy_text(CAMPAIGNS[0], MAP_NAME, longest);
    copy_text(MAP_NOTES[0].name, MAP_NAME, longest);
    copy_text(MAP_NOTES[0].text, LIST_NOTE_CHARS, "won  best 9999:59.99  par 9999:59.99");
    copy_text(CAMPAIGN_NOTES[0].name, MAP_NAME, longest);
    copy_text(CAMPAIGN_NOTES[0].text, LIST_NOTE_CHARS, "WWWWWWWWWWWWWWW 99/99");
    CAMPAIGN_NOTES[0].begun = true;
    for (int mode : {MENU_MAPS, MENU_CAMPAIGNS})
    {
        MENUMODE = mode;
        srand(1);
        clear_to_color(wide, dk_white());
        draw_menu(wide);
        // the first row's band: left and right margins free, ink between
        int w = SCREEN_W_PX;
        EXPECT_EQ(dk_count_not(wide, dk_white(), w - 8, 255, 2 * w - 1, 345), 0) << mode;
        EXPECT_EQ(dk_count_not(wide, dk_white(), 0, 255, 4, 345), 0) << mode;
        EXPECT_GT(dk_count_not(wide, dk_white(), w - 200, 255, w - 9, 345), 100) << mode;
    }
    destroy_bitmap(wide);
}

// A won run of a mission of the lists: its time in the debriefing, the
// record in the file, and the replay of the best run, which plays back to
// the same win; a slower run keeps them, a quicker one replaces them.
TEST_F(Prog, AWonRunIsKeptWithItsBestReplay)
{
    // the goal at the start: every frame of play is at the goal
    PLAYER_FINISH[0] = PLAYER_START[0] = 300;
    PLAYER_FINISH[1] = PLAYER_START[1] = 300;
    std::string why;
    fs::create_directories("Maps/quick");
    ASSERT_EQ(save_map_file("Maps/quick/map.zkm", &why), 0) << why;
    dk_write_file("Maps/quick/mission.bri", "go\n");
    uint32_t crc = crc_of("Maps/quick/");
    char par[128];
    snprintf(par, sizeof par, "davovaz par 1\nmap %08x\nframes 20\n", crc);
    dk_write_file("Maps/quick/par.txt", par);
    copy_text(MISSION_PATH, sizeof MISSION_PATH, "Maps/quick/");
    copy_text(MISSION_NAME, sizeof MISSION_NAME, "Maps/quick");

    struct Run { int frames; const char *said, *par; int best; };
    const Run runs[] = {
        {25, "Your time 00:00.40: your first win here", "Par 00:00.32", 25},
        {30, "Your time 00:00.48: your best stays 00:00.40", "Par 00:00.32", 25},
        {20, "Your time 00:00.32: a new best (it was 00:00.40)", "Par 00:00.32: matched", 20},
        {12, "Your time 00:00.19: a new best (it was 00:00.32)", "Par 00:00.32: beaten", 12},
    };
    std::string best = user + "/davovaz/best/Maps-quick.dkr";
    for (const Run &r : runs)
    {
        load_mission_data(MISSION_PATH);
        // the prices the player chose in an earlier mission go with the run
        player.MGUN_PERCENTAGE = 0.01 * r.frames / 5;
        player.BOMB_PERCENTAGE = 0.2;
        Replay run;
        ASSERT_TRUE(progress_run_begins(run));
        EXPECT_EQ(run.mission, "Maps/quick/");
        EXPECT_EQ(run.map_crc, crc);
        EXPECT_EQ(run.gun_price, 0.01 * r.frames / 5);
        EXPECT_EQ(run.bomb_price, 0.2);
        run.frames.assign(r.frames, 0);
        progress_run_ends(run, true);
        EXPECT_STREQ(DEBRIEF_RESULT[0], r.said);
        EXPECT_STREQ(DEBRIEF_RESULT[1], r.par);
        char line[128];
        snprintf(line, sizeof line, "davovaz progress 1\nmission %08x won %d Maps/quick\n", crc, r.best);
        EXPECT_EQ(dk_slurp(user + "/davovaz/progress.txt"), line);
        Replay kept;
        ASSERT_EQ(replay_load(best, kept, &why), 0) << why;
        EXPECT_EQ((int)kept.frames.size(), r.best);
        EXPECT_EQ(kept.mission, "Maps/quick/");
    }
    // the kept replay plays back to the goal (its second frame)
    Replay kept;
    ASSERT_EQ(replay_load(best, kept, &why), 0) << why;
    ASSERT_EQ(replay_begin(kept, &why), 0) << why;
    size_t f = 0;
    while (f < kept.frames.size() && replay_frame(PlayCmd{kept.frames[f]}))
        f++;
    EXPECT_EQ(f, 1u);
    EXPECT_EQ(replay_outcome(), OUTCOME_SUCCESS);

    // a run lost, or play on the menu's own map, leaves everything as it was
    std::string file = dk_slurp(user + "/davovaz/progress.txt");
    Replay run;
    ASSERT_TRUE(progress_run_begins(run));
    run.frames.assign(3, 0);
    progress_run_ends(run, false);
    EXPECT_STREQ(DEBRIEF_RESULT[0], "");
    MISSION_NAME[0] = 0;
    EXPECT_FALSE(progress_run_begins(run));
    run.frames.assign(3, 0);
    progress_run_ends(run, true);
    EXPECT_STREQ(DEBRIEF_RESULT[0], "");
    EXPECT_EQ(dk_slurp(user + "/davovaz/progress.txt"), file);
}

} // namespace
