/*
 * Turns a T-SQL text into a flat token list in one left-to-right pass, and offers keyword and
 * upper-case helpers for working with it. Whitespace and comments yield no token of their own;
 * they only set a flag that the next token takes as spaceBefore. Each token keeps its raw spelling
 * in text and its decoded content in value, so quotes, brackets and the colon of a parameter are
 * gone from value but not from text. A quoted run or block comment that reaches the end of the
 * text raises host::DbError.
 */
#include "sql/TsqlTokenizer.h"

#include <cctype>

#include "host/Errors.h"

namespace sqldb {

namespace {

// Every byte from 0x80 up counts as a letter, so a multi-byte UTF-8 character stays whole inside a
// name without being decoded.
bool IsNameStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
// T-SQL lets names go on with digits, $, # and @ (bytes of UTF-8 letters included).
bool IsNamePart(unsigned char c) {
  return IsNameStart(c) || std::isdigit(c) || c == '$' || c == '#' || c == '@';
}
bool IsDigit(unsigned char c) { return std::isdigit(c) != 0; }

[[noreturn]] void Unterminated(const char* what, std::size_t offset) {
  throw host::DbError(std::string("Incorrect syntax: unterminated ") + what + " at offset " +
                          std::to_string(offset),
                      "42000");
}

// Operators of two characters, longest match first.
const char* const kTwoCharOperators[] = {"<>", "<=", ">=", "!=", "!<", "!>", "||", "+=", "-=",
                                         "*=", "/=", "%=", "&=", "|=", "^=", "::", "=="};

}  // namespace

// Only plain words match, so the bracketed name [select] is not taken for the keyword. The
// argument must be in upper case, because only the token's side is folded. The final length test
// rejects longer words: SELECTED agrees with SELECT for six letters, but six is not its size.
bool Token::isWord(const char* upperWord) const {
  if (kind != TokenKind::Word) return false;
  std::size_t i = 0;
  for (; upperWord[i] != '\0'; ++i) {
    if (i >= text.size() || std::toupper(static_cast<unsigned char>(text[i])) !=
                                static_cast<unsigned char>(upperWord[i]))
      return false;
  }
  return i == text.size();
}

std::vector<Token> TokenizeTsql(const std::string& sql) {
  std::vector<Token> tokens;
  const std::size_t n = sql.size();
  std::size_t i = 0;
  bool space = false;
  // Gives 0 past the end, which fits no character class or operator, so the lookaheads below need
  // no bounds check of their own.
  auto at = [&](std::size_t k) -> unsigned char {
    return k < n ? static_cast<unsigned char>(sql[k]) : 0;
  };
  // Reads a quoted run closed by `close`, a doubled `close` standing for one.
  auto readQuoted = [&](std::size_t start, char close, const char* what, std::string& value) {
    std::size_t k = start;
    while (true) {
      if (k >= n) Unterminated(what, start);
      if (sql[k] == close) {
        if (at(k + 1) == static_cast<unsigned char>(close)) {
          value += close;
          k += 2;
          continue;
        }
        return k + 1;
      }
      value += sql[k++];
    }
  };

  while (i < n) {
    unsigned char c = at(i);
    if (std::isspace(c)) {
      space = true;
      ++i;
      continue;
    }
    if (c == '-' && at(i + 1) == '-') {
      while (i < n && sql[i] != '\n') ++i;
      space = true;
      continue;
    }
    if (c == '/' && at(i + 1) == '*') {
      // T-SQL block comments nest.
      std::size_t start = i;
      int depth = 0;
      do {
        if (i >= n) Unterminated("comment", start);
        if (sql[i] == '/' && at(i + 1) == '*') {
          ++depth;
          i += 2;
        } else if (sql[i] == '*' && at(i + 1) == '/') {
          --depth;
          i += 2;
        } else {
          ++i;
        }
      } while (depth > 0);
      space = true;
      continue;
    }

    Token t;
    t.offset = i;
    t.spaceBefore = space;
    space = false;
    std::size_t end = i + 1;
    // Must come before the name test, which would otherwise take the N as a word and leave the
    // string as a separate token.
    if ((c == 'N' || c == 'n') && at(i + 1) == '\'') {
      t.kind = TokenKind::NString;
      end = readQuoted(i + 2, '\'', "string", t.value);
    } else if (IsNameStart(c)) {
      t.kind = TokenKind::Word;
      while (end < n && IsNamePart(at(end))) ++end;
      t.value = sql.substr(i, end - i);
    } else if (c == '\'') {
      t.kind = TokenKind::String;
      end = readQuoted(i + 1, '\'', "string", t.value);
    } else if (c == '"') {
      t.kind = TokenKind::QuotedName;
      end = readQuoted(i + 1, '"', "quoted name", t.value);
    } else if (c == '[') {
      t.kind = TokenKind::BracketName;
      end = readQuoted(i + 1, ']', "bracketed name", t.value);
    } else if (IsDigit(c) || (c == '.' && IsDigit(at(i + 1)))) {
      t.kind = TokenKind::Number;
      if (c == '0' && (at(i + 1) == 'x' || at(i + 1) == 'X')) {
        end = i + 2;
        while (end < n && std::isxdigit(at(end))) ++end;
      } else {
        end = i;
        while (end < n && IsDigit(at(end))) ++end;
        if (at(end) == '.') {
          ++end;
          while (end < n && IsDigit(at(end))) ++end;
        }
        // An exponent is taken only when a digit follows it, after an optional sign: 1.5e-3 is one
        // number, while 1e is the number 1 and then the word e.
        if ((at(end) == 'e' || at(end) == 'E') &&
            (IsDigit(at(end + 1)) ||
             ((at(end + 1) == '+' || at(end + 1) == '-') && IsDigit(at(end + 2))))) {
          end += 2;
          while (end < n && IsDigit(at(end))) ++end;
        }
      }
      t.value = sql.substr(i, end - i);
    } else if (c == ':' && IsNameStart(at(i + 1))) {
      t.kind = TokenKind::Param;
      end = i + 1;
      while (end < n && IsNamePart(at(end))) ++end;
      t.value = sql.substr(i + 1, end - i - 1);
    } else if (c == '#' || c == '@') {
      t.kind = c == '#' ? TokenKind::TempName : TokenKind::Variable;
      end = i + 1;
      // Accepts a doubled prefix, as in ##T or @@ROWCOUNT. Unlike a parameter's colon, the prefix
      // stays in value.
      if (at(end) == c) ++end;
      while (end < n && IsNamePart(at(end))) ++end;
      t.value = sql.substr(i, end - i);
    } else {
      // Any character not claimed above becomes a one-character operator unless a pair matches, so
      // the loop always moves forward.
      t.kind = TokenKind::Operator;
      for (const char* op : kTwoCharOperators) {
        if (c == static_cast<unsigned char>(op[0]) &&
            at(i + 1) == static_cast<unsigned char>(op[1])) {
          end = i + 2;
          break;
        }
      }
      t.value = sql.substr(i, end - i);
    }
    t.text = sql.substr(i, end - i);
    tokens.push_back(std::move(t));
    i = end;
  }
  return tokens;
}

std::string Upper(const std::string& text) {
  std::string out = text;
  for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace sqldb
