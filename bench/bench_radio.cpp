// The radio's processor time: decoding and resampling 128 kbit/s MP3, and
// playing a whole station (download, decode, resample, mix) from a local
// Icecast2 server, each as a share of one core.  Both need ffmpeg (and the
// second Icecast2) installed, as the tests do; without them they are skipped.
#include <benchmark/benchmark.h>

#include <allegro.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "benchutil.h"
#include "platform/sys.h"
#include "platform/systhread.h"
#include "radio/radio.h"
#include "radio/sysdecode.h"
#include "radio/sysstream.h"
#include "radiohelper.h"

namespace {

// ten seconds of a 440 Hz tone as 128 kbit/s MP3, made once
const std::vector<uint8_t> &mp3_tone()
{
    static std::vector<uint8_t> bytes;
    if (bytes.empty())
    {
        std::string path = std::filesystem::temp_directory_path() / ("dk_bench_" + std::to_string(getpid()) + ".mp3");
        if (dk_radio_helper("tone_file " + path + " 440 10"))
        {
            std::ifstream in(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    return bytes;
}

struct MemoryReader
{
    const std::vector<uint8_t> *bytes;
    size_t at;
};

int read_memory(void *opaque, uint8_t *buf, int size)
{
    MemoryReader *m = (MemoryReader *)opaque;
    size_t n = std::min((size_t)size, m->bytes->size() - m->at);
    memcpy(buf, m->bytes->data() + m->at, n);
    m->at += n;
    return (int)n;
}

// decoding and resampling to 44100 Hz stereo: processor time per second of
// sound, and that as a share of one core
void BM_DecodeMp3(benchmark::State &state)
{
    const std::vector<uint8_t> &mp3 = mp3_tone();
    if (mp3.empty())
    {
        state.SkipWithError("no ffmpeg to make the MP3");
        return;
    }
    std::vector<int16_t> pcm(2 * 4096);
    long frames = 0;
    double busy = 0;
    run_timed(
        state, [] {},
        [&] {
            double t0 = thread_seconds();
            MemoryReader m{&mp3, 0};
            SysDecoder *d = sys_decoder_open(read_memory, nullptr, &m, "mp3", 44100);
            int n;
            while ((n = sys_decoder_pull(d, pcm.data(), 4096)) > 0)
                frames += n;
            sys_decoder_close(d);
            busy += thread_seconds() - t0;
        });
    double sound = (double)frames / 44100;
    state.counters["sound_s"] = sound / state.iterations();
    state.counters["core_%"] = sound > 0 ? 100 * busy / sound : 0;
}
BENCHMARK(BM_DecodeMp3)->UseManualTime()->Unit(benchmark::kMillisecond);

// processor time, in clock ticks, of this process's threads named radio-*
long radio_ticks()
{
    long sum = 0;
    DIR *dir = opendir("/proc/self/task");
    if (!dir)
        return 0;
    while (dirent *e = readdir(dir))
    {
        if (e->d_name[0] == '.')
            continue;
        std::string base = std::string("/proc/self/task/") + e->d_name;
        std::ifstream comm(base + "/comm");
        std::string name;
        std::getline(comm, name);
        if (name.compare(0, 6, "radio-") != 0)
            continue;
        std::ifstream stat(base + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        size_t close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        // after the name: state, then 10 fields, then utime and stime
        char state_char;
        long skip, utime = 0, stime = 0;
        sscanf(text.c_str() + close + 2, "%c %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld", &state_char, &skip,
               &skip, &skip, &skip, &skip, &skip, &skip, &skip, &skip, &skip, &utime, &stime);
        sum += utime + stime;
    }
    closedir(dir);
    return sum;
}

// a 128 kbit/s MP3 station played for ten seconds: the share of one core
// its threads (download, decode and resample, mix) took.  The output is
// Allegro's silent driver, which the output thread feeds by the clock.
void BM_PlayMp3Station(benchmark::State &state)
{
    char tmpl[] = "/tmp/dk_bench_station_XXXXXX";
    std::string dir = mkdtemp(tmpl) ? tmpl : "";
    std::string port;
    if (dir.empty() || !dk_radio_helper("station_start " + dir + " " + std::to_string(getpid()), &port) ||
        !dk_radio_helper("station_feed " + dir + " tone.mp3 mp3 440 Bench"))
    {
        state.SkipWithError("no local Icecast2 station");
        dk_radio_helper("station_stop " + dir);
        return;
    }
    install_allegro(SYSTEM_NONE, &errno, atexit);
    sys_sound_start();
    sys_audio_init(-1, 44100);
    sys_audio_set_config(SYS_CONFIG_STREAM_VOLUME, 25);
    std::string url = "http://127.0.0.1:" + port + "/tone.mp3";
    double share = 0;
    for (auto _ : state)
    {
        uint32_t h = sys_stream_create_url(url.c_str(), 0, 0, nullptr, nullptr);
        if (!h || !sys_stream_play(h, false))
        {
            state.SkipWithError("the station did not open");
            break;
        }
        std::this_thread::sleep_for(std::chrono::seconds(2)); // past the start
        long t0 = radio_ticks();
        auto w0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        long t1 = radio_ticks();
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        share = 100.0 * (t1 - t0) / sysconf(_SC_CLK_TCK) / wall;
        state.SetIterationTime(wall);
        sys_stream_free(h);
    }
    state.counters["core_%"] = share;
    sys_audio_close();
    sys_audio_wait_idle(3000);
    dk_radio_helper("station_stop " + dir);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_PlayMp3Station)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// What a station switch costs the main thread (the menu's button makes one
// every frame it is held): free the stream and the layer, start the layer
// again and an opening thread, whose connection is then refused.  Wall time
// of the switch alone; between two switches the last opening is given the
// time to end, as it has between two frames.
void BM_StationSwitch(benchmark::State &state)
{
    install_allegro(SYSTEM_NONE, &errno, atexit);
    sys_sound_start();
    radio_message_hook = [](const char *) {};
    long opened = 0;
    for (auto _ : state)
    {
        auto t0 = std::chrono::steady_clock::now();
        radio_restart("http://127.0.0.1:1/refused");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        sys_lock();
        opened += cthread != 0;
        sys_unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    state.counters["opened_%"] = 100.0 * opened / state.iterations();
    radio_shutdown();
    radio_message_hook = nullptr;
}
BENCHMARK(BM_StationSwitch)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace
