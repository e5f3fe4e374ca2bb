// The field sweeps inside one isotherm. Its rows fall into monotonic field
// segments: a reversal counts only once the field has moved back by more than
// 0.01 T from the furthest point reached, so noise does not split a segment,
// and the turning point belongs to both segments it joins. A segment that
// passes through zero field is cut there, at the row nearer zero on either
// side of the crossing, which belongs to both parts: the negative part of a
// full loop is never mixed into a branch. A part that moves by no more than
// 0.01 T is no segment.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace korvenal::import {

inline constexpr double ReversalOersted = 100.0;  // 0.01 T

// ReversalOersted in tesla as messages name it: "0.01 T".
std::string reversalText();

struct Segment {
  int first = 0;      // index of its first row
  int last = 0;       // index of its last row
  int extreme = 0;    // the row furthest in its direction (the first one, on a plateau)
  int direction = 0;  // +1 rising, -1 falling
};

// The segments of the fields (Oe) of an isotherm's rows, in the order measured.
// 0, 1000, 5000, 4950, 3000, 0 -> rising 0..2 (0 to 5000) and falling 2..5 (5000 to 0).
std::vector<Segment> findSegments(std::span<const double> fields);

enum class BranchKind { Rising, Falling, Numbered };

struct BranchChoice {
  BranchKind kind = BranchKind::Rising;
  int segment = 0;  // for Numbered, counting from 1
};

// The segment the choice keeps, or -1: the first that rises from a field
// below 0.01 T in magnitude, the first that falls to one, or the K-th.
int chooseSegment(const std::vector<Segment>& segments, std::span<const double> fields, BranchChoice choice);

// True when the segment lies at negative fields (its fields below 0.01 T,
// at least one below -0.01 T): 0 to -5 T, or -5 T to 0.
bool atNegativeFields(const Segment& segment, std::span<const double> fields);

}  // namespace korvenal::import
