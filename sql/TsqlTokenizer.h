#pragma once
// Splits a T-SQL text into tokens: names, literals, placeholders and operators. Comments and
// whitespace are not tokens; each token remembers whether blank space came before it, so that
// a translated text can be put together again with its spacing.
#include <string>
#include <vector>

#include "host/Export.h"

namespace sqldb {

enum class TokenKind {
  Word,         // identifier or keyword: NDA001, select
  QuotedName,   // "name"
  BracketName,  // [name]
  String,       // 'text' ('' inside is one quote)
  NString,      // N'text'
  Number,       // 12, 1.5, .5, 1e3, 0x1F
  Param,        // :NAME
  TempName,     // #name (local) or ##name (global)
  Variable,     // @name or @@name
  Operator,     // ( ) , . ; = <> <= >= != + - * / % || += and other punctuation
};

struct Token {
  TokenKind kind = TokenKind::Word;
  std::string text;   // as written in the source
  std::string value;  // a name without delimiters, a literal's content, a placeholder's name
  bool spaceBefore = false;
  std::size_t offset = 0;  // byte offset in the source

  bool isWord(const char* upperWord) const;  // a Word equal to `upperWord`, ignoring case
  bool isOp(const char* op) const { return kind == TokenKind::Operator && text == op; }
};

// Raises host::DbError for an unterminated literal, name or comment.
VOLHOST_API std::vector<Token> TokenizeTsql(const std::string& sql);

// Tests of the token at `i` that are false past the end of `tokens`.
inline bool OpAt(const std::vector<Token>& tokens, std::size_t i, const char* op) {
  return i < tokens.size() && tokens[i].isOp(op);
}
inline bool WordAt(const std::vector<Token>& tokens, std::size_t i, const char* upperWord) {
  return i < tokens.size() && tokens[i].isWord(upperWord);
}
// A name: a word (keyword or identifier) or a "quoted name".
inline bool NameAt(const std::vector<Token>& tokens, std::size_t i) {
  return i < tokens.size() &&
         (tokens[i].kind == TokenKind::Word || tokens[i].kind == TokenKind::QuotedName);
}

// The text with ASCII letters in upper case (keywords and names compare this way).
VOLHOST_API std::string Upper(const std::string& text);

}  // namespace sqldb
