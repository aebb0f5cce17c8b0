// The after-step: when the generated vouchers are confirmed and when VOLDA09 is opened on
// them, each of the vouchers of one generation alike.
#include <gtest/gtest.h>

#include "generation/AfterStep.h"
#include "host/Errors.h"
#include "support/FakeDecoder.h"
#include "support/QtApp.h"

namespace volda28 {
namespace {

// Records which parameters were read, in order.
class ParameterLog : public testsupport::FakeDecoder {
 public:
  std::string GetInfo(int node, const std::string& key) override {
    read.push_back(std::to_string(node) + ":" + key);
    return FakeDecoder::GetInfo(node, key);
  }
  std::vector<std::string> read;
};

struct AfterStepCase {
  const char* name;
  const char* parent;  // "_Parent"; empty = attended
  const char* cfa008;
  const char* cfa020;
  bool voucherMade;
  bool confirms;
  std::vector<std::string> parametersRead;
};

// A voucher of type 02 as a generation posted it.
PostedVoucher Voucher(const std::string& number, const std::string& date) {
  PostedVoucher voucher;
  voucher.type = "02";
  voucher.typeName = "转账凭证";
  voucher.number = number;
  voucher.date = date;
  return voucher;
}

class AfterStep : public ::testing::TestWithParam<AfterStepCase> {};

TEST_P(AfterStep, ConfirmsAndHandsOverAsTheRunAsks) {
  const AfterStepCase& c = GetParam();
  testsupport::TestApp();
  ParameterLog decoder;
  decoder.info[{7, "CFA008"}] = c.cfa008;
  decoder.info[{7, "CFA020"}] = c.cfa020;
  decoder.info[{1, "ID"}] = "U01";
  // A voucher without a date: the calling module gave none.
  std::vector<PostedVoucher> vouchers = {Voucher("20040100000001", "")};
  if (c.voucherMade)
    vouchers = {Voucher("20040100000001", "20040131"), Voucher("20040100000002", "20040131")};

  RunAfterStep(decoder, *c.parent ? Way::kUnattended : Way::kAttended, vouchers);

  EXPECT_EQ(decoder.read, c.parametersRead);
  if (c.confirms) {
    ASSERT_EQ(decoder.confirmations.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      EXPECT_TRUE(decoder.confirmations[i].flag);
      EXPECT_EQ(decoder.confirmations[i].values,
                (host::TextList{"20040131", "U01", "volda04", ""}));
      EXPECT_EQ(decoder.confirmations[i].keys, (host::TextList{"02", vouchers[i].number}));
    }
  } else {
    EXPECT_TRUE(decoder.confirmations.empty());
  }
  if (c.voucherMade && *c.parent) {
    // Once, on the list of both.
    ASSERT_EQ(decoder.partners.size(), 1u);
    EXPECT_EQ(decoder.partners[0].module, "VOLDA09");
    EXPECT_EQ(decoder.partners[0].args,
              (host::TextList{"02", vouchers[0].number, vouchers[1].number}));
  } else {
    EXPECT_TRUE(decoder.partners.empty());
  }
}

// The parameters are asked once; the user once per confirmation.
const std::vector<std::string> kBoth = {"7:CFA008", "7:CFA020", "1:ID", "1:ID"};

INSTANTIATE_TEST_SUITE_P(
    Runs, AfterStep,
    ::testing::Values(
        AfterStepCase{"AttendedBothSet", "", "T", "T", true, true, kBoth},
        AfterStepCase{"AttendedSecondNotSet", "", "T", "F", true, false, {"7:CFA008", "7:CFA020"}},
        AfterStepCase{"AttendedFirstNotSet", "", "F", "T", true, false, {"7:CFA008"}},
        AfterStepCase{"AttendedFirstEmpty", "", "", "T", true, false, {"7:CFA008"}},
        AfterStepCase{"AttendedLowerCaseT", "", "t", "T", true, false, {"7:CFA008"}},
        AfterStepCase{
            "UnattendedWhateverTheParameters", "X", "F", "F", true, true, {"1:ID", "1:ID"}},
        AfterStepCase{"AttendedNoVoucher", "", "T", "T", false, false, {}},
        AfterStepCase{"UnattendedNoVoucher", "X", "T", "T", false, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AfterStepOrder, UnattendedConfirmsEveryVoucherBeforeOpeningThem) {
  testsupport::TestApp();
  struct Order : testsupport::FakeDecoder {
    void DoConfirm(bool flag, const host::TextList& values, const host::TextList& keys) override {
      calls.push_back("DoConfirm");
      FakeDecoder::DoConfirm(flag, values, keys);
    }
    std::string OpenPartner(const std::string& module, const host::TextList& args) override {
      calls.push_back(module);
      return FakeDecoder::OpenPartner(module, args);
    }
    std::vector<std::string> calls;
  } decoder;
  RunAfterStep(decoder, Way::kUnattended, {Voucher("N1", "20040131"), Voucher("N2", "20040131")});
  EXPECT_EQ(decoder.calls, (std::vector<std::string>{"DoConfirm", "DoConfirm", "VOLDA09"}));
  decoder.calls.clear();
  decoder.partners.clear();
  // One voucher: VOLDA09 on it alone, which shows it whole.
  RunAfterStep(decoder, Way::kUnattended, {Voucher("N1", "20040131")});
  EXPECT_EQ(decoder.calls, (std::vector<std::string>{"DoConfirm", "VOLDA09"}));
  ASSERT_EQ(decoder.partners.size(), 1u);
  EXPECT_EQ(decoder.partners[0].args.size(), 2u);
}

// The confirmations of several vouchers are one transaction: a failure at the second leaves
// the first unconfirmed too, and VOLDA09 is not opened. One voucher's confirmation is its own.
TEST(AfterStepConfirmations, SeveralAreConfirmedTogetherOrNotAtAll) {
  testsupport::TestApp();
  struct FailingSecond : testsupport::FakeDecoder {
    void DoConfirm(bool flag, const host::TextList& values, const host::TextList& keys) override {
      if (++confirmations_ == 2) throw host::DbError("disk I/O error", "HY000");
      FakeDecoder::DoConfirm(flag, values, keys);
    }
    int confirmations_ = 0;
  } decoder;
  EXPECT_THROW(RunAfterStep(decoder, Way::kUnattended,
                            {Voucher("N1", "20040131"), Voucher("N2", "20040131")}),
               host::DbError);
  EXPECT_EQ(decoder.gateway.begins, 1);
  EXPECT_EQ(decoder.gateway.commits, 0);
  EXPECT_EQ(decoder.gateway.rollbacks, 1);
  EXPECT_TRUE(decoder.partners.empty());

  testsupport::FakeDecoder one;
  RunAfterStep(one, Way::kUnattended, {Voucher("N1", "20040131")});
  EXPECT_EQ(one.gateway.begins, 0) << "a confirmation alone is its own transaction";
  testsupport::FakeDecoder two;
  RunAfterStep(two, Way::kUnattended, {Voucher("N1", "20040131"), Voucher("N2", "20040131")});
  EXPECT_EQ(two.gateway.begins, 1);
  EXPECT_EQ(two.gateway.commits, 1);
  EXPECT_EQ(two.confirmations.size(), 2u);
}

}  // namespace
}  // namespace volda28
