/*
 * Provides the SQL function vnow121, which writes the local time with milliseconds, and registers
 * it on a SQLite connection. The date and time down to the second are formatted again when the
 * second changes, and the three millisecond digits are written on each call.
 */
#include "sql/ServerTime.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include "host/Errors.h"

namespace sqldb {

namespace {

// The text of the current second is made once a second; the milliseconds for every call.
void Now121(sqlite3_context* context, int, sqlite3_value**) {
  // Each thread keeps its own second and text, so connections on different threads do not write
  // over each other's buffer. -1 makes the first call format the text.
  thread_local std::time_t second = -1;
  thread_local char text[64];  // room for any year snprintf might be given
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  if (seconds != second) {
    std::tm local{};
    localtime_r(&seconds, &local);
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    second = seconds;
  }
  const int millis = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  // The text up to the point takes 20 characters for a four-digit year, so the digits go to 20, 21
  // and 22: 47 ms gives "047". They overwrite the terminator, which is why the length 23 is passed
  // below.
  text[20] = static_cast<char>('0' + millis / 100);
  text[21] = static_cast<char>('0' + millis / 10 % 10);
  text[22] = static_cast<char>('0' + millis % 10);
  // SQLITE_TRANSIENT makes SQLite copy the text, as the next call changes the buffer.
  sqlite3_result_text(context, text, 23, SQLITE_TRANSIENT);
}

}  // namespace

void RegisterServerTime(sqlite3* db) {
  if (sqlite3_create_function_v2(db, "vnow121", 0, SQLITE_UTF8, nullptr, Now121, nullptr, nullptr,
                                 nullptr) != SQLITE_OK)
    throw host::DbError(std::string("Cannot register the server time: ") + sqlite3_errmsg(db));
}

}  // namespace sqldb
