// The host's ledger commands as a user runs them: list, print, post, reverse and delete
// vouchers, show and set parameters, on the demo company.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <map>

#include "host/Decimal.h"
#include "support/DemoLedgerCommands.h"
#include "support/VolhostProcess.h"

namespace {

using testsupport::ProcessResult;
using testsupport::RunVolhost;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Helpers that run a command with JSON output and give back the parsed parts, so that tests
// compare fields and not printed columns.
class LedgerCommands : public testsupport::DemoLedgerCommands {
 protected:
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. Text that does
  // not parse is reported and gives an empty object.
  QJsonObject Json(const std::vector<std::string>& args) {
    const auto result = Volhost(args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(QByteArray::fromStdString(result.out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << result.out;
    return document.object();
  }
  // Filters are added after the command, so Vouchers({"--unposted"}) asks for "vouchers --json
  // --unposted".
  QJsonArray Vouchers(const std::vector<std::string>& filters = {}) {
    std::vector<std::string> args{"vouchers", "--json"};
    args.insert(args.end(), filters.begin(), filters.end());
    return Json(args)["vouchers"].toArray();
  }
  // The accounts of the trial balance of December by code, and its totals.
  std::map<std::string, QJsonObject> December(QJsonObject* totals = nullptr) {
    const QJsonObject balance = Json({"balances", "--period", "200412", "--json"});
    if (totals) *totals = balance["totals"].toObject();
    // Checked on each call, so a test that reads the balance before and after posting also shows
    // that posting kept the books balanced.
    EXPECT_TRUE(balance["balanced"].toBool()) << "the demo's books balance";
    std::map<std::string, QJsonObject> accounts;
    for (const auto& account : balance["accounts"].toArray())
      accounts[account.toObject()["code"].toString().toStdString()] = account.toObject();
    return accounts;
  }
};

TEST_F(LedgerCommands, AVoucherIsNamedTypeDashNumberOrTypeAndNumber) {
  const auto dashed = Volhost({"voucher", "01-20041200000001"});
  EXPECT_EQ(dashed.exitCode, 0) << dashed.err;
  EXPECT_TRUE(Contains(dashed.out, "凭证 01-20041200000001")) << dashed.out;
  // The two ways of naming a voucher must give the same output to the last byte.
  EXPECT_EQ(Volhost({"voucher", "01", "20041200000001"}).out, dashed.out);
  const auto missing = Volhost({"voucher", "01-20041200000099"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, "volhost: error: Voucher 01-20041200000099 not found\n");
}

TEST_F(LedgerCommands, TheMonthIsClosedAndUndoneFromTheCommandLine) {
  // The date is the last day of December 2004, the month of the demo's vouchers. The list is kept
  // because the same run is repeated after posting.
  const std::vector<std::string> carryForward{"run",         "VOLDA28",   "--receive",
                                              "_Parent=CLI", "--receive", "_ParamValue1=20041231",
                                              "--headless"};
  ASSERT_EQ(Volhost(carryForward).exitCode, 0);
  const auto unposted = Vouchers({"--unposted", "--period", "200412"});
  // The demo's own vouchers are posted, so the only unposted one is the voucher that the run made.
  ASSERT_EQ(unposted.size(), 1);
  const QJsonObject made = unposted[0].toObject();
  // The number follows on from the vouchers already there: the demo ends at 2, so the new one is
  // 3.
  EXPECT_EQ(made["number"].toString(), "20041200000003");
  EXPECT_EQ(made["debitTotal"].toString(), "5372898.66");
  EXPECT_EQ(made["creditTotal"].toString(), "5372898.66");
  EXPECT_EQ(made["lineCount"].toInt(), 57);
  EXPECT_FALSE(made["posted"].toBool());
  EXPECT_EQ(made["maker"].toString(), "admin");

  const auto posted = Volhost({"post", "01-20041200000003"});
  EXPECT_EQ(posted.exitCode, 0) << posted.err;
  EXPECT_TRUE(Contains(posted.out, "posted 01-20041200000003 into 200412")) << posted.out;
  EXPECT_TRUE(Vouchers({"--unposted"}).isEmpty());
  // Posting twice is not an error: the second call changes nothing and says so with status 0.
  const auto again = Volhost({"post", "01-20041200000003"});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out, "01-20041200000003 is posted already\n");

  // The wizard's check for unposted vouchers no longer blocks; a second run finds nothing.
  EXPECT_EQ(Volhost(carryForward).exitCode, 0);
  // The count stays at two demo vouchers and one carry-forward, so the second run made no further
  // voucher.
  EXPECT_EQ(Vouchers().size(), 3);

  EXPECT_EQ(Volhost({"delete", "01-20041200000003"}).exitCode, 1) << "posted: reversed instead";
  // The other user name is given so that the maker of the reversal can be told from the default,
  // admin.
  const auto reversed = Volhost({"reverse", "01-20041200000003", "--user", "li"});
  EXPECT_EQ(reversed.exitCode, 0) << reversed.err;
  EXPECT_TRUE(Contains(reversed.out, "01-20041200000004 reverses 01-20041200000003"))
      << reversed.out;
  // The second attempt is refused although the reversal is not posted yet, and the message names
  // the voucher that did it.
  const auto twice = Volhost({"reverse", "01-20041200000003"});
  EXPECT_EQ(twice.exitCode, 1);
  EXPECT_TRUE(Contains(twice.err, "is reversed already by 01-20041200000004")) << twice.err;
  const auto reversal = Vouchers({"--unposted"});
  ASSERT_EQ(reversal.size(), 1);
  // The reversal keeps the sides and turns the sign: its debit total is the original's, negated.
  EXPECT_EQ(reversal[0].toObject()["debitTotal"].toString(), "-5372898.66");
  EXPECT_EQ(reversal[0].toObject()["maker"].toString(), "li");
  // This voucher can be deleted because it was never posted, unlike the one refused above.
  const auto deleted = Volhost({"delete", "01", "20041200000004"});
  EXPECT_EQ(deleted.exitCode, 0) << deleted.err;
  // With the reversal gone, the two demo vouchers and the posted carry-forward are left.
  EXPECT_EQ(Vouchers().size(), 3);
  EXPECT_EQ(Vouchers({"--type", "02"}).size(), 0);

  const auto none = Volhost({"post", "--period", "200412"});
  // Having nothing to post counts as success, and the message tells how many were posted before.
  EXPECT_EQ(none.exitCode, 0);
  EXPECT_EQ(none.out, "no unposted voucher in 200412: 3 are posted already\n");
}

// A posting undone (反记账): the trial balance is again what it was before, the voucher
// unposted; posting it again gives the first posting's balances.
TEST_F(LedgerCommands, UnpostTakesAPostingBackExactly) {
  // Makes voucher 01-20041200000003, which the rest of the test posts and unposts.
  ASSERT_EQ(Volhost({"run", "VOLDA28", "--receive", "_Parent=CLI", "--receive",
                     "_ParamValue1=20041231", "--headless"})
                .exitCode,
            0);
  // The trial balance of December; the accounts with nothing in any figure left out, as the
  // rows that posting made and unposting left at zero give such.
  auto trialBalance = [&] {
    const auto shown = Volhost({"balances", "--period", "200412", "--json"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(shown.out)).object();
    QJsonArray accounts;
    for (const auto& account : object["accounts"].toArray()) {
      // An account is kept as soon as one of its ten amounts, five figures with two sides each, is
      // not "0". Without this, the zero rows left after unposting would make the balances differ.
      bool figures = false;
      for (const char* figure : {"yearOpening", "opening", "period", "yearToDate", "closing"})
        for (const char* side : {"debit", "credit"})
          figures = figures || account.toObject()[figure].toObject()[side].toString() != "0";
      if (figures) accounts.append(account);
    }
    object["accounts"] = accounts;
    // Only the account list is filtered; the totals stay in the compared text. QJsonObject keeps
    // its keys sorted, so equal balances give equal text.
    return QJsonDocument(object).toJson().toStdString();
  };
  const auto before = trialBalance();
  ASSERT_EQ(Volhost({"post", "01-20041200000003"}).exitCode, 0);
  const auto posted = trialBalance();
  // Guards the comparisons below: if posting changed nothing, getting the old balance back would
  // prove nothing.
  ASSERT_NE(posted, before);

  const auto unposted = Volhost({"unpost", "01-20041200000003"});
  EXPECT_EQ(unposted.exitCode, 0) << unposted.err;
  // The lines of the voucher and the balance rows they change are counted apart, 57 against 49.
  EXPECT_EQ(unposted.out,
            "unposted 01-20041200000003 from 200412: 57 lines, total 5,372,898.66\n"
            "balance rows: 49 updated\n");
  EXPECT_EQ(trialBalance(), before);
  EXPECT_EQ(Vouchers({"--unposted"}).size(), 1);
  // Like posting, unposting a second time is reported but is no failure.
  const auto again = Volhost({"unpost", "01-20041200000003"});
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_EQ(again.out, "01-20041200000003 is not posted\n");

  ASSERT_EQ(Volhost({"post", "01-20041200000003"}).exitCode, 0);
  // Compares with the first posting, so anything that unposting left behind in the balances would
  // show as a difference.
  EXPECT_EQ(trialBalance(), posted);
  // An unknown voucher fails with status 1; leaving out the voucher is a wrong command line,
  // status 2.
  EXPECT_EQ(Volhost({"unpost", "01-20041200000099"}).exitCode, 1);
  EXPECT_EQ(Volhost({"unpost"}).exitCode, 2);
}

// A run whose confirmation failed (exit status 3) left its voucher unconfirmed: confirm stores
// what the run would have stored, for the carry-forward's vouchers only, and once.
TEST_F(LedgerCommands, ConfirmFinishesWhatAFailedConfirmationLeftUndone) {
  // The statement is put between double quotes for the shell, so it may contain single quotes but
  // no double ones. A failed ASSERT leaves only the lambda, not the test.
  auto sqlite = [&](const std::string& sql) {
    ASSERT_EQ(std::system(("sqlite3 '" + db + "' \"" + sql + "\"").c_str()), 0) << sql;
  };
  // The trigger makes each insert into HOSTCONFIRM fail. The voucher itself is written elsewhere
  // and is stored, which is the state that status 3 reports.
  sqlite(
      "create trigger refuse before insert on HOSTCONFIRM begin select raise(abort, 'refused'); "
      "end");
  const auto run = Volhost({"run", "VOLDA28", "--receive", "_Parent=CLI", "--receive",
                            "_ParamValue1=20041231", "--headless"});
  ASSERT_EQ(run.exitCode, 3) << run.err;
  // Has to go before confirm is tried, or that insert would be refused as well.
  sqlite("drop trigger refuse");
  const std::string unconfirmed = "确认 无\n";
  EXPECT_TRUE(Contains(Volhost({"voucher", "01-20041200000003"}).out, unconfirmed));

  // By period, the command picks the carry-forward's voucher and passes over the demo's own
  // vouchers of the same month.
  const auto confirmed = Volhost({"confirm", "--period", "200412"});
  EXPECT_EQ(confirmed.exitCode, 0) << confirmed.err;
  EXPECT_EQ(confirmed.out, "confirmed 01-20041200000003 by admin\n");
  // The same line that a run with a working confirmation leaves, as the next test expects it after
  // its run.
  const std::string record = "确认 日期 20041231  用户 admin  模块 volda04  说明 -\n";
  EXPECT_TRUE(Contains(Volhost({"voucher", "01-20041200000003"}).out, record));
  EXPECT_TRUE(Contains(Volhost({"voucher", "01-20041200000001"}).out, unconfirmed))
      << "a voucher the carry-forward did not make is left alone";

  // A different user is given on purpose: the first record, by admin, must stay and not be
  // overwritten with li.
  const auto again = Volhost({"confirm", "01-20041200000003", "--user", "li"});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_TRUE(Contains(again.out, "01-20041200000003 was confirmed already, at ")) << again.out;
  EXPECT_TRUE(Contains(again.out, " by admin: left as it is\n")) << again.out;
  EXPECT_TRUE(Contains(Volhost({"voucher", "01-20041200000003"}).out, record));

  // A voucher named outright is confirmed even if the carry-forward did not make it, which is
  // where this differs from --period.
  const auto named = Volhost({"confirm", "01", "20041200000001", "--user", "li"});
  EXPECT_EQ(named.out, "confirmed 01-20041200000001 by li\n") << named.err;

  // An unknown voucher gives 1. Naming neither a voucher nor a period, or both at once, gives 2.
  const struct {
    std::vector<std::string> args;
    int exitCode;
  } refusals[] = {{{"confirm", "01-20041200000099"}, 1},
                  {{"confirm"}, 2},
                  {{"confirm", "01-20041200000002", "--period", "200412"}, 2}};
  for (const auto& refusal : refusals) {
    const auto refused = Volhost(refusal.args);
    EXPECT_EQ(refused.exitCode, refusal.exitCode) << refused.err;
  }
  // Voucher 2 was named in the last refused line, so it must still be unconfirmed.
  EXPECT_TRUE(Contains(Volhost({"voucher", "01-20041200000002"}).out, unconfirmed));
  EXPECT_EQ(Volhost({"confirm", "--period", "200411"}).out, "no carry-forward voucher in 200411\n");
}

// A ledger that another tool made has none of the host's own tables: the commands that read
// the parameters say what makes them, setting them makes their table, and a run makes the
// table of its confirmations before it writes, so that it confirms what it made.
TEST_F(LedgerCommands, ALedgerWithoutTheHostsTablesGetsThemWhenFirstWritten) {
  auto sqlite = [&](const std::string& sql) {
    ASSERT_EQ(std::system(("sqlite3 '" + db + "' \"" + sql + "\"").c_str()), 0) << sql;
  };
  // The parameters are kept in a table of their own before HOSTPARAM is dropped, so that they can
  // be put back once the program has made the table anew.
  sqlite(
      "create table saved as select * from HOSTPARAM; drop table HOSTPARAM; drop table "
      "HOSTCONFIRM; drop table HOSTCLOSE");
  const std::string hint =
      "The ledger has no table HOSTPARAM, where volhost keeps the system "
      "parameters (a ledger made by another tool).";
  // The first element is spelled out as a vector so that the type of the braced list can be
  // deduced. The rows are commands that read the parameters in some way.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"params"},
        {"periods"},
        {"balances", "--period", "200412"},
        {"run", "VOLDA28", "--receive", "_Parent=CLI", "--receive", "_ParamValue1=20041231",
         "--headless"}}) {
    const auto refused = Volhost(args);
    // Only failure is asked for, not a particular status, as the commands differ; the hint is what
    // they share.
    EXPECT_NE(refused.exitCode, 0) << args[0];
    EXPECT_TRUE(Contains(refused.err, hint)) << refused.err;
  }
  // Month 13 is refused, and the next line checks that the attempt did not create the table on its
  // way.
  EXPECT_EQ(Volhost({"params", "7:CFA002=2004", "7:CFA003=13"}).exitCode, 2);
  EXPECT_TRUE(Contains(Volhost({"params"}).err, hint)) << "a refused setting makes no table";

  // The first accepted setting creates HOSTPARAM, holding at first just what was set here.
  const auto set = Volhost({"params", "7:CFA002=2004", "7:CFA003=12"});
  ASSERT_EQ(set.exitCode, 0) << set.err;
  // Restores the other parameters but leaves out the two keys set above, which would otherwise be
  // in the table twice.
  sqlite(
      "insert into HOSTPARAM select * from saved where not (PNODE = 7 and PKEY in ('CFA002', "
      "'CFA003'))");
  // HOSTCONFIRM is still missing at this point, so the confirmation shown below depends on the run
  // creating it first.
  const auto run = Volhost({"run", "VOLDA28", "--receive", "_Parent=CLI", "--receive",
                            "_ParamValue1=20041231", "--headless"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Contains(Volhost({"voucher", "01-20041200000003"}).out,
                       "确认 日期 20041231  用户 admin  模块 volda04  说明 -\n"));
  EXPECT_EQ(Volhost({"post", "--period", "200412"}).exitCode, 0);
  // The month is closed after its vouchers are posted, in a ledger whose HOSTCLOSE table was
  // dropped above.
  const auto closed = Volhost({"close", "--period", "200412"});
  EXPECT_EQ(closed.exitCode, 0) << closed.err;
}

TEST_F(LedgerCommands, ParametersAreShownAndSetAndUnknownKeysNeedForce) {
  const auto all = Volhost({"params"});
  EXPECT_EQ(all.exitCode, 0);
  EXPECT_TRUE(
      Contains(all.out, "\n7:CFA005=T              T：会计期间为自然月；F：按 KJSNAB 的期间\n"))
      << all.out;
  // Settings and queries may be mixed in one command and are answered in the order given; the last
  // key has no value and is only shown.
  const auto set = Volhost({"params", "7:CFA003=11", "1:ID=li", "7:CFA002"});
  EXPECT_EQ(set.exitCode, 0) << set.err;
  EXPECT_EQ(set.out, "7:CFA003=11\n1:ID=li\n7:CFA002=2004\n");

  // The first setting is valid and the second has a mistyped key. The command is refused as a
  // whole, so CFA003 must keep its 11.
  const auto refused = Volhost({"params", "7:CFA003=10", "7:CFA0005=F"});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_TRUE(Contains(refused.err, "(the nearest known one is 7:CFA005)")) << refused.err;
  EXPECT_TRUE(Contains(refused.err, "--force")) << refused.err;
  EXPECT_EQ(Volhost({"params", "7:CFA003"}).out, "7:CFA003=11\n") << "nothing was set";
  // With --force a key that nothing knows is stored, and the English listing below says that
  // nobody reads it.
  EXPECT_EQ(Volhost({"params", "--force", "9:OTHER=x"}).out, "9:OTHER=x\n");
  // The first line is the heading, compared whole to fix its wording and spacing.
  const auto english = Volhost({"params"}, {{"LANG", "en_US.UTF-8"}});
  EXPECT_EQ(english.out.substr(0, english.out.find('\n')), "PARAMETER=VALUE         MEANING");
  EXPECT_TRUE(
      Contains(english.out, "\n9:OTHER=x               read by neither volhost nor VOLDA28\n"))
      << english.out;
  // Asking for a key that has no value is a failure, status 1, not a wrong command line.
  EXPECT_EQ(Volhost({"params", "9:NONE"}).exitCode, 1);
}

// The trial balance of the demo before and after the carry-forward is posted, against the
// figures the ledger holds: the carry-forward's voucher, and what 6001 was credited.
TEST_F(LedgerCommands, TheTrialBalanceShowsTheCarryForwardOnceItIsPosted) {
  QJsonObject before;
  auto accounts = December(&before);
  ASSERT_TRUE(accounts.count("6001"));
  // A direction of -1 goes with an opening balance on the credit side.
  EXPECT_EQ(accounts["6001"]["direction"].toInt(), -1);
  EXPECT_EQ(accounts["6001"]["opening"].toObject()["credit"].toString(), "2010696.38");
  // These accounts must have a closing balance now, or finding them at zero after posting would
  // prove nothing.
  for (const char* carried : {"6001", "6011", "6401", "6603", "6711"})
    EXPECT_NE(accounts[carried]["closing"].toObject(),
              (QJsonObject{{"debit", "0"}, {"credit", "0"}}))
        << carried;

  ASSERT_EQ(Volhost({"run", "VOLDA28", "--receive", "_Parent=CLI", "--receive",
                     "_ParamValue1=20041231", "--headless"})
                .exitCode,
            0);
  // Read before posting, because afterwards the voucher is no longer among the unposted ones.
  const QString total = Vouchers({"--unposted"})[0].toObject()["debitTotal"].toString();
  QJsonObject unposted;
  December(&unposted);
  // The totals are compared whole, so an unposted voucher that leaked into any figure would be
  // caught.
  EXPECT_EQ(unposted, before) << "a voucher not posted yet does not count";

  ASSERT_EQ(Volhost({"post", "--period", "200412"}).exitCode, 0);
  QJsonObject after;
  const auto posted = December(&after);
  for (const auto& [code, account] : posted) {
    const QJsonObject closing = account["closing"].toObject();
    // Accounts starting with 6 are carried forward, except 6801 and 6901. So 6001 must close at
    // zero, while 6801 must close as it did before.
    const bool carried = code[0] == '6' && code != "6801" && code != "6901";
    if (carried) {
      EXPECT_EQ(closing, (QJsonObject{{"debit", "0"}, {"credit", "0"}})) << code;
    } else if (code[0] == '6') {
      EXPECT_EQ(closing, accounts[code]["closing"].toObject()) << code << " is not carried";
    }
  }
  EXPECT_TRUE(posted.count("4103") && posted.count("410302")) << "the profit accounts";
  // Gives how much one side of the period's totals grew through posting. The amounts are
  // subtracted as exact decimals, so the result can be compared as text.
  const auto grown = [&](const char* side) {
    const auto sum = [side](const QJsonObject& totals) {
      return host::Decimal::Parse(totals["period"].toObject()[side].toString().toStdString());
    };
    return (sum(after) - sum(before)).ToString();
  };
  // Posting one voucher must raise both sides by its total, no more and no less.
  EXPECT_EQ(grown("debit"), total.toStdString());
  EXPECT_EQ(grown("credit"), total.toStdString());

  // --account selects by the start of the code: 41 finds 4103 and 410302, the two profit accounts
  // seen above.
  const QJsonObject part = Json({"balances", "--period", "200412", "--account", "41", "--json"});
  EXPECT_EQ(part["accounts"].toArray().size(), 2);
  EXPECT_FALSE(part.contains("balanced")) << "a part of the accounts need not balance";
}

// The listings speak the reader's language, Chinese unless the environment chooses another,
// and show amounts in one format.
TEST_F(LedgerCommands, ListingsFollowTheLanguageWithOneAmountFormat) {
  // Only LANG is changed between the two runs of a case, so it alone accounts for the difference
  // in language.
  const std::map<std::string, std::string> english{{"LANG", "en_US.UTF-8"}};
  // Each case lists pieces of the output and not the whole of it, so column widths may change. The
  // amounts are the same in both lists, as the language must not affect their format.
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> chinese, inEnglish;
  } cases[] = {
      {{"vouchers"},
       {"凭证 ", "借方合计", "12,500.00", "已记账", "共 2 张凭证\n"},
       {"VOUCHER ", "DEBIT", "12,500.00", "posted", "\n2 vouchers\n"}},
      {{"voucher", "01-20041200000001"},
       {"凭证 01-20041200000001", "合计 借 12,500.00  贷 12,500.00", "分录 2 行", "确认 无"},
       {"Voucher 01-20041200000001", "Total Dr 12,500.00  Cr 12,500.00", "2 lines",
        "Confirmed: no"}},
      {{"balances", "--period", "200412", "--account", "1"},
       {"科目余额表  期间 200412  科目 1…\n", "期初余额", "科目名称", "共 3 个科目\n"},
       {"Trial balance, period 200412, accounts 1…\n", "Opening", "Name", "\n3 accounts\n"}},
      {{"balances", "--period", "200412"},
       {"\n合计  ", "试算平衡\n", "2,010,696.38"},
       {"\nTotal  ", "in balance\n", "2,010,696.38"}},
  };
  for (const auto& c : cases) {
    // Without a language in the arguments or an extra environment, the listing is expected in
    // Chinese.
    const auto zh = Volhost(c.args);
    const auto en = Volhost(c.args, english);
    EXPECT_EQ(zh.exitCode, 0) << zh.err;
    EXPECT_EQ(en.exitCode, 0) << en.err;
    for (const auto& part : c.chinese)
      EXPECT_TRUE(Contains(zh.out, part)) << part << "\n" << zh.out;
    for (const auto& part : c.inEnglish)
      EXPECT_TRUE(Contains(en.out, part)) << part << "\n" << en.out;
  }
}

TEST_F(LedgerCommands, TheTrialBalanceRefusesWhatItCannotShow) {
  // The period has no default, so leaving it out is refused as a wrong command line that names the
  // missing option.
  const auto none = Volhost({"balances"});
  EXPECT_EQ(none.exitCode, 2);
  EXPECT_TRUE(Contains(none.err, "--period")) << none.err;
  // With F the periods come from the table KJSNAB, so a month exists only if the table has it:
  // 200501 is refused here and 200412 is found.
  ASSERT_EQ(Volhost({"params", "7:CFA005=F"}).exitCode, 0);
  const auto missing = Volhost({"balances", "--period", "200501"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(Contains(missing.err, "no accounting period 200501")) << missing.err;
  EXPECT_EQ(Volhost({"balances", "--period", "200412"}).exitCode, 0) << "a period of KJSNAB";
}

}  // namespace
