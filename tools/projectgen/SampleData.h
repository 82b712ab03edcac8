// The project-wide records of the sample: the ten databases, the System data, the project
// options and the names of the common variables.
#pragma once

#include "records/Database.h"
#include "records/EdPrjOption.h"
#include "records/StageRecords.h"
#include "records/SystemData.h"
#include "tools/projectgen/Tune.h"

#include <string>

// Entries of the databases that the sample's palette entries and stages refer to.
enum SampleAnimeSet { kAnimeSetHero = 1, kAnimeSetSlime = 2 };
enum SampleCharaEffect { kCharaEffectBurst = 1, kCharaEffectBlink = 2 };
constexpr int kEffectExplosion = 1;
// The Bgm database holds the tune files in the order of SampleTune from entry 1 on.
constexpr int kBgmTune = 1 + kTuneStageOgg;
constexpr int kBgmTitleTune = 1 + kTuneTitleOgg;
// The Sound database entry of a sound effect (entry 0 is "none").
int SoundEntry(int effect);

void BuildDatabase(cEdDatabase& database);
void BuildSystem(cEdSystem& system);
void BuildProjectOptions(cEdPrjOption& options);
void BuildCommonVariableNames(cCheckedVector<cEdValInfo>& names);

// The game's System.ini beside the programs: every setting of the System data's list with its
// default, one "key=value" a line (CR LF), then the line "Exit" that marks a complete file.
extern const char* const kSystemIniPath;
std::string SystemIniText(const cEdSystem& system);
