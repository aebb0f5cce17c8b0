#include "KnownNames.h"

#include <algorithm>
#include <cctype>

#include "data/Names.h"

namespace volhost {

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The edit distance of two texts: insertions, deletions and substitutions.
std::size_t Distance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

const std::vector<KnownParameter>& KnownParameters() {
  using namespace data;
  static const std::vector<KnownParameter> parameters = {
      {kNodeLedger, kOpenYear, "year of the open accounting period, YYYY", "当前会计年度，YYYY"},
      {kNodeLedger, kOpenPeriod, "the open accounting period, two characters",
       "当前会计期间，两位"},
      {kNodeLedger, kCalendarPeriods, "T: the periods are calendar months; else the rows of KJSNAB",
       "T：会计期间为自然月；否则按 KJSNAB 的期间"},
      {kNodeLedger, kConfirmAtOnce, "T together with CFA020 = T: confirm a new voucher at once",
       "与 CFA020 同为 T：新凭证立即确认"},
      {kNodeLedger, kConfirmAtOnce2, "see CFA008", "见 CFA008"},
      {kNodeLedger, kMonthSeparator, "the one character between year and month (2004/12)",
       "年与月之间的一个分隔字符（2004/12）"},
      {kNodeLedger, kLocalCurrency, "the local currency code", "本位币代码"},
      {kNodeLedger, kPriceDecimals, "decimals of unit prices", "单价小数位数"},
      {kNodeLedger, kRateDecimals, "decimals of exchange rates", "汇率小数位数"},
      {kNodeLedger, kCarryAtYearEnd,
       "T: the profit and loss is carried forward at year end only (表结法); volhost close "
       "then needs it at zero only in the year's last period",
       "T：表结法，损益只在年末结转；volhost close 仅在年度最后一期要求损益为零"},
      {kNodeUser, kUserId, "the user's id (--user gives it for one run)",
       "当前用户编号（--user 可为一次运行另给）"},
  };
  return parameters;
}

const std::vector<KnownReceivedValue>& KnownReceivedValues() {
  static const std::vector<KnownReceivedValue> values = {
      {data::kReceiveParent, "the calling module; when set, VOLDA28 runs unattended"},
      {data::kReceiveDate, "the voucher date of an unattended run, YYYYMMDD"},
  };
  return values;
}

bool IsKnownParameter(int node, const std::string& key) {
  const auto& known = KnownParameters();
  return std::any_of(known.begin(), known.end(),
                     [&](const KnownParameter& p) { return p.node == node && p.key == key; });
}

bool IsKnownReceivedValue(const std::string& name) {
  const auto& known = KnownReceivedValues();
  return std::any_of(known.begin(), known.end(),
                     [&](const KnownReceivedValue& v) { return v.name == name; });
}

std::optional<std::string> NearestName(const std::string& name,
                                       const std::vector<std::string>& candidates) {
  std::optional<std::string> nearest;
  std::size_t best = 0;
  for (const auto& candidate : candidates) {
    const std::size_t distance = Distance(Lower(name), Lower(candidate));
    if (!nearest || distance < best) {
      nearest = candidate;
      best = distance;
    }
  }
  // More edits than a third of the name is another name, not a slip.
  if (nearest && best > std::max<std::size_t>(1, name.size() / 3)) return std::nullopt;
  return nearest;
}

std::vector<std::string> KnownParameterNames() {
  std::vector<std::string> names;
  for (const auto& p : KnownParameters()) names.push_back(std::to_string(p.node) + ":" + p.key);
  return names;
}

std::vector<std::string> KnownReceivedNames() {
  std::vector<std::string> names;
  for (const auto& v : KnownReceivedValues()) names.push_back(v.name);
  return names;
}

}  // namespace volhost
