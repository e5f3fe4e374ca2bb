#include "runtime/name_suggestions.h"

#include <algorithm>
#include <array>

#include "records/letter_case.h"
#include "records/read_outcome.h"
#include "runtime/failure.h"

namespace korvenal {

namespace {

constexpr std::size_t MostEdits = 2;
constexpr std::size_t MostSuggested = 3;

constexpr std::size_t Beyond = MostEdits + 1;
// The cells of a row within MostEdits of the diagonal: cell (i, j) stands at
// j - i + MostEdits of row i.
constexpr std::size_t Band = 2 * MostEdits + 1;
using BandRow = std::array<std::size_t, Band>;

// Cell `d` of row `i` (which makes a's first i bytes into b's first j).
std::size_t editsAt(std::string_view a, std::string_view b, std::size_t i, std::size_t d,
                    const BandRow& previous, const BandRow& current) {
  if (i + d < MostEdits) return Beyond;  // j below 0
  const std::size_t j = i + d - MostEdits;
  if (j > b.size()) return Beyond;
  if (j == 0) return std::min(i, Beyond);
  if (i == 0) return std::min(j, Beyond);
  const std::size_t change = previous[d] + (a[i - 1] == b[j - 1] ? 0 : 1);
  const std::size_t drop = (d + 1 < Band ? previous[d + 1] : Beyond) + 1;
  const std::size_t add = (d > 0 ? current[d - 1] : Beyond) + 1;
  return std::min({change, drop, add, Beyond});
}

// The edits (a byte added, dropped or changed) that make `a` into `b`, or
// MostEdits + 1 when there are more than MostEdits. Only the cells within
// MostEdits of the diagonal are worked out, two rows of them at a time.
std::size_t editsBetween(std::string_view a, std::string_view b) {
  const std::size_t longer = std::max(a.size(), b.size());
  if (longer - std::min(a.size(), b.size()) > MostEdits) return Beyond;
  BandRow previous{};
  BandRow current{};
  for (std::size_t i = 0; i <= a.size(); ++i) {
    for (std::size_t d = 0; d < Band; ++d) current[d] = editsAt(a, b, i, d, previous, current);
    previous = current;
  }
  return previous[b.size() + MostEdits - a.size()];
}

// A name whole, shown a piece at a time as a message shows a value.
std::string shownName(std::string_view name) {
  std::string shown;
  char piece[ShownTextCapacity];
  for (std::size_t at = 0; at < name.size(); at += FaultyText::Capacity) {
    const std::int32_t length = showValueText(name.substr(at, FaultyText::Capacity), false, piece);
    shown.append(piece, static_cast<std::size_t>(length));
  }
  return shown;
}

}  // namespace

// One pass over the candidates as they come; only the few near ones are
// put in order.
std::vector<std::string> closestNames(std::string_view name, const std::vector<std::string>& candidates) {
  const std::string* sameCase = nullptr;
  std::vector<std::pair<std::size_t, const std::string*>> near;
  for (const std::string& candidate : candidates) {
    if (candidate == name) continue;
    if (sameIgnoringCase(candidate, name)) {
      if (sameCase == nullptr || candidate < *sameCase) sameCase = &candidate;
    } else if (const std::size_t edits = editsBetween(name, candidate); edits <= MostEdits) {
      near.emplace_back(edits, &candidate);
    }
  }
  if (sameCase != nullptr) return {*sameCase};
  std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : *a.second < *b.second;
  });
  std::vector<std::string> closest;
  for (std::size_t i = 0; i < near.size() && i < MostSuggested; ++i) closest.push_back(*near[i].second);
  return closest;
}

std::string didYouMean(const std::vector<std::string>& names) {
  if (names.empty()) return {};
  std::string text = "did you mean ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += shownName(names[i]);
  }
  return text + "?";
}

}  // namespace korvenal
