// gamemain.cpp -- configuration, start-up and shutdown, the paced loop of
// play, and the recording and replaying of missions.
#include "game/gamemain.h"

#include <allegro.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "dkversion.h"
#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "game/camp.h"
#include "game/config.h"
#include "game/dksfx.h"
#include "game/gameframe.h"
#include "game/GameMenu.h"
#include "game/gamepad.h"
#include "game/nmeupdate.h"
#include "game/pause.h"
#include "game/player.h"
#include "game/progress.h"
#include "game/replay.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/alfont.h"
#include "platform/dkfile.h"
#include "platform/sys.h"
#include "platform/sysmessage.h"
#include "platform/sysclock.h"
#include "platform/sysfolders.h"
#include "radio/radio.h"
#include "wiredata/wiredata.h"

#define FAREWELL_MS 2500

static const char *const RESOLUTION_MESSAGE =
    "Davovaz resolution is fixed at 1024x768, =P \n Try changing screen modes on config.ini "
    "(try FULLSCREEN 0 ) -Tesmar";

int read_config(FILE *f, std::string *clamped)
{
    // a missing file reads as empty lines: every value 0, or 1 for the
    // jitters (their ranges are divisors)
    auto next = [f]() { return f ? read_uncommented(f) : std::string(); };
    std::string out;

    int screen_mode = line_int(next()); // one that opens no screen is refused
    drelk_grafitti = config_value(next(), 0, 0, GREY_STEP_MOST, "grey step", &out);
    drelk_error = config_value(next(), 1, 1, STROKE_JITTER_MOST, "stroke jitter", &out);
    drelk_text_error = config_value(next(), 1, 1, TEXT_JITTER_MOST, "text jitter", &out);
    drelk_curv = -0.05;
    // the station table holds MAX_STATIONS entries
    MAX_URL = config_value(next(), 0, 0, MAX_STATIONS, "number of radio stations", &out);

    for (int i = 0; i < MAX_URL; i++)
        copy_text(URLS[i], URL_CHARS, next());
    // after the stations: the window scale, the volumes, the play keys
    read_added_settings(f, &out);
    CONFIG_SCREEN_MODE = screen_mode;
    if (clamped)
        *clamped = out;
    return screen_mode;
}

std::string config_path(std::string *fault)
{
    if (fault)
        fault->clear();
    std::string folder = sys_config_folder();
    if (folder.empty())
        return "config.ini";
    std::string mine = folder + "/config.ini";
    std::string why;
    switch (sys_user_entry(mine, false, &why))
    {
    case USER_THERE:
        // an empty or binary file would open a blank full screen with
        // every value 0: it is no settings file
        if (config_file_usable(mine, &why))
            return mine;
        if (fault)
            *fault = "Cannot use your settings " + sys_home_short(mine) + ": " + why +
                     ". The shipped settings are used.";
        return "config.ini";
    case USER_FAULTY:
        if (fault)
            *fault = "Cannot read your settings " + sys_home_short(mine) + ": " + why +
                     ". The shipped settings are used.";
        return "config.ini";
    case USER_ABSENT: break;
    }
    return "config.ini";
}

int load_config(const std::string &path, std::string *clamped)
{
    // read only: nothing is written, and a file its reader may not write
    // (an installed one) must still give its settings
    FILE *f = dk_fopen(path, "r");
    std::string out;
    int screen_mode = read_config(f, &out);
    if (f)
        fclose(f);
    if (clamped)
        *clamped = out.empty() ? "" : "Settings in " + sys_home_short(path) +
                                          " outside the ranges of the settings page are brought within them: " + out +
                                          ".";
    return screen_mode;
}

int screen_mode_driver(int screen_mode)
{
    switch (screen_mode)
    {
    case 0: return GFX_AUTODETECT_FULLSCREEN;
    case 1: return GFX_AUTODETECT_WINDOWED;
    case 2: return GFX_XWINDOWS;           // plain windowed X11
    case 3: return GFX_XWINDOWS_FULLSCREEN; // X11 full screen
    case 4: return GFX_AUTODETECT_FULLSCREEN; // any full screen
    default: return -1;
    }
}

bool screen_mode_full(int screen_mode)
{
    return screen_mode == 0 || screen_mode == 3 || screen_mode == 4;
}

// a refused screen: the library's reason, then ours, then leave at once
static void screen_refused(int screen_mode)
{
    if (screen_mode_driver(screen_mode) == -1)
        uszprintf(allegro_error, ALLEGRO_ERROR_SIZE, "Screen mode %d is not one of 0 to 4", screen_mode);
    allegro_message("%s\n", allegro_error);
    allegro_message("%s\n", RESOLUTION_MESSAGE);
    exit(-1);
}

// no system driver at all (no X display to talk to): there is no message
// box either, so the texts go to the terminal, the settings' fault first
static void no_system(const std::string &fault)
{
    if (!fault.empty())
        fprintf(stderr, "davovaz: %s\n", fault.c_str());
    const char *why = allegro_error[0]  ? allegro_error
                      : getenv("DISPLAY") ? "Cannot start the graphics library"
                                          : "Cannot start the graphics library: DISPLAY is not set";
    fprintf(stderr, "davovaz: %s\n%s\n", why, RESOLUTION_MESSAGE);
    exit(-1);
}

void init()
{
    std::string fault, clamped;
    int screen_mode = load_config(config_path(&fault), &clamped);
    if (!clamped.empty())
        fault += (fault.empty() ? "" : "\n") + clamped;
    Settings read = settings_now(); // a save writes only what changes from them
    config_note_kept(&read);
    initmap();
    srand((unsigned)sys_calendar_seconds());

    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0)
        no_system(fault);
    sys_message_install("davovaz");
    // the settings' fault, now that there can be a box, before the screen
    // the shipped settings ask for
    if (!fault.empty())
        sys_say_once(fault);
    set_color_depth(8);
    if (screen_mode_driver(screen_mode) == -1 || !screen_switch(screen_mode_full(screen_mode), WINDOW_SCALE))
        screen_refused(screen_mode);
    set_window_title("Davovaz");
    sys_watch_close_button();

    install_timer();
    install_keyboard();
    screen_watch_keys(); // F11 and Alt+Enter, before anything reads a key
    pause_watch_keys();  // P, after them
    screen_watch_focus();
    install_mouse();
    menu_watch_mouse();
    pad_install(); // none is no fault
    alfont_init();
    kill_all_GNMEs();
    dksfxinit();
    radio_start(); // on the sound the effects installed
    IN_CAMPAIGN = false;
    // the wreck-height box of End is a debugging aid, off in normal play
    const char *debug = getenv("DAVOVAZ_DEBUG_WRECKS");
    GNME_DEBUG_BOX = debug && *debug && *debug != '0';
}

void deinit()
{
    clear_keybuf();
    radio_shutdown();
    alfont_exit();
}

// The loop of play, one turn a paced frame: a frame of play on this
// frame's command, taken once (a recording, rec when given, holds exactly
// what the frame played), or the paused page.  Ends with play.
static void play_loop(std::vector<uint16_t> *rec = nullptr)
{
    play_begin();
    while (!sys_close_requested)
    {
        pace_frame();
        BITMAP *page = play_turn(rec);
        if (!page)
            break;
        show_page(page);
    }
    PLAY_PAUSED = false;
}

// started outside the data folder: find it and run there, or say where
// we looked and stop
static void find_data()
{
    char why[4096];
    if (sys_find_data("fonts/test.ttf", why, sizeof why) != 0)
    {
        fprintf(stderr, "davovaz: %s\n", why);
        exit(-1);
    }
}

void farewell()
{
    // the exit sound plays out through a 2.5 s wait
    dksfx_play(EXITSFX, 128, 128, 1000, 0);
    TEMPO = sys_clock_ms() / CLOCKS_PER_MSEC + FAREWELL_MS;
    while (sys_clock_ms() / CLOCKS_PER_MSEC < TEMPO)
        rest(1);
}

std::string mission_name(const std::string &given, const std::filesystem::path &started, std::string *why)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    *why = "is not a mission folder (with a map.zkm) inside the data folder or your own folder";
    fs::path p = content_folder(given + "/");
    if (!fs::is_directory(p, ec))
        p = started / given;
    if (!fs::is_regular_file(p / "map.zkm", ec))
        return "";
    fs::path folder = fs::canonical(p, ec);
    std::string user = sys_data_folder();
    for (fs::path base : {fs::path(user), fs::current_path(ec)})
    {
        if (base.empty() || !fs::is_directory(base, ec))
            continue;
        fs::path rel = fs::relative(folder, fs::canonical(base, ec), ec);
        std::string name = rel.generic_string() + "/";
        if (ec || !replay_folder_ok(name))
            continue;
        if (!fs::equivalent(content_folder(name), folder, ec))
        {
            *why = "is a shipped mission whose name, " + name + ", leads to your own folder of that name";
            return "";
        }
        return name;
    }
    return "";
}

static void start_program()
{
    INTRO_PLAYED = false;
    CAMERA_TARGET = 0;
    init();
    create_pages();
    Load_Ship(player, "capsule");
    load_map();
    if (load_fonts() != 0)
    {
        allegro_message("Cannot load the font fonts/test.ttf: the game needs it to draw its text.\n");
        exit(-1);
    }
    CLOCKS_PER_MSEC = 1;
    TEMPO = sys_clock_ms() / CLOCKS_PER_MSEC;
    // the page wipe, as the title screens leave it (a recorded mission
    // starts without them)
    clear_line_X = SCREEN_W_PX;
    clear_step = 5;
}

// game --record FILE MISSION_FOLDER: the briefing, one mission recorded
// from its first frame to its last, the debriefing
static int record_mission(const std::string &file, const std::string &given,
                          const std::filesystem::path &started)
{
    std::string why;
    std::string name = mission_name(given, started, &why);
    if (name.empty())
    {
        fprintf(stderr, "davovaz: %s %s\n", given.c_str(), why.c_str());
        return 2;
    }
    // refused now rather than after the whole mission has been flown
    if (sys_installed_data_holds(file))
    {
        fprintf(stderr, "davovaz: cannot write the replay %s: it is inside the installed data folder %s, which is "
                        "never written to\n",
                file.c_str(), DATA_FOLDER);
        return 2;
    }
    Replay r;
    r.mission = name;
    std::string folder = content_folder(name);
    if (file_crc32(folder + "map.zkm", &r.map_crc, &why) != 0)
    {
        fprintf(stderr, "davovaz: the map of %s %s\n", folder.c_str(), why.c_str());
        return 1;
    }
    start_program();
    r.grey_step = drelk_grafitti;
    r.stroke_jitter = drelk_error;
    r.text_jitter = drelk_text_error;
    copy_text(MISSION_PATH, sizeof MISSION_PATH, folder);
    if (!Load_mission(BACKBUFFER2, BACKBUFFER, MISSION_PATH))
    {
        fprintf(stderr, "davovaz: the briefing was left with Escape: nothing recorded\n");
        deinit();
        return 1;
    }
    r.seed = (uint32_t)sys_calendar_seconds() ^ ((uint32_t)sys_clock_ms() << 16);
    play_start(r.seed);
    replay_take_prices(r);
    play_loop(&r.frames);
    ReplayOutcome o = replay_outcome();
    int status = 0;
    if (replay_save(file, r, &why) != 0)
    {
        fprintf(stderr, "davovaz: cannot write the replay %s: %s\n", file.c_str(), why.c_str());
        status = 1;
    }
    else
        printf("recorded %s: %s, %zu frames, %d objectives left\n", file.c_str(), replay_outcome_name(o),
               r.frames.size(), MISSION_COMPLETE);
    debrief(BACKBUFFER, BACKBUFFER2);
    deinit();
    return status;
}

// game --replay FILE: the recorded mission played again in the window,
// then its debriefing.  P pauses it as it pauses play; Escape leaves early.
static int replay_mission(const std::string &file)
{
    Replay r;
    std::string why;
    if (replay_load(file, r, &why) != 0)
    {
        fprintf(stderr, "davovaz: the replay %s is refused: %s\n", file.c_str(), why.c_str());
        return 1;
    }
    start_program();
    if (replay_begin(r, &why) != 0)
    {
        fprintf(stderr, "davovaz: the replay %s is refused: %s\n", file.c_str(), why.c_str());
        allegro_message("The replay is refused: %s\n", why.c_str());
        return 1;
    }
    size_t f = 0;
    play_begin();
    while (!sys_close_requested)
    {
        pace_frame();
        BITMAP *page = watch_turn(r.frames, &f);
        if (!page)
            break;
        show_page(page);
    }
    PLAY_PAUSED = false;
    ReplayOutcome o = replay_outcome();
    printf("replayed %s: %s, %zu frames, %d objectives left\n", file.c_str(), replay_outcome_name(o), f,
           MISSION_COMPLETE);
    fflush(stdout);
    debrief(BACKBUFFER, BACKBUFFER2);
    deinit();
    return 0;
}

// game --fly MAP: the map file flown at once in free flight, as key 2 of
// the menu flies the default map: no menu, no briefing, no debriefing.
// Play ends with Escape, the goal or the window's close button, and so
// does the program.  The map editor starts the game this way.
static int fly_map(const std::string &path)
{
    // the file is read and checked before any window opens
    std::vector<unsigned char> image;
    std::string why;
    if (read_map_file(path, image, &why) != 0)
    {
        fprintf(stderr, "davovaz: the map %s is refused: %s\n", path.c_str(), why.c_str());
        return 2;
    }
    start_program();
    kill_all_GNMEs();
    if (load_map_image(image.data(), image.size(), &why) != 0)
    {
        fprintf(stderr, "davovaz: the map %s is refused: %s\n", path.c_str(), why.c_str());
        deinit();
        return 2;
    }
    play_start((uint32_t)sys_calendar_seconds() ^ ((uint32_t)sys_clock_ms() << 16));
    play_loop();
    printf("flew %s: %s, %d objectives left\n", path.c_str(), replay_outcome_name(replay_outcome()),
           MISSION_COMPLETE);
    fflush(stdout);
    deinit();
    return 0;
}

static const char *const GAME_USAGE =
    "Usage: davovaz [--record FILE MISSION_FOLDER | --replay FILE | --fly MAP | --version | --help]\n"
    "Davovaz, a cave flight drawn in pencil.  Without options the game starts at its title.\n"
    "  --record FILE MISSION_FOLDER  play the mission and record it as the replay FILE\n"
    "  --replay FILE                 play the replay FILE again\n"
    "  --fly MAP                     fly the map file MAP at once, without the menu\n"
    "  --version                     print the version and exit\n"
    "  --help, -h                    print this and exit\n";

int game_main(int argc, char **argv)
{
    std::error_code ec;
    std::filesystem::path started = std::filesystem::current_path(ec);
    auto from_start = [&](const char *p) { return (started / p).string(); };
    bool recording = argc == 4 && !strcmp(argv[1], "--record");
    bool replaying = argc == 3 && !strcmp(argv[1], "--replay");
    bool flying = argc == 3 && !strcmp(argv[1], "--fly");
    if (argc == 2 && !strcmp(argv[1], "--version"))
    {
        printf("davovaz %s\n", DK_VERSION);
        return 0;
    }
    if (argc == 2 && (!strcmp(argv[1], "--help") || !strcmp(argv[1], "-h")))
    {
        printf("%s", GAME_USAGE);
        return 0;
    }
    if (argc > 1 && !recording && !replaying && !flying)
    {
        fprintf(stderr, "davovaz: %s is not understood\n%s", argv[1], GAME_USAGE);
        return 2;
    }
    find_data();
    if (recording)
        return record_mission(from_start(argv[2]), argv[3], started);
    if (replaying)
        return replay_mission(from_start(argv[2]));
    if (flying)
        return fly_map(from_start(argv[2]));

    start_program();
    sys_clear_user_leftovers(""); // what a killed save left beside our files
    progress_load(PROGRESS);
    Main_Intro(0);
    while (MENUMODE != MENU_LEAVE)
    {
        // a mission of the lists is played as a recorded one: its best
        // run is kept as a replay.  The menu's own map (2 held) is no run.
        Replay run;
        bool listed = MENUMODE == MENU_PLAY && progress_run_begins(run);
        play_loop(listed ? &run.frames : nullptr);
        progress_run_ends(run, listed && mission_won());
        debrief(BACKBUFFER, BACKBUFFER2);
        Main_Intro(mission_outcome());
    }

    // the radio's debugging aid also tells how evenly the frames came
    const char *debug_radio = getenv("DAVOVAZ_DEBUG_RADIO");
    if (debug_radio && *debug_radio && *debug_radio != '0')
    {
        long long longest;
        long periods;
        sys_frame_periods(&longest, &periods);
        fprintf(stderr, "frames: %ld periods, longest %lld us\n", periods, longest);
    }

    farewell();
    deinit();
    return 0;
}
