#include "sql/ExactSum.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/Errors.h"

namespace sqldb {

namespace {

using Scaled = __int128;  // a decimal value times 1e9
constexpr Scaled kScale = 1000000000;
constexpr int kScaleDigits = 9;
// Inputs stay below 1e19 so that a sum of very many of them still fits 128 bits.
constexpr double kLargestInput = 1e19;

// SQLite hands out the state's memory zero-filled: every member starts as 0 / false.
struct SumState {
  Scaled total;
  bool any;      // a non-NULL row was summed
  bool anyReal;  // a summed value was a real
  bool failed;
};

// The decimal value of a real with at most four decimals (money in NUMERIC(14,4)), or false.
// When c / 10^4 (c below 10^15) divides back to `value` exactly, `value` is the double nearest
// to that decimal, and a decimal of at most 15 significant digits is the shortest text of its
// nearest double: the answer is the one the text would give, without writing the text.
bool ScaleFourDecimals(double value, Scaled& out) {
  if (!(value > -1e11 && value < 1e11)) return false;
  const double scaled = std::nearbyint(value * 10000.0);
  const auto c = static_cast<long long>(scaled);
  if (static_cast<double>(c) / 10000.0 != value) return false;
  out = static_cast<Scaled>(c) * (kScale / 10000);
  return true;
}

// The decimal value of a real: its shortest round-trip text, rounded half away from zero at
// the ninth decimal.
Scaled ScaleReal(double value) {
  if (Scaled fast; ScaleFourDecimals(value, fast)) return fast;
  char buffer[64];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
  const char* p = buffer;
  bool negative = *p == '-';
  if (negative) ++p;
  Scaled whole = 0;
  while (p < end && *p != '.') whole = whole * 10 + (*p++ - '0');
  Scaled fraction = 0;
  int digits = 0;
  bool roundUp = false;
  if (p < end && *p == '.') {
    ++p;
    for (; p < end; ++p, ++digits) {
      if (digits < kScaleDigits)
        fraction = fraction * 10 + (*p - '0');
      else if (digits == kScaleDigits)
        roundUp = *p >= '5';
    }
  }
  for (; digits < kScaleDigits; ++digits) fraction *= 10;
  Scaled magnitude = whole * kScale + fraction + (roundUp ? 1 : 0);
  return negative ? -magnitude : magnitude;
}

// Reads one argument; false for NULL. Texts are read as numbers, as SQLite's own sum does.
bool ReadValue(sqlite3_context* context, sqlite3_value* arg, SumState& state, Scaled& out) {
  switch (sqlite3_value_numeric_type(arg)) {
    case SQLITE_NULL:
      return false;
    case SQLITE_INTEGER:
      out = static_cast<Scaled>(sqlite3_value_int64(arg)) * kScale;
      return true;
    case SQLITE_FLOAT: {
      double value = sqlite3_value_double(arg);
      if (!(value < kLargestInput && value > -kLargestInput)) {
        sqlite3_result_error(
            context, "Arithmetic overflow error converting expression to data type numeric.", -1);
        state.failed = true;
        return false;
      }
      state.anyReal = true;
      out = ScaleReal(value);
      return true;
    }
    default:
      sqlite3_result_error(context, "Operand data type is invalid for sum operator.", -1);
      state.failed = true;
      return false;
  }
}

// The state lives in SQLite's aggregate memory, which is aligned for 8 bytes only: it is
// copied in and out rather than used in place.
class StateRef {
 public:
  StateRef(sqlite3_context* context, bool create)
      : raw_(sqlite3_aggregate_context(context, create ? sizeof(SumState) : 0)) {
    if (raw_) std::memcpy(&state_, raw_, sizeof state_);
  }
  ~StateRef() {
    if (raw_) std::memcpy(raw_, &state_, sizeof state_);
  }
  explicit operator bool() const { return raw_ != nullptr; }
  SumState* operator->() { return &state_; }
  SumState& operator*() { return state_; }

 private:
  void* raw_;
  SumState state_{};
};

void SumStep(sqlite3_context* context, int, sqlite3_value** argv) {
  StateRef state(context, true);
  if (!state) return sqlite3_result_error_nomem(context);
  if (state->failed) return;
  Scaled value = 0;
  if (!ReadValue(context, argv[0], *state, value)) return;
  state->total += value;
  state->any = true;
}

void SumDiffStep(sqlite3_context* context, int, sqlite3_value** argv) {
  StateRef state(context, true);
  if (!state) return sqlite3_result_error_nomem(context);
  if (state->failed) return;
  // a - b is NULL when either is: such a row does not count.
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
    return;
  Scaled a = 0, b = 0;
  if (!ReadValue(context, argv[0], *state, a) || !ReadValue(context, argv[1], *state, b)) return;
  state->total += a - b;
  state->any = true;
}

std::string DecimalText(Scaled value) {
  bool negative = value < 0;
  unsigned __int128 magnitude = negative ? -static_cast<unsigned __int128>(value) : value;
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  } while (magnitude > 0);
  while (digits.size() <= static_cast<std::size_t>(kScaleDigits))
    digits.insert(digits.begin(), '0');
  digits.insert(digits.end() - kScaleDigits, '.');
  return (negative ? "-" : "") + digits;
}

void SumFinal(sqlite3_context* context) {
  StateRef state(context, false);
  if (!state || !state->any) return sqlite3_result_null(context);
  if (state->failed) return;
  if (!state->anyReal) {
    Scaled whole = state->total / kScale;
    if (whole >= INT64_MIN && whole <= INT64_MAX)
      return sqlite3_result_int64(context, static_cast<sqlite3_int64>(whole));
  }
  // The nearest double of the exact decimal. Money has at most four decimals: c / 10^4 of an
  // integer c below 2^53 is one correctly rounded division, the double strtod would give.
  constexpr Scaled kTenThousandth = kScale / 10000;
  constexpr Scaled kExactInteger = Scaled(1) << 53;
  if (state->total % kTenThousandth == 0) {
    const Scaled c = state->total / kTenThousandth;
    if (c < kExactInteger && c > -kExactInteger)
      return sqlite3_result_double(context, static_cast<double>(c) / 10000.0);
  }
  std::string text = DecimalText(state->total);
  sqlite3_result_double(context, std::strtod(text.c_str(), nullptr));
}

}  // namespace

void RegisterExactSum(sqlite3* db) {
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  if (sqlite3_create_function_v2(db, "vsum", 1, flags, nullptr, nullptr, SumStep, SumFinal,
                                 nullptr) != SQLITE_OK ||
      sqlite3_create_function_v2(db, "vsum_diff", 2, flags, nullptr, nullptr, SumDiffStep, SumFinal,
                                 nullptr) != SQLITE_OK)
    throw host::DbError(std::string("Cannot register the exact sum: ") + sqlite3_errmsg(db));
}

}  // namespace sqldb
