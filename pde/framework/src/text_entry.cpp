/*
 * Checks typed text against a printer's allowed character ranges and a length limit. validateInput
 * walks the composed characters of the UTF-16 form: a multi-unit character gets in only when it
 * ends in a halfwidth sound mark and its other units are in range. validateInputForUTF8 checks
 * each unit alone and refuses surrogates. TextEditFormatter passes values through unchanged and
 * uses validateInput plus maxlength to accept or refuse each partial edit.
 */
#include "zqpde/text_entry.h"

#include <zqp/text.h>
#include <zqp/utf8.h>
#include <zqp/window.h>

#include <algorithm>

#include "zqpde/text_util.h"

namespace zqpde {
namespace {

bool InRanges(int32_t value, const InputFilterData* filter) {
    if (filter == nullptr) return false;
    // At most the first 20 ranges are read, whatever inputItemCount claims; a value equal to
    // either bound is inside.
    const int32_t count = std::min(filter->inputItemCount, 20);
    for (int32_t i = 0; i < count; ++i)
        if (value >= filter->inputScale[i].minChar && value <= filter->inputScale[i].maxChar) return true;
    return false;
}

bool HasRanges(const TextEditFilterData* filter) {
    return filter != nullptr && filter->wordFilter.inputItemCount > 0;
}

}  // namespace

bool ISWordValid(char16_t unit, const InputFilterData* filter) { return InRanges(unit, filter); }
bool ISWordSpace(char16_t unit, const InputFilterData* filter) { return InRanges(unit, filter); }

bool validateInput(std::string_view text, const TextEditFilterData* filter) {
    // Empty text passes even with no filter; non-empty text needs a filter with at least one range
    // and valid UTF-8.
    if (text.empty()) return true;
    std::u16string units;
    if (!HasRanges(filter) || !zqp::Utf8ToUtf16(text, units)) return false;
    for (auto [start, length] : zqp::ComposedCharacterRanges(units)) {
        if (length == 1) {
            if (!ISWordValid(units[start], &filter->wordFilter)) return false;
            continue;
        }
        const char16_t last = units[start + length - 1];
        // U+FF9E and U+FF9F are the halfwidth voiced and semi-voiced sound marks; the mark itself
        // is not range-checked, only the units before it.
        if (last != u'\uFF9E' && last != u'\uFF9F') return false;
        for (size_t i = start; i + 1 < start + length; ++i)
            if (!ISWordValid(units[i], &filter->wordFilter)) return false;
    }
    return true;
}

bool validateInputForUTF8(std::string_view text, const TextEditFilterData* filter) {
    if (text.empty()) return true;
    std::u16string units;
    if (!HasRanges(filter) || !zqp::Utf8ToUtf16(text, units)) return false;
    // The printer's text is made a UTF-16 unit at a time, and half of a
    // character above U+FFFF converts to nothing: such a character would
    // vanish on the way, so no range lets it in.
    return std::all_of(units.begin(), units.end(), [&](char16_t u) {
        return (u < 0xD800 || u > 0xDFFF) && ISWordValid(u, &filter->wordFilter);
    });
}

size_t getOldLocationlength(std::string_view text, size_t location) {
    std::u16string units;
    zqp::Utf8ToUtf16(text, units);
    size_t sum = 0;
    for (auto [start, length] : zqp::ComposedCharacterRanges(units)) {
        // Counts whole composed characters that start before location, so one that straddles it
        // counts in full: for units a, ka plus mark, b (ranges 0+1, 1+2, 3+1) and location 2 the
        // result is 3.
        if (start >= location) break;
        sum += length;
    }
    return sum;
}

TextEditFormatter::TextEditFormatter(const TextEditFilterData* filter, uint32_t maxLength)
    : FilterDataPtr(filter), maxlength(maxLength) {}

std::optional<std::string> TextEditFormatter::stringForObjectValue(const std::string& object) { return object; }

bool TextEditFormatter::getObjectValue(std::string& object, const std::string& string, std::string*) {
    object = string;
    return true;
}

bool TextEditFormatter::isPartialStringValid(const std::string& partial, std::string*,
                                             std::string* errorDescription) {
    // Both the character check and the length limit must pass; either failure gives the same
    // description and a beep.
    if (validateInput(partial, FilterDataPtr) && GetStringLength(partial) <= maxlength) return true;
    if (errorDescription != nullptr) *errorDescription = "String too long.";
    zqp::Beep();
    return false;
}

}  // namespace zqpde
