// Numbered units connected to files and devices by name, the console
// connection, and the end-of-run release (units.cpp); a unit's reads and
// writes (unit_io.cpp).
#pragma once

#include <cstdint>
#include <string_view>

#include "records/line_source.h"
#include "records/table_writer.h"
#include "runtime/os.h"
#include "runtime/unit_names.h"

namespace korvenal {

struct RunState;

inline constexpr int UnitSlots = 61;

enum class UnitKind { File, Device };
enum class Access { ReadWrite, ReadOnly, WriteOnly };

// A connection's own block source and sink over its handle.
class UnitIo final : public BlockSource, public ByteSink {
 public:
  struct Unit* unit = nullptr;
  RunState* run = nullptr;  // the run whose console goes first and whose end a failure reaches
  BlockRead readBlock(unsigned char* into, std::int32_t capacity) override;
  bool beginStatement() override;
  bool writeBytes(const unsigned char* bytes, std::int32_t count) override;
  void writeIgnoringFailure(const unsigned char* bytes, std::int32_t count) override;
};

struct Unit {
  bool connected = false;
  int number = 0;
  char fileName[MaxNameLength + 1] = {};
  std::int32_t fileNameLength = 0;
  os::Handle handle = os::InvalidHandle;
  UnitKind kind = UnitKind::File;
  DeviceName device = DeviceName::None;
  const char* devicePath = "";  // the device file of a Null or System device
  Access access = Access::ReadWrite;
  bool cutAtFirstWrite = false;  // an existing file: the first write statement cuts it at the write position
  bool written = false;          // a write statement has begun on this unit
  bool releasing = false;        // the unit is being released: failures are CLOSE failures
  bool writeFailed = false;      // a failed write was reported: its text is lost, never written again
  bool sharesConsole = false;    // reaches standard output or error: the console's gathered text goes first
  bool identityKnown = false;    // `identity` holds the open file's identity
  os::FileIdentity identity;
  LineSource* input = nullptr;  // own line source, or the console's
  LineSource ownInput;
  TableWriter output;
  UnitIo io;

  std::string_view name() const { return {fileName, static_cast<std::size_t>(fileNameLength)}; }
};

// The unit table, kept in the run's state: the slots, how many command-line
// arguments blank names have taken, and whether the end-of-run release has
// run.
struct UnitTable {
  Unit slots[UnitSlots];
  int nextArgument = 0;
  bool allReleased = false;
};

// Connects unit `number` of `run` to the file named by the blank-padded
// `name` field. A failure ends the run with the OPEN report.
void connectUnit(RunState& run, int number, const char* name, std::int32_t nameLength);
// Writes out buffered text, closes the file and frees the slot. Nothing when
// the unit is not connected.
void releaseUnit(RunState& run, int number);
// The end-of-run release, once: every slot in order, then the console's last
// line end.
void releaseAllUnits(RunState& run);
// The connected unit `number`; requires it to be connected.
Unit& connectedUnit(RunState& run, int number);

}  // namespace korvenal
