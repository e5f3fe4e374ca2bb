// Writes a typical measurement campaign for the speed measurements: one data
// file per isotherm, each with the header of a magnetometer export and a
// rising field sweep, and the control file that names them all.
//
//   make_campaign DIR [ISOTHERMS [ROWS]]     (default 100 isotherms x 100 rows)
//
// DIR must exist. The isotherms run from 250 K in steps of 1 K, each file
// holds ROWS rows from 0 to 50 000 Oe, about 170 bytes a row with CR LF line
// ends, and the control file asks for eight fields of the rising branch with
// the mass taken from the first data file. With the defaults the files come
// to about 1.7 MB. Prints the data file names, one a line, in control file
// order, so that a caller can hand the same list to another program.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr double FirstTemperature = 250.0;
constexpr double TemperatureStep = 1.0;
constexpr double TopField = 50000.0;
constexpr int MaxIsotherms = 100;  // what one control file can name

const char* const Header =
    "# Magnetisation isotherm, comma-separated export\r\n"
    "FILE_FORMAT,2\r\n"
    "CREATED_BY,make_campaign (speed measurements)\r\n"
    "SAMPLE_NAME,campaign\r\n"
    "INFO,HARMONICS,1\r\n"
    "INFO,MASS(mg),    23.8000000,sample mass\r\n"
    "BEGIN_DATA\r\n"
    "Comment,Time Stamp (sec),Temperature (K),Magnetic Field (Oe),Set Point (K),Field Rate (Oe/s),"
    "Moment (emu),Moment Error (emu),Fit Quality,Sample Position (cm),Chamber Temp (K),"
    "Chamber Pressure (Torr),Coil Current (A),Lock-in Phase (deg),Bridge Resistance (Ohm),Heater Power (W),"
    "Raw Signal (V),Branch,Mode\r\n";

std::string dataFileName(int isotherm) {
  char name[32];
  std::snprintf(name, sizeof name, "isotherm_%03dK.csv", static_cast<int>(FirstTemperature + isotherm));
  return name;
}

// Row `step` of isotherm `isotherm`, with its line end, at `out` (room for
// 256 bytes); returns its length. A small integer hash stands in for the
// measurement scatter.
int campaignRow(int isotherm, int step, int rows, char* out) {
  const std::uint64_t index =
      static_cast<std::uint64_t>(isotherm) * 100000u + static_cast<std::uint64_t>(step);
  const std::uint64_t hash = (index + 1) * 0x9E3779B97F4A7C15ULL;
  const double scatter = static_cast<double>((hash >> 40) % 1000) / 1000.0 - 0.5;  // -0.5 .. 0.5
  const double setPoint = FirstTemperature + TemperatureStep * isotherm;
  const double field = rows > 1 ? TopField * step / (rows - 1) : 0.0;
  const double moment = 3.2 * field / (field + 8000.0 + 40.0 * isotherm) * (1.0 + 0.001 * scatter);
  const double time = 36000.0 + 3600.0 * isotherm + 7.25 * step;
  return std::snprintf(
      out, 256, ",%.2f,%.4f,%.4f,%.2f,%.1f,%.8e,%.8e,%.6f,%.4f,%.4f,%.6e,%.6f,%.3f,%.6e,%.6e,%.8e,up,DC\r\n",
      time, setPoint + 0.05 * scatter, field, setPoint, 50.0, moment, 2.0e-6 + 1.0e-6 * moment,
      0.997 + 0.002 * scatter, 3.45 + 0.002 * scatter, setPoint + 0.3 * scatter,
      4.2e-3 * (1.0 + 0.01 * scatter), field / 1.0e4 * 0.8, 0.1 * scatter,
      1000.0 + setPoint * (1.0 + 0.0001 * scatter), 0.012 * (1.0 + scatter), moment * 1.7e-3);
}

bool writeFile(const std::string& path, const std::string& bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "make_campaign: %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && written;
}

int positive(const char* text, int limit) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 1 || value > limit) return 0;
  return static_cast<int>(value);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: make_campaign DIR [ISOTHERMS [ROWS]]\n");
    return 2;
  }
  const std::string dir = argv[1];
  const int isotherms = argc > 2 ? positive(argv[2], MaxIsotherms) : 100;
  const int rows = argc > 3 ? positive(argv[3], 1000000) : 100;
  if (isotherms == 0 || rows == 0) {
    std::fprintf(stderr, "make_campaign: ISOTHERMS must be 1 to %d and ROWS positive\n", MaxIsotherms);
    return 2;
  }
  // Mass 0 (from the first data file); eight fields of the rising branch.
  std::string control = "0\r\n8 1\r\n0.5 1 1.5 2 2.5 3 4 5\r\n";
  char row[256];
  for (int i = 0; i < isotherms; ++i) {
    const std::string name = dataFileName(i);
    std::string data = Header;
    for (int step = 0; step < rows; ++step)
      data.append(row, static_cast<std::size_t>(campaignRow(i, step, rows, row)));
    if (!writeFile(dir + "/" + name, data)) return 1;
    char temperature[32];
    std::snprintf(temperature, sizeof temperature, "%g\r\n", FirstTemperature + TemperatureStep * i);
    control += temperature + name + "\r\n";
    std::printf("%s\n", name.c_str());
  }
  return writeFile(dir + "/KORVENAL.inp", control) ? 0 : 1;
}
