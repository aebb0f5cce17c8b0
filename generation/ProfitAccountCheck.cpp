/*
 * Matches two query results to find the accounts that would stop a carry-forward. The chart query
 * names the candidates and sets their order; the balance query over the period range only filters
 * them, and MissingProfitAccountsText words the result.
 */
#include "generation/ProfitAccountCheck.h"

#include <set>

#include "data/Names.h"
#include "data/Statements.h"
#include "host/Helpers.h"
#include "host/ResultPacket.h"

namespace volda28 {

std::vector<MissingProfitAccount> FindMissingProfitAccounts(host::TurDECoder& decoder,
                                                            const PeriodRange& range) {
  const host::ResultData chart =
      host::DecodeResultPacket(decoder.GetSQLData(data::kSelectMissingProfitAccounts, 0));
  if (chart.rows.empty()) return {};
  // An account without a balance to carry gives no line: it does not stop the month.
  const host::SqlStatement select =
      host::GenStartEndSQL(data::kSelectBalancesWithoutProfitAccount, data::kPeriodKeyExpression,
                           range.first, range.last) +
      data::kGroupBalancesWithoutProfitAccount;
  const host::ResultData balances = host::DecodeResultPacket(decoder.GetSQLData(select, 0));
  std::set<std::string> carried;
  // The account codes of both queries pass through ValueText, so the lookup below compares like
  // texts; repeated accounts collapse in the set.
  for (const auto& row : balances.rows) carried.insert(host::ValueText(row.at(0)));
  std::vector<MissingProfitAccount> missing;
  for (const auto& row : chart.rows) {
    std::string account = host::ValueText(row.at(0));
    // The lookup must come before the move, which leaves `account` unspecified; a candidate
    // without a balance row in the range is dropped.
    if (carried.count(account)) missing.push_back({std::move(account), host::ValueText(row.at(1))});
  }
  return missing;
}

std::string MissingProfitAccountsText(const std::vector<MissingProfitAccount>& missing) {
  std::string text;
  for (const MissingProfitAccount& m : missing)
    text += (text.empty() ? "" : ", ") + m.account + " names " +
            (m.profitAccount.empty() ? std::string("none") : m.profitAccount);
  return text;
}

}  // namespace volda28
