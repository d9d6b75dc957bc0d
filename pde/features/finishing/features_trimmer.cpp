/*
 * Works out the sheet a trimmer cuts and checks cut sizes against it. TrimmerSheetEdgesOf picks
 * the sheet from the PPD's marked booklet, signature-size and page-size choices, or from the print
 * dialog's paper. The limit and check functions then turn its edges into ranges held in tenths of
 * a millimetre and hundredths of an inch. The text helpers write and read a sheet as
 * "<long>x<short>" and custom sizes as "Custom.<w>x<h>".
 */
#include "features_trimmer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>


namespace zqfeat {
namespace {

// A known sheet edge and the edge the trimmer works from instead, both in points.
struct EdgeRow {
    double matched;
    double used;
};
// A folded sheet is cut from the paper twice its size: A4 from A3, B5 from
// B4, Letter from Tabloid; the large sizes stand for themselves.
constexpr EdgeRow kTrimmerAdjustInfo[] = {
    {1190.5, 1190.5}, {842.0, 1190.5}, {595.0, 842.0},  {1032.0, 1032.0},
    {728.5, 1032.0},  {792.0, 1224.0}, {1224.0, 1224.0}, {612.0, 792.0},
};

// The short-edge counterpart of the table above, matched the same way by AdjustTrimmerBaseWidth.
constexpr EdgeRow kTrimmerAdjustWidthInfo[] = {
    {842.0, 842.0}, {595.3, 842.0}, {420.0, 595.3}, {728.5, 728.5},
    {516.0, 728.5}, {612.0, 792.0}, {792.0, 792.0}, {396.0, 612.0},
};

// The first row whose matched edge lies within 0.5 point of edge gives its used edge; nullopt when
// no row does.
template <size_t N>
std::optional<double> MatchEdge(const EdgeRow (&rows)[N], double edge) {
    for (const EdgeRow& row : rows)
        if (std::fabs(edge - row.matched) <= 0.5) return row.used;
    return std::nullopt;
}

// No regional choice at all counts as the inch region.
bool InchRegion(const std::optional<std::string>& regionalChoice) {
    return !regionalChoice || *regionalChoice == "Inch";
}

// lrint rounds in the current rounding mode, ties to even by default.
int32_t Round(double v) { return static_cast<int32_t>(std::lrint(v)); }

constexpr double kMaxPaperHeight = 1383.3;
constexpr double kMaxPaperWidth = 935.44;
// Sides beyond this are no paper (a misread name), and lrint of them would overflow.
constexpr double kMaxCustomSide = 1.0e6;

// Accepts only digits and dots, so signs, exponents and spaces fail. strtod must consume the whole
// text, so "1.2.3" fails too.
bool ReadSide(const std::string& text, double* out) {
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v < 0 || v > kMaxCustomSide) return false;
    *out = v;
    return true;
}

// Fixed-point text of a scaled integer, its fraction zero-padded to width. For example, (7, 100,
// 2) gives "0.07" and (-5, 10, 1) gives "-0.5".
std::string Signed(int32_t v, int32_t scale, int width) {
    const int64_t a = std::llabs(static_cast<int64_t>(v));
    std::string frac = std::to_string(a % scale);
    while (static_cast<int>(frac.size()) < width) frac.insert(0, "0");
    return std::string(v < 0 ? "-" : "") + std::to_string(a / scale) + "." + frac;
}

}  // namespace

// 2 for no booklet paper or a signature tray, 1 for a paper size the booklet is printed on, 0 for
// anything else.
int32_t GetBookletSelection(const std::string& s) {
    if (s == "None" || s == "SigTray3" || s == "SigTray4" || s == "SigTray6") return 2;
    if (s == "A3" || s == "A4" || s == "B4" || s == "LT" || s == "DL" || s == "Letter" || s == "Tabloid") return 1;
    return 0;
}

std::string BookletPaperPageSizeKeyword(const std::string& s) {
    if (s == "DL") return "Tabloid";
    if (s == "LT") return "Letter";
    return s;
}

// An unmatched long edge falls back to Tabloid's 1224 in the inch region, else A3's 1190.5.
double AdjustTrimmerBaseLength(double longEdge, const std::optional<std::string>& regionalChoice) {
    if (const auto used = MatchEdge(kTrimmerAdjustInfo, longEdge)) return *used;
    return InchRegion(regionalChoice) ? 1224.0 : 1190.5;
}

double AdjustTrimmerBaseWidth(double shortEdge, const std::optional<std::string>& regionalChoice) {
    if (const auto used = MatchEdge(kTrimmerAdjustWidthInfo, shortEdge)) return *used;
    return InchRegion(regionalChoice) ? 792.0 : 842.0;
}

TrimmerPaper ClampPrintDialogPaper(TrimmerPaper p) {
    if (p.height > kMaxPaperHeight) p.height = kMaxPaperHeight;
    if (p.width > kMaxPaperWidth) p.width = kMaxPaperWidth;
    return p;
}

namespace {

// "<a>x<b>", two sides.
std::optional<TrimmerPaper> SidesOf(const std::string& text) {
    // Splits at the first 'x'. A second 'x' lands in the height text, where ReadSide refuses it.
    const size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    TrimmerPaper p;
    if (!ReadSide(text.substr(0, x), &p.width) || !ReadSide(text.substr(x + 1), &p.height)) return std::nullopt;
    return p;
}

std::string ShortestText(double v) {
    char text[64];
    // to_chars without a precision writes the shortest fixed text that reads back as the same
    // double: 842.0 gives "842" and 1190.5 gives "1190.5".
    const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed).ptr;
    return std::string(text, end);
}

}  // namespace

// For example, "Custom.612x792" gives width 612 and height 792; any other prefix gives nullopt.
std::optional<TrimmerPaper> CustomPaperOfMappingName(const std::string& name) {
    static const std::string kPrefix = "Custom.";
    if (name.compare(0, kPrefix.size(), kPrefix) != 0) return std::nullopt;
    return SidesOf(name.substr(kPrefix.size()));
}

std::string TrimmerSheetText(const TrimmerSheetEdges& edges) {
    return ShortestText(edges.longEdge) + "x" + ShortestText(edges.shortEdge);
}

// The first number becomes longEdge as written, without reordering.
std::optional<TrimmerSheetEdges> TrimmerSheetOfText(const std::string& text) {
    const auto sides = SidesOf(text);
    if (!sides) return std::nullopt;
    return TrimmerSheetEdges{sides->width, sides->height};
}

// h is half the long edge in millimetres. The range runs from 20 mm to 2 mm below it. For example,
// with 25.4 mm per inch, L = 1190.5 gives h ≈ 210.0, so mmMin is 1900 and mmMax is 2080.
TrimmerLimits TrimmerLimitsOfLongEdge(double L) {
    const double k = kTrimmerMMPerInch;
    const double h = L / 72 * k * 0.5;
    TrimmerLimits t;
    t.mmMax = static_cast<int32_t>(std::lrint((h - 2) * 10));
    t.mmMin = static_cast<int32_t>(std::lrint((h - 20) * 10));
    t.inchesMax = static_cast<int32_t>(std::lrint((h - 2) / k * 100));
    t.inchesMin = static_cast<int32_t>(std::lrint((h - 20) / k * 100));
    return t;
}

// The height range runs from 50 mm to 12 mm below the short edge, never under 182.0 mm or 7.17 in.
// The adjustment is ±2 mm (±8 hundredths of an inch).
TopLowerLimits TopLowerLimitsOfEdges(double longEdge, double shortEdge) {
    const double k = kTrimmerMMPerInch;
    const double s = shortEdge / 72 * k;
    TopLowerLimits t;
    t.height.mmMax = Round((s - 12) * 10);
    t.height.mmMin = std::max(Round((s - 50) * 10), 1820);
    t.height.inchesMax = Round((s - 12) / k * 100);
    t.height.inchesMin = Round((s - 50) / k * 100);
    if (t.height.inchesMin <= 716) t.height.inchesMin = 717;
    t.width = TrimmerLimitsOfLongEdge(longEdge);
    t.adjust = {-20, 20, Round(-2 / k * 100), Round(2 / k * 100)};
    return t;
}

int32_t TrimmerShortEdgeMM(double shortEdge) { return Round(shortEdge / 72 * kTrimmerMMPerInch * 10); }
int32_t TrimmerShortEdgeInches(double shortEdge) { return Round(shortEdge / 72 * 100); }

// For a height, half is the margin cut from each side, truncated, widened and narrowed by the
// adjustment. The margin must stay above 5.9 mm and at most 25.0 mm, and the height itself above
// 181.9 mm. For example, shortMM 2100, v 1900 and adjustMM 20 give half 100, so 120 and 80 pass.
// Every kind then needs a short edge over 193.9 mm.
int32_t TrimmerCutCheckMM(TrimmerKind kind, int32_t v, int32_t shortMM, int32_t adjustMM) {
    if (kind == TrimmerKind::kHeight) {
        const int64_t half = (static_cast<int64_t>(shortMM) - v) / 2;
        const int64_t a = std::llabs(static_cast<int64_t>(adjustMM));
        if (half + a > 250 || half - a <= 59) return kTrimmerCutOutOfBounds;
        if (v <= 1819) return kTrimmerHeightTooSmall;
    }
    return shortMM > 1939 ? kTrimmerCutOK : kTrimmerSheetTooSmall;
}

int32_t TrimmerCutCheckInches(TrimmerKind kind, int32_t v, int32_t shortInches, int32_t adjustInches) {
    if (kind == TrimmerKind::kHeight) {
        const double half = (static_cast<double>(shortInches) - v) / 2;
        const double a = std::fabs(static_cast<double>(adjustInches));
        // Both margins are rounded after adding 0.5 before they meet the 0.98 in and 0.23 in
        // bounds.
        if (std::lrint(half + a + 0.5) > 98 || std::lrint(half - a + 0.5) <= 23) return kTrimmerCutOutOfBounds;
        if (v <= 716) return kTrimmerHeightTooSmall;
    }
    return shortInches > 763 ? kTrimmerCutOK : kTrimmerSheetTooSmall;
}

// Without three-edge trimming, every kind uses the width limits and only the range is checked.
int32_t TrimmerSizeRefusal(bool threeEdges, TrimmerKind kind, const TrimmerSheetEdges& edges, int32_t size,
                           int32_t adjustMM) {
    const TopLowerLimits all = TopLowerLimitsOfEdges(edges.longEdge, edges.shortEdge);
    const TrimmerLimits& l = !threeEdges || kind == TrimmerKind::kWidth ? all.width
                             : kind == TrimmerKind::kHeight             ? all.height
                                                                        : all.adjust;
    if (size < l.mmMin || size > l.mmMax) return kTrimmerOutOfLimits;
    if (!threeEdges) return kTrimmerCutOK;
    return TrimmerCutCheckMM(kind, size, TrimmerShortEdgeMM(edges.shortEdge), adjustMM);
}

// The adjustment's check is the sheet's alone.
bool ThreeEdgeSheetTooSmall(const TrimmerSheetEdges& edges) {
    return TrimmerCutCheckMM(TrimmerKind::kAdjust, 0, TrimmerShortEdgeMM(edges.shortEdge), 0) == kTrimmerSheetTooSmall;
}

int32_t TrimmerHalfEdgeMM(double L) { return static_cast<int32_t>(std::lrint(L / 72 * kTrimmerMMPerInch * 0.5 * 10)); }
int32_t TrimmerHalfEdgeInches(double L) { return static_cast<int32_t>(std::lrint(L / 72 * 0.5 * 100)); }

std::string TenthsText(int32_t tenths) { return Signed(tenths, 10, 1); }
std::string HundredthsText(int32_t hundredths) { return Signed(hundredths, 100, 2); }

// The default finished size in hundredths of an inch: the half edge less the trim, in tenths of a
// millimetre, divided by 2.54 in float.
int32_t TrimmerInchDefaultFinished(int32_t halfEdgeMM, int32_t mmDefaultTrim) {
    return static_cast<int32_t>(std::lrint(static_cast<float>(halfEdgeMM - mmDefaultTrim) / 2.54f));
}

// Whole inches to tenths of a millimetre, rounded by adding 0.5 and truncating; 8.5 gives 2159.
int32_t TrimmerMMOfInches(double inches) {
    const float mm = static_cast<float>(inches * kTrimmerMMPerInch * 10);
    return static_cast<int32_t>(mm + 0.5f);
}

// Whole millimetres to hundredths of an inch; 210 gives 8268.
int32_t TrimmerInchesOfMM(double millimetres) {
    return static_cast<int32_t>(std::lrint(static_cast<float>(millimetres * 10) / 2.54f));
}

namespace {

// The keywords asked for are the PPD's own spelling (the vendor prefix
// included), so they are looked up as they stand.
std::optional<std::string> MarkedChoice(ppd_file_t* ppd, const char* keyword) {
    ppd_choice_t* marked = ppdFindMarkedChoice(ppd, keyword);
    if (marked == nullptr) return std::nullopt;
    return std::string(marked->choice);
}

// Orders two sides as long, short.
TrimmerSheetEdges EdgesOf(double a, double b) { return {std::max(a, b), std::min(a, b)}; }

// The print paper: the marked PageSize's record (a custom one read from its
// mapping name), else the print dialog's paper within the largest sheet.
TrimmerSheetEdges PrintPaperEdges(ppd_file_t* ppd, const std::optional<std::string>& customMappingName,
                                  TrimmerPaper printDialogPaper) {
    // ppdPageSize with a null name returns the marked size. A missing record, or a custom size
    // without a readable mapping name, gives default edges.
    if (MarkedChoice(ppd, "PageSize")) {
        ppd_size_t* size = ppdPageSize(ppd, nullptr);
        if (size == nullptr) return {};
        if (std::string(size->name) == "Custom") {
            const auto custom = customMappingName ? CustomPaperOfMappingName(*customMappingName) : std::nullopt;
            return custom ? EdgesOf(custom->width, custom->height) : TrimmerSheetEdges{};
        }
        return EdgesOf(size->width, size->length);
    }
    // Without a marked PageSize, the dialog's paper is clamped to the largest sheet first.
    const TrimmerPaper p = ClampPrintDialogPaper(printDialogPaper);
    return EdgesOf(p.width, p.height);
}

}  // namespace

std::optional<TrimmerSheetEdges> TrimmerSheetEdgesOf(ppd_file_t* ppd,
                                                     const std::optional<std::string>& customMappingName,
                                                     TrimmerPaper printDialogPaper) {
    if (ppd == nullptr) return std::nullopt;
    const std::optional<std::string> signature = MarkedChoice(ppd, "ZQSignature");
    // Without a booklet choice (a PPD with a trimmer but no booklet option)
    // the job is cut from the sheet it prints on, as with booklet "None".
    if (!signature || *signature == "None") return PrintPaperEdges(ppd, customMappingName, printDialogPaper);
    // A booklet printed on a named paper size is cut from that size's record, with DL and LT
    // mapped to Tabloid and Letter. A PPD with no PageSize option, or no such size, gives default
    // edges.
    const std::optional<std::string> sigSize = MarkedChoice(ppd, "ZQSigSize");
    if (sigSize && GetBookletSelection(*sigSize) == 1) {
        const std::string keyword = BookletPaperPageSizeKeyword(*sigSize);
        if (ppdFindOption(ppd, "PageSize") == nullptr) return TrimmerSheetEdges{};
        ppd_size_t* size = ppdPageSize(ppd, keyword.c_str());
        return size != nullptr ? EdgesOf(size->width, size->length) : TrimmerSheetEdges{};
    }
    TrimmerSheetEdges edges = PrintPaperEdges(ppd, customMappingName, printDialogPaper);
    // Only booklet paper "None" maps the print paper to the sheet it is cut from. Signature trays
    // keep the print paper's edges.
    if (sigSize && *sigSize == "None") {
        const std::optional<std::string> region = MarkedChoice(ppd, "ZQRegionalPaperSetting");
        edges = {AdjustTrimmerBaseLength(edges.longEdge, region), AdjustTrimmerBaseWidth(edges.shortEdge, region)};
    }
    return edges;
}

}  // namespace zqfeat
