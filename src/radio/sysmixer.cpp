// sysmixer.cpp -- the stream layer's output: one Allegro audio stream,
// filled by a thread of its own with the decoded frames of every playing
// stream, mixed at the stream volume.  It rests while no stream plays.
#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <algorithm>

#include "radio/streamlayer.h"

#define OUT_FRAMES 2048 // frames of one block of the audio stream

void output_wake()
{
    std::lock_guard<std::mutex> lk(LAYER.pump_m);
    LAYER.pump_woken = true;
    LAYER.pump_cv.notify_all();
}

// mixes count frames of every playing stream into out at the volume; false
// when no stream plays (the block is then silence)
static bool mix(int16_t *out, int count, std::vector<std::shared_ptr<Stream>> &playing,
                std::vector<int32_t> &sum)
{
    playing.clear();
    {
        std::lock_guard<std::mutex> lk(LAYER.m);
        for (auto &entry : LAYER.streams)
            if (entry.second->playing)
                playing.push_back(entry.second);
    }
    bool any = !playing.empty();
    sum.assign(2 * (size_t)count, 0);
    for (auto &s : playing)
    {
        std::lock_guard<std::mutex> lk(s->m);
        size_t cap = s->pcm.size() / 2;
        size_t k = std::min((size_t)count, s->pcm_fill);
        for (size_t i = 0; i < k; i++)
        {
            size_t at = (s->pcm_at + i) % cap;
            sum[2 * i] += s->pcm[2 * at];
            sum[2 * i + 1] += s->pcm[2 * at + 1];
        }
        s->pcm_at = (s->pcm_at + k) % cap;
        s->pcm_fill -= k;
        s->cv.notify_all();
    }
    playing.clear();
    int volume = LAYER.volume.load();
    for (size_t i = 0; i < sum.size(); i++)
    {
        int v = sum[i] * volume / 100;
        out[i] = (int16_t)std::max(-32768, std::min(32767, v));
    }
    return any;
}

// whether a stream plays: the output idles while none does
static bool any_playing()
{
    std::lock_guard<std::mutex> lk(LAYER.m);
    for (auto &entry : LAYER.streams)
        if (entry.second->playing)
            return true;
    return false;
}

// what the output thread plays into, fixed for its life
struct PumpArg
{
    AUDIOSTREAM *out;
    bool silent;
    int rate;
};

// The output thread.  While no stream plays it idles: Allegro's voice is
// stopped, so its mixer skips it, and the thread sleeps until a stream
// starts.  It idles only after a second of silence has gone out, which has
// also overwritten every block of the voice's sample: a voice started again
// plays nothing stale.
static void pump_body(void *p)
{
    sys_thread_name("radio-out");
    PumpArg arg = *(PumpArg *)p;
    delete (PumpArg *)p;
    std::vector<int16_t> block(2 * OUT_FRAMES);
    std::vector<std::shared_ptr<Stream>> playing;
    std::vector<int32_t> sum;
    const int idle_after = std::max(2 * arg.out->bufcount + 1, arg.rate / OUT_FRAMES + 1);
    int quiet = 0; // blocks in a row made while no stream played
    bool idle = false;
    Clock::time_point start = Clock::now();
    long long made = 0;
    std::unique_lock<std::mutex> lk(LAYER.pump_m);
    while (!LAYER.pump_stop)
    {
        lk.unlock();
        if (idle && any_playing())
        {
            idle = false;
            quiet = 0;
            start = Clock::now();
            made = 0;
            if (!arg.silent)
                voice_start(arg.out->voice);
        }
        while (!idle)
        {
            uint16_t *to = nullptr;
            if (arg.silent)
            {
                // no device takes the frames: make them at the rate by the clock
                long long due = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count() *
                                arg.rate / 1000000;
                if (made + OUT_FRAMES > due)
                    break;
                made += OUT_FRAMES;
            }
            else if (!(to = (uint16_t *)get_audio_stream_buffer(arg.out)))
                break;
            quiet = mix(block.data(), OUT_FRAMES, playing, sum) ? 0 : quiet + 1;
            SysAudioTap tap = LAYER.tap.load();
            if (tap)
                tap(block.data(), OUT_FRAMES);
            if (to)
            {
                // Allegro's 16-bit samples are unsigned
                for (size_t i = 0; i < block.size(); i++)
                    to[i] = (uint16_t)(block[i] + 0x8000);
                free_audio_stream_buffer(arg.out);
            }
            if (quiet >= idle_after)
            {
                idle = true;
                if (!arg.silent)
                    voice_stop(arg.out->voice);
            }
        }
        lk.lock();
        // idle, only a stream that starts (or the end) wakes it
        LAYER.pump_cv.wait_for(lk, std::chrono::milliseconds(idle ? 1000 : 10),
                           [] { return LAYER.pump_stop || LAYER.pump_woken; });
        LAYER.pump_woken = false;
    }
}

// stops the output thread and the audio stream
void output_close()
{
    AUDIOSTREAM *out;
    SysThread *pump;
    {
        std::lock_guard<std::mutex> lk(LAYER.m);
        out = LAYER.out;
        pump = LAYER.pump;
        LAYER.out = nullptr;
        LAYER.pump = nullptr;
        LAYER.out_rate = 0;
    }
    if (pump)
    {
        {
            std::lock_guard<std::mutex> lk(LAYER.pump_m);
            LAYER.pump_stop = true;
        }
        LAYER.pump_cv.notify_all();
        sys_thread_join(pump);
    }
    if (out)
        stop_audio_stream(out);
}

// starts the audio stream and the thread that fills it; false if it cannot
bool output_open(int rate)
{
    // FFmpeg's notes on the streams it reads (junk skipped, bad frames) are
    // for its own tools; a failure here shows as a stream that does not open
    av_log_set_level(AV_LOG_QUIET);
    AUDIOSTREAM *out = play_audio_stream(OUT_FRAMES, 16, TRUE, rate, 255, 128);
    if (!out)
        return false;
    // Allegro's silent driver takes no frames: the output makes them by the clock
    bool silent = !digi_driver || digi_driver->id == DIGI_NONE;
    LAYER.pump_stop = false;
    PumpArg *arg = new PumpArg{out, silent, rate};
    SysThread *pump = sys_thread_start(pump_body, arg);
    if (!pump)
    {
        delete arg;
        stop_audio_stream(out);
        return false;
    }
    std::lock_guard<std::mutex> lk(LAYER.m);
    LAYER.out = out;
    LAYER.out_rate = rate;
    LAYER.silent = silent;
    LAYER.pump = pump;
    return true;
}

void sys_audio_set_tap(SysAudioTap tap)
{
    LAYER.tap = tap;
}

bool sys_audio_silent()
{
    std::lock_guard<std::mutex> lk(LAYER.m);
    return LAYER.running && LAYER.silent;
}
