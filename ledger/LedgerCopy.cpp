/*
 * Copies the ledger's tables one after another from a source database to a target and checks each
 * before going on to the next. For a table it matches the columns of both sides by name, reads the
 * source through one cursor, converts each value and hands the rows to a batching insert. After
 * the last batch is flushed, row counts and amount sums are read from both databases and compared.
 * A mismatch raises an error; nothing here commits, so the caller's transaction decides whether
 * the rows stay.
 */
#include "ledger/LedgerCopy.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <map>
#include <optional>

#include "data/SchemaSqlServer.h"
#include "host/Errors.h"
#include "ledger/Rows.h"

namespace ledger {

namespace {

// Rows written between two reports of progress.
constexpr std::int64_t kReportEvery = 1000;

bool SameName(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& other : names)
    if (SameName(other, name)) return true;
  return false;
}

// The columns of `table`, as the database names them; nullopt when it has no such table.
std::optional<std::vector<std::string>> ColumnsOf(host::Gateway& gateway,
                                                  const std::string& table) {
  std::unique_ptr<host::Cursor> cursor;
  try {
    // The names are the ledger's own, never a user's text.
    cursor = gateway.query("select * from " + table + " where 1 = 0");
  } catch (const host::BusyError&) {
    throw;
  } catch (const host::DbError&) {
    return std::nullopt;
  }
  std::vector<std::string> columns;
  for (const auto& field : cursor->fields()) columns.push_back(field.name);
  return columns;
}

// A value read from the source as the target's column takes it: amounts exact, NULL as NULL.
std::optional<host::ParamValue> ToWrite(const host::DbValue& value, bool amount) {
  if (std::holds_alternative<std::monostate>(value)) return std::nullopt;
  if (amount) {
    try {
      // Amounts are tried as exact decimals first, so that a driver's text or floating value does
      // not change the sums compared later.
      if (auto money = MoneyValue(value)) return *money;
    } catch (const host::HostError&) {
      // Not a number: the target's checks say so, naming the column.
    }
  }
  if (auto whole = std::get_if<std::int64_t>(&value)) {
    if (*whole >= INT_MIN && *whole <= INT_MAX) return static_cast<int>(*whole);
    return static_cast<double>(*whole);
  }
  if (auto real = std::get_if<double>(&value)) return *real;
  return std::get<std::string>(value);
}

// Rows written by one statement, "insert into T (A, B) values (:A_0, NULL), (:A_1, :B_1)":
// consecutive rows whose NULLs lie in the same columns, up to a number of values that every
// product binds (SQL Server at most 2100). A NULL is written as such, never as the column's
// default.
class BatchedInsert {
 public:
  // Ten columns would allow 200 rows, which the limit cuts to 100; fifty columns give 40 rows;
  // above 2000 columns the quotient is 0 and is raised to 1. At least one column is needed, since
  // their count is the divisor.
  BatchedInsert(host::Gateway& gateway, std::string table, std::vector<std::string> columns)
      : gateway_(gateway),
        table_(std::move(table)),
        columns_(std::move(columns)),
        rowsPerBatch_(
            std::max<std::size_t>(1, std::min<std::size_t>(100, 2000 / columns_.size()))) {}

  // Moves the values out of `row`, so the caller must fill every slot again before the next call.
  void Add(std::vector<std::optional<host::ParamValue>>& row) {
    std::vector<bool> isNull(row.size());
    for (std::size_t c = 0; c < row.size(); ++c) isNull[c] = !row[c];
    // NULLs are part of the statement's text, so one batch can hold only one pattern of them. The
    // rows (1, NULL), (2, NULL), (3, 4) become two statements: the third row flushes the first two
    // and starts a new batch.
    if (rows_ > 0 && isNull != isNull_) Flush();
    isNull_ = std::move(isNull);
    for (auto& value : row)
      if (value) values_.push_back(std::move(*value));
    if (++rows_ == rowsPerBatch_) Flush();
  }

  // The caller must call this after the last Add, because no destructor writes a batch that is
  // only partly full.
  void Flush() {
    if (rows_ == 0) return;
    // The text depends only on the NULL pattern and the row count, so full batches of the same
    // pattern reuse one text.
    auto text = texts_.find({isNull_, rows_});
    if (text == texts_.end()) text = texts_.emplace(std::pair{isNull_, rows_}, Text()).first;
    gateway_.execute(text->second, values_);
    values_.clear();
    rows_ = 0;
  }

 private:
  std::string Text() const {
    std::string names;
    for (std::size_t c = 0; c < columns_.size(); ++c) names += (c ? ", " : "") + columns_[c];
    std::string text = "insert into " + table_ + " (" + names + ") values ";
    // Placeholders appear row by row with the NULL columns left out, the same order in which Add
    // collects the values. Changing one order means changing the other.
    for (std::size_t r = 0; r < rows_; ++r) {
      text += r ? ", (" : "(";
      for (std::size_t c = 0; c < columns_.size(); ++c)
        text += (c ? ", " : "") +
                (isNull_[c] ? std::string("NULL") : ":" + columns_[c] + "_" + std::to_string(r));
      text += ")";
    }
    return text;
  }

  host::Gateway& gateway_;
  std::string table_;
  std::vector<std::string> columns_;
  std::size_t rowsPerBatch_;
  std::vector<bool> isNull_;
  std::size_t rows_ = 0;
  host::ParamRow values_;
  std::map<std::pair<std::vector<bool>, std::size_t>, std::string> texts_;
};

// The row count and the sums of the amount columns, as one database gives them.
struct Totals {
  std::int64_t rows = 0;
  std::vector<std::optional<host::Decimal>> sums;
};

Totals TotalsOf(host::Gateway& gateway, const std::string& table,
                const std::vector<std::string>& amounts) {
  std::string select = "select count(*) AS N";
  for (std::size_t k = 0; k < amounts.size(); ++k)
    select += ", sum(" + amounts[k] + ") AS S" + std::to_string(k);
  Rows rows(gateway.query(select + " from " + table));
  Totals totals;
  if (!rows.Next()) return totals;
  totals.rows = rows.Integer("N");
  // The sum over no rows is NULL in SQL, which is why a sum is optional; two empty tables then
  // compare as equal.
  for (std::size_t k = 0; k < amounts.size(); ++k)
    totals.sums.push_back(rows.Money("S" + std::to_string(k)));
  return totals;
}

std::string Shown(const std::optional<host::Decimal>& sum) {
  return sum ? sum->ToString() : "NULL";
}

void Check(host::Gateway& source, host::Gateway& target, const std::string& table,
           const std::vector<std::string>& amounts, std::int64_t written) {
  const Totals read = TotalsOf(source, table, amounts);
  const Totals copied = TotalsOf(target, table, amounts);
  // Three counts must agree. If 10 rows are written to a table that already held 2, source and
  // written both say 10 but the copy says 12, and the check fails.
  if (read.rows != copied.rows || read.rows != written)
    throw host::HostError("the copy of " + table +
                          " differs from its source: " + std::to_string(read.rows) +
                          " rows in the source, " + std::to_string(written) + " written, " +
                          std::to_string(copied.rows) + " in the copy; nothing was copied");
  for (std::size_t k = 0; k < amounts.size(); ++k)
    if (read.sums[k] != copied.sums[k])
      throw host::HostError("the copy of " + table + " differs from its source: the sum of " +
                            amounts[k] + " is " + Shown(read.sums[k]) + " in the source and " +
                            Shown(copied.sums[k]) + " in the copy; nothing was copied");
}

}  // namespace

// The lookup is by exact spelling. Both the map and the empty list are static, so the returned
// reference stays valid.
const std::vector<std::string>& AmountColumns(const std::string& table) {
  static const std::map<std::string, std::vector<std::string>> amounts = {
      {"KJSNFA", {"NFA011", "NFA012", "NFA015", "NFA016"}},
      {"KJSNDA", {"NDA007", "NDA008"}},
      {"KJSNDB", {"NDB008", "NDB009", "NDB010"}}};
  static const std::vector<std::string> none;
  auto found = amounts.find(table);
  return found == amounts.end() ? none : found->second;
}

std::vector<TableCopy> CopyLedgerTables(host::Gateway& source, host::Gateway& target,
                                        CopyProgress* progress) {
  std::vector<TableCopy> copies;
  for (const std::string& table : data::LedgerTableNames()) {
    TableCopy copy{table, 0, {}};
    const auto from = ColumnsOf(source, table);
    const auto to = ColumnsOf(target, table);
    // Comes before the test of the source, so a table missing in the target stops the copy even if
    // the source lacks it too.
    if (!to) throw host::HostError("the target has no table " + table + " to copy into");
    if (!from) {
      // The table is still reported, with zero rows, so the result has an entry for each ledger
      // table.
      copies.push_back(copy);
      continue;
    }
    // The target's spelling of the columns both have, in the source's order.
    std::vector<std::string> columns;
    for (const std::string& column : *from) {
      if (!Contains(*to, column)) {
        copy.leftOut.push_back(column);
        continue;
      }
      for (const std::string& name : *to)
        if (SameName(name, column)) columns.push_back(name);
    }
    const std::vector<std::string>& amounts = AmountColumns(table);
    // Runs parallel to `columns`: amount[c] tells ToWrite whether columns[c] holds an amount.
    std::vector<bool> amount;
    for (const std::string& column : columns) amount.push_back(Contains(amounts, column));
    // Only amount columns that are copied can be summed on both sides; one that the target lacks
    // would make its query fail.
    std::vector<std::string> summed;
    for (const std::string& column : amounts)
      if (Contains(columns, column)) summed.push_back(column);

    const std::int64_t total = TotalsOf(source, table, {}).rows;
    std::string list;
    for (const std::string& column : columns) list += (list.empty() ? "" : ", ") + column;
    // The select and the insert use the same list in the same order, so value(c) belongs to
    // columns[c].
    auto cursor = source.query("select " + list + " from " + table);
    BatchedInsert insert(target, table, columns);
    std::vector<std::optional<host::ParamValue>> row(columns.size());
    while (cursor->next()) {
      for (std::size_t c = 0; c < columns.size(); ++c)
        row[c] = ToWrite(cursor->value(c), amount[c]);
      insert.Add(row);
      ++copy.rows;
      if (progress && copy.rows % kReportEvery == 0) progress->Copied(table, copy.rows, total);
    }
    // Must come before Check, which would otherwise miss the rows of the last batch in the
    // target's count.
    insert.Flush();
    if (progress) progress->Copied(table, copy.rows, total);
    Check(source, target, table, summed, copy.rows);
    copies.push_back(copy);
  }
  return copies;
}

}  // namespace ledger
