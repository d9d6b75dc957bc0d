#pragma once
// What of a text a PJL line carries: the job filters write every value the
// user typed on one line, so line ends, escape, NUL and the other control
// bytes are left out; a value between double quotes also loses the double
// quote that would close its string, while a comment line, which runs to
// its end, keeps it. The account fields refuse an ID of which the printer
// would get nothing but spaces by the same rule the filters apply.
#include <string>
#include <string_view>

namespace zqp {

inline std::string PjlText(std::string_view value, bool quoted) {
  std::string safe;
  safe.reserve(value.size());
  for (char c : value) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || (quoted && c == '"')) continue;
    safe.push_back(c);
  }
  return safe;
}

// A value written between double quotes.
inline std::string PjlSafe(std::string_view value) { return PjlText(value, true); }

}  // namespace zqp
