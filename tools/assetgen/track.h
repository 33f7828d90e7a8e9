// A mono mixing buffer with a few instruments, enough to synthesise the game's music and effects.
// A looping track wraps every note's tail around to its start, so the loop has no seam.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

enum class Wave { Sine, Triangle, Soft, Square, Bell, Organ };

class Track {
public:
    Track(double seconds, bool loops);

    // A pitched note starting at `t` seconds; the pitch glides exponentially to `freqEnd` when it
    // is given. The envelope rises over `attack`, holds until `dur`, then fades over `release`.
    void tone(double t, double dur, double freq, double amp, Wave wave, double attack = 0.005,
              double release = 0.08, double freqEnd = 0, double vibrato = 0);
    // A plucked note: sharp attack, exponential decay with time constant `decay`.
    void pluck(double t, double freq, double amp, double decay, Wave wave = Wave::Soft);
    // Filtered noise: `brightness` 0..1 (0 dull rumble, 1 hiss), exponential decay.
    void noise(double t, double dur, double amp, double decay, double brightness);
    void kick(double t, double amp);
    void snare(double t, double amp);
    void hat(double t, double amp);

    // A soft echo of everything mixed so far (`delay` seconds, each repeat `feedback` as loud, the
    // repeats mixed in at `mix`). In a looping track the echoes wrap around, so the loop stays seamless.
    void echo(double delay, double feedback, double mix);

    // Normalised to `peak` with a gentle limiter; short fades at the ends unless the track loops.
    std::vector<float> finish(double peak = 0.85);

    double seconds() const { return double(buffer_.size()) / rate_; }

private:
    void add(long index, double value);
    double rand01();

    int rate_ = 44100;
    bool loops_;
    std::vector<double> buffer_;
    uint32_t seed_ = 0x2545f491u;
};

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double midiHz(double note);

}  // namespace assetgen
