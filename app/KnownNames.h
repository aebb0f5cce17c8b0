#pragma once
// The names that volhost and VOLDA28 read: system parameters by node and key, and the values a
// calling module passes. The help lists them; a name given on the command line that is none
// of them draws a warning naming the nearest.
#include <optional>
#include <string>
#include <vector>

namespace volhost {

struct KnownParameter {
  int node;
  const char* key;
  const char* meaning;         // for the help, in English as the help is
  const char* chineseMeaning;  // the same for a listing in Chinese
};

struct KnownReceivedValue {
  const char* name;
  const char* meaning;
};

const std::vector<KnownParameter>& KnownParameters();
const std::vector<KnownReceivedValue>& KnownReceivedValues();

bool IsKnownParameter(int node, const std::string& key);
bool IsKnownReceivedValue(const std::string& name);

// The candidate nearest to `name`, ignoring case (a name that differs only in case is the
// nearest of all); nothing when none is near enough to be a slip of the keyboard.
std::optional<std::string> NearestName(const std::string& name,
                                       const std::vector<std::string>& candidates);

// "NODE:KEY" of every known parameter, and the known received names.
std::vector<std::string> KnownParameterNames();
std::vector<std::string> KnownReceivedNames();

}  // namespace volhost
