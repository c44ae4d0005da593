// Filling the results of a run as data (korven/results.h) while it runs.
//
// Every function does nothing when the caller asked for no results, so the
// analysis calls them unconditionally.
#pragma once

#include <optional>
#include <string>

#include "analysis.h"
#include "korven/results.h"

namespace korven {

// Unit names of the report of an English or SI run.
ResultUnits resultUnits(bool si);

// The input summary: the values of the project as the analysis takes them
// (single precision), named and with their units after the field catalogue.
void collectInput(RunResults& results, const Project& project);

// Records a warning or an error. `layer` is the layer number (0: none);
// `depthFt`, when not negative, the depth of the step concerned in ft. A
// step message of the same code, diameter and layer as the latest message of
// that code, one step further down, extends it instead of adding another.
void raise(Analysis& run, RunMessage::Severity severity, const char* code, const std::string& text, int layer = 0,
           float depthFt = -1.0f);
// A step message gathered over `count` steps from depth `fromFt` to `toFt`.
void raiseRange(Analysis& run, RunMessage::Severity severity, const char* code, const std::string& text, int layer,
                float fromFt, float toFt, int count);
// The same for a message of the whole run (no diameter); `field`: the input
// value it concerns.
void raiseForRun(Analysis& run, RunMessage::Severity severity, const char* code, const std::string& text,
                 std::optional<FieldId> field = std::nullopt);

// The current diameter pass, after its rows, design search and settlement
// (also when the run ends with it).
void collectPass(Analysis& run);

// The end of the run: the most efficient shaft and the status.
void collectRunEnd(Analysis& run);

}  // namespace korven
