// What korvenal-import's whole-run tests of small exports share: the
// exports written by hand (two isotherms of five rows, and rows of one
// isotherm at a temperature), what the import writes for them, and the
// helpers that make CR LF text and the files a run leaves.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "import/import_runs.h"

namespace korvenal::testing {

using Files = std::map<std::string, std::string>;
using Folders = std::set<std::string>;

inline std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

inline std::string next(const std::string& folder) {
  return "next: cd " + folder + " && korvenal-check && korvenal < " + nullDevice() + " && korvenal-report\n";
}

inline const std::string Columns =
    "Comment,Time Stamp (sec),Temperature (K),Magnetic Field (Oe),Moment (emu),M. Std. Err. (emu)";
inline const std::string WrittenColumns =
    "Comment,Time Stamp (sec),Temperature (K),Magnetic Field (Oe),Set Point (K),Field Rate (Oe/s),Moment "
    "(emu),"
    "M. Std. Err. (emu)";

// Two isotherms of five rows, 0 -> 2 T -> 0, with a note and two rows while
// the temperature moves on between them.
inline const std::string TwoIsotherms = crlf({
    "[Header]",                       // 1
    "TITLE,two isotherms",            // 2
    "INFO,19.8,SAMPLE_MASS",          // 3
    "[Data]",                         // 4
    Columns,                          // 5
    ",1,300.01,0,0,1e-6",             // 6
    ",2,299.99,10000,1.5,2e-6",       // 7
    ",3,300.02,20000,2.5,2e-6",       // 8
    ",4,300.00,10000,1.6,2e-6",       // 9
    ",5,299.98,0,0.1,1e-6",           // 10
    "Temperature set to 302 K,,,,,",  // 11
    ",6,300.9,0,0.1,",                // 12
    ",7,301.5,0,0.1,",                // 13
    ",8,302.01,0,0,1e-6",             // 14
    ",9,301.99,10000,1.2,2e-6",       // 15
    ",10,302.02,20000,2.0,2e-6",      // 16
    ",11,302.00,10000,1.3,2e-6",      // 17
    ",12,301.98,0,0.1,1e-6",          // 18
});

inline const std::string TwoIsothermsSummary =
    "run.dat: 13 rows read, 12 measurements, 1 note, 2 settling rows\n"
    "  temperature from \"Temperature (K)\", field from \"Magnetic Field (Oe)\", moment from \"Moment "
    "(emu)\", "
    "error from \"M. Std. Err. (emu)\"\n"
    "  isotherm at 300 K, lines 6 to 10: 5 rows, spread 0.014 K rms (299.980 to 300.020); 2 segments: 0.000 "
    "to "
    "2.000 T, 2.000 to 0.000 T\n"
    "    branch: segment 1 (rising), 3 rows, 3 points, 0.000 to 2.000 T\n"
    "  isotherm at 302 K, lines 14 to 18: 5 rows, spread 0.014 K rms (301.980 to 302.020); 2 segments: 0.000 "
    "to "
    "2.000 T, 2.000 to 0.000 T\n"
    "    branch: segment 1 (rising), 3 rows, 3 points, 0.000 to 2.000 T\n"
    "mass 0.0198 g (19.8 mg), from the SAMPLE_MASS record of run.dat, line 3\n"
    "table fields 0.5 1 2 T (0.5 T and every whole tesla every branch reaches within 0.01 T; the lowest "
    "branch "
    "top is 2.000 T)\n"
    "sweep direction 1: korvenal keeps the rising branches\n"
    "wrote out: KORVENAL.inp and 2 data files, 300 to 302 K\n";

inline const Files TwoIsothermsWritten = {
    {"out/KORVENAL.inp", crlf({"0.0198", "3 1", "0.5 1 2", "300", "T300.00K.dat", "302", "T302.00K.dat"})},
    {"out/T300.00K.dat",
     crlf({"; korvenal-import: the isotherm at 300 K from run.dat, lines 6 to 10, segment 1 (rising)",
           "INFO,HARMONICS,1", "INFO,MASS(mg),    19.8000000,sample mass", WrittenColumns,
           ",,300.01,0,,,0,1e-06", ",,299.99,10000,,,1.5,2e-06", ",,300.02,20000,,,2.5,2e-06"})},
    {"out/T302.00K.dat",
     crlf({"; korvenal-import: the isotherm at 302 K from run.dat, lines 14 to 18, segment 1 (rising)",
           "INFO,HARMONICS,1", "INFO,MASS(mg),    19.8000000,sample mass", WrittenColumns,
           ",,302.01,0,,,0,1e-06", ",,301.99,10000,,,1.2,2e-06", ",,302.02,20000,,,2,2e-06"})},
};

// Files of the run directory: the inputs and what was written under out/.
inline Files withInputs(const Files& inputs, const Files& written) {
  Files all = inputs;
  all.insert(written.begin(), written.end());
  return all;
}

// Rows of one isotherm of five rows at `temperature` (0 -> 2 T -> 0), each
// line a string; `start` numbers the time stamps.
inline std::vector<std::string> fiveRows(const std::string& temperature) {
  return {"," + temperature + ",0,0", "," + temperature + ",10000,1", "," + temperature + ",20000,2",
          "," + temperature + ",10000,1.1", "," + temperature + ",0,0.1"};
}

inline std::string exportOf(const std::vector<std::vector<std::string>>& isotherms,
                            const std::string& massLine = "INFO,19.8,SAMPLE_MASS") {
  std::vector<std::string> lines = {"[Header]", massLine, "[Data]",
                                    "Comment,Temperature (K),Magnetic Field (Oe),Moment (emu)"};
  for (const auto& rows : isotherms) lines.insert(lines.end(), rows.begin(), rows.end());
  return crlf(lines);
}

}  // namespace korvenal::testing
