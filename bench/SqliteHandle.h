#pragma once
// A plain SQLite connection for the benchmark's own statements, which do not go through the
// host's gateway. Failures raise std::runtime_error.
#include <sqlite3.h>

#include <string>

namespace bench {

class Sqlite {
 public:
  explicit Sqlite(const std::string& path, int flags = SQLITE_OPEN_READWRITE);
  ~Sqlite();
  Sqlite(const Sqlite&) = delete;
  Sqlite& operator=(const Sqlite&) = delete;

  void Exec(const std::string& sql);
  sqlite3_stmt* Prepare(const std::string& sql);
  // Steps a statement that gives no rows and resets it for the next values.
  void Step(sqlite3_stmt* stmt);
  [[noreturn]] void Fail(const std::string& what) const;
  sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// Finalizes a statement when it goes out of scope.
class Statement {
 public:
  Statement(Sqlite& db, const std::string& sql) : stmt_(db.Prepare(sql)) {}
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return stmt_; }
  Statement& Text(int index, const std::string& text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }

 private:
  sqlite3_stmt* stmt_;
};

}  // namespace bench
