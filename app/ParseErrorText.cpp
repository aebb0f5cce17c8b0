/*
 * Turns a CLI11 parse error into a sentence in volhost's own words. ParseErrorText picks the case
 * by the exception's type, then takes the option names out of the library's message text and adds
 * the purpose from the option's help. The patterns depend on CLI11's wording; a message that does
 * not fit them is returned as it came, so a change of wording costs clarity but does not fail.
 */
#include "ParseErrorText.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "KnownNames.h"

namespace volhost {

namespace {

// With position 0, rfind tries the very start and does not search further.
bool StartsWith(const std::string& text, const std::string& start) {
  return text.rfind(start, 0) == 0;
}

// What the option or argument is for, from its help, with a small first letter.
std::string Purpose(const CLI::App& command, const std::string& name) {
  // Gives null for an unknown name instead of throwing, so a name cut wrongly out of a message
  // yields an empty purpose.
  const CLI::Option* option = command.get_option_no_throw(name);
  if (option == nullptr || option->get_description().empty()) return {};
  std::string text = option->get_description();
  // The second letter is tested to spare words in capitals: "Ledger file" becomes "ledger file",
  // while "NODE:KEY shows" stays. The casts matter because isupper is undefined for negative char
  // values, which UTF-8 bytes can be.
  if (text.size() > 1 && std::isupper(static_cast<unsigned char>(text[0])) &&
      !std::isupper(static_cast<unsigned char>(text[1])))
    text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

std::string WithPurpose(const std::string& sentence, const CLI::App& command,
                        const std::string& name) {
  const std::string purpose = Purpose(command, name);
  return purpose.empty() ? sentence : sentence + ": " + purpose;
}

// The long names of the command's options.
std::vector<std::string> OptionNames(const CLI::App& command) {
  std::vector<std::string> names;
  for (const CLI::Option* option : command.get_options())
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
  // CLI11 stores long names without their dashes; they are put back so that the names compare with
  // what the user typed.
  return names;
}

std::string CommandName(const CLI::App& command) {
  return command.get_parent() == nullptr ? std::string("volhost") : command.get_name();
}

// The arguments the parser could not place, as the command line gave them.
std::string Unexpected(const CLI::App& command) {
  // False leaves out what subcommands could not place.
  const std::vector<std::string> left = command.remaining(false);
  if (left.empty()) return "an argument was not expected";
  // The first leftover decides the message: with a leading dash it is reported as an unknown
  // option, otherwise all leftovers are listed.
  const std::string& first = left.front();
  if (StartsWith(first, "-")) {
    // Drops an attached value, so "--usr=x" is looked up as "--usr"; without "=" find gives npos
    // and the whole text is kept.
    const std::string name = first.substr(0, first.find('='));
    const auto nearest = NearestName(name, OptionNames(command));
    return CommandName(command) + " has no option " + name +
           (nearest ? "; did you mean " + *nearest + "?" : "");
  }
  std::string all;
  for (const std::string& argument : left) all += (all.empty() ? "'" : " '") + argument + "'";
  return CommandName(command) + " takes no further argument, got " + all;
}

}  // namespace

std::string ParseErrorText(const CLI::ParseError& error, const CLI::App& command) {
  const std::string text = error.what();
  // "NAME: rest" and "NAME is required" name the option first.
  const std::size_t colon = text.find(": ");
  // Splits at the first colon and space: "--user: is at most 20 bytes" gives "--user" and "is at
  // most 20 bytes". Without one, both parts stay empty.
  const std::string named = colon == std::string::npos ? std::string() : text.substr(0, colon);
  const std::string rest = colon == std::string::npos ? std::string() : text.substr(colon + 2);

  if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) return Unexpected(command);
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
    // CLI11 words a missing value as "--db: 1 required TEXT missing". Other mismatches, such as
    // too many values, keep the library's text.
    if (!named.empty() && rest.find("required") != std::string::npos &&
        rest.find("missing") != std::string::npos)
      return WithPurpose(named + " takes a value, and none was given", command, named);
    return text;
  }
  if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
    const std::string suffix = " is required";
    // The strict comparison of sizes guarantees a name that is not empty. "voucher is required"
    // has 19 characters and the suffix 12, which leaves "voucher".
    if (text.size() > suffix.size() &&
        text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0) {
      const std::string name = text.substr(0, text.size() - suffix.size());
      // The text before the suffix need not be an option: "A subcommand is required" finds none
      // and is returned unchanged.
      const CLI::Option* option = command.get_option_no_throw(name);
      // An argument is named by what it is, an option by its name.
      if (option != nullptr && option->get_positional() && !Purpose(command, name).empty())
        return CommandName(command) + " needs " + Purpose(command, name);
      if (option != nullptr)
        return WithPurpose(CommandName(command) + " needs " + name, command, name);
    }
    return text;
  }
  if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr) {
    // The separator is 10 characters long with its spaces, hence the 10 below: "--db excludes
    // --odbc" becomes "give --db or --odbc, not both".
    const std::size_t at = text.find(" excludes ");
    if (at != std::string::npos)
      return "give " + text.substr(0, at) + " or " + text.substr(at + 10) + ", not both";
  }
  if (dynamic_cast<const CLI::RequiresError*>(&error) != nullptr) {
    const std::size_t at = text.find(" requires ");
    if (at != std::string::npos)
      return text.substr(0, at) + " goes with " + text.substr(at + 10) + ", which is missing";
  }
  // Our own checks say what the value must be ("--user is at most 20 bytes …").
  if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr && !named.empty())
    return named + " " + rest;
  if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr) {
    // "Could not convert: --json = x", "--json: too many inputs for a flag"
    const std::string converted = "Could not convert: ";
    std::string name = named;
    // This form has no name before its colon, so the name is cut from behind the prefix: "Could
    // not convert: --json = x" gives "--json".
    if (StartsWith(text, converted)) {
      name = text.substr(converted.size());
      name = name.substr(0, name.find(" = "));
    }
    const CLI::Option* option = command.get_option_no_throw(name);
    // An option that expects at most zero values is a flag; a failed conversion of any other
    // option falls through to the library's text.
    if (option != nullptr && option->get_expected_max() == 0)
      return name + " is a flag and takes no value";
  }
  return text;
}

}  // namespace volhost
