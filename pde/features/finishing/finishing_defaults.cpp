/*
 * Turns a trim typed in a trimmer window into the cutting size that window sends, and back, all in
 * tenths of a millimetre. The finished height is the sheet's short edge less the trim, the
 * finished width is half the long edge less it, and the adjustment passes through as it stands.
 * SingleCutSize and ThreeEdgeSize give nothing for an unknown sheet, and the three-edge size is
 * also clamped to its kind's limits. CoilPunchFaceTicketValue maps a PPD attribute text to the
 * ticket's "true" or "false".
 */
#include "finishing_defaults.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zqfeat {

namespace {

// Clamps a 64-bit value into [low, high]. When high < low, the upper bound is raised to low so
// std::clamp's precondition holds and the result is low: Within(5, 10, 3) gives 10.
int32_t Within(int64_t value, int32_t low, int32_t high) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, low, std::max(low, high)));
}

// The base a trim is taken from: the short edge for the height and half the long edge for the
// width, both in tenths of a millimetre. The adjustment has no base and gets 0.
int32_t TrimmerBase(TrimmerKind kind, const TrimmerSheetEdges& edges) {
    switch (kind) {
        case TrimmerKind::kHeight: return TrimmerShortEdgeMM(edges.shortEdge);
        case TrimmerKind::kWidth: return TrimmerHalfEdgeMM(edges.longEdge);
        case TrimmerKind::kAdjust: break;
    }
    return 0;
}

}  // namespace

int32_t TrimmerSizeOfTrim(TrimmerKind kind, const TrimmerSheetEdges& edges, int32_t trimMM) {
    if (kind == TrimmerKind::kAdjust) return trimMM;
    // The difference is taken in 64 bits, so a base minus a large negative trim cannot wrap before
    // it is clamped to the int32 range. For example, a base of 2100 and a trim of 80 give a
    // finished size of 2020.
    return Within(static_cast<int64_t>(TrimmerBase(kind, edges)) - trimMM, INT32_MIN, INT32_MAX);
}

int32_t TrimmerTrimOfSize(TrimmerKind kind, const TrimmerSheetEdges& edges, int32_t sizeMM) {
    // Base minus size equals the trim, so the same subtraction serves both directions. For the
    // adjustment the size is returned unchanged.
    return TrimmerSizeOfTrim(kind, edges, sizeMM);
}

std::optional<int32_t> SingleCutSize(double longEdge, int32_t trimMM) {
    // Written as !(x > 0) so that 0, negative values and NaN all count as an unknown sheet.
    if (!(longEdge > 0)) return std::nullopt;
    return TrimmerSizeOfTrim(TrimmerKind::kWidth, {longEdge, 0}, trimMM);
}

std::optional<int32_t> ThreeEdgeSize(TrimmerKind kind, const TrimmerSheetEdges& edges, int32_t trimMM) {
    if (!(edges.longEdge > 0) || !(edges.shortEdge > 0)) return std::nullopt;
    const TopLowerLimits all = TopLowerLimitsOfEdges(edges.longEdge, edges.shortEdge);
    const TrimmerLimits& l = kind == TrimmerKind::kHeight ? all.height
                             : kind == TrimmerKind::kWidth ? all.width
                                                           : all.adjust;
    // The limits are those of TopLowerLimitsOfEdges for this kind, so even a trim the window would
    // refuse is sent as a size inside the kind's range.
    return Within(TrimmerSizeOfTrim(kind, edges, trimMM), l.mmMin, l.mmMax);
}

const char* CoilPunchFaceTicketValue(const char* attributeValue) {
    return attributeValue != nullptr && std::strcmp(attributeValue, "True") == 0 ? "true" : "false";
}

}  // namespace zqfeat
