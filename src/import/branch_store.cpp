/*
 * Stores branches in a file through the system seam and reads them back in the order written. Each
 * branch is a head of two int32 values, the isotherm and its point count, followed by one
 * fixed-size record per point. put fills a 64 KiB block and writes it out whole, and take refills
 * the same block from the reader. Calls must go create, then add, then rewind, then next until
 * End; remove, which the destructor also runs, closes and deletes the file at any stage.
 */
#include "import/branch_store.h"

#include <algorithm>
#include <cstring>

namespace korvenal::import {

namespace {

// One point: four floats, the line, whether the error is known.
constexpr std::size_t PointBytes = 4 * sizeof(float) + sizeof(std::int64_t) + 1;

// Writes the four floats, then the line's 8 bytes, then a 0 or 1 flag. With 4-byte floats a record
// is 25 bytes, so a 3-point branch takes 8 + 3 * 25 = 83 bytes in the file.
void encode(const BranchPoint& point, unsigned char* into) {
  const float values[4] = {point.temperature, point.field, point.moment, point.error};
  std::memcpy(into, values, sizeof values);
  std::memcpy(into + sizeof values, &point.line, sizeof point.line);
  into[PointBytes - 1] = point.hasError ? 1 : 0;
}

BranchPoint decode(const unsigned char* from) {
  float values[4];
  std::memcpy(values, from, sizeof values);
  BranchPoint point{values[0], values[1], values[2], values[3], from[PointBytes - 1] != 0, 0};
  std::memcpy(&point.line, from + sizeof values, sizeof point.line);
  return point;
}

}  // namespace

BranchStore::BranchStore(os::Os& seam) : system(seam), block(std::make_unique<unsigned char[]>(BlockSize)) {}

BranchStore::~BranchStore() { remove(); }

os::Status BranchStore::create(const std::string& path) {
  const os::Opened opened = system.createExclusive(path.c_str(), os::AccessRequest::WriteOnly);
  if (opened.status != os::Status::Ok) return opened.status;
  name = path;
  handle = opened.handle;
  used = 0;
  return os::Status::Ok;
}

// A block is written only when it is full and more bytes are waiting, so up to a whole block stays
// in memory until rewind writes it.
os::Status BranchStore::put(const unsigned char* bytes, std::size_t count) {
  while (count > 0) {
    if (used == BlockSize) {
      if (const os::Status flushed = flush(); flushed != os::Status::Ok) return flushed;
    }
    const std::size_t room = std::min(count, BlockSize - used);
    std::memcpy(block.get() + used, bytes, room);
    used += room;
    bytes += room;
    count -= room;
  }
  return os::Status::Ok;
}

os::Status BranchStore::flush() {
  const os::Transfer written = system.write(handle, block.get(), static_cast<std::int64_t>(used));
  if (written.status != os::Status::Ok) return written.status;
  // A short write counts as a failure, reported as Other because the system gave no reason.
  if (written.count != static_cast<std::int64_t>(used)) return os::Status::Other;
  used = 0;
  return os::Status::Ok;
}

os::Status BranchStore::add(std::int32_t isotherm, const std::vector<BranchPoint>& points) {
  const std::int32_t head[2] = {isotherm, static_cast<std::int32_t>(points.size())};
  os::Status status = put(reinterpret_cast<const unsigned char*>(head), sizeof head);
  unsigned char record[PointBytes];
  for (std::size_t i = 0; i < points.size() && status == os::Status::Ok; ++i) {
    encode(points[i], record);
    status = put(record, sizeof record);
  }
  // A branch counts as added only when all of its bytes reached the block, so next expects back
  // only those branches.
  if (status == os::Status::Ok) ++added;
  return status;
}

os::Status BranchStore::rewind() {
  if (const os::Status flushed = flush(); flushed != os::Status::Ok) return flushed;
  system.close(handle);
  handle = os::InvalidHandle;
  reader.emplace(name.c_str(), system);
  if (!reader->isOpen()) {
    // A reader that did not open but still reports Ok yields Other, so the caller always sees a
    // failure.
    const os::Status status = reader->status() == os::Status::Ok ? os::Status::Other : reader->status();
    reader.reset();
    return status;
  }
  used = 0;
  position = 0;
  taken = 0;
  return os::Status::Ok;
}

// End only when the file ends before the first byte asked for.
BranchStore::Read BranchStore::take(unsigned char* bytes, std::size_t count) {
  bool started = false;
  while (count > 0) {
    if (position == used) {
      if (!reader) return Read::Failed;
      const BlockRead got = reader->readBlock(block.get(), static_cast<std::int32_t>(BlockSize));
      if (got.failed) return Read::Failed;
      // Getting no bytes before any were taken is a clean end. Getting none after some bytes means
      // a head or record was cut short.
      if (got.count <= 0) return started ? Read::Failed : Read::End;
      used = static_cast<std::size_t>(got.count);
      position = 0;
    }
    const std::size_t some = std::min(count, used - position);
    std::memcpy(bytes, block.get() + position, some);
    position += some;
    bytes += some;
    count -= some;
    started = true;
  }
  return Read::Branch;
}

BranchStore::Read BranchStore::next(std::int32_t& isotherm, std::vector<BranchPoint>& points) {
  std::int32_t head[2];
  if (const Read read = take(reinterpret_cast<unsigned char*>(head), sizeof head); read != Read::Branch)
    return read == Read::End && taken != added ? Read::Failed : read;
  // A negative count, or one beyond MaxGroupRows, is refused before reserve uses it.
  if (head[1] < 0 || static_cast<std::size_t>(head[1]) > MaxGroupRows) return Read::Failed;
  isotherm = head[0];
  points.clear();
  points.reserve(static_cast<std::size_t>(head[1]));
  unsigned char record[PointBytes];
  for (std::int32_t i = 0; i < head[1]; ++i) {
    if (take(record, sizeof record) != Read::Branch) return Read::Failed;
    points.push_back(decode(record));
  }
  ++taken;
  return Read::Branch;
}

void BranchStore::remove() {
  if (handle != os::InvalidHandle) system.close(handle);
  handle = os::InvalidHandle;
  reader.reset();
  // A store that was never created, or was already removed, has no name and deletes nothing.
  if (!name.empty()) system.removeFile(name.c_str());
  name.clear();
}

}  // namespace korvenal::import
