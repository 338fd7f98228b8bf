// The radio: the buffer share in unsigned arithmetic, the walk over the
// ICY lines, the hand-over of the name under the lock, and the opening
// threads at start-up, on a switch (one under way included), on a button
// held for many frames, on mute and at shutdown, against real stations on
// the loopback address.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "game/dksfx.h"
#include "platform/sys.h"
#include "platform/systhread.h"
#include "radio/radio.h"
#include "radio/sysstream.h"
#include "radiotest.h"

namespace {

std::string shown()
{
    char copy[RADIO_NAME_CHARS];
    sys_lock();
    memcpy(copy, RADIO_NAME, sizeof copy);
    sys_unlock();
    return copy;
}

uint32_t locked(const uint32_t &v)
{
    sys_lock();
    uint32_t copy = v;
    sys_unlock();
    return copy;
}

TEST(RadioBuffer, PercentInUnsigned32BitArithmetic)
{
    EXPECT_EQ(radio_buffer_percent(1000, 500, 250), 25u);
    EXPECT_EQ(radio_buffer_percent(1000, 1000, 0), 100u);
    EXPECT_EQ(radio_buffer_percent(1000, 750, 0), 75u);   // 75 is not more than 75: still buffering
    EXPECT_EQ(radio_buffer_percent(1000, 759, 0), 75u);   // rounded down
    EXPECT_EQ(radio_buffer_percent(131072, 0, 0), 0u);
    // the counts wrap at 2^32: the downloaded count has wrapped, the played
    // one not yet, and the difference still comes out right
    EXPECT_EQ(radio_buffer_percent(1000, 100, 0xFFFFFF9Cu), 20u);
    EXPECT_EQ(radio_buffer_percent(131072, 0x00010000u, 0xFFFF0000u), 100u);
    // no buffer size (a stream that reports none): no division by zero
    EXPECT_EQ(radio_buffer_percent(0, 500, 0), 0u);
    // an unknown handle reads 0xFFFFFFFF everywhere
    EXPECT_EQ(radio_buffer_percent(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu), 0u);
}

// header lines as the stream layer hands them over
std::string lines(std::initializer_list<std::string> l)
{
    std::string s;
    for (const std::string &x : l)
        s += x + '\0';
    return s + '\0';
}

TEST(RadioTags, TheLastIcyNameWins)
{
    char name[RADIO_NAME_CHARS] = "before";
    std::string t = lines({"icy-pub:0", "icy-name:First", "icy-genre:pencil", "icy-name:Second", "icy-br:128"});
    ASSERT_TRUE(radio_name_from_tags(t.c_str(), name, sizeof name));
    EXPECT_STREQ(name, "Second");

    t = lines({"icy-name:", "icy-pub:1"});
    ASSERT_TRUE(radio_name_from_tags(t.c_str(), name, sizeof name));
    EXPECT_STREQ(name, "");
}

TEST(RadioTags, OnlyLinesThatBeginWithIcyNameCount)
{
    char name[RADIO_NAME_CHARS] = "untouched";
    std::string t = lines({"x-icy-name:No", " icy-name:No", "icy-names:No", "ICY-NAME:No", "icy-description:No"});
    EXPECT_FALSE(radio_name_from_tags(t.c_str(), name, sizeof name));
    EXPECT_FALSE(radio_name_from_tags(lines({}).c_str(), name, sizeof name));
    EXPECT_FALSE(radio_name_from_tags(nullptr, name, sizeof name));
    EXPECT_STREQ(name, "untouched");

    // the walk stops at the empty text: what follows is not a line
    std::string after = lines({"icy-pub:0"}) + "icy-name:Beyond" + '\0';
    EXPECT_FALSE(radio_name_from_tags(after.c_str(), name, sizeof name));
}

TEST(RadioTags, NamesComeOutAsUtf8CutOnACharacter)
{
    char name[RADIO_NAME_CHARS];
    // already UTF-8: kept
    ASSERT_TRUE(radio_name_from_tags(lines({"icy-name:Caf\xc3\xa9 \xe2\x9c\x8e"}).c_str(), name, sizeof name));
    EXPECT_STREQ(name, "Caf\xc3\xa9 \xe2\x9c\x8e");
    // not UTF-8: read as Latin-1
    ASSERT_TRUE(radio_name_from_tags(lines({"icy-name:Caf\xe9 Cr\xe8me \xff"}).c_str(), name, sizeof name));
    EXPECT_STREQ(name, "Caf\xc3\xa9 Cr\xc3\xa8me \xc3\xbf");
    // control characters (tabs, escapes, Latin-1's C1 range) become blanks
    ASSERT_TRUE(radio_name_from_tags(lines({"icy-name:A\tB\x1b[2JC\x85"}).c_str(), name, sizeof name));
    EXPECT_STREQ(name, "A B [2JC ");
    // an overlong form or a lone continuation byte is not UTF-8
    ASSERT_TRUE(radio_name_from_tags(lines({"icy-name:\xc0\xaf\x80"}).c_str(), name, sizeof name));
    EXPECT_STREQ(name, "\xc3\x80\xc2\xaf ");

    // cut to the room given, never in the middle of a character
    std::string longname = "icy-name:";
    for (int i = 0; i < 200; i++)
        longname += "\xc3\xa9"; // 400 bytes of two-byte characters
    ASSERT_TRUE(radio_name_from_tags(lines({longname}).c_str(), name, 8));
    EXPECT_STREQ(name, "\xc3\xa9\xc3\xa9\xc3\xa9"); // 6 bytes: a seventh would split one
    ASSERT_TRUE(radio_name_from_tags(lines({longname}).c_str(), name, sizeof name));
    EXPECT_EQ(strlen(name), 254u);
    std::string big = "icy-name:" + std::string(1 << 20, 'N');
    ASSERT_TRUE(radio_name_from_tags(lines({big}).c_str(), name, sizeof name));
    EXPECT_EQ(strlen(name), (size_t)RADIO_NAME_CHARS - 1);
}

// Only printable characters reach the radio line: controls (C1 ones
// included, sent as valid UTF-8), format characters such as the
// bidirectional overrides and isolates, separators and noncharacters each
// become a blank; printable neighbours of theirs stay.
TEST(RadioTags, OnlyPrintableCharactersReachTheLine)
{
    struct Case
    {
        const char *sent, *shown;
    } cases[] = {
        {"a\xc2\x85" "b\xc2\x9b" "c\xc2\x9f", "a b c "},                 // C1: NEL, CSI, APC
        {"\xe2\x80\xae" "evil\xe2\x80\xac", " evil "},                  // right-to-left override, pop
        {"x\xe2\x81\xa6" "y\xe2\x81\xa9" "z", "x y z"},                 // left-to-right isolate, pop
        {"\xe2\x80\x8f" "\xe2\x80\x8e" "\xd8\x9c" "q", "   q"},         // marks: RLM, LRM, Arabic
        {"a\xe2\x80\x8b" "b\xef\xbb\xbf" "c\xc2\xad" "d", "a b c d"},  // zero-width space, BOM, soft hyphen
        {"1\xe2\x80\xa8" "2\xe2\x80\xa9" "3", "1 2 3"},                 // line, paragraph separators
        {"\xef\xbf\xbe" "\xef\xb7\x90" "\xf3\xa0\x80\x81" "!", "   !"}, // noncharacters, a tag
        // printable: a no-break space, per mille, the replacement
        // character, an emoji, a combining accent
        {"\xc2\xa0\xe2\x80\xb0\xef\xbf\xbd\xf0\x9f\x8e\xb5" "e\xcc\x81",
         "\xc2\xa0\xe2\x80\xb0\xef\xbf\xbd\xf0\x9f\x8e\xb5" "e\xcc\x81"},
        // Latin-1 names: its C1 range and its soft hyphen
        {"Caf\xe9 \x9b\xad!", "Caf\xc3\xa9   !"},
    };
    for (const Case &c : cases)
    {
        char name[RADIO_NAME_CHARS];
        ASSERT_TRUE(radio_name_from_tags(lines({std::string("icy-name:") + c.sent}).c_str(), name, sizeof name));
        EXPECT_STREQ(name, c.shown) << c.sent;
    }
    // the bounds of the table and of the planes
    EXPECT_TRUE(radio_printable(' '));
    EXPECT_TRUE(radio_printable(0xA0));
    EXPECT_FALSE(radio_printable(0x9F));
    EXPECT_TRUE(radio_printable(0x2065));
    EXPECT_TRUE(radio_printable(0xFFFD));
    EXPECT_FALSE(radio_printable(0x1FFFF));
    EXPECT_TRUE(radio_printable(0x1F3B5));
    EXPECT_FALSE(radio_printable(0x110000));
}

// When the stream layer gives up the station that plays, the radio line
// says so and chan is free; an older stream's end changes nothing.
TEST(RadioLost, TheStationPlayingIsFreedAndTheLineSaysSo)
{
    auto set = [](uint32_t c, const char *text) {
        sys_lock();
        chan = c;
        strcpy(RADIO_NAME, text);
        sys_unlock();
    };
    set(77, "Pencil Test FM");
    radio_lost(76, nullptr); // the station before, given up late
    EXPECT_EQ(locked(chan), 77u);
    EXPECT_EQ(shown(), "Pencil Test FM");
    radio_lost(77, nullptr);
    EXPECT_EQ(locked(chan), 0u);
    EXPECT_EQ(shown(), "station lost");
    set(0, "buffering... 12%"); // nothing plays
    radio_lost(0, nullptr);
    EXPECT_EQ(shown(), "buffering... 12%");
    set(0, "");
}

// The opening thread writes the name while the menu copies it every frame:
// each copy is one whole text, and only the current opening writes.
TEST(RadioName, HandedOverWholeAndOnlyByTheCurrentOpening)
{
    sys_lock();
    cthread = 41;
    sys_unlock();
    EXPECT_TRUE(radio_show(41, "first"));
    EXPECT_EQ(shown(), "first");
    EXPECT_FALSE(radio_show(40, "stale"));
    EXPECT_FALSE(radio_show(0, "nobody"));
    EXPECT_EQ(shown(), "first");

    std::string a(RADIO_NAME_CHARS - 1, 'a'), b(RADIO_NAME_CHARS - 1, 'b');
    ASSERT_TRUE(radio_show(41, a.c_str()));
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; !stop; i++)
            radio_show(41, i % 2 ? a.c_str() : b.c_str());
    });
    int torn = 0, copies = 0;
    for (; copies < 20000; copies++)
    {
        std::string s = shown();
        torn += s != a && s != b;
    }
    stop = true;
    writer.join();
    EXPECT_EQ(torn, 0) << "of " << copies << " copies";

    sys_lock();
    cthread = 0;
    RADIO_NAME[0] = 0;
    sys_unlock();
}

// what the radio showed in the message box
std::vector<std::string> &messages()
{
    static std::vector<std::string> m;
    return m;
}
void record_message(const char *text) { messages().push_back(text); }

// The radio over the real stations.  Each test starts with no radio and
// ends by shutting it down; the list holds the two Icecast mounts.
class Radio : public ::testing::Test
{
protected:
    DkStations &st = DkStations::get();
    std::string mp3, ogg;

    void SetUp() override
    {
        ASSERT_TRUE(st.ready()) << st.why;
        ASSERT_TRUE(st.mounts_live()) << "a mount of Icecast2 does not play";
        dk_test_allegro();
        sys_sound_start();
        radio_shutdown();
        sys_lock();
        RADIO_NAME[0] = 0;
        sys_unlock();
        RADIO_MUTED = false;
        messages().clear();
        radio_message_hook = record_message;
        mp3 = st.icecast + "/tone.mp3";
        ogg = st.icecast + "/tone.ogg";
        MAX_URL = 2;
        copy_list({mp3, ogg});
        DkTap::get().clear();
        sys_audio_set_tap(DkTap::record);
    }

    void TearDown() override
    {
        radio_shutdown();
        // every thread of the radio has ended
        EXPECT_TRUE(sys_audio_wait_idle(0));
        EXPECT_EQ(locked(cthread), 0u);
        EXPECT_EQ(locked(chan), 0u);
        sys_audio_set_tap(nullptr);
        radio_message_hook = nullptr;
        RADIO_MUTED = false;
        MAX_URL = 0;
    }

    static void copy_list(std::initializer_list<std::string> urls)
    {
        int i = 0;
        for (const std::string &u : urls)
            snprintf(URLS[i++], URL_CHARS, "%s", u.c_str());
        MAX_URL = i;
    }

    // the station plays: its name is shown, its opening has ended and its tone is heard
    static bool playing(const char *name, double tone)
    {
        return shown() == name && locked(cthread) == 0 && locked(chan) != 0 && dk_hears(tone);
    }

    // what the radio is doing, for a failure's message
    static std::string state()
    {
        std::string s = "shown \"" + shown() + "\", opening " + std::to_string(locked(cthread)) + ", chan " +
                        std::to_string(locked(chan)) + ", tones heard:";
        for (int f : DK_TONES)
            s += " " + std::to_string(f) + "=" + std::to_string((int)DkTap::get().level(f, 0.5));
        return s + ", peak " + std::to_string(DkTap::get().peak(0.5));
    }
};

// start-up opens a station of the list, shows the buffer filling, then the
// station's name, and plays it at a quarter of full volume
TEST_F(Radio, StartUpShowsBufferingThenTheNameAndPlays)
{
    copy_list({mp3});
    radio_start();
    EXPECT_NE(locked(cthread), 0u);
    std::vector<std::string> seen;
    ASSERT_TRUE(dk_wait(
        [&] {
            std::string s = shown();
            if (seen.empty() || seen.back() != s)
                seen.push_back(s);
            return playing("Pencil Test FM", 440);
        },
        20000))
        << state();
    EXPECT_TRUE(messages().empty());

    // every text before the name was a buffering share of at most 75 %
    ASSERT_GE(seen.size(), 2u);
    int progress = 0;
    for (size_t i = 0; i + 1 < seen.size(); i++)
    {
        unsigned p = 999;
        if (seen[i].empty())
            continue;
        ASSERT_EQ(sscanf(seen[i].c_str(), "buffering... %u%%", &p), 1) << seen[i];
        EXPECT_LE(p, 75u);
        progress++;
    }
    EXPECT_GE(progress, 1);

    // a quarter of the source's level on the output (the tap sees the
    // frames before Allegro's own mix)
    EXPECT_TRUE(dk_wait([] { return dk_steady(440, DK_TONE_PEAK / 4); }, 5000)) << DkTap::get().level(440, 0.5);
}

// Start-up picks the station at random, rand() % MAX_URL: with these
// seeds, each of four stations once.  The station that sees the request
// is the one picked.
TEST_F(Radio, StartUpPicksAStationOfTheListAtRandom)
{
    const char *paths[] = {"/pick0", "/pick1", "/pick2", "/pick3"};
    copy_list({st.faults + paths[0], st.faults + paths[1], st.faults + paths[2], st.faults + paths[3]});
    struct Case
    {
        unsigned seed;
        int picked;
    } cases[] = {{1, 3}, {2, 2}, {4, 1}, {8, 0}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        int before[4], total = 0;
        for (int i = 0; i < 4; i++)
            total += before[i] = st.requests(paths[i]);
        srand(c.seed);
        radio_start();
        auto requests = [&] {
            int n = 0;
            for (const char *p : paths)
                n += st.requests(p);
            return n;
        };
        EXPECT_TRUE(dk_wait([&] { return requests() > total; }, 5000)) << "no station was asked";
        radio_shutdown();
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(st.requests(paths[i]) - before[i], i == c.picked ? 1 : 0) << paths[i];
    }
}

// A station slower than its stream: the opening shows the buffer filling,
// stops waiting after twenty seconds and plays what it has; the station
// sends no name, so the last progress text stays.
TEST_F(Radio, ASlowStationPlaysWhatItHasAfterTwentySeconds)
{
    copy_list({st.faults + "/slow"});
    auto t0 = std::chrono::steady_clock::now();
    radio_start();
    std::vector<std::string> seen;
    ASSERT_TRUE(dk_wait(
        [&] {
            std::string s = shown();
            if (!s.empty() && (seen.empty() || seen.back() != s))
                seen.push_back(s);
            return locked(cthread) == 0;
        },
        27000))
        << state();
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_GT(took, 20.0);
    EXPECT_NE(locked(chan), 0u);
    // a fill that grew, and stayed well short of three quarters
    ASSERT_GE(seen.size(), 2u);
    unsigned first = 999, last = 999;
    ASSERT_EQ(sscanf(seen.front().c_str(), "buffering... %u%%", &first), 1) << seen.front();
    ASSERT_EQ(sscanf(seen.back().c_str(), "buffering... %u%%", &last), 1) << seen.back();
    EXPECT_LT(first, last);
    EXPECT_LT(last, 60u);
    EXPECT_EQ(shown(), seen.back());
    EXPECT_TRUE(dk_wait([] { return dk_hears(770); }, 5000)) << state();
}

// An mms:// station is no http address: the opening falls back to
// Windows Media and plays it.
TEST_F(Radio, AnMmsStationOpensThroughTheWindowsMediaFallback)
{
    ASSERT_TRUE(st.start_mms()) << "the Windows Media station (VLC) did not start";
    copy_list({"mms://" + st.mmsh.substr(strlen("mmsh://"))});
    radio_start();
    EXPECT_TRUE(dk_wait([] { return locked(cthread) == 0 && locked(chan) != 0 && dk_hears(990); }, 30000))
        << state();
}

// When no station of the list can be opened, each is tried and the radio
// line says so (no message box): at start-up and on "Random Radio".
TEST_F(Radio, WhenNoStationOfTheListAnswersTheLineSaysSo)
{
    copy_list({st.faults + "/404", "http://127.0.0.1:9/none"});
    for (void (*start)() : {radio_start, radio_random_station})
    {
        int before = st.requests("/404");
        sys_lock();
        strcpy(RADIO_NAME, "as it was");
        sys_unlock();
        start();
        ASSERT_TRUE(dk_wait([] { return locked(cthread) == 0; }, 20000)) << state();
        EXPECT_EQ(shown(), "no station answers \xe2\x80\x94 see config.ini");
        EXPECT_GT(st.requests("/404"), before);
        EXPECT_EQ(locked(chan), 0u);
    }
    EXPECT_TRUE(messages().empty());
}

// A station of the list that cannot be opened gives way to the next one.
TEST_F(Radio, AStationThatDoesNotOpenGivesWayToTheNext)
{
    copy_list({st.faults + "/404", mp3});
    // a seed whose first draw picks the station that does not open
    unsigned seed = 1;
    for (srand(seed); rand() % 2 != 0; srand(++seed))
        ;
    srand(seed);
    int before = st.requests("/404");
    radio_start();
    ASSERT_TRUE(dk_wait([] { return playing("Pencil Test FM", 440); }, 20000)) << state();
    EXPECT_GT(st.requests("/404"), before);
    EXPECT_TRUE(messages().empty());
}

// A switch while the opening before it still waits on a server that never
// answers: the new station plays, the old opening, abandoned, touches
// neither chan nor the name, and it never connects again (no Windows
// Media fallback for a station no longer wanted).
TEST_F(Radio, SwitchDuringAnOpeningLeavesTheNewStationAlone)
{
    int before = st.requests("/silent");
    radio_restart((st.faults + "/silent").c_str());
    uint32_t first = locked(cthread);
    ASSERT_NE(first, 0u);
    ASSERT_TRUE(dk_wait([&] { return st.requests("/silent") == before + 1; }, 5000));
    radio_restart(ogg.c_str());
    EXPECT_NE(locked(cthread), first);
    ASSERT_TRUE(dk_wait([] { return playing("Pencil Test Ogg", 660); }, 20000)) << state();
    uint32_t playing_chan = locked(chan);
    EXPECT_STREQ(RADIO_STATION, ogg.c_str());

    // the old opening was abandoned at the switch, seconds ago: the radio
    // is as the new station left it
    EXPECT_EQ(locked(chan), playing_chan);
    EXPECT_EQ(shown(), "Pencil Test Ogg");
    EXPECT_TRUE(dk_hears(660));
    // every opening has ended: the silent station was asked once
    radio_shutdown();
    EXPECT_EQ(st.requests("/silent"), before + 1);
}

// The menu's button held for many frames restarts the radio in each; the
// last start wins, and the threads of the others all end.
TEST_F(Radio, AButtonHeldForManyFramesEndsOnTheLastStation)
{
    for (int frame = 0; frame < 40; frame++)
    {
        radio_restart(frame % 2 ? ogg.c_str() : mp3.c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    ASSERT_TRUE(dk_wait([] { return playing("Pencil Test Ogg", 660); }, 20000)) << state();
    EXPECT_LT(DkTap::get().level(440, 0.5), 50); // nothing of the others plays
    // the "Random Radio" button too: always one of the list
    for (int frame = 0; frame < 10; frame++)
        radio_random_station();
    EXPECT_TRUE(strcmp(RADIO_STATION, mp3.c_str()) == 0 || strcmp(RADIO_STATION, ogg.c_str()) == 0);
    ASSERT_TRUE(dk_wait([] { return locked(cthread) == 0 && locked(chan) != 0; }, 20000)) << state();
}

TEST_F(Radio, MuteSilencesTheRadioAndUnmuteBringsItBack)
{
    copy_list({mp3});
    radio_start();
    ASSERT_TRUE(dk_wait([] { return playing("Pencil Test FM", 440); }, 20000)) << state();
    radio_toggle_mute();
    EXPECT_TRUE(RADIO_MUTED);
    EXPECT_TRUE(dk_wait([] { return DkTap::get().peak(0.3) == 0; }, 5000));
    // a switch keeps it muted
    radio_restart(ogg.c_str());
    ASSERT_TRUE(dk_wait([] { return shown() == "Pencil Test Ogg" && locked(cthread) == 0; }, 20000));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(DkTap::get().peak(0.5), 0);
    radio_toggle_mute();
    EXPECT_FALSE(RADIO_MUTED);
    EXPECT_TRUE(dk_wait([] { return dk_hears(660); }, 5000));
}

TEST_F(Radio, AnEmptyListOpensNothingAndSaysSo)
{
    MAX_URL = 0;
    radio_start();
    EXPECT_EQ(locked(cthread), 0u);
    EXPECT_EQ(shown(), "no station answers \xe2\x80\x94 see config.ini");
    sys_lock();
    RADIO_NAME[0] = 0;
    sys_unlock();
    radio_random_station();
    EXPECT_EQ(shown(), "no station answers \xe2\x80\x94 see config.ini");
    EXPECT_EQ(locked(cthread), 0u);
    EXPECT_STREQ(RADIO_STATION, "");
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(locked(chan), 0u);
}

// Without sound the output cannot start: the message at start-up and on
// every switch, the opening thread all the same, and no stream.
TEST_F(Radio, WithoutSoundTheMessageComesAtStartAndOnEverySwitch)
{
    sys_audio_close(); // (the fixture's shutdown has closed it already)
    remove_sound();
    radio_start();
    radio_random_station();
    radio_restart(RADIO_FIXED_STATION);
    ASSERT_EQ(messages().size(), 3u);
    for (const std::string &m : messages())
        EXPECT_EQ(m, "Cannot start the audio output, radio won't be available");
    ASSERT_TRUE(dk_wait([] { return locked(cthread) == 0; }, 5000));
    EXPECT_EQ(locked(chan), 0u);
    EXPECT_EQ(shown(), "");
    sys_sound_start();
}

// Shutdown while an opening waits on a server that never answers: it
// returns promptly, with every thread ended.
TEST_F(Radio, ShutdownAbandonsAnOpeningUnderWay)
{
    copy_list({st.faults + "/silent"});
    int before = st.requests("/silent");
    radio_start();
    ASSERT_TRUE(dk_wait([&] { return st.requests("/silent") == before + 1; }, 5000));
    auto t0 = std::chrono::steady_clock::now();
    radio_shutdown();
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(took, 2.0); // the server's time-out is 8 s away
    EXPECT_TRUE(sys_audio_wait_idle(0));
}

} // namespace
