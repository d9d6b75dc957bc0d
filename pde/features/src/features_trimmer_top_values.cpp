/*
 * Converts between what the trimmer fields show and the trims they store, and checks typed number
 * text, leaving unit conversion and default trims to the finishing defaults. The hidden-value
 * helpers compare inches × 100 and millimetres × 10 with the limits, so limits are in hundredths
 * of an inch and tenths of a millimetre. For height and width a field shows base minus trim, so
 * the same subtraction maps either way; the adjustment shows its trim unchanged.
 */
#include "features_trimmer_top_values.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "finishing_defaults.h"

namespace zqfeat {

namespace {

// lrint rounds in the current mode, by default to nearest with ties to even: 12.5 gives 12 and
// 13.5 gives 14.
int32_t Round(double v) { return static_cast<int32_t>(std::lrint(v)); }
// A length no sheet comes near, in inches or millimetres.
constexpr double kFarBeyond = 100000;

}  // namespace

// Accepts a leading minus only when allowNegative, then digits with at most one point, which may
// not come first: with scale 100, "1.25" gives 125 and "-0.5" gives -50, while ".5", "1.2.3" and
// "" give nullopt. Scaled values beyond half of INT32_MAX are refused.
std::optional<int32_t> TopLowerTypedValue(const std::string& text, int32_t scale, bool allowNegative) {
    size_t at = 0;
    if (allowNegative && !text.empty() && text[0] == '-') at = 1;
    const std::string body = text.substr(at);
    if (body.empty() || body[0] == '.' || body.find_first_not_of("0123456789.") != std::string::npos ||
        std::count(body.begin(), body.end(), '.') > 1)
        return std::nullopt;
    const double v = std::strtod(text.c_str(), nullptr) * scale;
    if (!std::isfinite(v) || std::fabs(v) > INT32_MAX / 2) return std::nullopt;
    return Round(v);
}

int32_t TopLowerDefaultTrimMM(TrimmerKind kind) { return TrimmerDefaultTrimMM(kind); }
int32_t TopLowerDefaultTrimInches(TrimmerKind kind) { return TrimmerDefaultTrimInches(kind); }

// inches is the typed inch number, not hundredths, so 1.5 is compared as 150 with the inch limits.
// Typing exactly an inch limit gives the matching millimetre limit; for height and width, typing
// the default shown inch value gives the default shown millimetre value rather than a conversion.
int32_t TopLowerHiddenMM(TrimmerKind kind, double inches, const TrimmerLimits& l, int32_t mmBase, int32_t inchBase) {
    // Far beyond any sheet: the limit, before a conversion could overflow.
    if (!(std::fabs(inches) <= kFarBeyond)) return inches < 0 ? l.mmMin : l.mmMax;
    const int32_t inchValue = Round(inches * 100);
    // Truncating v + 0.5 rounds only non-negative values: a negative
    // adjustment is converted by its magnitude.
    int32_t mm = inches < 0 ? -TrimmerMMOfInches(-inches) : TrimmerMMOfInches(inches);
    if (mm < l.mmMin || inchValue == l.inchesMin) mm = l.mmMin;
    if (mm > l.mmMax || inchValue == l.inchesMax) mm = l.mmMax;
    if (kind != TrimmerKind::kAdjust && inchValue == inchBase - TopLowerDefaultTrimInches(kind))
        mm = mmBase - TopLowerDefaultTrimMM(kind);
    return mm;
}

int32_t TopLowerHiddenInches(double millimetres, const TrimmerLimits& l) {
    if (!(std::fabs(millimetres) <= kFarBeyond)) return millimetres < 0 ? l.inchesMin : l.inchesMax;
    const int32_t mmValue = Round(millimetres * 10);
    // The max keeps the clamp's bounds ordered if the limits are inverted.
    int32_t in = std::clamp(TrimmerInchesOfMM(millimetres), l.inchesMin, std::max(l.inchesMin, l.inchesMax));
    if (mmValue == l.mmMin) in = l.inchesMin;
    if (mmValue == l.mmMax) in = l.inchesMax;
    return in;
}

// 254 tenths give 254 / 2.5399999618530273 ≈ 100.0000015, which rounds to 100.
int32_t TopLowerInchTrimOfMMTrim(int32_t mmTrim) { return Round(mmTrim / 2.5399999618530273); }

// With base 2100 and trim 50 the field shows 2050; passing 2050 as the trim gives 50 back.
int32_t TopLowerShown(TrimmerKind kind, int32_t base, int32_t trim) {
    if (kind == TrimmerKind::kAdjust) return trim;
    // A trim read from a ticket may be any number: no overflow.
    const int64_t shown = static_cast<int64_t>(base) - trim;
    return static_cast<int32_t>(std::clamp<int64_t>(shown, INT32_MIN, INT32_MAX));
}

int32_t TopLowerDefaultShownMM(TrimmerKind kind, int32_t mmBase) {
    return TopLowerShown(kind, mmBase, TopLowerDefaultTrimMM(kind));
}

// The inch default of height and width is derived from the millimetre base and trim, not from the
// inch base.
int32_t TopLowerDefaultShownInches(TrimmerKind kind, int32_t mmBase) {
    if (kind == TrimmerKind::kAdjust) return TopLowerInchTrimOfMMTrim(TopLowerDefaultTrimMM(kind));
    return TrimmerInchDefaultFinished(mmBase, TopLowerDefaultTrimMM(kind));
}

}  // namespace zqfeat
