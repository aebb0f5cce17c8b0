#pragma once
// The balance rows of a generation, read as its vouchers need them. An unattended run reads
// them on a second connection while the vouchers are written (host/ReadAhead.h); an attended
// one reads them all first, so that its progress counts against the whole.
#include <memory>

#include "generation/PeriodRange.h"
#include "host/DataSet.h"
#include "host/Gateway.h"
#include "host/TurDECoder.h"

namespace volda28 {

// An unattended run's balance query follows from its voucher date alone: begun before the
// form is made, its rows are read while the form, the account list and the checks before the
// query are made, and the BalanceFeed of the same range takes them (host/ReadAhead.h).
void StartReadingBalances(host::TurDECoder& decoder);

class BalanceFeed {
 public:
  // Runs the balance query of `range`; within the generation's transaction.
  BalanceFeed(host::TurDECoder& decoder, const PeriodRange& range, bool readAhead);
  BalanceFeed(const BalanceFeed&) = delete;
  BalanceFeed& operator=(const BalanceFeed&) = delete;

  // Whether the query has row `row` (from 0), reading on until it is there or the query has
  // ended; rows before `end` are read with it as they come, so that the rows of a voucher are
  // written while those after them are still being read.
  bool Has(int row, int end);
  host::TDataSet& Rows() { return *rows_; }

 private:
  // How many rows have been read: `count` at least, unless the query has fewer.
  int ReadUpTo(int count);

  host::TurADOQueryView own_;
  host::TDataSet* rows_ = &own_;
  // The rows still to come; none once the query has given its last.
  std::unique_ptr<host::Cursor> pending_;
};

}  // namespace volda28
