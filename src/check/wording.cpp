/*
 * Builds the reusable phrases: numbers in compact form, failure codes with their catalogue
 * messages, run endings quoting the faulty value, and lists of line numbers.
 */
#include "check/wording.h"

#include <cmath>
#include <cstdio>

#include "check/line_text.h"
#include "records/failure_catalogue.h"
#include "records/layout_limits.h"
#include "runtime/failure.h"

namespace korvenal::check {

std::string number(double value) {
  if (!std::isfinite(value)) return "a value beyond the single-precision range";
  char text[32];
  // Six significant digits in %g form, so 0.02384 stays "0.02384" and very small values such as
  // 3.2e-06 switch to exponent form.
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

std::string massThresholdText() {
  // The threshold is in grams and is shown in milligrams.
  return number(static_cast<double>(MassThreshold) * MilligramsPerGram) + " mg";
}

namespace {

std::string endsWith(int number, const std::string& shownValue) {
  std::string text = "korvenal's run will end here with " + std::string(failureCode('F', number).view()) +
                     " (" + std::string(failureMessage(number));
  // The value is quoted only when there is one.
  if (!shownValue.empty()) text += " \"" + shownValue + "\"";
  return text + ")";
}

}  // namespace

std::string failureNamed(int number, char letter) {
  // Letter M takes the fault's name; every other letter takes the failure catalogue's message.
  const std::string_view message = letter == 'M' ? faultName(number) : failureMessage(number);
  return std::string(failureCode(letter, number).view()) + " (" + std::string(message) + ")";
}

std::string runEndsWith(const ReadOutcome& outcome, const FaultyText& faulty) {
  // The kept text is shown only for an error read that kept some.
  if (outcome.kind != ReadOutcome::Kind::Error || faulty.length == 0) return endsWith(outcome.number, {});
  return endsWith(outcome.number, shownText(faulty.view(), faulty.longer));
}

std::string runEndsWith(const ReadOutcome& outcome, std::string_view valueText) {
  return endsWith(outcome.number, valueText.empty() ? std::string() : shownText(valueText));
}

std::string lineList(const std::vector<std::int64_t>& lines, std::int64_t more) {
  std::string text = lines.size() == 1 ? "line " : "lines ";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += i + 1 == lines.size() && more == 0 ? " and " : ", ";
    text += std::to_string(lines[i]);
  }
  if (more > 0) text += " and " + std::to_string(more) + " more";
  return text;
}

}  // namespace korvenal::check
