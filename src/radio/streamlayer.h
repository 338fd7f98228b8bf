// streamlayer.h -- the state the two halves of the stream layer share:
// the streams with their download buffers and decoded frames
// (sysstream.cpp), and the output that mixes them into Allegro's audio
// stream (sysmixer.cpp).  Inside the layer only; its interface is
// radio/sysstream.h.
#ifndef STREAMLAYER_H
#define STREAMLAYER_H

#include <allegro.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/systhread.h"
#include "radio/sysdecode.h"
#include "radio/sysstream.h"

using Clock = std::chrono::steady_clock;

inline long long now_ms()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

struct Stream;

// one connection of a stream: what its interrupt callback looks at
struct Conn
{
    Stream *stream;
    uint32_t id;
    std::atomic<long long> deadline{0};
    AVIOContext *net = nullptr;
};

struct Stream
{
    uint32_t handle = 0;
    std::string url;
    const char *format = nullptr; // demuxer to use; null: from the content type
    const char *whitelist = nullptr;
    std::string ca_file; // certificate authorities an https station must be signed by
    uint32_t flags = 0;
    SysStreamProc proc = nullptr;
    void *user = nullptr;
    uint32_t epoch = 0;
    int rate = 44100;
    std::atomic<bool> dead{false};
    std::atomic<uint32_t> conn{0}; // the connection that may fill the ring
    // the decoder's reads give up after this time (0: never): its opening
    // must have found the audio by then, and a playing stream must have
    // yielded some
    std::atomic<long long> audio_by{0};
    SysStreamLost lost = nullptr; // set before it plays; called when given up
    void *lost_user = nullptr;

    std::mutex m;
    std::condition_variable cv;

    // the download buffer: size bytes of the ring's room are used
    std::vector<uint8_t> ring;
    size_t size = 0;
    size_t ring_at = 0;   // where the next byte is read from
    size_t ring_fill = 0; // bytes waiting
    uint64_t downloaded = 0, played = 0;
    bool connected = false;
    std::string tags;         // "name:value\0" ... "\0"
    std::string content_type; // of the last response

    // decoded frames waiting for the output
    std::vector<int16_t> pcm;
    size_t pcm_at = 0, pcm_fill = 0; // in frames
    std::atomic<bool> playing{false}; // read by the output without the lock

    SysDecoder *decoder = nullptr; // the creating thread's, then the decode thread's

    ~Stream() { sys_decoder_close(decoder); }
};

struct Layer
{
    std::mutex m;
    std::atomic<uint32_t> epoch{1};
    bool running = false;
    int rate = 0;
    std::string ca_file; // read at start: no thread looks at the environment
    std::atomic<int> volume{100};
    std::atomic<int> prebuffer{0};
    uint32_t next_handle = 1;
    std::map<uint32_t, std::shared_ptr<Stream>> streams;
    std::vector<SysThread *> threads; // of streams; joined once done

    // the output: one Allegro audio stream and the thread that fills it,
    // kept from the first start to sys_audio_close (a station switch frees
    // and starts the layer, and must not wait on a thread to do so)
    AUDIOSTREAM *out = nullptr;
    int out_rate = 0;
    bool silent = false;
    SysThread *pump = nullptr;
    std::mutex pump_m;
    std::condition_variable pump_cv;
    bool pump_stop = false;
    bool pump_woken = false; // a stream started since the output last looked
    std::atomic<SysAudioTap> tap{nullptr};
};

// the layer: never destroyed, a thread left running at exit may still look at it
extern Layer &LAYER;

// a freed stream, or one of a layer freed since it was made
inline bool abandoned(const Stream *s)
{
    return s->dead.load() || s->epoch != LAYER.epoch.load();
}

// the output (sysmixer.cpp): opened at the first start of the layer and
// kept to sys_audio_close; false when Allegro refuses the audio stream
bool output_open(int rate);
void output_close();
// a stream has started: the resting output wakes
void output_wake();

#endif
