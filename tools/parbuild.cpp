// parbuild.cpp -- writes a shipped mission's par: the frame count of its
// winning replay (tests/replays, made by the autopilot), into the mission's
// folder beside its map.
//
//   parbuild REPLAY DATA_FOLDER
//
// The par goes to DATA_FOLDER/<the replay's mission folder>/par.txt
// (game/progress.h) with the CRC-32 of the map the replay was made on: the
// game shows it only while the mission's map is that one.  A replay made on
// another map than the folder's present one is said, and its par written
// all the same: the game leaves it unshown until the replay is made again.
//
// Exit status: 0 when the par is written, 1 when the replay or the map
// cannot be read or the par cannot be written, 2 for a wrong command line.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "platform/dkfile.h"
#include "replayfile.h"

int main(int argc, char **argv)
{
    if (argc != 3)
    {
        fprintf(stderr, "usage: parbuild REPLAY DATA_FOLDER\n");
        return 2;
    }
    Replay r;
    std::string why;
    if (replay_load(argv[1], r, &why) != 0)
    {
        fprintf(stderr, "parbuild: the replay %s is refused: %s\n", argv[1], why.c_str());
        return 1;
    }
    std::string folder = std::string(argv[2]) + "/" + r.mission;
    uint32_t crc;
    if (file_crc32(folder + "map.zkm", &crc, &why) != 0)
    {
        fprintf(stderr, "parbuild: the map of %s %s\n", folder.c_str(), why.c_str());
        return 1;
    }
    if (crc != r.map_crc)
        fprintf(stderr,
                "parbuild: warning: %s was made on another map than %smap.zkm (CRC-32 %08" PRIx32
                ", the map's %08" PRIx32 "): the game shows no par until the autopilot makes it again\n",
                argv[1], folder.c_str(), r.map_crc, crc);

    char text[512];
    snprintf(text, sizeof text,
             "// the par of %s: the frames of the autopilot's winning run, written\n"
             "// by parbuild from its replay; shown while the map is the one it was\n"
             "// made on\n"
             "davovaz par 1\n"
             "map %08" PRIx32 "\n"
             "frames %zu\n",
             r.mission.c_str(), r.map_crc, r.frames.size());
    std::string out = folder + "par.txt";
    if (dk_write_replace(out, text, std::string(text).size(), &why) != 0)
    {
        fprintf(stderr, "parbuild: cannot write %s: %s\n", out.c_str(), why.c_str());
        return 1;
    }
    return 0;
}
