/*
 * Sits between a BlockSource and korvenal's readers. fill pulls large blocks from the source, and
 * readBlock scans each piece before handing it on, so line facts keep pace with what the readers
 * have taken. Completed lines go into a ring of LinesKept facts, leaving out blank lines that
 * ended. find binary-searches that ring by line number, and line, firstNonBlankFrom and valuesOn
 * answer from it. The last line beginning with a set prefix can also be kept whole.
 */
#include "check/line_log.h"

#include <algorithm>
#include <cstring>

#include "records/letter_case.h"

namespace korvenal::check {

LineLog::LineLog(std::unique_ptr<BlockSource> source, LineDetail gathered)
    : source_(std::move(source)),
      block_(std::make_unique_for_overwrite<unsigned char[]>(LargeBlockSize)),
      scanner_(gathered) {
  scanner_.begin(1);
}

// Reads the next block from the file; false at its end or on a failed read.
bool LineLog::fill() {
  // Once the end or a failure is met, the source is not read again.
  if (atEnd_ || failed_) return false;
  const BlockRead got = source_->readBlock(block_.get(), LargeBlockSize);
  if (got.failed) {
    failed_ = true;
    return false;
  }
  if (got.count <= 0) {
    atEnd_ = true;
    // A last line with bytes but no LF is still closed, marked unended, so it counts as a line.
    if (scanner_.started()) {
      scanner_.endUnended();
      lineDone();
    }
    return false;
  }
  length_ = got.count;
  position_ = 0;
  bytesRead_ += got.count;
  return true;
}

BlockRead LineLog::readBlock(unsigned char* into, std::int32_t capacity) {
  // The reader sees a failure apart from a plain end through failed_.
  if (position_ == length_ && !fill()) return {0, failed_};
  const std::int32_t count = std::min({capacity, length_ - position_, HandedAtMost});
  const unsigned char* bytes = block_.get() + position_;
  // Scanned before copying, so any line the reader completes here has its facts known when the
  // call returns.
  scan(bytes, static_cast<std::size_t>(count));
  std::memcpy(into, bytes, static_cast<std::size_t>(count));
  position_ += count;
  return {count, false};
}

bool LineLog::isEmpty() {
  if (bytesRead_ == 0 && position_ == length_) fill();
  return atEnd_ && bytesRead_ == 0;
}

bool LineLog::beginsWith(std::string_view text) {
  // Only while the first block is whole and untouched: bytesRead_ equal to length_ means one block
  // read, position_ 0 means nothing handed over.
  if (isEmpty() || bytesRead_ != length_ || position_ != 0) return false;
  std::string_view start(reinterpret_cast<const char*>(block_.get()), static_cast<std::size_t>(length_));
  if (start.starts_with("\xEF\xBB\xBF")) start.remove_prefix(3);
  return start.size() >= text.size() && sameIgnoringCase(start.substr(0, text.size()), text);
}

void LineLog::scan(const unsigned char* bytes, std::size_t count) {
  while (count > 0) {
    // Empty lines one after another: nothing of them is kept.
    if (!scanner_.started() && *bytes == '\n') {
      std::size_t empty = 1;
      while (empty < count && bytes[empty] == '\n') ++empty;
      linesPassed_ += static_cast<std::int64_t>(empty);
      scanner_.begin(linesPassed_ + 1);
      bytes += empty;
      count -= empty;
      continue;
    }
    const std::size_t taken = scanner_.take(bytes, count);
    // When the line completes, taken includes its LF, which is left out of the kept piece.
    if (candidate_) keepPiece(bytes, scanner_.complete() ? taken - 1 : taken);
    if (scanner_.complete()) lineDone();
    bytes += taken;
    count -= taken;
  }
}

// A piece of the current line (without its LF), while the line may still
// begin with the prefix.
void LineLog::keepPiece(const unsigned char* bytes, std::size_t count) {
  // One byte past capacity is kept, so a line too long to keep whole can be told apart.
  if (current_.size() <= WholeLineCapacity) {
    current_.append(reinterpret_cast<const char*>(bytes),
                    std::min(count, WholeLineCapacity + 1 - current_.size()));
  }
  const std::size_t compared = std::min(current_.size(), prefix_.size());
  // The comparison is case-sensitive; after one mismatch the line stops being a candidate.
  if (current_.compare(0, compared, prefix_, 0, compared) != 0) {
    candidate_ = false;
    current_.clear();
  }
}

// The scanner's line is complete: kept in the ring unless blank, and kept
// whole when it begins with the prefix.
void LineLog::lineDone() {
  const LineFacts& done = scanner_.facts();
  linesPassed_ = done.number;
  // A blank line without an LF, which can only be the last, is still stored.
  if (!done.onlyBlanks || !done.ended) {
    // The ring grows as lines come, up to its size; then the oldest goes.
    if (stored_ < LinesKept) {
      facts_.push_back(done);
    } else {
      // Once full, the slot at stored_ % LinesKept holds the oldest line; its number becomes
      // forgottenUpTo_.
      LineFacts& slot = facts_[static_cast<std::size_t>(stored_ % LinesKept)];
      forgottenUpTo_ = slot.number;
      slot = done;
    }
    ++stored_;
  }
  // Only a line that matched the whole prefix replaces the kept one; its text stops at the first
  // CR.
  if (candidate_ && current_.size() >= prefix_.size()) {
    const std::size_t cr = current_.find('\r');
    kept_.assign(current_, 0, std::min({cr, current_.size(), WholeLineCapacity}));
    keptNumber_ = done.number;
    keptCut_ = cr == std::string::npos && current_.size() > WholeLineCapacity;
  }
  current_.clear();
  candidate_ = !prefix_.empty();
  scanner_.begin(linesPassed_ + 1);
}

std::int64_t LineLog::find(std::int64_t number, bool orAfter) const {
  // Ring index k lives in slot k % LinesKept, and numbers rise with k. With stored_ 5000 and
  // LinesKept 4160, the indices searched are 840 to 4999.
  std::int64_t low = stored_ > LinesKept ? stored_ - LinesKept : 0;
  std::int64_t high = stored_;
  const auto at = [&](std::int64_t k) -> const LineFacts& {
    return facts_[static_cast<std::size_t>(k % LinesKept)];
  };
  while (low < high) {
    const std::int64_t middle = low + (high - low) / 2;
    if (at(middle).number < number) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low == stored_) return -1;
  return orAfter || at(low).number == number ? low : -1;
}

const LineFacts* LineLog::line(std::int64_t number) {
  if (number < 1 || number > linesPassed_) return nullptr;
  const std::int64_t k = find(number, false);
  if (k >= 0) return &facts_[static_cast<std::size_t>(k % LinesKept)];
  // A number above forgottenUpTo_ that is not in the ring was a blank line that ended; blank_ is
  // reused across calls.
  if (number <= forgottenUpTo_) return nullptr;
  blank_ = LineFacts();
  blank_.number = number;
  return &blank_;
}

std::int64_t LineLog::firstNonBlankFrom(std::int64_t number) const {
  if (number <= forgottenUpTo_) return 0;
  for (std::int64_t k = find(number, true); k >= 0 && k < stored_; ++k) {
    const LineFacts& facts = facts_[static_cast<std::size_t>(k % LinesKept)];
    if (!facts.onlyBlanks) return facts.number;
  }
  return 0;
}

std::int64_t LineLog::readOnToNonBlankFrom(std::int64_t number) {
  // The bytes are thrown away; readBlock scans them, so lines go past.
  unsigned char passed[HandedAtMost];
  for (;;) {
    if (const std::int64_t found = firstNonBlankFrom(number); found != 0) return found;
    if (readBlock(passed, HandedAtMost).count <= 0) return 0;
  }
}

std::int64_t LineLog::valuesOn(std::int64_t first, std::int64_t last) const {
  // Blank lines are not in the ring and add no values.
  if (first <= forgottenUpTo_ || last > linesPassed_) return -1;
  std::int64_t values = 0;
  for (std::int64_t k = find(first, true); k >= 0 && k < stored_; ++k) {
    const LineFacts& facts = facts_[static_cast<std::size_t>(k % LinesKept)];
    if (facts.number > last) break;
    values += facts.values;
  }
  return values;
}

void LineLog::keepLinesBeginning(std::string_view prefix) {
  prefix_ = prefix;
  current_.clear();
  // A line already begun is skipped: its earlier bytes were never collected.
  candidate_ = !prefix_.empty() && !scanner_.started();
  if (!prefix_.empty()) current_.reserve(WholeLineCapacity + 1);
}

// The text views kept_, so it changes when a later line is kept.
WholeLine LineLog::keptLine() const { return {keptNumber_, kept_, keptCut_}; }

}  // namespace korvenal::check
