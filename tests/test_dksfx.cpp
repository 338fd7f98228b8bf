// Sound effects: loading the samples, playing without a sound card, the
// play hook, and the generator that makes the sample files.
#include <gtest/gtest.h>

#include <allegro.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/dksfx.h"
#include "platform/sys.h"
#include "radio/radio.h"
#include "soundrec.h"
#include "testutil.h"

#define SFXGEN_NO_MAIN
#include "../tools/sfxgen.cpp"

namespace {

namespace fs = std::filesystem;

// every sample global with its file and the length it should have, in the
// order the game loads them
struct SfxSlot
{
    SAMPLE **slot;
    const char *file;
    double min_s, max_s;
};

const SfxSlot SLOTS[] = {
    {&MGUNSFX, "mgun.wav", 0.10, 0.20},
    {&FLAKSFX, "flak.wav", 0.15, 0.30},
    {&NTMODSFX, "ntmod.wav", 0.20, 0.50},
    {&RICOCHETSFX, "ricochet.wav", 0.20, 0.60},
    {&EXITSFX, "exit.wav", 1.00, 2.00},
    {&BOMBDROPSFX, "bombdrop.wav", 0.20, 0.60},
    {&EXPLOSION[0], "explosion.wav", 0.60, 1.50},
    {&EXPLOSION[1], "explosion2.wav", 0.60, 1.50},
    {&EXPLOSION[2], "explosion3.wav", 0.60, 1.50},
    {&EXPLOSION[3], "explosion4.wav", 0.15, 0.50},
    {&FLAKEXSFX[0], "flakex.wav", 0.40, 1.00},
    {&FLAKEXSFX[1], "flakex2.wav", 0.40, 1.00},
    {&THRUSTSFX, "thrust.wav", 0.15, 0.25},
};
const int NSLOTS = (int)(sizeof(SLOTS) / sizeof(SLOTS[0]));

std::vector<uint8_t> read_bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t le32(const std::vector<uint8_t> &b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | ((uint32_t)b[at + 3] << 24);
}

int le16(const std::vector<uint8_t> &b, size_t at) { return (int16_t)(b[at] | (b[at + 1] << 8)); }

// a folder of its own below the system's temporary folder, removed at the end
struct TempDir
{
    fs::path path;
    explicit TempDir(const char *name)
    {
        path = fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

class Dksfx : public ::testing::Test
{
protected:
    fs::path home;

    static void free_samples()
    {
        for (const SfxSlot &s : SLOTS)
        {
            if (*s.slot)
                destroy_sample(*s.slot);
            *s.slot = nullptr;
        }
    }

    void SetUp() override
    {
        dk_test_allegro();
        home = fs::current_path();
        free_samples();
        // dksfxinit starts the radio too: with no station it opens none
        MAX_URL = 0;
    }

    void TearDown() override
    {
        radio_shutdown();
        dksfx_play_hook = nullptr;
        dk_plays().clear();
        fs::current_path(home);
        free_samples();
    }
};

TEST_F(Dksfx, LoadsEachShippedFileIntoItsGlobal)
{
    fs::current_path(DK_SOURCE_DIR "/data");
    dksfxinit();
    for (const SfxSlot &s : SLOTS)
    {
        SCOPED_TRACE(s.file);
        SAMPLE *spl = *s.slot;
        ASSERT_NE(spl, nullptr);
        EXPECT_EQ(spl->bits, 16);
        EXPECT_EQ(spl->stereo, 0);
        EXPECT_EQ(spl->freq, 22050);
        double seconds = (double)spl->len / spl->freq;
        EXPECT_GE(seconds, s.min_s);
        EXPECT_LE(seconds, s.max_s);

        // the global holds this very file: same samples as the data chunk
        // (Allegro keeps 16-bit sound unsigned, offset by 0x8000)
        std::vector<uint8_t> wav = read_bytes(std::string("sfx/") + s.file);
        ASSERT_GE(wav.size(), 44u);
        ASSERT_EQ(le32(wav, 40), spl->len * 2);
        const uint16_t *data = (const uint16_t *)spl->data;
        int peak = 0, mismatches = 0;
        for (unsigned long i = 0; i < spl->len; i++)
        {
            int v = (int)data[i] - 0x8000;
            if (v != le16(wav, 44 + 2 * i))
                mismatches++;
            peak = std::max(peak, v < 0 ? -v : v);
        }
        EXPECT_EQ(mismatches, 0);
        EXPECT_LT(peak, 32767);  // never at full scale
        EXPECT_GT(peak, 16384);  // and not nearly silent

        // faded at both ends, so starting and stopping do not click
        EXPECT_LT(std::abs((int)data[0] - 0x8000), 64);
        EXPECT_LT(std::abs((int)data[spl->len - 1] - 0x8000), 64);
    }
}

TEST_F(Dksfx, MissingFilesLeaveNullSamplesThatPlayAsNothing)
{
    TempDir empty("dk_sfx_empty");
    fs::current_path(empty.path);

    // stale handles in every global must be replaced by null
    SAMPLE *stale = create_sample(16, 0, 22050, 100);
    ASSERT_NE(stale, nullptr);
    for (const SfxSlot &s : SLOTS)
        *s.slot = stale;
    dksfxinit();
    for (const SfxSlot &s : SLOTS)
        EXPECT_EQ(*s.slot, nullptr) << s.file;
    destroy_sample(stale);

    // every call the game makes, with nothing loaded and no sound card
    for (const SfxSlot &s : SLOTS)
        dksfx_play(*s.slot, 128, 128, 1000, 0);
    dksfx_play(nullptr, 255, 0, 1000, 1);
    EXPECT_EQ(THRUSTSFX, nullptr);
}

// the hook is handed each request exactly as made, a sample that failed to
// load included; put back to null it hears nothing more
TEST_F(Dksfx, PlayHookSeesEveryRequestAsMadeNullSamplesIncluded)
{
    SAMPLE *a = create_sample(16, 0, 22050, 100);
    SAMPLE *b = create_sample(16, 0, 22050, 100);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    dk_plays().clear();
    dksfx_play_hook = dk_record_play;
    dksfx_play(a, 128, 128, 1000, 0);
    dksfx_play(nullptr, 255, 0, 500, 1);
    dksfx_play(b, 64, 255, 2000, 0);
    dksfx_play_hook = nullptr;
    dksfx_play(a, 1, 2, 3, 0);
    std::vector<DkPlay> expect = {
        {a, 128, 128, 1000, 0}, {nullptr, 255, 0, 500, 1}, {b, 64, 255, 2000, 0}};
    EXPECT_EQ(dk_plays(), expect);
    destroy_sample(a);
    destroy_sample(b);
}

int noisy_call()
{
    std::fprintf(stderr, "ALSA lib pcm.c: inside the quiet call\n");
    static const char more[] = "written straight to fd 2\n";
    if (write(2, more, sizeof(more) - 1) < 0)
        return -1;
    return 42;
}

TEST(DksfxQuiet, SilencesStderrOnlyDuringTheCall)
{
    TempDir dir("dk_sfx_quiet");
    std::string log = (dir.path / "stderr.txt").string();
    std::fflush(stderr);
    int saved = dup(2);
    int f = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(saved, 0);
    ASSERT_GE(f, 0);
    dup2(f, 2);
    close(f);

    int result = sys_quiet_call(noisy_call);
    std::fprintf(stderr, "after the call\n");
    std::fflush(stderr);

    dup2(saved, 2);
    close(saved);

    EXPECT_EQ(result, 42);
    std::vector<uint8_t> bytes = read_bytes(log);
    std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text, "after the call\n");
}

TEST(SfxGen, WritesTheSameBytesEveryTimeAndMatchesTheShippedFiles)
{
    TempDir a("dk_sfxgen_a"), b("dk_sfxgen_b");
    ASSERT_TRUE(sfxgen_write_all(a.path.string()));
    ASSERT_TRUE(sfxgen_write_all(b.path.string()));
    ASSERT_EQ(SFXGEN_COUNT, NSLOTS);
    for (const SfxSlot &s : SLOTS)
    {
        SCOPED_TRACE(s.file);
        std::vector<uint8_t> first = read_bytes((a.path / s.file).string());
        std::vector<uint8_t> second = read_bytes((b.path / s.file).string());
        std::vector<uint8_t> shipped = read_bytes(std::string(DK_SOURCE_DIR "/data/sfx/") + s.file);
        ASSERT_GT(first.size(), 44u);
        EXPECT_TRUE(first == second);
        EXPECT_TRUE(first == shipped) << "data/sfx is stale: rerun sfxgen data/sfx";
    }
}

TEST(SfxGen, WritesMono16BitPcmAt22050Hz)
{
    for (int n = 0; n < SFXGEN_COUNT; n++)
    {
        SCOPED_TRACE(sfxgen_sounds[n].file);
        std::vector<uint8_t> w = sfxgen_file(n);
        ASSERT_GE(w.size(), 44u);
        EXPECT_EQ(std::string(w.begin(), w.begin() + 4), "RIFF");
        EXPECT_EQ(le32(w, 4), w.size() - 8);
        EXPECT_EQ(std::string(w.begin() + 8, w.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(le32(w, 16), 16u);
        EXPECT_EQ(le16(w, 20), 1);  // PCM
        EXPECT_EQ(le16(w, 22), 1);  // mono
        EXPECT_EQ(le32(w, 24), 22050u);
        EXPECT_EQ(le32(w, 28), 44100u);
        EXPECT_EQ(le16(w, 32), 2);
        EXPECT_EQ(le16(w, 34), 16);
        EXPECT_EQ(std::string(w.begin() + 36, w.begin() + 40), "data");
        EXPECT_EQ(le32(w, 40), w.size() - 44);

        // peak at -1 dBFS: 0.891 of full scale, never more
        int peak = 0;
        for (size_t i = 44; i + 1 < w.size(); i += 2)
            peak = std::max(peak, std::abs(le16(w, i)));
        EXPECT_EQ(peak, 29204);
    }
}

}  // namespace
