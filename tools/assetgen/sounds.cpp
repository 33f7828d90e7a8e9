// The game's music loops and sound effects, synthesised from notes.
#include "tools/assetgen/sounds.h"

#include <cmath>

#include "tools/assetgen/track.h"

namespace assetgen::sounds {

namespace {
// Chords as MIDI notes (root first).
struct Chord {
    int root;
    int third;
    int fifth;
};

// Plays the chord an octave above its written notes, so C (48, 52, 55) sounds as 60, 64, 67. The
// 0.25 s release comes on top of `dur`: callers stop a bar's pad slightly early, and its tail
// still overlaps the next chord.
void chordPad(Track& tr, double t, double dur, const Chord& c, double amp) {
    for (int n : {c.root + 12, c.third + 12, c.fifth + 12})
        tr.tone(t, dur, midiHz(n), amp, Wave::Organ, 0.08, 0.25, 0, 0.002);
}
}  // namespace

// The 8 bars of 4 beats at 0.5 s fill the 16 s of kTitleSeconds exactly. Tempo, bar count and
// constant must change together, or the loop ends in a gap or notes wrap onto its start.
std::vector<float> titleMusic() {
    const double beat = 0.5;  // 120 bpm
    Track tr(kTitleSeconds, true);
    const Chord prog[4] = {{48, 52, 55}, {45, 48, 52}, {41, 45, 48}, {43, 47, 50}};  // C Am F G
    // Melody over two four-bar phrases: (beat, note, length in beats).
    struct N {
        double b;
        int note;
        double len;
    };
    const N melody[] = {{0, 76, 1},    {1, 79, 1},    {2, 81, 1.5},  {3.5, 79, 0.5}, {4, 76, 1},    {5, 72, 1},
                        {6, 74, 2},    {8, 77, 1},    {9, 76, 1},    {10, 74, 1},   {11, 72, 1},   {12, 74, 1.5},
                        {13.5, 76, 0.5}, {14, 79, 2}, {16, 76, 1},   {17, 79, 1},   {18, 84, 1.5}, {19.5, 83, 0.5},
                        {20, 81, 1},   {21, 79, 1},   {22, 76, 2},   {24, 77, 1},   {25, 81, 1},   {26, 79, 1},
                        {27, 74, 1},   {28, 72, 3}};
    // A one-beat note holds for 0.425 s and rings 0.2 s more, so it overlaps its successor by
    // 0.125 s instead of leaving a hole.
    for (const N& n : melody) tr.tone(n.b * beat, n.len * beat * 0.85, midiHz(n.note), 0.22, Wave::Bell, 0.004, 0.2);
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& c = prog[bar % 4];
        double t0 = bar * 4 * beat;
        chordPad(tr, t0, 4 * beat - 0.1, c, 0.035);
        for (int i = 0; i < 8; ++i) {
            int notes[4] = {c.root + 24, c.third + 24, c.fifth + 24, c.third + 24};
            tr.pluck(t0 + i * beat / 2, midiHz(notes[i % 4]), 0.09, 0.12);
        }
        for (int b = 0; b < 4; ++b) {
            // Subtracting -7 raises the odd beats by a fifth: over C the bass goes 48, 55, 48, 55.
            tr.pluck(t0 + b * beat, midiHz(c.root - (b % 2 ? -7 : 0)), 0.28, 0.22, Wave::Triangle);
            if (b % 2 == 0) tr.kick(t0 + b * beat, 0.35);
            else tr.snare(t0 + b * beat, 0.18);
            tr.hat(t0 + b * beat + beat / 2, 0.07);
        }
    }
    // The echo reads what is already in the buffer, so it comes after the last note and before
    // finish() sets the level. Its delay is three quarters of a beat, 0.375 s.
    tr.echo(beat * 0.75, 0.35, 0.5);
    return tr.finish(0.8);
}

// Builds on the same bar grid as titleMusic(): 32 beats of 60/132 s make up kInGameSeconds, so the
// two have to stay in step.
std::vector<float> inGameMusic() {
    const double beat = 60.0 / 132.0;
    Track tr(kInGameSeconds, true);
    const Chord prog[4] = {{45, 48, 52}, {41, 45, 48}, {48, 52, 55}, {43, 47, 50}};  // Am F C G
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& c = prog[bar % 4];
        double t0 = bar * 4 * beat;
        chordPad(tr, t0, 4 * beat - 0.05, c, 0.03);
        for (int i = 0; i < 8; ++i) {
            double t = t0 + i * beat / 2;
            // The bass repeats the low root three times and then jumps an octave: 33, 33, 33, 45
            // over Am.
            tr.pluck(t, midiHz(c.root - 12 + (i % 4 == 3 ? 12 : 0)), 0.26, 0.09, Wave::Soft);
            tr.hat(t + beat / 4, i % 2 ? 0.05 : 0.08);
            // A bright arpeggio in sixteenths, climbing through the chord.
            int arp[4] = {c.root + 24, c.third + 24, c.fifth + 24, c.root + 36};
            tr.pluck(t, midiHz(arp[i % 4]), 0.06, 0.05, Wave::Square);
            // The second sixteenth reads two places ahead, so the line leaps rather than running
            // straight up: over Am it plays 69, 76, 72, 81, 76, 69, 81, 72.
            tr.pluck(t + beat / 4, midiHz(arp[(i + 2) % 4]), 0.045, 0.04, Wave::Square);
        }
        for (int b = 0; b < 4; ++b) {
            if (b % 2 == 0) tr.kick(t0 + b * beat, 0.42);
            else tr.snare(t0 + b * beat, 0.22);
        }
        // An extra kick half a beat before the bar line leads into the next pair of bars.
        if (bar % 2 == 1) tr.kick(t0 + 3.5 * beat, 0.3);
    }
    // A short lead hook every second bar.
    const int hook[] = {76, 79, 81, 79, 76, 74, 72, 74};
    // The hook falls on bars 1, 3, 5 and 7 counted from 0, where the chords are F and G in turn.
    // Every second phrase drops two semitones, which puts the lowered version over G.
    for (int phrase = 0; phrase < 4; ++phrase) {
        double t0 = (phrase * 2 + 1) * 4 * beat;
        for (int i = 0; i < 8; ++i)
            tr.tone(t0 + i * beat / 2, beat * 0.4, midiHz(hook[i] - (phrase % 2 ? 2 : 0)), 0.12, Wave::Triangle,
                    0.005, 0.06);
    }
    tr.echo(beat * 0.5, 0.3, 0.4);
    return tr.finish(0.8);
}

std::vector<float> resultMusic() {
    const double beat = 0.6;  // 100 bpm
    Track tr(kResultSeconds, true);
    const Chord prog[4] = {{41, 45, 48}, {43, 47, 50}, {40, 43, 47}, {45, 48, 52}};  // F G Em Am
    const int chime[] = {72, 76, 79, 77, 74, 79, 83, 81, 76, 79, 84, 83, 81, 76, 72, 69};
    // Both tables are sized for exactly these 4 bars: one chord per bar and 16 chime notes, one
    // per beat. A longer piece needs longer tables, as neither index wraps, and a larger
    // kResultSeconds.
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& c = prog[bar];
        double t0 = bar * 4 * beat;
        chordPad(tr, t0, 4 * beat - 0.1, c, 0.045);
        for (int b = 0; b < 4; ++b) {
            tr.pluck(t0 + b * beat, midiHz(c.root), 0.25, 0.3, Wave::Triangle);
            tr.tone(t0 + b * beat, beat * 0.5, midiHz(chime[bar * 4 + b]), 0.18, Wave::Bell, 0.004, 0.4);
            tr.hat(t0 + b * beat + beat / 2, 0.05);
        }
        tr.kick(t0, 0.25);
    }
    tr.echo(beat * 0.75, 0.4, 0.5);
    return tr.finish(0.75);
}

std::vector<float> button() {
    Track tr(0.12, false);
    tr.tone(0, 0.03, 1250, 0.6, Wave::Sine, 0.001, 0.06, 900);
    // The click lasts 10 ms, as long as the closing fade in noise(), so it is fading from its
    // first sample.
    tr.noise(0, 0.01, 0.15, 0.003, 0.9);
    return tr.finish(0.7);
}

std::vector<float> enter() {
    Track tr(0.4, false);
    tr.tone(0, 0.08, midiHz(88), 0.5, Wave::Bell, 0.002, 0.2);
    tr.tone(0.09, 0.12, midiHz(95), 0.5, Wave::Bell, 0.002, 0.18);
    return tr.finish(0.75);
}

std::vector<float> start() {
    Track tr(0.7, false);
    const int notes[] = {72, 76, 79, 84};
    // The last note decays more slowly and would run for 0.9 s, but only 0.49 s of buffer remain.
    // The rest is dropped at about 4 % of its level, and the end fade in finish() smooths the cut.
    for (int i = 0; i < 4; ++i) tr.pluck(i * 0.07, midiHz(notes[i]), 0.5, i == 3 ? 0.15 : 0.06, Wave::Square);
    tr.tone(0.21, 0.2, midiHz(96), 0.15, Wave::Bell, 0.002, 0.25);
    return tr.finish(0.8);
}

std::vector<float> shot() {
    Track tr(0.5, false);
    // Three layers start together: a dull noise burst, a square tone falling from 420 to 60 Hz,
    // and a kick for weight.
    tr.noise(0, 0.4, 0.8, 0.09, 0.45);
    tr.tone(0, 0.3, 420, 0.5, Wave::Square, 0.001, 0.15, 60);
    tr.kick(0, 0.6);
    return tr.finish(0.85);
}

std::vector<float> gameOver() {
    Track tr(1.5, false);
    const int notes[] = {67, 66, 65, 64};
    // Four falling semitones, 0.22 s apart; the last is held longer and is the only one with
    // vibrato.
    for (int i = 0; i < 4; ++i)
        tr.tone(i * 0.22, i == 3 ? 0.55 : 0.16, midiHz(notes[i]), 0.4, Wave::Triangle, 0.01, 0.2, 0,
                i == 3 ? 0.012 : 0);
    // Enters with the fourth note (3 × 0.22 = 0.66 s), two octaves below it.
    tr.tone(0.66, 0.6, midiHz(40), 0.35, Wave::Soft, 0.02, 0.25);
    return tr.finish(0.8);
}

std::vector<float> goal() {
    Track tr(1.7, false);
    // Ta-ta-ta taaa: a short brass-like fanfare that resolves on a bright major chord.
    const int lead[] = {72, 72, 72, 79};
    const double at[] = {0, 0.12, 0.24, 0.36};
    for (int i = 0; i < 4; ++i)
        tr.tone(at[i], i == 3 ? 0.9 : 0.08, midiHz(lead[i]), 0.3, Wave::Square, 0.01, i == 3 ? 0.35 : 0.04, 0,
                i == 3 ? 0.006 : 0);
    // The chord, bell, kick and noise all start at 0.36 s, the onset of the long fourth lead note;
    // move them together with at[3].
    for (int n : {60, 64, 67, 72}) tr.tone(0.36, 0.9, midiHz(n), 0.12, Wave::Organ, 0.03, 0.35);
    tr.tone(0.36, 0.3, midiHz(91), 0.12, Wave::Bell, 0.002, 0.5);
    tr.kick(0.36, 0.4);
    tr.noise(0.36, 0.9, 0.12, 0.3, 1.0);
    // The delay equals the spacing of the lead notes, so the first repeats land on the following
    // strokes.
    tr.echo(0.12, 0.3, 0.35);
    return tr.finish(0.85);
}

std::vector<float> spin() {
    Track tr(0.45, false);
    tr.tone(0, 0.32, 320, 0.45, Wave::Triangle, 0.01, 0.1, 1500, 0.03);
    tr.noise(0, 0.4, 0.2, 0.2, 0.8);
    return tr.finish(0.75);
}

std::vector<float> drumRoll() {
    // Even strokes with a whole number of them per loop, each fading well before the next: played
    // looped, the last stroke leads into the first exactly like any other pair.
    Track tr(kDrumRollSeconds, true);
    const double step = kDrumRollSeconds / kDrumRollStrokes;
    for (int i = 0; i < kDrumRollStrokes; ++i) {
        double t = i * step;
        // Strong and weak strokes alternate, which needs an even stroke count: stroke 23 is weak
        // and leads into the strong stroke 0. An odd count would put two strong strokes side by
        // side at the seam.
        double accent = (i % 2 == 0) ? 1.0 : 0.82;
        // Each burst runs 1.6 steps and so overlaps the next stroke, but by then it has decayed to
        // about 5 %.
        tr.noise(t, step * 1.6, 0.7 * accent, 0.014, 0.72);
        tr.tone(t, 0.012, 240, 0.25 * accent, Wave::Triangle, 0.001, 0.02, 190);
    }
    return tr.finish(0.7);
}

std::vector<float> getPoint() {
    Track tr(0.5, false);
    // The same rising fourth (83 to 88) as coin(), with a bell in place of the square wave and a
    // longer ring.
    tr.tone(0, 0.06, midiHz(83), 0.45, Wave::Bell, 0.002, 0.08);
    tr.tone(0.07, 0.15, midiHz(88), 0.45, Wave::Bell, 0.002, 0.25);
    return tr.finish(0.8);
}

std::vector<float> jump() {
    Track tr(0.3, false);
    // The pitch reaches 760 Hz after 0.18 s and stays there through the 0.08 s release.
    tr.tone(0, 0.18, 280, 0.5, Wave::Sine, 0.003, 0.08, 760, 0.02);
    return tr.finish(0.75);
}

std::vector<float> coin() {
    Track tr(0.35, false);
    tr.tone(0, 0.05, midiHz(83), 0.35, Wave::Square, 0.002, 0.02);
    tr.tone(0.06, 0.14, midiHz(88), 0.35, Wave::Square, 0.002, 0.12);
    return tr.finish(0.75);
}

}  // namespace assetgen::sounds
