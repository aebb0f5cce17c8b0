#pragma once
// The names that volhost and VOLDA28 read: system parameters by node and key, each with what
// it can hold, and the values a calling module passes. The help lists them; a name given on
// the command line that is none of them draws a warning naming the nearest, and a value that
// a known key cannot hold is refused.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace volhost {

// What a rule may ask of the ledger beside the value it checks. Either answer is nothing
// when it is not known (no ledger at hand, or no such row).
struct ParameterContext {
  // The value that a parameter has once the command's settings are made.
  std::function<std::optional<std::string>(int node, const std::string& key)> value;
  // Whether the ledger's period table (KJSNAB) has that year and period.
  std::function<std::optional<bool>(const std::string& year, const std::string& period)> hasPeriod;
};

struct KnownParameter {
  int node;
  const char* key;
  const char* meaning;         // for the help, in English as the help is
  const char* chineseMeaning;  // the same for a listing in Chinese
  // What the key holds, as a sentence that follows its name ("7:CFA002 is …"), when `value`
  // is not such a value; empty when it is.
  std::string (*refuse)(const std::string& value, const ParameterContext& context);
  // The keys of the same node whose values the rule reads: setting one of them checks this
  // key again.
  std::vector<std::string> reads;
  std::string Name() const { return std::to_string(node) + ":" + key; }
};

struct KnownReceivedValue {
  const char* name;
  const char* meaning;
};

const std::vector<KnownParameter>& KnownParameters();
const std::vector<KnownReceivedValue>& KnownReceivedValues();

// The known parameter of that node and key; nullptr when there is none.
const KnownParameter* FindKnownParameter(int node, const std::string& key);
bool IsKnownParameter(int node, const std::string& key);
bool IsKnownReceivedValue(const std::string& name);

// Why the parameter cannot hold `value`: "7:CFA002 is the open year: four digits (2004), not
// '20O4'"; empty when it can, or when the key is none that volhost or VOLDA28 reads.
std::string RefusedParameterValue(int node, const std::string& key, const std::string& value,
                                  const ParameterContext& context = {});

// The candidate nearest to `name`, ignoring case (a name that differs only in case is the
// nearest of all); nothing when none is near enough to be a slip of the keyboard.
std::optional<std::string> NearestName(const std::string& name,
                                       const std::vector<std::string>& candidates);

// "NODE:KEY" of every known parameter, and the known received names.
std::vector<std::string> KnownParameterNames();
std::vector<std::string> KnownReceivedNames();

}  // namespace volhost
