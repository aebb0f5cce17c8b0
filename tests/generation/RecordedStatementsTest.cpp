// What the carry-forward sends to the ledger, statement by statement with its values, on the
// demo company and on every regression case, attended and unattended: it must stay as
// recorded in tests/golden/recordings. A change of texts, values or their order shows here
// first. VOLDA_RECORD=1 writes the records anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/DemoLedger.h"
#include "support/LedgerFixture.h"
#include "support/LedgerRun.h"
#include "support/OdbcBackend.h"
#include "support/RecordingGateway.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace volda28 {
namespace {

namespace fs = std::filesystem;

const fs::path kGolden = fs::path(VOLDA_SOURCE_DIR) / "tests" / "golden";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct RecordedRun {
  std::string name;
  std::string ledger;  // "demo" or a regression case of tests/golden
  std::string date;
  bool attended = false;
  std::string type;  // attended: the voucher type chosen
  bool reverseBySign = false;
};

void PrintTo(const RecordedRun& run, std::ostream* out) { *out << run.name; }

class RecordedStatements : public ::testing::TestWithParam<RecordedRun> {};

TEST_P(RecordedStatements, StayAsRecorded) {
  // The ODBC backend sends the same texts; its own statements differ in what they ask the
  // driver, which the record does not cover.
  if (testsupport::UseOdbcBackend()) GTEST_SKIP() << "recorded on the embedded backend";
  const RecordedRun& run = GetParam();
  testsupport::LedgerFixture ledger(testsupport::LedgerFixture::Contents::kTablesOnly);
  if (run.ledger == "demo")
    runtime::FillDemoLedger(ledger.db());
  else
    ledger.ExecScript(ReadFile(kGolden / run.ledger / "ledger.sql"));

  std::vector<std::string> record;
  {
    testsupport::LedgerSession session(ledger, [&record](std::unique_ptr<host::Gateway> inner) {
      return std::make_unique<testsupport::RecordingGateway>(std::move(inner), record);
    });
    if (run.attended) {
      auto form = testsupport::MakeForm(session);
      ASSERT_TRUE(form->BeforeStart());
      form->edDate->SetText(run.date);
      form->cboVoucherType->SetText(form->cboVoucherType->GetComboDisplay(run.type));
      form->chkType->SetChecked(run.reverseBySign);
      form->btnGenDataClick(nullptr);
    } else {
      testsupport::RunUnattended(session, run.date, "CLI");
    }
    ASSERT_FALSE(session.session().errorReached()) << session.session().errors().front();
  }

  std::string text;
  for (const std::string& entry : record) text += entry + "\n";
  const fs::path file = kGolden / "recordings" / (run.name + ".txt");
  if (const char* write = std::getenv("VOLDA_RECORD"); write && std::string(write) == "1") {
    std::ofstream(file, std::ios::binary) << text;
    return;
  }
  EXPECT_EQ(text, ReadFile(file)) << "VOLDA_RECORD=1 writes this record to " << file.string();
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RecordedStatements,
    ::testing::Values(
        RecordedRun{"demo_unattended", "demo", "20041231"},
        RecordedRun{"demo_attended", "demo", "20041231", true, "02"},
        RecordedRun{"income_expense", "income_expense", "20040331"},
        RecordedRun{"income_expense_reversed", "income_expense", "20040331", true, "01", true},
        RecordedRun{"currency_quantity_auxiliary", "currency_quantity_auxiliary", "20041031"},
        RecordedRun{"currency_quantity_auxiliary_reversed", "currency_quantity_auxiliary",
                    "20041025", true, "08", true},
        RecordedRun{"quantities_prices", "quantities_prices", "20041231"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace volda28
