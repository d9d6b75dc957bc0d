#pragma once
// A Boolean PPD option seen as a switch, the one rule the dialog's check
// boxes mark by and the job filter reads the marked choice back by: off is
// the choice "False" and on the other one, whichever of the two the PPD
// lists first (when the first choice is "False", off is choice 0 and on
// choice 1; otherwise off is choice 1 and on choice 0). Reading a preset or
// a default through the same rule keeps what the box shows, what it marks
// and what the device is told in step.
#include <string_view>

namespace zqp {

// The 0-based choice a switch state (0 off, 1 on) marks; -1 for any other
// state or where the option has no such choice.
inline int SwitchChoiceIndex(std::string_view firstChoice, int numChoices, int state) {
    if (state != 0 && state != 1) return -1;
    const int index = (state == 1) == (firstChoice == "False") ? 1 : 0;
    return index < numChoices ? index : -1;
}

// The switch state (0 off, 1 on) a 0-based choice stands for; -1 for a
// choice beyond the two. The mapping is its own inverse.
inline int SwitchStateOfChoice(std::string_view firstChoice, int index) {
    return SwitchChoiceIndex(firstChoice, 2, index);
}

}  // namespace zqp
