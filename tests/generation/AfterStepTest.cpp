// The after-step: when a generated voucher is confirmed and when VOLDA09 is opened on it.
// The form runs it for each voucher its generation posted.
#include <gtest/gtest.h>

#include "generation/AfterStep.h"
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

class AfterStep : public ::testing::TestWithParam<AfterStepCase> {};

TEST_P(AfterStep, ConfirmsAndHandsOverAsTheRunAsks) {
  const AfterStepCase& c = GetParam();
  testsupport::TestApp();
  ParameterLog decoder;
  decoder.info[{7, "CFA008"}] = c.cfa008;
  decoder.info[{7, "CFA020"}] = c.cfa020;
  decoder.info[{1, "ID"}] = "U01";
  PostedVoucher voucher;
  if (c.voucherMade) {
    voucher.type = "02";
    voucher.number = "20040100000001";
    voucher.date = "20040131";
  }

  RunAfterStep(decoder, *c.parent ? Way::kUnattended : Way::kAttended, voucher);

  EXPECT_EQ(decoder.read, c.parametersRead);
  if (c.confirms) {
    ASSERT_EQ(decoder.confirmations.size(), 1u);
    EXPECT_TRUE(decoder.confirmations[0].flag);
    EXPECT_EQ(decoder.confirmations[0].values, (host::TextList{"20040131", "U01", "volda04", ""}));
    EXPECT_EQ(decoder.confirmations[0].keys, (host::TextList{"02", "20040100000001"}));
  } else {
    EXPECT_TRUE(decoder.confirmations.empty());
  }
  if (c.voucherMade && *c.parent) {
    ASSERT_EQ(decoder.partners.size(), 1u);
    EXPECT_EQ(decoder.partners[0].module, "VOLDA09");
    EXPECT_EQ(decoder.partners[0].args, (host::TextList{"02", "20040100000001"}));
  } else {
    EXPECT_TRUE(decoder.partners.empty());
  }
}

const std::vector<std::string> kBoth = {"7:CFA008", "7:CFA020", "1:ID"};

INSTANTIATE_TEST_SUITE_P(
    Runs, AfterStep,
    ::testing::Values(
        AfterStepCase{"AttendedBothSet", "", "T", "T", true, true, kBoth},
        AfterStepCase{"AttendedSecondNotSet", "", "T", "F", true, false, {"7:CFA008", "7:CFA020"}},
        AfterStepCase{"AttendedFirstNotSet", "", "F", "T", true, false, {"7:CFA008"}},
        AfterStepCase{"AttendedFirstEmpty", "", "", "T", true, false, {"7:CFA008"}},
        AfterStepCase{"AttendedLowerCaseT", "", "t", "T", true, false, {"7:CFA008"}},
        AfterStepCase{"UnattendedWhateverTheParameters", "X", "F", "F", true, true, {"1:ID"}},
        AfterStepCase{"AttendedNoVoucher", "", "T", "T", false, false, {}},
        AfterStepCase{"UnattendedNoVoucher", "X", "T", "T", false, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AfterStepOrder, UnattendedConfirmsBeforeOpeningTheVoucher) {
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
  PostedVoucher voucher;
  voucher.type = "02";
  voucher.number = "N";
  voucher.date = "20040131";
  RunAfterStep(decoder, Way::kUnattended, voucher);
  EXPECT_EQ(decoder.calls, (std::vector<std::string>{"DoConfirm", "VOLDA09"}));
}

}  // namespace
}  // namespace volda28
