#pragma once
// A value of a parameter row that lives elsewhere, in a typed row's member or a ParamRow: a
// statement reads it in place instead of a copy. What it refers to must outlive the statement's
// run; a temporary cannot be referred to.
#include <concepts>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "host/Values.h"

namespace host {

// What a ParamRef may refer to: a value of one of the parameter types, or a ParamValue.
template <class T>
concept Referable = std::same_as<T, std::string> || std::same_as<T, int> ||
    std::same_as<T, double> || std::same_as<T, Decimal> || std::same_as<T, ParamValue>;

class ParamRef {
 public:
  // Only a value of the exact type: a conversion would make a temporary to refer to.
  template <Referable T>
  ParamRef(const T& value) : value_(Refer(value)) {}  // NOLINT: stands for the value
  template <Referable T>
  ParamRef(const T&&) = delete;

  // The value when it is a T, else nullptr (as std::get_if).
  template <class T>
  const T* get_if() const {
    const T* const* target = std::get_if<const T*>(&value_);
    return target ? *target : nullptr;
  }
  // Calls `f` with the value as what it is.
  template <class F>
  decltype(auto) visit(F&& f) const {
    return std::visit([&](const auto* held) -> decltype(auto) { return f(*held); }, value_);
  }
  // A copy of the value.
  ParamValue value() const {
    return std::visit([](const auto* held) { return ParamValue(*held); }, value_);
  }

 private:
  using Target = std::variant<const std::string*, const int*, const double*, const Decimal*>;
  template <class T>
  static Target Refer(const T& value) {
    if constexpr (std::same_as<T, ParamValue>)
      return std::visit([](const auto& held) -> Target { return &held; }, value);
    else
      return &value;
  }
  Target value_;
};

// The values of a statement's placeholders, in order, read in place.
using ParamRefs = std::span<const ParamRef>;

// References to the values of a row.
inline std::vector<ParamRef> RefsTo(const ParamRow& row) { return {row.begin(), row.end()}; }
std::vector<ParamRef> RefsTo(const ParamRow&& row) = delete;

// Copies of the values.
inline ParamRow CopyValues(ParamRefs refs) {
  ParamRow values;
  values.reserve(refs.size());
  for (const ParamRef& ref : refs) values.push_back(ref.value());
  return values;
}

}  // namespace host
