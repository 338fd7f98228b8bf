// editor_mission.cpp -- the map saved as a new mission of the user's own.
#include "editor/editor_mission.h"

#include <allegro.h>

#include <cstring>
#include <filesystem>

#include "drawing/drelkdraw.h"
#include "editor/editor_check.h"
#include "editor/editor_modes.h"
#include "keypress.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/alfont.h"
#include "platform/dkfile.h"
#include "platform/sysfolders.h"

namespace fs = std::filesystem;

/*
==============================================================================

THE FOLDER

==============================================================================
*/

std::string mission_name_refusal(const std::string &name)
{
    // Each rule is tried in turn and the reason of the first one broken is returned; "" means the
    // name can become a folder under Maps.
    if (name.empty())
        return "Type a name for the mission";
    // The limit counts bytes, so a name of characters outside ASCII reaches it sooner than its
    // character count suggests.
    if (name.size() > MISSION_NAME_BYTES)
        return "A mission's name holds at most " + std::to_string(MISSION_NAME_BYTES) + " bytes";
    // Besides hidden names, this refuses "." and "..", which would name the Maps folder itself or
    // its parent.
    if (name[0] == '.')
        return "A mission's name may not begin with a dot";
    if (name.front() == ' ' || name.back() == ' ')
        return "A mission's name may not begin or end with a space";
    // Read as unsigned, the bytes of UTF-8 characters are all 128 or more and pass; only control
    // bytes and DEL are refused.
    for (unsigned char c : name)
    {
        if (c < 32 || c == 127)
            return "A mission's name holds printable characters only";
        // Joined to the Maps path, a name holding one of these could reach beyond a single folder
        // of its own.
        if (c == '/' || c == '\\' || c == ':')
            return "A mission's name may not hold /, \\ or :";
    }
    return "";
}

// the two texts: the first line is the game's comment, the next ones the
// rows it shows
static std::string briefing(const std::string &name)
{
    // Only live targets count: with three of them the goal row reads "Destroy the 3 objectives,
    // then fly into the goal circle."
    int objectives = 0;
    for (int i = 0; i < MAX_GNMES; i++)
        objectives += GROUND_NMES[i].alive && GROUND_NMES[i].istarget;
    std::string goal = objectives == 0 ? "Fly through the cave into the goal circle."
                       : objectives == 1
                           ? "Destroy the objective, then fly into the goal circle."
                           : "Destroy the " + std::to_string(objectives) + " objectives, then fly into the goal circle.";
    // The name is the first row shown, an empty row follows, then the goal.
    return "// " + name + ": the briefing.  One line a row; rows 0 to 13 show.\n" + name + "\n\n" + goal + "\n";
}

static std::string debriefing(const std::string &name)
{
    return "// " + name + ": the debriefing.  One line a row; rows 0 to 13 show.\n" + name +
           ": DONE\n\nThe mission is flown.\n";
}

static int write_text(const std::string &path, const std::string &text, std::string *why)
{
    return dk_write_replace(path, text.data(), text.size(), why);
}

// Gives "" unless the data folder is known, the name passes the refusal checks, and the folder
// exists with a regular map.zkm inside; checking the name first keeps paths such as "a/../b" out.
std::string user_mission_folder(const std::string &name)
{
    std::string user = sys_data_folder();
    if (user.empty() || !mission_name_refusal(name).empty())
        return "";
    std::string folder = user + "/Maps/" + name;
    std::error_code ec;
    return fs::is_directory(folder, ec) && fs::is_regular_file(folder + "/map.zkm", ec) ? folder : "";
}

// mission_offered falls back on this name while its folder still holds a map.
static std::string made_last; // the mission last made or updated in this run

// Only map.zkm is written again; the briefing and debriefing stay as they were, and on failure why
// holds save_map_file's reason.
int update_mission(const std::string &name, std::string *where, std::string *why)
{
    std::string folder = user_mission_folder(name);
    if (folder.empty())
    {
        *why = "No mission of yours is named " + name;
        return -1;
    }
    if (save_map_file(folder + "/map.zkm", why) != 0)
        return -1;
    made_last = name;
    *where = folder;
    return 0;
}

std::string mission_offered(const std::string &map_path)
{
    std::error_code ec;
    // Resolving links and ".." lets a map opened by another path still be matched with its mission
    // folder.
    fs::path p = fs::weakly_canonical(map_path, ec);
    if (!ec && p.filename() == "map.zkm")
    {
        std::string name = p.parent_path().filename().string();
        std::string folder = user_mission_folder(name);
        // Comparing the files themselves means a map.zkm elsewhere in a folder of the same name is
        // not taken for the user's mission.
        if (!folder.empty() && fs::equivalent(folder + "/map.zkm", p, ec))
            return name;
    }
    return user_mission_folder(made_last).empty() ? "" : made_last;
}

int save_as_mission(const std::string &name, std::string *where, std::string *why)
{
    std::string refusal = mission_name_refusal(name);
    if (!refusal.empty())
    {
        *why = refusal;
        return -1;
    }
    std::string user = sys_data_folder();
    if (user.empty())
    {
        *why = "No home folder is known for your missions";
        return -1;
    }
    std::string maps = user + "/Maps";
    std::string folder = maps + "/" + name;
    std::error_code ec;
    // The symlink status counts a link to nothing as taken, and a mission of that name in the Maps
    // folder beside the game is refused too.
    if (fs::exists(fs::symlink_status(folder, ec)) || fs::exists(fs::symlink_status("Maps/" + name, ec)))
    {
        *why = "A mission named " + name + " exists already";
        return -1;
    }
    if (sys_make_folders(maps, why) != 0)
        return -1;
    // made here, so that two editors cannot both take the name
    if (!fs::create_directory(folder, ec))
    {
        *why = "Cannot make " + sys_home_short(folder) + ": " + (ec ? ec.message() : "it exists already");
        return -1;
    }
    // The map is written first, then the two texts; any failure removes the whole folder so no
    // half-made mission is left, and the short-circuit keeps the first failure's reason in why.
    if (save_map_file(folder + "/map.zkm", why) != 0 || write_text(folder + "/mission.bri", briefing(name), why) != 0 ||
        write_text(folder + "/mission.dbri", debriefing(name), why) != 0)
    {
        fs::remove_all(folder, ec);
        return -1;
    }
    *where = folder;
    made_last = name;
    return 0;
}

/*
==============================================================================

TYPING THE NAME

==============================================================================
*/

#define BOX_X0 142
#define BOX_X1 (SCREEN_W_PX - 142)
#define BOX_Y0 200
#define BOX_Y1 430
// a typed name may run past the limit so that the box can say so
#define NAME_TYPED_MAX 64

static bool naming;
// One byte more than the longest typed name, for the terminating zero.
static char typed[NAME_TYPED_MAX + 1];
static std::string said; // why the last Enter was refused
// Any key other than Enter clears this, so a changed name must be confirmed with two Enters again.
static std::string update_offered; // the user's mission a second Enter updates

bool mission_naming()
{
    return naming;
}

void mission_begin(const std::string &name)
{
    naming = true;
    typed[0] = 0;
    // A name too long for the buffer starts the box empty instead of cut short.
    if (name.size() <= NAME_TYPED_MAX)
        std::memcpy(typed, name.c_str(), name.size() + 1);
    said.clear();
    update_offered.clear();
    // Keys already waiting would otherwise be typed into the name.
    clear_keybuf();
}

int mission_key(int ch, int scancode)
{
    if (!naming)
        return TYPING_ENDED;
    if (scancode == KEY_ESC || ch == 27)
    {
        naming = false;
        keys_settling = true;
        keysw[KEY_ESC] = true; // this Escape does not also ask to leave
        return TYPING_CANCELLED;
    }
    if (scancode == KEY_ENTER || scancode == KEY_ENTER_PAD || ch == '\r' || ch == '\n')
    {
        std::string where, why;
        // A second Enter on the same name updates; the first on a mission of the user's own only
        // offers it below.
        bool update = update_offered == typed;
        if (!update && !user_mission_folder(typed).empty())
        {
            // a mission of the user's own: offered, not refused
            update_offered = typed;
            said = std::string(typed) + " is a mission of yours: Enter again updates its map (its texts stay)";
            return TYPING_GOES_ON;
        }
        if ((update ? update_mission(typed, &where, &why) : save_as_mission(typed, &where, &why)) != 0)
        {
            said = why;
            return TYPING_GOES_ON;
        }
        naming = false;
        keys_settling = true;
        // The checks run after the save only to count the problems for the status line.
        int problems = editor_check_map();
        editor_say(std::string(update ? "Updated the mission " : "Saved as the mission ") + typed + " in " +
                   sys_home_short(where) +
                   (problems ? "; " + std::to_string(problems) + " problems (F7 lists them)" : ""));
        return TYPING_ENDED;
    }
    said.clear();
    update_offered.clear();
    if (scancode == KEY_BACKSPACE || ch == 8)
        utf8_drop_last(typed);
    else if (ch >= 32 && ch != 127 && !(ch >= 0xD800 && ch <= 0xDFFF) && ch <= 0x10FFFF)
        utf8_append(typed, NAME_TYPED_MAX, ch);
    return TYPING_GOES_ON;
}

void mission_read_keys()
{
    // without a keyboard (headless) the buffer is never filled
    if (!keyboard_driver)
        return;
    // Reading stops once Enter or Escape ends the naming, leaving later keys in the buffer for the
    // rest of the pass.
    while (naming && keypressed())
    {
        int scancode = 0;
        int ch = ureadkey(&scancode);
        mission_key(ch, scancode);
    }
}

void mission_draw(BITMAP *bmp)
{
    if (!naming)
        return;
    std::string folder = sys_home_short(sys_data_folder() + "/Maps/");
    std::string hint = said.empty() ? "Enter makes it in " + folder + ", Escape goes back" : said;
    // the hint or the refusal on as many lines as it needs, inside the box,
    // which grows to hold them
    int width = BOX_X1 - BOX_X0 - 40;
    int step = alfont_text_height(DKFONTSM);
    int rows = (int)drelk_wrap(DKFONTSM, hint, width).size() * step;
    // The box keeps its bottom at BOX_Y1 unless the hint needs more: with rows 60 and step 20,
    // 200+150+60+20+15 = 445 lies past 430, so 445 is used.
    int y1 = BOX_Y0 + 150 + rows + step + 15 > BOX_Y1 ? BOX_Y0 + 150 + rows + step + 15 : BOX_Y1;
    rectfill(bmp, BOX_X0, BOX_Y0, BOX_X1, y1, makecol(255, 255, 255));
    drelk_rectangles(bmp, BOX_X0, BOX_Y0, BOX_X1, y1, 3);
    center_drelk_text(bmp, testfont, "Save as a new mission", SCREEN_W_PX / 2, BOX_Y0 + 12);
    std::string line = "Name: " + std::string(typed) + "_";
    drelk_text(bmp, testfont, line.c_str(), BOX_X0 + 30, BOX_Y0 + 75);
    drelk_text_wrapped(bmp, DKFONTSM, hint, SCREEN_W_PX / 2, BOX_Y0 + 150, width, true);
    // The last line goes below the hint, at least 35 pixels below where it starts.
    center_drelk_text(bmp, DKFONTSM, "The game lists it under Single Mission", SCREEN_W_PX / 2,
                      BOX_Y0 + 150 + (rows > 35 ? rows : 35));
}
