/*
 * Moves the ledger's open period one step forward or back and records each move. Closing and
 * reopening take the same path: probe for the record table, begin a transaction, read the open
 * period, find its neighbour, refuse or move, record, commit. A refusal is thrown before the first
 * write, and an error after it rolls back the move and the record together. Closing also gathers
 * the unposted vouchers and the open profit-and-loss balances first, so that one refusal names
 * them all.
 */
#include "ledger/Closing.h"

#include <cstdio>
#include <map>

#include "data/Names.h"
#include "data/Statements.h"
#include "host/Errors.h"
#include "host/Helpers.h"
#include "host/Transaction.h"
#include "ledger/HostTables.h"
#include "ledger/OpenPeriod.h"
#include "ledger/Parameters.h"
#include "ledger/Rows.h"
#include "ledger/Statements.h"
#include "runtime/ListingLanguage.h"

namespace ledger {

namespace {

// A refusal names at most this many vouchers or balances, and how many more there are.
constexpr std::size_t kNamedAtMost = 10;

// Takes the first row only, so a statement used with it must return the wanted period first.
std::optional<Period> FirstPeriod(Rows& rows) {
  if (!rows.Next()) return std::nullopt;
  return Period{rows.Text("NAB001"), rows.Text("NAB002"), rows.Text("NAB003"), rows.Text("NAB004")};
}

// The calendar month `months` months after that of `period` (one either way).
std::optional<Period> CalendarNeighbour(host::Gateway& gateway, const Period& period, int months) {
  // The wrap sets the month to 1 or 12 outright, which is right only for steps of one: 2024/12
  // plus 1 gives month 13, hence 202501, and 2024/01 minus 1 gives month 0, hence 202312.
  int year = std::atoi(period.year.c_str());
  int month = std::atoi(period.period.c_str()) + months;
  if (month > 12) month = 1, ++year;
  if (month < 1) month = 12, --year;
  // Keeps the year within four digits, so the key is six characters and fits the buffer with its
  // terminator.
  if (year < 1 || year > 9999) return std::nullopt;
  char key[8];
  std::snprintf(key, sizeof key, "%04d%02d", year, month);
  return PeriodOfKey(gateway, true, key);
}

std::optional<Period> KjsnabNeighbour(host::Gateway& gateway, const char* statement,
                                      const Period& period) {
  Rows rows(gateway.query(statement, {period.year, period.year, period.period}));
  return FirstPeriod(rows);
}

bool HasClosingRecords(host::Gateway& gateway) {
  return HasHostTable(gateway, HostTable::ClosingRecords);
}

// Adds the record, making the table first on a ledger that lacks it (`hasTable` is known from
// before the transaction: a failed probe would end a PostgreSQL transaction).
void Record(host::Gateway& gateway, bool hasTable, const ClosingRecord& record) {
  if (!hasTable) AddHostTable(gateway, HostTable::ClosingRecords);
  // A table just made has no records, so numbering starts at 1; otherwise a last number of 7 gives
  // 8.
  std::int64_t last = 0;
  if (hasTable) {
    Rows rows(gateway.query(sql::kSelectLastClosingRecord));
    if (rows.Next()) last = rows.Integer("LASTNO");
  }
  gateway.execute(sql::kInsertClosingRecord,
                  {static_cast<int>(last + 1), record.period, record.action, record.user, record.at,
                   record.reason});
}

// Year and period are two separate parameters, so this belongs inside the caller's transaction: a
// half-written pair would name a wrong period. It checks nothing itself.
void MoveOpenPeriod(host::Gateway& gateway, const Period& to) {
  WriteParameters(gateway, {{data::kNodeLedger, data::kOpenYear, to.year},
                            {data::kNodeLedger, data::kOpenPeriod, to.period}});
}

// Thirteen items give ten names joined by commas, then " and 3 more".
template <typename Item, typename Name>
std::string Named(const std::vector<Item>& items, Name name) {
  std::string text;
  for (std::size_t i = 0; i < items.size() && i < kNamedAtMost; ++i)
    text += (i > 0 ? ", " : "") + name(items[i]);
  if (items.size() > kNamedAtMost)
    text += " and " + std::to_string(items.size() - kNamedAtMost) + " more";
  return text;
}

std::string Described(const OpenBalance& balance) {
  std::string text = balance.account + " " + runtime::ShownAmount(balance.amount);
  if (balance.groups > 1) text += " (in " + std::to_string(balance.groups) + " groups)";
  return text;
}

}  // namespace

// A missing parameter counts as no, as does any value but "T"; ClosePeriod then checks the
// balances at every close.
bool CarriesForwardAtYearEnd(host::Gateway& gateway) {
  return ReadParameter(gateway, data::kNodeLedger, data::kCarryAtYearEnd).value_or("") == "T";
}

std::optional<Period> NextPeriod(host::Gateway& gateway, bool calendarMonths,
                                 const Period& period) {
  return calendarMonths ? CalendarNeighbour(gateway, period, 1)
                        : KjsnabNeighbour(gateway, sql::kSelectNextPeriod, period);
}

std::optional<Period> PreviousPeriod(host::Gateway& gateway, bool calendarMonths,
                                     const Period& period) {
  return calendarMonths ? CalendarNeighbour(gateway, period, -1)
                        : KjsnabNeighbour(gateway, sql::kSelectPreviousPeriod, period);
}

CloseObstacles ObstaclesToClosing(host::Gateway& gateway, const Period& period,
                                  bool checkBalances) {
  CloseObstacles obstacles;
  {
    // The block ends this cursor before the balance query is opened.
    Rows unposted(gateway.query(sql::kSelectUnpostedInRange, {period.first, period.last}));
    while (unposted.Next())
      obstacles.unposted.push_back({unposted.Text("NDA001"), unposted.Text("NDA002")});
  }
  // Empty balances in this early result mean that they were not looked at, not that they are zero.
  if (!checkBalances) return obstacles;
  // The year-to-date balances that the carry-forward of this period would move.
  const host::SqlStatement query =
      host::GenStartEndSQL(data::kSelectBalances, data::kPeriodKeyExpression, period.year + "01",
                           period.Key()) +
      data::kGroupBalances + data::kHavingBalances;
  // One account can come back in several groups. The map adds them up and puts the accounts in
  // code order for the message.
  std::map<std::string, OpenBalance> byAccount;
  Rows balances(gateway.query(query.text, query.params));
  while (balances.Next()) {
    const std::string account = balances.Text("NFA001");
    OpenBalance& balance = byAccount[account];
    balance.account = account;
    // A NULL amount adds nothing to the sum, but its group is still counted.
    balance.amount += balances.Money("AMOUNTBB").value_or(host::Decimal());
    ++balance.groups;
  }
  // Accounts are kept even when their groups cancel out: 100 and -100 add up to 0 in 2 groups and
  // still block the close, since the account has balances left to move.
  for (const auto& [key, balance] : byAccount) obstacles.balances.push_back(balance);
  return obstacles;
}

Period ClosePeriod(host::Gateway& gateway, const std::string& periodKey,
                   const ClosingContext& context) {
  const bool hasTable = HasClosingRecords(gateway);
  host::Transaction transaction(gateway);
  const Period open = ReadOpenPeriod(gateway);
  // Keys are "YYYYMM", so comparing them as text orders them by time: "202312" < "202401".
  if (periodKey != open.Key())
    throw host::RefusedError(
        "Only the open period " + open.Key() + " can be closed; " + periodKey +
        (periodKey < open.Key() ? " is closed already" : " comes after it and is not open yet"));
  const bool calendarMonths = CalendarPeriods(gateway);
  const auto next = NextPeriod(gateway, calendarMonths, open);
  if (!next)
    throw host::RefusedError("Period " + open.Key() +
                             " cannot be closed: the ledger has no period after it in KJSNAB; "
                             "add the next period first");
  // The year's last period is known by its successor lying in another year, not by month 12, so it
  // also holds for periods defined in KJSNAB.
  const bool yearEnd = next->year != open.year;
  // The balance check is skipped in one case only: the ledger carries forward at year end and this
  // is not the year's last period.
  const CloseObstacles obstacles =
      ObstaclesToClosing(gateway, open, yearEnd || !CarriesForwardAtYearEnd(gateway));
  std::string why;
  if (!obstacles.unposted.empty())
    why += std::to_string(obstacles.unposted.size()) +
           (obstacles.unposted.size() == 1 ? " voucher of it is" : " vouchers of it are") +
           " not posted: " +
           Named(obstacles.unposted, [](const VoucherKey& key) { return key.ToString(); }) +
           "; volhost post --period " + open.Key() + " posts them";
  if (!obstacles.balances.empty())
    why += std::string(why.empty() ? "" : "; and ") +
           "its profit-and-loss accounts hold balances for the year to date: " +
           Named(obstacles.balances, Described) +
           "; run the carry-forward (期间损益结转) for the period and post it";
  // Thrown only after both lists are in the text, and before anything is written.
  if (!why.empty()) throw host::RefusedError("Period " + open.Key() + " cannot be closed: " + why);

  // The move and its record share the transaction, so neither can be committed without the other.
  MoveOpenPeriod(gateway, *next);
  Record(gateway, hasTable, {open.Key(), kActionClose, context.user, context.at, ""});
  transaction.Commit();
  return *next;
}

Period ReopenPeriod(host::Gateway& gateway, const std::string& periodKey, const std::string& reason,
                    const ClosingContext& context) {
  // The reason is checked before the database is touched. Its size counts bytes, not characters:
  // in UTF-8, 85 Chinese characters of three bytes each already fill the 255.
  if (reason.empty()) throw host::HostError("A period is reopened only with a reason");
  if (reason.size() > kMaxReasonBytes)
    throw host::HostError("The reason is " + std::to_string(reason.size()) +
                          " bytes long; HOSTCLOSE holds at most " +
                          std::to_string(kMaxReasonBytes));
  const bool hasTable = HasClosingRecords(gateway);
  host::Transaction transaction(gateway);
  const Period open = ReadOpenPeriod(gateway);
  // The last closed period is worked out as the one before the open period; the closing records
  // are not consulted, so a ledger without any can be reopened too.
  const auto last = PreviousPeriod(gateway, CalendarPeriods(gateway), open);
  if (!last)
    throw host::RefusedError("No period is closed: the open period " + open.Key() +
                             " is the ledger's first in KJSNAB");
  // An empty key accepts whichever period was closed last. With 202404 open, 202403 passes, 202404
  // is refused as open, 202405 as coming after it, and 202402 as needing 202403 reopened first.
  if (!periodKey.empty() && periodKey != last->Key())
    throw host::RefusedError(
        "Only the last closed period, " + last->Key() + ", can be reopened; " + periodKey +
        (periodKey == open.Key()  ? " is the open period"
         : periodKey > open.Key() ? " comes after the open period " + open.Key()
                                  : " lies before it: reopen " + last->Key() + " first"));
  // Only the open period and the record are written; vouchers stay as they are.
  MoveOpenPeriod(gateway, *last);
  Record(gateway, hasTable, {last->Key(), kActionReopen, context.user, context.at, reason});
  transaction.Commit();
  return *last;
}

std::vector<ClosingRecord> ReadClosingRecords(host::Gateway& gateway) {
  std::vector<ClosingRecord> records;
  // A ledger without the table reads as having no records; reading does not create it.
  if (!HasClosingRecords(gateway)) return records;
  Rows rows(gateway.query(sql::kSelectClosingRecords));
  while (rows.Next())
    records.push_back({rows.Text("CLS002"), rows.Text("CLS003"), rows.Text("CLS004"),
                       rows.Text("CLS005"), rows.Text("CLS006")});
  return records;
}

}  // namespace ledger
