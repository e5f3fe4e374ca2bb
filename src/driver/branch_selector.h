// Keeps the points of one sweep direction and puts them in rising order of
// field magnitude for the integration.
#pragma once

#include "driver/run_tables.h"

namespace korvenal {

// True when the step from `previous` to `current` goes in the sweep
// direction: the sign times the step (stored as a float) is positive, so
// equal neighbouring fields never pass.
bool stepInSweepDirection(const RawPoint& previous, const RawPoint& current, int sweepSign);

// The branch of `raw` (count points): the first raw point, then every point
// reached by a step in the chosen direction; no points when no step passes.
Isotherm selectedBranch(const RawPoint* raw, int count, int sweepSign);

// Reverses `isotherm` when it runs from the larger to the smaller field
// magnitude; returns true when it did.
bool orderedByField(Isotherm& isotherm);

// Fills isotherm i (counting from 1) from the raw points: the file's first
// kept row, then every point reached by a step in the chosen direction.
void selectBranch(int i);

// Reverses isotherm i when it runs from the larger to the smaller field magnitude.
void orderByField(int i);

}  // namespace korvenal
