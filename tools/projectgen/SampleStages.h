// The stages of the sample: the three stages of world 1 and the new-stage template, each drawn
// as a text map that the generator turns into a stage file.
#pragma once

#include "records/EdStage.h"

#include <string>

// One stage file of the sample.
struct SampleStage {
    const char* stem;   // file name before the extension; null for the new-stage template
    const char* name;   // the stage's name
    const char* const* rows;  // the map's bottom rows, one text row per cell row, top first
    int rowCount;
};

// World 1 is a series: its files end in -1, -2, -3, so that clearing one goes on to the next.
// World 2 is one stage; the two challenge worlds are one stage each.
constexpr int kSampleStageCount = 7;
const SampleStage& SampleStageAt(int index);
// The project path of the stage's file in default\ (the programs copy it to data\).
std::string ShippedStagePath(const SampleStage& sample);
// Where world 1 or 2 of the world map starts, as a page of a world event names it: the file of
// its first stage in data\.
std::string WorldStart(int world);

// Builds the stage from its map: blocks, characters and items placed from the common palette
// (which must be installed), inheriting as objects placed from it do.
void BuildStage(const SampleStage& sample, cEdStage& stage);
