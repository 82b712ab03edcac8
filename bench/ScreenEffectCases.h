// The screen effects the benchmarks run: each of the 13 kinds through its default run, and each at
// the parameters that ask the most of it (the ends of its kind's ranges, the lens with its centre
// off the screen's middle, the zoom and the lens held at one value); their ScrEffect entries; and
// the stages that play them in game.exe.
#pragma once

#include <string>
#include <vector>

// Where the lens's centre goes: at the hero (its run's shift 0), at the screen's middle (radius 400)
// or at the screen corner nearest the hero (radius 800), by the kind's shift parameters.
enum LensAim { LENS_AT_HERO, LENS_AT_MIDDLE, LENS_AT_CORNER };

struct ScreenEffectCase {
    std::string name;
    int kind;
    int params[5];
    // A held case keeps one value (its start equals its end) and never ends: it runs a set number
    // of frames.
    bool held;
    LensAim aim;
};

// Every case: the 13 default runs first, then the worst parameters.
const std::vector<ScreenEffectCase>& ScreenEffectCases();

// The case's parameters with the lens aimed as it says, for a hero whose centre on the screen is
// (heroX, heroY).
void AimedParams(const ScreenEffectCase& c, int heroX, int heroY, int params[5]);

// Writes the stages game.exe plays into the working copy of the project, with their ScrEffect
// entries after the project's own (which stay as they are): ScreenEffects, which runs every screen
// effect in turn with its default run, and one per held lens (LensHeld<depth>, and
// LensHeld<depth>Corner with the lens's centre at the screen's corner nearest the hero) and held
// zoom (ZoomHeld<width>), and ZoomRuns, which runs the zoom's default run over and over, each
// data\stg4\<name>.stg4_<version>. The hero stands where the
// sample's first stage starts him. False when a file could not be read or written.
bool WriteScreenEffectStages();
