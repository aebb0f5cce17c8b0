#pragma once
// Tables, parameter nodes and keys, flags and fixed texts of the ledger.
namespace data {

// Tables.
inline constexpr const char* kAccounts = "KJSNBA";        // chart of accounts
inline constexpr const char* kBalances = "KJSNFA";        // account balances by period
inline constexpr const char* kVoucherTypes = "KJSNUA";    // voucher types
inline constexpr const char* kPeriods = "KJSNAB";         // accounting periods
inline constexpr const char* kVoucherHeaders = "KJSNDA";  // voucher header
inline constexpr const char* kVoucherLines = "KJSNDB";    // voucher lines
inline constexpr const char* kWorkTable = "#TMPNDB";      // the connection's working lines

// Columns named by more than one statement.
inline constexpr const char* kVoucherNoColumn = "NDA002";
inline constexpr const char* kPeriodKeyExpression = "NFA002+NFA003";

// System parameters: node and key.
inline constexpr int kNodeLedger = 7;
inline constexpr int kNodeUser = 1;
inline constexpr const char* kOpenYear = "CFA002";         // year of the open period
inline constexpr const char* kOpenPeriod = "CFA003";       // open period, two characters
inline constexpr const char* kCalendarPeriods = "CFA005";  // "T": periods are calendar months
inline constexpr const char* kConfirmAtOnce = "CFA008";    // with CFA020: confirm at once
inline constexpr const char* kConfirmAtOnce2 = "CFA020";
inline constexpr const char* kMonthSeparator = "CAA003";  // between year and month
inline constexpr const char* kLocalCurrency = "CAA004";
inline constexpr const char* kPriceDecimals = "CAA011";
inline constexpr const char* kRateDecimals = "CAA015";
// The host's own: "T" when the profit and loss is carried forward only at year end (表结法).
inline constexpr const char* kCarryAtYearEnd = "CARRYYEAREND";
// The host's: the company's name, which heads its printed vouchers.
inline constexpr const char* kCompanyName = "COMPANY";
inline constexpr const char* kUserId = "ID";

// Widths in bytes of the columns that values given on the command line go into: a longer
// value is refused before any work.
inline constexpr int kVoucherTypeBytes = 2;       // NDA001, NDB001
inline constexpr int kVoucherNumberBytes = 14;    // NDA002, NDB002
inline constexpr int kUserBytes = 20;             // NDA009, NDA901, CNF004
inline constexpr int kCurrencyBytes = 4;          // NDB007, NFA004
inline constexpr int kParameterKeyBytes = 20;     // PKEY
inline constexpr int kParameterValueBytes = 255;  // PVALUE
inline constexpr int kPlugInTextBytes = 255;      // the length byte of StartPlug's text

// Received values from a calling module.
inline constexpr const char* kReceiveParent = "_Parent";
inline constexpr const char* kReceiveDate = "_ParamValue1";

// Fixed texts.
inline constexpr const char* kSummary = "期间损益结转";
inline constexpr const char* kManualNumbering = "7";
inline constexpr const char* kConfirmModule = "volda04";
inline constexpr const char* kShowVoucherModule = "VOLDA09";
inline constexpr const char* kCalendarModule = "UWCALENDAR";
inline constexpr const char* kWorkLineCounter = "2";  // NDB028 of every counter-line

// Host validations.
inline constexpr const char* kValidatePeriodEnd = "001";  // on KJSNAB: NAB004 of a period
inline constexpr const char* kValidateUnposted = "002";   // on KJSNDA: an unposted voucher

// A voucher holds at most this many balance rows: two working lines each, numbered in three
// digits.
inline constexpr int kMaxBalanceRows = 499;

}  // namespace data
