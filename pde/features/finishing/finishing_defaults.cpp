#include "finishing_defaults.h"

#include <algorithm>

namespace zqfeat {

namespace {

int32_t Within(int64_t value, int32_t low, int32_t high) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, low, std::max(low, high)));
}

}  // namespace

std::optional<int32_t> SingleCutSize(double longEdge, int32_t trimMM) {
    if (!(longEdge > 0)) return std::nullopt;
    const TrimmerLimits l = TrimmerLimitsOfLongEdge(longEdge);
    return Within(static_cast<int64_t>(TrimmerHalfEdgeMM(longEdge)) - trimMM, l.mmMin, l.mmMax);
}

std::optional<int32_t> ThreeEdgeSize(TrimmerKind kind, const TrimmerSheetEdges& edges, int32_t trimMM) {
    if (!(edges.longEdge > 0) || !(edges.shortEdge > 0)) return std::nullopt;
    const TopLowerLimits all = TopLowerLimitsOfEdges(edges.longEdge, edges.shortEdge);
    switch (kind) {
        case TrimmerKind::kHeight:
            return Within(static_cast<int64_t>(TrimmerShortEdgeMM(edges.shortEdge)) - trimMM, all.height.mmMin,
                          all.height.mmMax);
        case TrimmerKind::kWidth:
            return Within(static_cast<int64_t>(TrimmerHalfEdgeMM(edges.longEdge)) - trimMM, all.width.mmMin,
                          all.width.mmMax);
        case TrimmerKind::kAdjust:
            return Within(trimMM, all.adjust.mmMin, all.adjust.mmMax);
    }
    return std::nullopt;
}

}  // namespace zqfeat
