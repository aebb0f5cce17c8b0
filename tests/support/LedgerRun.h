#pragma once
// Driving the carry-forward form on a ledger session: an unattended start as a calling module
// makes it, or an attended start followed by what a user sets on page two and the generation.
// Inline, because the form lives in the plug-in's library that only the test programs link.
#include <memory>
#include <string>

#include "plugin/FrmVOLda28.h"
#include "support/LedgerFixture.h"
#include "support/QtApp.h"

namespace testsupport {

inline std::unique_ptr<volda28::TfrmVOLda28> MakeForm(LedgerSession& run) {
  TestApp();
  return std::make_unique<volda28::TfrmVOLda28>(
      host::HostContext{&run.session(), &run.session().Connection()});
}

// Starts the form as a calling module does, with `date` as the voucher date; the start
// generates and closes the form. Returns the form for inspection.
inline std::unique_ptr<volda28::TfrmVOLda28> RunUnattended(LedgerSession& run,
                                                           const std::string& date,
                                                           const std::string& parent = "VOLDA27") {
  run.session().SetReceiveValue("_Parent", parent);
  run.session().SetReceiveValue("_ParamValue1", date);
  auto form = MakeForm(run);
  form->BeforeStart();
  return form;
}

// What a user chooses on page two.
struct PageTwo {
  std::string date = "20040131";
  std::string type = "02";
  bool reverseBySign = false;
};

// Starts the form attended and runs the generation with `choice` (the wizard's own checks
// are the wizard's tests). The form stays open for inspection.
inline std::unique_ptr<volda28::TfrmVOLda28> GenerateAttended(LedgerSession& run,
                                                              const PageTwo& choice = {}) {
  auto form = MakeForm(run);
  if (!form->BeforeStart()) return form;
  form->edDate->SetText(choice.date);
  form->cboVoucherType->SetText(form->cboVoucherType->GetComboDisplay(choice.type));
  form->chkType->SetChecked(choice.reverseBySign);
  form->Go();
  return form;
}

}  // namespace testsupport
