#pragma once
// One voucher as the ledger holds it, read once for its window, its printed page and its PDF:
// the header, the lines in line order and the confirmation. Amounts stay the decimal texts of
// the ledger's values; the views format them.
#include <string>
#include <vector>

#include "host/Export.h"
#include "host/Gateway.h"

namespace runtime {

// An auxiliary item that a line carries: its name ("部门") and code ("01").
struct AuxiliaryCode {
  std::string item;
  std::string code;
};

struct VoucherLine {
  std::string lineNo;  // "001"
  std::string summary;
  std::string account;
  std::string accountName;               // empty when the chart of accounts has no such account
  std::vector<AuxiliaryCode> auxiliary;  // only the items with a code, in the ledger's order
  std::string currency;
  std::string rate;
  std::string foreignAmount;
  std::string amount;  // in local currency
  int direction = 0;   // 1 debit, -1 credit
  std::string quantity;
  std::string price;
};

struct VoucherDocument {
  std::string company;        // the system parameter 7:COMPANY; empty when not set
  std::string localCurrency;  // 7:CAA004: its lines have no rate or foreign amount to show
  std::string type;
  std::string typeName;       // empty when the voucher type is not in KJSNUA
  std::string numberingMode;  // NUA006 and NUA007 of the type, which make the number's stem
  std::string numberPrefix;
  std::string number;
  std::string date;     // "YYYYMMDD"
  int attachments = 0;  // NDA004, the documents attached (附单据); 0 when not counted
  std::string maker;
  bool posted = false;
  std::string poster;      // NDA901 of a posted voucher; empty when the ledger does not say
  std::string debitTotal;  // the header's totals
  std::string creditTotal;
  std::vector<VoucherLine> lines;
  bool confirmed = false;
  std::string confirmedBy;
  std::string confirmedDate;
};

// Reads voucher `type`-`number`; raises HostError when the ledger has no such voucher.
VOLHOST_API VoucherDocument ReadVoucher(host::Gateway& gateway, const std::string& type,
                                        const std::string& number);

}  // namespace runtime
