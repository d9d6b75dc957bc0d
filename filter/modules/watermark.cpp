// Text watermark: drawn by PostScript at the page hooks of the
// pass-through, in the colour, font, position and angle the Watermark
// extension chose. Only text watermarks are drawn; a picture watermark's
// file is never opened.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "modules.h"
#include "table_support.h"

namespace zqf {

namespace {

constexpr double kPi = 3.1415926;
constexpr int32_t kTextWatermark = 0;

// The literal as the extension wrote it: unescaped, never converted, so
// every byte of a Shift-JIS or hex literal arrives as it was encoded. A
// value longer than the record is kept cut, which the literal check then
// refuses.
int GetTicketPostScriptLiteral(Job&, const std::string& key, const Options& options, TicketDest dest, size_t size) {
  auto* out = std::get_if<std::string*>(&dest);
  if (out == nullptr || *out == nullptr) return 0;
  (*out)->clear();
  const char* value = options.Get(key);
  if (value == nullptr) return 0;
  std::string text(value, strnlen(value, kUnescapeBufferSize - 1));
  numstrtochar(text);
  **out = text.substr(0, size > 0 ? size - 1 : 0);
  return 1;
}

// A line of the document as the log shows it: a tab as "\t".
std::string Printable(std::string_view line) {
  std::string text;
  for (char c : line) text += c == '\t' ? std::string("\\t") : std::string(1, c);
  return text;
}

std::string Fixed2(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// A colour component lightened by the density (percent).
double Lightened(float c, int32_t density) { return 1.0 - (1.0 - c) * density / 100.0; }

bool Finite(std::initializer_list<float> values) {
  for (float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// The page ends the watermark is drawn at: the line's event, the save the
// page procedures of the job make at the page's start and restore at its
// end, and the drawing's opening, which goes back to that saved state
// (default page coordinates) and saves it again for the page end to
// restore. A job that keeps no save under the name has page ends of its
// own making, which the opening would break.
struct PageEnd {
  int event;
  const char* save;
  const char* opening;
};
constexpr PageEnd kPageEnds[] = {
    {27, "pgsave", "pgsave restore /pgsave save store gsave\n"},  // "ep"
    {28, "pm", "pm restore /pm save store gsave\n"},              // "endp"
};

// The font sizes the watermark window takes.
constexpr int32_t kMinFontSize = 7, kMaxFontSize = 600;

// Whether the ticket's font size is written as the window writes a number:
// digits, or digits with a decimal part ("72.000000"). The number is read
// up to its first other character, so "12abc" would be drawn at 12.
bool IsFontSizeNumber(const char* value) {
  if (value == nullptr) return false;
  const std::string_view text(value);
  const size_t point = text.find('.');
  const auto digits = [](std::string_view part) {
    return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return digits(text.substr(0, point)) && (point == std::string_view::npos || digits(text.substr(point + 1)));
}

void Draw(WatermarkState& wm, const char* opening, Stream& stream) {
  ZQfprintf(stream, opening);
  if (wm.drawing.empty()) {
    float x = 0, y = 0;
    GetWatermarkPostion(wm, x, y);
    wm.drawing = Fixed2(Lightened(wm.red, wm.density)) + " " + Fixed2(Lightened(wm.green, wm.density)) + " " +
                 Fixed2(Lightened(wm.blue, wm.density)) + " setrgbcolor\n" + "/" + wm.font + " " +
                 std::to_string(wm.fontSize) + " selectfont\n" + Fixed2(x) + " " + Fixed2(y) + " moveto\n" +
                 std::to_string(wm.angle) + " rotate\n" + wm.text + " show\n" + "grestore\n";
  }
  ZQfprintf(stream, wm.drawing);
  ++wm.drawnPages;
}

void WatermarkNameGetTicket(Job& job) {
  GetTicketFromArray(job, {{job.Key("WMARKNameTicket"), &job.mod.watermark.name, 256, GetTicketString}});
}

void WatermarkNoticeJobEnd(Job& job) {
  if (job.mod.watermark.name.empty() || CancelJob) return;
  job.Log("WARNING", "Watermark not printed: this printer's driver does not print watermarks");
}

}  // namespace

bool IsPostScriptStringLiteral(std::string_view text) {
  if (text.size() < 2) return false;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    // Control bytes could end the job early on the device (0x04, the
    // universal exit language's escape) or split the line.
    if (b < 0x20 || b == 0x7F) return false;
  }
  if (text.front() == '<') {
    if (text.back() != '>' || text[1] == '<') return false;  // "<<" is a dictionary, not a string
    for (char c : text.substr(1, text.size() - 2)) {
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ' ') return false;
    }
    return true;
  }
  if (text.front() != '(') return false;
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      ++i;  // the escaped byte, whatever it is
      continue;
    }
    if (c == '(') ++depth;
    if (c == ')' && --depth == 0) return i == text.size() - 1;  // the literal must end the value
  }
  return false;  // cut short: the literal never closes
}

bool IsPostScriptFontName(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b <= 0x20 || b >= 0x7F || std::strchr("()<>[]{}/%", c) != nullptr) return false;
  }
  return true;
}

TicketTable WatermarkticketData(Job& job) {
  auto& r = job.mod.watermark;
  const auto integer = GetTicketInteger;
  const auto real = GetTicketFloat;
  return {
      {job.Key("WMARKNameTicket"), &r.name, 256, GetTicketString},
      {job.Key("WMARKOptionsTicket"), &r.options, 4, integer},
      {job.Key("WMARKOnlyFirstTicket"), &r.onlyFirst, 4, integer},
      {job.Key("WMARKTextTicket"), &r.text, 256, GetTicketPostScriptLiteral},
      {job.Key("WMARKOrientationTicket"), &r.orientation, 4, integer},
      {job.Key("WMARKPaperHeightTicket"), &r.paperHeight, 4, integer},
      {job.Key("WMARKPaperWidthTicket"), &r.paperWidth, 4, integer},
      {job.Key("WMARKFilePathTicket"), &r.filePath, 256, GetTicketStringConvertedToPrtLang},
      {job.Key("WMARKTypeTicket"), &r.type, 4, integer},
      {job.Key("WMARKFontTicket"), &r.font, 256, GetTicketString},
      {job.Key("WMARKFontSizeTicket"), &r.fontSize, 4, integer},
      {job.Key("WMARKFontTypeTicket"), &r.fontType, 4, integer},
      {job.Key("WMARKColorRTicket"), &r.red, 4, real},
      {job.Key("WMARKColorGTicket"), &r.green, 4, real},
      {job.Key("WMARKColorBTicket"), &r.blue, 4, real},
      {job.Key("WMARKColorATicket"), &r.alpha, 4, real},
      {job.Key("WMARKAngleTicket"), &r.angle, 4, integer},
      {job.Key("WMARKDensityTicket"), &r.density, 4, integer},
      {job.Key("WMARKScaleTicket"), &r.scale, 4, real},
      {job.Key("WMARKPosHorizontalTicket"), &r.posHorizontal, 4, real},
      {job.Key("WMARKPosVerticalTicket"), &r.posVertical, 4, real},
      {job.Key("WMARKWidthTicket"), &r.width, 4, real},
      {job.Key("WMARKHeightTicket"), &r.height, 4, real},
      {job.Key("WMARKhOffsetTicket"), &r.hOffset, 4, real},
      {job.Key("WMARKvOffsetTicket"), &r.vOffset, 4, real},
  };
}

void WatermarkGetTicketFromPDE(Job& job) {
  auto& r = job.mod.watermark;
  GetTicketFromArray(job, WatermarkticketData(job));
  r.drawable = false;
  if (r.name.empty() || r.type != kTextWatermark) return;
  // A watermark that cannot be drawn safely is left out; the job prints.
  if (!IsPostScriptStringLiteral(r.text)) {
    job.Log("WARNING", "Watermark text is not a complete PostScript string; watermark left out");
  } else if (!IsPostScriptFontName(r.font)) {
    job.Log("WARNING", "Watermark font name is missing or not a PostScript name; watermark left out");
  } else if (!Finite({r.red, r.green, r.blue, r.width, r.height, r.hOffset, r.vOffset})) {
    job.Log("WARNING", "Watermark colour or position is not a number; watermark left out");
  } else if (r.fontSize < kMinFontSize || r.fontSize > kMaxFontSize ||
             !IsFontSizeNumber(job.options.Get(job.Key("WMARKFontSizeTicket")))) {
    // 0, empty, "nan" or "inf" read as 0: a font of no size stops the job.
    job.Log("WARNING", "Watermark font size is not a number from " + std::to_string(kMinFontSize) + " to " +
                           std::to_string(kMaxFontSize) + "; watermark left out");
  } else {
    r.drawable = true;
    for (const PageEnd& end : kPageEnds) job.saves.Watch(end.save);
  }
}

void GetWatermarkPostion(const WatermarkState& wm, float& x, float& y) {
  double cx = 0, cy = 0;
  if (wm.orientation == 1 || wm.orientation == 3) {
    cx = wm.paperWidth / 2.0;
    cy = wm.paperHeight / 2.0;
  } else if (wm.orientation == 2 || wm.orientation == 4) {
    cx = wm.paperHeight / 2.0;
    cy = wm.paperWidth / 2.0;
  }
  const double t = wm.width / 2.0;
  const double r = wm.height / 2.0;
  const double a = wm.angle;
  const auto rad = [](double degrees) { return degrees * kPi / 180.0; };
  if (a >= 0 && a <= 90) {
    cx -= t * std::cos(rad(a)) - r * std::sin(rad(a));
    cy -= r * std::cos(rad(a)) + t * std::sin(rad(a));
  } else if (a > 90 && a <= 180) {
    const double b = rad(a - 90);
    cx += r * std::cos(b) + t * std::sin(b);
    cy -= t * std::cos(b) - r * std::sin(b);
  } else if (a > 180 && a <= 270) {
    const double b = rad(a - 180);
    cx += t * std::cos(b) - r * std::sin(b);
    cy += r * std::cos(b) + t * std::sin(b);
  } else if (a > 270 && a <= 360) {
    const double b = rad(a - 270);
    cx -= r * std::cos(b) + t * std::sin(b);
    cy += t * std::cos(b) - r * std::sin(b);
  } else {
    cx = cy = 0;
  }
  x = static_cast<float>(cx + wm.hOffset);
  y = static_cast<float>(cy + wm.vOffset);
}

// Only the page ends write anything: the job's save level and operand
// stack are left as the page procedures leave them.
void WatermarkOutputPSCommandFromFilter(Job& job, int event, int, Stream& stream) {
  auto& wm = job.mod.watermark;
  if (!wm.drawable) return;
  for (size_t i = 0; i < std::size(kPageEnds); ++i) {
    const PageEnd& end = kPageEnds[i];
    if (end.event != event) continue;
    ++wm.pageEnds;
    if (!wm.pageEndFlags[i] || !job.saves.Seen(end.save)) return;
    // Where the first page's end could not be read, the first page end
    // found is another page's.
    if (wm.onlyFirst != 0 && job.documentPage > 1) {
      wm.pageEndFlags[i] = false;
      wm.firstPageMissed = true;
      return;
    }
    Draw(wm, end.opening, stream);
    wm.pageEndFlags[i] = wm.onlyFirst == 0;
  }
}

// The job printed, but without the watermark the user chose: the scheduler
// shows why with the job. A watermark the ticket hook already refused was
// reported there; a cancelled job printed nothing to say it about.
void WatermarkReportJobEnd(Job& job) {
  const auto& wm = job.mod.watermark;
  if (wm.name.empty() || CancelJob) return;
  const Job::PageEnds& pages = job.pageEnds;
  if (wm.drawnPages > 0) {
    // Where a page's end stood among bytes the filter could not tell from
    // an image's or a string's, that page went without.
    if (pages.pagesWithout > 0 && wm.onlyFirst == 0) {
      job.Log("WARNING", "Watermark not printed on " + std::to_string(pages.pagesWithout) + " of " +
                             std::to_string(pages.pages) +
                             " pages: no \"ep\" or \"endp\" page end was found on them outside the job's "
                             "data and strings");
    }
    return;
  }
  if (wm.type != kTextWatermark) {
    job.Log("WARNING", "Watermark not printed: picture watermarks are not drawn by this driver");
  } else if (wm.drawable && wm.firstPageMissed) {
    job.Log("WARNING",
            "Watermark not printed: it is for the first page, and no \"ep\" or \"endp\" page end was found on the "
            "first page outside the job's data and strings");
  } else if (wm.drawable && wm.pageEnds == 0 && pages.hidden == 0 && pages.spaced > 0) {
    job.Log("WARNING", "Watermark not printed: the job's page ends are written \"" + Printable(pages.spacedForm) +
                           "\", with blanks beside them; only a line that is \"ep\" or \"endp\" alone is a page "
                           "end, where it is drawn");
  } else if (wm.drawable && wm.pageEnds == 0 && pages.hidden == 0) {
    job.Log("WARNING",
            "Watermark not printed: the job's pages have no \"ep\" or \"endp\" page ends, where it is drawn");
  } else if (wm.drawable && wm.pageEnds == 0) {
    job.Log("WARNING",
            "Watermark not printed: the job's \"ep\" and \"endp\" page ends stand where the filter cannot tell "
            "them from the job's data and strings");
  } else if (wm.drawable) {
    job.Log("WARNING",
            "Watermark not printed: the job's \"ep\" and \"endp\" page ends are its own, not the page procedures "
            "the watermark is drawn with (they save the page in \"pgsave\" or \"pm\")");
  }
}

const FilterModule WatermarkModule{"Watermark", nullptr, WatermarkGetTicketFromPDE, nullptr,
                                   WatermarkOutputPSCommandFromFilter, WatermarkReportJobEnd};
const FilterModule WatermarkNoticeModule{"Watermark", nullptr, WatermarkNameGetTicket, nullptr, nullptr,
                                         WatermarkNoticeJobEnd};

}  // namespace zqf
