// The choice of a declared form on any texts: a statement, a form's text and an index's
// definition as a ledger made by another tool may hold it, separated by zero bytes. A form's
// placeholders are numbered as its statement's, and bound by appearance to the same values, or
// the form is refused with a database error;
// two definitions compare alike either way round; only a form of the very statement is ever
// chosen, whatever the ledger says of its needs.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "data/Forms.h"
#include "host/Errors.h"
#include "sql/DeclaredForms.h"
#include "sql/TsqlTokenizer.h"

namespace {

// A ledger that meets a need or not by the bits of one byte.
class Facts : public sqldb::LedgerFacts {
 public:
  explicit Facts(std::uint8_t bits) : bits_(bits) {}
  bool hasIndex(const data::FormIndex&) override { return bits_ & 1; }
  bool comparesBytewise(const std::string&, const std::string&) override { return bits_ & 2; }
  bool textsAreUtf8() override { return bits_ & 4; }

 private:
  std::uint8_t bits_;
};

std::vector<std::string> Parts(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0 && parts.size() < 3)
      parts.emplace_back();
    else
      parts.back() += static_cast<char>(data[i]);
  }
  parts.resize(3);
  return parts;
}

std::size_t PlaceholdersOf(const std::string& sql) {
  std::size_t count = 0;
  for (const sqldb::Token& token : sqldb::TokenizeTsql(sql))
    count += token.kind == sqldb::TokenKind::Param;
  return count;
}

// The numbers of the "?K" of a numbered text in order, which must name no other placeholder.
std::vector<std::size_t> Numbers(const std::string& text) {
  std::vector<std::size_t> numbers;
  const std::vector<sqldb::Token> tokens = sqldb::TokenizeTsql(text);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind == sqldb::TokenKind::Param) __builtin_trap();
    if (tokens[i].isOp("?")) {
      if (i + 1 == tokens.size() || tokens[i + 1].kind != sqldb::TokenKind::Number ||
          tokens[i + 1].spaceBefore)
        __builtin_trap();
      numbers.push_back(std::stoul(tokens[i + 1].value));
    }
  }
  return numbers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::vector<std::string> parts = Parts(data + 1, size - 1);
  const std::string& statement = parts[0];
  const std::string& text = parts[1];
  const std::string& definition = parts[2];

  const data::StatementForm form{"fuzzed", data::Backend::Sqlite, statement.c_str(), text.c_str()};
  try {
    const std::string numbered = sqldb::NumberedFormText(form);
    // Every value of the statement, and no other, has its number; a backend that binds by
    // appearance binds the same values in the same order.
    const std::vector<std::size_t> numbers = Numbers(numbered);
    const std::set<std::size_t> distinct(numbers.begin(), numbers.end());
    const std::size_t count = PlaceholdersOf(statement);
    if (distinct.size() != count ||
        (count && (*distinct.begin() != 1 || *distinct.rbegin() != count)))
      __builtin_trap();
    const std::vector<std::size_t> places = sqldb::FormPlaceholderPlaces(form);
    if (places.size() != numbers.size()) __builtin_trap();
    for (std::size_t i = 0; i < places.size(); ++i)
      if (places[i] + 1 != numbers[i]) __builtin_trap();
  } catch (const host::DbError&) {
    // A form that does not bind its statement's values, or a text that does not tokenize.
  }

  try {
    const bool same = sqldb::SameTokens(definition, text);
    if (same != sqldb::SameTokens(text, definition)) __builtin_trap();
    if (!sqldb::SameTokens(definition, definition)) __builtin_trap();
    if (const auto column = sqldb::PrimaryKeyColumn(definition); column && column->empty())
      __builtin_trap();
  } catch (const host::DbError&) {
  }

  // Whatever the ledger says, only a form of this very statement is chosen, and it binds.
  Facts facts(data[0]);
  const data::Backend backend = data[0] & 8 ? data::Backend::Postgres : data::Backend::Sqlite;
  try {
    const auto chosen = sqldb::ChooseForm(data::DeclaredForms(), backend, statement, facts);
    if (chosen) {
      bool found = false;
      for (const data::StatementForm& declared : data::DeclaredForms())
        found |= declared.backend == backend && statement == declared.statement &&
                 *chosen == sqldb::NumberedFormText(declared);
      if (!found) __builtin_trap();
    }
  } catch (const host::DbError&) {
    __builtin_trap();  // the declared forms bind their statements
  }
  return 0;
}
