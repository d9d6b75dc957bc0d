#pragma once
// What of a text a PJL string carries: the job filters write every value
// the user typed between double quotes on one line, so line ends, escape,
// NUL, the other control bytes and the double quote that would close the
// string are left out. The account fields refuse an ID of which the printer
// would get nothing but spaces by the same rule the filters apply.
#include <string>
#include <string_view>

namespace zqp {

inline std::string PjlSafe(std::string_view value) {
  std::string safe;
  safe.reserve(value.size());
  for (char c : value) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || c == '"') continue;
    safe.push_back(c);
  }
  return safe;
}

}  // namespace zqp
