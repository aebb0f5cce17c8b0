// volda_genledger: writes a synthetic ledger of a chosen size for the carry-forward benchmark.
#include <CLI/CLI.hpp>
#include <iostream>

#include "LedgerGenerator.h"

int main(int argc, char** argv) {
  CLI::App app{"volda_genledger: a synthetic ledger for the carry-forward benchmark"};
  std::string path;
  bench::LedgerShape shape;
  bool force = false;
  app.add_option("--db", path, "Ledger file to create")->required();
  // This is a budget for each year separately; the table holds about this many rows times --years.
  app.add_option("--rows", shape.rowsPerYear, "KJSNFA rows of each year")->capture_default_str();
  // With closed year 2023 and 3 years, the ledger covers 2021 to 2023.
  app.add_option("--years", shape.years, "Years held, the closed year last")->capture_default_str();
  app.add_option("--year", shape.closedYear, "The closed year")->capture_default_str();
  app.add_option("--balance-rows", shape.balanceRows,
                 "Account groups with a local balance in the closed year (a voucher takes 499)")
      ->capture_default_str();
  // The year's rows are split evenly: 1000 rows over 300 groups give the first 100 groups 4 rows
  // and the other 200 groups 3. This needs --balance-rows of at least 1, or the generator throws.
  app.add_flag("--few-groups", shape.fewGroups,
               "Every row of a year in one of the --balance-rows groups, many rows each");
  app.add_option("--seed", shape.seed, "Seed of the data")->capture_default_str();
  app.add_flag("--force", force, "Replace an existing file");
  // On --help or a bad option this macro returns from main, so no file is touched.
  CLI11_PARSE(app, argc, argv);
  try {
    // Shapes that cannot be built, such as zero rows or zero years, are rejected by an exception
    // before the file is created.
    const bench::LedgerSummary summary = bench::GenerateLedger(path, shape, force);
    std::cout << "ledger " << path << ": " << summary.rows << " KJSNFA rows, "
              << summary.closedYearRows << " in " << shape.closedYear << " (" << summary.groups
              << " account groups), " << summary.accounts << " accounts; carry forward on "
              << bench::TransferDate(shape) << std::endl;
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "error: " << error.what() << std::endl;
    return 1;
  }
}
