/*
 * Describes every sound as a layered mix of tones, noise bursts and plucked strings, and turns the
 * whole set into 16-bit samples. Each recipe function fills a fresh Buffer, and GenerateAll walks
 * the recipe table, runs each function and scales its result to the peak given in the table.
 * Effects use buffers that cut off at the end, while the two music loops use wrapping buffers so
 * that a note ringing past the end continues at the start. Fixed noise seeds make the result
 * repeatable.
 */
#include "tools/sound-generator/sounds.h"

#include <array>

#include "tools/sound-generator/synth.h"

namespace shuriken::sound {
namespace {

// ToPcm16 scales the loudest sample of a sound to its peak, so the amplitudes in a recipe only
// balance its own layers and do not make one effect louder than another. A peak of 0.89 gives
// about 29163 of 32767, and 0.7 about 22937, leaving the music lower.
constexpr float kEffectPeak = 0.89f;
constexpr float kMusicPeak = 0.7f;

// --- effects ---------------------------------------------------------------------------

Buffer Kick() {  // a foot on the ball: a low thump with a leather click
  Buffer b(0.25f, false);
  // The glide is geometric, so halfway through the pitch is sqrt(170 * 55), about 97 Hz, rather
  // than the average of 112.5. By 0.25 s the decay has brought the level down to about 3 percent.
  AddTone(b, {.length = 0.25f, .fromHz = 170, .toHz = 55, .amplitude = 0.9f, .decay = 0.07f});
  AddBurst(b, {.length = 0.03f, .cutoffHz = 5000, .amplitude = 0.35f, .decay = 0.008f, .seed = 11});
  return b;
}

Buffer Pass() {  // a lighter touch
  Buffer b(0.14f, false);
  AddTone(b, {.length = 0.14f, .fromHz = 260, .toHz = 140, .amplitude = 0.6f, .decay = 0.04f});
  AddBurst(b, {.length = 0.02f, .cutoffHz = 6000, .amplitude = 0.25f, .decay = 0.005f, .seed = 12});
  return b;
}

Buffer Shoot() {  // a full strike and the air behind it
  Buffer b(0.45f, false);
  AddTone(b, {.length = 0.3f, .fromHz = 150, .toHz = 45, .amplitude = 1.0f, .decay = 0.09f});
  AddBurst(b, {.length = 0.04f, .cutoffHz = 7000, .amplitude = 0.5f, .decay = 0.01f, .seed = 13});
  // Start plus length is exactly the 0.45 s of the buffer; anything later would be dropped, since
  // this buffer does not wrap.
  AddBurst(b, {.start = 0.03f,
               .length = 0.42f,
               .cutoffHz = 900,
               .amplitude = 0.3f,
               .attack = 0.05f,
               .decay = 0.15f,
               .seed = 14});
  return b;
}

Buffer Whistle() {  // the referee's pea whistle: a trilled high tone
  Buffer b(0.7f, false);
  // The vibrato swings the pitch by 3 percent, about 87 Hz either way, 28 times a second, which
  // makes the trill. A decay of 3 s leaves about 79 percent of the level after 0.7 s, so the tone
  // holds instead of dying away.
  AddTone(b, {.length = 0.7f,
              .fromHz = 2900,
              .toHz = 2850,
              .amplitude = 0.5f,
              .wave = Wave::Sine,
              .attack = 0.02f,
              .decay = 3.0f,
              .vibratoHz = 28.0f,
              .vibratoDepth = 0.03f});
  AddBurst(b, {.length = 0.7f,
               .cutoffHz = 6000,
               .highPass = true,
               .amplitude = 0.05f,
               .attack = 0.02f,
               .decay = 3.0f,
               .seed = 21});
  return b;
}

Buffer Goal() {  // a rising fanfare over a crowd swell
  Buffer b(1.6f, false);
  const std::array<int, 4> notes{62, 67, 69, 74};
  for (std::size_t i = 0; i < notes.size(); ++i) {
    // Notes enter 0.12 s apart and their lengths shrink to match, so all four end together at 1.4
    // s: the last starts at 0.36 s and lasts 1.04 s.
    const float start = 0.12f * static_cast<float>(i);
    AddTone(b, {.start = start,
                .length = 1.4f - start,
                .fromHz = NoteHz(notes[i]),
                .toHz = NoteHz(notes[i]),
                .amplitude = 0.28f,
                .wave = Wave::Square,
                .attack = 0.01f,
                .decay = 0.5f});
  }
  AddBurst(b, {.length = 1.6f, .cutoffHz = 1500, .amplitude = 0.6f, .attack = 0.4f, .decay = 0.6f, .seed = 31});
  return b;
}

Buffer Tackle() {  // a scuffle of boots: two noise hits
  Buffer b(0.28f, false);
  AddBurst(b, {.length = 0.12f, .cutoffHz = 1800, .amplitude = 0.9f, .decay = 0.04f, .seed = 41});
  // This hit starts while the first is still fading, and ends with the buffer at 0.09 + 0.19 =
  // 0.28 s.
  AddBurst(b, {.start = 0.09f, .length = 0.19f, .cutoffHz = 1200, .amplitude = 0.7f, .decay = 0.05f, .seed = 42});
  AddTone(b, {.length = 0.1f, .fromHz = 120, .toHz = 70, .amplitude = 0.4f, .decay = 0.04f});
  return b;
}

Buffer Cast() {  // a power released: an upward sweep with shimmer
  Buffer b(0.7f, false);
  AddTone(b, {.length = 0.7f,
              .fromHz = 300,
              .toHz = 1400,
              .amplitude = 0.45f,
              .wave = Wave::Triangle,
              .attack = 0.05f,
              .decay = 0.35f,
              .vibratoHz = 9.0f,
              .vibratoDepth = 0.02f});
  // Both ends are double those of the tone above, so this layer keeps an octave over it through
  // the whole sweep, apart from the vibrato.
  AddTone(b, {.length = 0.7f, .fromHz = 600, .toHz = 2800, .amplitude = 0.15f, .attack = 0.1f, .decay = 0.3f});
  AddBurst(b, {.length = 0.7f,
               .cutoffHz = 5000,
               .highPass = true,
               .amplitude = 0.12f,
               .attack = 0.2f,
               .decay = 0.25f,
               .seed = 51});
  return b;
}

Buffer HandSign() {  // one sign tapped: a small bell
  Buffer b(0.3f, false);
  AddTone(b, {.length = 0.3f, .fromHz = 1320, .toHz = 1320, .amplitude = 0.5f, .attack = 0.002f, .decay = 0.08f});
  // The overtone sits at 2.5 times the base pitch and decays twice as fast, so the strike starts
  // bright and ends on the lower tone.
  AddTone(b, {.length = 0.3f, .fromHz = 3300, .toHz = 3300, .amplitude = 0.15f, .attack = 0.002f, .decay = 0.04f});
  return b;
}

Buffer ButtonClick() {  // a short dry blip
  Buffer b(0.05f, false);
  AddTone(b, {.length = 0.05f, .fromHz = 1800, .toHz = 1200, .amplitude = 0.6f, .attack = 0.001f, .decay = 0.012f});
  return b;
}

// --- music -----------------------------------------------------------------------------

struct Note {
  // Position in beats from the start of the loop; the loops multiply it by kBeat to get seconds.
  float beat;
  int note;
};

// Both loops use the "in" scale on D (D, Eb, G, A, Bb): a plucked melody over a bass line.
Buffer HomeLoop() {  // calm, 96 beats per minute, 8 beats
  constexpr float kBeat = 60.0f / 96.0f;
  // The buffer must be a whole number of beats for the repeat to stay in time: 8 * 0.625 s = 5 s.
  Buffer b(8 * kBeat, true);
  const std::array<Note, 12> melody{{{0, 74},
                                     {1, 70},
                                     {1.5f, 69},
                                     {2, 67},
                                     {3, 69},
                                     {3.5f, 70},
                                     {4, 74},
                                     {5, 75},
                                     {5.5f, 74},
                                     {6, 70},
                                     {6.5f, 69},
                                     {7, 67}}};
  std::uint32_t seed = 100;
  // The pluck at beat 7 starts at 4.375 s and rings until 5.975 s, so its last 0.975 s is mixed
  // into the opening. Each pluck takes a new seed, 101 to 112, so that repeated pitches do not
  // start from the same noise.
  for (const Note& n : melody) AddPluck(b, n.beat * kBeat, 1.6f, NoteHz(n.note), 0.5f, ++seed);
  const std::array<Note, 4> bass{{{0, 38}, {2, 43}, {4, 39}, {6, 45}}};
  // Each bass note lasts two beats, exactly the distance to the next, so the line has no gaps.
  for (const Note& n : bass)
    AddTone(b, {.start = n.beat * kBeat,
                .length = 2 * kBeat,
                .fromHz = NoteHz(n.note),
                .toHz = NoteHz(n.note),
                .amplitude = 0.35f,
                .wave = Wave::Triangle,
                .attack = 0.02f,
                .decay = 0.8f});
  // The added beat puts these ticks on beats 1, 3, 5 and 7, between the bass notes.
  for (int beat = 0; beat < 8; beat += 2)
    AddBurst(b, {.start = static_cast<float>(beat) * kBeat + kBeat,
                 .length = 0.08f,
                 .cutoffHz = 7000,
                 .highPass = true,
                 .amplitude = 0.12f,
                 .decay = 0.02f,
                 .seed = static_cast<std::uint32_t>(200 + beat)});
  return b;
}

Buffer MatchLoop() {  // driving, 128 beats per minute, 16 beats, taiko-style drums
  constexpr float kBeat = 60.0f / 128.0f;
  Buffer b(16 * kBeat, true);
  for (int beat = 0; beat < 16; ++beat) {
    const float t = static_cast<float>(beat) * kBeat;
    // The pitch drop gives the drum its thud; beats 0, 4, 8 and 12 are accented.
    AddTone(b, {.start = t,
                .length = 0.3f,
                .fromHz = 110,
                .toHz = 60,
                .amplitude = beat % 4 == 0 ? 0.9f : 0.55f,
                .decay = 0.1f});
    // The tick falls half a beat after the drum, 0.234 s later at this tempo.
    AddBurst(b, {.start = t + kBeat / 2,
                 .length = 0.05f,
                 .cutoffHz = 8000,
                 .highPass = true,
                 .amplitude = 0.15f,
                 .decay = 0.015f,
                 .seed = static_cast<std::uint32_t>(300 + beat)});
  }
  const std::array<int, 8> bass{38, 38, 45, 43, 38, 38, 46, 45};
  for (int i = 0; i < 16; ++i) {
    // Each entry of the bass line is struck on two successive beats, so 8 entries fill 16 beats.
    // Sounding for 0.9 of a beat leaves a short gap that separates the strikes.
    const int note = bass[static_cast<std::size_t>(i / 2)];
    AddTone(b, {.start = static_cast<float>(i) * kBeat,
                .length = kBeat * 0.9f,
                .fromHz = NoteHz(note),
                .toHz = NoteHz(note),
                .amplitude = 0.3f,
                .wave = Wave::Saw,
                .attack = 0.01f,
                .decay = 0.25f});
  }
  const std::array<Note, 14> melody{{{0, 74},
                                     {1, 75},
                                     {1.5f, 74},
                                     {2, 70},
                                     {3, 69},
                                     {4, 67},
                                     {6, 69},
                                     {8, 74},
                                     {9, 77},
                                     {10, 75},
                                     {11, 74},
                                     {12, 70},
                                     {13, 69},
                                     {14, 70}}};
  std::uint32_t seed = 400;
  // Only the tail of the pluck at beat 14 crosses the end: 6.5625 + 1 s is 0.0625 s past the 7.5 s
  // loop.
  for (const Note& n : melody) AddPluck(b, n.beat * kBeat, 1.0f, NoteHz(n.note), 0.45f, ++seed);
  return b;
}

struct Recipe {
  const char* file;
  Buffer (*make)();
  float peak;
};

// The size must match the number of rows, because a short list would leave entries with a null
// `make`, which GenerateAll calls. The folder in each path decides whether a sound ships among the
// effects or the music.
constexpr std::array<Recipe, 11> kRecipes{{
    {"Effects/kick.wav", Kick, kEffectPeak},
    {"Effects/pass.wav", Pass, kEffectPeak},
    {"Effects/shoot.wav", Shoot, kEffectPeak},
    {"Effects/whistle.wav", Whistle, kEffectPeak},
    {"Effects/goal.wav", Goal, kEffectPeak},
    {"Effects/tackle.wav", Tackle, kEffectPeak},
    {"Effects/cast.wav", Cast, kEffectPeak},
    {"Effects/hand_sign.wav", HandSign, kEffectPeak},
    {"Effects/button_click.wav", ButtonClick, kEffectPeak},
    {"Musics/home_loop.wav", HomeLoop, kMusicPeak},
    {"Musics/match_loop.wav", MatchLoop, kMusicPeak},
}};

}  // namespace

std::vector<GeneratedSound> GenerateAll() {
  std::vector<GeneratedSound> sounds;
  sounds.reserve(kRecipes.size());
  for (const Recipe& r : kRecipes) sounds.push_back({r.file, r.make().ToPcm16(r.peak)});
  return sounds;
}

}  // namespace shuriken::sound
