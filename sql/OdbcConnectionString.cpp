/*
 * Splits a connection string into attributes and, on top of that one scan, masks passwords, looks
 * attributes up and appends new ones. The scanner reports offsets into the caller's text instead
 * of copies, so the masking can keep the rest of the text exactly as it was. Reading and writing
 * share one brace rule: what the appending side wraps and doubles, the scanner skips over and the
 * value look-up undoes. Nothing is kept between calls; functions that change a text return a new
 * one.
 */
#include "sql/OdbcConnectionString.h"

#include <cctype>
#include <functional>

namespace sqldb {

namespace {

std::string UpperTrimmed(const std::string& text) {
  std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  std::string out = text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
  for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The key's last word decides, so that "... PWD=x" inside a driver's message is found too.
bool IsPasswordKey(const std::string& key) {
  // Blanks before the '=' are skipped first, then the scan walks back over letters, digits and
  // '_'. "Login failed, PWD " gives "PWD" and matches, while "OLD_PWD" stays one word and does
  // not.
  std::size_t end = key.find_last_not_of(" \t");
  if (end == std::string::npos) return false;
  std::size_t begin = end + 1;
  while (begin > 0 &&
         (std::isalnum(static_cast<unsigned char>(key[begin - 1])) || key[begin - 1] == '_'))
    --begin;
  const std::string upper = UpperTrimmed(key.substr(begin, end + 1 - begin));
  return upper == "PWD" || upper == "PASSWORD";
}

// One attribute of the text: [keyBegin, valueBegin) is "key=", [valueBegin, end) its value
// (with its braces), `closed` false when a brace opened and never closed.
struct Attribute {
  // The offsets hold only for the text being scanned. Without a '=' valueBegin equals end, so
  // valueBegin - 1 marks the end of a key only when hasValue is true.
  std::size_t keyBegin = 0, valueBegin = 0, end = 0;
  bool hasValue = false;
  bool closed = true;
};

// Calls `visit` for each attribute in order.
void ForEachAttribute(const std::string& text, const std::function<void(const Attribute&)>& visit) {
  // In "PWD={a;b}}c};X=1" the value runs from 4 to 12: the ';' at 6 lies inside the braces and the
  // pair at 8 and 9 counts as one literal brace. Empty pieces, as in ";;", are visited too, with
  // hasValue false.
  std::size_t i = 0;
  while (i < text.size()) {
    Attribute a;
    a.keyBegin = i;
    while (i < text.size() && text[i] != '=' && text[i] != ';') ++i;
    if (i < text.size() && text[i] == '=') {
      a.hasValue = true;
      a.valueBegin = ++i;
      std::size_t v = i;
      while (v < text.size() && (text[v] == ' ' || text[v] == '\t')) ++v;
      if (v < text.size() && text[v] == '{') {
        // A braced value ends at a '}' that is not doubled.
        a.closed = false;
        // An unclosed brace drives i to the end of the text, so the rest of the text belongs to
        // this value.
        for (i = v + 1; i < text.size(); ++i) {
          if (text[i] != '}') continue;
          if (i + 1 < text.size() && text[i + 1] == '}') {
            ++i;
            continue;
          }
          a.closed = true;
          ++i;
          break;
        }
      }
      while (i < text.size() && text[i] != ';') ++i;
    } else {
      a.valueBegin = i;
    }
    a.end = i;
    visit(a);
    if (i < text.size()) ++i;  // the ';'
  }
}

// The value in braces, a '}' in it doubled, so that ';' and '}' stay part of it.
std::string Braced(const std::string& value) {
  std::string braced = "{";
  for (char c : value) {
    braced += c;
    if (c == '}') braced += '}';
  }
  return braced + '}';
}

std::string Appended(const std::string& text, const std::string& key, const std::string& value) {
  // Trailing separators are dropped so that exactly one ';' joins the parts: "A=1; " plus B and 2
  // gives "A=1;B=2". An attribute already there under the same key is not replaced.
  std::string out = text;
  while (!out.empty() && (out.back() == ';' || out.back() == ' ')) out.pop_back();
  if (!out.empty()) out += ';';
  return out + key + "=" + value;
}

}  // namespace

std::string MaskPasswords(const std::string& text) {
  std::string out;
  std::size_t copied = 0;
  bool open = false;
  ForEachAttribute(text, [&](const Attribute& a) {
    if (open || !a.hasValue) return;
    if (!IsPasswordKey(text.substr(a.keyBegin, a.valueBegin - 1 - a.keyBegin))) return;
    // Copies the text from the last masked value up to and including "PWD=", then the mask. For
    // "UID=sa;PWD=x;A=1" that is "UID=sa;PWD=***", and copied moves to 12, where ";A=1" follows.
    out += text.substr(copied, a.valueBegin - copied) + "***";
    copied = a.end;
    // What follows an unclosed brace may still be the password.
    if (!a.closed) {
      copied = text.size();
      open = true;
    }
  });
  return out + text.substr(copied);
}

bool HasPassword(const std::string& text) {
  bool found = false;
  ForEachAttribute(text, [&](const Attribute& a) {
    if (a.hasValue && IsPasswordKey(text.substr(a.keyBegin, a.valueBegin - 1 - a.keyBegin)))
      found = true;
  });
  return found;
}

std::string NormalizeConnectionString(const std::string& text) {
  // Has to run before anything is appended: once "ledger" has become "ledger;PWD={x}" it contains
  // a '=' and would no longer get its "DSN=".
  if (text.find('=') != std::string::npos) return text;
  return "DSN=" + text;
}

std::string WithPassword(const std::string& text, const std::string& password) {
  return Appended(text, "PWD", Braced(password));
}

bool HasAttribute(const std::string& text, const std::string& key) {
  bool found = false;
  ForEachAttribute(text, [&](const Attribute& a) {
    // The whole trimmed key must match here, unlike the password test, which looks at the last
    // word alone.
    if (a.hasValue &&
        UpperTrimmed(text.substr(a.keyBegin, a.valueBegin - 1 - a.keyBegin)) == UpperTrimmed(key))
      found = true;
  });
  return found;
}

std::optional<std::string> AttributeValue(const std::string& text, const std::string& key) {
  std::optional<std::string> found;
  ForEachAttribute(text, [&](const Attribute& a) {
    // The first match wins, so a later duplicate of the key is ignored. "UID=" yields an empty
    // string, which differs from nullopt for a missing key.
    if (found || !a.hasValue ||
        UpperTrimmed(text.substr(a.keyBegin, a.valueBegin - 1 - a.keyBegin)) != UpperTrimmed(key))
      return;
    std::string value = text.substr(a.valueBegin, a.end - a.valueBegin);
    const std::size_t open = value.find_first_not_of(" \t");
    const std::size_t close = value.find_last_not_of(" \t");
    value = open == std::string::npos ? std::string() : value.substr(open, close - open + 1);
    if (value.size() >= 2 && value.front() == '{' && value.back() == '}') {
      std::string inner;
      for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        inner += value[i];
        // Undoes the doubling by skipping the second brace of a pair: "{a}}b}" comes back as
        // "a}b".
        if (value[i] == '}' && value[i + 1] == '}') ++i;
      }
      value = inner;
    }
    found = value;
  });
  return found;
}

std::string WithAttribute(const std::string& text, const std::string& key,
                          const std::string& value) {
  // Not every driver reads braces; a value without ';', braces or outer blanks needs none.
  const bool plain = value.find_first_of(";{}") == std::string::npos && !value.empty() &&
                     value.front() != ' ' && value.back() != ' ';
  // An empty value is written as "{}", which AttributeValue reads back as empty.
  return Appended(text, key, plain ? value : Braced(value));
}

}  // namespace sqldb
