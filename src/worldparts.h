// worldparts.h -- every global of the world state, once (world.h tells what
// the table is for and walks it).
//
//   CORE_PART(lifetime, global, start, sum)  a global of the core
//   GAME_PART(lifetime, global, start, sum)  a global of the game
//   CORE_HIDDEN(lifetime, name, bytes, take, give)
//                                             state without an address of
//                                             ours, copied out and back
//
// start is how the part's lifetime begins (0: every byte zero; world_kept:
// nothing, the part begins elsewhere), sum how the checksum reads it (0:
// its bytes as they are).  Within a lifetime the rows
// begin in this order: a start may read a part above it.
//
// No include guard: world.cpp includes it for the core's rows and
// game/gameworld.cpp for the game's, each with its own three macros.

/*
 * PER PROGRAM: set up at start-up, kept until the program ends
 */
// pages and fonts
CORE_PART(PROGRAM, BACKBUFFER, 0, 0)
CORE_PART(PROGRAM, BACKBUFFER2, 0, 0)
CORE_PART(PROGRAM, DKFONT, 0, 0)
CORE_PART(PROGRAM, DKFONTSM, 0, 0)
// the page on the screen: its view, window or full screen, the window's
// scale, a switch asked for by the keys, and the tests' stand-ins
CORE_PART(PROGRAM, PAGE_VIEW, world_kept, 0)
CORE_PART(PROGRAM, WINDOW_SCALE, world_kept, 0)
CORE_PART(PROGRAM, SCREEN_FULL, 0, 0)
CORE_PART(PROGRAM, SCREEN_OPEN, 0, 0)
CORE_PART(PROGRAM, screen_toggle_wanted, 0, 0)
CORE_PART(PROGRAM, screen_mode_hook, 0, 0)
CORE_PART(PROGRAM, screen_monitor_hook, 0, 0)
CORE_PART(PROGRAM, screen_message_hook, 0, 0)
CORE_PART(PROGRAM, screen_clock, world_kept, 0)
CORE_PART(PROGRAM, screen_focus_hook, 0, 0)
// the stroke settings of config.ini (a replay sets them from its file)
CORE_PART(PROGRAM, drelk_grafitti, 0, 0)
CORE_PART(PROGRAM, drelk_error, 0, 0)
CORE_PART(PROGRAM, drelk_text_error, 0, 0)
CORE_PART(PROGRAM, drelk_text_backing, 0, 0)
CORE_PART(PROGRAM, drelk_curv, 0, 0)
// the page wipe under way
CORE_PART(PROGRAM, clear_line_X, 0, 0)
CORE_PART(PROGRAM, clear_step, 0, 0)
// the label the editor has chosen
CORE_PART(PROGRAM, CURRENT_TEVENT, 0, 0)
// the key latch of the menu's and the editor's keys
CORE_PART(PROGRAM, keysw, 0, 0)
// the data folder found, and whether an install put it there
CORE_PART(PROGRAM, DATA_FOLDER, 0, 0)
CORE_PART(PROGRAM, DATA_INSTALLED, 0, 0)
// the tests' stand-in for flushing a saved file to the disk
CORE_PART(PROGRAM, dk_fsync_hook, 0, 0)
// the frame pacing and the window's close button
CORE_PART(PROGRAM, CLOCKS_PER_MSEC, 0, 0)
CORE_PART(PROGRAM, TEMPO, 0, 0)
CORE_PART(PROGRAM, OTEMPO, 0, 0)
CORE_PART(PROGRAM, sys_close_requested, 0, 0)
// the sound effects, and the tests' window on them
GAME_PART(PROGRAM, MGUNSFX, 0, 0)
GAME_PART(PROGRAM, FLAKSFX, 0, 0)
GAME_PART(PROGRAM, NTMODSFX, 0, 0)
GAME_PART(PROGRAM, RICOCHETSFX, 0, 0)
GAME_PART(PROGRAM, EXITSFX, 0, 0)
GAME_PART(PROGRAM, BOMBDROPSFX, 0, 0)
GAME_PART(PROGRAM, EXPLOSION, 0, 0)
GAME_PART(PROGRAM, FLAKEXSFX, 0, 0)
GAME_PART(PROGRAM, THRUSTSFX, 0, 0)
GAME_PART(PROGRAM, dksfx_play_hook, 0, 0)
// the effects volume and the screen mode of config.ini (settings, read at
// start-up), and the settings page
GAME_PART(PROGRAM, EFFECTS_VOLUME, world_kept, 0)
GAME_PART(PROGRAM, CONFIG_SCREEN_MODE, world_kept, 0)
GAME_PART(PROGRAM, SETTINGS_LINE, 0, 0)
GAME_PART(PROGRAM, SETTINGS_WAITING, 0, 0)
GAME_PART(PROGRAM, SETTINGS_UNKEPT, 0, 0)
GAME_PART(PROGRAM, SETTINGS_SAYS, 0, 0)
// the menu and the title screens
GAME_PART(PROGRAM, MENUMODE, 0, 0)
GAME_PART(PROGRAM, MENU_PAGE, 0, 0)
GAME_PART(PROGRAM, INTRO_PLAYED, 0, 0)
GAME_PART(PROGRAM, randx, 0, 0)
GAME_PART(PROGRAM, randy, 0, 0)
GAME_PART(PROGRAM, tdir, 0, 0)
GAME_PART(PROGRAM, BUTTONS_ARMED, 0, 0)
GAME_PART(PROGRAM, MENU_FOCUS, 0, 0)
GAME_PART(PROGRAM, MENU_TEXT, 0, 0)
GAME_PART(PROGRAM, MENU_TEXT_COUNT, 0, 0)
GAME_PART(PROGRAM, RESTART_ASKED, 0, 0)
GAME_PART(PROGRAM, title_clock, 0, 0)
// the pause: no part of the world, which stands still through it
GAME_PART(PROGRAM, PLAY_PAUSED, 0, 0)
// the mission under way, the campaign it belongs to, the lists found
GAME_PART(PROGRAM, BRIEFING, 0, 0)
GAME_PART(PROGRAM, DEBRIEFING, 0, 0)
GAME_PART(PROGRAM, MISSION_PATH, 0, 0)
GAME_PART(PROGRAM, IN_CAMPAIGN, 0, 0)
GAME_PART(PROGRAM, CAMPAIGN_PATH, 0, 0)
GAME_PART(PROGRAM, CAMPAIGN_MAPNB, 0, 0)
GAME_PART(PROGRAM, CAMPAIGN_CMAP, 0, 0)
GAME_PART(PROGRAM, MAPS, 0, 0)
GAME_PART(PROGRAM, MAPSNB, 0, 0)
GAME_PART(PROGRAM, MAPS_MINE, 0, 0)
GAME_PART(PROGRAM, CAMPAIGNS, 0, 0)
GAME_PART(PROGRAM, CAMPAIGNSNB, 0, 0)
GAME_PART(PROGRAM, CAMPAIGNS_MINE, 0, 0)
GAME_PART(PROGRAM, MAPS_LEFT_OUT, 0, 0)
GAME_PART(PROGRAM, CAMPAIGNS_LEFT_OUT, 0, 0)
GAME_PART(PROGRAM, CAMPAIGN_KEPT, 0, 0)
GAME_PART(PROGRAM, MISSION_NAME, 0, 0)
GAME_PART(PROGRAM, CAMPAIGN_NAME, 0, 0)
GAME_PART(PROGRAM, DEBRIEF_RESULT, 0, 0)
// the player's progress (read from the user's file at start-up) and what
// the lists show of it
GAME_PART(PROGRAM, PROGRESS, world_kept, 0)
GAME_PART(PROGRAM, PROGRESS_KEPT_BACK, 0, 0)
GAME_PART(PROGRAM, MAP_NOTES, 0, 0)
GAME_PART(PROGRAM, CAMPAIGN_NOTES, 0, 0)
GAME_PART(PROGRAM, briefing_key_waiting, 0, 0)
GAME_PART(PROGRAM, page_pass_hook, 0, 0)
// the gauges' text, and the wreck step's debugging box
GAME_PART(PROGRAM, sbuffer, 0, 0)
GAME_PART(PROGRAM, GNME_DEBUG_BOX, 0, 0)

/*
 * PER MAP: begun by every map load (a refused map leaves them so: the flat
 * cave with no labels, the aircraft's start and goal at either end)
 */
CORE_PART(MAP, GROUND, ground_flat, 0)
CORE_PART(MAP, CEIL, 0, 0) // open sky
CORE_PART(MAP, LEVEL_ENDING, level_end_default, 0)
// the map names the enemy slots it fills and the others keep what they
// held: a mission load retires them all first (kill_all_GNMEs), the menu's
// default map is loaded over whatever stands
CORE_PART(MAP, GROUND_NMES, world_kept, 0)
CORE_PART(MAP, TEVENTS, deactivate_tevents, 0)
CORE_PART(MAP, PLAYER_START, start_fallback, 0)
CORE_PART(MAP, PLAYER_FINISH, goal_fallback, 0)
CORE_PART(MAP, MISSION_COMPLETE, objectives_uncounted, 0)

/*
 * PER PLAY: begun by every start of play
 */
// the aircraft (its outline and place come with the mission and its map)
CORE_PART(PLAY, player, aircraft_alive, 0)
CORE_PART(PLAY, CAMERA_POSITION, 0, 0)
CORE_PART(PLAY, CAMERA_TARGET, 0, 0)
CORE_PART(PLAY, CAMERA_RATE, 0, 0)
// the C library's generator, seeded by the start of play
CORE_HIDDEN(PLAY, rand, RAND_STATE_WORDS * sizeof(int32_t), rand_take, rand_give)
// shots, blasts and their free-slot cursors
GAME_PART(PLAY, BULLETS, 0, sum_bullets)
GAME_PART(PLAY, CBULLET, 0, 0)
GAME_PART(PLAY, ENMBULLETS, 0, sum_bullets)
GAME_PART(PLAY, ECBULLET, 0, 0)
GAME_PART(PLAY, EXPLOSIONS, 0, 0)
GAME_PART(PLAY, CEXPLOSION, 0, 0)
// frames the aircraft has been gone, and the command of the frame before
GAME_PART(PLAY, dead_frames, 0, 0)
GAME_PART(PLAY, player_last_cmd, 0, 0)
