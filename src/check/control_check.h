// The control file's lines as korvenal's readers took them: a line that
// holds more values than korvenal reads there, a decimal comma, a read that
// runs on into the next lines, the settings that make a run end or give a
// table of zeros, and the reads korvenal cannot get past.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/findings.h"
#include "check/line_log.h"
#include "driver/control_file_reader.h"
#include "records/layout_limits.h"

namespace korvenal::check {

class ControlLines {
 public:
  ControlLines(LineLog& log, std::vector<Finding>& findings) : log_(log), findings_(findings) {}

  void add(std::int64_t line, std::string message);
  // A read that korvenal cannot get past: its run ends there.
  void readFailure(const ReadOutcome& outcome, const FaultyText& faulty);
  // Line `number` was read for `asked` values, which are `what`: a decimal
  // comma, or values beyond those read.
  void checkValueLine(std::int64_t number, std::int64_t asked, std::string_view what);

  // The header's three reads; `stoppedAt` is the line the reading stands on
  // after them. True when korvenal goes on to the entries.
  bool checkHeader(const SettingsRead& read, std::int64_t stoppedAt);
  // Once the line after the fields has been read (or the file has ended):
  // whether the fields ran on into the first temperature.
  void checkFieldsRunOn();
  // The line the fields' read ended on.
  std::int64_t fieldsLine() const { return fieldsLine_; }

 private:
  std::int64_t valuesOn(std::int64_t number);
  void checkMass(const SettingsRead& read);
  bool checkCountAndSign(const SettingsRead& read);
  // The first line after the mass's that holds something.
  std::int64_t countStandsOn(const SettingsRead& read) const;
  bool checkFields(const SettingsRead& read, std::int64_t stoppedAt);
  void checkFieldValues(const RunSettings& settings, std::int64_t first, std::int64_t last);

  LineLog& log_;
  std::vector<Finding>& findings_;
  // The fields read over more than one line: the finding waits for the
  // line after them, and goes where the header's findings stood.
  bool runOnPending_ = false;
  std::size_t runOnAt_ = 0;
  std::int64_t fieldsLast_ = 0;
  std::int64_t fieldsFirst_ = 0;
  std::string asks_;
  std::int64_t fieldsLine_ = 0;
  std::int64_t countAt_ = 0;  // the line the field count stands on
};

}  // namespace korvenal::check
