/*
 * Minimises over SimplexDimension parameters with Nelder-Mead simplex steps. A Search holds
 * references to the function and the settings and counts evaluations across every descent it runs.
 * minimise descends once from the start, then restarts fresh simplices from the best vertex found.
 * It keeps restarting while each restart beats the previous best by more than the relative
 * tolerance, while restarts remain, and while the shared evaluation budget lasts. The best vertex
 * over all descents is returned with the total evaluation count.
 */
#include "critical/minimiser.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvenal::critical {

namespace {

constexpr std::size_t Vertices = SimplexDimension + 1;
// The simplex is small enough when every vertex lies within this share of
// its first step of the best one.
constexpr double SmallestSimplex = 1e-9;
// A simplex whose values agree may stop while it is this small.
constexpr double SmallFlatSimplex = 1e-6;

struct Vertex {
  Parameters at{};
  double value = 0.0;
};

using Simplex = std::array<Vertex, Vertices>;

class Search {
 public:
  Search(const std::function<double(const Parameters&)>& f, const MinimiserSettings& chosen)
      : function(f), settings(chosen) {}

  // One Nelder-Mead descent from a fresh simplex around `start`.
  Vertex descend(const Parameters& start);
  int evaluations = 0;

 private:
  Vertex vertex(const Parameters& at) {
    ++evaluations;
    const double value = function(at);
    // NaN is turned into +infinity so that sorting by < stays a strict ordering and undefined
    // points sort last.
    return {at, std::isnan(value) ? std::numeric_limits<double>::infinity() : value};
  }
  bool converged(const Simplex& simplex) const;

  // These are references, so a Search must not outlive the function and settings it was built
  // with; minimise keeps it local.
  const std::function<double(const Parameters&)>& function;
  const MinimiserSettings& settings;
};

// The point `from + share (towards - from)`.
Parameters along(const Parameters& from, const Parameters& towards, double share) {
  Parameters point{};
  for (std::size_t i = 0; i < SimplexDimension; ++i) point[i] = from[i] + share * (towards[i] - from[i]);
  return point;
}

bool Search::converged(const Simplex& simplex) const {
  const double best = simplex.front().value;
  const double worst = simplex.back().value;
  double size = 0.0;
  for (const Vertex& v : simplex) {
    for (std::size_t i = 0; i < SimplexDimension; ++i) {
      // Size is measured in units of each coordinate's first step. With a step of 0.01, a vertex
      // 1e-11 from the best one gives a size of 1e-9.
      size = std::max(size, std::fabs(v.at[i] - simplex.front().at[i]) / std::fabs(settings.steps[i]));
    }
  }
  // The 1e-300 lets a simplex whose best value is exactly 0 still count as flat.
  const bool flat = worst - best <= settings.tolerance * std::fabs(best) + 1e-300;
  return size < SmallestSimplex || (flat && size < SmallFlatSimplex);
}

Vertex Search::descend(const Parameters& start) {
  Simplex simplex;
  simplex[0] = vertex(start);
  for (std::size_t i = 0; i < SimplexDimension; ++i) {
    Parameters moved = start;
    moved[i] += settings.steps[i];
    simplex[i + 1] = vertex(moved);
  }
  const auto byValue = [](const Vertex& a, const Vertex& b) { return a.value < b.value; };
  // The budget is checked once per iteration, and one iteration can make up to five evaluations
  // (reflect, contract and three shrinks), so the count can overshoot maxEvaluations slightly.
  while (evaluations < settings.maxEvaluations) {
    std::sort(simplex.begin(), simplex.end(), byValue);
    if (converged(simplex)) break;
    Parameters centre{};
    // The centroid excludes the last vertex, which after sorting is the worst.
    for (std::size_t v = 0; v < SimplexDimension; ++v) {
      for (std::size_t i = 0; i < SimplexDimension; ++i)
        centre[i] += simplex[v].at[i] / static_cast<double>(SimplexDimension);
    }
    Vertex& worst = simplex.back();
    // A share of -1 reflects the worst vertex through the centroid: 2 centre - worst. A share of
    // -2 in the next branch doubles that distance.
    const Vertex reflected = vertex(along(centre, worst.at, -1.0));
    if (reflected.value < simplex.front().value) {
      const Vertex expanded = vertex(along(centre, worst.at, -2.0));
      worst = expanded.value < reflected.value ? expanded : reflected;
    } else if (reflected.value < simplex[SimplexDimension - 1].value) {
      worst = reflected;
    } else {
      // If the reflection beat the worst vertex, the contraction goes halfway towards the
      // reflected point (outside); otherwise it goes halfway towards the worst (inside).
      const bool outside = reflected.value < worst.value;
      const Vertex contracted = vertex(along(centre, outside ? reflected.at : worst.at, 0.5));
      if (contracted.value < std::min(reflected.value, worst.value)) {
        worst = contracted;
      } else {
        // Shrink every vertex halfway towards the best one.
        for (std::size_t v = 1; v < Vertices; ++v)
          simplex[v] = vertex(along(simplex[0].at, simplex[v].at, 0.5));
      }
    }
  }
  // The loop can end on the budget right after replacing a vertex, so the simplex is sorted again
  // before the best is taken.
  std::sort(simplex.begin(), simplex.end(), byValue);
  return simplex.front();
}

}  // namespace

Minimum minimise(const std::function<double(const Parameters&)>& function, const Parameters& start,
                 const MinimiserSettings& settings) {
  Search search(function, settings);
  Vertex best = search.descend(start);
  for (int restart = 0; restart < settings.maxRestarts && search.evaluations < settings.maxEvaluations;
       ++restart) {
    const Vertex again = search.descend(best.at);
    // A restart that improves by less than the relative tolerance is still kept, but it ends the
    // restarts.
    const bool gained = again.value < best.value - settings.tolerance * std::fabs(best.value);
    if (again.value < best.value) best = again;
    if (!gained) break;
  }
  return {best.at, best.value, search.evaluations};
}

}  // namespace korvenal::critical
