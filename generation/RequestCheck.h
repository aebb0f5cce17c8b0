#pragma once
// The one decision whether a carry-forward request may be posted, for both ways in. The wizard
// refuses an empty date, a date that is no calendar date and a date before the open period,
// each with its coded message; a calling module's date is refused when it is given and is no
// calendar date. Nothing else is checked here.
#include <string>

#include "generation/CarryForwardRequest.h"
#include "host/TurDECoder.h"

namespace volda28 {

struct RequestVerdict {
  bool accepted = true;
  // Refused: the coded message, its arguments, and whether the action then ends with the
  // silent abort (the date before the open period) or simply returns.
  std::string code;
  host::TextList args;
  bool abort = false;
  // Accepted in the wizard: the period "YYYYMM" that holds the voucher date.
  std::string voucherPeriod;
};

// Reads the open period and, where periods are not calendar months, the period table through
// `decoder`. An unattended request that is refused raises HostError instead of answering, as
// no message is shown in such a run.
RequestVerdict CheckRequest(const CarryForwardRequest& request, host::TurDECoder& decoder,
                            const std::string& dateLabel);

}  // namespace volda28
