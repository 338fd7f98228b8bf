// testutil.h -- headless Allegro for the unit tests: no screen, 8-bit memory
// pages, the library's default palette.
#ifndef TESTUTIL_H
#define TESTUTIL_H

#include <allegro.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "game/gameworld.h"
#include "game/player.h"
#include "game/bullets.h"
#include "game/explosions.h"
#include "game/camp.h"
#include "game/gamemain.h"
#include "game/pause.h"
#include "game/replay.h"
#include "keypress.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/alfont.h"
#include "tevent.h"

#define DK_TEST_FONT DK_SOURCE_DIR "/data/fonts/test.ttf"

// one font of the game's face at a size; reloaded when an earlier test shut
// the text library down (the font then measures 0)
inline void dk_test_font(ALFONT_FONT *&font, int size)
{
    if (font && alfont_text_length(font, "M") > 0)
        return;
    alfont_init();
    font = alfont_load_font(DK_TEST_FONT);
    alfont_set_font_size(font, size);
}

// The start-up every test shares, whatever ran before it: headless Allegro,
// the default palette, both pages and both fonts as the game has them.
inline void dk_test_allegro()
{
    static bool ready = false;
    if (!ready)
    {
        install_allegro(SYSTEM_NONE, &errno, atexit);
        set_color_depth(8);
        select_palette(default_palette);
        drelk_colour_reset();
        create_pages();
        ready = true;
    }
    dk_test_font(DKFONT, 40);
    dk_test_font(DKFONTSM, 20);
}

inline int dk_white() { return makecol(255, 255, 255); }

// no key held or reported, no mouse button held, and none held in the
// command of the frame before
inline void dk_release_input()
{
    for (int k = 0; k < KEY_MAX; k++)
        key[k] = 0;
    std::memset(keysw, 0, sizeof keysw);
    player_last_cmd = PlayCmd{};
    mouse_b = 0;
}

// Puts the shared world back to a known, quiet state whatever an earlier
// test left: no keys or buttons held, strokes and text drawn exactly in
// black, and every per-map and per-play part of the world begun afresh as a
// mission load and a start of play begin them -- a flat cave (floor 600,
// open sky) with the camera at its start, every table empty, the start at
// (100, 300) and the goal far away -- both pages white, and the page shown
// unscaled.  The aircraft's outline and place are the caller's to set up.
inline void dk_reset_world()
{
    dk_test_allegro();
    dk_release_input();
    PAGE_VIEW = page_view_window(1); // the mouse reads page points as they are
    drelk_error = 1;
    drelk_text_error = 1;
    drelk_grafitti = 0;
    world_start(WORLD, WORLD_MAP | WORLD_PLAY);
    // the weapon prices outlive a play (the player's choice): 0 as the
    // program starts
    player.MGUN_PERCENTAGE = player.BOMB_PERCENTAGE = 0;
    kill_all_GNMEs(); // as a mission load does
    clear_to_color(BACKBUFFER, dk_white());
    clear_to_color(BACKBUFFER2, dk_white());
}

// A scratch folder of a test's own under /tmp: made and made the working
// folder by enter, left and removed with all in it by leave.
struct DkScratch
{
    std::filesystem::path before, dir;
    // "" or why it could not be made
    std::string enter(const char *prefix)
    {
        before = std::filesystem::current_path();
        std::string tmpl = std::string("/tmp/") + prefix + "XXXXXX";
        if (!mkdtemp(&tmpl[0]))
            return std::string("mkdtemp: ") + strerror(errno);
        dir = tmpl;
        std::filesystem::current_path(dir);
        return "";
    }
    void leave()
    {
        if (dir.empty())
            return;
        std::error_code ec;
        std::filesystem::current_path(before, ec);
        std::filesystem::remove_all(dir, ec);
        dir.clear();
    }
};

// A folder of a test's own inside the working folder, emptied and made
// the working folder by enter (the scans of the menu read the working
// folder); leave goes back and keeps it, to be looked at.
struct DkOwnFolder
{
    std::filesystem::path before;
    void enter(const std::string &name)
    {
        before = std::filesystem::current_path();
        std::filesystem::remove_all(name);
        std::filesystem::create_directories(name);
        std::filesystem::current_path(name);
    }
    void leave()
    {
        if (!before.empty())
            std::filesystem::current_path(before);
        before.clear();
    }
};

// The pages' waits taken away: a briefing's key comes at once (K, unless
// the test gives another source, such as none) and a page wipes in at
// once, in steps of 5.  take in SetUp, give_back in TearDown.
inline int dk_key_k() { return KEY_K; }
inline int dk_no_key() { return 0; }
inline void dk_wipe_at_once() { clear_line_X = 0; }
struct DkQuickPages
{
    int (*game_keys)(void) = nullptr;
    void take(int (*keys)(void) = dk_key_k)
    {
        game_keys = briefing_key_waiting;
        briefing_key_waiting = keys;
        page_pass_hook = dk_wipe_at_once;
        clear_step = 5;
    }
    void give_back()
    {
        briefing_key_waiting = game_keys;
        page_pass_hook = nullptr;
    }
};

// Play of the shipped Doodle mission begun as a recording begins it (the
// working folder is the source's data folder): r is the recording's start,
// with the map's CRC, the seed and the shipped drawing settings; the
// mission is loaded and play begun.  "" or why it could not begin.
inline std::string dk_begin_doodle(uint32_t seed, Replay &r)
{
    r = Replay();
    r.mission = "Maps/Doodle/";
    r.seed = seed;
    r.grey_step = 64;
    r.stroke_jitter = 5;
    r.text_jitter = 2;
    std::string why;
    if (file_crc32(r.mission + "map.zkm", &r.map_crc, &why) != 0 || replay_begin(r, &why) != 0)
        return why.empty() ? "cannot begin" : why;
    play_begin();
    return "";
}

// every byte of every global of the world table but those named: what a
// write past the end of one table would change in its neighbours
inline std::vector<unsigned char> dk_world_bytes_except(std::initializer_list<std::string> names)
{
    std::vector<unsigned char> bytes;
    for (const WorldTable *t : {&WORLD_CORE, &WORLD})
        for (int i = 0; i < t->count; i++)
        {
            const WorldPart &p = t->part[i];
            if (!p.at || std::find(names.begin(), names.end(), p.name) != names.end())
                continue;
            bytes.insert(bytes.end(), (unsigned char *)p.at, (unsigned char *)p.at + p.size);
        }
    return bytes;
}

// number of pixels of bmp inside the rectangle that are not colour c
inline int dk_count_not(BITMAP *bmp, int c, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1)
{
    if (x1 < 0) x1 = bmp->w - 1;
    if (y1 < 0) y1 = bmp->h - 1;
    int n = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            if (getpixel(bmp, x, y) != c)
                n++;
    return n;
}

// sets (or, for a null value, unsets) an environment variable for the life
// of the object, and puts the old value back
struct DkEnv
{
    std::string name, old;
    bool had;
    DkEnv(const char *n, const char *value) : name(n)
    {
        const char *v = std::getenv(n);
        had = v != nullptr;
        old = v ? v : "";
        if (value)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    ~DkEnv()
    {
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    DkEnv(const DkEnv &) = delete;
    DkEnv &operator=(const DkEnv &) = delete;
};

// writes text to a file below the test's working folder, making folders
inline void dk_write_file(const std::string &path, const std::string &text)
{
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent);
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// a click on (x, y) of a page that frame() draws: a frame with the left
// button up, then one with it held, and the button let go
template <class Frame> void dk_click(int x, int y, Frame frame)
{
    mouse_x = x;
    mouse_y = y;
    mouse_b = 0;
    frame();
    mouse_b = 1;
    frame();
    mouse_b = 0;
}

// the whole of a file as text; "" when it cannot be read
inline std::string dk_read_text(const std::string &path)
{
    std::string text;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    std::fclose(f);
    return text;
}

// the whole of a file's bytes; empty when it cannot be read
inline std::string dk_slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

#endif
