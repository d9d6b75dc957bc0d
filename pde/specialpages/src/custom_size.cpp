/*
 * Turns a printer's custom page size limits, given in points, into field ranges and converts size
 * texts between tenths of a millimetre and hundredths of an inch. It also formats those units back
 * into text and checks the texts a user types. Limits are read by CustomSizePointsFromPPD and pass
 * through MillimetreRangeFromPoints or InchRangeFromPoints, and both of these end in
 * AtLeastOneStep. Texts are read through SizeTextValue, which gives 0 for a text with no number or
 * a value that is not finite.
 */
#include "custom_size.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "zqpde/number_text.h"
#include "zqpde/ppd_util.h"

namespace zqsp {

// NaN gives 0, and results beyond the int32 ends saturate. For example, 2.5 gives 3, -2.5 gives -3
// and 1e12 gives INT32_MAX.
int32_t RoundHalfAwayFromZero(double x) {
    if (std::isnan(x)) return 0;
    const double r = std::round(x);  // std::round rounds halves away from zero
    if (r >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (r <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<int32_t>(r);
}

namespace {
// Cuts toward zero with the same NaN and saturation rules: 3.9 gives 3 and -3.9 gives -3.
int32_t Truncated(double x) {
    if (std::isnan(x)) return 0;
    if (x >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (x <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<int32_t>(x);
}
}  // namespace

// Any flag other than kSizeLength reads Width. For a value "1 points 36 1296", parts 2 and 3 give
// 36 and 1296. A number followed by other characters is accepted, because only the start of the
// number is checked. minPoints may already be written when the maximum then fails.
bool CustomSizePointsFromPPD(ppd_file_t* ppd, int32_t sizeFlag, double& minPoints, double& maxPoints) {
    ppd_attr_t* attr =
        zqpde::ppdFindAttr_ALT_SPEC(ppd, "ParamCustomPageSize", sizeFlag == kSizeLength ? "Height" : "Width");
    if (attr == nullptr || attr->value == nullptr) return false;
    std::istringstream in(attr->value);
    std::vector<std::string> parts;
    for (std::string p; in >> p;) parts.push_back(p);
    if (parts.size() < 4) return false;
    char* end = nullptr;
    minPoints = std::strtod(parts[2].c_str(), &end);
    if (end == parts[2].c_str() || !std::isfinite(minPoints)) return false;
    maxPoints = std::strtod(parts[3].c_str(), &end);
    if (end == parts[3].c_str() || !std::isfinite(maxPoints)) return false;
    return true;
}

namespace {
// A size is more than nothing: a limit that rounds to 0 (or below) is one
// step of its field, and the maximum never lies below the minimum.
SizeRange AtLeastOneStep(SizeRange r) {
    if (r.minimum < 1) r.minimum = 1;
    if (r.maximum < r.minimum) r.maximum = r.minimum;
    return r;
}
}  // namespace

// With the formula above, 595 points gives 2099.03 + 5 = 2104, cut to 2100, which is "210.0".
SizeRange MillimetreRangeFromPoints(double minPoints, double maxPoints) {
    // truncate(points x 10 x 25.4 / 72 + 5), cut to whole tens.
    return AtLeastOneStep({zqpde::TransformPointByType(nullptr, minPoints, 1, kUnitMillimetre),
                           zqpde::TransformPointByType(nullptr, maxPoints, 1, kUnitMillimetre)});
}

// With the formula above, 36 points gives 37 x 100 / 72 + 0.5 = 51.9, so 51 ("0.51"). 1296 points
// gives 1295 x 100 / 72 + 0.5 = 1799.1, so 1799 ("17.99").
SizeRange InchRangeFromPoints(double minPoints, double maxPoints) {
    // truncate((points +/- 1) x 100 / 72 + 0.5): one point inside each end.
    return AtLeastOneStep({zqpde::TransformPointByType(nullptr, minPoints + 1, 2, kUnitInch),
                           zqpde::TransformPointByType(nullptr, maxPoints - 1, 2, kUnitInch)});
}

CustomSizeTexts BuiltInDefaultCustomSize() { return {kDefaultCustomWidth, kDefaultCustomLength}; }

CustomSizeTexts BuiltInMinimumCustomSize() {
    return {TenthsText(kBuiltInMillimetreWidth.minimum), TenthsText(kBuiltInMillimetreLength.minimum)};
}

std::string TenthsText(int32_t tenths) {
    // The value is widened to 64 bits first, so llabs of INT32_MIN does not overflow. For example,
    // 2100 gives "210.0" and -5 gives "-0.5".
    const int64_t a = std::llabs(static_cast<int64_t>(tenths));
    return (tenths < 0 ? "-" : "") + std::to_string(a / 10) + "." + std::to_string(a % 10);
}

std::string HundredthsText(int32_t hundredths) {
    // 827 gives "8.27" and 5 gives "0.05": the tens and units digits are written separately, so a
    // leading zero stays.
    const int64_t a = std::llabs(static_cast<int64_t>(hundredths));
    return (hundredths < 0 ? "-" : "") + std::to_string(a / 100) + "." + std::to_string(a / 10 % 10) +
           std::to_string(a % 10);
}

double SizeTextValue(std::string_view text) {
    const std::string s(text);
    // strtod stops at the first character that is not part of a number. An empty text or "abc"
    // gives 0, and "inf" is forced to 0.
    const double v = std::strtod(s.c_str(), nullptr);
    return std::isfinite(v) ? v : 0;
}

// value x 10, rounded half away from zero.
int32_t MillimetreTenthsOfText(std::string_view text) { return RoundHalfAwayFromZero(SizeTextValue(text) * 10); }

// value x 100, rounded half away from zero.
int32_t InchHundredthsOfText(std::string_view text) { return RoundHalfAwayFromZero(SizeTextValue(text) * 100); }

int32_t InchHundredthsOfTypedText(std::string_view text) {
    // truncate(value x 1000 + 5) / 10, single precision.
    const float v = static_cast<float>(SizeTextValue(text));
    // Adding 5 before the integer division by 10 rounds the thousandths digit half up. For
    // example, "8.5" gives 8505, then 850.
    return Truncated(v * 1000.0f + 5.0f) / 10;
}

int32_t InchHundredthsFromMillimetreText(std::string_view text) {
    // value x 10 / 2.54, rounded half away from zero; 2.54 in single precision.
    return RoundHalfAwayFromZero(SizeTextValue(text) * 10 / static_cast<double>(2.54f));
}

int32_t MillimetreTenthsFromInchText(std::string_view text) {
    // value x 25.4 x 10, rounded half away from zero; 25.4 in single precision.
    return RoundHalfAwayFromZero(SizeTextValue(text) * static_cast<double>(25.4f) * 10);
}

int32_t InchStepperFromMillimetreTenths(int32_t tenths) {
    // truncate(tenths / 2.54 + 0.5), single precision.
    return Truncated(static_cast<float>(tenths) / 2.54f + 0.5f);
}

int32_t PlaceInPartnerRange(int32_t converted, int32_t sourceValue, const SizeRange& source,
                            const SizeRange& target) {
    // The source value is compared in source units, so an end of one range always lands exactly on
    // the matching end of the other range. Conversion rounding alone could leave it one step
    // inside or outside.
    if (sourceValue == source.minimum) return target.minimum;
    if (sourceValue == source.maximum) return target.maximum;
    return target.clamp(converted);
}

std::string WithoutLeadingZeros(std::string_view text) {
    // A text of zeros, such as "000", backs up to its last zero and gives "0". An empty text stays
    // empty, because first is 0.
    size_t first = text.find_first_not_of('0');
    if (first == std::string_view::npos) first = text.size();
    // One zero stays before the point, and a text of zeros is "0".
    if (first > 0 && (first == text.size() || text[first] == '.')) --first;
    return std::string(text.substr(first));
}

bool IsSizeTextValid(std::string_view text, int32_t decimals, const SizeRange& range) {
    // The character rules run only on a non-empty text. An empty text is then checked as 0, so it
    // fails any range whose minimum is 1 or more.
    if (!text.empty()) {
        if (text.front() == '.' || text.back() == '.') return false;
        size_t points = 0, point = std::string_view::npos;
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '.') {
                ++points;
                point = i;
            } else if (c < '0' || c > '9') {
                return false;
            }
        }
        if (points > 1) return false;
        // A text without a point passes this rule: "210" with 1 decimal counts as 2100, while
        // "210.00" fails.
        if (points == 1 && text.size() - point - 1 != static_cast<size_t>(decimals)) return false;
    }
    // Any decimals other than 1 is read as inch hundredths. For example, "210.0" with 1 decimal
    // gives 2100, which lies inside 1000..3300.
    const int32_t units = decimals == 1 ? MillimetreTenthsOfText(text) : InchHundredthsOfText(text);
    return range.contains(units);
}

}  // namespace zqsp
