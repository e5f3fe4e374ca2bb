// One data file read as korvenal reads it; see isotherm_file.h.
#include "driver/isotherm_file.h"

#include <cmath>

#include "records/layout_limits.h"

namespace korvenal {

namespace {

// The line the last read ended on: the source stands at the next one's start.
std::int64_t lineJustRead(const LineSource& data) { return currentLine(data) - 1; }

// Ends `file` at `step` with a read's failure.
IsothermFile& failedRead(IsothermFile& file, IsothermStep step, const ReadOutcome& outcome,
                         const FaultyText& text = {}) {
  file.failedStep = step;
  file.outcome = outcome;
  file.text = text;
  return file;
}

// Ends `file` at `step` with an arithmetic fault.
IsothermFile& failedArithmetic(IsothermFile& file, IsothermStep step, ArithmeticFault fault) {
  file.failedStep = step;
  file.fault = fault;
  return file;
}

// The mass from the file's mass line, or the failure that kept it.
IsothermFile& lookUpMass(LineSource& data, IsothermFile& file) {
  file.massOrigin = MassOrigin::DataFile;
  file.massRead = readMass(data, file.header);
  const MassRead& found = file.massRead;
  if (!found.outcome.isOk()) return failedRead(file, IsothermStep::Mass, found.outcome, found.text);
  file.massLine = lineJustRead(data);
  if (found.overflow) return failedArithmetic(file, IsothermStep::Mass, ArithmeticFault::Overflow);
  file.mass = found.grams;
  return file;
}

}  // namespace

IsothermFile readIsothermMass(LineSource& data, float knownMass) {
  IsothermFile file;
  file.mass = knownMass;
  if (massIsLookedUp(knownMass)) lookUpMass(data, file);
  return file;
}

IsothermFile readIsothermRows(LineSource& data, IsothermFile file, float nominal, std::int32_t sweepSign,
                              RowWatcher* watcher, RowBlocks* blocks) {
  if (!file.ok()) return file;
  if (const ReadOutcome skipped = skipToRows(data, file.header); !skipped.isOk())
    return failedRead(file, IsothermStep::Header, skipped);
  file.headerLine = lineJustRead(data);
  if (watcher != nullptr) watcher->rowsBegin();

  if (blocks != nullptr) readInLargeBlocks(data, *blocks);
  file.rows = readRows(data, nominal, watcher);
  if (!file.rows.outcome.isOk()) return failedRead(file, IsothermStep::Rows, file.rows.outcome);

  file.branchRows = selectBranchRows(file.rows.kept, sweepSign);
  if (file.branchRows.overflow)
    return failedArithmetic(file, IsothermStep::Branch, ArithmeticFault::Overflow);
  const Isotherm branch = branchPoints(file.rows.kept, file.branchRows);
  file.reversed = fallsInFieldMagnitude(branch);
  file.branch = orderByField(branch);
  return file;
}

IsothermFile readIsothermFile(LineSource& data, float knownMass, float nominal, std::int32_t sweepSign,
                              RowWatcher* watcher, RowBlocks* blocks) {
  return readIsothermRows(data, readIsothermMass(data, knownMass), nominal, sweepSign, watcher, blocks);
}

}  // namespace korvenal
