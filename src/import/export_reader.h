// The export layout read line by line: the header records up to the line
// "[Data]", the line of column names after it, then one measurement or note
// per line. The delimiter (comma, or tab or semicolon in some copies) is
// decided from the column names; a cell is the bytes between two
// delimiters, with no quoting. Where it is a semicolon, a number may have a
// decimal comma.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/column_plan.h"
#include "import/line_reader.h"

namespace korvenal::import {

// A record of the header that gives the sample mass: "INFO,19.8,SAMPLE_MASS"
// (milligrams) or the older "INFO, WEIGHT, 0.000" (grams).
struct MassRecord {
  enum class Kind { SampleMass, Weight };
  Kind kind = Kind::SampleMass;
  std::string value;  // the value's text, blanks around it removed
  std::int64_t line = 0;
};

struct ExportHeader {
  std::optional<MassRecord> sampleMass;  // the first SAMPLE_MASS record
  std::optional<MassRecord> weight;      // the first WEIGHT record
  std::int64_t columnsLine = 0;          // the line of the column names
  char delimiter = ',';
  std::vector<std::string> columns;  // the column names, blanks around each removed
};

// What is wrong with an input, and where: line 0 stands for the file as a whole.
struct InputProblem {
  std::int64_t line = 0;
  std::string message;
};

// Reads the header through the column names; a problem when there is no
// "[Data]" line or no column names, or a line cannot be read.
std::optional<InputProblem> readHeader(LineReader& lines, ExportHeader& header);

// The problem of a line that could not be read (TooLong, ReadFailed).
InputProblem unreadableLine(const LineReader& lines, LineStatus status);

// One measurement row in korvenal's units (K, Oe, emu).
struct Measurement {
  double temperature = 0.0;
  double field = 0.0;
  double moment = 0.0;
  double error = 0.0;  // the moment's standard error, when `hasError`
  bool hasError = false;
  bool fromFallback = false;  // the moment came from the second moment column
  bool fromLast = false;      // the moment came from the third
  bool noMoment = false;      // a note with a temperature and a field, but no moment
  std::int64_t line = 0;
};

enum class RowKind { Measurement, Note, Unreadable };

enum class CellValue { Empty, Number, Unreadable };

// How one file's rows are read: the plan's columns in the order they stand.
class RowReader {
 public:
  RowReader(const ColumnPlan& plan, char delimiter);

  // A measurement when the temperature, field and moment cells all hold
  // numbers; a note when they do not (empty cells, or a row whose Comment
  // cell holds text); Unreadable, with `problem` set, when a needed cell
  // holds something else than a number and the row is no note. Numbers are
  // converted to K, Oe and emu; a value beyond single precision there is
  // unreadable too. `into.line` is left to the caller.
  RowKind read(std::string_view line, Measurement& into, std::string& problem) const;

 private:
  static constexpr int MaxCells = 9;
  enum Role {
    Comment,
    Temperature,
    Field,
    Moment,
    Error,
    MomentFallback,
    ErrorFallback,
    MomentLast,
    ErrorLast,
    RoleCount
  };
  using Cells = std::array<std::string_view, MaxCells>;
  // One value a measurement needs: the cell it was read from, and its column.
  struct Reading {
    CellValue value = CellValue::Empty;
    double number = 0.0;
    std::string_view cell;
    const Column* column = nullptr;
  };
  // The moment is the moment column's, or the DC column's when that cell is
  // empty; the error is read from the column that goes with it.
  struct Readings {
    Reading temperature;
    Reading field;
    Reading moment;
    bool fromFallback = false;
    bool fromLast = false;
    Role errorRole = Error;
  };

  // The cells of the columns read, found in one pass from the left.
  Cells cellsOf(std::string_view line) const;
  std::string_view cellOf(const Cells& cells, Role role) const;
  Reading readingOf(const Cells& cells, Role role, const Column& column) const;
  Readings readingsOf(const Cells& cells) const;
  // What is wrong with the first needed cell that holds something else than
  // a number; empty when none does.
  static std::string problemIn(const Readings& readings);
  // The values in K, Oe and emu into `into`; what is wrong with one beyond
  // single precision, else empty.
  static std::string converted(const Readings& readings, Measurement& into);
  // The moment's standard error, when its cell holds a number within single
  // precision.
  void takeError(const Cells& cells, const Readings& readings, Measurement& into) const;

  ColumnPlan plan;
  char delimiter;
  int count = 0;               // distinct columns read
  int columns[MaxCells] = {};  // their indices, ascending
  int slotOf[RoleCount] = {};  // where each role's cell lands; -1: no such column
};

// A cell's number: blanks around it removed, an optional sign, digits with
// an optional point, an optional exponent ("1.5E-3"); nothing else.
CellValue parseCell(std::string_view cell, double& value);

}  // namespace korvenal::import
