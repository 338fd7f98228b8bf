// editor_fly.cpp -- F5: the map flown in the game.
#include "editor/editor_fly.h"

#include "editor/editor_modes.h"
#include "maps/cavedata.h"
#include "platform/dkfile.h"
#include "platform/sysproc.h"

// F5 saves the map as it stands into a fresh scratch folder and starts the game beside the editor
// on it with --fly. game_pid holds the running child, -1 when none, and flying() reads it.
// fly_poll checks whether that child has ended; when it has, it clears game_pid, removes the
// scratch map and folder, and reports the result. A start that fails at any step removes whatever
// scratch it made before reporting.
std::string EDITOR_GAME;

static long game_pid = -1;
static std::string scratch_folder, scratch_map;

std::string game_beside_editor()
{
    return sys_program_beside({"davovaz", "game"});
}

const std::string &fly_scratch_path()
{
    return scratch_map;
}

static void remove_scratch()
{
    dk_remove(scratch_map);
    dk_remove(scratch_folder); // empty now: remove() takes an empty folder
}

bool fly_start()
{
    // A second F5 during a flight starts no second game and still counts as started.
    if (flying())
        return true;
    if (EDITOR_GAME.empty())
    {
        editor_say_failure("Cannot fly the map: no game program (davovaz or game) beside the editor");
        return false;
    }
    std::string why;
    scratch_folder = sys_new_scratch_folder("davovaz-flight-", &why);
    if (scratch_folder.empty())
    {
        editor_say_failure("Cannot fly the map: " + why);
        return false;
    }
    scratch_map = scratch_folder + "/map.zkm";
    if (save_map_file(scratch_map, &why) != 0)
    {
        remove_scratch();
        editor_say_failure("Cannot fly the map: " + why);
        return false;
    }
    game_pid = sys_spawn(EDITOR_GAME, {EDITOR_GAME, "--fly", scratch_map}, &why);
    if (game_pid < 0)
    {
        remove_scratch();
        editor_say_failure("Cannot start the game " + EDITOR_GAME + ": " + why);
        return false;
    }
    return true;
}

bool flying()
{
    return game_pid >= 0;
}

bool fly_poll()
{
    if (!flying())
        return false;
    int status = 0;
    int ended = sys_child_ended(game_pid, &status);
    // 0 means the game still runs; a negative answer is reported like status 0, as a plain return.
    if (ended == 0)
        return false;
    game_pid = -1;
    remove_scratch();
    if (ended < 0 || status == 0)
        editor_say("Back from the flight");
    else
        editor_say_failure("The game ended with status " + std::to_string(status) + " (its messages are on the terminal)");
    return true;
}
