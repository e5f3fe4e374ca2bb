// korvenal-report: reads a korvenal entropy-change table and writes its plot,
// the table as CSV and the figures of every field beside it; prints the
// figures. Exit status 0 on success, 1 when the table cannot be read or a
// file cannot be written, 2 on a usage error.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/csv_text.h"
#include "report/figures.h"
#include "report/figures_text.h"
#include "report/invocation.h"
#include "report/report_table.h"
#include "report/svg_plot.h"

namespace {

namespace fs = std::filesystem;
using namespace korvenal::report;

constexpr char Program[] = "korvenal-report";

int fail(const std::string& message) {
  std::cerr << Program << ": " << message << "\n";
  return 1;
}

// The whole file, or nothing with `why` set.
std::optional<std::string> readTable(const fs::path& path, std::string& why) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) {
    why = "no such file";
    return std::nullopt;
  }
  if (status.type() == fs::file_type::directory) {
    why = "is a folder, not a table";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) {
    why = "cannot be read";
    return std::nullopt;
  }
  return text;
}

bool writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

// True when `output` names the table itself (by any path or link).
bool isTheTable(const fs::path& table, const fs::path& output) {
  std::error_code error;
  return fs::equivalent(table, output, error);
}

int writeReport(const fs::path& tablePath) {
  const std::string name = tablePath.string();
  std::string why;
  const std::optional<std::string> text = readTable(tablePath, why);
  if (!text) return fail(name + ": " + why);
  const TableParse parse = parseTable(*text);
  if (parse.failure) {
    return fail(name + ":" + std::to_string(parse.failure->line) + ": " + parse.failure->message);
  }
  const ReportFigures figures = computeFigures(parse.table);
  const OutputPaths paths = outputPaths(tablePath);
  const std::pair<fs::path, std::string> outputs[] = {
      {paths.svg, plotSvg(parse.table, figures, tablePath.filename().string())},
      {paths.csv, tableCsv(parse.table)},
      {paths.figures, figuresCsv(figures)},
  };
  for (const auto& [path, bytes] : outputs) {
    if (isTheTable(tablePath, path)) {
      return fail(path.string() + ": would overwrite the table itself; rename the table");
    }
  }
  for (const auto& [path, bytes] : outputs) {
    if (!writeFile(path, bytes)) return fail(path.string() + ": cannot be written");
  }
  std::cout << consoleReport(name, figures, paths) << std::flush;
  return std::cout ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const Invocation invocation = parseArguments(arguments);
  switch (invocation.request) {
    case Request::Help:
      std::cout << helpText();
      return 0;
    case Request::Version:
      std::cout << Program << " " << KORVENAL_VERSION << "\n";
      return 0;
    case Request::UsageError:
      std::cerr << Program << ": " << invocation.usageError << "\n" << UsageLine;
      return 2;
    case Request::Report:
      break;
  }
  return writeReport(invocation.table);
}
