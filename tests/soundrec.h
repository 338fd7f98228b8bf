// soundrec.h -- records every sound the game asks for through the play
// hook of the sound module, and names the samples in failure messages.
#ifndef SOUNDREC_H
#define SOUNDREC_H

#include <ostream>
#include <vector>

#include "game/dksfx.h"

// one play request, as made
struct DkPlay
{
    SAMPLE *sample;
    int vol, pan, freq, loop;

    bool operator==(const DkPlay &o) const
    {
        return sample == o.sample && vol == o.vol && pan == o.pan && freq == o.freq &&
               loop == o.loop;
    }
};

// every sample global with its name, in the order the game loads them
struct DkSampleSlot
{
    SAMPLE **slot;
    const char *name;
};

inline const DkSampleSlot DK_SAMPLE_SLOTS[] = {
    {&MGUNSFX, "MGUNSFX"},           {&FLAKSFX, "FLAKSFX"},
    {&NTMODSFX, "NTMODSFX"},         {&RICOCHETSFX, "RICOCHETSFX"},
    {&EXITSFX, "EXITSFX"},           {&BOMBDROPSFX, "BOMBDROPSFX"},
    {&EXPLOSION[0], "EXPLOSION[0]"}, {&EXPLOSION[1], "EXPLOSION[1]"},
    {&EXPLOSION[2], "EXPLOSION[2]"}, {&EXPLOSION[3], "EXPLOSION[3]"},
    {&FLAKEXSFX[0], "FLAKEXSFX[0]"}, {&FLAKEXSFX[1], "FLAKEXSFX[1]"},
    {&THRUSTSFX, "THRUSTSFX"},
};
inline const int DK_SAMPLE_COUNT = (int)(sizeof(DK_SAMPLE_SLOTS) / sizeof(DK_SAMPLE_SLOTS[0]));

inline std::ostream &operator<<(std::ostream &os, const DkPlay &p)
{
    os << "{";
    if (!p.sample)
        os << "null";
    else
    {
        const char *name = nullptr;
        for (const DkSampleSlot &s : DK_SAMPLE_SLOTS)
            if (*s.slot == p.sample)
                name = s.name;
        if (name)
            os << name;
        else
            os << "unknown sample " << (const void *)p.sample;
    }
    return os << ", vol " << p.vol << ", pan " << p.pan << ", freq " << p.freq << ", loop "
              << p.loop << "}";
}

// the plays recorded since the last clear
inline std::vector<DkPlay> &dk_plays()
{
    static std::vector<DkPlay> plays;
    return plays;
}

inline void dk_record_play(SAMPLE *s, int vol, int pan, int freq, int loop)
{
    dk_plays().push_back(DkPlay{s, vol, pan, freq, loop});
}

// n times the same play
inline std::vector<DkPlay> dk_repeat(const DkPlay &p, int n)
{
    return std::vector<DkPlay>((size_t)n, p);
}

#endif
