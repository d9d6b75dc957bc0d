#pragma once
// A Boolean PPD option seen as a switch, the one rule the dialog's check
// boxes mark by and the job filter reads the marked choice back by: off is
// the choice the PPD lists first when that one is spelled as off ("False",
// "Off" or "No", in any case), and the second choice otherwise, so a PPD
// that lists "True, False" is read as one that lists "False, True". Reading
// a preset or a default through the same rule keeps what the box shows,
// what it marks and what the device is told in step for every spelling.
#include <strings.h>

#include <string>
#include <string_view>

namespace zqp {

inline bool IsOffChoiceName(std::string_view choice) {
    const std::string c(choice);
    return strcasecmp(c.c_str(), "False") == 0 || strcasecmp(c.c_str(), "Off") == 0 || strcasecmp(c.c_str(), "No") == 0;
}

// The 0-based choice a switch state (0 off, 1 on) marks; -1 for any other
// state or where the option has no such choice.
inline int SwitchChoiceIndex(std::string_view firstChoice, int numChoices, int state) {
    if (state != 0 && state != 1) return -1;
    const int index = (state == 1) == IsOffChoiceName(firstChoice) ? 1 : 0;
    return index < numChoices ? index : -1;
}

// The switch state (0 off, 1 on) a 0-based choice stands for; -1 for a
// choice beyond the two.
inline int SwitchStateOfChoice(std::string_view firstChoice, int index) {
    if (index != 0 && index != 1) return -1;
    return (index == 1) == IsOffChoiceName(firstChoice) ? 1 : 0;
}

}  // namespace zqp
