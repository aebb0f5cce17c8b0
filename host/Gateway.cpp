/*
 * Gives backends that do not override savepoint, rollbackTo and release a DbError from each of
 * them, and checks a name before it enters savepoint SQL.
 */
#include "host/Gateway.h"

#include "host/Errors.h"

namespace host {

namespace {

[[noreturn]] void NoSavepoints() { throw DbError("This database connection keeps no savepoints"); }

}  // namespace

void Gateway::savepoint(const std::string&) { NoSavepoints(); }
void Gateway::rollbackTo(const std::string&) { NoSavepoints(); }
void Gateway::release(const std::string&) { NoSavepoints(); }

const std::string& SavepointName(const std::string& name) {
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  // An empty name fails here before name[0] is read; "sp_1" passes, "1sp" and "a b" do not.
  bool plain = !name.empty() && letter(name[0]);
  for (const char c : name) plain = plain && (letter(c) || (c >= '0' && c <= '9') || c == '_');
  if (!plain) throw DbError("'" + name + "' is no savepoint name");
  return name;
}

}  // namespace host
