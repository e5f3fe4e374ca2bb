/*
 * The ControlLines methods check the control file's header as korvenal read it, turning each read
 * into findings in the shared `findings_` list. checkHeader runs the mass, then the count and
 * sweep sign, then the fields, and stops at the first read korvenal cannot get past.
 * checkCountAndSign sets `countAt_`, which the fields' `asks_` text quotes, so it must run before
 * checkFields. A field read that spans several lines is only recorded here; checkFieldsRunOn,
 * called once the next line is known, inserts that finding at the recorded position.
 */
#include "check/control_check.h"

#include <algorithm>
#include <cmath>

#include "check/wording.h"
#include "driver/data_file_reader.h"
#include "records/failure_catalogue.h"

namespace korvenal::check {

void ControlLines::add(std::int64_t line, std::string message) {
  findings_.push_back({ControlFileName, line, std::move(message), 0});
}

void ControlLines::readFailure(const ReadOutcome& outcome, const FaultyText& faulty) {
  if (outcome.kind == ReadOutcome::Kind::EndOfFile) {
    add(outcome.line,
        runEndsWith(outcome) + " after line " + std::to_string(outcome.line) + ", the end of the file");
    return;
  }
  add(outcome.line, runEndsWith(outcome, faulty));
}

std::int64_t ControlLines::valuesOn(std::int64_t number) {
  const LineFacts* facts = log_.line(number);
  // A line the log holds no facts for counts as holding no values.
  return facts != nullptr ? facts->values : 0;
}

void ControlLines::checkValueLine(std::int64_t number, std::int64_t asked, std::string_view what) {
  const LineFacts* facts = log_.line(number);
  if (facts == nullptr) return;
  // The early return keeps a decimal-comma line from also being reported for holding more values
  // than were read.
  if (looksLikeDecimalComma(*facts, asked)) {
    add(number,
        "a comma stands between two digits in \"" + shownLine(*facts) +
            "\": korvenal separates values at commas (the decimal mark is a point), so it does not read " +
            std::string(what) + " this line means");
    return;
  }
  if (facts->values > asked) {
    add(number, "this line holds " + std::to_string(facts->values) + " values, but korvenal reads " +
                    std::to_string(asked) + " here (" + std::string(what) + "); the rest is ignored");
  }
}

bool ControlLines::checkHeader(const SettingsRead& read, std::int64_t stoppedAt) {
  // A mass line of 0 means the first read never completed, so none of the later reads can be
  // checked.
  if (read.massLine == 0) {
    readFailure(read.outcome, read.text);
    return false;
  }
  checkMass(read);
  // The && skips the fields check when the count read failed.
  return checkCountAndSign(read) && checkFields(read, stoppedAt);
}

void ControlLines::checkMass(const SettingsRead& read) {
  checkValueLine(read.massLine, 1, "the mass");
  const float mass = read.settings.mass;
  if (mass != 0.0f && massIsLookedUp(mass)) {
    add(read.massLine, "the mass " + number(static_cast<double>(mass)) + " g is below " +
                           massThresholdText() +
                           ": korvenal takes the mass from the first data file's mass line instead");
  }
}

std::int64_t ControlLines::countStandsOn(const SettingsRead& read) const {
  const std::int64_t found = log_.firstNonBlankFrom(read.massLine + 1);
  // When the log finds no non-blank line (0), the count is placed on the line right after the
  // mass.
  return found != 0 ? found : read.massLine + 1;
}

bool ControlLines::checkCountAndSign(const SettingsRead& read) {
  const std::int64_t first = countStandsOn(read);
  countAt_ = first;
  const auto oneNumberOnFirstLine = [&] {
    add(first,
        "this line holds one number, but korvenal reads two here (the number of fields and the sweep "
        "direction): the second is taken from the next line");
  };
  if (read.countLine == 0) {
    // Only an error past the count's first line shows that the read went on to the next line for
    // its second number.
    const bool errorLater = read.outcome.kind == ReadOutcome::Kind::Error && read.outcome.line > first;
    if (errorLater && valuesOn(first) == 1) oneNumberOnFirstLine();
    readFailure(read.outcome, read.text);
    return false;
  }
  if (read.countLine > first && valuesOn(first) == 1) oneNumberOnFirstLine();
  if (read.tooManyFields) {
    add(read.countLine, "korvenal's run will end here with " + failureNamed(failure::IntegerOverflow) + ": " +
                            std::string(tooManyFieldsMessage(MaxFields).view()));
    return false;
  }
  if (read.settings.sweepSign == 0) {
    add(read.countLine,
        "the sweep direction is 0: korvenal keeps no point of any isotherm, and every table value is 0");
  }
  return true;
}

bool ControlLines::checkFields(const SettingsRead& read, std::int64_t stoppedAt) {
  const std::int64_t first = read.countLine + 1;
  asks_ = "line " + std::to_string(countAt_) + " asks for " + std::to_string(read.settings.fieldCount) +
          " fields, but line " + std::to_string(first) + " holds " + std::to_string(valuesOn(first));
  if (read.fieldsLine == 0) {
    // The reading stopped more than one line past the first field line, so the fields' read went
    // on into the following lines.
    if (stoppedAt > first + 1) add(first, asks_ + ": korvenal reads the fields on into the next lines");
    readFailure(read.outcome, read.text);
    return false;
  }
  fieldsLine_ = read.fieldsLine;
  if (read.fieldsLine > first) {
    runOnPending_ = true;
    // The current size of `findings_` is kept so the later finding goes among the header's
    // findings, ahead of any added in between.
    runOnAt_ = findings_.size();
    fieldsFirst_ = first;
    fieldsLast_ = read.fieldsLine;
  }
  checkFieldValues(read.settings, first, read.fieldsLine);
  return true;
}

void ControlLines::checkFieldsRunOn() {
  if (!runOnPending_) return;
  runOnPending_ = false;
  const LineFacts* next = log_.line(fieldsLast_ + 1);
  // The run-on is reported only when the line after the fields is nameLike; otherwise the pending
  // state is simply cleared.
  if (next == nullptr || !next->nameLike) return;
  const Finding runOn{ControlFileName, fieldsFirst_,
                      asks_ + ": korvenal reads the fields on through line " + std::to_string(fieldsLast_) +
                          ", so a temperature is read as a field",
                      0};
  findings_.insert(findings_.begin() + static_cast<std::ptrdiff_t>(runOnAt_), runOn);
}

void ControlLines::checkFieldValues(const RunSettings& settings, std::int64_t first, std::int64_t last) {
  // A negative field count is treated as asking for 0 values.
  const std::int64_t asked = std::max(settings.fieldCount, 0);
  if (last == first) {
    checkValueLine(last, asked, "the table fields");
  } else if (const std::int64_t held = log_.valuesOn(first, last); held > asked) {
    add(last, "the field lines hold " + std::to_string(held) + " values, but korvenal reads " +
                  std::to_string(asked) + "; the rest is ignored");
  }
  for (int f = 0; f < settings.fieldCount; ++f) {
    // Each of the counted fields must be above 0; e.g. a field of 0 or -0.5 is reported at the
    // last field line.
    if (settings.fields[f] > 0.0f) continue;
    add(last, "table field " + std::to_string(f + 1) + " is " +
                  number(static_cast<double>(settings.fields[f])) +
                  " T: the table's fields must lie above 0");
  }
}

}  // namespace korvenal::check
