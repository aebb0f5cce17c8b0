#pragma once
// Which declared form of a statement (data/Forms.h) a connection runs: the first of them whose
// needs the open ledger meets. Every backend asks the same questions of its ledger; how it
// answers them is its own.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/Forms.h"
#include "host/Export.h"

namespace sqldb {

// What the open ledger says, for the needs of a form.
class LedgerFacts {
 public:
  virtual ~LedgerFacts() = default;
  // The ledger holds the index as it is declared.
  virtual bool hasIndex(const data::FormIndex& index) = 0;
  // The column compares its values as stored, byte by byte.
  virtual bool comparesBytewise(const std::string& table, const std::string& column) = 0;
  virtual bool textsAreUtf8() = 0;
};

// Whether the ledger meets every need of `form`.
VOLHOST_API bool MeetsNeeds(const data::StatementForm& form, LedgerFacts& facts);

// The text of `form` with each ":NAME" as "?K", K the place of NAME among the placeholders of
// the statement, so that it binds the statement's values. Raises host::DbError when the form
// names a placeholder that the statement lacks or leaves one out, binds a value otherwise than
// by a name (SQLite's "?", "@name", "$name"), or the statement names one twice.
VOLHOST_API std::string NumberedFormText(const data::StatementForm& form);

// For each placeholder of the text of `form`, in order, the place (from 0) among the
// placeholders of its statement of the value it binds. Raises as NumberedFormText does.
VOLHOST_API std::vector<std::size_t> FormPlaceholderPlaces(const data::StatementForm& form);

// The first form of `statement` for `backend` among `forms` whose needs the ledger of `facts`
// meets; nullptr when none has them, and the general translation runs.
VOLHOST_API const data::StatementForm* ChooseDeclaredForm(
    std::span<const data::StatementForm> forms, data::Backend backend, const std::string& statement,
    LedgerFacts& facts);

// What `backend` runs for `statement` among `forms` on the ledger of `facts`: the numbered text
// of the first form whose needs hold; nullopt when none has them, and the general translation
// runs.
VOLHOST_API std::optional<std::string> ChooseForm(std::span<const data::StatementForm> forms,
                                                  data::Backend backend,
                                                  const std::string& statement, LedgerFacts& facts);

// The column of a declared key index, "PRIMARY KEY (COLUMN)"; nullopt for a CREATE INDEX.
VOLHOST_API std::optional<std::string> PrimaryKeyColumn(const std::string& definition);

// Whether two statements are the same tokens: words compare without case, and spacing and
// comments do not count.
VOLHOST_API bool SameTokens(const std::string& a, const std::string& b);

}  // namespace sqldb
