/*
 * Keeps one process-wide catalogue of message texts, filled from files and read by code. Loading
 * parses and checks a whole file into local maps, then merges them under the catalogue's mutex.
 * The lookups take the same mutex and return copies, so a later load cannot change what a caller
 * holds. Formatting picks the pattern that fits the number of arguments and fills its slots from
 * left to right.
 */
#include "runtime/MessageCatalog.h"

#include <fstream>
#include <map>
#include <mutex>
#include <optional>

#include "host/Errors.h"

namespace runtime {

namespace {

// The texts of one code, each with the number of arguments it has room for, in file order.
using Patterns = std::vector<std::pair<std::size_t, std::string>>;

// How the host shows the messages of a code.
struct Showing {
  MessageKind kind = MessageKind::kInformation;
  std::string note;
};

// The mutex guards both maps. A merge writes both for each code, so a code found in one is also in
// the other.
struct Catalog {
  std::mutex mutex;
  std::map<std::string, Patterns> texts;
  std::map<std::string, Showing> showing;
};

std::optional<MessageKind> KindNamed(const std::string& name) {
  if (name == "information") return MessageKind::kInformation;
  if (name == "warning") return MessageKind::kWarning;
  if (name == "error") return MessageKind::kError;
  return std::nullopt;
}

// The tab-separated fields of a line.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  // Empty fields are kept: two tabs in a row yield an empty string between them, and a line
  // without a tab yields one field.
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.push_back(line.substr(start, tab - start));
  fields.push_back(line.substr(start));
  return fields;
}

// Created on first use, so it is ready whenever the first load or lookup comes.
Catalog& Messages() {
  static Catalog catalog;
  return catalog;
}

// Counts as FormatMessage replaces: the search resumes behind each "%s", and there is no escape
// for a literal one. Both must change together, or a text would be chosen for the wrong number of
// arguments.
std::size_t Slots(const std::string& pattern) {
  std::size_t slots = 0;
  for (std::size_t at = pattern.find("%s"); at != std::string::npos;
       at = pattern.find("%s", at + 2))
    ++slots;
  return slots;
}

}  // namespace

void LoadMessageCatalog(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw host::HostError("Cannot read the message catalogue " + path);
  // Filled first and merged only after the last line has passed, so a file that raises an error
  // leaves the shared catalogue as it was.
  std::map<std::string, Patterns> read;
  std::map<std::string, Showing> showing;
  std::string line;
  // Counts skipped lines too, so the number in an error matches the line in the file.
  for (int number = 1; std::getline(in, line); ++number) {
    // The file is opened in binary mode, so a CRLF ending leaves its carriage return here; it
    // would otherwise end up in the last field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::string where =
        "Line " + std::to_string(number) + " of the message catalogue " + path;
    const std::vector<std::string> fields = Fields(line);
    if (fields.size() < 2 || fields.size() > 4 || fields[0].empty())
      throw host::HostError(where + " is not a code, a tab and a text");
    const std::string& code = fields[0];
    std::string text = fields[1];
    if (fields.size() > 2) {
      const auto kind = KindNamed(fields[2]);
      if (!kind)
        throw host::HostError(where + " gives the kind '" + fields[2] +
                              "'; a kind is information, warning or error");
      const std::string note = fields.size() > 3 ? fields[3] : std::string();
      if (!note.empty() && note != kOpenPeriodNote)
        throw host::HostError(where + " asks for the note '" + note + "', which the host has not");
      // Kind and note belong to the code, not to one text: if several of its lines give a kind,
      // the last one holds, and lines without a kind change nothing.
      showing[code] = {*kind, note};
    }
    const std::size_t slots = Slots(text);
    auto& patterns = read[code];
    // Two texts with equally many slots could not be told apart by argument count.
    for (const auto& known : patterns)
      if (known.first == slots)
        throw host::HostError("Line " + std::to_string(number) + " of the message catalogue " +
                              path + " gives code " + code + " a second text for " +
                              std::to_string(slots) + " arguments");
    patterns.emplace_back(slots, std::move(text));
  }
  Catalog& catalog = Messages();
  std::lock_guard lock(catalog.mutex);
  for (auto& [code, patterns] : read) {
    catalog.texts[code] = std::move(patterns);
    // A code whose lines give no kind gets a default entry here, which also resets what an earlier
    // file had set for it.
    catalog.showing[code] = showing[code];
  }
}

MessageKind MessageKindOf(const std::string& code) {
  Catalog& catalog = Messages();
  std::lock_guard lock(catalog.mutex);
  auto it = catalog.showing.find(code);
  return it == catalog.showing.end() ? MessageKind::kInformation : it->second.kind;
}

std::string MessageNoteOf(const std::string& code) {
  Catalog& catalog = Messages();
  std::lock_guard lock(catalog.mutex);
  auto it = catalog.showing.find(code);
  return it == catalog.showing.end() ? std::string() : it->second.note;
}

std::string MessagePattern(const std::string& code) {
  Catalog& catalog = Messages();
  std::lock_guard lock(catalog.mutex);
  auto it = catalog.texts.find(code);
  // A known code has at least one text, since loading adds one for each line it accepts, so
  // front() is valid.
  return it == catalog.texts.end() ? std::string() : it->second.front().second;
}

std::string MessagePattern(const std::string& code, std::size_t argumentCount) {
  Catalog& catalog = Messages();
  std::lock_guard lock(catalog.mutex);
  auto it = catalog.texts.find(code);
  if (it == catalog.texts.end()) return {};
  // For texts with 1 and 2 slots in that order, two arguments take the second text, while three
  // match neither and fall back to the first.
  for (const auto& [slots, pattern] : it->second)
    if (slots == argumentCount) return pattern;
  return it->second.front().second;
}

std::vector<std::string> KnownMessageCodes() {
  Catalog& catalog = Messages();
  std::lock_guard lock(catalog.mutex);
  std::vector<std::string> codes;
  for (const auto& [code, patterns] : catalog.texts) codes.push_back(code);
  return codes;
}

std::string FormatMessage(const std::string& code, const host::TextList& args) {
  // The lookup locks and unlocks by itself; the mutex is not recursive, so it must not be held
  // around this call.
  const std::string pattern = MessagePattern(code, args.size());
  if (pattern.empty()) {
    std::string text = "消息 " + code;
    // An unknown code X with arguments a and b reads "消息 X: a, b".
    for (std::size_t i = 0; i < args.size(); ++i) text += (i == 0 ? ": " : ", ") + args[i];
    return text;
  }
  std::string text;
  std::size_t next = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
      // Arguments go straight to the output and are not scanned again, so a "%s" inside one stays
      // as it is. With the single argument 3, "%s/%s" becomes "3/".
      if (next < args.size()) text += args[next];
      ++next;
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

}  // namespace runtime
