/*
 * Finds the declared form that can replace a statement on the open ledger and rewrites its named
 * placeholders as numbered ones. Candidates for the backend and statement are tried in turn, and
 * the first whose needs are all met wins. The numbered text and the list of places both come from
 * one check of the form's placeholders against its statement's, so they agree with each other and
 * fail alike. The remaining helpers read or compare SQL by its tokens, not its characters.
 */
#include "sql/DeclaredForms.h"

#include <vector>

#include "host/Errors.h"
#include "sql/TsqlTokenizer.h"

namespace sqldb {

namespace {

// "TABLE.COLUMN TABLE.COLUMN …" as pairs; the table may begin with '#'.
std::vector<std::pair<std::string, std::string>> Columns(const char* list) {
  std::vector<std::pair<std::string, std::string>> out;
  // A null list means no columns, just as an empty one does.
  const std::string text = list ? list : "";
  std::size_t at = 0;
  while (at < text.size()) {
    // The last item has no blank after it; the minimum turns "not found" into the end of the text.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string item = text.substr(at, end - at);
    // Splitting at the last dot keeps earlier dots in the table: "A.B.C" is column C of table A.B.
    const std::size_t dot = item.rfind('.');
    if (!item.empty()) {
      if (dot == std::string::npos || dot == 0 || dot + 1 == item.size())
        throw host::DbError("A declared form names a column as TABLE.COLUMN, not '" + item + "'");
      out.emplace_back(item.substr(0, dot), item.substr(dot + 1));
    }
    // Steps over the blank, or past the end after the last item, which stops the loop. Doubled
    // blanks yield empty items, which are skipped above.
    at = end + 1;
  }
  return out;
}

// A name's index here is its place, and upper case makes the later lookup ignore case.
std::vector<std::string> PlaceholderNames(const std::vector<Token>& tokens) {
  std::vector<std::string> names;
  for (const Token& token : tokens)
    if (token.kind == TokenKind::Param) names.push_back(Upper(token.value));
  return names;
}

}  // namespace

// A form that declares no needs passes on any ledger. A malformed column list raises an error
// instead of counting as an unmet need.
bool MeetsNeeds(const data::StatementForm& form, LedgerFacts& facts) {
  if (form.utf8 && !facts.textsAreUtf8()) return false;
  for (const data::FormIndex* index : form.indexes)
    if (!facts.hasIndex(*index)) return false;
  for (const auto& [table, column] : Columns(form.bytewise))
    if (!facts.comparesBytewise(table, column)) return false;
  return true;
}

namespace {

// The placeholders of the form's text, each with where its value is among its statement's.
struct FormPlaceholder {
  std::size_t offset, length, place;
};

std::vector<FormPlaceholder> FormPlaceholders(const data::StatementForm& form) {
  const std::vector<std::string> names = PlaceholderNames(TokenizeTsql(form.statement));
  auto fail = [&form](const std::string& why) {
    throw host::DbError("The declared form '" + std::string(form.name) + "' " + why);
  };
  // The lookup below stops at the first match, so the second of two equal names could never be
  // reached.
  for (std::size_t i = 0; i < names.size(); ++i)
    for (std::size_t k = i + 1; k < names.size(); ++k)
      if (names[i] == names[k]) fail("is of a statement that names :" + names[i] + " twice");
  std::vector<bool> used(names.size(), false);
  std::vector<FormPlaceholder> out;
  for (const Token& token : TokenizeTsql(form.text)) {
    // A backend may take '?', '@name' or '$name' for values too, which the statement would not
    // bind.
    if (token.isOp("?") || token.isOp("$") || token.kind == TokenKind::Variable)
      fail("binds a value as " + token.text + ", not by one of its statement's names");
    if (token.kind != TokenKind::Param) continue;
    std::size_t place = 0;
    while (place < names.size() && names[place] != Upper(token.value)) ++place;
    if (place == names.size()) fail("names :" + token.value + ", which its statement lacks");
    // The form may use one name several times; each use gets the same place.
    used[place] = true;
    out.push_back({token.offset, token.text.size(), place});
  }
  // Together with the lookup above, this makes the form use exactly the names of its statement, in
  // whatever order.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (!used[i]) fail("leaves out :" + names[i]);
  return out;
}

}  // namespace

// For a statement that names :A then :B, the form text "Y = :B AND X = :A" becomes "Y = ?2 AND X =
// ?1". Placeholders arrive in text order, so one pass copies the stretches between them unchanged.
std::string NumberedFormText(const data::StatementForm& form) {
  const std::string text = form.text;
  std::string out;
  std::size_t copied = 0;
  for (const FormPlaceholder& p : FormPlaceholders(form)) {
    out += text.substr(copied, p.offset - copied) + "?" + std::to_string(p.place + 1);
    copied = p.offset + p.length;
  }
  return out + text.substr(copied);
}

// The same example gives 1, 0: places count from 0 here, but from 1 in the numbered text.
std::vector<std::size_t> FormPlaceholderPlaces(const data::StatementForm& form) {
  std::vector<std::size_t> places;
  for (const FormPlaceholder& p : FormPlaceholders(form)) places.push_back(p.place);
  return places;
}

const data::StatementForm* ChooseDeclaredForm(std::span<const data::StatementForm> forms,
                                              data::Backend backend, const std::string& statement,
                                              LedgerFacts& facts) {
  for (const data::StatementForm* form : data::FormsOf(forms, backend, statement))
    if (MeetsNeeds(*form, facts)) return form;
  return nullptr;
}

// The placeholders are checked only once a form is chosen, so a faulty one raises an error here
// and the next candidate is not tried.
std::optional<std::string> ChooseForm(std::span<const data::StatementForm> forms,
                                      data::Backend backend, const std::string& statement,
                                      LedgerFacts& facts) {
  if (const data::StatementForm* form = ChooseDeclaredForm(forms, backend, statement, facts))
    return NumberedFormText(*form);
  return std::nullopt;
}

// Exactly five tokens are accepted, so a key over two columns, "PRIMARY KEY (A, B)" with seven,
// gives nullopt as well.
std::optional<std::string> PrimaryKeyColumn(const std::string& definition) {
  const std::vector<Token> tokens = TokenizeTsql(definition);
  if (tokens.size() != 5 || !tokens[0].isWord("PRIMARY") || !tokens[1].isWord("KEY") ||
      !tokens[2].isOp("(") || !NameAt(tokens, 3) || !tokens[4].isOp(")"))
    return std::nullopt;
  return tokens[3].value;
}

bool SameTokens(const std::string& a, const std::string& b) {
  const std::vector<Token> left = TokenizeTsql(a), right = TokenizeTsql(b);
  if (left.size() != right.size()) return false;
  for (std::size_t i = 0; i < left.size(); ++i) {
    const Token &l = left[i], &r = right[i];
    if (l.kind != r.kind) return false;
    // Only words ignore case; any other token, such as a string literal, must match exactly in its
    // value.
    if (l.kind == TokenKind::Word ? Upper(l.value) != Upper(r.value) : l.value != r.value)
      return false;
  }
  return true;
}

}  // namespace sqldb
