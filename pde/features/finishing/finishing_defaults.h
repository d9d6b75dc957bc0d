#pragma once
// What each finishing window of the features panel sends when it is opened
// and left alone: its defaults and, for the trimmers, the sizes those
// defaults give on the job's sheet. The windows take their defaults and
// sizes from here, and the job filter fills in from here a finishing whose
// numbers the ticket does not carry (chosen with lp -o, lpoptions or a
// queue's default), so the device is told what the dialog would have sent.
#include <cstdint>
#include <optional>

#include "features_trimmer.h"

namespace zqfeat {

// The value of a default text in units of 1 / scale: digits with at most one
// "." ("12.7" with scale 10 is 127).
constexpr int32_t DefaultTextValue(const char* text, int32_t scale) {
    int32_t whole = 0, fraction = 0, fractionScale = 1;
    bool point = false;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '.') {
            point = true;
        } else if (point) {
            fraction = fraction * 10 + (*c - '0');
            fractionScale *= 10;
        } else {
            whole = whole * 10 + (*c - '0');
        }
    }
    return whole * scale + fraction * scale / fractionScale;
}

// The tab margin shift: 12.7 mm, in tenths of a millimetre on the ticket.
inline constexpr const char* kTabMarginShiftDefaultText = "12.7";
inline constexpr int32_t kTabMarginShiftDefault = DefaultTextValue(kTabMarginShiftDefaultText, 10);
// The tab number in sequence.
inline constexpr const char* kNumInSequenceDefaultText = "3";
inline constexpr int32_t kNumInSequenceDefault = DefaultTextValue(kNumInSequenceDefaultText, 1);
// Offset stacking after every set of so many pages, or copies.
inline constexpr const char* kOffsetPagesDefaultText = "2";
inline constexpr int32_t kOffsetPagesDefault = DefaultTextValue(kOffsetPagesDefaultText, 1);
inline constexpr const char* kOffsetCopiesDefaultText = "2";
inline constexpr int32_t kOffsetCopiesDefault = DefaultTextValue(kOffsetCopiesDefaultText, 1);

// The trims by kind, tenths of a millimetre and hundredths of an inch: the
// height 12.0 mm (0.47 in), the width and the single cut 8.0 mm (0.31 in),
// no adjustment.
inline constexpr const char* kTrimDefaultTextMM[] = {"120", "80", "0"};
inline constexpr const char* kTrimDefaultTextInches[] = {"47", "31", "0"};
constexpr int32_t TrimmerDefaultTrimMM(TrimmerKind kind) {
    return DefaultTextValue(kTrimDefaultTextMM[static_cast<int32_t>(kind)], 1);
}
constexpr int32_t TrimmerDefaultTrimInches(TrimmerKind kind) {
    return DefaultTextValue(kTrimDefaultTextInches[static_cast<int32_t>(kind)], 1);
}

// The finished size a trim of a kind gives on a sheet (tenths of a
// millimetre): the height the short edge less the trim, the width half the
// long edge less it; the adjustment is its own size. The trim a size stands
// for is the same difference the other way round.
int32_t TrimmerSizeOfTrim(TrimmerKind kind, const TrimmerSheetEdges& edges, int32_t trimMM);
int32_t TrimmerTrimOfSize(TrimmerKind kind, const TrimmerSheetEdges& edges, int32_t sizeMM);
// The cutting size the single-cut window sends for a trim on a sheet of
// that long edge: the finished width. A trim the window allows (2.0 to
// 20.0 mm) always gives a width within its limits. Nothing where no sheet
// is known.
std::optional<int32_t> SingleCutSize(double longEdge, int32_t trimMM);
// The size the three-edge window sends for a trim of a kind: the finished
// height or width, or the adjustment as it stands, kept within the kind's
// limits. Nothing where either edge of the sheet is unknown.
std::optional<int32_t> ThreeEdgeSize(TrimmerKind kind, const TrimmerSheetEdges& edges, int32_t trimMM);

// What the panel writes for the coil-punch face of the PPD's
// "ZQCoilPunchFace": "true" only for "True".
const char* CoilPunchFaceTicketValue(const char* attributeValue);

}  // namespace zqfeat
