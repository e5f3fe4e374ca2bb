// Rules on the text of one line, as the free-form reader will divide it into
// values: pure functions over bytes, used on the control file's lines and on
// a data file's column header.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvenal::check {

// The contents of each line of `bytes`: a line ends at LF, and its contents
// stop at the first CR or LF (a CR hides the rest of its line). A last line
// without LF counts as a line. Line n is element n - 1.
std::vector<std::string_view> lineContents(std::string_view bytes);

// How many non-null values a free-form read finds on the line: values are
// separated by blanks, TABs and commas, and a slash ends the list.
// "274, 5" -> 2; "0.5 1 2" -> 3; "1,,2" -> 2; "3/ 4" -> 1.
int countValues(std::string_view text);

// True when a comma on the line stands between two digits ("274,5").
bool hasCommaBetweenDigits(std::string_view text);

// True when a comma between digits is most likely a decimal comma: the line
// also separates values with blanks ("0,5 1 2"), or reading those commas as
// decimal points gives exactly `asked` values ("274,5" for one value).
// "0.5,1,2,5" with four asked is a valid list.
bool looksLikeDecimalComma(std::string_view text, int asked);

// A text shown in a message as korvenal's failure report shows a faulty
// value: cut at 40 bytes with "...", bytes outside printable ASCII written as
// \xHH. "4x" -> "4x". `longer` says that the text was already cut short.
std::string shownText(std::string_view text, bool longer = false);

// What a data file's column header line holds where korvenal takes its
// values (columns 3, 4 and 7, counted from 1 between commas). Empty when
// column 3 names a temperature, column 4 a field in (Oe) and column 7 a
// value in (emu) that is not a standard error or deviation; otherwise a
// sentence saying which column holds what.
std::string columnTitleProblem(std::string_view headerLine);

}  // namespace korvenal::check
