/*
 * Suggests names close to one that names no file. closestNames sorts a copy of the candidates,
 * returns the first name that differs only in letter case, and otherwise ranks the candidates by
 * editsBetween, keeping those within MostEdits. didYouMean turns that list into a message
 * fragment.
 */
#include "check/name_suggestions.h"

#include <algorithm>
#include <array>

#include "check/line_text.h"
#include "records/letter_case.h"

namespace korvenal::check {

namespace {

constexpr std::size_t MostEdits = 2;
constexpr std::size_t MostSuggested = 3;

// The edits (a byte added, dropped or changed) that make `a` into `b`, or
// MostEdits + 1 when there are more than MostEdits. Only the cells within
// MostEdits of the diagonal are worked out.
std::size_t editsBetween(std::string_view a, std::string_view b) {
  constexpr std::size_t Beyond = MostEdits + 1;
  const std::size_t longer = std::max(a.size(), b.size());
  // Bridging a gap in length takes at least that many edits, so the table is skipped. For example,
  // "a.dat" against "a.data.bak" differs by 5 bytes and gives 3 at once.
  if (longer - std::min(a.size(), b.size()) > MostEdits) return Beyond;
  std::vector<std::size_t> previous(b.size() + 1);
  std::vector<std::size_t> current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = std::min(j, Beyond);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Cells outside the band keep Beyond, so the next row reads them as too far.
    std::fill(current.begin(), current.end(), Beyond);
    current[0] = std::min(i, Beyond);
    // These are the band's columns for row i. For i = 5 they run from j = 3 to 7.
    const std::size_t from = i > MostEdits ? i - MostEdits : 1;
    const std::size_t to = std::min(b.size(), i + MostEdits);
    for (std::size_t j = from; j <= to; ++j) {
      const std::size_t change = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      current[j] = std::min({change, previous[j] + 1, current[j - 1] + 1, Beyond});
    }
    // After the swap, previous holds row i, so once the loop ends previous[b.size()] is the answer
    // for the whole of `a`.
    std::swap(previous, current);
  }
  return previous[b.size()];
}

}  // namespace

std::vector<std::string> closestNames(std::string_view name, const std::vector<std::string>& candidates) {
  std::vector<std::string> sorted = candidates;
  // Sorting fixes the order of ties: the case-only match is the first in byte order, and equal
  // edit counts stay in byte order.
  std::sort(sorted.begin(), sorted.end());
  for (const std::string& candidate : sorted) {
    if (candidate != name && sameIgnoringCase(candidate, name)) return {candidate};
  }
  std::vector<std::pair<std::size_t, std::string>> near;
  for (const std::string& candidate : sorted) {
    if (candidate == name) continue;
    const std::size_t edits = editsBetween(name, candidate);
    if (edits <= MostEdits) near.emplace_back(edits, candidate);
  }
  // The sort is stable and compares edits alone, so names at the same distance keep their byte
  // order.
  std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> closest;
  for (std::size_t i = 0; i < near.size() && i < MostSuggested; ++i) closest.push_back(near[i].second);
  return closest;
}

std::string didYouMean(const std::vector<std::string>& names) {
  if (names.empty()) return {};
  std::string text = "did you mean ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Names are joined by ", " and the last by " or ". Three names give "a, b or c"; two give "a
    // or b".
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += shownName(names[i]);
  }
  return text + "?";
}

}  // namespace korvenal::check
