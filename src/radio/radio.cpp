// radio.cpp -- the background radio: start-up, the opening threads, the
// station switch, mute and shutdown, over the stream layer of
// radio/sysstream.h.
//
// Each opening thread has an id, handed out by the main thread and stored
// in cthread before the thread starts.  A switch or the shutdown
// supersedes it by changing cthread; from then on the thread's writes of
// chan and RADIO_NAME, made under the lock only while cthread still holds
// its id, never happen.  Its thread is tied to the stream layer's session
// that its switch began, and every switch or shutdown frees the layer: the
// stream it may still be opening is abandoned, and any later step of it
// that would reach the network (the Windows Media fallback) fails at once,
// so that a superseded station is never connected again.
#include "radio/radio.h"

#include <allegro.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sysclock.h"
#include "platform/systhread.h"
#include "radio/sysstream.h"
#include "wiredata/wiredata.h"

// opening threads alive at once (a held button starts one every frame; an
// abandoned one ends within a tenth of a second)
#define RADIO_OPENINGS 64
// how long the shutdown waits for the radio's threads
#define RADIO_SHUTDOWN_WAIT_MS 2000

int MAX_URL;
char URLS[MAX_STATIONS][URL_CHARS];
char RADIO_NAME[RADIO_NAME_CHARS];
uint32_t cthread;
uint32_t chan;
char RADIO_STATION[URL_CHARS];
bool RADIO_MUTED;
static std::atomic<int> radio_volume_set{RADIO_VOLUME};
void (*radio_message_hook)(const char *text);

// one opening thread: its id, the stream layer's session it belongs to,
// and its own copy of the address, or the entry of the station list it
// begins with (list >= 0)
struct RadioOpening
{
    SysThread *thread;
    uint32_t id;
    uint32_t session;
    char url[URL_CHARS];
    int list;
};

// main thread only, like the ids
static RadioOpening OPENINGS[RADIO_OPENINGS];
static uint32_t LAST_OPENING;
static bool RADIO_TRACE;

// the id of the opening the calling thread runs
static thread_local uint32_t radio_self;

uint32_t radio_buffer_percent(uint32_t size, uint32_t downloaded, uint32_t played)
{
    if (size == 0)
        return 0;
    return (downloaded - played) * 100u / size;
}

void StatusProc(const void *buffer, uint32_t length, void *user)
{
    (void)buffer;
    (void)length;
    (void)user;
}

// length of the valid UTF-8 character at s (1 to 4), or 0
static int utf8_char(const unsigned char *s)
{
    if (s[0] < 0x80)
        return 1;
    int n = s[0] >= 0xF0 && s[0] <= 0xF4 ? 4 : s[0] >= 0xE0 ? 3 : s[0] >= 0xC2 && s[0] < 0xE0 ? 2 : 0;
    if (n == 0)
        return 0;
    for (int i = 1; i < n; i++)
        if ((s[i] & 0xC0) != 0x80)
            return 0;
    // no overlong forms, no surrogates, nothing past U+10FFFF
    if ((n == 3 && s[0] == 0xE0 && s[1] < 0xA0) || (n == 3 && s[0] == 0xED && s[1] >= 0xA0) ||
        (n == 4 && s[0] == 0xF0 && s[1] < 0x90) || (n == 4 && s[0] == 0xF4 && s[1] >= 0x90))
        return 0;
    return n;
}

static bool valid_utf8(const unsigned char *s)
{
    for (int n; *s; s += n)
        if (!(n = utf8_char(s)))
            return false;
    return true;
}

// the code point of the valid UTF-8 character of n bytes at s
static uint32_t utf8_decode(const unsigned char *s, int n)
{
    static const unsigned char lead[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    uint32_t c = s[0] & lead[n];
    for (int i = 1; i < n; i++)
        c = c << 6 | (s[i] & 0x3F);
    return c;
}

// c as UTF-8 into out; its length
static int utf8_encode(uint32_t c, unsigned char *out)
{
    if (c < 0x80)
        return out[0] = (unsigned char)c, 1;
    int n = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    for (int i = n - 1; i > 0; i--, c >>= 6)
        out[i] = (unsigned char)(0x80 | (c & 0x3F));
    out[0] = (unsigned char)((0xF00 >> n) | c);
    return n;
}

// what is never drawn: the controls, the format characters, the line and
// paragraph separators, the surrogates and the noncharacters U+FDD0 to
// U+FDEF (the last two code points of each plane are noncharacters too)
static const struct
{
    uint32_t first, last;
} UNPRINTABLE[] = {
    {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},
    {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
    {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},   {0xD800, 0xDFFF},
    {0xFDD0, 0xFDEF},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

bool radio_printable(uint32_t c)
{
    if (c > 0x10FFFF || (c & 0xFFFE) == 0xFFFE)
        return false;
    for (const auto &r : UNPRINTABLE)
        if (c >= r.first && c <= r.last)
            return false;
    return true;
}

bool radio_name_from_tags(const char *tags, char *name, int size)
{
    static const char key[] = "icy-name:";
    const unsigned char *found = nullptr;
    for (const char *line = tags; line && *line; line += strlen(line) + 1)
        if (strncmp(line, key, sizeof key - 1) == 0)
            found = (const unsigned char *)line + sizeof key - 1;
    if (!found || size <= 0)
        return false;

    // UTF-8 as it is, or else Latin-1, whose bytes are their code points
    bool utf8 = valid_utf8(found);
    int at = 0;
    for (const unsigned char *s = found; *s;)
    {
        int len = utf8 ? utf8_char(s) : 1;
        uint32_t code = utf8 ? utf8_decode(s, len) : *s;
        s += len;
        unsigned char c[4];
        int n = radio_printable(code) ? utf8_encode(code, c) : (c[0] = ' ', 1);
        if (at + n > size - 1)
            break;
        memcpy(name + at, c, n);
        at += n;
    }
    name[at] = 0;
    return true;
}

void radio_lost(uint32_t handle, void *user)
{
    (void)user;
    sys_lock();
    bool current = handle != 0 && chan == handle;
    if (current)
    {
        chan = 0;
        copy_text(RADIO_NAME, sizeof RADIO_NAME, RADIO_LOST_TEXT);
    }
    sys_unlock();
    if (current && RADIO_TRACE)
        fprintf(stderr, "radio: %s\n", RADIO_LOST_TEXT);
}

bool radio_show(uint32_t id, const char *text)
{
    sys_lock();
    bool current = id != 0 && cthread == id;
    bool changed = current && strncmp(RADIO_NAME, text, sizeof RADIO_NAME - 1) != 0;
    if (current)
        copy_text(RADIO_NAME, sizeof RADIO_NAME, text);
    sys_unlock();
    if (changed && RADIO_TRACE)
        fprintf(stderr, "radio: %s\n", text);
    return current;
}

// the opening thread id ends: cthread goes back to 0 unless a newer one
// has taken it
static void opening_done(uint32_t id)
{
    sys_lock();
    if (cthread == id)
        cthread = 0;
    sys_unlock();
}

// the sound output started at the last start or switch (set on the main
// thread, read on the opening threads)
static std::atomic<bool> output_up{false};

// what one station's opening came to
enum OpenResult
{
    OPEN_PLAYING,    // it plays (or has dropped already: the line says so)
    OPEN_SUPERSEDED, // a switch or the shutdown took over: nothing more to do
    OPEN_FAILED,     // it could be opened neither way
};

// steps 1 to 8 of an opening, on the thread of opening me; url stays valid
// (an entry of URLS, or the opening's own copy)
static OpenResult open_one(uint32_t me, const char *url)
{
    // 1. the stream playing goes
    sys_lock();
    bool current = me != 0 && cthread == me;
    uint32_t old = current ? chan : 0;
    if (current)
        chan = 0;
    sys_unlock();
    if (!current)
        return OPEN_SUPERSEDED;
    sys_stream_free(old);

    // 2 to 4. open it as an internet stream, else as Windows Media
    uint32_t h = sys_stream_create_url(url, 0, SYS_STREAM_STATUS, StatusProc, nullptr);
    if (!h)
        h = sys_stream_create_wma(false, url, 0, 0, SYS_STREAM_LOOP);
    sys_lock();
    current = cthread == me;
    if (current)
        chan = h;
    sys_unlock();
    if (!current)
    {
        sys_stream_free(h);
        return OPEN_SUPERSEDED;
    }
    if (!h)
        return OPEN_FAILED;

    // 5. buffering, shown every 50 ms, until more than 75 % is in; a
    // download that has ended, or one that takes too long, plays what it has
    int started = sys_clock_ms();
    for (;;)
    {
        uint32_t size = sys_stream_file_position(h, SYS_FILEPOS_BUFFER);
        uint32_t downloaded = sys_stream_file_position(h, SYS_FILEPOS_DOWNLOADED);
        uint32_t played = sys_stream_file_position(h, SYS_FILEPOS_PLAYED);
        uint32_t p = radio_buffer_percent(size, downloaded, played);
        if (p > RADIO_START_PERCENT)
            break;
        char text[32];
        snprintf(text, sizeof text, "buffering... %u%%", p);
        if (!radio_show(me, text))
            return OPEN_SUPERSEDED;
        if (sys_stream_file_position(h, SYS_FILEPOS_CONNECTED) != 1 ||
            sys_clock_ms() - started > RADIO_BUFFER_WAIT_MS)
            break;
        sys_sleep_ms(RADIO_POLL_MS);
    }

    // 6. the station's name: the last icy-name line
    char tags[8192];
    char name[RADIO_NAME_CHARS];
    if (sys_stream_tags(h, SYS_TAG_ICY, tags, sizeof tags) && radio_name_from_tags(tags, name, sizeof name) &&
        !radio_show(me, name))
        return OPEN_SUPERSEDED;

    // 7, 8. play; the stream plays on by itself, and says so should it
    // drop for good
    sys_stream_set_lost(h, radio_lost, nullptr);
    sys_stream_play(h, false);
    return OPEN_PLAYING;
}

void OpenURL(void *arg)
{
    uint32_t me = radio_self;
    open_one(me, (const char *)arg);
    opening_done(me);
}

// A station of the list, and when it cannot be opened the ones after it
// in turn (the list read round from the end to its beginning), each once:
// when none answers, the radio line says so.
static void open_from_list(uint32_t me, int first)
{
    for (int i = 0; i < MAX_URL; i++)
        if (open_one(me, URLS[(first + i) % MAX_URL]) != OPEN_FAILED)
        {
            opening_done(me);
            return;
        }
    // without an output no stream can be made, whatever the stations do:
    // the message box has said the radio is not available
    if (output_up)
        radio_show(me, RADIO_NONE_TEXT);
    opening_done(me);
}

static void opening_body(void *arg)
{
    RadioOpening *o = (RadioOpening *)arg;
    sys_thread_name("radio-open");
    radio_self = o->id;
    sys_stream_tie(o->session);
    if (o->list >= 0)
        open_from_list(o->id, o->list);
    else
        OpenURL(o->url);
}

// joins the opening threads that have ended, without waiting for any;
// true when none is left
static bool reap_openings()
{
    bool idle = true;
    for (RadioOpening &o : OPENINGS)
    {
        if (o.thread && sys_thread_reap(o.thread))
            o.thread = nullptr;
        idle &= !o.thread;
    }
    return idle;
}

// starts an opening thread on address, or on the station list from its
// entry list (list >= 0); cthread holds its id before it runs
static void open_station(const char *address, int list = -1)
{
    reap_openings();
    RadioOpening *o = nullptr;
    for (RadioOpening &slot : OPENINGS)
        if (!slot.thread)
        {
            o = &slot;
            break;
        }
    if (!o)
        return;
    if (++LAST_OPENING == 0)
        LAST_OPENING = 1;
    o->id = LAST_OPENING;
    o->session = sys_audio_session();
    copy_text(o->url, sizeof o->url, address);
    o->list = list;
    sys_lock();
    cthread = o->id;
    sys_unlock();
    o->thread = sys_thread_start(opening_body, o);
    if (!o->thread)
        opening_done(o->id);
}

static void show_message(const char *text)
{
    if (radio_message_hook)
        radio_message_hook(text);
    else
        allegro_message("%s\n", text);
}

// steps 1 and 2 of the start-up: the output and the two settings
static void start_output()
{
    output_up = sys_audio_init(-1, RADIO_RATE);
    if (!output_up)
        show_message(RADIO_NO_OUTPUT_MESSAGE);
    sys_audio_set_config(SYS_CONFIG_PREBUFFER, 0);
    sys_audio_set_config(SYS_CONFIG_STREAM_VOLUME, RADIO_MUTED ? 0 : radio_volume_set.load());
}

// takes chan and cthread away from whatever opening runs, frees the
// stream that plays and the output under it
static void stop_radio()
{
    sys_lock();
    uint32_t old = chan;
    chan = 0;
    cthread = 0;
    sys_unlock();
    sys_stream_free(old);
    sys_audio_free();
}

// an empty list: nothing to open, and the radio line says so at once
static void no_station()
{
    sys_lock();
    copy_text(RADIO_NAME, sizeof RADIO_NAME, RADIO_NONE_TEXT);
    sys_unlock();
}

void radio_start()
{
    const char *trace = getenv("DAVOVAZ_DEBUG_RADIO");
    RADIO_TRACE = trace && *trace && *trace != '0';
    start_output();
    if (MAX_URL > 0)
    {
        int i = rand() % MAX_URL;
        open_station(URLS[i], i);
    }
    else
        no_station();
}

// a switch: the station asked for becomes RADIO_STATION, the radio
// stops and starts again on it
static void restart_on(const char *address, int list)
{
    sys_lock();
    copy_text(RADIO_STATION, sizeof RADIO_STATION, address ? address : "");
    sys_unlock();
    stop_radio();
    start_output();
    if (address && *address)
        open_station(address, list);
}

void radio_restart(const char *address)
{
    restart_on(address, -1);
}

void radio_random_station()
{
    if (MAX_URL <= 0)
    {
        restart_on(nullptr, -1);
        no_station();
        return;
    }
    int i = rand() % MAX_URL;
    restart_on(URLS[i], i);
}

void radio_toggle_mute()
{
    RADIO_MUTED = !RADIO_MUTED;
    sys_audio_set_config(SYS_CONFIG_STREAM_VOLUME, RADIO_MUTED ? 0 : radio_volume_set.load());
}

void radio_set_volume(int volume)
{
    radio_volume_set = volume < 0 ? 0 : volume > 100 ? 100 : volume;
    sys_audio_set_config(SYS_CONFIG_STREAM_VOLUME, RADIO_MUTED ? 0 : radio_volume_set.load());
}

int radio_volume()
{
    return radio_volume_set.load();
}

void radio_shutdown()
{
    stop_radio();
    int deadline = sys_clock_ms() + RADIO_SHUTDOWN_WAIT_MS;
    while (!reap_openings() && sys_clock_ms() < deadline)
        sys_sleep_ms(5);
    sys_audio_close();
    int left = deadline - sys_clock_ms();
    sys_audio_wait_idle(left > 0 ? left : 0);
}
