// editor.cpp -- the level editor's program entry: start-up, the two title
// screens, the paced frame loop and shutdown.
//
//     editor [--window] [PATH]
//     editor --version
//
// edits the map file PATH, opening straight on the editing page.  Without
// one it shows its two title screens first and edits the default map:
// "map.zkm" of the data folder, or, when the data folder is an installed
// one (never written), the user's own copy in $XDG_DATA_HOME/davovaz, made
// from the shipped map the first time; the header names the file edited.
// The editor asks for the full screen and takes a window when
// that is refused; --window asks for the window at once.
#include <allegro.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "dkversion.h"
#include "drawing/drelkdraw.h"
#include "editor/editor_fly.h"
#include "editor/editor_frame.h"
#include "editor/editor_modes.h"
#include "editor/editor_palette.h"
#include "editor/editor_view.h"
#include "maps/cavedata.h"
#include "platform/alfont.h"
#include "platform/sys.h"
#include "platform/sysmessage.h"
#include "platform/sysclock.h"
#include "platform/sysfolders.h"
#include "tevent.h"
#include "wiredata/wiredata.h"

#define LOGO_SHAPES 10
#define MEMORIAL_LINE "In memory of the afternoons we drew caves on paper"

static Shape logos[LOGO_SHAPES];

/*
==============================================================================

START-UP AND SHUTDOWN

==============================================================================
*/

struct EditorArgs
{
    bool window = false;
    bool named = false;            // a path was given
    std::string path = "map.zkm";  // where the map is read and written
    std::string shown = "map.zkm"; // as the user named it
};

static const char *const EDITOR_USAGE =
    "Usage: davovaz-editor [--window] [PATH]\n"
    "The Davovaz level editor: edits the map file PATH (map.zkm in the data folder by default).\n"
    "  --window      open in a window rather than the full screen\n"
    "  --version     print the version and exit\n"
    "  --help, -h    print this and exit\n";

static void usage_exit(const char *why)
{
    fprintf(stderr, "davovaz-editor: %s\n%s", why, EDITOR_USAGE);
    exit(2);
}

// a map named on the command line is relative to the folder the editor was
// started in, not to the data folder it moves to
static EditorArgs read_args(int argc, char **argv)
{
    EditorArgs a;
    bool &named = a.named;
    for (int i = 1; i < argc; i++)
    {
        std::string arg = argv[i];
        if (arg == "--window")
            a.window = true;
        else if (arg == "--help" || arg == "-h")
        {
            printf("%s", EDITOR_USAGE);
            exit(0);
        }
        else if (arg == "--version")
        {
            printf("davovaz-editor %s\n", DK_VERSION);
            exit(0);
        }
        else if (!arg.empty() && arg[0] == '-')
            usage_exit(("Unknown option " + arg).c_str());
        else if (named)
            usage_exit("Only one map can be edited at a time.");
        else
        {
            named = true;
            a.shown = arg;
            a.path = arg;
            char cwd[4096];
            if (arg[0] != '/' && getcwd(cwd, sizeof cwd))
                a.path = std::string(cwd) + "/" + arg;
        }
    }
    return a;
}

static void find_data()
{
    char why[4096];
    if (sys_find_data("fonts/test.ttf", why, sizeof why) != 0)
    {
        fprintf(stderr, "davovaz-editor: %s\n", why);
        exit(-1);
    }
}

static void init(bool window)
{
    CURRENT_TEVENT = 0;
    SELECTED_WAYPOINT = 0;
    ENNB = 0;
    srand((unsigned)time(nullptr));

    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0)
    {
        // no X display to talk to: no message box either
        fprintf(stderr, "davovaz-editor: cannot start the graphics library%s%s\n",
                allegro_error[0] ? ": " : getenv("DISPLAY") ? "" : ": DISPLAY is not set", allegro_error);
        exit(-1);
    }
    sys_message_install("davovaz-editor");
    set_color_depth(8);
    bool shown = !window && screen_switch(true, WINDOW_SCALE);
    if (!shown && !screen_switch(false, WINDOW_SCALE))
    {
        allegro_message("%s\n", allegro_error);
        exit(-1);
    }
    set_window_title("Davovaz Editor");
    sys_watch_close_button();

    alfont_init();
    install_timer();
    install_keyboard();
    screen_watch_keys(); // F11 and Alt+Enter, before anything reads a key
    install_mouse();
    kill_all_GNMEs_editor();
    deactivate_tevents();
}

static void deinit()
{
    clear_keybuf();
    alfont_exit();
}

/*
==============================================================================

TITLE SCREENS

Two screens, each uncovered by the pencil wipe; any key or button skips
both (title_skip_wanted), and the mode stays the one the editor starts in.

==============================================================================
*/

static void show(BITMAP *page)
{
    screen_take_toggle(); // before the pointer is hidden from the screen
    scare_mouse();
    blit_page(page);
    unscare_mouse();
}

static void editor_credits(BITMAP *page)
{
    drelk_text(page, testfont, " Davovaz Editor ", SCREEN_W_PX / 3, SCREEN_H_PX - 500);
    drelk_text(page, testfont, "(L) Desenvolvido em um dia 19 ;)", SCREEN_W_PX / 5, SCREEN_H_PX - 400);
    drelk_text(page, testfont, "Coded By Tesmar", SCREEN_W_PX / 3, SCREEN_H_PX - 100);
}

static void contest_credits(BITMAP *page)
{
    drelk_text(page, testfont, "Zodezov Edudu", SCREEN_W_PX / 3, SCREEN_H_PX - 500);
    drelk_text(page, testfont, "1st Allegro Contest Varnicon", SCREEN_W_PX / 4, SCREEN_H_PX - 400);
    drelk_text(page, testfont, MEMORIAL_LINE, SCREEN_W_PX / 4, SCREEN_H_PX - 100);
}

// true when skipped
static bool intro(BITMAP *edit, BITMAP *credits)
{
    int white = makecol(255, 255, 255);
    long t0 = (long)time(nullptr) + 1;

    while (!title_skip_wanted())
    {
        pace_frame();
        clear_to_color(edit, white);
        clear_to_color(credits, white);
        for (const Shape &s : logos)
            drelk_shape_inv(credits, s, SCREEN_W_PX / 2, SCREEN_H_PX / 2);
        drelk_text(credits, testfont, "Quorvex Presents", SCREEN_W_PX / 3, SCREEN_H_PX - 100);
        if ((long)time(nullptr) > t0)
        {
            editor_credits(edit);
            if (drelk_clear(credits, edit))
                break;
        }
        show(credits);
    }

    while (!title_skip_wanted())
    {
        pace_frame();
        clear_to_color(edit, white);
        clear_to_color(credits, white);
        editor_credits(edit);
        contest_credits(credits);
        if (drelk_clear(edit, credits))
            return false;
        show(edit);
    }
    title_skipped();
    return true;
}

/*
==============================================================================

PROGRAM ENTRY

==============================================================================
*/

int main(int argc, char **argv)
{
    EditorArgs args = read_args(argc, argv);
    // before any window: a loop of links would open as a new map whose save
    // replaces the link, a named pipe would hold the start
    if (args.named)
    {
        std::string why = editor_map_refusal(args.path);
        if (!why.empty())
        {
            fprintf(stderr, "davovaz-editor: cannot edit %s: %s\n", args.shown.c_str(), why.c_str());
            exit(1);
        }
    }
    EDITOR_GAME = game_beside_editor(); // F5 flies the map in it
    find_data();
    std::string copy_fault;
    if (!args.named)
    {
        args.path = editor_default_map(&copy_fault);
        args.shown = args.path == DEFAULT_MAP ? args.path : sys_home_short(args.path);
    }
    // what a killed save left beside our files and beside the map
    size_t slash = args.path.rfind('/');
    sys_clear_user_leftovers(slash == std::string::npos ? "." : args.path.substr(0, slash + 1));
    init(args.window);
    if (!copy_fault.empty())
        sys_say_once(copy_fault);

    create_pages();
    BITMAP *edit = BACKBUFFER;
    BITMAP *credits = BACKBUFFER2;
    enable_hardware_cursor();
    show_mouse(screen);

    Set_Ground_Level(600);
    drelk_grafitti = 64;
    drelk_error = 5;
    drelk_text_error = 2;
    drelk_curv = -0.05;
    SELECTED_MODE = MODE_LINE;

    if (load_fonts() != 0)
    {
        allegro_message("Cannot load the font fonts/test.ttf: the editor needs it to draw its text.\n");
        exit(-1);
    }
    testfont = DKFONT;
    load_all_gnmes();
    for (int i = 0; i < LOGO_SHAPES; i++)
        Load_Shape(logos[i], "logo" + std::to_string(i + 1));

    clear_line_X = SCREEN_W_PX;
    clear_step = 10;
    TEMPO = sys_clock_ms();
    // a map named on the command line is opened straight away
    bool skipped = args.named || intro(edit, credits);
    editor_open(args.path, args.shown); // its status line follows the intro

    // after the title screens the editor uncovers itself from the right
    clear_step = 20;
    bool fading = !skipped;
    int white = makecol(255, 255, 255);
    for (;;)
    {
        pace_frame();
        if (!editor_frame(edit))
            break;
        if (fading)
        {
            clear_to_color(credits, white);
            contest_credits(credits);
            if (drelk_clear(credits, edit))
                fading = false;
            show(credits);
        }
        else
            show(edit);
    }

    deinit();
    return 0;
}
END_OF_MAIN()
