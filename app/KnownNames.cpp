/*
 * Holds the table of parameters and received values that the program knows, and the rules that
 * decide whether a parameter can hold a value. Each table row carries a pointer to its rule, which
 * returns an empty text to accept or the rest of a sentence to refuse; RefusedParameterValue looks
 * up the row, calls the rule and completes the sentence with the name and the value. A rule that
 * depends on other settings asks for them through the context. Misspelt names are matched apart
 * from this, by edit distance.
 */
#include "KnownNames.h"

#include <algorithm>
#include <cctype>

#include "data/Names.h"
#include "host/Helpers.h"
#include "ledger/Periods.h"

namespace volhost {

namespace {

// The inner cast is needed because tolower is undefined for negative values other than EOF, which
// a signed char gives for bytes from 0x80 up.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The edit distance of two texts: insertions, deletions and substitutions.
std::size_t Distance(const std::string& a, const std::string& b) {
  // One row of the usual table is enough: after pass i, row[j] is the distance between the first i
  // characters of a and the first j of b. It starts as the distances from an empty text, 0, 1, 2
  // and so on.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Kept before it is overwritten, since the next column needs the previous row's value as its
      // diagonal. For "ab" and "b" the row goes from 0 1 to 1 1 to 2 1, so the distance is 1.
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The number of UTF-8 characters in the text; nothing when it is not UTF-8.
std::optional<std::size_t> Characters(const std::string& text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The high bits of the first byte give the length: 0xE5 >> 4 is 14, so three bytes. A
    // continuation byte in first place matches no pattern and gets 0, which ends the count with
    // nothing.
    const std::size_t length = lead < 0x80       ? 1
                               : lead >> 5 == 6  ? 2
                               : lead >> 4 == 14 ? 3
                               : lead >> 3 == 30 ? 4
                                                 : 0;
    // The bound is tested before the loop below reads the following bytes, so a character cut off
    // at the end of the text is not read past.
    if (length == 0 || i + length > text.size()) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return std::nullopt;
    i += length;
  }
  return count;
}

using Context = ParameterContext;

std::string Year(const std::string& value, const Context&) {
  if (ledger::IsDigits(value, 4) && value != "0000") return {};
  return "is the year of the open period: four digits (2004)";
}

// The open period: the plug-in puts it after the year in period keys ("200412"), so two
// digits; which ones the ledger's kind of periods decides.
std::string Period(const std::string& value, const Context& context) {
  if (!ledger::IsDigits(value, 2) || value == "00") return "is the open period: two digits (12)";
  const auto calendar =
      context.value ? context.value(data::kNodeLedger, data::kCalendarPeriods) : std::nullopt;
  if (calendar && host::IsFlagSet(*calendar)) {
    // Comparing as text is enough because both sides are two digits by now: "09" sorts before
    // "12", and "13" after it. "00" was refused above.
    if (value <= "12") return {};
    return "is the open period: a month, 01 to 12, as the periods are calendar months (7:" +
           std::string(data::kCalendarPeriods) + " = T)";
  }
  const auto year =
      context.value ? context.value(data::kNodeLedger, data::kOpenYear) : std::nullopt;
  // Without a year or a table to ask, the period is accepted on its form alone. The same holds
  // below when the lookup gives no answer; only a definite "no such row" refuses it.
  if (!year || !context.hasPeriod) return {};
  const auto known = context.hasPeriod(*year, value);
  if (!known || *known) return {};
  return "is the open period: one that the period table KJSNAB holds for the year " + *year +
         " (7:" + std::string(data::kOpenYear) +
         "), as the periods are not calendar months (7:" + data::kCalendarPeriods + " is not T)";
}

std::string Flag(const std::string& value, const Context&) {
  if (value == "T" || value == "F") return {};
  return "is a flag: T or F, in capitals";
}

std::string Separator(const std::string& value, const Context&) {
  const auto characters = Characters(value);
  // Counts characters, not bytes, so a separator of several UTF-8 bytes passes, while an empty
  // text or invalid UTF-8 does not.
  if (characters && *characters == 1 && !ledger::IsDigits(value, 1)) return {};
  return "is the one character between year and month, not a digit (/)";
}

std::string Currency(const std::string& value, const Context&) {
  const bool plain =
      std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
  if (!value.empty() && value.size() <= std::size_t{data::kCurrencyBytes} && plain) return {};
  return "is the local currency code: 1 to " + std::to_string(data::kCurrencyBytes) +
         " letters or digits, as the lines' currency column holds it (RMB)";
}

std::string Decimals(const std::string& value, const Context&) {
  if (value.size() == 1 && value[0] >= '0' && value[0] <= '8') return {};
  return "is a number of decimals: 0 to 8";
}

std::string Company(const std::string& value, const Context&) {
  // The limit is in bytes, so a name in Chinese characters of three bytes each reaches it with a
  // third as many characters. Characters is asked only whether the text is valid: an empty name
  // counts 0 characters and still passes.
  if (value.size() <= std::size_t{data::kParameterValueBytes} && Characters(value)) return {};
  return "is the company's name that heads its printed vouchers: UTF-8 text of at most " +
         std::to_string(data::kParameterValueBytes) + " bytes";
}

std::string User(const std::string& value, const Context&) {
  // Only the width is checked; an empty id is accepted here.
  if (value.size() <= std::size_t{data::kUserBytes}) return {};
  return "is the user's id: at most " + std::to_string(data::kUserBytes) +
         " bytes, the width of the voucher's maker (NDA009) and poster (NDA901)";
}

}  // namespace

const std::vector<KnownParameter>& KnownParameters() {
  using namespace data;
  // Built once, on the first call, and not changed afterwards, so the pointers that
  // FindKnownParameter returns into it stay valid. Each row needs a rule, as it is called without
  // a test for null. The last field must name the keys that the rule asks the context for: Period
  // alone has some, the open year and the calendar flag.
  static const std::vector<KnownParameter> parameters = {
      {kNodeLedger,
       kOpenYear,
       "year of the open accounting period, YYYY",
       "当前会计年度，YYYY",
       Year,
       {}},
      {kNodeLedger,
       kOpenPeriod,
       "the open accounting period, two digits: 01 to 12, or a period of KJSNAB",
       "当前会计期间，两位数字：01 至 12，或 KJSNAB 的期间",
       Period,
       {kOpenYear, kCalendarPeriods}},
      {kNodeLedger,
       kCalendarPeriods,
       "T: the periods are calendar months; F: the rows of KJSNAB",
       "T：会计期间为自然月；F：按 KJSNAB 的期间",
       Flag,
       {}},
      {kNodeLedger,
       kConfirmAtOnce,
       "T together with CFA020 = T: confirm a new voucher at once; else F",
       "与 CFA020 同为 T：新凭证立即确认；否则为 F",
       Flag,
       {}},
      {kNodeLedger, kConfirmAtOnce2, "T or F, see CFA008", "T 或 F，见 CFA008", Flag, {}},
      {kNodeLedger,
       kMonthSeparator,
       "the one character between year and month (2004/12), not a digit",
       "年与月之间的一个分隔字符（2004/12），不可为数字",
       Separator,
       {}},
      {kNodeLedger,
       kLocalCurrency,
       "the local currency code, 1 to 4 letters or digits",
       "本位币代码，1 至 4 个字母或数字",
       Currency,
       {}},
      {kNodeLedger,
       kPriceDecimals,
       "decimals of unit prices, 0 to 8",
       "单价小数位数，0 至 8",
       Decimals,
       {}},
      {kNodeLedger,
       kRateDecimals,
       "decimals of exchange rates, 0 to 8",
       "汇率小数位数，0 至 8",
       Decimals,
       {}},
      {kNodeLedger,
       kCarryAtYearEnd,
       "T: the profit and loss is carried forward at year end only (表结法); volhost close "
       "then needs it at zero only in the year's last period; else F",
       "T：表结法，损益只在年末结转；volhost close 仅在年度最后一期要求损益为零；否则为 F",
       Flag,
       {}},
      {kNodeLedger,
       kCompanyName,
       "the company's name, which heads its printed vouchers",
       "单位名称，印在凭证的抬头",
       Company,
       {}},
      {kNodeUser,
       kUserId,
       "the user's id, at most 20 bytes (--user gives it for one run)",
       "当前用户编号，至多 20 字节（--user 可为一次运行另给）",
       User,
       {}},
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

const KnownParameter* FindKnownParameter(int node, const std::string& key) {
  for (const auto& p : KnownParameters())
    if (p.node == node && p.key == key) return &p;
  return nullptr;
}

bool IsKnownParameter(int node, const std::string& key) {
  return FindKnownParameter(node, key) != nullptr;
}

std::string RefusedParameterValue(int node, const std::string& key, const std::string& value,
                                  const ParameterContext& context) {
  // The rule's text is the middle of the message: "t" for the calendar flag gives "7:CFA005 is a
  // flag: T or F, in capitals, not 't'".
  const KnownParameter* known = FindKnownParameter(node, key);
  if (known == nullptr) return {};
  const std::string why = known->refuse(value, context);
  if (why.empty()) return {};
  return known->Name() + " " + why + ", not '" + value + "'";
}

bool IsKnownReceivedValue(const std::string& name) {
  const auto& known = KnownReceivedValues();
  // The name field is a plain char pointer, but comparing it with a std::string compares the text,
  // not the address.
  return std::any_of(known.begin(), known.end(),
                     [&](const KnownReceivedValue& v) { return v.name == name; });
}

std::optional<std::string> NearestName(const std::string& name,
                                       const std::vector<std::string>& candidates) {
  std::optional<std::string> nearest;
  std::size_t best = 0;
  for (const auto& candidate : candidates) {
    const std::size_t distance = Distance(Lower(name), Lower(candidate));
    // Strictly less, so the first of several equally near candidates wins and their order matters.
    // The limit below is at least 1: a name of 3 characters may differ by one edit, one of 8 by
    // two.
    if (!nearest || distance < best) {
      nearest = candidate;
      best = distance;
    }
  }
  // More edits than a third of the name is another name, not a slip.
  if (nearest && best > std::max<std::size_t>(1, name.size() / 3)) return std::nullopt;
  return nearest;
}

// Keeps the table's order, so an earlier parameter wins a tie when this list is given to
// NearestName.
std::vector<std::string> KnownParameterNames() {
  std::vector<std::string> names;
  for (const auto& p : KnownParameters()) names.push_back(p.Name());
  return names;
}

std::vector<std::string> KnownReceivedNames() {
  std::vector<std::string> names;
  for (const auto& v : KnownReceivedValues()) names.push_back(v.name);
  return names;
}

}  // namespace volhost
