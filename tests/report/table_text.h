// Tables in korvenal's fixed-column layout for the report's tests, built from
// the cells' texts as the tool writes them: the header " T/B    " then each
// field right-aligned in 13 columns, each row the temperature in 8 columns
// then each value right-aligned in 13; CR LF line ends.
#pragma once

#include <string>
#include <vector>

namespace korvenal::testing {

inline std::string rightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

inline std::string headerLine(const std::vector<std::string>& fields) {
  std::string line = " T/B    ";
  for (const std::string& field : fields) line += rightAligned(field, 13);
  return line + "\r\n";
}

inline std::string rowLine(const std::string& temperature, const std::vector<std::string>& values) {
  std::string line = rightAligned(temperature, 8);
  for (const std::string& value : values) line += rightAligned(value, 13);
  return line + "\r\n";
}

struct TableRowText {
  std::string temperature;
  std::vector<std::string> values;
};

inline std::string tableText(const std::vector<std::string>& fields, const std::vector<TableRowText>& rows) {
  std::string text = headerLine(fields);
  for (const TableRowText& row : rows) text += rowLine(row.temperature, row.values);
  return text;
}

}  // namespace korvenal::testing
