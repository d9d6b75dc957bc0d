#include "passthrough.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "choice_rules.h"
#include "dispatch.h"
#include "engine.h"
#include "feature_table.h"
#include "job.h"
#include "output.h"
#include "platform_points.h"
#include "zqp/utf8.h"

namespace zqf {

namespace {
constexpr size_t kReadBlock = 1 << 20;
// Lines up to this length are looked at in decomposition mode; longer ones
// were read in pieces and are never parsed.
constexpr size_t kDecompMaxLine = 8064;
// The remembered feature choices are short keywords.
constexpr size_t kChoiceMax = 19;
}  // namespace

PumpResult PumpLines(int fd, LineHandler& handler, int* lastByte) {
  // Not zero-filled: only what read() returns is looked at, and a short job
  // (the tests run thousands in one process) should not pay for clearing it.
  const auto buffer = std::make_unique_for_overwrite<char[]>(kReadBlock);
  const size_t maxLine = handler.MaxLine();
  PsScanner& scanner = handler.scanner;
  // The scanner reads each byte right before it is passed on, so it stands
  // at the start of every line the handler is given.
  const auto pass = [&](const char* data, size_t size) {
    scanner.Scan(data, size);
    handler.Emit(data, size);
  };
  const auto handle = [&](std::string_view line, char end) {
    if (!handler.OnLine(line, end, scanner.AtTopLevel())) return false;
    scanner.Scan(line);
    scanner.Scan(&end, 1);
    return true;
  };
  std::string carry;      // a short line begun in an earlier block, not yet written
  bool longLine = false;  // the current line has outgrown maxLine and is being written through
  if (lastByte != nullptr) *lastByte = -1;

  for (;;) {
    handler.BeforeRead();
    ssize_t n = ::read(fd, buffer.get(), kReadBlock);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (!carry.empty()) pass(carry.data(), carry.size());
      return PumpResult::ReadError;
    }
    if (n == 0) break;
    const char* const begin = buffer.get();
    const char* const end = begin + n;
    const char* written = end;  // how far this block is written now
    if (lastByte != nullptr) *lastByte = static_cast<unsigned char>(end[-1]);

    const char* span = begin;       // first byte not yet written
    const char* lineStart = begin;  // start of the current line in this block
    const char* nextLF = begin - 1;
    const char* nextCR = begin - 1;
    const char* p = begin;
    while (p < end) {
      if (nextLF < p) {
        nextLF = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (nextLF == nullptr) nextLF = end;
      }
      if (nextCR < p) {
        nextCR = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
        if (nextCR == nullptr) nextCR = end;
      }
      const char* lineEnd = std::min(nextLF, nextCR);
      if (lineEnd == end) break;
      const size_t len = static_cast<size_t>(lineEnd - lineStart);

      if (!carry.empty()) {
        if (carry.size() + len <= maxLine) {
          carry.append(lineStart, len);
          if (handler.Wants(carry)) {
            if (!handle(carry, *lineEnd)) return PumpResult::Stopped;
            span = lineEnd + 1;
          } else {
            pass(carry.data(), carry.size());
            span = lineEnd;  // the line is out; its end byte goes with the span
          }
        } else {
          pass(carry.data(), carry.size());
        }
        carry.clear();
      } else if (longLine) {
        longLine = false;
      } else if (len <= maxLine && handler.Wants(std::string_view(lineStart, len))) {
        if (span < lineStart) pass(span, static_cast<size_t>(lineStart - span));
        if (!handle(std::string_view(lineStart, len), *lineEnd)) return PumpResult::Stopped;
        span = lineEnd + 1;
      }
      lineStart = p = lineEnd + 1;
    }

    // The block ends inside a line: keep a short one back (it may still turn
    // out to be a token), write everything else now.
    const size_t tail = static_cast<size_t>(end - lineStart);
    if (!carry.empty()) {
      if (carry.size() + tail <= maxLine) {
        carry.append(lineStart, tail);
        written = lineStart;
      } else {
        pass(carry.data(), carry.size());
        carry.clear();
        longLine = true;
      }
    } else if (!longLine && tail <= maxLine) {
      carry.assign(lineStart, tail);
      written = lineStart;
    } else {
      longLine = true;
    }
    if (span < written) pass(span, static_cast<size_t>(written - span));
  }
  if (!carry.empty()) {
    if (!handler.OnLastLine(carry, scanner.AtTopLevel())) return PumpResult::Stopped;
    scanner.Scan(carry);
  }
  scanner.Finish(!carry.empty() && handler.ReadsLastLine());
  return PumpResult::End;
}

void OutputPageLogCommand(Job& job, int page) {
  if (OsVersion() < job.profile.pass.pageLogMinOs) return;
  // The copies come from the scheduler, unless pstops made them in the
  // document already; a line end in them must not start a second log line.
  std::string copies = job.deviceCopies.empty() ? job.Arg(4) : job.deviceCopies;
  copies.erase(std::remove_if(copies.begin(), copies.end(), [](char c) { return c == '\r' || c == '\n'; }),
               copies.end());
  job.err.Write("PAGE:" + std::to_string(page) + " " + copies + "\n");
  job.err.Flush();
}

namespace {

// The DSC comments the page count follows, and the lines pstops writes
// around a document. A conforming comment line is at most 255 bytes long.
constexpr size_t kMaxCommentLine = 255;
enum class Dsc {
  None,
  Page,
  BeginDocument,
  EndDocument,
  NumCopies,
  EndComments,
  Data,
  Binary,
  ShowpageOff,
};
// pstops's note of the copies the device is to make of each page: 1 where
// it wrote the copies into the document itself (collated copies).
constexpr std::string_view kNumCopies = "%RBINumCopies:";
// pstops passes a document without page comments as one page holding the
// whole file as an embedded document of this name.
constexpr std::string_view kNonDscDocument = "%%BeginDocument: nondsc";
// Where pstops puts several pages on a sheet (or draws their borders) it
// turns the document's showpage off and prints the sheet itself.
constexpr std::string_view kShowpageOff = "userdict/showpage{}put";
// DSC data sections: their count of bytes or lines is data, not code.
constexpr std::string_view kBeginData = "%%BeginData:", kBeginBinary = "%%BeginBinary:";

Dsc DscOf(std::string_view line) {
  if (line.size() < 7) return Dsc::None;
  if (line == kShowpageOff) return Dsc::ShowpageOff;
  if (line[0] != '%') return Dsc::None;
  if (line.starts_with(kNumCopies)) return Dsc::NumCopies;
  if (line[1] != '%') return Dsc::None;
  static constexpr struct {
    std::string_view prefix;
    Dsc dsc;
  } kComments[] = {{"%%Page:", Dsc::Page},
                   {"%%BeginDocument", Dsc::BeginDocument},
                   {"%%EndDocument", Dsc::EndDocument},
                   {"%%EndComments", Dsc::EndComments},
                   {kBeginData, Dsc::Data},
                   {kBeginBinary, Dsc::Binary}};
  for (const auto& c : kComments) {
    if (line.starts_with(c.prefix)) return c.dsc;
  }
  return Dsc::None;
}

// The words of a comment line, split at any of the separators.
std::vector<std::string_view> WordsOf(std::string_view line, std::string_view separators) {
  std::vector<std::string_view> words;
  while (!line.empty()) {
    const size_t start = line.find_first_not_of(separators);
    if (start == std::string_view::npos) break;
    const size_t stop = std::min(line.find_first_of(separators, start), line.size());
    words.push_back(line.substr(start, stop - start));
    line.remove_prefix(stop);
  }
  return words;
}

// A count of digits only (at most 18), or -1.
int64_t CountOf(std::string_view word) {
  if (word.empty() || word.size() > 18 || word.find_first_not_of("0123456789") != std::string_view::npos) return -1;
  int64_t n = 0;
  for (char c : word) n = n * 10 + (c - '0');
  return n;
}

// The edition's token table applied to the lines of the job.
class TokenHandler : public LineHandler {
 public:
  TokenHandler(Job& job, Stream& out) : job_(job), out_(out), tokens_(job.profile.pass.tokens) {
    for (const auto& t : tokens_) {
      maxToken_ = std::max(maxToken_, t.line.size());
      if (t.line.size() < 64) lengths_ |= uint64_t{1} << t.line.size();
      for (const PassStep& step : t.steps) {
        if (t.line == "showpage" && step.op == PassOp::LogPage) showpageLinesLogged_ = true;
      }
    }
    job_.tokenSeen.assign(tokens_.size(), false);
    scanner.WatchSaves(&job_.saves);
    WatchShowpage();
  }

  size_t MaxLine() const override { return std::max(maxToken_, kMaxCommentLine); }

  // Most lines are neither: a token has a length of the table's, a DSC
  // line begins with "%" or is pstops's showpage line.
  bool Wants(std::string_view line) override {
    return Find(line) >= 0 ||
           (line.size() >= 7 && (line[0] == '%' || line[0] == kShowpageOff[0]) && DscOf(line) != Dsc::None);
  }

  bool OnLine(std::string_view line, char end, bool code) override { return HandleLine(line, end, code); }

  void Emit(const char* data, size_t size) override {
    ZQfwrite(data, 1, size, out_);
    ScannedPageEnds();
    LogDeliveredPages();
  }

  // While the input is waited for, what is buffered reaches the device.
  void BeforeRead() override {
    out_.Flush();
    LogDeliveredPages();
  }

  bool cancelled() const { return cancelled_; }

  // Logs the pages whose last byte has been written out.
  void LogDeliveredPages() {
    if (pendingPages_.empty()) return;
    if (out_.failed()) {
      pendingPages_.clear();
      return;
    }
    size_t done = 0;
    while (done < pendingPages_.size() && out_.delivered() >= pendingPages_[done].end) {
      OutputPageLogCommand(job_, pendingPages_[done].page);
      ++done;
    }
    pendingPages_.erase(pendingPages_.begin(), pendingPages_.begin() + static_cast<std::ptrdiff_t>(done));
  }

  // A page begun by "%%Page:" is over (the next one begins, or the
  // document has been read to its end): when no page end logged it, it has
  // printed all the same.
  void CloseOpenPage() {
    ScannedPageEnds();
    if (inPage_) {
      if (!pageLogged_) LogPage();
      ++job_.pageEnds.pages;
      if (!pageEndRead_) ++job_.pageEnds.pagesWithout;
    }
    inPage_ = false;
  }

  // At the end of the pass: what is still buffered goes out first.
  void FinishPages() {
    out_.Flush();
    LogDeliveredPages();
  }

 protected:
  int Find(std::string_view line) const {
    if (line.size() >= 64 || !((lengths_ >> line.size()) & 1)) return -1;
    for (size_t i = 0; i < tokens_.size(); ++i) {
      if (tokens_[i].line == line) return static_cast<int>(i);
    }
    return -1;
  }

  // end is the line's end byte, or kNoLineEnd for a last line without one.
  static constexpr int kNoLineEnd = -1;
  void WriteLine(std::string_view line, int end) {
    ZQfwrite(line.data(), 1, line.size(), out_);
    if (end != kNoLineEnd) ZQfputc(static_cast<char>(end), out_);
  }

  // A line that is not the program's own (inside a string, a procedure
  // body, a comment or data) is written as it is, whatever it says.
  bool HandleLine(std::string_view line, int end, bool code) {
    const Dsc dsc = DscOf(line);
    // The document's structure is read as pstops reads it, line by line
    // outside declared data, whatever the scanner took the bytes before for.
    if (!scanner.InData()) code = Structure(dsc, line, code);
    if (!code) {
      const int index = Find(line);
      if (index >= 0 && EndsPage(tokens_[static_cast<size_t>(index)])) ++job_.pageEnds.hidden;
      WriteLine(line, end);
      return true;
    }
    Comment(dsc, line);
    return RunToken(Find(line), line, end);
  }

  static bool EndsPage(const PassToken& token) {
    return std::any_of(token.steps.begin(), token.steps.end(),
                       [](const PassStep& step) { return step.op == PassOp::CountPage; });
  }

  bool RunToken(int index, std::string_view line, int end) {
    if (index < 0) {
      WriteLine(line, end);
      return true;
    }
    const PassToken& token = tokens_[static_cast<size_t>(index)];
    for (const PassStep& step : token.steps) {
      switch (step.op) {
        case PassOp::CountPage:
          ++job_.page;
          pageEndRead_ = true;
          break;
        case PassOp::Event:
          if (!(token.eventOnce && job_.tokenSeen[static_cast<size_t>(index)])) {
            OutputPSCommandFromFilter(job_, step.event, job_.page, out_);
          }
          job_.tokenSeen[static_cast<size_t>(index)] = true;
          break;
        case PassOp::StopIfCancelled:
          if (CancelJob) {
            cancelled_ = true;
            return false;
          }
          break;
        case PassOp::Write:
          WriteLine(line, end);
          break;
        case PassOp::LogPage:
          PageEnd();
          break;
      }
    }
    LogDeliveredPages();
    return true;
  }

  Job& job_;
  Stream& out_;

 private:
  // Every page the PostScript prints is logged once. Where the document
  // marks its pages with "%%Page:" comments (as everything CUPS's pstops
  // passes on does), each such page is one page, logged at its first page
  // end, or, when it has none (its showpage inside a procedure), once the
  // page is over. Without the comments each page end is a page, and so in
  // the one page pstops makes of such a document. An embedded document's
  // own pages are part of the page it is in.
  void PageEnd() {
    // The saves a page end restores are made before it; looking further
    // would only cost time.
    scanner.WatchSaves(nullptr);
    if (InNonDscDocument()) {
      if (!showpageOff_) {
        pageLogged_ = true;
        LogPage();
      }
      return;
    }
    if (!documents_.empty() || (inPage_ && pageLogged_)) return;
    pageLogged_ = inPage_;
    LogPage();
  }

  // The showpages the scanner read in what has been passed on, outside the
  // lines the token table logs.
  void ScannedPageEnds() {
    const PsScanner::Showpages read = scanner.TakeShowpages();
    for (int i = 0; i < read.others + (showpageLinesLogged_ ? 0 : read.inLines); ++i) PageEnd();
  }

  bool InNonDscDocument() const { return nonDsc_ && documents_.size() == 1; }

  // Where a showpage is a page of its own: before the page comments, in a
  // document without them, and in the one page pstops makes of that.
  void WatchShowpage() {
    scanner.WatchShowpage((!inPage_ && documents_.empty()) || (InNonDscDocument() && !showpageOff_));
  }

  // The number of a "%RBINumCopies:" line, or "" when it holds none.
  static std::string CopiesOf(std::string_view line) {
    line.remove_prefix(kNumCopies.size());
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    return line.size() <= 9 && CountOf(line) >= 0 ? std::string(line) : std::string();
  }

  // A page comment outside embedded documents begins a page, and the
  // program's top level; an embedded document ends where it began. Returns
  // whether the line is read as code.
  bool Structure(Dsc dsc, std::string_view line, bool code) {
    switch (dsc) {
      case Dsc::BeginDocument:
        if (documents_.empty()) nonDsc_ = inPage_ && line == kNonDscDocument;
        documents_.push_back(code);
        break;
      case Dsc::EndDocument:
        if (documents_.empty()) return code;
        if (documents_.back()) {
          scanner.ResetToTopLevel();
          code = true;
        }
        documents_.pop_back();
        break;
      case Dsc::Page:
        if (!documents_.empty()) return code;
        scanner.ResetToTopLevel();
        code = true;
        if (inPage_) scanner.WatchSaves(nullptr);
        CloseOpenPage();
        inPage_ = true;
        pageLogged_ = false;
        pageEndRead_ = false;
        break;
      default:
        return code;
    }
    WatchShowpage();
    return code;
  }

  void Comment(Dsc dsc, std::string_view line) {
    switch (dsc) {
      case Dsc::None:
      case Dsc::BeginDocument:
      case Dsc::EndDocument:
      case Dsc::Page:
        return;
      case Dsc::NumCopies:
        // pstops writes its own last among the header comments, after those
        // of the document it copies, and ends the header with
        // "%%EndComments"; one after it is the document's.
        if (header_) headerCopies_ = CopiesOf(line);
        return;
      case Dsc::EndComments:
        if (header_) job_.deviceCopies = headerCopies_;
        header_ = false;
        return;
      case Dsc::Data:
      case Dsc::Binary: {
        const auto words = WordsOf(line.substr((dsc == Dsc::Data ? kBeginData : kBeginBinary).size()), " \t");
        const int64_t count = words.empty() ? -1 : CountOf(words[0]);
        const bool lines = dsc == Dsc::Data && words.size() > 2 && words[2] == "Lines";
        if (count > 0) scanner.DeclareData(static_cast<uint64_t>(count), lines);
        return;
      }
      case Dsc::ShowpageOff:
        showpageOff_ = true;
        WatchShowpage();
        return;
    }
  }

  // The scheduler bills by these lines: a page is logged once its bytes
  // have left the buffer, never when the write failed.
  void LogPage() { pendingPages_.push_back({out_.accepted(), ++logged_}); }

  const std::vector<PassToken>& tokens_;
  size_t maxToken_ = 0;
  uint64_t lengths_ = 0;
  bool showpageLinesLogged_ = false;  // a "showpage" line logs its page through the table
  bool cancelled_ = false;
  bool header_ = true;       // before "%%EndComments"
  std::string headerCopies_;  // the copies of the last "%RBINumCopies:" there
  // The embedded documents ("%%BeginDocument" ... "%%EndDocument") the
  // line is within, each: whether it began at the program's top level.
  std::vector<bool> documents_;
  bool nonDsc_ = false;      // the outermost of them is pstops's whole document
  bool showpageOff_ = false;
  bool inPage_ = false;      // within a page begun by "%%Page:"
  bool pageLogged_ = false;  // ... whose page is logged already
  bool pageEndRead_ = false;  // ... on which a page-end line was read
  int logged_ = 0;           // pages logged
  struct PendingPage {
    uint64_t end;
    int page;
  };
  std::vector<PendingPage> pendingPages_;
};

}  // namespace

bool OutputPSStream(Job& job, int inFd) {
  TokenHandler handler(job, job.out);
  int lastByte = -1;
  const PumpResult result = PumpLines(inFd, handler, &lastByte);
  const int readError = errno;
  if (result == PumpResult::End) handler.CloseOpenPage();
  // The PostScript that CUPS prepares often ends with its own 0x04 already;
  // the device gets one end-of-job byte, not two.
  if ((!handler.cancelled() || job.profile.pass.eotOnCancel) && lastByte != 0x04) ZQfputc('\x04', job.out);
  handler.FinishPages();
  if (result == PumpResult::ReadError) job.Log("ERROR", std::string("Unable to read print data: ") + std::strerror(readError));
  return !handler.cancelled();
}

// ---------------------------------------------------------------------------
// Decomposition mode

const char* GetThePJLCommandfromKeywordsandMarkedValue(const Job& job, std::string_view keyword,
                                                       std::string_view choice) {
  if (keyword.empty() || keyword[0] != '*') return nullptr;
  keyword.remove_prefix(1);
  for (const auto& row : FeaturePPDKeyNameandMarkedValuetoPJLCommand()) {
    if (job.profile.decomp == DecompVariant::Ark && row.keyword == std::string_view("ZQInvalidateColorProfile")) {
      continue;
    }
    if (row.keyword == keyword && row.choice == choice) return row.line.c_str();
  }
  return nullptr;
}

namespace {
// Calls fn with each line of text, its line end included.
template <typename Fn>
void ForEachLine(std::string_view text, Fn fn) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const size_t size = end == std::string_view::npos ? text.size() : end + 1;
    fn(text.substr(0, size));
    text.remove_prefix(size);
  }
}
}  // namespace

namespace {
// What a PJL line sets: "@PJL SET NAME" or, for a job attribute,
// "@PJL SET JOBATTR=\"@NAME"; the whole line for one that sets nothing.
std::string_view SettingOf(std::string_view line) {
  constexpr std::string_view kSet = "@PJL SET ", kAttr = "@PJL SET JOBATTR=\"@";
  if (line.substr(0, kSet.size()) != kSet) return line;
  const size_t from = line.substr(0, kAttr.size()) == kAttr ? kAttr.size() : kSet.size();
  const size_t eq = line.find('=', from);
  return eq == std::string_view::npos ? line : line.substr(0, eq);
}
}  // namespace

void RememberDecomposedPjl(Job& job, std::string_view text) {
  ForEachLine(text, [&](std::string_view line) { job.decomp.inForce[std::string(SettingOf(line))] = line; });
}

void WriteDecomposedPjl(Job& job, std::string_view text) {
  ForEachLine(text, [&](std::string_view line) {
    std::string& inForce = job.decomp.inForce[std::string(SettingOf(line))];
    if (inForce == line) return;
    inForce = line;
    ZQfputs(line, job.out);
  });
}

void OutputPJLCommandForPPDKeyArray(Job& job) {
  for (const auto& entry : PPDKeyArray()) {
    if (job.ppd && ppdFindOption(job.ppd.get(), entry.keyword) != nullptr) continue;
    WriteDecomposedPjl(job, entry.defaultLine);
  }
}

bool GetDLOutputMode(const Job& job, std::string& out) {
  const char* value = job.options.Get("ZQOutputMode");
  out = value != nullptr ? std::string(zqp::Utf8Prefix(value, 254)) : std::string();
  return value != nullptr;
}

namespace {

// The choices colour processing reads: colour mode, RGB correction (with
// the input profile), image type and engine screen.
constexpr std::string_view kColorMode = "Color";
constexpr struct {
  std::string_view correction;
  int srgb, adobe;
} kIntent[] = {{"Perceptual", 41, 49}, {"Saturation", 43, 51}, {"RelativeC", 45, 53}, {"AbsoluteC", 47, 55}};
constexpr std::string_view kNoCorrection = "None";
constexpr std::string_view kInputProfiles[] = {"SRGB", "AdobeRGB"};
constexpr struct {
  std::string_view type;
  int value;
} kImage[] = {{"Standard", 11}, {"Photo", 13}, {"Presentation", 15}, {"sRGB", 17}, {"POP", 19}};
constexpr std::string_view kImageOff = "Off";
constexpr std::string_view kScreens[] = {"Screen1", "Screen2", "Screen3"};
constexpr std::string_view kScreenAuto = "Auto";
// The frame mode, the halftone of monochrome devices and the ARK build's
// output-mode resolutions.
constexpr std::string_view kFrameModes[] = {"True", "False"};
constexpr std::string_view kHalftones[] = {"Fineness", "Gradation"};
constexpr std::string_view kResolutions[] = {"600x600", "1200x1200"};

}  // namespace

ColorProcessing ComputeColorProcessing(std::string_view cm, std::string_view it, std::string_view ip,
                                       std::string_view rc, std::string_view es) {
  ColorProcessing result;
  // The CPR value: a triple (x, x, x + 1), or 31 throughout.
  int x = 0;
  bool flat31 = false;
  if (cm != kColorMode) {
    x = it.empty() ? 11 : 33;
  } else {
    bool named = false;
    for (const auto& k : kIntent) {
      if (rc == k.correction) {
        named = true;
        x = ip == kInputProfiles[0] ? k.srgb : ip == kInputProfiles[1] ? k.adobe : 0;
      }
    }
    if (!named && rc == kNoCorrection) {
      for (const auto& k : kImage) {
        if (it == k.type) x = k.value;
      }
      if (it == kImageOff) flat31 = true;
    } else if (!named) {
      x = it.empty() ? 11 : 0;
    }
  }
  if (flat31) {
    result.cpr = true;
    std::fill(std::begin(result.cprValues), std::end(result.cprValues), 31);
  } else if (x != 0) {
    result.cpr = true;
    result.cprValues[0] = result.cprValues[1] = x;
    result.cprValues[2] = x + 1;
  }

  // Screens: a fixed value in all six; "Auto" follows the CPR value.
  for (int i = 0; i < 3; ++i) {
    if (es == kScreens[i]) {
      result.trc = true;
      std::fill(std::begin(result.trcValues), std::end(result.trcValues), (cm == kColorMode ? 61 : 64) + i);
    }
  }
  if (es == kScreenAuto && result.cpr) {
    result.trc = true;
    for (int i = 0; i < 6; ++i) result.trcValues[i] = result.cprValues[i % 3];
  }
  return result;
}

namespace {

bool ContainsAll(std::string_view line, std::initializer_list<std::string_view> names) {
  return std::all_of(names.begin(), names.end(),
                     [&](std::string_view n) { return line.find(n) != std::string_view::npos; });
}

bool IsScreenToneLine(std::string_view line) {
  return ContainsAll(line, {"TSCR", "GSCR", "ISCR", "TTRC", "GTRC", "ITRC"}) ||
         ContainsAll(line, {"TCPR", "GCPR", "ICPR"});
}

constexpr std::string_view kBeginFeature = "%%BeginFeature:";

bool Equals(const char* a, const char* b) { return a != nullptr && std::strcmp(a, b) == 0; }

class DecompHandler : public TokenHandler {
 public:
  DecompHandler(Job& job, Stream& temp) : TokenHandler(job, temp) {
    colorDevice_ = Equals(job.PpdAttr("ColorDevice"), "True");
    monochrome_ = Equals(job.PpdAttr("ColorDevice"), "False");
    GetDLOutputMode(job, outputMode_);
  }

  size_t MaxLine() const override { return kDecompMaxLine; }

  bool Wants(std::string_view line) override {
    return TokenHandler::Wants(line) || line.substr(0, kBeginFeature.size()) == kBeginFeature ||
           (line.size() >= 6 && IsScreenToneLine(line));
  }

  bool OnLine(std::string_view line, char end, bool code) override {
    return Decompose(line, static_cast<unsigned char>(end), code);
  }
  bool OnLastLine(std::string_view line, bool code) override { return Decompose(line, kNoLineEnd, code); }
  bool ReadsLastLine() const override { return true; }

 private:
  // The feature sections stand inside procedure bodies (pstops runs each in
  // "[{ ... } stopped"): they are read wherever they stand.
  bool Decompose(std::string_view line, int end, bool code) {
    if (line.substr(0, kBeginFeature.size()) == kBeginFeature) {
      Feature(line);
    } else if (IsScreenToneLine(line)) {
      ScreenTone(line);
    }
    return HandleLine(line, end, code);
  }

  void Pjl(std::string_view text) { WriteDecomposedPjl(job_, text); }

  void Feature(std::string_view line) {
    // "%%BeginFeature: *Keyword Choice": words split at spaces.
    const std::vector<std::string_view> words = WordsOf(line, " ");
    const std::string_view keyword = words.size() > 1 ? words[1] : std::string_view();
    const std::string_view choice = words.size() > 2 ? words[2] : std::string_view();
    auto& d = job_.decomp;
    const bool ark = job_.profile.decomp == DecompVariant::Ark;

    if (!ark && keyword == "*ZQFrameMode") {
      if (choice == kFrameModes[0]) {
        Pjl("@PJL SET RESOLUTION=600\n@PJL SET BITSPERPIXEL=1\n@PJL SET JOBATTR=\"@DRDM=RASTER\"\n");
      } else if (choice == kFrameModes[1]) {
        Pjl(outputMode_ == kResolutions[1] ? "@PJL SET RESOLUTION=1200\n@PJL SET BITSPERPIXEL=1\n"
                                       : "@PJL SET RESOLUTION=600\n@PJL SET BITSPERPIXEL=8\n");
        Pjl("@PJL SET JOBATTR=\"@DRDM=RASTER\"\n");
      }
    }
    if (ark && keyword == "*ZQOutputMode") {
      if (choice == kResolutions[0]) d.resolution = 600;
      if (choice == kResolutions[1]) d.resolution = 1200;
    }

    if (monochrome_ && keyword == "*ZQHalftone") {
      const char* value = choice == kHalftones[0] ? "64" : choice == kHalftones[1] ? "66" : nullptr;
      if (value != nullptr) {
        for (const char* name : {"TTRC", "GTRC", "ITRC", "TSCR", "GSCR", "ISCR"}) {
          Pjl(std::string("@PJL SET JOBATTR=\"@") + name + "=" + value + "\"\n");
        }
      }
    } else if (colorDevice_ && !d.defaultsWritten) {
      d.defaultsWritten = true;
      OutputPJLCommandForPPDKeyArray(job_);
    }

    if (ark && !d.resolutionWritten && d.resolution != 0) {
      d.resolutionWritten = true;
      Pjl(d.resolution == 1200 ? "@PJL SET RESOLUTION=1200\n" : "@PJL SET RESOLUTION=600\n");
      Pjl("@PJL SET BITSPERPIXEL=1\n@PJL SET JOBATTR=\"@DRDM=RASTER\"\n");
    }

    static constexpr struct {
      std::string_view name;
      std::string Job::Decomp::*field;
    } kRemembered[] = {{"ZQColorMode", &Job::Decomp::colorMode},
                       {"ZQRGBImageType", &Job::Decomp::rgbImageType},
                       {"ZQRGBInputProfile", &Job::Decomp::rgbInputProfile},
                       {"ZQRGBCorrection", &Job::Decomp::rgbCorrection},
                       {"ZQEngineScreen", &Job::Decomp::engineScreen}};
    for (const auto& r : kRemembered) {
      if (keyword.find(r.name) != std::string_view::npos) d.*(r.field) = zqp::Utf8Prefix(choice, kChoiceMax);
    }

    if (const char* pjl = GetThePJLCommandfromKeywordsandMarkedValue(job_, keyword, choice)) Pjl(pjl);
  }

  // Pairs of a four-letter attribute name and a one- or two-digit value.
  void ScreenTone(std::string_view line) {
    int taken = 0;
    size_t p = 0;
    while (p < line.size() && taken < 100) {
      if (line[p] < '0' || line[p] > '9') {
        ++p;
        continue;
      }
      size_t q = p;
      while (q < line.size() && line[q] >= '0' && line[q] <= '9') ++q;
      ++taken;
      if (q - p <= 2 && p >= 5) {
        const std::string_view name = line.substr(p - 5, 4);
        if (std::all_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
          Pjl("@PJL SET JOBATTR=\"@" + std::string(name) + "=" + std::string(line.substr(p, q - p)) + "\"\n");
        }
      }
      p = q;
    }
  }

  bool colorDevice_ = false;
  bool monochrome_ = false;
  std::string outputMode_;
};

// Copies the finished PostScript to standard output; a cancelled job stops
// after its next page end.
class CopyBackHandler : public LineHandler {
 public:
  explicit CopyBackHandler(Stream& out) : out_(out) {}
  size_t MaxLine() const override { return 8; }
  bool Wants(std::string_view line) override {
    return CancelJob && (line == "ep" || line == "endp" || line == "showpage");
  }
  bool OnLine(std::string_view line, char end, bool code) override {
    out_.Write(line);
    out_.Put(end);
    return !code;
  }
  // The job copy already holds these bytes: plain writes, no mirror.
  void Emit(const char* data, size_t size) override { out_.Write(data, size); }

 private:
  Stream& out_;
};

}  // namespace

bool OutputPSStreamtoFileandInsertPJLforFeaturePDE(Job& job, int inFd, int tempFd) {
  Stream temp(tempFd, false);
  temp.mirror = job.out.mirror;
  DecompHandler handler(job, temp);
  int lastByte = -1;
  const PumpResult result = PumpLines(inFd, handler, &lastByte);
  if (result == PumpResult::Stopped) return false;
  if (result == PumpResult::ReadError) {
    job.Log("ERROR", std::string("Unable to read print data: ") + std::strerror(errno));
  } else {
    handler.CloseOpenPage();
  }
  if (lastByte != 0x04) ZQfputc('\x04', temp);
  handler.FinishPages();
  if (!temp.Close()) {
    job.Log("ERROR", std::string("Unable to write temporary file: ") + std::strerror(temp.error()));
    return false;
  }

  const auto& d = job.decomp;
  if (job.profile.decomp == DecompVariant::Teld) {
    const ColorProcessing cp =
        ComputeColorProcessing(d.colorMode, d.rgbImageType, d.rgbInputProfile, d.rgbCorrection, d.engineScreen);
    if (cp.cpr && Equals(job.PpdAttr("ColorDevice"), "True")) {
      WriteDecomposedPjl(job, EPJLAttributeLines({"TCPR", "GCPR", "ICPR"}, {cp.cprValues, cp.cprValues + 3}));
    }
    if (cp.trc) {
      WriteDecomposedPjl(job, EPJLAttributeLines({"TTRC", "GTRC", "ITRC", "TSCR", "GSCR", "ISCR"},
                                                 {cp.trcValues, cp.trcValues + 6}));
    }
  }
  OutputEPJLCommandFromArray(job, FmtTable{prtFmtTableEnterPS()});

  if (::lseek(tempFd, 0, SEEK_SET) != 0) {
    job.Log("ERROR", std::string("Unable to read temporary file: ") + std::strerror(errno));
    return false;
  }
  CopyBackHandler copy(job.out);
  return PumpLines(tempFd, copy) == PumpResult::End;
}

std::vector<ChoiceRule> DecompositionChoiceRules() {
  std::vector<ChoiceRule> rules;
  // The feature table: one rule per keyword, its choices exactly.
  std::vector<std::pair<std::string, std::vector<std::string>>> table;
  for (const auto& row : FeaturePPDKeyNameandMarkedValuetoPJLCommand()) {
    if (table.empty() || table.back().first != row.keyword) table.push_back({row.keyword, {}});
    table.back().second.push_back(row.choice);
  }
  for (const auto& [keyword, choices] : table) rules.push_back({keyword, "feature sections", OneOf(choices)});

  const auto names = [](const auto& list, auto field) {
    std::vector<std::string> out;
    for (const auto& entry : list) out.emplace_back(field(entry));
    return out;
  };
  const auto same = [](std::string_view v) { return v; };
  std::vector<std::string> corrections = names(kIntent, [](const auto& k) { return k.correction; });
  corrections.emplace_back(kNoCorrection);
  std::vector<std::string> images = names(kImage, [](const auto& k) { return k.type; });
  images.emplace_back(kImageOff);
  std::vector<std::string> screens = names(kScreens, same);
  screens.emplace_back(kScreenAuto);
  rules.push_back({"ZQColorMode", "colour processing", OneOf(std::vector<std::string>{std::string(kColorMode)})});
  rules.push_back({"ZQRGBCorrection", "colour processing", OneOf(corrections)});
  rules.push_back({"ZQRGBInputProfile", "colour processing", OneOf(names(kInputProfiles, same))});
  rules.push_back({"ZQRGBImageType", "colour processing", OneOf(images)});
  rules.push_back({"ZQEngineScreen", "colour processing", OneOf(screens)});
  rules.push_back({"ZQFrameMode", "frame mode", OneOf(names(kFrameModes, same))});
  rules.push_back({"ZQHalftone", "halftone", OneOf(names(kHalftones, same))});
  rules.push_back({"ZQOutputMode", "resolution", OneOf(names(kResolutions, same))});
  return rules;
}

}  // namespace zqf
