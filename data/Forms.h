#pragma once
// What a backend runs instead of the general translation of a statement: a form of the
// statement, for its speed or its dialect, keyed by the exact text that the plug-in or the host
// sends, with what it takes to be true of the ledger. A backend runs the first of a statement's
// forms whose needs the open ledger meets, and the translation of the text as written when it
// meets none. No code recognises a statement by its shape; a backend brings its forms here.
#include <span>
#include <string_view>
#include <vector>

namespace data {

enum class Backend { Sqlite, Postgres };

// An index that a form's plan walks (by name: so no statistics can turn it to another), as
// the backend's ledger schema makes it. The ledger must hold an index of this name on this
// table made by this statement; or, for the index that the database makes for a table's primary
// key, "PRIMARY KEY (COLUMN)": of that one column, which it compares as stored.
struct FormIndex {
  const char* name;
  const char* table;
  const char* definition;
};

struct StatementForm {
  const char* name;  // for a reader and for errors
  Backend backend;
  // The text as the plug-in or the host sends it, byte for byte. A statement edited without
  // its form no longer finds it (tests/db/DeclaredFormsTest.cpp says so).
  const char* statement;
  // What the backend runs: its own dialect, with the statement's ":NAME" placeholders, each
  // one the value that the statement binds to that name.
  const char* text;
  // What the form takes to be true of the open ledger: the indexes it names, present as
  // declared; columns ("TABLE.COLUMN …") that compare their values as stored, byte by byte;
  // texts stored in UTF-8.
  std::span<const FormIndex* const> indexes = {};
  const char* bytewise = "";
  bool utf8 = false;
};

// Every declared form, those of one statement and backend in the order they are preferred.
std::span<const StatementForm> DeclaredForms();

// The forms of `statement` for `backend` among `forms`, the preferred first.
std::vector<const StatementForm*> FormsOf(std::span<const StatementForm> forms, Backend backend,
                                          std::string_view statement);

}  // namespace data
