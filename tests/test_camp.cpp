// Missions and campaigns: the briefing and debriefing pages, the goal test
// and the outcome, the folder scans, the campaign's march, and wrapi.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "drawing/camera.h"
#include "drawing/pageview.h"
#include "game/camp.h"
#include "game/GameMenu.h"
#include "game/gamemain.h"
#include "game/replay.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/sysclock.h"
#include "testutil.h"
#include "wiredata/wiredata.h"

namespace fs = std::filesystem;

namespace {

// A scripted keyboard: at pass p, each step of that pass puts key k down or
// up, and may put it into the buffer (a press, or the desktop's repeat of a
// held key).  The briefing reads the whole buffer in each pass.
struct KeyStep
{
    int pass, k;
    bool down, buffered;
};
std::vector<KeyStep> script;
std::deque<int> buffer;
int passes;

void scripted_pass()
{
    for (const KeyStep &s : script)
        if (s.pass == passes)
        {
            key[s.k] = s.down ? 1 : 0;
            if (s.buffered)
                buffer.push_back(s.k);
        }
    passes++;
}

int scripted_key()
{
    if (buffer.empty())
        return 0;
    int k = buffer.front();
    buffer.pop_front();
    return k;
}

struct Camp : ::testing::Test
{
    BITMAP *ref = nullptr;
    DkOwnFolder own;
    DkQuickPages quick;
    void SetUp() override
    {
        dk_reset_world();
        quick.take();
        ref = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
        own.enter(std::string("camp_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        IN_CAMPAIGN = false;
        MISSION_PATH[0] = CAMPAIGN_PATH[0] = 0;
        CAMPAIGN_CMAP = CAMPAIGN_MAPNB = 0;
        CAMPAIGN_KEPT[0] = 0;
        std::memset(MAPS_MINE, 0, sizeof MAPS_MINE);
        std::memset(CAMPAIGNS_MINE, 0, sizeof CAMPAIGNS_MINE);
        script.clear();
        buffer.clear();
        passes = 0;
    }
    void TearDown() override
    {
        own.leave();
        quick.give_back();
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

// Only the main Enter closes the debriefing: the keypad's Enter, Space and
// the rest are held for twenty passes and the page stays.
TEST_F(Camp, OnlyTheMainEnterClosesTheDebriefing)
{
    page_pass_hook = scripted_pass;
    for (int k : {KEY_ENTER_PAD, KEY_SPACE, KEY_ESC, KEY_K})
        script.push_back({0, k, true, true});
    script.push_back({20, KEY_ENTER, true, true});
    debrief(BACKBUFFER, BACKBUFFER2);
    EXPECT_EQ(passes, 21);

    // Enter already held: closed in the first pass
    script.clear();
    passes = 0;
    key[KEY_ENTER] = 1;
    debrief(BACKBUFFER, BACKBUFFER2);
    EXPECT_EQ(passes, 1);
}

// Alt+Enter on a debriefing switches the screen and leaves the page: the
// library marks Enter in key[] a moment before the toggle keys' hook takes
// it back, and a busy machine can show the page that moment, at the press
// with Alt held and at each repeat after Alt was let go.  Only an Enter
// pressed after the taken one was let go closes the page.
void alt_enter_pass()
{
    switch (passes)
    {
    case 0: // Alt+Enter pressed: marked, the hook not run yet
        key[KEY_ALT] = 1;
        key[KEY_ENTER] = 1;
        break;
    case 2: // the hook takes it
        screen_key_event(KEY_ENTER);
        screen_toggle_wanted = 0;
        break;
    case 6: // Alt let go; a repeat of the held Enter marked, its hook not run yet
        key[KEY_ALT] = 0;
        key[KEY_ENTER] = 1;
        break;
    case 8:
        screen_key_event(KEY_ENTER);
        break;
    case 10: // Enter let go
        key[KEY_ENTER] = 0;
        screen_key_event(KEY_ENTER | 0x80);
        break;
    case 12: // and pressed alone
        key[KEY_ENTER] = 1;
        break;
    }
    passes++;
}

TEST_F(Camp, AnEnterTakenByAltEnterNeverClosesTheDebriefing)
{
    page_pass_hook = alt_enter_pass;
    debrief(BACKBUFFER, BACKBUFFER2);
    EXPECT_EQ(passes, 13);
    EXPECT_FALSE(screen_enter_taken());
}

// The briefing ends on a key pressed once the page is fully shown (here
// from the sixth pass: the wipe completes in the fifth), never on one held
// from before nor on the repeats a held key makes.
TEST_F(Camp, BriefingEndsOnAKeyPressedOnceItIsFullyShown)
{
    mission("Maps/m/", "one\n", "");
    struct Case
    {
        const char *what;
        std::vector<KeyStep> steps;
        int passes, play;
    };
    std::vector<KeyStep> enter_held; // held from the debriefing, repeating
    for (int p = 0; p < 40; p++)
        enter_held.push_back({p, KEY_ENTER, true, true});
    std::vector<KeyStep> then_again = enter_held;
    then_again.push_back({40, KEY_ENTER, false, false});
    then_again.push_back({41, KEY_ENTER, true, true});
    std::vector<KeyStep> other_key = enter_held;
    other_key.push_back({30, KEY_K, true, true});
    // passes slower than the desktop's repeats: two queued a pass while
    // Enter is held; none of them answers once it is let go
    std::vector<KeyStep> lagging;
    for (int p = 0; p < 40; p++)
    {
        lagging.push_back({p, KEY_ENTER, true, true});
        lagging.push_back({p, KEY_ENTER, true, true});
    }
    lagging.push_back({40, KEY_ENTER, false, false});
    lagging.push_back({45, KEY_K, true, true});
    const Case cases[] = {
        {"Enter held, then pressed again", then_again, 42, 1},
        {"another key while Enter is held", other_key, 31, 1},
        {"Enter's repeats queued faster than the passes", lagging, 46, 1},
        {"a key typed during the wipe", {{1, KEY_K, true, true}, {2, KEY_K, false, false}, {9, KEY_SPACE, true, true}}, 10, 1},
        {"a key pressed in the wipe, held on",
         {{2, KEY_K, true, true}, {3, KEY_K, true, true}, {8, KEY_K, true, true}, {9, KEY_K, false, false},
          {12, KEY_K, true, true}},
         13, 1},
        {"a key pressed as the page is shown", {{5, KEY_K, true, true}}, 6, 1},
        {"Escape: back to the menu", {{7, KEY_ESC, true, true}}, 8, 0},
        {"Escape held from before", {{0, KEY_ESC, true, true}, {6, KEY_ESC, true, true}, {7, KEY_SPACE, true, true}}, 8, 1},
    };
    for (const Case &c : cases)
    {
        script = c.steps;
        buffer.clear();
        passes = 0;
        dk_release_input();
        clear_line_X = 20; // the wipe completes in the fifth pass
        page_pass_hook = scripted_pass;
        briefing_key_waiting = scripted_key;
        EXPECT_EQ(Load_mission(BACKBUFFER2, BACKBUFFER, "Maps/m/"), c.play) << c.what;
        EXPECT_EQ(passes, c.passes) << c.what;
    }
}

// The debriefing page and the outcome agree: the rows only for a win; a
// destroyed aircraft is retried whatever it had done before.
TEST_F(Camp, DebriefingPageAndOutcome)
{
    for (int i = 0; i < BRIEFING_LINES; i++)
        snprintf(DEBRIEFING[i], BRIEFING_CHARS, "well done %d", i);
    BITMAP *won = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
    clear_to_color(won, dk_white());
    for (int i = 0; i < BRIEFING_LINES; i++)
        center_drelk_text(won, DKFONTSM, DEBRIEFING[i], 512, (int)(i * 48.0) + 50);
    center_drelk_text(won, DKFONTSM, "RETURN KEY to continue", 512, 718);
    BITMAP *failed = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
    clear_to_color(failed, dk_white());
    center_drelk_text(failed, DKFONTSM, "MISSION FAILED!", 512, 384);
    center_drelk_text(failed, DKFONTSM, "RETURN KEY to continue", 512, 718);

    PLAYER_FINISH[0] = 1000;
    PLAYER_FINISH[1] = 300;
    struct Case { int left; bool alive; bool at_goal; bool won_page; int code; };
    const Case cases[] = {
        {3, true, false, false, 0}, {3, true, true, false, 0},   // objectives left, alive: the menu
        {3, false, false, false, 1}, {3, false, true, false, 1}, // destroyed: retry
        {0, true, true, true, 2},                                // won
        {0, true, false, false, 0},                              // left before the goal
        {0, false, true, false, 1}, {0, false, false, false, 1}, // destroyed after the last objective: retry
    };
    for (const Case &c : cases)
    {
        MISSION_COMPLETE = c.left;
        player.alive = c.alive;
        player.px = c.at_goal ? 1000 : 5000;
        player.py = 300;
        draw_debriefing(BACKBUFFER);
        EXPECT_EQ(differing(BACKBUFFER, c.won_page ? won : failed), 0)
            << c.left << " " << c.alive << " " << c.at_goal;
        EXPECT_EQ(mission_outcome(), c.code) << c.left << " " << c.alive << " " << c.at_goal;
    }
    destroy_bitmap(won);
    destroy_bitmap(failed);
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

// Only a folder whose whole name is kept and leads back to it is listed:
// at most 15 bytes of UTF-8.
TEST_F(Camp, ScanListsOnlyFoldersItCanOpen)
{
    const char *folders[] = {
        "first", "second", ".hidden",
        "abcdefghijklmno",      // 15 bytes: the longest kept
        "abcdefghijklmnop",     // 16: it would be cut
        "abcdefghijklmnopqrst", // 20
        "caf\xc3\xa9",          // UTF-8
        "caf\xe9",              // Latin-1: the library lists it as "caf^"
        "\xce\xb1\xce\xb1\xce\xb1\xce\xb1\xce\xb1\xce\xb1\xce\xb1\xce\xb1x", // 17: cut inside a letter
    };
    for (const char *f : folders)
        fs::create_directories(std::string("Maps/") + f);
    dk_write_file("Maps/plain.txt", "not a mission");
    perform_search_for_maps();
    std::vector<std::string> names(MAPS, MAPS + MAPSNB);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"abcdefghijklmno", "caf\xc3\xa9", "first", "second"}));
    for (const std::string &n : names)
        EXPECT_TRUE(fs::is_directory("Maps/" + n)) << n;

    // no folder at all: an empty list
    perform_search_for_campaigns();
    EXPECT_EQ(CAMPAIGNSNB, 0);
    fs::create_directories("Campaigns/war");
    perform_search_for_campaigns();
    ASSERT_EQ(CAMPAIGNSNB, 1);
    EXPECT_STREQ(CAMPAIGNS[0], "war");
}

// The lists' order: names without regard to case, numbers by their value
TEST(ListOrder, NamesAlphabeticalNumbersNatural)
{
    struct Case { const char *a, *b; int sign; };
    const Case cases[] = {
        {"ChainReaction", "Convoy", -1}, {"Convoy", "Doodle", -1}, {"doodle", "Convoy", 1},
        {"Mission 2", "Mission 10", -1}, {"map9", "Map10", -1}, {"m007", "m7", -1}, {"m7", "m08", -1},
        {"x1y2", "x1y10", -1}, {"a", "ab", -1}, {"1", "a", -1}, {"B", "b", -1}, {"same", "same", 0},
        {"99999999999999", "100000000000000", -1},
    };
    for (const Case &c : cases)
    {
        int ab = list_order(c.a, c.b), ba = list_order(c.b, c.a);
        EXPECT_EQ((ab > 0) - (ab < 0), c.sign) << c.a << " / " << c.b;
        EXPECT_EQ((ba > 0) - (ba < 0), -c.sign) << c.b << " / " << c.a;
    }
}

// The user's entries first, then the shipped ones, each group in the lists'
// order, whatever order the file system gives them in
TEST_F(Camp, ListsAreSortedTheUsersFirst)
{
    std::string user = fs::absolute("user").string();
    DkEnv xdg("XDG_DATA_HOME", user.c_str());
    for (const char *f : {"Doodle", "ChainReaction", "Convoy", "Mission 10", "Mission 2", "mission 3"})
        fs::create_directories(std::string("Maps/") + f);
    for (const char *f : {"zed", "Alpha", "own 10", "own 9"})
        fs::create_directories(user + "/davovaz/Maps/" + f);
    perform_search_for_maps();
    std::vector<std::string> names(MAPS, MAPS + MAPSNB);
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "own 9", "own 10", "zed", "ChainReaction", "Convoy",
                                               "Doodle", "Mission 2", "mission 3", "Mission 10"}));
    for (int i = 0; i < MAPSNB; i++)
        EXPECT_EQ(MAPS_MINE[i], i < 4) << MAPS[i];
    EXPECT_EQ(MAPS_LEFT_OUT, 0);
}

// A list holds a thousand entries.  More of the user's own than fit beside
// the shipped ones: the user's last ones in the lists' order are left out
// and counted, the shipped ones stay, and no message box stops the game.
TEST_F(Camp, AThousandEntriesAndTheShippedOnesAlwaysListed)
{
    ASSERT_GE(MAX_MAPS, 1000);
    std::string user = fs::absolute("user").string();
    DkEnv xdg("XDG_DATA_HOME", user.c_str());
    const int own = MAX_MAPS + 5; // m1 .. m1005
    for (const char *list : {"Maps", "Campaigns"})
    {
        for (const char *f : {"Doodle", "ChainReaction", "m1005"})
            fs::create_directories(std::string(list) + "/" + f);
        for (int i = 1; i <= own; i++)
            fs::create_directories(user + "/davovaz/" + list + "/m" + std::to_string(i));
    }
    struct Case { void (*scan)(); char (*names)[MAP_NAME]; bool *mine; int *count, *left_out; };
    const Case cases[] = {
        {perform_search_for_maps, MAPS, MAPS_MINE, &MAPSNB, &MAPS_LEFT_OUT},
        {perform_search_for_campaigns, CAMPAIGNS, CAMPAIGNS_MINE, &CAMPAIGNSNB, &CAMPAIGNS_LEFT_OUT},
    };
    for (const Case &c : cases)
    {
        testing::internal::CaptureStdout();
        c.scan();
        std::string said = testing::internal::GetCapturedStdout();
        EXPECT_EQ(said.find("OVERLOAD"), std::string::npos) << said;
        ASSERT_EQ(*c.count, MAX_MAPS);
        // m1 .. m997 of the user's, then the three shipped: m1005 is the
        // user's too, but left out, so the shipped one is listed
        int kept = MAX_MAPS - 3;
        EXPECT_EQ(*c.left_out, own - kept);
        for (int i = 0; i < kept; i++)
        {
            ASSERT_EQ(std::string(c.names[i]), "m" + std::to_string(i + 1));
            ASSERT_TRUE(c.mine[i]);
        }
        std::vector<std::string> shipped(c.names + kept, c.names + MAX_MAPS);
        EXPECT_EQ(shipped, (std::vector<std::string>{"ChainReaction", "Doodle", "m1005"}));
        for (int i = kept; i < MAX_MAPS; i++)
            EXPECT_FALSE(c.mine[i]) << c.names[i];
    }

    // exactly what fits: nothing left out
    for (int i = MAX_MAPS - 2; i <= own; i++)
        fs::remove_all(user + "/davovaz/Maps/m" + std::to_string(i));
    perform_search_for_maps();
    EXPECT_EQ(MAPSNB, MAX_MAPS);
    EXPECT_EQ(MAPS_LEFT_OUT, 0);
    EXPECT_STREQ(MAPS[MAX_MAPS - 4], "m997");
    EXPECT_STREQ(MAPS[MAX_MAPS - 1], "m1005");
}

TEST_F(Camp, CampaignCountLines)
{
    struct Case { const char *info; int count; };
    const Case cases[] = {{"// missions\n3\n", 3}, {"2 words\n", 2}, {"letter first 4\n", 0}, {"", 0}};
    mission("Campaigns/c/0/", "first\n", "");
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

// The campaign ends at its first missing mission folder, whatever
// campaign.info counts; without a folder 0/ it does not begin.
TEST_F(Camp, CampaignEndsAtItsFirstMissingFolder)
{
    struct Case { const char *info; int folders; int played; };
    const Case cases[] = {{"5\n", 2, 2}, {"2147483647\n", 3, 3}, {"3\n", 3, 3}, {"3\n", 0, 0}, {"-4\n", 2, 1}};
    for (const Case &c : cases)
    {
        fs::remove_all("Campaigns");
        dk_write_file("Campaigns/c/campaign.info", c.info);
        for (int i = 0; i < c.folders; i++)
            mission("Campaigns/c/" + std::to_string(i) + "/", "mission " + std::to_string(i) + "\n", "");
        snprintf(CAMPAIGN_PATH, sizeof CAMPAIGN_PATH, "Campaigns/c/");
        int played = 0;
        if (Load_campaign())
        {
            for (played = 1; played < 100 && next_campaign_mission(); played++)
                EXPECT_EQ(BRIEFING[0], "mission " + std::to_string(played)) << c.info;
        }
        EXPECT_EQ(played, c.played) << c.info << " with " << c.folders << " folders";
        EXPECT_FALSE(IN_CAMPAIGN) << c.info;
    }
}

int escape_at_once()
{
    return KEY_ESC;
}

// Escape on a campaign mission's briefing: the menu, and the campaign
// waits there at that mission; another start forgets it.
TEST_F(Camp, CampaignLeftAtABriefingKeepsItsPlace)
{
    dk_write_file("Campaigns/c/campaign.info", "3\n");
    for (int i = 0; i < 3; i++)
        mission("Campaigns/c/" + std::to_string(i) + "/", "mission " + std::to_string(i) + "\n", "");
    snprintf(CAMPAIGN_PATH, sizeof CAMPAIGN_PATH, "Campaigns/c/");
    ASSERT_EQ(Load_campaign(), 1);
    briefing_key_waiting = escape_at_once;
    EXPECT_EQ(next_campaign_mission(), 0);
    EXPECT_FALSE(IN_CAMPAIGN);
    EXPECT_STREQ(CAMPAIGN_KEPT, "Campaigns/c/");

    briefing_key_waiting = dk_key_k;
    snprintf(CAMPAIGN_PATH, sizeof CAMPAIGN_PATH, "Campaigns/c/");
    ASSERT_EQ(Load_campaign(), 1);
    EXPECT_TRUE(IN_CAMPAIGN);
    EXPECT_EQ(CAMPAIGN_CMAP, 1);
    EXPECT_STREQ(BRIEFING[0], "mission 1");
    EXPECT_EQ(CAMPAIGN_KEPT[0], 0);

    // a retry's briefing left the same way; then another campaign begins
    // afresh, and the first one after it from its start
    briefing_key_waiting = escape_at_once;
    EXPECT_EQ(play_mission(BACKBUFFER, BACKBUFFER2), 0);
    EXPECT_STREQ(CAMPAIGN_KEPT, "Campaigns/c/");
    briefing_key_waiting = dk_key_k;
    dk_write_file("Campaigns/d/campaign.info", "1\n");
    mission("Campaigns/d/0/", "other\n", "");
    snprintf(CAMPAIGN_PATH, sizeof CAMPAIGN_PATH, "Campaigns/d/");
    ASSERT_EQ(Load_campaign(), 1);
    EXPECT_STREQ(BRIEFING[0], "other");
    snprintf(CAMPAIGN_PATH, sizeof CAMPAIGN_PATH, "Campaigns/c/");
    ASSERT_EQ(Load_campaign(), 1);
    EXPECT_EQ(CAMPAIGN_CMAP, 0);
    EXPECT_STREQ(BRIEFING[0], "mission 0");
}

/*
==============================================================================

THE USER'S OWN MISSIONS AND CAMPAIGNS

==============================================================================
*/

// The user's folders beside the shipped ones, in the same list: the user's
// first, a name in both once, and every entry opens the folder it came
// from (briefing, map, campaign.info).
TEST_F(Camp, TheUsersFoldersAreListedFirstAndWinOnANameInBoth)
{
    std::string user = fs::absolute("user").string();
    DkEnv xdg("XDG_DATA_HOME", user.c_str());
    std::string mine = user + "/davovaz/";
    mission("Maps/alpha/", "shipped alpha\n", "");
    mission("Maps/both/", "shipped both\n", "");
    mission(mine + "Maps/both/", "user both\n", "");
    mission(mine + "Maps/own/", "user own\n", "");
    fs::create_directories(mine + "Maps/.hidden");
    fs::create_directories(mine + "Maps/abcdefghijklmnop"); // 16 bytes: not listed
    dk_write_file(mine + "Maps/plain.txt", "not a mission");
    LEVEL_ENDING = 3000;
    ASSERT_EQ(save_map_file(mine + "Maps/both/map.zkm", nullptr), 0);
    LEVEL_ENDING = 4000;
    ASSERT_EQ(save_map_file("Maps/both/map.zkm", nullptr), 0);

    perform_search_for_maps();
    ASSERT_EQ(MAPSNB, 3);
    std::set<std::string> users(MAPS, MAPS + 2);
    EXPECT_EQ(users, (std::set<std::string>{"both", "own"}));
    EXPECT_STREQ(MAPS[2], "alpha");
    std::map<std::string, std::string> opened;
    for (int i = 0; i < MAPSNB; i++)
    {
        EXPECT_EQ(MAPS_MINE[i], i < 2) << MAPS[i];
        std::string folder = listed_map_folder(i);
        EXPECT_EQ(folder, (i < 2 ? mine : std::string()) + "Maps/" + MAPS[i] + "/");
        Load_mission(BACKBUFFER2, BACKBUFFER, folder.c_str());
        opened[MAPS[i]] = BRIEFING[0];
        if (!strcmp(MAPS[i], "both"))
        {
            EXPECT_EQ(LEVEL_ENDING, 3000); // the user's map
        }
    }
    EXPECT_EQ(opened, (std::map<std::string, std::string>{
                          {"alpha", "shipped alpha"}, {"both", "user both"}, {"own", "user own"}}));

    // campaigns alike: the user's "war" is played, from its campaign.info
    dk_write_file("Campaigns/war/campaign.info", "1\n");
    mission("Campaigns/war/0/", "shipped war 0\n", "");
    dk_write_file(mine + "Campaigns/war/campaign.info", "2\n");
    mission(mine + "Campaigns/war/0/", "user war 0\n", "");
    mission(mine + "Campaigns/war/1/", "user war 1\n", "");
    mission("Campaigns/peace/0/", "shipped peace 0\n", "");
    perform_search_for_campaigns();
    ASSERT_EQ(CAMPAIGNSNB, 2);
    EXPECT_STREQ(CAMPAIGNS[0], "war");
    EXPECT_TRUE(CAMPAIGNS_MINE[0]);
    EXPECT_STREQ(CAMPAIGNS[1], "peace");
    EXPECT_FALSE(CAMPAIGNS_MINE[1]);
    copy_text(CAMPAIGN_PATH, sizeof CAMPAIGN_PATH, listed_campaign_folder(0));
    EXPECT_STREQ(CAMPAIGN_PATH, (mine + "Campaigns/war/").c_str());
    ASSERT_EQ(Load_campaign(), 1);
    EXPECT_EQ(CAMPAIGN_MAPNB, 2);
    EXPECT_STREQ(BRIEFING[0], "user war 0");
    ASSERT_EQ(next_campaign_mission(), 1);
    EXPECT_STREQ(BRIEFING[0], "user war 1");
}

// A user's list folder that is there but cannot be opened is said once,
// however often the list is opened, and the shipped entries are listed.
// (Root opens any folder it may read: here the faults are a file and a
// broken link where the folder belongs.)
TEST_F(Camp, AUsersFolderThatCannotBeOpenedIsSaidOnceAndTheShippedListShown)
{
    std::string user = fs::absolute("user").string();
    DkEnv xdg("XDG_DATA_HOME", user.c_str());
    fs::create_directories("Maps/alpha");
    fs::create_directories("Campaigns/war");
    dk_write_file(user + "/davovaz/Maps", "a file where the folder belongs");
    fs::create_symlink(user + "/davovaz/gone", user + "/davovaz/Campaigns");
    struct Case { void (*scan)(); const char *folder, *what, *why; char (*names)[MAP_NAME]; int *count; };
    const Case cases[] = {
        {perform_search_for_maps, "Maps", "missions", "it is not a folder", MAPS, &MAPSNB},
        {perform_search_for_campaigns, "Campaigns", "campaigns", "No such file or directory", CAMPAIGNS,
         &CAMPAIGNSNB},
    };
    for (const Case &c : cases)
    {
        std::string said = std::string("Cannot open your folder of ") + c.what + " " + user + "/davovaz/" +
                           c.folder + ": " + c.why + ". Only the shipped " + c.what + " are listed.";
        int times = 0;
        for (int i = 0; i < 3; i++)
        {
            testing::internal::CaptureStderr();
            testing::internal::CaptureStdout();
            c.scan();
            std::string err = testing::internal::GetCapturedStderr();
            testing::internal::GetCapturedStdout();
            times += err.find(said) != std::string::npos;
            ASSERT_EQ(*c.count, 1) << c.folder;
            EXPECT_STREQ(c.names[0], std::string(c.folder) == "Maps" ? "alpha" : "war");
        }
        EXPECT_EQ(times, 1) << said;
        // a replay's name is looked up the same way: the shipped folder
        EXPECT_EQ(content_folder(std::string(c.folder) + "/x/"), std::string(c.folder) + "/x/");
    }
}

// A replay names its mission relative to the lists ("Maps/both/"): the
// user's folder of that entry when the lists take it from there, else the
// data folder's; names no list holds are the data folder's.
TEST_F(Camp, AMissionNameIsLookedUpAsTheListsLookItUp)
{
    std::string user = fs::absolute("user").string();
    DkEnv xdg("XDG_DATA_HOME", user.c_str());
    std::string mine = user + "/davovaz/";
    for (const char *f : {"Maps/both", "Maps/shipped", "Campaigns/war/0", "Campaigns/war/1", "Tests/x"})
        fs::create_directories(f);
    for (const char *f : {"Maps/both", "Maps/.hidden", "Maps/abcdefghijklmnop", "Campaigns/war/0", "Tests/x"})
        fs::create_directories(mine + f);
    struct Case { const char *name; bool users; };
    const Case cases[] = {
        {"Maps/both/", true},
        {"Maps/shipped/", false},
        {"Maps/own/", false},                  // the user has none: the data folder's, missing or not
        {"Campaigns/war/0/", true},
        {"Campaigns/war/1/", true},            // the user's campaign, as the list starts it
        {"Maps/.hidden/", false},              // no list shows it
        {"Maps/abcdefghijklmnop/", false},     // nor a name cut to 15 bytes
        {"Tests/x/", false},                   // not a list
        {"Mapsx/both/", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(content_folder(c.name), (c.users ? mine : std::string()) + c.name) << c.name;

    // a recording names its mission so, from a name of the lists or a
    // path, and refuses a shipped folder whose name leads to the user's
    struct Given { std::string given; const char *name; const char *why; };
    const Given givens[] = {
        {"Maps/both", "Maps/both/", ""},
        {mine + "Maps/both", "Maps/both/", ""},
        {"Maps/shipped", "Maps/shipped/", ""},
        {"Campaigns/war/1", "", "is not a mission folder"}, // the user's war, which has no 1/
        {"Tests/x/", "Tests/x/", ""},
        {fs::absolute("Maps/both").string(), "", "leads to your own folder of that name"},
        {"Maps/own", "", "is not a mission folder"},
    };
    for (const char *f : {"Maps/both", "Maps/shipped", "Campaigns/war/1", "Tests/x"})
    {
        dk_write_file(std::string(f) + "/map.zkm", "x");
        dk_write_file(mine + f + "/map.zkm", "x");
    }
    fs::remove_all(mine + "Maps/shipped");
    fs::remove_all(mine + "Campaigns/war/1");
    for (const Given &g : givens)
    {
        std::string why;
        std::string name = mission_name(g.given, "/", &why);
        EXPECT_EQ(name, g.name) << g.given;
        if (*g.why)
        {
            EXPECT_NE(why.find(g.why), std::string::npos) << g.given << ": " << why;
        }
    }

    // a replay recorded on the user's mission plays the user's map
    LEVEL_ENDING = 3000;
    ASSERT_EQ(save_map_file(mine + "Maps/both/map.zkm", nullptr), 0);
    LEVEL_ENDING = 4000;
    ASSERT_EQ(save_map_file("Maps/both/map.zkm", nullptr), 0);
    Replay r;
    r.mission = "Maps/both/";
    ASSERT_EQ(file_crc32(mine + "Maps/both/map.zkm", &r.map_crc, nullptr), 0);
    std::string why;
    ASSERT_EQ(replay_begin(r, &why), 0) << why;
    EXPECT_STREQ(MISSION_PATH, (mine + "Maps/both/").c_str());
    EXPECT_EQ(LEVEL_ENDING, 3000);
    // without the user's folder the same name is the shipped mission,
    // whose map is not the one recorded
    fs::remove_all(mine + "Maps/both");
    EXPECT_EQ(replay_begin(r, &why), -1);
    EXPECT_NE(why.find("Maps/both/map.zkm has changed"), std::string::npos) << why;
}

TEST(Wrapi, ClampsBothWays)
{
    struct Case { int v, lo, hi, out; };
    const Case cases[] = {{-3, 0, 6, 0}, {0, 0, 6, 0}, {4, 0, 6, 4}, {6, 0, 6, 6}, {9, 0, 6, 6},
                          // an empty list: its bottom, where no entry is drawn
                          {2, 0, -1, 0}, {0, 0, -1, 0}, {-3, 0, -1, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(wrapi(c.v, c.lo, c.hi), c.out) << c.v << " in " << c.lo << ".." << c.hi;
}

} // namespace
