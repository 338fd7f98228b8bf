// The stream layer against real stations on the loopback address: Icecast2
// fed by ffmpeg in four codecs, and the fault station.  What plays is
// watched through the output's tap, headless (Allegro's silent driver makes
// the output run by the clock).
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "platform/sys.h"
#include "radio/sysdecode.h"
#include "radio/sysstream.h"
#include "radiotest.h"

namespace {

class StreamLayer : public ::testing::Test
{
protected:
    DkStations &st = DkStations::get();

    void SetUp() override
    {
        ASSERT_TRUE(st.ready()) << st.why;
        ASSERT_TRUE(st.mounts_live()) << "a mount of Icecast2 does not play";
        dk_start_output();
    }

    void TearDown() override { dk_stop_output(); }

    // the stream's ICY header lines hold this one
    static bool has_tag(uint32_t h, const char *line)
    {
        char tags[4096];
        if (!sys_stream_tags(h, SYS_TAG_ICY, tags, sizeof tags))
            return false;
        for (const char *t = tags; *t; t += strlen(t) + 1)
            if (strcmp(t, line) == 0)
                return true;
        return false;
    }

    // creates a stream of the address and fails the test if it cannot
    uint32_t open(const std::string &url)
    {
        uint32_t h = sys_stream_create_url(url.c_str(), 0, 0, nullptr, nullptr);
        EXPECT_NE(h, 0u) << url;
        return h;
    }

    // the output sends no block for 300 ms: it rests
    static bool output_rests()
    {
        long long before = DkTap::get().seen();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return DkTap::get().seen() == before;
    }
};

// what the lost callback was told
std::atomic<int> lost_calls;
std::atomic<uint32_t> lost_handle;
void record_lost(uint32_t handle, void *user)
{
    EXPECT_EQ(user, (void *)&lost_calls);
    lost_handle = handle;
    lost_calls++;
}

TEST(StreamLayerAlone, RefusesUnknownHandlesAndOpensNothingWhileStopped)
{
    dk_test_allegro();
    sys_audio_close();
    EXPECT_FALSE(sys_stream_free(0));
    EXPECT_FALSE(sys_stream_free(12345));
    EXPECT_FALSE(sys_stream_play(0, false));
    EXPECT_EQ(sys_stream_file_position(0, SYS_FILEPOS_BUFFER), 0xFFFFFFFFu);
    char tags[64];
    EXPECT_EQ(sys_stream_tags(0, SYS_TAG_ICY, tags, sizeof tags), nullptr);
    // not running: nothing opens, and no connection is even tried
    EXPECT_EQ(sys_stream_create_url("http://127.0.0.1:9/none", 0, 0, nullptr, nullptr), 0u);
    EXPECT_EQ(sys_audio_free(), 0);

    // addresses the layer does not take, whatever runs
    sys_sound_start();
    ASSERT_EQ(sys_audio_init(-1, 44100), 1);
    EXPECT_EQ(sys_stream_create_url("file:///etc/passwd", 0, 0, nullptr, nullptr), 0u);
    EXPECT_EQ(sys_stream_create_url("mmsh://127.0.0.1:9/x", 0, 0, nullptr, nullptr), 0u);
    EXPECT_EQ(sys_stream_create_url("http://127.0.0.1:9/x", 5, 0, nullptr, nullptr), 0u);
    EXPECT_EQ(sys_stream_create_wma(true, "http://127.0.0.1:9/x", 0, 0, 0), 0u);
    EXPECT_EQ(sys_stream_create_wma(false, "ftp://127.0.0.1:9/x", 0, 0, 0), 0u);
    EXPECT_EQ(sys_audio_free(), 1);
    EXPECT_EQ(sys_audio_free(), 0);
    sys_audio_close();
    EXPECT_TRUE(sys_audio_wait_idle(3000));
}

TEST(StreamLayerAlone, NoOutputWithoutAllegroSound)
{
    dk_test_allegro();
    sys_audio_close();
    remove_sound();
    EXPECT_EQ(sys_audio_init(-1, 44100), 0);
    ASSERT_EQ(sys_sound_start(), 0);
    EXPECT_EQ(sys_audio_init(2, 44100), 0); // only the default device
    EXPECT_EQ(sys_audio_init(-1, 22050), 1);
    EXPECT_EQ(sys_audio_rate(), 22050);
    EXPECT_TRUE(sys_audio_silent());
    // started again on a running layer: it restarts
    EXPECT_EQ(sys_audio_init(-1, 44100), 1);
    EXPECT_EQ(sys_audio_rate(), 44100);
    sys_audio_free();
    EXPECT_EQ(sys_audio_rate(), 0);
    EXPECT_FALSE(sys_audio_silent());
    sys_audio_close();
}

TEST(StreamDecoder, FormatsFromContentTypes)
{
    EXPECT_STREQ(sys_decoder_format_of_type("audio/mpeg"), "mp3");
    EXPECT_STREQ(sys_decoder_format_of_type("Audio/MPEG; charset=x"), "mp3");
    EXPECT_STREQ(sys_decoder_format_of_type("application/ogg"), "ogg");
    EXPECT_STREQ(sys_decoder_format_of_type("audio/aacp"), "aac");
    EXPECT_STREQ(sys_decoder_format_of_type("video/x-ms-asf"), "asf");
    EXPECT_EQ(sys_decoder_format_of_type("audio/mpegx"), nullptr);
    EXPECT_EQ(sys_decoder_format_of_type("text/html"), nullptr);
    EXPECT_EQ(sys_decoder_format_of_type(""), nullptr);
    EXPECT_EQ(sys_decoder_format_of_type(nullptr), nullptr);
}

// an MP3 station: its header lines, its buffer filling, and its tone at
// the stream volume once played; freed, it falls silent
TEST_F(StreamLayer, PlaysAnMp3StationAtTheStreamVolume)
{
    uint32_t h = open(st.icecast + "/tone.mp3");
    ASSERT_NE(h, 0u);

    EXPECT_TRUE(has_tag(h, "icy-name:Pencil Test FM"));
    char tags[4096];
    EXPECT_EQ(sys_stream_tags(h, 3, tags, sizeof tags), nullptr);

    // not played yet: the buffer fills up and the decoder takes nothing more
    uint32_t size = sys_stream_file_position(h, SYS_FILEPOS_BUFFER);
    EXPECT_GE(size, 32u * 1024);
    EXPECT_EQ(sys_stream_file_position(h, SYS_FILEPOS_CONNECTED), 1u);
    ASSERT_TRUE(dk_wait([&] { return sys_stream_file_position(h, SYS_FILEPOS_DOWNLOADED) == size +
                                             sys_stream_file_position(h, SYS_FILEPOS_PLAYED); },
                        20000))
        << "the buffer did not fill";
    uint32_t played = sys_stream_file_position(h, SYS_FILEPOS_PLAYED);
    EXPECT_FALSE(dk_hears(440));

    ASSERT_TRUE(sys_stream_play(h, false));
    EXPECT_TRUE(sys_stream_play(h, false)); // already playing
    // at volume 100 the tone comes out as the source sent it, at volume 25
    // at a quarter of that
    ASSERT_TRUE(dk_wait([] { return dk_steady(440, DK_TONE_PEAK); }, 10000)) << DkTap::get().level(440, 0.5);
    EXPECT_TRUE(dk_wait([&] { return sys_stream_file_position(h, SYS_FILEPOS_PLAYED) > played; }, 5000));
    sys_audio_set_config(SYS_CONFIG_STREAM_VOLUME, 25);
    EXPECT_TRUE(dk_wait([] { return dk_steady(440, DK_TONE_PEAK / 4); }, 5000)) << DkTap::get().level(440, 0.5);
    sys_audio_set_config(SYS_CONFIG_STREAM_VOLUME, 0);
    EXPECT_TRUE(dk_wait([] { return DkTap::get().peak(0.3) == 0; }, 5000));
    sys_audio_set_config(SYS_CONFIG_STREAM_VOLUME, 100);
    EXPECT_TRUE(dk_wait([] { return dk_hears(440, 0.3); }, 5000));

    EXPECT_TRUE(sys_stream_free(h));
    EXPECT_FALSE(sys_stream_free(h));
    EXPECT_EQ(sys_stream_file_position(h, SYS_FILEPOS_BUFFER), 0xFFFFFFFFu);
    EXPECT_FALSE(sys_stream_play(h, false));
    EXPECT_TRUE(dk_wait([] { return DkTap::get().peak(0.3) == 0; }, 5000));
}

// https stations must prove who they are: signed by an authority the
// layer trusts (SSL_CERT_FILE, read when the layer starts, else the
// system's) and for the name in the address
TEST_F(StreamLayer, HttpsStationsPlayOnlyWithATrustedCertificateForTheirName)
{
    std::string port = st.https.substr(st.https.rfind(':'));
    struct Case
    {
        const char *why;
        std::string url;
        bool trust_test_authority;
        bool opens;
    } cases[] = {
        {"signed by the trusted test authority", st.https + "/tone.mp3", true, true},
        {"signed by an authority the system does not know", st.https + "/tone.mp3", false, false},
        {"a certificate for another name", "https://localhost" + port + "/tone.mp3", true, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.why);
        if (c.trust_test_authority)
            setenv("SSL_CERT_FILE", st.ca.c_str(), 1);
        else
            unsetenv("SSL_CERT_FILE");
        ASSERT_EQ(sys_audio_init(-1, 44100), 1);
        unsetenv("SSL_CERT_FILE");
        sys_audio_set_config(SYS_CONFIG_STREAM_VOLUME, 100);
        uint32_t h = sys_stream_create_url(c.url.c_str(), 0, 0, nullptr, nullptr);
        EXPECT_EQ(h != 0, c.opens) << c.url;
        if (!h)
            continue;
        EXPECT_TRUE(has_tag(h, "icy-name:Pencil Test FM"));
        ASSERT_TRUE(sys_stream_play(h, false));
        EXPECT_TRUE(dk_wait([] { return dk_hears(440); }, 10000)) << DkTap::get().level(440, 0.5);
        EXPECT_TRUE(sys_stream_free(h));
    }
}

// With nothing playing the output idles (no blocks go out) once a second
// of silence has gone; a stream that starts wakes it at once
TEST_F(StreamLayer, OutputIdlesWhileNothingPlaysAndWakesForAStream)
{
    auto idle = output_rests;
    EXPECT_TRUE(dk_wait(idle, 5000)) << "the output never idled";

    uint32_t h = open(st.icecast + "/tone.mp3");
    ASSERT_TRUE(sys_stream_play(h, false));
    ASSERT_TRUE(dk_wait([] { return dk_hears(440); }, 10000)) << DkTap::get().level(440, 0.5);
    EXPECT_FALSE(idle()); // a playing stream keeps it going

    EXPECT_TRUE(sys_stream_free(h));
    long long freed = DkTap::get().seen();
    ASSERT_TRUE(dk_wait(idle, 5000)) << "the output did not idle after the stream";
    // it went quiet only after a second of silence
    EXPECT_GE(DkTap::get().seen() - freed, 44100);
    EXPECT_EQ(DkTap::get().peak(1.0), 0);

    h = open(st.icecast + "/tone.mp3");
    ASSERT_TRUE(sys_stream_play(h, false));
    EXPECT_TRUE(dk_wait([] { return dk_hears(440); }, 10000)) << DkTap::get().level(440, 0.5);
    EXPECT_TRUE(sys_stream_free(h));
}

// Ogg Vorbis, Opus (48000 Hz, resampled) and AAC stations, and two at once
TEST_F(StreamLayer, PlaysOggVorbisOpusAndAacAndMixesThem)
{
    struct Case { const char *mount; double tone; } cases[] = {
        {"/tone.ogg", 660}, {"/tone.opus", 550}, {"/tone.aac", 880}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.mount);
        uint32_t h = open(st.icecast + c.mount);
        ASSERT_NE(h, 0u);
        ASSERT_TRUE(sys_stream_play(h, false));
        EXPECT_TRUE(dk_wait([&] { return dk_hears(c.tone); }, 10000)) << DkTap::get().level(c.tone, 0.5);
        sys_stream_free(h);
    }
    uint32_t a = open(st.icecast + "/tone.mp3"), b = open(st.icecast + "/tone.ogg");
    ASSERT_TRUE(sys_stream_play(a, false));
    ASSERT_TRUE(sys_stream_play(b, false));
    auto both = [] {
        double a = DkTap::get().level(440, 0.5), b = DkTap::get().level(660, 0.5);
        return a > DK_TONE_PEAK * 0.8 && a < DK_TONE_PEAK * 1.25 && b > DK_TONE_PEAK * 0.8 && b < DK_TONE_PEAK * 1.25;
    };
    EXPECT_TRUE(dk_wait(both,
                        10000))
        << DkTap::get().level(440, 0.5) << " " << DkTap::get().level(660, 0.5);
}

// the Windows Media path: ASF with WMA over HTTP, two seconds of it, which
// a looping stream starts again each time it ends
TEST_F(StreamLayer, PlaysAWindowsMediaStreamInALoop)
{
    int before = st.requests("/wma");
    uint32_t h = sys_stream_create_wma(false, (st.faults + "/wma").c_str(), 0, 0, SYS_STREAM_LOOP);
    ASSERT_NE(h, 0u);
    char tags[64];
    EXPECT_EQ(sys_stream_tags(h, SYS_TAG_ICY, tags, sizeof tags), nullptr); // it sends none
    ASSERT_TRUE(sys_stream_play(h, false));
    EXPECT_TRUE(dk_wait([] { return dk_hears(770); }, 10000)) << DkTap::get().level(770, 0.5);
    // more often than a stream that does not loop would be opened again
    EXPECT_TRUE(dk_wait([&] { return st.requests("/wma") >= before + 6; }, 30000))
        << st.requests("/wma") - before << " requests";
    EXPECT_TRUE(dk_wait([] { return dk_hears(770); }, 5000));
}

// a Windows Media station over MMS-over-HTTP (VLC), by either name of it
TEST_F(StreamLayer, PlaysAWindowsMediaStationOverMms)
{
    ASSERT_TRUE(st.start_mms()) << "the Windows Media station (VLC) did not start";
    std::string mms = "mms://" + st.mmsh.substr(strlen("mmsh://"));
    for (const std::string &url : {st.mmsh, mms})
    {
        SCOPED_TRACE(url);
        EXPECT_EQ(sys_stream_create_url(url.c_str(), 0, 0, nullptr, nullptr), 0u); // not an http address
        uint32_t h = sys_stream_create_wma(false, url.c_str(), 0, 0, 0);
        ASSERT_NE(h, 0u);
        ASSERT_TRUE(sys_stream_play(h, false));
        EXPECT_TRUE(dk_wait([] { return dk_hears(990); }, 10000)) << DkTap::get().level(990, 0.5);
        EXPECT_TRUE(sys_stream_free(h));
        EXPECT_TRUE(dk_wait([] { return DkTap::get().peak(0.3) == 0; }, 5000));
    }
}

// the callback of SYS_STREAM_STATUS gets the header lines, then the end
std::atomic<int> status_calls, status_ends;
std::string status_first;
void record_status(const void *buffer, uint32_t length, void *user)
{
    EXPECT_EQ(user, (void *)&status_calls);
    if (!buffer)
        status_ends++;
    else if (status_calls++ == 0)
        status_first.assign((const char *)buffer, length);
}

TEST_F(StreamLayer, StatusCallbackGetsTheHeaderLinesAndTheEnd)
{
    status_calls = status_ends = 0;
    status_first.clear();
    uint32_t h = sys_stream_create_url((st.faults + "/short").c_str(), 0, SYS_STREAM_STATUS, record_status,
                                       &status_calls);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(status_calls, 1);
    EXPECT_NE(status_first.find(std::string("icy-name:Fault Station\0", 23)), std::string::npos);
    EXPECT_EQ(status_first.back(), '\0');
    // one second of audio, then the server closes: the download ends
    EXPECT_TRUE(dk_wait([&] { return sys_stream_file_position(h, SYS_FILEPOS_CONNECTED) == 0; }, 10000));
    EXPECT_TRUE(dk_wait([&] { return status_ends == 1; }, 2000));
}

// Bad stations fail to open, each on its own way out, both as internet
// and as Windows Media streams, all at once.  Those that answer slowly or
// never are given up after eight seconds: the connection, the headers and
// the decoder's first bytes together have no more.
TEST_F(StreamLayer, BadStationsDoNotOpenAndNoneTakesOverEightSeconds)
{
    std::string port;
    ASSERT_TRUE(dk_radio_helper("radio_free_port", &port));
    struct Case
    {
        std::string url;
        bool slow[2]; // as either kind of stream, it holds the opening until given up
    } cases[] = {
        {"http://127.0.0.1:" + port + "/x", {false, false}}, // refused
        {st.faults + "/404", {false, false}},
        {st.icecast + "/no-such-mount", {false, false}},
        {st.faults + "/garbage", {false, false}},
        {st.faults + "/silent", {true, true}},   // not even the headers
        {st.faults + "/endless", {true, true}},  // headers for ever
        {st.faults + "/trickle", {true, true}},  // a byte a second
        {st.faults + "/metaint", {true, false}}, // the audio taken for metadata; not ASF
    };
    const int n = sizeof cases / sizeof cases[0];
    struct Try
    {
        std::atomic<bool> done{false};
        uint32_t handle = 1;
        double took = 0;
    } tries[n][2];
    std::vector<std::thread> threads;
    for (int i = 0; i < n; i++)
        for (int wma = 0; wma < 2; wma++)
            threads.emplace_back([&, i, wma] {
                auto t0 = std::chrono::steady_clock::now();
                const char *url = cases[i].url.c_str();
                Try &t = tries[i][wma];
                t.handle = wma ? sys_stream_create_wma(false, url, 0, 0, SYS_STREAM_LOOP)
                               : sys_stream_create_url(url, 0, 0, nullptr, nullptr);
                t.took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                t.done = true;
            });
    bool all = dk_wait([&] {
        for (auto &t : tries)
            if (!t[0].done || !t[1].done)
                return false;
        return true;
    }, 15000);
    if (!all)
        sys_audio_free(); // what still waits gives up now
    for (std::thread &t : threads)
        t.join();
    for (int i = 0; i < n; i++)
        for (int wma = 0; wma < 2; wma++)
        {
            SCOPED_TRACE(cases[i].url + (wma ? " as Windows Media" : " as an internet stream"));
            const Try &t = tries[i][wma];
            EXPECT_TRUE(t.done && t.took < 11.0) << "still waiting after " << t.took << " s";
            EXPECT_EQ(t.handle, 0u);
            if (cases[i].slow[wma])
            {
                EXPECT_GT(t.took, 7.5); // it did wait for the station, and then gave up
            }
        }
}

// the layer's session changes each time it is freed or started; a thread
// tied to a session that has ended opens nothing and reaches no station
TEST_F(StreamLayer, AThreadTiedToAnEndedSessionReachesNoStation)
{
    std::string url = st.faults + "/tied";
    int before = st.requests("/tied");
    uint32_t session = sys_audio_session();
    EXPECT_NE(session, 0u);
    EXPECT_EQ(sys_audio_session(), session);
    struct Untie
    {
        ~Untie() { sys_stream_tie(0); } // whatever fails, the next test finds this thread free
    } untie;
    sys_stream_tie(session);
    uint32_t h = open(url);
    EXPECT_TRUE(sys_stream_free(h));

    ASSERT_EQ(sys_audio_init(-1, 44100), 1); // as a station switch does
    EXPECT_NE(sys_audio_session(), session);
    EXPECT_EQ(sys_stream_create_url(url.c_str(), 0, 0, nullptr, nullptr), 0u);
    EXPECT_EQ(sys_stream_create_wma(false, url.c_str(), 0, 0, 0), 0u);
    sys_stream_tie(0);
    h = open(url);
    EXPECT_TRUE(sys_stream_free(h));
    // the station saw the first opening and the last, nothing between
    EXPECT_TRUE(dk_wait([&] { return st.requests("/tied") >= before + 2; }, 5000));
    EXPECT_EQ(st.requests("/tied"), before + 2);
}

// an opening that waits on a server that never answers is abandoned at
// once when the layer is freed under it
TEST_F(StreamLayer, AnOpeningUnderWayIsAbandonedAtOnceWhenTheLayerIsFreed)
{
    std::string url = st.faults + "/silent";
    std::atomic<uint32_t> got{1};
    std::atomic<bool> done{false};
    int before = st.requests("/silent");
    std::thread opener([&] {
        got = sys_stream_create_url(url.c_str(), 0, 0, nullptr, nullptr);
        done = true;
    });
    EXPECT_TRUE(dk_wait([&] { return st.requests("/silent") == before + 1; }, 5000));
    sys_audio_free();
    // abandoned long before its own time-out would have ended it
    EXPECT_TRUE(dk_wait([&] { return done.load(); }, 4000));
    opener.join();
    EXPECT_EQ(got, 0u);
}

// A station whose source ends after a second is opened again after 1, 2
// and 4 seconds.  Then the layer gives it up: the stream is freed, its
// lost callback is told once, and the output rests.
TEST_F(StreamLayer, ReopensASourceThatEndsThreeTimesAtMostThenGivesItUp)
{
    lost_calls = 0;
    lost_handle = 0;
    int before = st.requests("/short");
    uint32_t h = open(st.faults + "/short");
    EXPECT_FALSE(sys_stream_set_lost(h + 1, record_lost, &lost_calls)); // no such stream
    ASSERT_TRUE(sys_stream_set_lost(h, record_lost, &lost_calls));
    ASSERT_TRUE(sys_stream_play(h, false));
    EXPECT_TRUE(dk_wait([] { return dk_hears(770); }, 10000));
    ASSERT_TRUE(dk_wait([&] { return st.requests("/short") == before + 4; }, 25000))
        << st.requests("/short") - before << " connections";
    // once the last connection's second has played out
    ASSERT_TRUE(dk_wait([] { return lost_calls == 1; }, 10000)) << "never given up";
    EXPECT_EQ(lost_handle, h);
    EXPECT_FALSE(sys_stream_free(h)); // freed already
    EXPECT_EQ(sys_stream_file_position(h, SYS_FILEPOS_BUFFER), 0xFFFFFFFFu);
    EXPECT_TRUE(dk_wait(output_rests, 5000)) << "the output never rested";
    EXPECT_TRUE(sys_audio_wait_idle(3000));
    EXPECT_EQ(st.requests("/short"), before + 4);
    EXPECT_EQ(lost_calls, 1);
}

// A playing stream whose connection goes on but yields no audio (zeros
// after a second of MP3, or Ogg after it on the same connection) has
// dropped after eight seconds: it is opened again, as any drop is.  A
// stream that yields audio all along, started a moment before them, keeps
// its one connection.
TEST_F(StreamLayer, AStreamWithoutAudioForEightSecondsIsOpenedAgain)
{
    const char *paths[] = {"/steady", "/zeros", "/toogg"};
    const int n = sizeof paths / sizeof paths[0];
    int before[n];
    uint32_t h[n];
    for (int i = 0; i < n; i++)
    {
        before[i] = st.requests(paths[i]);
        h[i] = open(st.faults + paths[i]);
        ASSERT_NE(h[i], 0u) << paths[i];
        ASSERT_TRUE(sys_stream_play(h[i], false));
        if (i == 0)
        {
            ASSERT_TRUE(dk_wait([] { return dk_hears(770); }, 5000)) << "the steady stream did not play";
        }
    }
    auto t0 = std::chrono::steady_clock::now();
    auto connections = [&] {
        std::string text;
        for (int i = 0; i < n; i++)
            text += std::string(" ") + paths[i] + " " + std::to_string(st.requests(paths[i]) - before[i]);
        return text;
    };
    // a second of audio, eight seconds without, the first pause of one
    // second before opening again: about ten seconds
    auto reopened = [&] { return st.requests(paths[1]) >= before[1] + 2 && st.requests(paths[2]) >= before[2] + 2; };
    ASSERT_TRUE(dk_wait(reopened, 16000)) << "connections:" << connections();
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_GT(took, 8.5) << "connections:" << connections();
    EXPECT_EQ(st.requests(paths[0]), before[0] + 1) << "connections:" << connections();
    for (uint32_t each : h)
        EXPECT_TRUE(sys_stream_free(each));
}

// a stream freed while it waits on a stalled server ends its threads; it
// was freed, not given up: its lost callback is not called
TEST_F(StreamLayer, StalledStreamEndsItsThreadsWhenFreed)
{
    lost_calls = 0;
    uint32_t h = open(st.faults + "/stall");
    ASSERT_TRUE(sys_stream_set_lost(h, record_lost, &lost_calls));
    ASSERT_TRUE(sys_stream_play(h, false));
    EXPECT_TRUE(dk_wait([] { return dk_hears(770, 0.3); }, 10000));
    EXPECT_TRUE(dk_wait([] { return DkTap::get().peak(0.3) == 0; }, 10000)); // the stall
    EXPECT_TRUE(sys_stream_free(h));
    EXPECT_TRUE(sys_audio_wait_idle(3000));
    EXPECT_EQ(lost_calls, 0);
}

} // namespace
