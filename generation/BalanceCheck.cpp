/*
 * Stops a generation at the first balance row in the range that has an empty amount. CarryForward
 * calls it inside its transaction before the balance query, so a throw leaves nothing committed.
 */
#include "generation/BalanceCheck.h"

#include "data/Names.h"
#include "data/Statements.h"
#include "host/Errors.h"
#include "host/Helpers.h"
#include "host/ResultPacket.h"

namespace volda28 {

namespace {}  // namespace

void RefuseNullBalances(host::TurDECoder& decoder, const PeriodRange& range) {
  const host::SqlStatement select = host::GenStartEndSQL(
      data::kSelectNullBalances, data::kPeriodKeyExpression, range.first, range.last);
  const host::ResultData found = host::DecodeResultPacket(decoder.GetSQLData(select, 0));
  if (found.rows.empty()) return;
  const std::vector<host::DbValue>& row = found.rows.front();
  std::string empty;
  // Columns 0 to 2 must be the account and the two period parts, which the message reads by
  // position. NULLs in columns 3 and 5 give both names, joined by a comma.
  for (std::size_t column = 3; column < row.size() && column < found.fields.size(); ++column)
    if (std::holds_alternative<std::monostate>(row[column]))
      empty += (empty.empty() ? "" : ", ") + found.fields[column].name;
  throw host::RefusedError("The balance of account " + host::ValueText(row[0]) + " in period " +
                           host::ValueText(row[1]) + "/" + host::ValueText(row[2]) +
                           " has no value in " + empty +
                           ": a sum would leave it out. Fill in the amounts (0 where there is "
                           "none); no voucher was made");
}

}  // namespace volda28
