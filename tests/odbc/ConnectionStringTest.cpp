// Connection strings: passwords masked wherever they stand and however they are written, and a
// separate password joined so that the driver reads it whole.
#include <gtest/gtest.h>

#include "sql/OdbcConnectionString.h"

namespace odbctest {
namespace {

using sqldb::HasPassword;
using sqldb::MaskPasswords;
using sqldb::NormalizeConnectionString;
using sqldb::WithPassword;

struct MaskCase {
  const char* text;
  const char* masked;
  bool hasPassword;
};

class Masking : public ::testing::TestWithParam<MaskCase> {};

TEST_P(Masking, HidesEveryPasswordAndKeepsTheRest) {
  const MaskCase& c = GetParam();
  EXPECT_EQ(MaskPasswords(c.text), c.masked);
  EXPECT_EQ(HasPassword(c.text), c.hasPassword);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Masking,
    ::testing::Values(
        MaskCase{"DRIVER=x;SERVER=s;UID=sa;PWD=s3cr3t", "DRIVER=x;SERVER=s;UID=sa;PWD=***", true},
        MaskCase{"pwd=s3cr3t;UID=sa", "pwd=***;UID=sa", true},
        MaskCase{" Password = s3cr3t ;DSN=x", " Password =***;DSN=x", true},
        // A braced value holds ';' and a doubled '}' as part of the password.
        MaskCase{"UID=sa;PWD={a;b}}c};DATABASE=d", "UID=sa;PWD=***;DATABASE=d", true},
        // A brace that never closes: everything after it may be the password.
        MaskCase{"PWD={a;UID=b", "PWD=***", true},
        MaskCase{"PWD=one;X=1;PASSWORD=two", "PWD=***;X=1;PASSWORD=***", true},
        // Keys that only contain the word are not passwords.
        MaskCase{"PWDX=keep;OLDPWD=keep", "PWDX=keep;OLDPWD=keep", false},
        MaskCase{"DSN=ledger", "DSN=ledger", false}, MaskCase{"", "", false},
        // In a driver's message the value is masked up to the next ';'.
        MaskCase{"Data source PWD=xyz not found; retry", "Data source PWD=***; retry", true}));

TEST(ConnectionString, ABareNameIsADataSource) {
  EXPECT_EQ(NormalizeConnectionString("ledger"), "DSN=ledger");
  EXPECT_EQ(NormalizeConnectionString("DSN=ledger;UID=sa"), "DSN=ledger;UID=sa");
}

TEST(ConnectionString, AnAttributesValueReadsWithoutItsBraces) {
  using sqldb::AttributeValue;
  EXPECT_EQ(AttributeValue("DSN=x;driver = {PostgreSQL ANSI} ;UID=sa", "DRIVER"),
            "PostgreSQL ANSI");
  EXPECT_EQ(AttributeValue("DRIVER={a;b}}c};UID=sa", "Driver"), "a;b}c");
  EXPECT_EQ(AttributeValue("DSN=x;UID=", "UID"), "");
  EXPECT_EQ(AttributeValue("DSN=x", "UID"), std::nullopt);
  EXPECT_EQ(AttributeValue("DSN=a;DSN=b", "DSN"), "a");
}

TEST(ConnectionString, ASeparatePasswordJoinsBraced) {
  EXPECT_EQ(WithPassword("DSN=x;UID=sa;", "s3cr3t"), "DSN=x;UID=sa;PWD={s3cr3t}");
  EXPECT_EQ(WithPassword("DSN=x", "a;b}c"), "DSN=x;PWD={a;b}}c}");
  // What was joined reads back as one password and masks whole.
  EXPECT_EQ(MaskPasswords(WithPassword("DSN=x", "a;b}c=d")), "DSN=x;PWD=***");
}

}  // namespace
}  // namespace odbctest
