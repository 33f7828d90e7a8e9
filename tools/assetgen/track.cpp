// A mono mixing buffer with a few instruments for the game's music and effects.
#include "tools/assetgen/track.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Mixes notes into a buffer of doubles and turns the sum into float samples. tone(), pluck() and
// noise() compute one sample at a time and hand it to add(), which alone decides whether a
// position past the end wraps or is dropped; the drums are built from tone() and noise(). Callers
// place all notes first, then call echo() if wanted, then finish(), which returns a scaled copy
// and leaves the buffer as it was. Noise draws on one seed per track, so output is repeatable but
// depends on the order of calls.
double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

Track::Track(double seconds, bool loops) : loops_(loops), buffer_(size_t(std::lround(seconds * 44100.0)), 0.0) {}

void Track::add(long index, double value) {
    long n = long(buffer_.size());
    if (loops_) {
        // The remainder keeps the sign of a negative index, hence the correction: with n = 100, -5
        // becomes 95.
        index %= n;
        if (index < 0) index += n;
    } else if (index < 0 || index >= n) {
        return;
    }
    buffer_[size_t(index)] += value;
}

// A xorshift generator: its state must never be 0, which would repeat forever. Results lie
// strictly between 0 and 1.
double Track::rand01() {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return double(seed_) / 4294967296.0;
}

static double waveAt(Wave wave, double phase, double t) {
    const double tau = 2 * M_PI;
    double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return std::sin(tau * p);
        case Wave::Triangle: return 4 * std::abs(p - 0.5) - 1;
        case Wave::Soft:
            return 0.75 * std::sin(tau * p) + 0.2 * std::sin(2 * tau * p) + 0.08 * std::sin(3 * tau * p);
        case Wave::Square: {
            // A few odd harmonics: square-ish but never harsh.
            double s = 0;
            for (int k = 1; k <= 7; k += 2) s += std::sin(k * tau * p) / k;
            return s * 0.9;
        }
        case Wave::Bell:
            // The overtone depth fades from 1.6 to about 0.08 after half a second, so a bright
            // strike mellows. The modulator restarts with every cycle but is zero at both ends, so
            // it does not jump.
            return std::sin(tau * p + 1.6 * std::exp(-t * 6) * std::sin(tau * p * 3.5));
        case Wave::Organ:
            return 0.6 * std::sin(tau * p) + 0.3 * std::sin(2 * tau * p) + 0.15 * std::sin(4 * tau * p);
    }
    return 0;
}

void Track::tone(double t, double dur, double freq, double amp, Wave wave, double attack, double release,
                 double freqEnd, double vibrato) {
    long start = long(std::lround(t * rate_));
    long total = long((dur + release) * rate_);
    double phase = 0;
    for (long i = 0; i < total; ++i) {
        double s = double(i) / rate_;
        double f = freq;
        if (freqEnd > 0) f = freq * std::pow(freqEnd / freq, std::min(1.0, s / dur));
        if (vibrato > 0) f *= 1 + vibrato * std::sin(2 * M_PI * 5.5 * s);
        // Phase is summed step by step because the frequency may change per sample; computing it
        // as f * s would make glides and vibrato jump in phase.
        phase += f / rate_;
        double env = s < attack ? s / attack : 1.0;
        if (s > dur) env *= std::max(0.0, 1 - (s - dur) / release);
        add(start + i, amp * env * waveAt(wave, phase, s));
    }
}

void Track::pluck(double t, double freq, double amp, double decay, Wave wave) {
    long start = long(std::lround(t * rate_));
    // After six time constants the level is about 0.25 %, low enough to stop.
    long total = long(decay * 6 * rate_);
    double phase = 0;
    for (long i = 0; i < total; ++i) {
        double s = double(i) / rate_;
        phase += freq / rate_;
        double env = std::min(1.0, s / 0.003) * std::exp(-s / decay);
        add(start + i, amp * env * waveAt(wave, phase, s));
    }
}

void Track::noise(double t, double dur, double amp, double decay, double brightness) {
    long start = long(std::lround(t * rate_));
    long total = long(dur * rate_);
    double low = 0, prev = 0;
    // Brightness sets how closely the low-pass follows the raw noise: k is 0.02 at 0, about 0.2 at
    // 0.45 and 0.92 at 1. Above 0.6 a difference of neighbouring samples adds hiss.
    double k = 0.02 + 0.9 * brightness * brightness;
    for (long i = 0; i < total; ++i) {
        double s = double(i) / rate_;
        double w = rand01() * 2 - 1;
        low += (w - low) * k;
        double v = brightness > 0.6 ? (w - prev) * 0.6 + low * 0.4 : low;
        prev = w;
        double env = std::min(1.0, s / 0.002) * std::exp(-s / decay);
        if (s > dur - 0.01) env *= std::max(0.0, (dur - s) / 0.01);
        add(start + i, amp * env * v * (brightness > 0.6 ? 1.0 : 2.0));
    }
}

void Track::kick(double t, double amp) {
    tone(t, 0.12, 150, amp, Wave::Sine, 0.001, 0.08, 45);
    noise(t, 0.02, amp * 0.3, 0.005, 0.5);
}

void Track::snare(double t, double amp) {
    tone(t, 0.05, 220, amp * 0.4, Wave::Triangle, 0.001, 0.05, 160);
    noise(t, 0.18, amp * 0.9, 0.045, 0.75);
}

void Track::hat(double t, double amp) { noise(t, 0.05, amp, 0.012, 1.0); }

void Track::echo(double delay, double feedback, double mix) {
    const long n = long(buffer_.size());
    const long d = std::max(1L, long(std::lround(delay * rate_)));
    std::vector<double> wet(buffer_.size(), 0.0);
    // wet[i] = feedback * (dry[i - d] + wet[i - d]); around a loop this settles after a few turns.
    const int turns = loops_ ? 6 : 1;
    for (int t = 0; t < turns; ++t)
        for (long i = 0; i < n; ++i) {
            long j = i - d;
            if (j < 0) {
                if (!loops_) continue;
                // Adds as many whole loops as needed, so a delay longer than the track works too:
                // with n = 100, -1 gives 99 and -101 also gives 99.
                j += n * ((-j + n - 1) / n);
            }
            wet[size_t(i)] = feedback * (buffer_[size_t(j)] + wet[size_t(j)]);
        }
    for (long i = 0; i < n; ++i) buffer_[size_t(i)] += mix * wet[size_t(i)];
}

std::vector<float> Track::finish(double peak) {
    // The tiny floor keeps a silent track from dividing by zero.
    double top = 1e-9;
    for (double v : buffer_) top = std::max(top, std::abs(v));
    std::vector<float> out(buffer_.size());
    double gain = peak / top;
    for (size_t i = 0; i < buffer_.size(); ++i) {
        double v = buffer_[i] * gain;
        // The curve maps 1 to 1 and lifts what lies below, so a `peak` of 0.8 comes out near 0.88.
        out[i] = float(std::tanh(v * 1.1) / std::tanh(1.1));
    }
    if (!loops_) {
        // Fades the last 220 samples (5 ms), or a quarter of a very short sound. The start needs
        // none, since every instrument's envelope begins at 0.
        size_t fade = std::min<size_t>(out.size() / 4, 220);
        for (size_t i = 0; i < fade; ++i) {
            float g = float(i) / float(fade);
            out[out.size() - 1 - i] *= g;
        }
    }
    return out;
}

}  // namespace assetgen
