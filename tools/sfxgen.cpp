// sfxgen.cpp -- synthesises the game's thirteen sound effects into WAV files.
//
//   sfxgen <output folder>
//
// Every sound is built from oscillators, noise, envelopes and filters.  The
// arithmetic uses only +, -, *, /, floor and our own sine and exponential,
// and the noise comes from our own generator with a fixed seed per sound, so
// every build of this tool writes the same bytes.
//
// Output: RIFF WAVE, PCM, mono, 16-bit, 22050 Hz, peak at -1 dBFS, short
// fades at both ends so nothing clicks.
//
// The unit tests include this file with SFXGEN_NO_MAIN defined and call
// sfxgen_write_all to check that the output is reproducible.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#define SG_RATE  22050
#define SG_PI    3.14159265358979323846
#define SG_TWOPI 6.28318530717958647692
#define SG_PEAK  0.89125093813374556  // -1 dBFS

typedef std::vector<double> sg_wave;

//============================================================================
// math of our own: no libm, so no difference between builds

// sine by range reduction and a Taylor polynomial (error below 1e-9)
static double sg_sin(double x)
{
    x -= SG_TWOPI * std::floor(x / SG_TWOPI + 0.5);  // -pi .. pi
    if (x > SG_PI / 2)
        x = SG_PI - x;
    else if (x < -SG_PI / 2)
        x = -SG_PI - x;
    double x2 = x * x;
    return x * (1 - x2 / 6 * (1 - x2 / 20 * (1 - x2 / 42 * (1 - x2 / 72 * (1 - x2 / 110 * (1 - x2 / 156))))));
}

static double sg_cos(double x) { return sg_sin(x + SG_PI / 2); }

// e^x: halve until small, Taylor, then square back
static double sg_exp(double x)
{
    if (x < -700)
        return 0;
    int halvings = 0;
    while (x > 0.5 || x < -0.5)
    {
        x /= 2;
        halvings++;
    }
    double term = 1, sum = 1;
    for (int k = 1; k < 14; k++)
    {
        term *= x / k;
        sum += term;
    }
    while (halvings-- > 0)
        sum *= sum;
    return sum;
}

// decays from 1 with time constant tau seconds
static double sg_decay(double t, double tau) { return sg_exp(-t / tau); }

// soft saturation: nearly straight for small values, bends smoothly to a
// flat 1 at |x| = 1.5, so only the loudest peaks are rounded off
static double sg_soft(double x)
{
    if (x >= 1.5)
        return 1;
    if (x <= -1.5)
        return -1;
    return x - x * x * x * (4.0 / 27.0);
}

//============================================================================
// noise: xorshift32 with a fixed seed per sound

struct sg_rng
{
    uint32_t s;
};

static uint32_t sg_next(sg_rng &r)
{
    r.s ^= r.s << 13;
    r.s ^= r.s >> 17;
    r.s ^= r.s << 5;
    return r.s;
}

// uniform in [-1, 1)
static double sg_noise(sg_rng &r) { return (double)(sg_next(r) >> 8) / 8388608.0 - 1.0; }

// uniform in [0, 1)
static double sg_unit(sg_rng &r) { return (double)(sg_next(r) >> 8) / 16777216.0; }

//============================================================================
// filters

enum { SG_LP, SG_HP, SG_BP };

struct sg_biquad
{
    double b0, b1, b2, a1, a2;
    double x1, x2, y1, y2;
};

// the usual second-order sections; fc in Hz, q the resonance
static void sg_bq_set(sg_biquad &f, int type, double fc, double q)
{
    if (fc > SG_RATE * 0.45)
        fc = SG_RATE * 0.45;
    if (fc < 10)
        fc = 10;
    double w = SG_TWOPI * fc / SG_RATE;
    double c = sg_cos(w), alpha = sg_sin(w) / (2 * q);
    double a0 = 1 + alpha;
    switch (type)
    {
    case SG_LP:
        f.b0 = (1 - c) / 2;
        f.b1 = 1 - c;
        f.b2 = (1 - c) / 2;
        break;
    case SG_HP:
        f.b0 = (1 + c) / 2;
        f.b1 = -(1 + c);
        f.b2 = (1 + c) / 2;
        break;
    default:  // band pass, 0 dB at the centre
        f.b0 = alpha;
        f.b1 = 0;
        f.b2 = -alpha;
        break;
    }
    f.b0 /= a0;
    f.b1 /= a0;
    f.b2 /= a0;
    f.a1 = -2 * c / a0;
    f.a2 = (1 - alpha) / a0;
}

static sg_biquad sg_bq(int type, double fc, double q)
{
    sg_biquad f = {};
    sg_bq_set(f, type, fc, q);
    return f;
}

static double sg_bq_run(sg_biquad &f, double x)
{
    double y = f.b0 * x + f.b1 * f.x1 + f.b2 * f.x2 - f.a1 * f.y1 - f.a2 * f.y2;
    f.x2 = f.x1;
    f.x1 = x;
    f.y2 = f.y1;
    f.y1 = y;
    return y;
}

//============================================================================
// oscillator: phase in cycles, so a sweeping pitch stays continuous

struct sg_osc
{
    double phase;
};

static double sg_osc_run(sg_osc &o, double freq)
{
    double v = sg_sin(SG_TWOPI * o.phase);
    o.phase += freq / SG_RATE;
    o.phase -= std::floor(o.phase);
    return v;
}

//============================================================================
// envelopes

// linear rise over 'attack' seconds, then exponential fall with time constant tau
static double sg_env(double t, double attack, double tau)
{
    if (t < 0)
        return 0;
    if (t < attack)
        return t / attack;
    return sg_decay(t - attack, tau);
}

static sg_wave sg_make(double seconds) { return sg_wave((size_t)(seconds * SG_RATE + 0.5), 0.0); }

static double sg_time(size_t i) { return (double)i / SG_RATE; }

//============================================================================
// the thirteen sounds

// machine gun: a sharp noisy crack over a short low knock
static sg_wave sfx_mgun()
{
    sg_wave w = sg_make(0.15);
    sg_rng r = {0x4d47554eu};
    sg_biquad crack = sg_bq(SG_BP, 2600, 0.7);
    sg_biquad body = sg_bq(SG_LP, 900, 0.7);
    sg_osc knock = {0};
    for (size_t i = 0; i < w.size(); i++)
    {
        double t = sg_time(i);
        double n = sg_noise(r);
        double v = 1.2 * sg_bq_run(crack, n) * sg_env(t, 0.0004, 0.009);
        v += 0.6 * sg_bq_run(body, n) * sg_env(t, 0.001, 0.035);
        v += 0.7 * sg_osc_run(knock, 70 + 160 * sg_decay(t, 0.02)) * sg_env(t, 0.001, 0.025);
        w[i] = sg_soft(1.55 * v);
    }
    return w;
}

// flak launch: a thump followed by a rising whoosh
static sg_wave sfx_flak()
{
    sg_wave w = sg_make(0.25);
    sg_rng r = {0x464c414bu};
    sg_biquad click = sg_bq(SG_LP, 2200, 0.7);
    sg_biquad whoosh = sg_bq(SG_BP, 600, 2.5), whoosh2 = sg_bq(SG_BP, 600, 2.5);
    sg_osc thump = {0};
    for (size_t i = 0; i < w.size(); i++)
    {
        double t = sg_time(i);
        double n = sg_noise(r);
        double fw = 600 + 2200 * t / 0.25;  // the whoosh rises as the shell leaves
        sg_bq_set(whoosh, SG_BP, fw, 2.5);
        sg_bq_set(whoosh2, SG_BP, fw, 2.5);
        double v = 0.8 * sg_osc_run(thump, 55 + 45 * sg_decay(t, 0.03)) * sg_env(t, 0.002, 0.045);
        v += 0.5 * sg_bq_run(click, n) * sg_env(t, 0.0005, 0.006);
        v += 2.5 * sg_bq_run(whoosh2, sg_bq_run(whoosh, n)) * sg_env(t, 0.03, 0.06);
        w[i] = sg_soft(1.5 * v);
    }
    return w;
}

// shell launch: a deep cannon boom with a short rumble
static sg_wave sfx_ntmod()
{
    sg_wave w = sg_make(0.40);
    sg_rng r = {0x4e544d44u};
    sg_biquad crack = sg_bq(SG_LP, 1800, 0.7);
    sg_biquad rumble = sg_bq(SG_LP, 250, 0.9);
    sg_osc boom = {0}, boom2 = {0};
    for (size_t i = 0; i < w.size(); i++)
    {
        double t = sg_time(i);
        double n = sg_noise(r);
        double f = 38 + 40 * sg_decay(t, 0.06);
        double v = sg_osc_run(boom, f) * sg_env(t, 0.002, 0.12);
        v += 0.25 * sg_osc_run(boom2, 2 * f) * sg_env(t, 0.002, 0.06);
        v += 0.6 * sg_bq_run(crack, n) * sg_env(t, 0.0005, 0.015);
        v += 1.4 * sg_bq_run(rumble, n) * sg_env(t, 0.004, 0.13);
        w[i] = sg_soft(1.25 * v);
    }
    return w;
}

// ricochet: an impact tick, then a metallic ping whining downward
static sg_wave sfx_ricochet()
{
    sg_wave w = sg_make(0.45);
    sg_rng r = {0x5249434fu};
    sg_biquad tick = sg_bq(SG_HP, 3000, 0.7);
    sg_osc p1 = {0}, p2 = {0}, wobble = {0};
    for (size_t i = 0; i < w.size(); i++)
    {
        double t = sg_time(i);
        double vib = 1 + 0.015 * sg_osc_run(wobble, 27);
        double f = (1250 + 2400 * sg_decay(t, 0.16)) * vib;
        double env = sg_env(t, 0.001, 0.15);
        double v = sg_osc_run(p1, f) * env;
        v += 0.35 * sg_osc_run(p2, 2.41 * f) * env * sg_decay(t, 0.05);
        v += 0.8 * sg_bq_run(tick, sg_noise(r)) * sg_env(t, 0.0002, 0.003);
        w[i] = v;
    }
    return w;
}

// farewell: a short falling tune on a soft bell, ending on the tonic
static sg_wave sfx_exit()
{
    static const double notes[4] = {783.99, 659.26, 587.33, 523.25};  // G5 E5 D5 C5
    static const double starts[4] = {0.0, 0.2, 0.4, 0.6};
    static const double decays[4] = {0.22, 0.22, 0.22, 0.40};
    sg_wave w = sg_make(1.60);
    for (int k = 0; k < 4; k++)
    {
        sg_osc h1 = {0}, h2 = {0}, h3 = {0};
        for (size_t i = (size_t)(starts[k] * SG_RATE); i < w.size(); i++)
        {
            double t = sg_time(i) - starts[k];
            double env = sg_env(t, 0.006, decays[k]);
            double v = sg_osc_run(h1, notes[k]);
            v += 0.30 * sg_osc_run(h2, 2 * notes[k]) * sg_decay(t, 0.08);
            v += 0.12 * sg_osc_run(h3, 3 * notes[k]) * sg_decay(t, 0.04);
            w[i] += 0.5 * v * env;
        }
    }
    return w;
}

// bomb release: the latch clicks twice, then a falling whistle
static sg_wave sfx_bombdrop()
{
    const double len = 0.40;
    sg_wave w = sg_make(len);
    sg_rng r = {0x424f4d42u};
    sg_biquad click = sg_bq(SG_BP, 3500, 1.2);
    sg_biquad breath = sg_bq(SG_BP, 1900, 8);
    sg_osc whistle = {0};
    for (size_t i = 0; i < w.size(); i++)
    {
        double t = sg_time(i);
        double n = sg_noise(r);
        double f = 1900 - 800 * t / len;
        sg_bq_set(breath, SG_BP, f, 8);
        double c = sg_bq_run(click, n);
        double v = 1.5 * c * (sg_env(t, 0.0002, 0.002) + 0.6 * sg_env(t - 0.012, 0.0002, 0.002));
        double rise = t < 0.03 ? 0 : (t < 0.10 ? (t - 0.03) / 0.07 : 1);
        double fall = 1 - t / len;
        v += 0.45 * (sg_osc_run(whistle, f) + 0.8 * sg_bq_run(breath, n)) * rise * fall;
        w[i] = v;
    }
    return w;
}

// blast 1: a broad roar whose brightness falls away, with crackle
static sg_wave sfx_explosion()
{
    sg_wave w = sg_make(1.20);
    sg_rng r = {0x45585031u};
    sg_biquad roar = sg_bq(SG_LP, 2500, 0.7);
    sg_biquad crackle = sg_bq(SG_BP, 1500, 1.5);
    sg_osc thump = {0};
    for (size_t i = 0; i < w.size(); i++)
    {
        double t = sg_time(i);
        double n = sg_noise(r);
        sg_bq_set(roar, SG_LP, 150 + 2500 * sg_decay(t, 0.12), 0.7);
        double v = 1.3 * sg_bq_run(roar, n) * sg_env(t, 0.003, 0.35);
        v += 0.9 * sg_osc_run(thump, 30 + 30 * sg_decay(t, 0.1)) * sg_env(t, 0.004, 0.18);
        double spark = sg_unit(r) < 0.02 * sg_decay(t, 0.25) ? sg_noise(r) * 1.5 : 0;
        v += 0.5 * sg_bq_run(crackle, spark);
        w[i] = sg_soft(0.9 * v);
    }
    return w;
}

// blast 2: a double boom over a brown-noise rumble
static sg_wave sfx_explosion2()
{
    sg_wave w = sg_make(1.00);
    sg_rng r = {0x45585032u};
    sg_biquad hit1 = sg_bq(SG_LP, 1500, 0.7), hit1b = sg_bq(SG_LP, 1500, 0.7);
    sg_biquad hit2 = sg_bq(SG_LP, 700, 0.8);
    sg_biquad dark = sg_bq(SG_LP, 400, 0.7);
    double brown = 0;
    sg_osc thump = {0};
    for (size_t i = 0; i < w.size(); i++)
    {
        double t = sg_time(i);
        double n = sg_noise(r);
        brown = 0.985 * brown + 0.06 * n;
        double v = 1.0 * sg_bq_run(hit1b, sg_bq_run(hit1, n)) * sg_env(t, 0.002, 0.05);
        v += 1.1 * sg_bq_run(hit2, n) * sg_env(t - 0.07, 0.004, 0.12);
        v += 2.2 * sg_bq_run(dark, brown) * sg_env(t, 0.01, 0.28);
        v += 0.7 * sg_osc_run(thump, 36 + 24 * sg_decay(t, 0.08)) * sg_env(t - 0.07, 0.005, 0.2);
        w[i] = sg_soft(0.9 * v);
    }
    return w;
}

// blast 3: a deep explosion that rolls on, its loudness wandering
static sg_wave sfx_explosion3()
{
    sg_wave w = sg_make(1.40);
    sg_rng r = {0x45585033u};
    sg_biquad roar = sg_bq(SG_LP, 1000, 0.9);
    sg_biquad roll = sg_bq(SG_LP, 9, 0.7);
    sg_osc thump = {0};
    for (size_t i = 0; i < w.size(); i++)
    {
        double t = sg_time(i);
        double n = sg_noise(r);
        sg_bq_set(roar, SG_LP, 80 + 900 * sg_decay(t, 0.2), 0.9);
        double wander = 1 + 6 * sg_bq_run(roll, sg_noise(r));
        double v = 1.6 * sg_bq_run(roar, n) * sg_env(t, 0.008, 0.45) * wander;
        v += 1.0 * sg_osc_run(thump, 45 * (1 + sg_decay(t, 0.15))) * sg_env(t, 0.005, 0.22);
        w[i] = sg_soft(0.9 * v);
    }
    return w;
}

// small burst of a shot: a short pop
static sg_wave sfx_explosion4()
{
    sg_wave w = sg_make(0.30);
    sg_rng r = {0x45585034u};
    sg_biquad pop = sg_bq(SG_BP, 1200, 1.0);
    sg_biquad tail = sg_bq(SG_LP, 600, 0.7);
    sg_osc knock = {0};
    for (size_t i = 0; i < w.size(); i++)
    {
        double t = sg_time(i);
        double n = sg_noise(r);
        double v = 1.2 * sg_bq_run(pop, n) * sg_env(t, 0.0005, 0.018);
        v += 0.8 * sg_osc_run(knock, 90 + 130 * sg_decay(t, 0.02)) * sg_env(t, 0.001, 0.03);
        v += 0.6 * sg_bq_run(tail, n) * sg_env(t, 0.002, 0.06);
        w[i] = sg_soft(1.5 * v);
    }
    return w;
}

// flak burst 1: a sharp airburst crack with a hissing tail
static sg_wave sfx_flakex()
{
    sg_wave w = sg_make(0.70);
    sg_rng r = {0x464c5831u};
    sg_biquad crack = sg_bq(SG_HP, 1500, 0.7);
    sg_biquad tail = sg_bq(SG_BP, 700, 0.7);
    sg_osc thump = {0};
    for (size_t i = 0; i < w.size(); i++)
    {
        double t = sg_time(i);
        double n = sg_noise(r);
        double v = 1.3 * sg_bq_run(crack, n) * sg_env(t, 0.0003, 0.006);
        v += 0.7 * sg_bq_run(tail, n) * sg_env(t, 0.002, 0.16);
        v += 0.5 * sg_osc_run(thump, 60 + 50 * sg_decay(t, 0.03)) * sg_env(t, 0.001, 0.04);
        w[i] = sg_soft(1.2 * v);
    }
    return w;
}

// flak burst 2: a double crack and a darker, crackling tail
static sg_wave sfx_flakex2()
{
    sg_wave w = sg_make(0.85);
    sg_rng r = {0x464c5832u};
    sg_biquad crack = sg_bq(SG_BP, 2800, 1.2);
    sg_biquad tail = sg_bq(SG_LP, 500, 0.8);
    sg_biquad sparks = sg_bq(SG_BP, 2000, 2.0);
    for (size_t i = 0; i < w.size(); i++)
    {
        double t = sg_time(i);
        double n = sg_noise(r);
        double c = sg_bq_run(crack, n);
        double v = 1.6 * c * (sg_env(t, 0.0003, 0.005) + 0.7 * sg_env(t - 0.025, 0.0003, 0.007));
        v += 1.3 * sg_bq_run(tail, n) * sg_env(t, 0.003, 0.2);
        double spark = sg_unit(r) < 0.015 * sg_decay(t, 0.25) ? sg_noise(r) * 1.2 : 0;
        v += 0.6 * sg_bq_run(sparks, spark);
        w[i] = sg_soft(1.7 * v);
    }
    return w;
}

// engine thrust: a short rough burst of filtered noise that sputters.
// It is retriggered every frame, so it fades in and out gently and the
// overlapping copies blend into a steady roar.
static sg_wave sfx_thrust()
{
    const double len = 0.20;
    sg_wave w = sg_make(len);
    sg_rng r = {0x54485255u};
    sg_biquad hiss = sg_bq(SG_LP, 700, 0.7);
    sg_biquad growl = sg_bq(SG_BP, 180, 2.0);
    sg_biquad sputter = sg_bq(SG_LP, 45, 0.7);
    for (size_t i = 0; i < w.size(); i++)
    {
        double t = sg_time(i);
        double n = sg_noise(r);
        double rough = 1 + 4 * sg_bq_run(sputter, sg_noise(r));
        double shape = t < 0.03 ? t / 0.03 : (t > len - 0.08 ? (len - t) / 0.08 : 1);
        double v = (0.8 * sg_bq_run(hiss, n) + 1.2 * sg_bq_run(growl, n)) * rough * shape;
        w[i] = sg_soft(1.7 * v);
    }
    return w;
}

//============================================================================
// finishing and writing

// removes any DC drift, fades both ends, scales the peak to -1 dBFS and
// rounds to 16-bit
static std::vector<int16_t> sg_finish(sg_wave w)
{
    double x1 = 0, y1 = 0;
    for (double &v : w)  // one-pole DC blocker, corner near 17 Hz
    {
        double y = v - x1 + 0.995 * y1;
        x1 = v;
        y1 = y;
        v = y;
    }
    size_t fin = SG_RATE / 1000;      // 1 ms
    size_t fout = SG_RATE * 15 / 1000;  // 15 ms
    for (size_t i = 0; i < fin && i < w.size(); i++)
        w[i] *= (double)i / fin;
    for (size_t i = 0; i < fout && i < w.size(); i++)
        w[w.size() - 1 - i] *= (double)i / fout;

    double peak = 0;
    for (double v : w)
        peak = std::max(peak, v < 0 ? -v : v);
    double gain = peak > 0 ? SG_PEAK * 32767.0 / peak : 0;
    std::vector<int16_t> out(w.size());
    for (size_t i = 0; i < w.size(); i++)
        out[i] = (int16_t)std::floor(w[i] * gain + 0.5);
    return out;
}

static void sg_put16(std::vector<uint8_t> &b, uint32_t v)
{
    b.push_back((uint8_t)(v & 0xff));
    b.push_back((uint8_t)((v >> 8) & 0xff));
}

static void sg_put32(std::vector<uint8_t> &b, uint32_t v)
{
    sg_put16(b, v & 0xffff);
    sg_put16(b, v >> 16);
}

static void sg_puttag(std::vector<uint8_t> &b, const char *tag)
{
    b.insert(b.end(), tag, tag + 4);
}

// the bytes of a mono 16-bit PCM WAV file
static std::vector<uint8_t> sg_wav_bytes(const std::vector<int16_t> &pcm)
{
    uint32_t data = (uint32_t)(pcm.size() * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + data);
    sg_puttag(b, "RIFF");
    sg_put32(b, 36 + data);
    sg_puttag(b, "WAVE");
    sg_puttag(b, "fmt ");
    sg_put32(b, 16);
    sg_put16(b, 1);  // PCM
    sg_put16(b, 1);  // mono
    sg_put32(b, SG_RATE);
    sg_put32(b, SG_RATE * 2);  // bytes per second
    sg_put16(b, 2);            // bytes per frame
    sg_put16(b, 16);
    sg_puttag(b, "data");
    sg_put32(b, data);
    for (int16_t s : pcm)
        sg_put16(b, (uint16_t)s);
    return b;
}

struct sfxgen_sound
{
    const char *file;
    sg_wave (*make)();
};

// in the order the game loads them
static const sfxgen_sound sfxgen_sounds[] = {
    {"mgun.wav", sfx_mgun},
    {"flak.wav", sfx_flak},
    {"ntmod.wav", sfx_ntmod},
    {"ricochet.wav", sfx_ricochet},
    {"exit.wav", sfx_exit},
    {"bombdrop.wav", sfx_bombdrop},
    {"explosion.wav", sfx_explosion},
    {"explosion2.wav", sfx_explosion2},
    {"explosion3.wav", sfx_explosion3},
    {"explosion4.wav", sfx_explosion4},
    {"flakex.wav", sfx_flakex},
    {"flakex2.wav", sfx_flakex2},
    {"thrust.wav", sfx_thrust},
};

#define SFXGEN_COUNT ((int)(sizeof(sfxgen_sounds) / sizeof(sfxgen_sounds[0])))

// the complete file of sound n
static std::vector<uint8_t> sfxgen_file(int n) { return sg_wav_bytes(sg_finish(sfxgen_sounds[n].make())); }

// writes every sound into folder dir; false on the first file that fails
static bool sfxgen_write_all(const std::string &dir)
{
    for (int n = 0; n < SFXGEN_COUNT; n++)
    {
        std::string path = dir + "/" + sfxgen_sounds[n].file;
        std::vector<uint8_t> bytes = sfxgen_file(n);
        FILE *f = std::fopen(path.c_str(), "wb");
        if (!f)
        {
            std::fprintf(stderr, "sfxgen: cannot write %s\n", path.c_str());
            return false;
        }
        bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        ok = std::fclose(f) == 0 && ok;
        if (!ok)
        {
            std::fprintf(stderr, "sfxgen: write error on %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

#ifndef SFXGEN_NO_MAIN
int main(int argc, char **argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: sfxgen <output folder>\n");
        return 2;
    }
    return sfxgen_write_all(argv[1]) ? 0 : 1;
}
#endif
