#include "runtime/MessageCatalog.h"

#include <fstream>
#include <map>
#include <mutex>

#include "host/Errors.h"

namespace runtime {

namespace {

struct Catalog {
  std::mutex mutex;
  std::map<std::string, std::string> texts;
};

Catalog& Messages() {
  static Catalog catalog;
  return catalog;
}

}  // namespace

void LoadMessageCatalog(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw host::HostError("Cannot read the message catalogue " + path);
  std::map<std::string, std::string> read;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    if (tab == 0 || tab == std::string::npos)
      throw host::HostError("Line " + std::to_string(number) + " of the message catalogue " + path +
                            " is not a code, a tab and a text");
    read[line.substr(0, tab)] = line.substr(tab + 1);
  }
  Catalog& catalog = Messages();
  std::lock_guard lock(catalog.mutex);
  for (auto& [code, text] : read) catalog.texts[code] = std::move(text);
}

std::string MessagePattern(const std::string& code) {
  Catalog& catalog = Messages();
  std::lock_guard lock(catalog.mutex);
  auto it = catalog.texts.find(code);
  return it == catalog.texts.end() ? std::string() : it->second;
}

std::vector<std::string> KnownMessageCodes() {
  Catalog& catalog = Messages();
  std::lock_guard lock(catalog.mutex);
  std::vector<std::string> codes;
  for (const auto& [code, pattern] : catalog.texts) codes.push_back(code);
  return codes;
}

std::string FormatMessage(const std::string& code, const host::TextList& args) {
  const std::string pattern = MessagePattern(code);
  if (pattern.empty()) {
    std::string text = "消息 " + code;
    for (std::size_t i = 0; i < args.size(); ++i) text += (i == 0 ? ": " : ", ") + args[i];
    return text;
  }
  std::string text;
  std::size_t next = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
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
