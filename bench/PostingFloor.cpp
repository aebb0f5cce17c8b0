/*
 * Finds the row writes that turn one SQLite ledger into another and makes them again on a ledger
 * against the clock. WritesBetween attaches the later ledger beside the earlier one and compares
 * rows by rowid, sorting those of each posted table into deleted, updated and inserted. The result
 * owns duplicates of the values, so WriteAlone can bind them on another connection after the first
 * has closed. WriteAlone relies on the stored order, deletes first, and on values[0] being the
 * rowid. SameWrites compares the same tables in two ledgers.
 */
#include "PostingFloor.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "SqliteHandle.h"

namespace bench {

namespace {

// The tables a posting writes, each with the columns that name a row (which a posting never
// changes) in the order a posting writes its rows: that of the balances' index on the period.
struct PostedTable {
  const char* name;
  std::vector<std::string> key;
};
const PostedTable kPostedTables[] = {
    {"KJSNFA",
     {"NFA002", "NFA003", "NFA001", "NFA004", "NFA005", "NFA006", "NFA007", "NFA008", "NFA009"}},
    {"KJSNDA", {"NDA001", "NDA002"}},
};

// The first column of every row of a statement, as text.
std::vector<std::string> Texts(Statement& statement) {
  std::vector<std::string> texts;
  while (sqlite3_step(statement.get()) == SQLITE_ROW)
    texts.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0)));
  return texts;
}

// The cid order matters to the callers: WritesOf compares two of these lists element by element,
// and WriteAlone finds a value by its column's place in the list.
std::vector<std::string> Columns(Sqlite& db, const std::string& schema, const std::string& table) {
  Statement columns(db, "select name from pragma_table_info(?1, ?2) order by cid");
  columns.Text(1, table).Text(2, schema);
  return Texts(columns);
}

std::vector<std::string> Tables(Sqlite& db, const std::string& schema) {
  Statement tables(db, "select name from " + schema +
                           ".sqlite_schema where type = 'table' and name not like 'sqlite_%'"
                           " order by name");
  return Texts(tables);
}

// The path is bound, so quotes or spaces in it need no escaping; the schema name goes into the SQL
// as text and has to be a plain identifier.
void Attach(Sqlite& db, const std::string& path, const std::string& schema) {
  Statement attach(db, "attach database ?1 as " + schema);
  attach.Text(1, path);
  db.Step(attach.get());
}

sqlite3_int64 Count(Sqlite& db, const std::string& sql) {
  Statement count(db, sql);
  if (sqlite3_step(count.get()) != SQLITE_ROW) db.Fail(sql);
  return sqlite3_column_int64(count.get(), 0);
}

// Puts `before` in front of every part and `between` only between parts: {"A", "B"} with "a." and
// ", " gives "a.A, a.B". An empty list gives an empty string.
std::string Joined(const std::vector<std::string>& parts, const std::string& before,
                   const std::string& between) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? between : "") + before + parts[i];
  return text;
}

// "a.C is not b.C" for each column, joined by "or": a row of a that differs from its row of b.
std::string AnyDiffers(const std::vector<std::string>& columns) {
  // "is not" counts two NULLs as equal and a NULL against a value as different, where "<>" would
  // yield NULL and lose the row.
  std::string differs;
  for (const std::string& column : columns)
    differs += (differs.empty() ? "a." : " or a.") + column + " is not b." + column;
  return differs;
}

// The columns of `table` that differ on any row kept by `after`.
std::vector<std::string> ChangedColumns(Sqlite& db, const std::string& table,
                                        const std::vector<std::string>& columns) {
  // One scan answers for all columns: each comparison is 0 or 1, and total() adds them up per
  // column. With no joined rows total() gives 0.0, so nothing counts as changed. The inner join
  // leaves out rows found on one side only.
  std::string sql = "select ";
  for (std::size_t c = 0; c < columns.size(); ++c)
    sql += (c ? ", " : "") + std::string("total(a.") + columns[c] + " is not b." + columns[c] + ")";
  sql += " from after." + table + " a join main." + table + " b on b.rowid = a.rowid";
  Statement sums(db, sql);
  if (sqlite3_step(sums.get()) != SQLITE_ROW) db.Fail(sql);
  std::vector<std::string> changed;
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (sqlite3_column_double(sums.get(), static_cast<int>(c)) > 0) changed.push_back(columns[c]);
  return changed;
}

TableWrites WritesOf(Sqlite& db, const PostedTable& posted) {
  TableWrites writes;
  writes.table = posted.name;
  writes.columns = Columns(db, "main", posted.name);
  if (writes.columns != Columns(db, "after", posted.name))
    throw std::runtime_error(writes.table + " has other columns after the posting");
  // Rows a posting takes out (of a group's period on identical rows, which it writes anew).
  {
    // These come first in `rows`, so that a row made anew with the same key does not meet the old
    // one when the writes are made.
    Statement gone(db, "select b.rowid from main." + writes.table + " b where not exists (select " +
                           "1 from after." + writes.table +
                           " a where a.rowid = b.rowid) order by " +
                           Joined(posted.key, "b.", ", "));
    while (sqlite3_step(gone.get()) == SQLITE_ROW) {
      RowWrite& row = writes.rows.emplace_back();
      row.gone = true;
      // A column's value lasts only until the next step of its statement, so it is duplicated; the
      // deleter frees the duplicate with the RowWrite.
      row.values.emplace_back(sqlite3_value_dup(sqlite3_column_value(gone.get(), 0)),
                              &sqlite3_value_free);
    }
  }
  // One set of columns serves every update of the table. If one row changed X and another changed
  // Y, both are updated in X and Y, and each gets its own final value for the column it kept.
  writes.setColumns = ChangedColumns(db, writes.table, writes.columns);
  for (const std::string& column : writes.setColumns)
    if (std::find(posted.key.begin(), posted.key.end(), column) != posted.key.end())
      throw std::runtime_error("the posting changed " + writes.table + "." + column);
  // The left join keeps rows without a partner in main, which are the made ones. With no changed
  // column the second half is left out, since a bare "or" would not parse, and only made rows
  // remain.
  const std::string changed =
      "b.rowid is null" + (writes.setColumns.empty() ? "" : " or " + AnyDiffers(writes.setColumns));
  const std::string sql = "select b.rowid is null, a.rowid, " + Joined(writes.columns, "a.", ", ") +
                          " from after." + writes.table + " a left join main." + writes.table +
                          " b on b.rowid = a.rowid where " + changed + " order by " +
                          Joined(posted.key, "a.", ", ");
  Statement rows(db, sql);
  // Result column 0 is the made flag, column 1 the rowid, and the table's columns follow. For a
  // table of 3 columns width is 4, and result columns 1 to 4 become values[0] to values[3].
  const int width = static_cast<int>(writes.columns.size()) + 1;
  while (sqlite3_step(rows.get()) == SQLITE_ROW) {
    RowWrite& row = writes.rows.emplace_back();
    row.made = sqlite3_column_int(rows.get(), 0) != 0;
    row.values.reserve(width);
    for (int c = 1; c <= width; ++c)
      row.values.emplace_back(sqlite3_value_dup(sqlite3_column_value(rows.get(), c)),
                              &sqlite3_value_free);
  }
  return writes;
}

}  // namespace

std::size_t PostingWrites::rows() const {
  std::size_t rows = 0;
  for (const TableWrites& t : tables) rows += t.rows.size();
  return rows;
}

PostingWrites WritesBetween(const std::string& before, const std::string& after) {
  Sqlite db(before, SQLITE_OPEN_READONLY);
  Attach(db, after, "after");
  // Tables outside kPostedTables are compared by row count.
  for (const std::string& table : Tables(db, "main")) {
    bool posted = false;
    for (const PostedTable& p : kPostedTables) posted = posted || table == p.name;
    if (!posted && Count(db, "select count(*) from main." + table) !=
                       Count(db, "select count(*) from after." + table))
      throw std::runtime_error("the posting changed the rows of " + table);
  }
  PostingWrites writes;
  for (const PostedTable& posted : kPostedTables) writes.tables.push_back(WritesOf(db, posted));
  return writes;
}

double WriteAlone(const std::string& ledger, const PostingWrites& writes) {
  // The clock starts before the open, and the inner block ends before it is read again, so the
  // destruction of the connection falls within the measured time.
  const auto start = std::chrono::steady_clock::now();
  {
    // As volhost opens a ledger: one thread's connection, every commit synced.
    Sqlite db(ledger, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    db.Exec("PRAGMA synchronous=FULL");
    db.Exec("begin immediate");
    for (const TableWrites& t : writes.tables) {
      // A delete binds the rowid; an update the changed columns, then the rowid; an insert the
      // rowid, then every column.
      std::vector<int> setIndex;
      // The index is one more than the column's place, because values[0] is the rowid: with
      // columns {A, B, C} and setColumns {B}, setIndex is {2}.
      for (const std::string& column : t.setColumns)
        for (std::size_t c = 0; c < t.columns.size(); ++c)
          if (t.columns[c] == column) setIndex.push_back(static_cast<int>(c) + 1);
      // {B, C} becomes "B = ?, C = ?". When no column changed, "rowid = rowid" only keeps the
      // statement valid for preparing; WritesOf then stored no updated row.
      Statement update(db,
                       "update " + t.table + " set " +
                           (t.setColumns.empty() ? std::string("rowid = rowid")
                                                 : Joined(t.setColumns, "", " = ?, ") + " = ?") +
                           " where rowid = ?");
      std::string marks = "?";
      for (std::size_t c = 0; c < t.columns.size(); ++c) marks += ", ?";
      Statement insert(db, "insert into " + t.table + " (rowid, " + Joined(t.columns, "", ", ") +
                               ") values (" + marks + ")");
      Statement remove(db, "delete from " + t.table + " where rowid = ?");
      for (const RowWrite& row : t.rows) {
        // Every branch binds all the parameters of its statement, so no value of an earlier row
        // lingers in a reused statement.
        sqlite3_stmt* stmt = row.gone ? remove.get() : row.made ? insert.get() : update.get();
        if (row.gone) {
          sqlite3_bind_value(stmt, 1, row.values[0].get());
        } else if (row.made) {
          for (std::size_t c = 0; c < row.values.size(); ++c)
            sqlite3_bind_value(stmt, static_cast<int>(c) + 1, row.values[c].get());
        } else {
          int p = 1;
          for (int c : setIndex) sqlite3_bind_value(stmt, p++, row.values[c].get());
          // After the loop p is one past the last set column, which is the place of the rowid in
          // the where clause.
          sqlite3_bind_value(stmt, p, row.values[0].get());
        }
        db.Step(stmt);
      }
    }
    db.Exec("commit");
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool SameWrites(const std::string& ledger, const std::string& other) {
  Sqlite db(ledger, SQLITE_OPEN_READONLY);
  Attach(db, other, "other");
  // Row for row by rowid, which both copies give the rows they kept and made alike.
  for (const PostedTable& posted : kPostedTables) {
    // The counts are compared first, so ledgers of unequal size are told apart without the join
    // over every column.
    const std::string t = posted.name;
    const std::string differ = AnyDiffers(Columns(db, "main", t));
    if (Count(db, "select count(*) from main." + t) !=
            Count(db, "select count(*) from other." + t) ||
        Count(db, "select count(*) from main." + t + " a join other." + t +
                      " b on b.rowid = a.rowid where " + differ) != 0)
      return false;
  }
  return true;
}

}  // namespace bench
