/*
 * Writes vouchers from balance rows with a few SQL statements in one transaction, and reads, lists
 * or removes vouchers so that results can be compared. WriteSetBasedVoucher puts the balance
 * query's rows into a temporary table, whose rowids decide which voucher each row belongs to.
 * Headers and lines are then inserted from that table by two statements that must be given the
 * same first number and the same rows per voucher. The SQL functions they call have to be present
 * on the connection before either is prepared. The remaining functions each open their own
 * connection and work on voucher numbers as text.
 */
#include "SetBasedVoucher.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "SqliteHandle.h"
#include "data/Names.h"
#include "host/Decimal.h"
#include "host/Helpers.h"

namespace bench {

namespace {

// vround(x, decimals): the host's one rounding of money, so that the lines match the plug-in's.
void RoundMoney(sqlite3_context* context, int, sqlite3_value** argv) {
  // NULL in gives NULL out, as with SQLite's own scalar functions; otherwise sqlite3_value_double
  // would turn it into 0.
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(context);
  sqlite3_result_double(
      context, host::FourOutFiveIn(sqlite3_value_double(argv[0]), sqlite3_value_int(argv[1])));
}

// vdivround(a, b, decimals): a / b rounded as the plug-in divides exact amounts (a rate, a unit
// price): 8658.9 / 36 is 240.525 and rounds to 240.53, where the quotient of two doubles,
// 240.52499999…, would give 240.52.
void DivideMoney(sqlite3_context* context, int, sqlite3_value** argv) {
  // A zero divisor is kept out by the SQL: the rate is set to 1 and the price to 0 when the
  // divisor is below 1e-9 in size.
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
    return sqlite3_result_null(context);
  const host::Decimal quotient = host::Decimal::DivideRounded(
      host::Decimal::FromDouble(sqlite3_value_double(argv[0])),
      host::Decimal::FromDouble(sqlite3_value_double(argv[1])), sqlite3_value_int(argv[2]));
  sqlite3_result_double(context, quotient.ToDouble());
}

// A missing row and a NULL value both come back as an empty string, so a caller cannot tell them
// apart.
std::string Parameter(Sqlite& db, const char* key) {
  Statement s(db, "select PVALUE from HOSTPARAM where PNODE = ?1 and PKEY = ?2");
  sqlite3_bind_int(s.get(), 1, data::kNodeLedger);
  s.Text(2, key);
  if (sqlite3_step(s.get()) != SQLITE_ROW) return {};
  auto text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
  return text ? text : "";
}

// The P&L lines of the balance rows and their counter-lines merged within each voucher, as the
// read-back of the working lines merges them. A balance row's voucher ("part") is its place in
// the balance query's order (the temporary table's rowid) divided by the balance rows a voucher
// takes. ?1 voucher type, ?2 number stem, ?3 local currency, ?4 rate decimals, ?5 price
// decimals, ?6 summary, ?7 running number of the first voucher, ?8 balance rows per voucher.
constexpr const char* kInsertLines = R"sql(
WITH pl AS (
  SELECT b.*, (b.rowid - 1) / ?8 AS part, -ANBA008 AS dir,
         vround(ANBA008 * AMOUNTYB, 2) AS yb,
         vround(ANBA008 * AMOUNTBB, 2) AS bb,
         CASE WHEN abs(AMOUNTYB) < 1e-9 THEN 1 ELSE vdivround(AMOUNTBB, AMOUNTYB, ?4) END AS rate
    FROM temp.bench_balance AS b),
withQuantity AS (
  SELECT *, CASE WHEN ANBA015 = 'T' THEN (CASE WHEN yb >= 0 THEN abs(NUM) ELSE -abs(NUM) END)
                 ELSE 0 END AS qty
    FROM pl),
withPrice AS (
  SELECT *, CASE WHEN abs(qty) < 1e-9 THEN 0 ELSE vdivround(yb, qty, ?5) END AS price
    FROM withQuantity),
counter AS (
  SELECT part, coalesce(BNBA001, '') AS acct, -dir AS dir,
         CASE WHEN BNBA013 = 'T' THEN NFA004 ELSE ?3 END AS cur,
         CASE WHEN BNBA013 = 'T' THEN rate ELSE 1 END AS rate,
         CASE WHEN BNBA013 = 'T' THEN yb ELSE bb END AS yb, bb,
         CASE WHEN BNBA012 = 'T' THEN NFA006 ELSE '' END AS dept,
         CASE WHEN BNBA017 = 'T' THEN NFA007 ELSE '' END AS cust,
         CASE WHEN BNBA019 = 'T' THEN NFA008 ELSE '' END AS supp,
         CASE WHEN BNBA015 <> 'T' OR BNBA015 IS NULL THEN 0
              WHEN (CASE WHEN BNBA013 = 'T' THEN yb ELSE bb END) >= 0 THEN abs(NUM)
              ELSE -abs(NUM) END AS qty,
         price,
         CASE WHEN BNBA023 = 'T' THEN NFA009 ELSE '' END AS proj,
         CASE WHEN BNBA018 = 'T' THEN NFA005 ELSE '' END AS emp
    FROM withPrice),
lines AS (
  SELECT part, NFA001 AS acct, dir, NFA004 AS cur, rate, yb, bb, NFA006 AS dept, NFA007 AS cust,
         NFA008 AS supp, qty, price, NFA009 AS proj, NFA005 AS emp
    FROM withPrice
  UNION ALL
  SELECT part, acct, dir, cur, rate, vsum(yb), vsum(bb), dept, cust, supp, 0, 0, proj, emp
    FROM counter
   GROUP BY part, acct, dir, cur, rate, dept, cust, supp, proj, emp, qty, price)
INSERT INTO KJSNDB (NDB001, NDB002, NDB003, NDB004, NDB005, NDB006, NDB007, NDB008, NDB009,
                    NDB010, NDB011, NDB012, NDB013, NDB014, NDB015, NDB016, NDB017, NDB018,
                    NDB019, NDB020, NDB021, NDB022, NDB027)
SELECT ?1, printf('%s%08d', ?2, ?7 + part),
       printf('%03d', row_number() OVER (PARTITION BY part ORDER BY dir DESC, acct)), ?6, acct,
       dir, cur, rate, yb, bb, dept, cust, supp, qty, price, proj, '', '', 'F', 'R', '', '', emp
  FROM lines
)sql";

// One header per voucher, its totals the sum of its P&L lines; ?1 type, ?2 number stem, ?3
// date, ?4 maker, ?7 running number of the first voucher, ?8 balance rows per voucher.
constexpr const char* kInsertHeaders = R"sql(
INSERT INTO KJSNDA (NDA001, NDA002, NDA003, NDA004, NDA005, NDA006, NDA007, NDA008, NDA009,
                    NDA010, NDA011, NDA012, NDA013, NDA014, NDA015, NDA016, NDA017, NDA018,
                    NDA019, NDA020)
SELECT ?1, printf('%s%08d', ?2, ?7 + part), ?3, 0, '', '', t, t, ?4, '', 'F', '', 'F', '', 'R',
       '', '', 'F', 'F', '2'
  FROM (SELECT (rowid - 1) / ?8 AS part, vround(vsum(vround(ANBA008 * AMOUNTBB, 2)), 2) AS t
          FROM temp.bench_balance GROUP BY part)
 ORDER BY part
)sql";

}  // namespace

SetBasedVoucher WriteSetBasedVoucher(const std::string& ledger, const std::string& balanceSql,
                                     const std::string& first, const std::string& last,
                                     const std::string& date, const std::string& exactSumModule) {
  Sqlite db(ledger);
  // Extension loading is off by default and has to be enabled first. The module must load before
  // the inserts are prepared, because they use vsum, which is neither built into SQLite nor
  // registered below.
  sqlite3_enable_load_extension(db.handle(), 1);
  char* error = nullptr;
  if (sqlite3_load_extension(db.handle(), exactSumModule.c_str(), nullptr, &error) != SQLITE_OK) {
    // SQLite allocates the message and may leave it null, so it is copied into a string before
    // being freed.
    const std::string message = error ? error : "cannot load";
    sqlite3_free(error);
    throw std::runtime_error(exactSumModule + ": " + message);
  }
  // Functions belong to one connection, so they are registered on each run. They may be marked
  // deterministic because the result depends on the arguments alone.
  sqlite3_create_function_v2(db.handle(), "vround", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                             RoundMoney, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db.handle(), "vdivround", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                             nullptr, DivideMoney, nullptr, nullptr, nullptr);
  // SQLite does not let this setting change inside a transaction, so it comes before the BEGIN.
  db.Exec("PRAGMA synchronous=FULL");
  // Taking the write lock here, before the highest number is read, keeps another connection from
  // using the same numbers before the commit.
  db.Exec("BEGIN IMMEDIATE");
  try {
    SetBasedVoucher voucher;
    // The default voucher type, numbered by month (mode 2): the stem YYYYMM, eight digits.
    {
      Statement type(db, "select NUA001, NUA006 from KJSNUA where NUA016 = 'T'");
      if (sqlite3_step(type.get()) != SQLITE_ROW) throw std::runtime_error("no default type");
      voucher.type = reinterpret_cast<const char*>(sqlite3_column_text(type.get(), 0));
      const auto mode = reinterpret_cast<const char*>(sqlite3_column_text(type.get(), 1));
      if (!mode || std::string(mode) != "2")
        throw std::runtime_error("the set-based voucher numbers by month only (mode 2)");
    }
    const std::string stem = date.substr(0, 6);
    sqlite3_int64 firstRunning = 0;
    {
      // The number after the six-character stem is read as an integer: if the highest is 00000017,
      // the next is 18. A month without vouchers has a NULL maximum, which coalesce turns into 0,
      // so numbering starts at 1.
      Statement next(db,
                     "select coalesce(max(cast(substr(NDA002, 7) as integer)), 0) + 1 from KJSNDA"
                     " where NDA001 = ?1 and substr(NDA002, 1, 6) = ?2");
      next.Text(1, voucher.type).Text(2, stem);
      sqlite3_step(next.get());
      firstRunning = sqlite3_column_int64(next.get(), 0);
    }
    db.Exec("DROP TABLE IF EXISTS temp.bench_balance");
    {
      // SQLite numbers the rows of a table created this way from 1 in the order the query returns
      // them. The order of `balanceSql` therefore decides which rows share a voucher, and it has
      // to take the two bounds as ?1 and ?2.
      Statement balances(db, "CREATE TEMP TABLE bench_balance AS " + balanceSql);
      balances.Text(1, first).Text(2, last);
      db.Step(balances.get());
    }
    // The values that both statements number alike.
    const auto bindVoucher = [&](Statement& s) {
      // Both statements compute the voucher as (rowid - 1) / ?8 in integer division: with 3 rows
      // per voucher, rowids 1 to 3 give part 0 and rowid 4 gives part 1. Were ?7 or ?8 to differ
      // between them, lines would land under the wrong header.
      s.Text(1, voucher.type).Text(2, stem);
      sqlite3_bind_int64(s.get(), 7, firstRunning);
      sqlite3_bind_int(s.get(), 8, data::kMaxBalanceRows);
    };
    {
      Statement headers(db, kInsertHeaders);
      bindVoucher(headers);
      headers.Text(3, date);
      // This statement stays open until the headers have been inserted, so the text it returned is
      // still valid when they are. Without such a row the maker is left empty.
      Statement user(db, "select PVALUE from HOSTPARAM where PNODE = 1 and PKEY = 'ID'");
      const bool found = sqlite3_step(user.get()) == SQLITE_ROW;
      headers.Text(4,
                   found ? reinterpret_cast<const char*>(sqlite3_column_text(user.get(), 0)) : "");
      db.Step(headers.get());
      // The count has to be read before another write replaces it. Parts run without gaps, so the
      // numbers can be rebuilt instead of queried: a first number of 18 and three headers give 18,
      // 19 and 20. No balance rows means no headers and an empty list.
      for (int made = sqlite3_changes(db.handle()), v = 0; v < made; ++v) {
        char number[32];
        std::snprintf(number, sizeof number, "%s%08lld", stem.c_str(),
                      static_cast<long long>(firstRunning + v));
        voucher.numbers.push_back(number);
      }
    }
    {
      // Each balance row gives a P&L line and a counter-line with the opposite dir: ANBA008 of 1
      // and AMOUNTBB of 250 give dir -1 with bb 250, and dir 1 with the same 250. Where BNBA013 is
      // not 'T', the counter-line uses the local currency at rate 1, with yb equal to bb. Details
      // its account does not flag are blanked, so rows that differ only there merge. Quantity and
      // price still take part in the grouping, though the merged line stores 0 for both; rows with
      // different prices stay apart.
      Statement lines(db, kInsertLines);
      bindVoucher(lines);
      lines.Text(3, Parameter(db, data::kLocalCurrency));
      // An empty parameter is passed on with 0 decimals as the fallback.
      sqlite3_bind_int(lines.get(), 4, host::ParseIntOr(Parameter(db, data::kRateDecimals), 0));
      sqlite3_bind_int(lines.get(), 5, host::ParseIntOr(Parameter(db, data::kPriceDecimals), 0));
      lines.Text(6, data::kSummary);
      db.Step(lines.get());
      // Counts P&L lines and merged counter-lines together, across all the vouchers of this run.
      voucher.lines = sqlite3_changes(db.handle());
    }
    // SQLite refuses to drop a table that an unfinished statement still reads; the blocks above
    // have closed theirs by now.
    db.Exec("DROP TABLE temp.bench_balance");
    db.Exec("COMMIT");
    return voucher;
  } catch (...) {
    // Called directly with its result ignored, so that a failing rollback cannot replace the
    // exception being rethrown.
    sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

std::vector<std::string> VoucherContent(const std::string& ledger, const std::string& type,
                                        const std::string& number) {
  Sqlite db(ledger, SQLITE_OPEN_READONLY);
  std::vector<std::string> out;
  // Seventeen significant digits tell any two different doubles apart, so a difference in the last
  // bit shows up in the text.
  auto real = [](sqlite3_stmt* s, int c) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", sqlite3_column_double(s, c));
    return std::string(text);
  };
  // NULL gets its own mark, because an empty text in its place would count as a different content.
  auto text = [](sqlite3_stmt* s, int c) {
    auto t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
    return std::string(t ? t : "<null>");
  };
  {
    Statement header(db, "select NDA007, NDA008 from KJSNDA where NDA001 = ?1 and NDA002 = ?2");
    header.Text(1, type).Text(2, number);
    if (sqlite3_step(header.get()) != SQLITE_ROW) throw std::runtime_error("no voucher " + number);
    out.push_back("totals " + real(header.get(), 0) + " " + real(header.get(), 1));
  }
  // The line number NDB003 is left out on purpose of the comparison: lines are matched by content,
  // not by their place in the voucher.
  Statement lines(db,
                  "select NDB004, NDB005, NDB006, NDB007, NDB008, NDB009, NDB010, NDB011, NDB012,"
                  " NDB013, NDB014, NDB015, NDB016, NDB017, NDB018, NDB019, NDB020, NDB021,"
                  " NDB022, NDB027 from KJSNDB where NDB001 = ?1 and NDB002 = ?2");
  lines.Text(1, type).Text(2, number);
  std::vector<std::string> rows;
  while (sqlite3_step(lines.get()) == SQLITE_ROW) {
    std::string row;
    for (int c = 0; c < 20; ++c) {
      // These positions follow the select list: 2 is NDB006, 4 to 6 are NDB008 to NDB010, and 10
      // and 11 are NDB014 and NDB015. A change to the list has to move them too. Inside the loop
      // this name hides the voucher number parameter.
      const bool number = c == 2 || (c >= 4 && c <= 6) || c == 10 || c == 11;
      row += (number ? real(lines.get(), c) : text(lines.get(), c)) + "|";
    }
    rows.push_back(row);
  }
  // Sorting makes the result independent of the order SQLite returns the rows in. Equal lines stay
  // as duplicates, and the totals remain the first entry.
  std::sort(rows.begin(), rows.end());
  out.insert(out.end(), rows.begin(), rows.end());
  return out;
}

// Numbers compare as text, which matches their numeric order because the running part is padded
// with zeros to eight digits. The voucher `after` itself is not included, and later months sort
// behind earlier ones.
std::vector<std::string> VoucherNumbersAfter(const std::string& ledger, const std::string& type,
                                             const std::string& after) {
  Sqlite db(ledger, SQLITE_OPEN_READONLY);
  Statement numbers(db,
                    "select NDA002 from KJSNDA where NDA001 = ?1 and NDA002 > ?2 order by NDA002");
  numbers.Text(1, type).Text(2, after);
  std::vector<std::string> out;
  while (sqlite3_step(numbers.get()) == SQLITE_ROW)
    out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(numbers.get(), 0)));
  return out;
}

void RemoveVouchersAfter(const std::string& ledger, const std::string& type,
                         const std::string& after) {
  Sqlite db(ledger);
  // One transaction covers the three tables, so other connections never see a header without its
  // lines.
  db.Exec("BEGIN IMMEDIATE");
  // The header goes last, after the rows that carry its type and number. WriteSetBasedVoucher
  // counts on from the highest header left in the month, so numbers removed at its end are given
  // out again.
  for (const char* sql : {"delete from HOSTCONFIRM where CNF001 = ?1 and CNF002 > ?2",
                          "delete from KJSNDB where NDB001 = ?1 and NDB002 > ?2",
                          "delete from KJSNDA where NDA001 = ?1 and NDA002 > ?2"}) {
    Statement remove(db, sql);
    remove.Text(1, type).Text(2, after);
    db.Step(remove.get());
  }
  db.Exec("COMMIT");
}

std::string LastVoucherNumber(const std::string& ledger, const std::string& type) {
  Sqlite db(ledger, SQLITE_OPEN_READONLY);
  // max() without a group returns one row even when the type has no voucher; its value is then
  // NULL, which becomes an empty string below.
  Statement last(db, "select max(NDA002) from KJSNDA where NDA001 = ?1");
  last.Text(1, type);
  if (sqlite3_step(last.get()) != SQLITE_ROW) return {};
  auto text = reinterpret_cast<const char*>(sqlite3_column_text(last.get(), 0));
  return text ? text : "";
}

}  // namespace bench
