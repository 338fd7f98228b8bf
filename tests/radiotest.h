// radiotest.h -- what the radio's unit tests share: local stations started
// by the tests themselves (Icecast2 fed by ffmpeg, and the fault station,
// both through tests/e2e/radio_common.bash, on 127.0.0.1 only), a recorder
// of what the stream layer sends to the output, and waits with deadlines.
#ifndef RADIOTEST_H
#define RADIOTEST_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/sys.h"
#include "radio/sysstream.h"
#include "radiohelper.h"
#include "testutil.h"

// The stations of one test process, started once for the suites that
// need them: Icecast2 with a tone per codec (over http and https), the
// fault station, and VLC serving Windows Media over MMSH.
struct DkStations
{
    std::string dir;
    std::string icecast, faults; // "http://127.0.0.1:PORT"
    std::string https;           // Icecast2's https port: "https://127.0.0.1:PORT"
    std::string ca;              // the authority that signed its certificate
    std::string mmsh;            // a Windows Media station: "mmsh://127.0.0.1:PORT/" (start_mms)
    std::string why;             // what failed to start

    static DkStations &get()
    {
        static DkStations s;
        return s;
    }

    bool ready() const { return why.empty(); }

    // the mounts fed: name, codec, tone in Hz, station name
    static const char *const (&feeds())[4][4]
    {
        static const char *const f[4][4] = {
            {"tone.mp3", "mp3", "440", "Pencil Test FM"},
            {"tone.ogg", "ogg", "660", "Pencil Test Ogg"},
            {"tone.opus", "opus", "550", "Pencil Test Opus"},
            {"tone.aac", "aac", "880", "Pencil Test AAC"},
        };
        return f;
    }

    DkStations()
    {
        char tmpl[] = "/tmp/dk_radio_XXXXXX";
        if (!mkdtemp(tmpl))
        {
            why = "no temporary folder";
            return;
        }
        dir = tmpl;
        std::string owner = " " + std::to_string(getpid());
        std::string port;
        if (!dk_radio_helper("station_start " + dir + owner, &port))
        {
            why = "Icecast2 did not start";
            return;
        }
        icecast = "http://127.0.0.1:" + port;
        std::ifstream tls_port(dir + "/tls_port");
        if (!std::getline(tls_port, port))
        {
            why = "Icecast2 serves no https";
            return;
        }
        https = "https://127.0.0.1:" + port;
        ca = dir + "/tls/ca.pem";
        for (const auto &f : feeds())
            if (!dk_radio_helper("station_feed " + dir + " " + f[0] + " " + f[1] + " " + f[2] + " '" + f[3] + "'"))
            {
                why = std::string("the mount ") + f[0] + " does not play";
                return;
            }
        if (!dk_radio_helper("faults_start " + dir + owner, &port))
        {
            why = "the fault station did not start";
            return;
        }
        faults = "http://127.0.0.1:" + port;
    }

    // Every mount fed plays: a feed that reaches Icecast2 late (a loaded
    // machine, a sanitizer build, the AAC encoder) costs time here, never
    // a stream that fails to open.  False when one is not live in 20 s.
    bool mounts_live()
    {
        std::string urls;
        for (const auto &f : feeds())
            urls += " " + icecast + "/" + f[0];
        return ready() && dk_radio_helper("radio_wait_streams 20" + urls);
    }

    // the Windows Media station, started by the first test that asks for
    // it (VLC takes a few seconds); false when it does not start
    bool start_mms()
    {
        std::string port;
        if (mmsh.empty() && dk_radio_helper("mms_start " + dir + " " + std::to_string(getpid()), &port))
            mmsh = "mmsh://127.0.0.1:" + port + "/";
        return !mmsh.empty();
    }

    // at the end of the test process (a process that dies leaves its
    // stations to the helper's watch on it)
    ~DkStations() { stop(); }

    void stop()
    {
        if (dir.empty())
            return;
        dk_radio_helper("station_stop " + dir);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        dir.clear();
    }

    // how many requests the fault station has had for path
    int requests(const std::string &path) const
    {
        FILE *f = fopen((dir + "/faults.log").c_str(), "r");
        if (!f)
            return 0;
        int n = 0;
        char line[256];
        while (fgets(line, sizeof line, f))
            n += std::string(line) == path + "\n";
        fclose(f);
        return n;
    }
};

// Everything the output sends, kept for the last few seconds.
struct DkTap
{
    std::mutex m;
    std::vector<int16_t> frames; // stereo
    long long total = 0;         // frames ever seen

    static DkTap &get()
    {
        static DkTap t;
        return t;
    }

    static void record(const int16_t *f, int n)
    {
        DkTap &t = get();
        std::lock_guard<std::mutex> lk(t.m);
        t.frames.insert(t.frames.end(), f, f + 2 * n);
        size_t keep = 2 * 44100 * 4;
        if (t.frames.size() > keep)
            t.frames.erase(t.frames.begin(), t.frames.end() - keep);
        t.total += n;
    }

    void clear()
    {
        std::lock_guard<std::mutex> lk(m);
        frames.clear();
    }

    long long seen()
    {
        std::lock_guard<std::mutex> lk(m);
        return total;
    }

    // the amplitude of the tone freq in the left channel over the last
    // seconds (Goertzel); -1 when fewer frames have come
    double level(double freq, double seconds, int rate = 44100)
    {
        std::lock_guard<std::mutex> lk(m);
        size_t n = (size_t)(seconds * rate);
        if (frames.size() < 2 * n)
            return -1;
        const int16_t *x = frames.data() + frames.size() - 2 * n;
        double c = 2 * std::cos(2 * M_PI * freq / rate), s1 = 0, s2 = 0;
        for (size_t i = 0; i < n; i++)
        {
            double s0 = x[2 * i] + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        return std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) / n * 2;
    }

    // the largest sample, either channel, over the last seconds
    int peak(double seconds, int rate = 44100)
    {
        std::lock_guard<std::mutex> lk(m);
        size_t n = std::min(frames.size(), (size_t)(2 * seconds * rate));
        int p = 0;
        for (size_t i = frames.size() - n; i < frames.size(); i++)
            p = std::max(p, std::abs((int)frames[i]));
        return p;
    }
};

// the tones of the test stations: the Icecast2 mounts, the fault
// station's, and the Windows Media station's
static const int DK_TONES[] = {440, 550, 660, 770, 880, 990};

// the tone is there: strong, and far above the other test tones
inline bool dk_hears(double freq, double seconds = 0.5)
{
    DkTap &t = DkTap::get();
    double mine = t.level(freq, seconds);
    double others = 0;
    for (int f : DK_TONES)
        if (std::fabs(f - freq) > 20)
            others = std::max(others, t.level(f, seconds));
    return mine >= 100 && mine > 10 * others;
}

// the amplitude of the stations' tones: ffmpeg's sine source (1/8 of full
// scale, as root mean square: a peak of 0.088) raised by 12 dB
#define DK_TONE_PEAK 11582

// the tone plays steadily at about level: over the last half second
inline bool dk_steady(double freq, double level)
{
    DkTap &t = DkTap::get();
    return dk_hears(freq) && t.level(freq, 0.5) > level * 0.8 && t.level(freq, 0.5) < level * 1.25;
}

// polls what until it holds or ms have passed; true if it held
inline bool dk_wait(const std::function<bool()> &what, int ms)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!what())
    {
        if (std::chrono::steady_clock::now() > end)
            return what();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Allegro's sound started headless (its silent driver: the output makes
// its frames by the clock) and the output running with the recorder on
inline void dk_start_output()
{
    dk_test_allegro();
    sys_sound_start();
    ASSERT_EQ(sys_audio_init(-1, 44100), 1);
    sys_audio_set_config(SYS_CONFIG_STREAM_VOLUME, 100);
    sys_audio_set_config(SYS_CONFIG_PREBUFFER, 0);
    DkTap::get().clear();
    sys_audio_set_tap(DkTap::record);
}

inline void dk_stop_output()
{
    sys_audio_close();
    sys_audio_set_tap(nullptr);
    EXPECT_TRUE(sys_audio_wait_idle(3000)) << "stream threads still running";
}

#endif
