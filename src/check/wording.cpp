#include "check/wording.h"

#include <cstdio>

#include "check/line_text.h"
#include "runtime/failure.h"

namespace korvenal::check {

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

std::string runEndsWith(const ReadOutcome& outcome, std::string_view valueText) {
  char code[8];
  std::snprintf(code, sizeof code, "F%04d", outcome.number);
  std::string text = "korvenal's run will end here with " + std::string(code) + " (" +
                     std::string(failureMessage(outcome.number));
  if (!valueText.empty()) text += " \"" + shownText(valueText) + "\"";
  return text + ")";
}

std::string lineList(const std::vector<int>& lines, int more) {
  std::string text = lines.size() == 1 ? "line " : "lines ";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += i + 1 == lines.size() && more == 0 ? " and " : ", ";
    text += std::to_string(lines[i]);
  }
  if (more > 0) text += " and " + std::to_string(more) + " more";
  return text;
}

}  // namespace korvenal::check
