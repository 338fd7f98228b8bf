// sysstream.cpp -- internet radio streams on FFmpeg, played through one
// Allegro audio stream.
//
// Each stream has a download buffer of its own (a byte ring).  Its threads:
//  - the download thread reads the connection into the ring, and waits
//    when the ring is full;
//  - the decode thread, once the stream plays, takes bytes from the ring,
//    decodes and resamples them into a ring of PCM frames, and opens the
//    connection again when the source ends;
// and the output thread, one for the layer, mixes the PCM of every playing
// stream at the stream volume into Allegro's audio stream.
//
// Nothing waits on the network without a way out: every FFmpeg call is
// given an interrupt callback that gives up once the stream is freed, the
// layer is freed (its epoch moves on), or the current wait has passed its
// deadline; every wait on a ring wakes at least every 100 ms to look.
// Threads hold the stream they serve by a shared pointer, so a freed
// stream's memory lives until the last of them has ended; they are joined
// once finished by whichever call comes next, and all at the end by
// sys_audio_wait_idle.
#include "platform/sysstream.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <strings.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys.h"
#include "platform/sysdecode.h"
#include "platform/systhread.h"

#define OPEN_TIMEOUT_MS 8000  // to connect and read the response headers
#define READ_TIMEOUT_MS 8000  // with no byte for this long a connection is dead
#define WAKE_MS 100           // the longest any wait goes without looking up
#define RETRIES 3             // reconnections in a row before a stream gives up
#define RETRY_WAIT_MS 1000    // pause before the first reconnection
#define RETRY_RESET_S 20      // seconds of sound after which the count starts again
#define BUFFER_SECONDS 5      // download buffer, at the stream's bit rate
#define BUFFER_DEFAULT (128 * 1024)
#define BUFFER_MIN (32 * 1024)
#define BUFFER_MAX (1024 * 1024)
#define OUT_FRAMES 2048       // frames of one block of the audio stream
#define DECODE_FRAMES 1024    // frames decoded per step

using Clock = std::chrono::steady_clock;

static long long now_ms()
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

// never destroyed: a thread left running at exit may still look at it
static Layer &L = *new Layer;

// wakes the output thread: a stream has started
static void pump_wake()
{
    std::lock_guard<std::mutex> lk(L.pump_m);
    L.pump_woken = true;
    L.pump_cv.notify_all();
}

static bool abandoned(const Stream *s)
{
    return s->dead.load() || s->epoch != L.epoch.load();
}

static int conn_cancel(void *opaque)
{
    Conn *c = (Conn *)opaque;
    long long deadline = c->deadline.load();
    return abandoned(c->stream) || c->stream->conn.load() != c->id || (deadline && now_ms() > deadline);
}

static std::shared_ptr<Stream> find(uint32_t handle)
{
    std::lock_guard<std::mutex> lk(L.m);
    auto it = L.streams.find(handle);
    return it == L.streams.end() ? nullptr : it->second;
}

// ---- threads -------------------------------------------------------------

// joins the stream threads that have ended, without waiting for any
static void reap()
{
    std::lock_guard<std::mutex> lk(L.m);
    L.threads.erase(std::remove_if(L.threads.begin(), L.threads.end(), sys_thread_reap), L.threads.end());
}

struct ThreadArg
{
    std::shared_ptr<Stream> stream;
    Conn *conn;
};

static bool start_thread(void (*body)(void *), const std::shared_ptr<Stream> &s, Conn *c)
{
    ThreadArg *arg = new ThreadArg{s, c};
    SysThread *t = sys_thread_start(body, arg);
    if (!t)
    {
        delete arg;
        return false;
    }
    std::lock_guard<std::mutex> lk(L.m);
    L.threads.push_back(t);
    return true;
}

// ---- connections ---------------------------------------------------------

static bool scheme_is(const char *url, const char *scheme)
{
    return strncasecmp(url, scheme, strlen(scheme)) == 0;
}

// the ICY lines as FFmpeg gives them ("Icy-Name: value\n" ...) made into
// "icy-name:value\0" ... "\0"
static std::string icy_tags(const char *lines)
{
    std::string tags;
    while (lines && *lines)
    {
        const char *end = strchr(lines, '\n');
        size_t len = end ? (size_t)(end - lines) : strlen(lines);
        const char *colon = (const char *)memchr(lines, ':', len);
        if (colon)
        {
            for (const char *p = lines; p < colon; p++)
                tags += (char)tolower((unsigned char)*p);
            tags += ':';
            const char *v = colon + 1;
            while (v < lines + len && *v == ' ')
                v++;
            tags.append(v, lines + len - v);
            tags += '\0';
        }
        lines = end ? end + 1 : lines + len;
    }
    if (!tags.empty())
        tags += '\0';
    return tags;
}

// the value of one header line of a tag block, or empty
static std::string tag_value(const std::string &tags, const char *name)
{
    size_t n = strlen(name);
    for (size_t at = 0; at < tags.size() && tags[at];)
    {
        const char *line = tags.c_str() + at;
        if (strncmp(line, name, n) == 0 && line[n] == ':')
            return line + n + 1;
        at += strlen(line) + 1;
    }
    return std::string();
}

static std::string option_text(AVIOContext *net, const char *name)
{
    uint8_t *v = nullptr;
    std::string text;
    if (av_opt_get(net, name, AV_OPT_SEARCH_CHILDREN, &v) >= 0 && v)
        text = (const char *)v;
    av_free(v);
    return text;
}

// opens a new connection of the stream; null when it cannot
static Conn *connect(Stream *s)
{
    Conn *c = new Conn;
    c->stream = s;
    c->id = s->conn.fetch_add(1) + 1;
    c->deadline = now_ms() + OPEN_TIMEOUT_MS;

    AVDictionary *opts = nullptr;
    av_dict_set(&opts, "icy", "1", 0);
    av_dict_set(&opts, "user_agent", "Davovaz", 0);
    av_dict_set(&opts, "protocol_whitelist", s->whitelist, 0);
    // FFmpeg takes any certificate unless told to check: an https station
    // must prove its name (also after a redirect from http)
    av_dict_set(&opts, "tls_verify", "1", 0);
    if (!s->ca_file.empty())
        av_dict_set(&opts, "ca_file", s->ca_file.c_str(), 0);
    AVIOInterruptCB cb = {conn_cancel, c};
    int err = avio_open2(&c->net, s->url.c_str(), AVIO_FLAG_READ, &cb, &opts);
    av_dict_free(&opts);
    if (err < 0 || conn_cancel(c))
    {
        avio_closep(&c->net);
        delete c;
        return nullptr;
    }
    c->deadline = 0;

    std::string tags = icy_tags(option_text(c->net, "icy_metadata_headers").c_str());
    std::string type = option_text(c->net, "mime_type");
    std::lock_guard<std::mutex> lk(s->m);
    s->tags = tags;
    s->content_type = type;
    s->ring_at = s->ring_fill = 0;
    s->connected = true;
    return c;
}

// the download buffer: BUFFER_SECONDS at a bit rate; 0 when it is unknown
static size_t buffer_size(long bits_per_second)
{
    if (bits_per_second <= 0 || bits_per_second > 100000000)
        return 0;
    size_t bytes = (size_t)bits_per_second / 8 * BUFFER_SECONDS;
    return std::min<size_t>(BUFFER_MAX, std::max<size_t>(BUFFER_MIN, bytes));
}

static void download_body(void *p)
{
    sys_thread_name("radio-net");
    ThreadArg *arg = (ThreadArg *)p;
    std::shared_ptr<Stream> keep = arg->stream;
    Stream *s = keep.get();
    Conn *c = arg->conn;
    delete arg;

    uint8_t chunk[8192];
    bool mine = true;
    while (mine && !conn_cancel(c))
    {
        c->deadline = now_ms() + READ_TIMEOUT_MS;
        int n = avio_read_partial(c->net, chunk, sizeof chunk);
        c->deadline = 0;
        if (n <= 0)
            break;
        std::unique_lock<std::mutex> lk(s->m);
        for (int at = 0; at < n;)
        {
            // a newer connection of the stream owns the ring now
            mine = !abandoned(s) && s->conn.load() == c->id;
            if (!mine)
                break;
            size_t room = s->size > s->ring_fill ? s->size - s->ring_fill : 0;
            if (room == 0)
            {
                s->cv.wait_for(lk, std::chrono::milliseconds(WAKE_MS));
                continue;
            }
            size_t end = (s->ring_at + s->ring_fill) % s->ring.size();
            size_t k = std::min({room, (size_t)(n - at), s->ring.size() - end});
            memcpy(s->ring.data() + end, chunk + at, k);
            s->ring_fill += k;
            s->downloaded += k;
            at += (int)k;
            s->cv.notify_all();
        }
    }
    {
        std::lock_guard<std::mutex> lk(s->m);
        if (s->conn.load() == c->id)
            s->connected = false;
        s->cv.notify_all();
    }
    avio_closep(&c->net);
    delete c;
    if (s->proc && (s->flags & SYS_STREAM_STATUS))
        s->proc(nullptr, 0, s->user);
}

// the decoder's reader: bytes from the ring, waiting while it is empty
static int ring_read(void *opaque, uint8_t *buf, int size)
{
    Stream *s = (Stream *)opaque;
    std::unique_lock<std::mutex> lk(s->m);
    while (s->ring_fill == 0)
    {
        if (abandoned(s))
            return -1;
        if (!s->connected)
            return 0;
        s->cv.wait_for(lk, std::chrono::milliseconds(WAKE_MS));
    }
    size_t k = std::min({(size_t)size, s->ring_fill, s->ring.size() - s->ring_at});
    memcpy(buf, s->ring.data() + s->ring_at, k);
    s->ring_at = (s->ring_at + k) % s->ring.size();
    s->ring_fill -= k;
    s->played += k;
    s->cv.notify_all();
    return (int)k;
}

static int ring_cancel(void *opaque)
{
    return abandoned((Stream *)opaque) ? 1 : 0;
}

// connects and starts the download thread; then the decoder on its bytes
static bool open_source(const std::shared_ptr<Stream> &s)
{
    Conn *c = connect(s.get());
    if (!c)
        return false;
    {
        // the ring as large as the bit rate the station announces asks for,
        // or a default; once the decoder knows the bit rate the buffer
        // may shrink to that rate's share
        std::lock_guard<std::mutex> lk(s->m);
        if (s->ring.empty())
        {
            size_t announced = buffer_size(atol(tag_value(s->tags, "icy-br").c_str()) * 1000);
            s->ring.resize(announced ? announced : BUFFER_DEFAULT);
            s->size = s->ring.size();
        }
    }
    if (s->proc && (s->flags & SYS_STREAM_STATUS) && !s->tags.empty())
        s->proc(s->tags.data(), (uint32_t)s->tags.size(), s->user);
    if (!start_thread(download_body, s, c))
    {
        avio_closep(&c->net);
        delete c;
        return false;
    }
    const char *format = s->format ? s->format : sys_decoder_format_of_type(s->content_type.c_str());
    SysDecoder *d = sys_decoder_open(ring_read, ring_cancel, s.get(), format, s->rate);
    if (!d)
    {
        // stop that connection's download
        s->conn.fetch_add(1);
        s->cv.notify_all();
        return false;
    }
    sys_decoder_close(s->decoder);
    s->decoder = d;
    size_t fits = buffer_size(sys_decoder_bit_rate(d));
    std::lock_guard<std::mutex> lk(s->m);
    if (fits && fits < s->size)
        s->size = fits;
    return true;
}

static uint32_t create(const char *url, const char *format, const char *whitelist, uint32_t flags,
                       SysStreamProc proc, void *user)
{
    reap();
    std::shared_ptr<Stream> s = std::make_shared<Stream>();
    {
        std::lock_guard<std::mutex> lk(L.m);
        if (!L.running)
            return 0;
        s->epoch = L.epoch.load();
        s->rate = L.rate;
        s->ca_file = L.ca_file;
    }
    s->url = url;
    s->format = format;
    s->whitelist = whitelist;
    s->flags = flags;
    s->proc = proc;
    s->user = user;
    s->pcm.assign(2 * (size_t)(s->rate / 2), 0); // half a second ahead of the output

    bool opened = open_source(s);
    std::lock_guard<std::mutex> lk(L.m);
    if (!opened || abandoned(s.get()))
    {
        s->dead = true;
        s->cv.notify_all();
        return 0;
    }
    s->handle = L.next_handle++;
    if (L.next_handle == 0)
        L.next_handle = 1;
    L.streams[s->handle] = s;
    return s->handle;
}

uint32_t sys_stream_create_url(const char *url, uint32_t offset, uint32_t flags, SysStreamProc proc,
                               void *user)
{
    if (!url || offset != 0 || !(scheme_is(url, "http://") || scheme_is(url, "https://")))
        return 0;
    return create(url, nullptr, "http,https,tcp,tls", flags, proc, user);
}

uint32_t sys_stream_create_wma(bool from_memory, const char *url, uint64_t offset, uint64_t length,
                               uint32_t flags)
{
    if (from_memory || !url || offset != 0 || length != 0)
        return 0;
    std::string address = url;
    // MMS over HTTP is the form stations serve
    if (scheme_is(url, "mms://"))
        address = std::string("mmsh://") + (url + 6);
    const char *a = address.c_str();
    if (!(scheme_is(a, "http://") || scheme_is(a, "https://") || scheme_is(a, "mmsh://") ||
          scheme_is(a, "mmst://")))
        return 0;
    return create(a, "asf", "http,https,tcp,tls,mmsh,mmst", flags, nullptr, nullptr);
}

// ---- decoding ------------------------------------------------------------

// pushes frames into the stream's PCM ring, waiting for room; false once
// the stream is abandoned
static bool push_pcm(Stream *s, const int16_t *frames, int n)
{
    std::unique_lock<std::mutex> lk(s->m);
    size_t cap = s->pcm.size() / 2;
    for (int at = 0; at < n;)
    {
        if (abandoned(s))
            return false;
        size_t room = cap - s->pcm_fill;
        if (room == 0)
        {
            s->cv.wait_for(lk, std::chrono::milliseconds(WAKE_MS));
            continue;
        }
        size_t end = (s->pcm_at + s->pcm_fill) % cap;
        size_t k = std::min({room, (size_t)(n - at), cap - end});
        memcpy(s->pcm.data() + 2 * end, frames + 2 * at, 2 * k * sizeof(int16_t));
        s->pcm_fill += k;
        at += (int)k;
    }
    return true;
}

// waits up to ms, or less if the stream is abandoned
static void pause_for(Stream *s, int ms)
{
    std::unique_lock<std::mutex> lk(s->m);
    s->cv.wait_for(lk, std::chrono::milliseconds(ms), [s] { return abandoned(s); });
}

static void decode_body(void *p)
{
    sys_thread_name("radio-dec");
    ThreadArg *arg = (ThreadArg *)p;
    std::shared_ptr<Stream> s = arg->stream;
    delete arg;

    // the buffer fills to the pre-buffer share before the first sound
    {
        std::unique_lock<std::mutex> lk(s->m);
        while (!abandoned(s.get()) && s->connected &&
               s->ring_fill * 100 < (size_t)L.prebuffer.load() * s->size)
            s->cv.wait_for(lk, std::chrono::milliseconds(WAKE_MS));
    }

    int16_t block[2 * DECODE_FRAMES];
    int tries = 0;
    long long sounded = 0;
    while (!abandoned(s.get()))
    {
        int n = sys_decoder_pull(s->decoder, block, DECODE_FRAMES);
        if (n > 0)
        {
            if (!push_pcm(s.get(), block, n))
                break;
            sounded += n;
            if (sounded > (long long)RETRY_RESET_S * s->rate)
                tries = 0;
            continue;
        }
        // the source ended, or the connection dropped: open it again, a
        // few times at most, each wait twice the one before (1, 2, 4 s); a
        // looping stream whose source gave sound starts again at once
        if ((s->flags & SYS_STREAM_LOOP) && sounded > 0)
            tries = 0;
        else if (tries >= RETRIES)
            break;
        else
            pause_for(s.get(), RETRY_WAIT_MS << tries++);
        sounded = 0;
        if (!abandoned(s.get()))
            open_source(s);
    }
}

bool sys_stream_play(uint32_t handle, bool restart)
{
    (void)restart;
    reap();
    std::shared_ptr<Stream> s = find(handle);
    if (!s)
        return false;
    {
        std::lock_guard<std::mutex> lk(s->m);
        if (s->playing)
            return true;
        s->playing = true;
    }
    if (start_thread(decode_body, s, nullptr))
    {
        pump_wake();
        return true;
    }
    std::lock_guard<std::mutex> lk(s->m);
    s->playing = false;
    return false;
}

bool sys_stream_free(uint32_t handle)
{
    std::shared_ptr<Stream> s;
    {
        std::lock_guard<std::mutex> lk(L.m);
        auto it = L.streams.find(handle);
        if (it == L.streams.end())
            return false;
        s = it->second;
        L.streams.erase(it);
    }
    s->dead = true;
    std::lock_guard<std::mutex> lk(s->m);
    s->cv.notify_all();
    return true;
}

uint32_t sys_stream_file_position(uint32_t handle, int mode)
{
    std::shared_ptr<Stream> s = find(handle);
    if (!s)
        return 0xFFFFFFFFu;
    std::lock_guard<std::mutex> lk(s->m);
    switch (mode)
    {
    case SYS_FILEPOS_PLAYED: return (uint32_t)s->played;
    case SYS_FILEPOS_DOWNLOADED: return (uint32_t)s->downloaded;
    case SYS_FILEPOS_BUFFER: return (uint32_t)s->size;
    case SYS_FILEPOS_CONNECTED: return s->connected ? 1 : 0;
    default: return 0xFFFFFFFFu;
    }
}

const char *sys_stream_tags(uint32_t handle, int kind, char *out, int size)
{
    std::shared_ptr<Stream> s = find(handle);
    if (!s || kind != SYS_TAG_ICY || !out || size < 2)
        return nullptr;
    std::lock_guard<std::mutex> lk(s->m);
    if (s->tags.empty())
        return nullptr;
    size_t n = std::min(s->tags.size(), (size_t)size - 2);
    memcpy(out, s->tags.data(), n);
    out[n] = 0;
    out[n + 1] = 0;
    return out;
}

// ---- output --------------------------------------------------------------

// mixes count frames of every playing stream into out at the volume; false
// when no stream plays (the block is then silence)
static bool mix(int16_t *out, int count, std::vector<std::shared_ptr<Stream>> &playing,
                std::vector<int32_t> &sum)
{
    playing.clear();
    {
        std::lock_guard<std::mutex> lk(L.m);
        for (auto &entry : L.streams)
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
    int volume = L.volume.load();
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
    std::lock_guard<std::mutex> lk(L.m);
    for (auto &entry : L.streams)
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
    std::unique_lock<std::mutex> lk(L.pump_m);
    while (!L.pump_stop)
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
            SysAudioTap tap = L.tap.load();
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
        L.pump_cv.wait_for(lk, std::chrono::milliseconds(idle ? 1000 : 10),
                           [] { return L.pump_stop || L.pump_woken; });
        L.pump_woken = false;
    }
}

static int start_sound()
{
    return install_sound(DIGI_AUTODETECT, MIDI_NONE, NULL);
}

int sys_sound_start()
{
    // without a started Allegro install_sound would crash
    if (!system_driver)
        return -1;
    return sys_quiet_call(start_sound);
}

// stops the output thread and the audio stream
static void close_output()
{
    AUDIOSTREAM *out;
    SysThread *pump;
    {
        std::lock_guard<std::mutex> lk(L.m);
        out = L.out;
        pump = L.pump;
        L.out = nullptr;
        L.pump = nullptr;
        L.out_rate = 0;
    }
    if (pump)
    {
        {
            std::lock_guard<std::mutex> lk(L.pump_m);
            L.pump_stop = true;
        }
        L.pump_cv.notify_all();
        sys_thread_join(pump);
    }
    if (out)
        stop_audio_stream(out);
}

// starts the audio stream and the thread that fills it; false if it cannot
static bool open_output(int rate)
{
    // FFmpeg's notes on the streams it reads (junk skipped, bad frames) are
    // for its own tools; a failure here shows as a stream that does not open
    av_log_set_level(AV_LOG_QUIET);
    AUDIOSTREAM *out = play_audio_stream(OUT_FRAMES, 16, TRUE, rate, 255, 128);
    if (!out)
        return false;
    // Allegro's silent driver takes no frames: the output makes them by the clock
    bool silent = !digi_driver || digi_driver->id == DIGI_NONE;
    L.pump_stop = false;
    PumpArg *arg = new PumpArg{out, silent, rate};
    SysThread *pump = sys_thread_start(pump_body, arg);
    if (!pump)
    {
        delete arg;
        stop_audio_stream(out);
        return false;
    }
    std::lock_guard<std::mutex> lk(L.m);
    L.out = out;
    L.out_rate = rate;
    L.silent = silent;
    L.pump = pump;
    return true;
}

// the certificate authorities https stations are checked against: the file
// SSL_CERT_FILE names, as other programs take it, else the system's bundle
// (empty: TLS's own idea of the system's trust)
static std::string trusted_authorities()
{
    const char *named = std::getenv("SSL_CERT_FILE");
    if (named && *named)
        return named;
    const char *bundle = "/etc/ssl/certs/ca-certificates.crt";
    return access(bundle, R_OK) == 0 ? bundle : "";
}

int sys_audio_init(int device, int rate)
{
    reap();
    sys_audio_free();
    if (rate <= 0)
        rate = 44100;
    // Allegro hands out an audio stream even with no sound installed
    if (!_sound_installed || device != -1)
    {
        close_output();
        return 0;
    }
    if (L.out && L.out_rate != rate)
        close_output();
    if (!L.out && !open_output(rate))
        return 0;
    std::lock_guard<std::mutex> lk(L.m);
    L.rate = rate;
    L.ca_file = trusted_authorities();
    L.running = true;
    return 1;
}

void sys_audio_set_config(int option, int value)
{
    value = std::max(0, std::min(100, value));
    if (option == SYS_CONFIG_STREAM_VOLUME)
        L.volume = value;
    else if (option == SYS_CONFIG_PREBUFFER)
        L.prebuffer = value;
}

int sys_audio_free()
{
    std::map<uint32_t, std::shared_ptr<Stream>> streams;
    bool was;
    {
        std::lock_guard<std::mutex> lk(L.m);
        was = L.running;
        L.running = false;
        L.epoch.fetch_add(1); // every opening under way now fails
        streams.swap(L.streams);
        L.rate = 0;
    }
    for (auto &entry : streams)
    {
        entry.second->dead = true;
        std::lock_guard<std::mutex> lk(entry.second->m);
        entry.second->cv.notify_all();
    }
    streams.clear();
    reap();
    return was ? 1 : 0;
}

void sys_audio_close()
{
    sys_audio_free();
    close_output();
}

bool sys_audio_wait_idle(int ms)
{
    long long deadline = now_ms() + ms;
    for (;;)
    {
        reap();
        {
            std::lock_guard<std::mutex> lk(L.m);
            if (L.threads.empty())
                return true;
        }
        if (now_ms() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void sys_audio_set_tap(SysAudioTap tap)
{
    L.tap = tap;
}

int sys_audio_rate()
{
    std::lock_guard<std::mutex> lk(L.m);
    return L.rate;
}

bool sys_audio_silent()
{
    std::lock_guard<std::mutex> lk(L.m);
    return L.running && L.silent;
}
