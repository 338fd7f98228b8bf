// sysstream.cpp -- internet radio streams on FFmpeg: connections, download
// buffers and decoding; the layer's start and end.  The output that mixes
// them into Allegro's audio stream is sysmixer.cpp.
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
// deadline; every wait on a ring wakes at least every 100 ms to look.  The
// deadlines: an opening has eight seconds from its first try to connect
// until its decoder has found the audio (connection, headers and the
// first bytes, however slowly they come); a connection that brings no
// byte for eight seconds is dead; a playing stream whose decoder yields
// no audio for eight seconds has dropped.  A dropped stream is opened
// again a few times, then given up and freed.
// Threads hold the stream they serve by a shared pointer, so a freed
// stream's memory lives until the last of them has ended; they are joined
// once finished by whichever call comes next, and all at the end by
// sys_audio_wait_idle.
#include "radio/sysstream.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <strings.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/sys.h"
#include "platform/systhread.h"
#include "radio/streamlayer.h"

#define OPEN_TIMEOUT_MS 8000  // to connect, read the headers and find the audio
#define READ_TIMEOUT_MS 8000  // with no byte for this long a connection is dead
#define NO_AUDIO_MS 8000      // a playing stream with no audio for this long has dropped
#define WAKE_MS 100           // the longest any wait goes without looking up
#define RETRIES 3             // reconnections in a row before a stream gives up
#define RETRY_WAIT_MS 1000    // pause before the first reconnection
#define RETRY_RESET_S 20      // seconds of sound after which the count starts again
#define BUFFER_SECONDS 5      // download buffer, at the stream's bit rate
#define BUFFER_DEFAULT (128 * 1024)
#define BUFFER_MIN (32 * 1024)
#define BUFFER_MAX (1024 * 1024)
#define DECODE_FRAMES 1024    // frames decoded per step

Layer &LAYER = *new Layer;

// the session the calling thread's openings are tied to; 0: none
static thread_local uint32_t TIED;

static int conn_cancel(void *opaque)
{
    Conn *c = (Conn *)opaque;
    long long deadline = c->deadline.load();
    return abandoned(c->stream) || c->stream->conn.load() != c->id || (deadline && now_ms() > deadline);
}

static std::shared_ptr<Stream> find(uint32_t handle)
{
    std::lock_guard<std::mutex> lk(LAYER.m);
    auto it = LAYER.streams.find(handle);
    return it == LAYER.streams.end() ? nullptr : it->second;
}

// ---- threads -------------------------------------------------------------

// joins the stream threads that have ended, without waiting for any
static void reap()
{
    std::lock_guard<std::mutex> lk(LAYER.m);
    LAYER.threads.erase(std::remove_if(LAYER.threads.begin(), LAYER.threads.end(), sys_thread_reap), LAYER.threads.end());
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
    std::lock_guard<std::mutex> lk(LAYER.m);
    LAYER.threads.push_back(t);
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

// opens a new connection of the stream, with its headers read by
// deadline; null when it cannot
static Conn *connect(Stream *s, long long deadline)
{
    Conn *c = new Conn;
    c->stream = s;
    c->id = s->conn.fetch_add(1) + 1;
    c->deadline = deadline;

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

// the decoder has had its time: to find the audio, or to yield some
static bool late(const Stream *s)
{
    long long by = s->audio_by.load();
    return by && now_ms() > by;
}

// the decoder's reader: bytes from the ring, waiting while it is empty;
// every byte the decoder gets comes through here, so this is where it is
// told that its time is up
static int ring_read(void *opaque, uint8_t *buf, int size)
{
    Stream *s = (Stream *)opaque;
    std::unique_lock<std::mutex> lk(s->m);
    for (;;)
    {
        if (abandoned(s) || late(s))
            return -1;
        if (s->ring_fill > 0)
            break;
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

// connects and starts the download thread; then the decoder on its bytes,
// all within OPEN_TIMEOUT_MS
static bool open_source(const std::shared_ptr<Stream> &s)
{
    long long deadline = now_ms() + OPEN_TIMEOUT_MS;
    s->audio_by = deadline;
    Conn *c = connect(s.get(), deadline);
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
    s->audio_by = 0; // until it plays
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
        std::lock_guard<std::mutex> lk(LAYER.m);
        if (!LAYER.running || (TIED && TIED != LAYER.epoch.load()))
            return 0;
        s->epoch = LAYER.epoch.load();
        s->rate = LAYER.rate;
        s->ca_file = LAYER.ca_file;
    }
    s->url = url;
    s->format = format;
    s->whitelist = whitelist;
    s->flags = flags;
    s->proc = proc;
    s->user = user;
    s->pcm.assign(2 * (size_t)(s->rate / 2), 0); // half a second ahead of the output

    bool opened = open_source(s);
    std::lock_guard<std::mutex> lk(LAYER.m);
    if (!opened || abandoned(s.get()))
    {
        s->dead = true;
        s->cv.notify_all();
        return 0;
    }
    s->handle = LAYER.next_handle++;
    if (LAYER.next_handle == 0)
        LAYER.next_handle = 1;
    LAYER.streams[s->handle] = s;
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

// the stream has dropped for the last time: it leaves the layer (the
// output rests if it was the last one playing) and its owner is told,
// unless it was freed meanwhile
static void give_up(const std::shared_ptr<Stream> &s)
{
    bool listed;
    {
        std::lock_guard<std::mutex> lk(LAYER.m);
        auto it = LAYER.streams.find(s->handle);
        listed = it != LAYER.streams.end() && it->second == s;
        if (listed)
            LAYER.streams.erase(it);
    }
    s->dead = true;
    SysStreamLost lost;
    void *user;
    {
        std::lock_guard<std::mutex> lk(s->m);
        s->cv.notify_all();
        lost = s->lost;
        user = s->lost_user;
    }
    if (listed && lost)
        lost(s->handle, user);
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
               s->ring_fill * 100 < (size_t)LAYER.prebuffer.load() * s->size)
            s->cv.wait_for(lk, std::chrono::milliseconds(WAKE_MS));
    }

    int16_t block[2 * DECODE_FRAMES];
    int tries = 0;
    long long sounded = 0;
    while (!abandoned(s.get()))
    {
        // a pull returns once it has some audio: it has NO_AUDIO_MS
        s->audio_by = now_ms() + NO_AUDIO_MS;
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
        // the source ended, the connection dropped, or no audio came for
        // NO_AUDIO_MS: open it again, a few times at most, each wait twice
        // the one before (1, 2, 4 s), then give it up; a looping stream
        // whose source gave sound starts again at once
        if ((s->flags & SYS_STREAM_LOOP) && sounded > 0)
            tries = 0;
        else if (tries >= RETRIES)
        {
            if (!abandoned(s.get()))
                give_up(s);
            break;
        }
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
        output_wake();
        return true;
    }
    std::lock_guard<std::mutex> lk(s->m);
    s->playing = false;
    return false;
}

bool sys_stream_set_lost(uint32_t handle, SysStreamLost proc, void *user)
{
    std::shared_ptr<Stream> s = find(handle);
    if (!s)
        return false;
    std::lock_guard<std::mutex> lk(s->m);
    s->lost = proc;
    s->lost_user = user;
    return true;
}

bool sys_stream_free(uint32_t handle)
{
    std::shared_ptr<Stream> s;
    {
        std::lock_guard<std::mutex> lk(LAYER.m);
        auto it = LAYER.streams.find(handle);
        if (it == LAYER.streams.end())
            return false;
        s = it->second;
        LAYER.streams.erase(it);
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
        output_close();
        return 0;
    }
    if (LAYER.out && LAYER.out_rate != rate)
        output_close();
    if (!LAYER.out && !output_open(rate))
        return 0;
    std::lock_guard<std::mutex> lk(LAYER.m);
    LAYER.rate = rate;
    LAYER.ca_file = trusted_authorities();
    LAYER.running = true;
    return 1;
}

uint32_t sys_audio_session()
{
    return LAYER.epoch.load();
}

void sys_stream_tie(uint32_t session)
{
    TIED = session;
}

void sys_audio_set_config(int option, int value)
{
    value = std::max(0, std::min(100, value));
    if (option == SYS_CONFIG_STREAM_VOLUME)
        LAYER.volume = value;
    else if (option == SYS_CONFIG_PREBUFFER)
        LAYER.prebuffer = value;
}

int sys_audio_get_config(int option)
{
    if (option == SYS_CONFIG_STREAM_VOLUME)
        return LAYER.volume.load();
    if (option == SYS_CONFIG_PREBUFFER)
        return LAYER.prebuffer.load();
    return 0;
}

int sys_audio_free()
{
    std::map<uint32_t, std::shared_ptr<Stream>> streams;
    bool was;
    {
        std::lock_guard<std::mutex> lk(LAYER.m);
        was = LAYER.running;
        LAYER.running = false;
        // every opening under way now fails (0 is no session)
        if (LAYER.epoch.fetch_add(1) + 1 == 0)
            LAYER.epoch.fetch_add(1);
        streams.swap(LAYER.streams);
        LAYER.rate = 0;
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
    output_close();
}

bool sys_audio_wait_idle(int ms)
{
    long long deadline = now_ms() + ms;
    for (;;)
    {
        reap();
        {
            std::lock_guard<std::mutex> lk(LAYER.m);
            if (LAYER.threads.empty())
                return true;
        }
        if (now_ms() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int sys_audio_rate()
{
    std::lock_guard<std::mutex> lk(LAYER.m);
    return LAYER.rate;
}

