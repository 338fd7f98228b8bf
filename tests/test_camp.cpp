// Missions and campaigns: the briefing and debriefing pages, the goal test
// and the outcome, the folder scans, the campaign's march, and wrapi.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "drawing/camera.h"
#include "game/camp.h"
#include "game/GameMenu.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/sysclock.h"
#include "testutil.h"
#include "wiredata/wiredata.h"

namespace fs = std::filesystem;

namespace {

// the briefing leaves as soon as it is shown once
int key_at_once()
{
    return 1;
}

struct Camp : ::testing::Test
{
    BITMAP *ref = nullptr;
    fs::path before;
    void SetUp() override
    {
        dk_reset_world();
        briefing_key_waiting = key_at_once;
        ref = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
        // each test in a folder of its own: the scans read the working folder
        before = fs::current_path();
        std::string dir = std::string("camp_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
        IN_CAMPAIGN = false;
        MISSION_PATH[0] = CAMPAIGN_PATH[0] = 0;
        CAMPAIGN_CMAP = CAMPAIGN_MAPNB = 0;
        key[KEY_ENTER] = 0;
    }
    void TearDown() override
    {
        fs::current_path(before);
        briefing_key_waiting = keypressed;
        destroy_bitmap(ref);
        for (int k = 0; k < KEY_MAX; k++)
            key[k] = 0;
    }
    int differing(BITMAP *a, BITMAP *b)
    {
        int n = 0;
        for (int y = 0; y < SCREEN_H_PX; y++)
            for (int x = 0; x < SCREEN_W_PX; x++)
                n += getpixel(a, x, y) != getpixel(b, x, y);
        return n;
    }
    void mission(const std::string &path, const std::string &bri, const std::string &dbri)
    {
        dk_write_file(path + "mission.bri", bri);
        dk_write_file(path + "mission.dbri", dbri);
    }
};

TEST_F(Camp, BriefingReadsSixteenRowsSkippingComments)
{
    mission("Maps/m/", "one\n// a remark\ntwo\nthree\n// another\nfour\nfive\n", "won\n");
    Load_mission(BACKBUFFER, BACKBUFFER2, "Maps/m/");
    const char *rows[] = {"one", "two", "three", "four", "five"};
    for (int i = 0; i < 5; i++)
        EXPECT_STREQ(BRIEFING[i], rows[i]) << i;
    for (int i = 5; i < BRIEFING_LINES; i++)
        EXPECT_STREQ(BRIEFING[i], "") << i;
    EXPECT_STREQ(DEBRIEFING[0], "won");
    // the map of the mission was loaded (here: none, so the flat cave) and
    // the camera put at its start
    EXPECT_EQ(CAMERA_POSITION, 0);
    EXPECT_EQ(MISSION_COMPLETE, 999);
}

TEST_F(Camp, BriefingRowsStandEvery48PixelsFrom50)
{
    for (int i = 0; i < BRIEFING_LINES; i++)
        snprintf(BRIEFING[i], BRIEFING_CHARS, "row %d", i);
    draw_briefing(BACKBUFFER);

    clear_to_color(ref, dk_white());
    const int ys[] = {50, 98, 146, 194, 242, 290, 338, 386, 434, 482, 530, 578, 626, 674, 722, 770};
    for (int i = 0; i < BRIEFING_LINES; i++)
        center_drelk_text(ref, DKFONTSM, BRIEFING[i], 512, ys[i]);
    center_drelk_text(ref, DKFONTSM, "Any key to continue", 512, 718);
    EXPECT_EQ(differing(BACKBUFFER, ref), 0);
}

TEST_F(Camp, DebriefingShowsTheRowsOnlyForAWin)
{
    for (int i = 0; i < BRIEFING_LINES; i++)
        snprintf(DEBRIEFING[i], BRIEFING_CHARS, "well done %d", i);
    player.alive = true;
    player.px = PLAYER_FINISH[0] = 500;
    player.py = PLAYER_FINISH[1] = 300;
    MISSION_COMPLETE = 0;
    draw_debriefing(BACKBUFFER);
    clear_to_color(ref, dk_white());
    for (int i = 0; i < BRIEFING_LINES; i++)
        center_drelk_text(ref, DKFONTSM, DEBRIEFING[i], 512, (int)(i * 48.0) + 50);
    center_drelk_text(ref, DKFONTSM, "RETURN KEY to continue", 512, 718);
    EXPECT_EQ(differing(BACKBUFFER, ref), 0);

    // one objective left: the failure page
    MISSION_COMPLETE = 1;
    draw_debriefing(BACKBUFFER);
    clear_to_color(ref, dk_white());
    center_drelk_text(ref, DKFONTSM, "MISSION FAILED!", 512, 384);
    center_drelk_text(ref, DKFONTSM, "RETURN KEY to continue", 512, 718);
    EXPECT_EQ(differing(BACKBUFFER, ref), 0);
}

TEST_F(Camp, EnterAlreadyHeldClosesTheDebriefingAtOnce)
{
    key[KEY_ENTER] = 1;
    int before = sys_clock_ms();
    debrief(BACKBUFFER, BACKBUFFER2); // would wait for ever otherwise
    EXPECT_LT(sys_clock_ms() - before, 1000);
}

TEST_F(Camp, GoalCircleIsStrictlyInsideSquaredDistance1000)
{
    PLAYER_FINISH[0] = 1000;
    PLAYER_FINISH[1] = 300;
    struct Case { double dx, dy; int in; };
    const Case cases[] = {{0, 0, 1}, {31.6, 0, 1}, {30, 10, 0}, {0, -31.63, 0}, {-20, 24.4, 1}};
    for (const Case &c : cases)
    {
        player.px = 1000 + c.dx;
        player.py = 300 + c.dy;
        EXPECT_EQ(check_finish(), c.in) << c.dx << "," << c.dy;
    }
    player.alive = false; // the goal test does not look at it
    player.px = 1000;
    player.py = 300;
    EXPECT_EQ(check_finish(), 1);
}

TEST_F(Camp, OutcomeTable)
{
    PLAYER_FINISH[0] = 1000;
    PLAYER_FINISH[1] = 300;
    struct Case { int left; bool alive; bool at_goal; int code; };
    const Case cases[] = {
        {3, true, false, 0}, {3, true, true, 0},   // objectives left, alive: the menu
        {3, false, false, 1}, {3, false, true, 1}, // destroyed with objectives left: retry
        {0, true, true, 2},                        // won
        {0, true, false, 0},                       // left early
        {0, false, true, 0}, {0, false, false, 0}, // destroyed after the last objective
    };
    for (const Case &c : cases)
    {
        MISSION_COMPLETE = c.left;
        player.alive = c.alive;
        player.px = c.at_goal ? 1000 : 5000;
        player.py = 300;
        EXPECT_EQ(mission_outcome(), c.code) << c.left << " " << c.alive << " " << c.at_goal;
    }
}

TEST_F(Camp, ScanListsOrdinaryFoldersOnlyCutTo15)
{
    fs::create_directories("Maps/first");
    fs::create_directories("Maps/.hidden");
    fs::create_directories("Maps/second");
    fs::create_directories("Maps/abcdefghijklmnopqrst"); // 20 characters
    dk_write_file("Maps/plain.txt", "not a mission");
    perform_search_for_maps();
    ASSERT_EQ(MAPSNB, 3);
    std::vector<std::string> names;
    for (int i = 0; i < MAPSNB; i++)
        names.push_back(MAPS[i]);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"abcdefghijklmno", "first", "second"}));

    // no folder at all: an empty list
    perform_search_for_campaigns();
    EXPECT_EQ(CAMPAIGNSNB, 0);
    fs::create_directories("Campaigns/war");
    perform_search_for_campaigns();
    ASSERT_EQ(CAMPAIGNSNB, 1);
    EXPECT_STREQ(CAMPAIGNS[0], "war");
}

TEST_F(Camp, TheHundredAndFirstFolderStopsTheScan)
{
    for (int i = 0; i < 101; i++)
        fs::create_directories("Maps/m" + std::to_string(i));
    perform_search_for_maps();
    EXPECT_EQ(MAPSNB, 100);
    // the names kept are 100 different folders
    std::set<std::string> seen(MAPS, MAPS + MAPSNB);
    EXPECT_EQ(seen.size(), 100u);
}

TEST_F(Camp, CampaignCountLines)
{
    struct Case { const char *info; int count; };
    const Case cases[] = {{"// missions\n3\n", 3}, {"2 words\n", 2}, {"letter first 4\n", 0}, {"", 0}};
    for (const Case &c : cases)
    {
        dk_write_file("Campaigns/c/campaign.info", c.info);
        snprintf(CAMPAIGN_PATH, sizeof CAMPAIGN_PATH, "Campaigns/c/");
        Load_campaign();
        EXPECT_EQ(CAMPAIGN_MAPNB, c.count) << c.info;
        EXPECT_TRUE(IN_CAMPAIGN);
        EXPECT_EQ(CAMPAIGN_CMAP, 0);
        EXPECT_STREQ(MISSION_PATH, "Campaigns/c/0/");
    }
}

TEST_F(Camp, CampaignMarchesThroughItsMissionsInOrder)
{
    dk_write_file("Campaigns/c/campaign.info", "// three of them\n3\n");
    for (int i = 0; i < 3; i++)
        mission("Campaigns/c/" + std::to_string(i) + "/", "briefing " + std::to_string(i) + "\n", "");
    snprintf(CAMPAIGN_PATH, sizeof CAMPAIGN_PATH, "Campaigns/c/");
    Load_campaign();
    EXPECT_STREQ(BRIEFING[0], "briefing 0");

    ASSERT_EQ(next_campaign_mission(), 1);
    EXPECT_EQ(CAMPAIGN_CMAP, 1);
    EXPECT_STREQ(MISSION_PATH, "Campaigns/c//1/"); // one separator to the file system
    EXPECT_STREQ(BRIEFING[0], "briefing 1");
    ASSERT_EQ(next_campaign_mission(), 1);
    EXPECT_STREQ(BRIEFING[0], "briefing 2");

    // after the last mission the campaign is over
    EXPECT_EQ(next_campaign_mission(), 0);
    EXPECT_FALSE(IN_CAMPAIGN);
    EXPECT_EQ(next_campaign_mission(), 0);
}

TEST_F(Camp, CampaignWithoutACountPlaysItsFirstMissionOnly)
{
    mission("Campaigns/c/0/", "only\n", "");
    snprintf(CAMPAIGN_PATH, sizeof CAMPAIGN_PATH, "Campaigns/c/");
    Load_campaign(); // no campaign.info
    EXPECT_EQ(CAMPAIGN_MAPNB, 0);
    EXPECT_STREQ(BRIEFING[0], "only");
    EXPECT_EQ(next_campaign_mission(), 0);
    EXPECT_FALSE(IN_CAMPAIGN);
}

TEST(Wrapi, ClampsBothWays)
{
    struct Case { int v, lo, hi, out; };
    const Case cases[] = {{-3, 0, 6, 0}, {0, 0, 6, 0}, {4, 0, 6, 4}, {6, 0, 6, 6}, {9, 0, 6, 6},
                          {2, 0, -1, -1} /* an empty list: the top wins, and no entry is drawn */};
    for (const Case &c : cases)
        EXPECT_EQ(wrapi(c.v, c.lo, c.hi), c.out) << c.v << " in " << c.lo << ".." << c.hi;
}

} // namespace
