/*
 * Holds the backends' forms in one constant table and selects among them by backend and exact
 * statement text, keeping table order as the order of preference.
 */
#include "data/Forms.h"

#include "data/PostgresForms.h"
#include "data/SqliteForms.h"

namespace data {

namespace {

// Every backend's forms; a backend that runs other texts adds its forms here.
constexpr StatementForm kForms[] = {
    kSqliteBalances,
    kSqliteNullBalances,
    kSqliteWorkLinesByKey,
    kSqliteWorkLinesByColumns,
    kPostgresDropWorkTableIfExists,
    kPostgresCreateWorkTable,
    kPostgresEmptyWorkTable,
    kPostgresDropWorkTable,
    kPostgresInsertWorkLine,
    kPostgresWorkLines,
    kPostgresBalances,
    kPostgresNullBalances,
    kPostgresBalancesWithoutProfitAccount,
    kPostgresMaxNumber,
};

}  // namespace

std::span<const StatementForm> DeclaredForms() { return kForms; }

// The pointers refer into `forms`, whose storage must outlive the result. One differing space in
// `statement` is enough to miss a form; without a match the vector is empty.
std::vector<const StatementForm*> FormsOf(std::span<const StatementForm> forms, Backend backend,
                                          std::string_view statement) {
  std::vector<const StatementForm*> found;
  for (const StatementForm& form : forms)
    if (form.backend == backend && statement == form.statement) found.push_back(&form);
  return found;
}

}  // namespace data
