#include "sql/GroupKey.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/Errors.h"

namespace sqldb {

namespace {

// The type's place in SQLite's order of types.
enum Tag : unsigned char { kNull = 1, kNumber = 2, kText = 3, kBlob = 4 };

constexpr std::size_t kNumberSize = 16;

unsigned char* PutBigEndian(unsigned char* out, std::uint64_t bits) {
  bits = __builtin_bswap64(bits);
  std::memcpy(out, &bits, sizeof bits);
  return out + sizeof bits;
}

// A double's bits as an unsigned number that orders as the double does.
std::uint64_t OrderedBits(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  return (bits >> 63) ? ~bits : bits | (std::uint64_t{1} << 63);
}

// A number as the double nearest to it, then what the exact value lies above or below that
// double: an integer beyond 2^53 falls between two doubles, and a real is its own double.
unsigned char* PutNumber(unsigned char* out, double nearest, std::int64_t rest) {
  out = PutBigEndian(out, OrderedBits(nearest));
  return PutBigEndian(out, static_cast<std::uint64_t>(rest) ^ (std::uint64_t{1} << 63));
}

unsigned char* PutInteger(unsigned char* out, std::int64_t value) {
  const double nearest = static_cast<double>(value);
  // |value - nearest| is below 2^11; 2^63, the nearest double of the largest integers, fits
  // in 128 bits.
  const auto rest =
      static_cast<std::int64_t>(static_cast<__int128>(value) - static_cast<__int128>(nearest));
  return PutNumber(out, nearest, rest);
}

unsigned char* PutReal(unsigned char* out, double value) {
  // -0.0 equals 0.0. A real is an integer when it is 2^53 or more in size, and then exactly
  // the double that an equal integer rounds to.
  return PutNumber(out, value == 0 ? 0.0 : value, 0);
}

// Bytes, each 0 written as 0 255, then 0 0: a text that another begins comes first.
unsigned char* PutBytes(unsigned char* out, const unsigned char* bytes, std::size_t size) {
  while (size > 0) {
    const void* zero = std::memchr(bytes, 0, size);
    const std::size_t plain =
        zero ? static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - bytes) : size;
    std::memcpy(out, bytes, plain);
    out += plain;
    bytes += plain;
    size -= plain;
    if (size > 0) {
      *out++ = 0;
      *out++ = 0xff;
      ++bytes;
      --size;
    }
  }
  *out++ = 0;
  *out++ = 0;
  return out;
}

// Appends the key of `value` to `key` (its bytes from `size` on; `size` moves past them),
// inverted when `descending`. The room is made first: a text's bytes may double.
void PutKey(std::vector<unsigned char>& key, std::size_t& size, sqlite3_value* value,
            bool descending) {
  const int type = sqlite3_value_type(value);
  const unsigned char* bytes = nullptr;
  std::size_t length = 0;
  if (type == SQLITE_TEXT) {
    bytes = sqlite3_value_text(value);
    length = static_cast<std::size_t>(sqlite3_value_bytes(value));
  } else if (type == SQLITE_BLOB) {
    bytes = static_cast<const unsigned char*>(sqlite3_value_blob(value));
    length = static_cast<std::size_t>(sqlite3_value_bytes(value));
  }
  const bool sized = type == SQLITE_TEXT || type == SQLITE_BLOB;
  const std::size_t most = sized ? 1 + 2 * length + 2 : 1 + kNumberSize;
  if (key.size() < size + most) key.resize(std::max(2 * key.size(), size + most));
  unsigned char* const from = key.data() + size;
  unsigned char* out = from;
  switch (type) {
    case SQLITE_NULL:
      *out++ = kNull;
      break;
    case SQLITE_INTEGER:
      *out++ = kNumber;
      out = PutInteger(out, sqlite3_value_int64(value));
      break;
    case SQLITE_FLOAT:
      *out++ = kNumber;
      out = PutReal(out, sqlite3_value_double(value));
      break;
    default:
      *out++ = type == SQLITE_TEXT ? kText : kBlob;
      out = PutBytes(out, bytes, length);
      break;
  }
  // Every part ends where its bytes alone say it ends, so inverting them reverses the order.
  if (descending)
    for (unsigned char* at = from; at != out; ++at) *at = static_cast<unsigned char>(~*at);
  size = static_cast<std::size_t>(out - key.data());
}

void GroupKey(sqlite3_context* context, int count, sqlite3_value** values) {
  if (count < 1 || sqlite3_value_type(values[0]) != SQLITE_TEXT ||
      sqlite3_value_bytes(values[0]) != count - 1) {
    sqlite3_result_error(context, "vgroupkey: one direction ('a' or 'd') for each value", -1);
    return;
  }
  const auto* directions = sqlite3_value_text(values[0]);
  // One buffer for the keys of a thread's rows; SQLite copies each key out of it.
  thread_local std::vector<unsigned char> key(512);
  std::size_t size = 0;
  for (int i = 1; i < count; ++i) {
    const unsigned char direction = directions[i - 1];
    if (direction != 'a' && direction != 'd') {
      sqlite3_result_error(context, "vgroupkey: a direction is 'a' or 'd'", -1);
      return;
    }
    PutKey(key, size, values[i], direction == 'd');
  }
  sqlite3_result_blob(context, key.data(), static_cast<int>(size), SQLITE_TRANSIENT);
}

}  // namespace

void RegisterGroupKey(sqlite3* db) {
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  if (sqlite3_create_function_v2(db, kGroupKeyFunction, -1, flags, nullptr, GroupKey, nullptr,
                                 nullptr, nullptr) != SQLITE_OK)
    throw host::DbError(std::string("Cannot register the grouping key: ") + sqlite3_errmsg(db));
}

}  // namespace sqldb
