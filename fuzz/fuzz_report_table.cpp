// korvenal-report's table reader and everything it works out, in process:
// the first two bytes choose the sizes of the blocks the reader is handed,
// the rest is the table. Properties: the reader ends, stays in bounds and
// reads the same table whatever its blocks; a refused table names a line and
// says why in printable ASCII only (a faulty word escaped); an accepted one
// gives pictures that are well-formed XML and files and console text with no
// infinity or NaN in them, every CSV line with its number of cells.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "report/csv_text.h"
#include "report/figures_text.h"
#include "report/invocation.h"
#include "report/report_run.h"
#include "report/report_table.h"

namespace korvenal::fuzz {
namespace {

// The table's bytes in blocks of sizes the settings choose.
class ChoppedBytes final : public BlockSource {
 public:
  ChoppedBytes(std::string_view bytes, std::uint32_t seed) : text(bytes), choices(seed) {}
  BlockRead readBlock(unsigned char* into, std::int32_t capacity) override {
    const std::int32_t wanted = 1 + choices.below(std::min<std::int32_t>(capacity, 300));
    const auto count = std::min(text.size(), static_cast<std::size_t>(wanted));
    std::memcpy(into, text.data(), count);
    text.remove_prefix(count);
    return {static_cast<std::int32_t>(count), false};
  }

 private:
  std::string_view text;
  Choices choices;
};

// ---- A small XML checker -------------------------------------------------

// The length of the character at the start of `text` when it is well-formed
// UTF-8 of a character XML allows, else 0.
std::size_t xmlCharacter(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return lead >= 0x20 || lead == '\t' || lead == '\n' || lead == '\r' ? 1 : 0;
  const std::size_t length = lead >= 0xc2 && lead < 0xe0   ? 2
                             : lead >= 0xe0 && lead < 0xf0 ? 3
                             : lead >= 0xf0 && lead < 0xf5 ? 4
                                                           : 0;
  if (length == 0 || length > text.size()) return 0;
  std::uint32_t code = lead & (0xffu >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3fu);
  }
  constexpr std::uint32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < Smallest[length] || (code >= 0xd800 && code <= 0xdfff) || code == 0xfffe || code == 0xffff ||
      code > 0x10ffff) {
    return 0;
  }
  return length;
}

bool isNameByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == ':' || c == '.';
}

// Checks one document: the declaration, then elements that nest and close
// in order, attributes in double quotes, text and attribute values of XML
// characters with '&' only in the five entities and '<' only opening tags.
class XmlCheck {
 public:
  explicit XmlCheck(std::string_view document) : text(document) {}

  bool wellFormed() {
    if (!skip("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")) return false;
    if (!element()) return false;
    while (!text.empty() && (text[0] == '\n' || text[0] == ' ')) text.remove_prefix(1);
    return text.empty();
  }

 private:
  bool skip(std::string_view expected) {
    if (text.substr(0, expected.size()) != expected) return false;
    text.remove_prefix(expected.size());
    return true;
  }
  std::string_view name() {
    std::size_t n = 0;
    while (n < text.size() && isNameByte(text[n])) ++n;
    const std::string_view found = text.substr(0, n);
    text.remove_prefix(n);
    return found;
  }
  void blanks() {
    while (!text.empty() && (text[0] == ' ' || text[0] == '\n' || text[0] == '\t')) text.remove_prefix(1);
  }
  // Characters up to `end` (not taken): entities allowed, no '<'.
  bool characters(char end) {
    while (!text.empty() && text[0] != end) {
      if (text[0] == '<') return false;
      if (text[0] == '&') {
        if (!(skip("&amp;") || skip("&lt;") || skip("&gt;") || skip("&quot;") || skip("&apos;")))
          return false;
        continue;
      }
      const std::size_t length = xmlCharacter(text);
      if (length == 0) return false;
      text.remove_prefix(length);
    }
    return !text.empty();
  }
  bool element() {
    if (!skip("<")) return false;
    const std::string_view tag = name();
    if (tag.empty()) return false;
    for (;;) {
      blanks();
      if (skip("/>")) return true;
      if (skip(">")) break;
      if (name().empty() || !skip("=\"") || !characters('"') || !skip("\"")) return false;
    }
    for (;;) {
      if (!characters('<')) return false;
      if (skip("</")) return name() == tag && skip(">");
      if (++depth > 64 || !element()) return false;
      --depth;
    }
  }

  std::string_view text;
  int depth = 0;
};

// ---- The properties ----------------------------------------------------

bool holdsInfinityOrNan(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos;
}

// Every line of a CSV text ends with CR LF and has `cells` cells.
bool csvShape(std::string_view csv, std::size_t cells) {
  while (!csv.empty()) {
    const std::size_t end = csv.find("\r\n");
    if (end == std::string_view::npos) return false;
    const std::string_view line = csv.substr(0, end);
    if (static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1 != cells) return false;
    csv.remove_prefix(end + 2);
  }
  return true;
}

bool sameTable(const report::ReportTable& a, const report::ReportTable& b) {
  if (a.fields != b.fields || a.cells != b.cells || a.rows.size() != b.rows.size()) return false;
  for (std::size_t r = 0; r < a.rows.size(); ++r) {
    if (a.rows[r].line != b.rows[r].line || a.rows[r].temperature != b.rows[r].temperature) return false;
  }
  return true;
}

void checkRefusal(const report::TableReadFailure& failure) {
  require(failure.line >= 1, "a refusal without a line");
  require(!failure.message.empty(), "a refusal without a message");
  for (const char c : failure.message) {
    require(c >= 0x20 && c < 0x7f, "a refusal's message with a byte outside printable ASCII");
  }
}

// The cells of each line of the CSV file `path`, 0 for a picture.
std::size_t csvCells(const report::OutputPaths& paths, const report::ReportTable& table,
                     const std::filesystem::path& path) {
  if (path == paths.csv || path == paths.exponentCsv) return table.fields.size() + 1;
  if (path == paths.figures) return report::FigureColumns.size();
  if (path == paths.orderCsv) return 6;
  return 0;
}

// Every file the program writes for `table`, made as the program makes it.
void checkReport(const report::ReportTable& table) {
  using namespace report;
  const Results results = workOut(table);
  require(results.figures.fields.size() == table.fields.size(), "not one figures line per field");
  const std::string title = "fuzz.dat";
  const OutputPaths paths = outputPaths(std::filesystem::path(title));
  for (const Output& output : reportFiles(paths, table, results, title)) {
    const std::string bytes = output.bytes();
    const std::size_t cells = csvCells(paths, table, output.path);
    if (cells == 0) {
      require(XmlCheck(bytes).wellFormed(), "a picture that is not well-formed XML");
      require(!holdsInfinityOrNan(bytes), "a picture with an infinity or a NaN");
    } else {
      require(csvShape(bytes, cells), "a CSV line without its cells or its CR LF");
      require(!holdsInfinityOrNan(bytes), "a CSV file with an infinity or a NaN");
    }
  }
  std::string console;
  writeConsoleReport(title, {table, results.figures, results.order, results.flags}, paths,
                     [&](std::string_view piece) { console += piece; });
  require(!holdsInfinityOrNan(console), "console text with an infinity or a NaN");
}

}  // namespace
}  // namespace korvenal::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvenal;
  fuzz::Settings settings(data, size);
  const std::uint32_t seed = settings.word();
  const std::string_view bytes = settings.rest();
  fuzz::ChoppedBytes chopped(bytes, seed);
  const report::TableParse parse = report::readTable(chopped);
  const report::TableParse whole = report::parseTable(bytes);
  fuzz::require(parse.failure.has_value() == whole.failure.has_value(), "the blocks changed the outcome");
  if (parse.failure) {
    fuzz::require(
        parse.failure->line == whole.failure->line && parse.failure->message == whole.failure->message,
        "the blocks changed the refusal");
    fuzz::checkRefusal(*parse.failure);
    return 0;
  }
  fuzz::require(fuzz::sameTable(parse.table, whole.table), "the blocks changed the table");
  fuzz::checkReport(parse.table);
  return 0;
}
