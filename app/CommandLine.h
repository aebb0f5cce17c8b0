#pragma once
// Settings given on the volhost command line and how their texts are read.
#include <optional>
#include <string>
#include <vector>

namespace volhost {

struct ParameterSetting {
  int node = 0;
  std::string key;
  std::string value;
};

struct ReceivedValue {
  std::string name;
  std::string value;
};

// "NODE:KEY=VALUE" (the value may be empty); nothing when the text is not of that form.
std::optional<ParameterSetting> ParseParameterSetting(const std::string& text);
// "NAME=VALUE" (the value may be empty); nothing when the text is not of that form.
std::optional<ReceivedValue> ParseReceivedValue(const std::string& text);

// Where the ledger is: a SQLite file (--db FILE) or a database reached through ODBC
// (--odbc "CONNECTION STRING" or a data source name).
struct LedgerLocation {
  std::string file;
  std::string odbc;
  std::string passwordFile;  // --odbc-password-file: the password on its first line
};

// What `volhost run` was asked to do.
struct RunRequest {
  std::string module;
  LedgerLocation ledger;
  std::string user;  // empty: HOSTPARAM's
  bool userGiven = false;
  std::vector<ParameterSetting> parameters;
  std::vector<ReceivedValue> received;
  std::string text;  // the plug-in's parameter text
  bool headless = false;
  bool json = false;    // the outcome as one JSON object on standard output
  bool once = false;    // refuse a month carried forward already
  bool dryRun = false;  // everything, then rolled back
};

}  // namespace volhost
