// fuzz_map.cpp -- libFuzzer target for the map loader.  Every input is
// tried twice: as a map image and as a compressed map file.  A map that
// loads must come back out of the world as an image that loads again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "camp.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "tevent.h"

// checks what a successful load promises about the world
static void check_world()
{
    if (LEVEL_ENDING < 0 || LEVEL_ENDING > MAX_LEVEL_ENDING || MISSION_COMPLETE != 999)
        __builtin_trap();
    for (int i = 0; i < MAX_TEVENTS; i++)
    {
        bool terminated = false;
        for (int c = 0; c < TEVENT_TEXT && !terminated; c++)
            terminated = TEVENTS[i].string[c] == 0;
        if (!terminated)
            __builtin_trap();
    }
}

static void try_image(const unsigned char *data, size_t size)
{
    static std::vector<unsigned char> again;
    std::string why;

    if (load_map_image(data, size, &why) != 0)
    {
        if (why.empty() || LEVEL_ENDING != DEFAULT_LEVEL_ENDING)
            __builtin_trap();
        check_world();
        return;
    }
    check_world();
    build_map_image(again);
    if (load_map_image(again.data(), again.size(), &why) != 0)
        __builtin_trap();
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // enemy types that are missing say so on stdout; keep the fuzzer's
    // own report (stderr) readable
    if (!freopen("/dev/null", "w", stdout))
        return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static std::vector<unsigned char> image;

    // enemies of earlier inputs would be saved again with this one's map
    kill_all_GNMEs();
    try_image(data, size);

    kill_all_GNMEs();
    int ret = inflate_map(data, size, image, MAP_IMAGE_MAX);
    if (image.size() > MAP_IMAGE_MAX)
        __builtin_trap();
    if (ret == 0)
        try_image(image.data(), image.size());
    return 0;
}
