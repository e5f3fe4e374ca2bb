// One data file read as korvenal reads it, with the check's log watching the
// lines and rows go past; the findings are built from what the reading gave.
#include "check/data_file_check.h"

#include "check/data_file_findings.h"
#include "check/line_log.h"
#include "check/row_log.h"
#include "driver/branch_selector.h"
#include "driver/data_file_reader.h"
#include "driver/isotherm_file.h"

namespace korvenal::check {

namespace {

// The first row beyond korvenal's row limit that the branch would still
// take, read on from where korvenal stopped; 0 when none.
std::int64_t rowBeyondTheLimit(LineSource& line, RowLog& rowLog, const IsothermFile& file,
                               const DataFileInput& input) {
  RawPoint previous = file.rows.kept.points[MaxPoints - 1];
  rowLog.beyondLimit = true;
  for (;;) {
    rowLog.batchLines.clear();
    const RowsRead rows = readRows(line, input.nominal, &rowLog);
    for (int k = 0; k < rows.kept.count; ++k) {
      if (stepInSweepDirection(previous, rows.kept.points[k], input.sweepSign))
        return rowLog.batchLines[static_cast<std::size_t>(k)];
      previous = rows.kept.points[k];
    }
    if (rows.kept.count < MaxPoints || !rows.outcome.isOk()) return 0;
  }
}

// The file read as korvenal reads it, the check's log watching the lines and
// the rows go past.
class DataFileReading {
 public:
  DataFileReading(std::unique_ptr<BlockSource> source, const DataFileInput& entry)
      : log(std::move(source), LineDetail::Rows), input(entry) {
    attachLineSource(line, &log, DeviceMode{});
    log.keepLinesBeginning(std::string_view(HeaderEnd, LabelWidth));
  }

  DataFileResult run(std::vector<Finding>& findings) {
    if (log.isEmpty()) {
      DataFileResult result;
      result.empty = true;
      result.runEnds = true;
      result.mass = input.mass;
      result.massSource = input.massSource;
      result.facts.nominal = input.nominal;
      result.facts.file = input.name;
      return result;
    }
    const bool exportLayout = log.beginsWith("[Header]");
    RowLog rowLog(line, log, input.nominal);
    const IsothermFile file =
        readIsothermFile(line, input.mass, input.nominal, input.sweepSign, &rowLog, blocks.get());
    FileRead read{input, file, rowLog};
    read.exportLayout = exportLayout;
    if (file.failedStep == IsothermStep::Done || file.failedStep == IsothermStep::Rows ||
        file.failedStep == IsothermStep::Branch) {
      noteTheLastLine(read);
      if (file.rows.kept.count == MaxPoints && file.rows.outcome.isOk())
        read.beyondLimitLine = rowBeyondTheLimit(line, rowLog, file, input);
    }
    return findingsOf(read, findings);
  }

 private:
  // The file's last line, when the rows reached the file's end.
  void noteTheLastLine(FileRead& read) {
    if (!log.atEnd()) return;
    if (const LineFacts* last = log.line(log.linesPassed()); last != nullptr) {
      read.lastLine = last->number;
      read.lastLineEnded = last->ended;
    }
  }

  LineLog log;
  LineSource line;
  std::unique_ptr<RowBlocks> blocks = std::make_unique<RowBlocks>();
  const DataFileInput& input;
};

}  // namespace

DataFileResult checkDataFile(std::unique_ptr<BlockSource> source, const DataFileInput& input,
                             std::vector<Finding>& findings) {
  auto reading = std::make_unique<DataFileReading>(std::move(source), input);
  return reading->run(findings);
}

}  // namespace korvenal::check
