/*
 * Checks how SQL text is cut into tokens, each with a kind, its source text, a value and a flag
 * for blanks before it. A table of single tokens covers kinds and values; the other tests cover
 * separation, placeholders beside operators and the error for text left open.
 */
#include <gtest/gtest.h>

#include "host/Errors.h"
#include "sql/TsqlTokenizer.h"

namespace dbtest {
namespace {

using sqldb::TokenizeTsql;
using K = sqldb::TokenKind;

// The source must yield exactly one token; value is what remains once quotes, brackets, prefix or
// colon are removed and doubled closing marks are made single.
struct TokenCase {
  const char* sql;
  K kind;             // of the only token
  const char* value;  // its value
};

class OneToken : public ::testing::TestWithParam<TokenCase> {};

TEST_P(OneToken, ReadsKindAndValue) {
  auto tokens = TokenizeTsql(GetParam().sql);
  ASSERT_EQ(tokens.size(), 1u) << GetParam().sql;
  EXPECT_EQ(tokens[0].kind, GetParam().kind) << GetParam().sql;
  EXPECT_EQ(tokens[0].value, GetParam().value) << GetParam().sql;
  // The text keeps the source as written, so 'it''s' stays whole here while its value is it's.
  EXPECT_EQ(tokens[0].text, GetParam().sql);
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, OneToken,
    ::testing::Values(
        TokenCase{"NDA001", K::Word, "NDA001"},
        TokenCase{"期间损益", K::Word, "期间损益"},  // UTF-8 letters are name bytes
        TokenCase{"'it''s'", K::String, "it's"}, TokenCase{"''", K::String, ""},
        TokenCase{"'a -- b /* c'", K::String, "a -- b /* c"},
        TokenCase{"N'[dbo].[#T]'", K::NString, "[dbo].[#T]"},
        TokenCase{"n'x''y'", K::NString, "x'y"}, TokenCase{"[a]]b]", K::BracketName, "a]b"},
        TokenCase{"\"q\"\"n\"", K::QuotedName, "q\"n"}, TokenCase{"1.5e3", K::Number, "1.5e3"},
        TokenCase{".5", K::Number, ".5"}, TokenCase{"0x1F", K::Number, "0x1F"},
        TokenCase{":NDA001", K::Param, "NDA001"}, TokenCase{"#TMPNDB", K::TempName, "#TMPNDB"},
        TokenCase{"##G", K::TempName, "##G"}, TokenCase{"@@ROWCOUNT", K::Variable, "@@ROWCOUNT"},
        TokenCase{"<>", K::Operator, "<>"}, TokenCase{"+=", K::Operator, "+="}));

TEST(Tokenizer, CommentsAndBlanksOnlySeparate) {
  // Block comments nest: the first closing mark ends only the inner comment, so the 2 still
  // belongs to the outer one and yields no token.
  auto tokens = TokenizeTsql("a--x\n+/* 1 /* nested */ 2 */b c");
  ASSERT_EQ(tokens.size(), 4u);
  EXPECT_EQ(tokens[0].text, "a");
  EXPECT_FALSE(tokens[0].spaceBefore);
  EXPECT_EQ(tokens[1].text, "+");
  EXPECT_TRUE(tokens[1].spaceBefore);  // a comment counts as a blank
  EXPECT_EQ(tokens[2].text, "b");
  EXPECT_TRUE(tokens[2].spaceBefore);
  EXPECT_EQ(tokens[3].text, "c");
}

TEST(Tokenizer, PlaceholderNextToOperators) {
  auto tokens = TokenizeTsql("NUA001=:NUA001,'x:y'");
  ASSERT_EQ(tokens.size(), 5u);
  EXPECT_EQ(tokens[2].kind, K::Param);
  EXPECT_EQ(tokens[2].value, "NUA001");
  EXPECT_EQ(tokens[4].kind, K::String);  // no placeholder inside a literal
}

TEST(Tokenizer, UnterminatedTextsAreSyntaxErrors) {
  // In N'a'' the last two quotes stand for one quote inside the literal, so nothing closes it. In
  // the last text the single closing mark ends the inner comment only.
  for (const char* sql :
       {"select 'abc", "select N'a''", "select [x", "select \"x", "a /* b /* c */"}) {
    // The first matching handler wins, so the one for UnsupportedSqlError has to stay ahead of the
    // one for DbError.
    try {
      TokenizeTsql(sql);
      ADD_FAILURE() << "no error for " << sql;
    } catch (const host::UnsupportedSqlError&) {
      ADD_FAILURE() << "a syntax error is not an unsupported construct: " << sql;
    } catch (const host::DbError& e) {
      // 42000 is the SQLSTATE for a syntax error or access violation.
      EXPECT_EQ(e.state(), "42000") << sql;
    }
  }
}

}  // namespace
}  // namespace dbtest
