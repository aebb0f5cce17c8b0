#pragma once
// The auxiliary items an account carries (department, customer, supplier, employee, project),
// as the five-character flag string of the account list and as the text its grid shows.
#include <string>

namespace volda28 {

// The account columns that say which auxiliary items an account carries, as texts (a NULL
// column reads as the empty text).
struct AuxiliaryColumns {
  std::string department;  // NBA012
  std::string customer;    // NBA017
  std::string supplier;    // NBA019
  std::string employee;    // NBA018
  std::string project;     // NBA023
};

// Five characters, "1" or "0" per item in the order department, customer, supplier,
// employee, project. The four flags count only when exactly "T"; any non-empty project item
// counts, "F" included.
std::string AuxiliaryFlags(const AuxiliaryColumns& columns);

// The names of the items whose position holds "1", separated by single spaces; positions
// beyond the end of `flags` count as not set.
std::string AuxiliaryItemsText(const std::string& flags);

}  // namespace volda28
