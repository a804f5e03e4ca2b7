// Synthesises the game's sound library into "assets/audio/" under the working folder (run it from the
// repository's root): the 21 short WAVs and the two music layers, encoded as Ogg Vorbis, from one sequencer
// at one tempo and length. Every draw comes from fixed seeds and the Ogg stream serials are fixed, so two
// runs write the same bytes (for one libvorbis version). Ends by checking what it wrote against the library's
// rules.
#include "engine/platform/files.h"
#include "game/audio.h"
#include "game/sample_checker.h"
#include "sim/rng.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>
#include <vorbis/vorbisenc.h>

namespace razebrook
{
namespace
{

// Each sound has a maker function that mixes a Buffer of doubles from shared blocks: noise, sines,
// filters, envelopes and add(). Makers care about the balance between their layers and not about
// the final level, because run() scales the result. run() walks GameAudio::SOUNDS, finds the maker
// by name, fades what is not a loop, normalizes, encodes by file extension, writes, and finally
// checks the folder. The two music layers are lists of notes that render() turns into sound.
// Random values come from Noise streams with literal seeds, so the order of draws inside a maker
// is part of its sound.
constexpr int RATE = SampleChecker::RATE_HZ;
constexpr double TAU = 2.0 * std::numbers::pi;
// Where every WAV peaks, as a share of full scale: loud enough, well clear of clipping.
constexpr double WAV_PEAK = 0.7;
// Applied before the Vorbis encoding, which is lossy, so the decoded peak can differ a little from
// this share.
constexpr double MUSIC_PEAK = 0.8;
// The engine's firing cycle: 15 Hz, a whole number of frames, so the loop holds whole periods.
constexpr int ENGINE_PERIOD_FRAMES = RATE / 15;
constexpr int ENGINE_PERIODS = 9; // 0.6 s
// The music: 96 beats a minute, four bars of four, 10 s exactly.
constexpr double BPM = 96.0;
constexpr int MUSIC_BEATS = 16;
constexpr float VORBIS_QUALITY = 0.2F;
constexpr double ONE_SHOT_FADE_S = 0.02;

using Buffer = std::vector<double>;

// Rounds to the nearest frame, so a product that lands just below a whole number in floating point
// does not lose one.
int frames_for(double seconds) { return static_cast<int>(std::lround(seconds * RATE)); }

double t_of(int i) { return static_cast<double>(i) / RATE; }

// Uniform noise in [-1, 1) from a seeded stream.
struct Noise
{
    explicit Noise(std::int64_t seed) : rng(seed) {}
    double operator()() { return 2.0 * rng.next() - 1.0; }
    double range(double lo, double hi) { return rng.range_f(lo, hi); }
    // Each draw moves the stream on, so adding or reordering draws changes the values that follow.
    SimRng rng;
};

// [SECTION] Filters

// One-pole low-pass at `hz`.
Buffer lowpass(const Buffer& x, double hz)
{
    // The share of the remaining distance to the input covered in each frame. It lies between 0
    // and 1 for a positive `hz`, so the filter cannot run away.
    const double a = 1.0 - std::exp(-TAU * hz / RATE);
    Buffer y(x.size());
    // Starts from rest, so the output needs a moment to settle; the loop makers filter before they
    // call seamless() for this reason.
    double s = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        s += a * (x[i] - s);
        y[i] = s;
    }
    return y;
}

// Keeps what the low-pass takes away, so a constant offset dies out once the filter has settled.
Buffer highpass(const Buffer& x, double hz)
{
    const Buffer low = lowpass(x, hz);
    Buffer y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        y[i] = x[i] - low[i];
    }
    return y;
}

// A two-pole resonant band-pass around `hz` with quality `q`.
Buffer bandpass(const Buffer& x, double hz, double q)
{
    const double w = TAU * hz / RATE;
    // A higher `q` makes alpha smaller and brings a2 closer to 1: the band gets narrower and rings
    // longer. `q` must not be 0.
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    const double b0 = alpha / a0;
    const double a1 = -2.0 * std::cos(w) / a0;
    const double a2 = (1.0 - alpha) / a0;
    Buffer y(x.size());
    double x1 = 0.0;
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        // A band-pass of this form has no x1 term; x1 is kept only to become x2 in the next frame.
        // At `hz` itself the gain is 1.
        const double v = b0 * x[i] - b0 * x2 - a1 * y1 - a2 * y2;
        // The older value has to move first, or x2 would receive the new input and the delay of
        // two frames would be lost.
        x2 = x1;
        x1 = x[i];
        y2 = y1;
        y1 = v;
        y[i] = v;
    }
    return y;
}

// [SECTION] Building blocks

Buffer noise(int frames, std::int64_t seed)
{
    // The same seed yields the same values from the start, so a longer request only extends a
    // shorter one.
    Noise n(seed);
    Buffer b(static_cast<std::size_t>(frames));
    for (double& v : b)
    {
        v = n();
    }
    return b;
}

// Mixes `x` into `into` from frame `at` on. The target does not grow: of 5 frames added at frame 8
// of a 10-frame buffer, 2 land and 3 are dropped.
void add(Buffer& into, const Buffer& x, double gain = 1.0, int at = 0)
{
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        const std::size_t j = i + static_cast<std::size_t>(at);
        if (j < into.size())
        {
            into[j] += gain * x[i];
        }
    }
}

// Multiplies by an envelope of the time in seconds.
void shape(Buffer& x, const std::function<double(double)>& env)
{
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        // Time counts from the start of this buffer, so a layer that is placed later with add() is
        // shaped first, as if it began at 0.
        x[i] *= env(t_of(static_cast<int>(i)));
    }
}

// A quick rise then an exponential fall with time constant `decay` seconds.
std::function<double(double)> strike(double decay, double attack = 0.002)
{
    // The gain is 0 at the start, which avoids a click, and falls to about 0.37 of its height
    // after each further `decay` seconds. `attack` must be above 0.
    return [decay, attack](double t) { return std::min(1.0, t / attack) * std::exp(-t / decay); };
}

// A sine whose frequency glides exponentially from `from_hz` to `to_hz` over `glide` seconds.
Buffer glide_sine(int frames, double from_hz, double to_hz, double glide)
{
    Buffer b(static_cast<std::size_t>(frames));
    double phase = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        const double k = std::min(1.0, t_of(i) / glide);
        // Equal steps in pitch and not in hertz: halfway from 95 to 52 Hz the tone is at about
        // 70.3 Hz. After `glide` seconds it holds `to_hz`.
        const double hz = from_hz * std::pow(to_hz / from_hz, k);
        b[static_cast<std::size_t>(i)] = std::sin(phase);
        // The phase is summed frame by frame because the frequency changes; multiplying the
        // current frequency by the time would bend the glide.
        phase += TAU * hz / RATE;
    }
    return b;
}

// The phase comes from the frame index and not from a running sum, so a tone with whole cycles
// over the buffer joins its own start.
Buffer sine(int frames, double hz, double phase = 0.0)
{
    Buffer b(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
    {
        b[static_cast<std::size_t>(i)] = std::sin(TAU * hz * t_of(i) + phase);
    }
    return b;
}

// Short decaying grains at random times: the stuff of crunches, cracks and debris.
Buffer grains(int frames, int count, double hz_lo, double hz_hi, double decay, std::int64_t seed)
{
    Noise n(seed);
    Buffer out(static_cast<std::size_t>(frames));
    for (int g = 0; g < count; ++g)
    {
        const double at_share = n.range(0.0, 1.0);
        // Squaring crowds the grains towards the start: a share of 0.5 starts at 20% of the
        // length, and none starts beyond 80%.
        const int at = static_cast<int>(at_share * at_share * frames * 0.8);
        const double hz = n.range(hz_lo, hz_hi);
        // Later grains are quieter as well: the second factor falls from 1 towards 0.4, and is 0.7
        // at a share of 0.5.
        const double gain = n.range(0.3, 1.0) * (1.0 - 0.6 * at_share);
        // After six time constants the envelope is down to about 0.0025, so cutting the grain
        // there is hardly heard.
        const int len = frames_for(decay * 6.0);
        // Each grain gets noise of its own: seed 31 uses 31000, 31001 and so on. Counts below 1000
        // keep the grains of neighbouring seeds apart.
        Buffer grain = bandpass(noise(len, seed * 1000 + g), hz, 2.0);
        shape(grain, strike(decay, 0.0005));
        add(out, grain, gain, at);
    }
    return out;
}

// A one-shot ends at silence: the last frames fade out, so a cut-off tail does not click.
void fade_out(Buffer& x, double seconds)
{
    // Capped at the buffer's length, so a sound shorter than the fade is faded as a whole and an
    // empty one is left alone.
    const int n = std::min(static_cast<int>(x.size()), frames_for(seconds));
    for (int i = 0; i < n; ++i)
    {
        // Counts back from the end: i = 0 is the last frame and becomes exactly 0, and the gain
        // rises towards the sound.
        x[x.size() - 1 - static_cast<std::size_t>(i)] *= static_cast<double>(i) / n;
    }
}

// Scales to the peak share; a silent buffer stays silent.
void normalize(Buffer& x, double peak)
{
    double m = 0.0;
    for (const double v : x)
    {
        m = std::max(m, std::abs(v));
    }
    if (m > 0.0)
    {
        for (double& v : x)
        {
            // Works both ways: a buffer peaking at 2.0 is multiplied by 0.35 for a peak of 0.7,
            // and a quiet one is raised.
            v *= peak / m;
        }
    }
}

// A seamless loop of `frames` from a longer take: its first `fade` frames cross-fade (at equal power) with
// the take's continuation, so the last frame runs straight on into the first.
Buffer seamless(const Buffer& take, int frames, int fade)
{
    // The take has to hold at least `frames` + `fade` frames, since the fade reads on past the
    // loop's end.
    Buffer out(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
    {
        const auto u = static_cast<std::size_t>(i);
        if (i < fade)
        {
            const double k = static_cast<double>(i) / fade;
            // At i = 0 this is entirely take[frames], the very sample that follows the loop's last
            // one. The squares of sine and cosine add up to 1, which keeps the loudness of
            // unrelated noise even across the fade.
            out[u] = take[u] * std::sin(0.5 * std::numbers::pi * k) +
                     take[u + static_cast<std::size_t>(frames)] * std::cos(0.5 * std::numbers::pi * k);
        }
        else
        {
            out[u] = take[u];
        }
    }
    return out;
}

// [SECTION] The samples

Buffer impact_soft()
{
    const int n = frames_for(0.4);
    Buffer b = glide_sine(n, 95.0, 52.0, 0.12);
    shape(b, strike(0.09));
    Buffer thump = lowpass(noise(n, 11), 500.0);
    shape(thump, strike(0.03));
    // The low-pass leaves little of the noise's level, so this layer needs a gain above 1; the
    // muffled bodies in other makers do too.
    add(b, thump, 2.5);
    return b;
}

Buffer impact_hard()
{
    const int n = frames_for(0.5);
    Buffer b = highpass(noise(n, 21), 1500.0);
    shape(b, strike(0.025, 0.0005));
    // Frequency, decay and gain of three rings. The upper two are not whole multiples of the
    // lowest (about 2.56 and 4.23 times), which sounds like metal and not like a note, and the
    // higher a ring, the sooner it dies.
    for (const auto& [hz, decay, gain] : std::array<std::array<double, 3>, 3>{{
             {523.0, 0.16, 0.5},
             {1337.0, 0.1, 0.35},
             {2211.0, 0.06, 0.25},
         }})
    {
        Buffer ring = sine(n, hz);
        shape(ring, strike(decay));
        add(b, ring, gain);
    }
    // The soft thud lasts 0.4 s of the 0.5 s and puts weight under the ring.
    add(b, impact_soft(), 0.6);
    return b;
}

Buffer column_fail()
{
    const int n = frames_for(0.9);
    // Each grain lasts six times 0.012 s, about 72 ms, so the 70 of them overlap into one crunch
    // that thins out.
    Buffer b = grains(n, 70, 300.0, 3000.0, 0.012, 31);
    Buffer snap = glide_sine(n, 160.0, 45.0, 0.5);
    shape(snap, [](double t) { return std::min(1.0, t / 0.01) * std::exp(-t / 0.35); });
    add(b, snap, 0.6);
    Buffer body = lowpass(noise(n, 32), 250.0);
    shape(body, strike(0.3, 0.02));
    add(b, body, 3.0);
    return b;
}

Buffer slab_land()
{
    const int n = frames_for(0.8);
    Buffer b = glide_sine(n, 70.0, 38.0, 0.3);
    shape(b, strike(0.22));
    Buffer body = lowpass(noise(n, 41), 320.0);
    shape(body, strike(0.2, 0.004));
    add(b, body, 4.0);
    add(b, grains(n, 30, 200.0, 1500.0, 0.02, 42), 0.3);
    return b;
}

Buffer collapse()
{
    const int n = frames_for(1.6);
    Buffer b = lowpass(noise(n, 51), 400.0);
    shape(b, [](double t) { return std::min(1.0, t / 0.08) * std::exp(-t / 0.55); });
    b = Buffer(b.begin(), b.end());
    // Brought to a known peak before the other layers come in, so their gains of 0.5 are relative
    // to 1.0.
    normalize(b, 1.0);
    add(b, grains(n, 160, 250.0, 2500.0, 0.018, 52), 0.5);
    Buffer low = sine(n, 38.0);
    shape(low, [](double t) { return std::min(1.0, t / 0.1) * std::exp(-t / 0.6); });
    add(b, low, 0.5);
    return b;
}

Buffer alarm()
{
    const int n = frames_for(1.0);
    Buffer b(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const double t = t_of(i);
        // Steps of 0.25 s: 880 Hz, 660 Hz, then the same pair again within the second.
        const int step = static_cast<int>(t / 0.25);
        const double hz = step % 2 == 0 ? 880.0 : 660.0;
        const double local = t - step * 0.25;
        // Each step rises from 0 in 10 ms and falls back in its last 20 ms, so the jump in pitch
        // and phase between steps happens in near silence.
        const double env = std::min(1.0, local / 0.01) * std::min(1.0, (0.25 - local) / 0.02);
        const double w = TAU * hz * t;
        b[static_cast<std::size_t>(i)] =
            env * (std::sin(w) + 0.3 * std::sin(3.0 * w) + 0.15 * std::sin(5.0 * w));
    }
    return b;
}

// A chime note: a few bell partials.
void chime(Buffer& into, double hz, double at_s, double decay, double gain)
{
    // The note gets the room left after its start; one that would begin at or past the end is
    // skipped.
    const int n = static_cast<int>(into.size()) - frames_for(at_s);
    if (n <= 0)
    {
        return;
    }
    Buffer note = sine(n, hz);
    add(note, sine(n, hz * 2.0), 0.35);
    // Slightly off three times the pitch, so the wave keeps changing and does not repeat in each
    // period.
    add(note, sine(n, hz * 3.01), 0.12);
    shape(note, strike(decay, 0.004));
    add(into, note, gain, frames_for(at_s));
}

Buffer escaped()
{
    Buffer b(static_cast<std::size_t>(frames_for(0.9)));
    // C, E, G and the C above, 0.11 s apart. The decays are longer than the gaps, so the notes
    // ring together as a major chord.
    chime(b, 523.25, 0.0, 0.35, 1.0);
    chime(b, 659.25, 0.11, 0.35, 0.9);
    chime(b, 783.99, 0.22, 0.45, 1.0);
    chime(b, 1046.5, 0.33, 0.5, 0.7);
    return b;
}

Buffer crushed()
{
    const int n = frames_for(0.9);
    Buffer b = glide_sine(n, 310.0, 70.0, 0.7);
    for (double& v : b)
    {
        // Flattens the sine's tops: 0.5 becomes about 0.91 and 1.0 about 0.995, which adds harsh
        // overtones. Done before the envelope, so the sound stays rough while it fades.
        v = std::tanh(3.0 * v);
    }
    shape(b, [](double t) { return std::min(1.0, t / 0.01) * std::exp(-t / 0.4); });
    add(b, grains(n, 90, 400.0, 2500.0, 0.015, 81), 0.6);
    return b;
}

Buffer engine()
{
    // One firing cycle made of the cycle's own harmonics, tiled: the loop is exactly whole periods.
    Noise n(91);
    Buffer cycle(static_cast<std::size_t>(ENGINE_PERIOD_FRAMES));
    const double base = static_cast<double>(RATE) / ENGINE_PERIOD_FRAMES;
    // Harmonics of 15 Hz up to 720 Hz.
    for (int k = 1; k <= 48; ++k)
    {
        const double hz = base * k;
        // Weight the firing rate's harmonics and a body around 90 Hz, roll off above.
        const double formant = std::exp(-std::pow((hz - 90.0) / 70.0, 2.0));
        // Even harmonics carry full weight and odd ones 0.45, so a 30 Hz beat stands out over the
        // 15 Hz cycle.
        const double firing = k % 2 == 0 ? 1.0 : 0.45;
        // For example k = 6 is 90 Hz, the centre of the body: 1.0 * 1.25 / 2.45 gives 0.51, while
        // k = 1 at 15 Hz comes to about 0.26.
        const double amp = firing * (0.25 + formant) / std::sqrt(static_cast<double>(k));
        // Spread phases keep the harmonics from all peaking at the same frame, which would make a
        // spike in each cycle.
        const double phase = n.range(0.0, TAU);
        for (int i = 0; i < ENGINE_PERIOD_FRAMES; ++i)
        {
            // k is whole, so each harmonic completes whole cycles within the period and the copies
            // join without a step.
            cycle[static_cast<std::size_t>(i)] += amp * std::sin(TAU * k * i / ENGINE_PERIOD_FRAMES + phase);
        }
    }
    Buffer b;
    for (int p = 0; p < ENGINE_PERIODS; ++p)
    {
        b.insert(b.end(), cycle.begin(), cycle.end());
    }
    return b;
}

Buffer room_tone()
{
    const int n = frames_for(2.4);
    const int fade = frames_for(0.3);
    // The filters run before seamless(): run over the finished loop they would start from rest and
    // bring a seam back. Two low-passes in a row cut more steeply than one, and the high-pass
    // takes out slow drift.
    Buffer take = highpass(lowpass(lowpass(noise(n + fade, 101), 450.0), 900.0), 25.0);
    Buffer b = seamless(take, n, fade);
    // With the noise at a peak of 1.0, the hum's gains are fixed shares of it.
    normalize(b, 1.0);
    // Mains hum of whole cycles over the loop (50 Hz, 120 of them).
    add(b, sine(n, 50.0), 0.08);
    add(b, sine(n, 100.0), 0.04);
    return b;
}

Buffer creak()
{
    const int n = frames_for(0.6);
    Buffer pulses(static_cast<std::size_t>(n));
    Noise r(111);
    double t = 0.02;
    while (t < 0.5)
    {
        // From about 44 pulses a second at the start to 27.5 at 0.5 s, so the gaps grow from
        // roughly 23 to 36 ms.
        const double rate = 45.0 - 35.0 * t; // the stick-slip slows as it goes
        // t stays below 0.5 s and the buffer holds 0.6 s, so the index is in range and the last
        // pulse has room to ring.
        pulses[static_cast<std::size_t>(frames_for(t))] = r.range(0.6, 1.0);
        t += 1.0 / rate;
    }
    // The pulses alone are single-frame clicks; the narrow band-passes ring after each one and
    // give the creak its pitch.
    Buffer b = bandpass(pulses, 620.0, 6.0);
    add(b, bandpass(pulses, 1450.0, 8.0), 0.5);
    // Rises over 50 ms and falls from 0.48 s on, reaching 0 at the end of the buffer.
    shape(b, [](double s) { return std::min(1.0, s / 0.05) * std::min(1.0, (0.6 - s) / 0.12); });
    return b;
}

Buffer tap()
{
    const int n = frames_for(0.06);
    Buffer b = sine(n, 1800.0);
    // With a decay of 8 ms, 60 ms is more than seven time constants, so the tap has died out
    // before the buffer ends.
    shape(b, strike(0.008, 0.0003));
    Buffer click = highpass(noise(n, 121), 3000.0);
    shape(click, strike(0.002, 0.0002));
    add(b, click, 0.5);
    return b;
}

Buffer cable_creak()
{
    const int n = frames_for(1.2);
    const int fade = frames_for(0.2);
    // The extra `fade` frames are the continuation that seamless() blends into the start.
    Buffer take = bandpass(noise(n + fade, 131), 900.0, 4.0);
    add(take, bandpass(noise(n + fade, 132), 2300.0, 6.0), 0.4);
    Buffer b = seamless(take, n, fade);
    // A strain that swells three times a loop.
    shape(b, [](double t) { return 0.65 + 0.35 * std::sin(TAU * 2.5 * t); });
    return b;
}

Buffer whoosh()
{
    const int n = frames_for(1.2);
    const int fade = frames_for(0.25);
    Buffer take = bandpass(noise(n + fade, 141), 420.0, 0.8);
    add(take, bandpass(noise(n + fade, 142), 1100.0, 1.2), 0.35);
    Buffer b = seamless(take, n, fade);
    // One whole swell per loop: from 0.75 up to 1.0 at 0.3 s, down to 0.5 at 0.9 s and back to
    // 0.75, so the gain also meets itself at the join.
    shape(b, [](double t) { return 0.75 + 0.25 * std::sin(TAU * t / 1.2); });
    return b;
}

Buffer lean_groan()
{
    const int n = frames_for(1.6);
    const int fade = frames_for(0.3);
    Buffer take = highpass(lowpass(noise(n + fade, 151), 180.0), 25.0);
    Buffer b = seamless(take, n, fade);
    normalize(b, 0.6);
    // Two low tones a beat apart, whole cycles over the loop (88 and 94).
    for (const double hz : {55.0, 58.75})
    {
        Buffer tone = sine(n, hz);
        for (double& v : tone)
        {
            // Works on each sample alone, so the tone keeps its whole cycles over the loop. The
            // two tones are 3.75 Hz apart, which makes six beats in 1.6 s.
            v = std::tanh(2.0 * v);
        }
        add(b, tone, 0.35);
    }
    return b;
}

Buffer crunch_glass()
{
    const int n = frames_for(0.5);
    Buffer b = highpass(noise(n, 161), 2500.0);
    shape(b, strike(0.05, 0.001));
    Noise r(162);
    for (int p = 0; p < 26; ++p)
    {
        const double at = r.range(0.0, 0.3);
        // A ping fills the rest of the sound; starts lie below 0.3 s, so at least about 0.2 s is
        // left.
        const int len = n - frames_for(at);
        Buffer ping = sine(len, r.range(2500.0, 6500.0));
        shape(ping, strike(r.range(0.01, 0.05), 0.0005));
        // Later pings are quieter: the factor falls from 1 at the start to 0.4 at 0.3 s.
        add(b, ping, r.range(0.2, 0.6) * (1.0 - at * 2.0), frames_for(at));
    }
    return b;
}

Buffer crunch_brick()
{
    const int n = frames_for(0.5);
    // Higher and shorter grains than in crunch_concrete(), which uses 200 to 1400 Hz and a heavier
    // low body.
    Buffer b = grains(n, 60, 500.0, 2200.0, 0.01, 171);
    Buffer body = bandpass(noise(n, 172), 700.0, 1.0);
    shape(body, strike(0.08, 0.002));
    add(b, body, 1.2);
    return b;
}

Buffer crunch_concrete()
{
    const int n = frames_for(0.6);
    Buffer b = grains(n, 70, 200.0, 1400.0, 0.014, 181);
    Buffer body = lowpass(noise(n, 182), 450.0);
    shape(body, strike(0.12, 0.003));
    add(b, body, 3.0);
    return b;
}

Buffer rumble()
{
    const int n = frames_for(1.6);
    Buffer b = highpass(lowpass(lowpass(noise(n, 191), 90.0), 120.0), 18.0);
    normalize(b, 1.0);
    add(b, sine(n, 32.0), 0.5);
    // Rises over 0.25 s, then falls to 0.37 by 0.75 s; the max() holds the exponential at 1 during
    // the rise. It comes after the mix, so the noise and the tone swell together.
    shape(b, [](double t) { return std::min(1.0, t / 0.25) * std::exp(-std::max(0.0, t - 0.25) / 0.5); });
    return b;
}

Buffer winch_stall()
{
    const int n = frames_for(0.6);
    Buffer b = glide_sine(n, 420.0, 110.0, 0.45);
    for (double& v : b)
    {
        v = std::tanh(4.0 * v); // a strained motor's buzz
    }
    shape(b, [](double t) { return std::min(1.0, t / 0.01) * std::exp(-t / 0.3); });
    Buffer clunk = impact_soft();
    clunk.resize(b.size());
    // Starting at 0.42 s of 0.6 s, only the first 0.18 s of the clunk fits and add() drops the
    // rest.
    add(b, clunk, 0.8, frames_for(0.42));
    return b;
}

Buffer sting()
{
    const int n = frames_for(1.2);
    Buffer b(static_cast<std::size_t>(n));
    // A minor chord in a brassy saw, low-passed.
    for (const double hz : {146.83, 174.61, 220.0, 293.66})
    {
        Buffer saw(static_cast<std::size_t>(n));
        for (int k = 1; k <= 12; ++k)
        {
            // Twelve harmonics, each at 1/k of the level, approximate a saw wave.
            add(saw, sine(n, hz * k), 1.0 / k);
        }
        add(b, saw, 0.25);
    }
    // The filter is linear, so one pass over the sum gives what filtering each tone would.
    b = lowpass(b, 1600.0);
    shape(b, [](double t) { return std::min(1.0, t / 0.03) * std::exp(-t / 0.45); });
    return b;
}

// [SECTION] The music: one sequencer, one tempo, one length

struct Note
{
    double beat = 0.0;  // start
    double beats = 1.0; // length
    // Pitch as a note number, see hz_of(). KICK and TICK do not use it, so their notes carry 0.
    double midi = 60.0;
    double gain = 1.0;
    int voice = 0;
};

// Picks the waveform in render(); a number outside this list renders as silence.
enum Voice
{
    PAD,
    PLUCK,
    BASS,
    KICK,
    TICK,
};

// Note 69 is 440 Hz and twelve steps double or halve it, so 57 is 220 Hz.
double hz_of(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Renders the notes into one loop: anything that rings past the end wraps round to the start, so the loop
// joins without a click.
Buffer render(const std::vector<Note>& notes, std::int64_t seed)
{
    // 60 / 96 is 0.625 s a beat, and 16 beats make the 10 s.
    const double beat_s = 60.0 / BPM;
    const int total = frames_for(beat_s * MUSIC_BEATS);
    Buffer out(static_cast<std::size_t>(total));
    Noise r(seed);
    for (const Note& note : notes)
    {
        const double hz = hz_of(note.midi);
        const double held = note.beats * beat_s;
        // How long a note is rendered past its held time. The release uses a quarter of it as its
        // time constant, so a pad is down to about 0.018 when it is cut.
        const double tail = note.voice == PAD ? 1.2 : 0.4;
        const int len = frames_for(held + tail);
        const int at = frames_for(note.beat * beat_s);
        // Drawn for each note although only PAD uses it. A note inserted or moved therefore
        // changes the random values of those after it.
        const double phase0 = r.range(0.0, TAU);
        for (int i = 0; i < len; ++i)
        {
            const double t = t_of(i);
            const double release = t < held ? 1.0 : std::exp(-(t - held) / (tail / 4.0));
            double v = 0.0;
            switch (note.voice)
            {
            case PAD:
                v = std::min(1.0, t / 0.6) * release *
                    (std::sin(TAU * hz * t + phase0) + 0.3 * std::sin(TAU * hz * 2.003 * t) +
                     0.15 * std::sin(TAU * hz * 3.0 * t));
                break;
            case PLUCK:
                // Fades by its own decay and takes no notice of the release; the overtone dies
                // sooner, so the note starts bright and turns mellow.
                v = std::exp(-t / 0.35) * std::min(1.0, t / 0.003) *
                    (std::sin(TAU * hz * t) + 0.4 * std::sin(TAU * hz * 2.0 * t) * std::exp(-t / 0.1));
                break;
            case BASS:
            {
                double saw = 0.0;
                for (int k = 1; k <= 8; ++k)
                {
                    saw += std::sin(TAU * hz * k * t) / k;
                }
                v = std::min(1.0, t / 0.005) * std::exp(-t / 0.25) * release * saw;
                break;
            }
            case KICK:
            {
                // Falls from 138 towards 48 within about a tenth of a second, which gives the beat
                // its punch.
                const double f = 48.0 + 90.0 * std::exp(-t / 0.03);
                v = std::exp(-t / 0.18) * std::sin(TAU * f * t);
                break;
            }
            case TICK:
                // Takes one draw per frame, so each tick moves the stream on by its whole length.
                v = std::exp(-t / 0.012) * r();
                break;
            default:
                break;
            }
            // The last bar's pads are held from 7.5 to 10 s, so their 1.2 s tail lands on the
            // loop's first 1.2 s.
            out[static_cast<std::size_t>((at + i) % total)] += note.gain * v;
        }
    }
    return out;
}

// A minor - F - C - G, a bar each.
constexpr std::array<std::array<double, 3>, 4> CHORDS = {{
    {57.0, 60.0, 64.0},
    {53.0, 57.0, 60.0},
    {48.0, 52.0, 55.0},
    {55.0, 59.0, 62.0},
}};

Buffer music_calm()
{
    std::vector<Note> notes;
    for (int bar = 0; bar < 4; ++bar)
    {
        const auto& chord = CHORDS[static_cast<std::size_t>(bar)];
        for (const double m : chord)
        {
            notes.push_back({bar * 4.0, 4.0, m, 0.22, PAD});
        }
        // A slow arpeggio above, one note a beat.
        for (int beat = 0; beat < 4; ++beat)
        {
            // The chord's three notes and then the first again, an octave up: 69, 72, 76, 69 in
            // the first bar.
            const double m = chord[static_cast<std::size_t>(beat % 3)] + 12.0;
            notes.push_back({bar * 4.0 + beat, 1.0, m, beat == 0 ? 0.35 : 0.25, PLUCK});
        }
    }
    return render(notes, 201);
}

Buffer music_tense()
{
    std::vector<Note> notes;
    for (int bar = 0; bar < 4; ++bar)
    {
        const auto& chord = CHORDS[static_cast<std::size_t>(bar)];
        // A driving bass in eighths with a flattened second for unease.
        for (int e = 0; e < 8; ++e)
        {
            // Two octaves below the chord's first note; the last eighth is a semitone higher, so
            // the first bar plays 33 seven times and then 34.
            const double m = chord[0] - 24.0 + (e == 7 ? 1.0 : 0.0);
            // Held for 0.4 of the 0.5 beats, so the note is already releasing when the next one
            // starts.
            notes.push_back({bar * 4.0 + e * 0.5, 0.4, m, e % 2 == 0 ? 0.5 : 0.35, BASS});
            // A quarter beat after each bass note, so the ticks fall between the eighths.
            notes.push_back({bar * 4.0 + e * 0.5 + 0.25, 0.1, 0.0, 0.08, TICK});
        }
        for (int beat = 0; beat < 4; ++beat)
        {
            notes.push_back({bar * 4.0 + beat, 0.5, 0.0, beat % 2 == 0 ? 0.9 : 0.6, KICK});
        }
        // The chord held low and dark, with a tritone above it.
        for (const double m : chord)
        {
            notes.push_back({bar * 4.0, 4.0, m - 12.0, 0.12, PAD});
        }
        // Joins halfway through the bar, six semitones above the chord's first note.
        notes.push_back({bar * 4.0 + 2.0, 2.0, chord[0] + 6.0, 0.08, PAD});
    }
    return render(notes, 202);
}

// [SECTION] Writing

std::string wav_bytes(const Buffer& x)
{
    std::string b;
    auto u32 = [&b](std::uint32_t v)
    {
        // The lowest byte goes first, as WAV demands, whatever byte order the machine uses.
        for (unsigned s = 0; s < 32; s += 8)
        {
            b.push_back(static_cast<char>((v >> s) & 0xFFU));
        }
    };
    auto u16 = [&b](unsigned v)
    {
        b.push_back(static_cast<char>(v & 0xFFU));
        b.push_back(static_cast<char>((v >> 8U) & 0xFFU));
    };
    // Two bytes a sample, as there is one channel of 16 bits.
    const auto data = static_cast<std::uint32_t>(x.size() * 2);
    b += "RIFF";
    // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for
    // the data chunk's head make 36, plus the samples.
    u32(36 + data);
    b += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<std::uint32_t>(RATE));
    u32(static_cast<std::uint32_t>(RATE * 2));
    u16(2);
    u16(16);
    b += "data";
    u32(data);
    for (const double v : x)
    {
        // The clamp keeps a sample beyond full scale from wrapping to the opposite sign: 1.5 would
        // be 49151, which 16 bits cannot hold, and becomes 32766. A sample of 0.7 is stored as
        // 22937.
        const long s = std::clamp(std::lround(v * 32767.0), -32766L, 32766L);
        u16(static_cast<unsigned>(static_cast<std::uint16_t>(static_cast<std::int16_t>(s))));
    }
    return b;
}

// Ogg Vorbis of a mono buffer; the stream serial is fixed so that the bytes repeat.
std::string ogg_bytes(const Buffer& x, int serial)
{
    std::string out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // On refusal the result stays empty, which run() takes as a failure.
    if (vorbis_encode_init_vbr(&vi, 1, RATE, VORBIS_QUALITY) != 0)
    {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "make_audio");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);
    ogg_packet header;
    ogg_packet comment;
    ogg_packet code;
    // A Vorbis stream has to open with these three packets in this order: identification, comment
    // and code books.
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    ogg_page page;
    auto put = [&out, &page]()
    {
        // The page points into memory of the Ogg stream, so its bytes are copied out before the
        // next call on that stream.
        out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
    };
    // A flush forces the headers out even when they do not fill a page, so the audio begins on a
    // fresh page as the format requires.
    while (ogg_stream_flush(&os, &page) != 0)
    {
        put();
    }
    constexpr int CHUNK = 1024;
    std::size_t done = 0;
    bool ended = false;
    while (!ended)
    {
        const std::size_t n = std::min<std::size_t>(CHUNK, x.size() - done);
        if (n == 0)
        {
            // Writing 0 frames tells libvorbis that the input has ended, so it can mark the last
            // packet. An empty buffer comes here at once.
            vorbis_analysis_wrote(&vd, 0);
        }
        else
        {
            // Room for a whole chunk is requested even for a short last piece; the call to
            // vorbis_analysis_wrote() below says how much was filled.
            float** buffer = vorbis_analysis_buffer(&vd, CHUNK);
            for (std::size_t i = 0; i < n; ++i)
            {
                buffer[0][i] = static_cast<float>(x[done + i]);
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        }
        // One chunk may complete no block or several, so everything that is ready is drained
        // before more input goes in.
        while (vorbis_analysis_blockout(&vd, &vb) == 1)
        {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) != 0)
            {
                ogg_stream_packetin(&os, &packet);
                while (!ended && ogg_stream_pageout(&os, &page) != 0)
                {
                    put();
                    // The page that carries the end-of-stream mark also ends the outer loop.
                    ended = ogg_page_eos(&page) != 0;
                }
            }
        }
        // When the input is used up and no such page came out, whatever is left is flushed and the
        // loop is ended here, since no later pass would bring new input.
        if (n == 0 && !ended)
        {
            while (ogg_stream_flush(&os, &page) != 0)
            {
                put();
            }
            ended = true;
        }
    }
    // Torn down in the reverse order of the set-up; the info comes last because the encoder state
    // refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

bool write(const std::string& path, const std::string& bytes)
{
    const FileStatus s = Files::write_text(path, bytes);
    if (s != FileStatus::OK)
    {
        std::fprintf(stderr, "make_audio: %s was not written: %s\n", path.c_str(), file_status_message(s));
        return false;
    }
    return true;
}

int run()
{
    // The keys have to match the names in GameAudio::SOUNDS. A sound without a maker stops the
    // run, while a maker without a sound is not called.
    const std::map<std::string_view, std::function<Buffer()>> makers = {
        {"impact_soft", impact_soft},
        {"impact_hard", impact_hard},
        {"column_fail", column_fail},
        {"slab_land", slab_land},
        {"collapse", collapse},
        {"alarm", alarm},
        {"escaped", escaped},
        {"crushed", crushed},
        {"engine", engine},
        {"room_tone", room_tone},
        {"creak", creak},
        {"music_calm", music_calm},
        {"music_tense", music_tense},
        {"tap", tap},
        {"cable_creak", cable_creak},
        {"whoosh", whoosh},
        {"lean_groan", lean_groan},
        {"crunch_glass", crunch_glass},
        {"crunch_brick", crunch_brick},
        {"crunch_concrete", crunch_concrete},
        {"rumble", rumble},
        {"winch_stall", winch_stall},
        {"sting", sting},
    };
    const std::string dir(GameAudio::DIR);
    if (Files::make_dirs(dir) != FileStatus::OK)
    {
        std::fprintf(stderr,
                     "make_audio: the folder %s cannot be made here; run from the repository's root.\n",
                     dir.c_str());
        return 1;
    }
    // Counts only the Ogg files, in the table's order, so swapping the music layers there changes
    // their bytes.
    int serial = 1;
    for (const GameAudio::Sound& s : GameAudio::SOUNDS)
    {
        const auto maker = makers.find(s.name);
        if (maker == makers.end())
        {
            std::fprintf(stderr, "make_audio: no maker for %s.\n", std::string(s.name).c_str());
            return 1;
        }
        Buffer b = maker->second();
        const bool ogg = s.file.ends_with(".ogg");
        // A loop keeps its end: fading it would leave a dip at each repeat.
        if (s.kind != GameAudio::LOOP)
        {
            fade_out(b, ONE_SHOT_FADE_S);
        }
        // Comes after the fade, so the peak is right even when the fade has touched the loudest
        // frame.
        normalize(b, ogg ? MUSIC_PEAK : WAV_PEAK);
        const std::string bytes = ogg ? ogg_bytes(b, serial++) : wav_bytes(b);
        // A WAV has at least its header, so an empty result means that the Vorbis set-up failed.
        if (bytes.empty())
        {
            std::fprintf(stderr, "make_audio: libvorbis refused to encode %s.\n",
                         std::string(s.file).c_str());
            return 1;
        }
        // The name is appended as it is, so DIR has to end in a slash. Files written before a
        // failure stay in place.
        if (!write(dir + std::string(s.file), bytes))
        {
            return 1;
        }
    }
    // Checks the files as they lie on disk; all the problems are printed before the run fails.
    const SampleReport report = SampleChecker::check_folder(Files::project_root() / dir);
    for (const std::string& p : report.problems)
    {
        std::fprintf(stderr, "make_audio: %s\n", p.c_str());
    }
    if (!report.ok())
    {
        return 1;
    }
    std::printf("make_audio: wrote %zu samples to %s\n", GameAudio::SOUNDS.size(), dir.c_str());
    return 0;
}

} // namespace
} // namespace razebrook

int main() { return razebrook::run(); }
