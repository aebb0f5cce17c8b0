#pragma once
// What a plug-in tells its host that it did, once its work is committed: the vouchers it
// posted, or that there was nothing to post. The host decides from it, and from the errors
// that reached it, how the run ended.
#include <string>
#include <vector>

#include "host/Decimal.h"

namespace host {

struct ReportedVoucher {
  std::string type;      // voucher type code
  std::string typeName;  // as the type list shows it
  std::string number;
  std::string date;  // "YYYYMMDD"
  Decimal debitTotal;
  Decimal creditTotal;
  int lineCount = 0;

  std::string Key() const { return type + "-" + number; }
};

// The batch frame's stages after the rows of its batch, told to the host as each begins, so
// that a failure after the work was committed can be named: the after-step (AfterMyBatch),
// then the batch's end and the form's close.
enum class BatchStage { kAfterStep, kEnd };

struct RunReport {
  enum class Kind { kPosted, kNothingToPost };
  Kind kind = Kind::kNothingToPost;
  std::string period;  // the month the run was about, as the plug-in shows it
  std::vector<ReportedVoucher> vouchers;
  // Balances the plug-in did not carry forward because they are below a cent, one text each
  // ("6603 RMB 0.0049 department D01"): someone has to clear them by hand.
  std::vector<std::string> leftBelowACent;
};

}  // namespace host
