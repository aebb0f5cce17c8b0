/*
 * Keeps rows as tagged bytes in large blocks and rebuilds their values on request. Packing writes
 * a row at the end of the last block and yields its block number and offset; appending records
 * that place, while replacing overwrites the place of an existing row. Reading follows the place
 * and decodes in exactly the order of writing: the count of values, then a tag and payload for
 * each. The writer and the reader must therefore change together.
 */
#include "host/PackedRows.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace host {

namespace {

enum Tag : unsigned char { kNull = 0, kInteger = 1, kReal = 2, kText = 3 };

constexpr std::size_t kBlockSize = std::size_t{1} << 20;

// An upper bound, not the exact size: five bytes are allowed for a text's length, enough for 35
// bits. A text of three characters counts as 9 but takes 5.
std::size_t PackedSize(const DbValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return 1 + 5 + text->size();
  return std::holds_alternative<std::monostate>(value) ? 1 : 9;
}

// A length in 7-bit groups, the lowest first.
unsigned char* PutLength(unsigned char* out, std::size_t length) {
  // The high bit says that another group follows: 300 becomes 0xAC, 0x02.
  while (length >= 0x80) {
    *out++ = static_cast<unsigned char>(length | 0x80);
    length >>= 7;
  }
  *out++ = static_cast<unsigned char>(length);
  return out;
}

// Returns the position after the length. It has no end to check against and relies on the last
// group having its high bit clear, as PutLength leaves it.
const unsigned char* GetLength(const unsigned char* in, std::size_t& length) {
  length = 0;
  for (int shift = 0;; shift += 7) {
    const unsigned char byte = *in++;
    length |= static_cast<std::size_t>(byte & 0x7f) << shift;
    if (!(byte & 0x80)) return in;
  }
}

}  // namespace

std::size_t PackedRows::bytes() const {
  // Counts capacity, not use, so a single short row already reports at least 1 MiB.
  std::size_t bytes = rows_.capacity() * sizeof(Place);
  for (const auto& block : blocks_) bytes += block.capacity();
  return bytes;
}

void PackedRows::clear() {
  blocks_.clear();
  rows_.clear();
}

PackedRows::Place PackedRows::pack(const std::vector<DbValue>& row) {
  std::size_t most = 5;  // the count of values
  for (const DbValue& value : row) most += PackedSize(value);
  // A row is never split: when its upper bound does not fit, a new block is begun, larger than
  // kBlockSize if the row needs it.
  if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < most) {
    blocks_.emplace_back();
    blocks_.back().reserve(std::max(kBlockSize, most));
  }
  std::vector<unsigned char>& block = blocks_.back();
  const std::size_t offset = block.size();
  block.resize(offset + most);  // within the capacity: the block does not move
  unsigned char* out = PutLength(block.data() + offset, row.size());
  for (const DbValue& value : row) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      *out++ = kText;
      out = PutLength(out, text->size());
      std::memcpy(out, text->data(), text->size());
      out += text->size();
    } else if (const auto* whole = std::get_if<std::int64_t>(&value)) {
      *out++ = kInteger;
      std::memcpy(out, whole, sizeof *whole);
      out += sizeof *whole;
    } else if (const auto* real = std::get_if<double>(&value)) {
      *out++ = kReal;
      std::memcpy(out, real, sizeof *real);
      out += sizeof *real;
    } else {
      *out++ = kNull;
    }
  }
  // Gives back what the bound overestimated, so the next row starts right after this one;
  // shrinking keeps the capacity.
  block.resize(static_cast<std::size_t>(out - block.data()));
  return {static_cast<std::uint32_t>(blocks_.size() - 1), static_cast<std::uint32_t>(offset)};
}

void PackedRows::append(const std::vector<DbValue>& row) { rows_.push_back(pack(row)); }

void PackedRows::replace(std::size_t index, const std::vector<DbValue>& row) {
  rows_.at(index) = pack(row);
}

void PackedRows::read(std::size_t index, std::vector<DbValue>& row) const {
  const Place place = rows_.at(index);
  const unsigned char* in = blocks_[place.block].data() + place.offset;
  std::size_t count = 0;
  in = GetLength(in, count);
  // Values already in the row survive the resize, which lets the text case below refill their
  // strings.
  row.resize(count);
  for (DbValue& value : row) {
    switch (*in++) {
      case kText: {
        std::size_t length = 0;
        in = GetLength(in, length);
        const char* bytes = reinterpret_cast<const char*>(in);
        if (auto* text = std::get_if<std::string>(&value))
          text->assign(bytes, length);
        else
          value.emplace<std::string>(bytes, length);
        in += length;
        break;
      }
      case kInteger: {
        std::int64_t whole;
        // Copied bytewise because a payload may start at any offset, aligned or not.
        std::memcpy(&whole, in, sizeof whole);
        value = whole;
        in += sizeof whole;
        break;
      }
      case kReal: {
        double real;
        std::memcpy(&real, in, sizeof real);
        value = real;
        in += sizeof real;
        break;
      }
      default:
        value = std::monostate{};
        break;
    }
  }
}

}  // namespace host
