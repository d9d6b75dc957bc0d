#include "passthrough.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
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
// Lines up to this length are parsed for their features in decomposition
// mode; longer ones were read in pieces and are read for their comments
// only.
constexpr size_t kDecompMaxLine = 8064;
// The remembered feature choices are short keywords.
constexpr size_t kChoiceMax = 19;
}  // namespace

namespace {

// The printer's universal exit language: it ends the job the device is in.
constexpr std::string_view kUel = "\x1b%-12345X";
// What may follow a PJL end before the input ends: the lines pstops writes
// after the document (its trailer, the close of an N-up sheet).
constexpr size_t kPjlEndTail = 64 * 1024;
// The most pstops reads of a line at once (measured): a line whose bytes
// before its end reach this length is read on as lines of this length.
constexpr size_t kPstopsLine = 8190;

// The input's lines as pstops reads them, a block at a time: a line ends
// at CR, LF or CR LF, and one whose bytes reach kPstopsLine before its end
// is read on as lines of that length (pieces). A line the block ends in
// comes again at the start of the next block; the LF of a CR LF may come
// in the next block alone.
class PstopsLines {
 public:
  struct Line {
    std::string_view text;  // without its end
    int end;                // its end byte (CR or LF), or kNoLineEnd where it was cut
    const char* next;       // where the next line begins (past a CR LF)
    bool piece;             // it continues a line that was cut
    // Past its end byte.
    const char* after() const { return text.data() + text.size() + (end != kNoLineEnd ? 1 : 0); }
  };

  // Begins a block, whose first known bytes hold no line end (they are
  // the line the block before ended in); returns where its first line
  // begins.
  const char* Begin(const char* begin, const char* end, size_t known = 0) {
    end_ = end;
    known_ = begin + known;
    lf_ = cr_ = Found{};
    if (lfDue_ && begin < end) {
      lfDue_ = false;
      if (*begin == '\n') ++begin;
    }
    return begin;
  }

  // The line that begins at p; false where the block ends inside it.
  bool Next(const char* p, Line& line) {
    const char* stop = EndFrom(p);
    int end = kNoLineEnd;
    const char* next = p + kPstopsLine;
    if (static_cast<size_t>(stop - p) >= kPstopsLine) {
      stop = next;
    } else if (stop == end_) {
      return false;
    } else {
      end = static_cast<unsigned char>(*stop);
      next = stop + 1;
      if (end == '\r' && next == end_) lfDue_ = true;
      if (end == '\r' && next < end_ && *next == '\n') ++next;
    }
    line = {std::string_view(p, static_cast<size_t>(stop - p)), end, next, piece_};
    piece_ = end == kNoLineEnd;
    return true;
  }

  // The first CR or LF at or after p, however far, or the block's end.
  // Each is looked for once past where it was last found, so a block whose
  // lines all end with the other costs no more than one whose lines end
  // with LF.
  const char* EndFrom(const char* p) {
    Find(lf_, p, '\n');
    Find(cr_, p, '\r');
    return std::min(lf_.at, cr_.at);
  }
  // Whether the line the block ends in continues one that was cut.
  bool piece() const { return piece_; }

 private:
  // The first byte found at or after from.
  struct Found {
    const char* from = nullptr;
    const char* at = nullptr;
  };
  void Find(Found& found, const char* p, char byte) {
    if (found.from != nullptr && found.from <= p && p <= found.at) return;
    const char* from = std::max(p, known_);
    const char* at = static_cast<const char*>(std::memchr(from, byte, static_cast<size_t>(end_ - from)));
    found = {p, at != nullptr ? at : end_};
  }

  const char* end_ = nullptr;
  const char* known_ = nullptr;  // no line end stands before it
  Found lf_, cr_;
  bool lfDue_ = false;  // the block before ended with a CR
  bool piece_ = false;
};

bool StartsPjl(std::string_view line) { return line.starts_with(kUel) || line.starts_with("@PJL "); }

// The input as the printer is to get the document: a PJL header before it
// is left out, as pstops leaves it out (lines from one that begins with a
// universal exit language or "@PJL " up to the one that enters a language,
// or up to one that begins with "%!"). Past it, the bytes are passed on up
// to a universal exit language, which would end our job at the printer and
// begin another outside its hold: a PJL end the document's driver wrote
// after its last line (and what pstops writes after the document) is left
// out; anywhere else the document ends there (Ending::Foreign).
//
// The input is read into one buffer, up to kReadBlock bytes at a time, so
// the memory a job takes does not grow with it; the bytes handed on are kept
// there until the next call, and the last of them the caller has not done
// with (a line not yet ended) come again. Past kReadBlock the buffer holds
// what follows a universal exit, as far as it is judged.
class DocumentReader {
 public:
  enum class Ending { Input, PjlEnd, Foreign };
  enum class Result { More, End, Failed };

  DocumentReader(int fd, LineHandler& handler)
      // Not zero-filled: only what read() returns is looked at, and a short
      // job (the tests run thousands in one process) should not pay for
      // clearing it.
      : fd_(fd), handler_(handler), buffer_(std::make_unique_for_overwrite<char[]>(kBuffer)),
        guard_(handler.ReadsDocument()), header_(guard_) {
    // A file (the scheduler's spool file) is read from where the input
    // stands; the bytes it holds now are all there to read, so one that
    // ends sooner has been cut short under the job.
    struct stat st {};
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    file_ = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (file_ && at >= 0 && st.st_size > at) expected_ = static_cast<uint64_t>(st.st_size - at);
  }

  // The next block of the document: the last keep bytes of the block
  // before, then the bytes that follow them (More). At the document's end
  // (End), or where the input could not be read (Failed, failure()), block
  // holds the kept bytes alone.
  Result Next(std::string_view& block, size_t keep) {
    begin_ = handed_ - keep;
    Result result = Result::More;
    if (std::exchange(header_, false) && !(SkipHeader() && Check())) result = Result::Failed;
    while (result == Result::More && ready_ == handed_) {
      if (ended_) {
        result = Result::End;
      } else if (!Read() || !Check()) {
        result = Result::Failed;
      }
    }
    if (result == Result::More) handed_ = ready_;
    block = std::string_view(buffer_.get() + begin_, handed_ - begin_);
    return result;
  }

  Ending ending() const { return ending_; }
  uint64_t foreignAt() const { return foreignAt_; }
  // Why the input could not be read.
  const std::string& failure() const { return failure_; }

 private:
  static constexpr size_t kBuffer = kReadBlock + kPjlEndTail + 1;

  // Reads once, up to upTo in the buffer, after the bytes still wanted,
  // which move to the buffer's start where the room after them runs short
  // (not at each read of a pipe that brings a few bytes at a time).
  bool Read(size_t upTo = kReadBlock) {
    char* const buf = buffer_.get();
    if (begin_ > 0 && upTo - end_ < kReadBlock / 2) {
      std::memmove(buf, buf + begin_, end_ - begin_);
      base_ += begin_;
      handed_ -= begin_;
      ready_ -= begin_;
      end_ -= begin_;
      begin_ = 0;
    }
    const ssize_t n = ReadInput(buf + end_, upTo - end_);
    if (n < 0) return false;
    ended_ = n == 0;
    end_ += static_cast<size_t>(n);
    return true;
  }

  // Up to size bytes of the input into buf.
  ssize_t ReadInput(char* buf, size_t size) {
    // A pipe may keep the filter waiting: what is buffered goes out first.
    // A file does not, and the output is written in whole buffers.
    if (!file_) handler_.BeforeRead();
    for (;;) {
      const ssize_t n = ::read(fd_, buf, size);
      if (n > 0) {
        read_ += static_cast<uint64_t>(n);
        return n;
      }
      if (n == 0) {
        if (read_ >= expected_) return 0;
        failure_ = "the print file was cut short while it was read: it ended after " + std::to_string(read_) +
                   " of its " + std::to_string(expected_) + " bytes";
        return -1;
      }
      if (errno != EINTR) {
        failure_ = std::strerror(errno);
        return -1;
      }
    }
  }

  // Makes the bytes read ready up to a universal exit language, where the
  // document ends; those that may begin one wait for the next read.
  bool Check() {
    const char* const buf = buffer_.get();
    if (!guard_) {
      ready_ = end_;
    } else if (const char* uel = FindUel(buf + ready_, buf + end_)) {
      ready_ = static_cast<size_t>(uel - buf);
      foreignAt_ = base_ + ready_;
      return DecideEnd();
    } else {
      ready_ = end_ - (ended_ ? 0 : PartialUel(buf + ready_, end_ - ready_));
    }
    return true;
  }

  // The first universal exit language in [p, end). Its escape byte is rare
  // but in binary data, where a search for the whole would cost more.
  static const char* FindUel(const char* p, const char* end) {
    while ((p = static_cast<const char*>(std::memchr(p, kUel[0], static_cast<size_t>(end - p)))) != nullptr) {
      if (static_cast<size_t>(end - p) >= kUel.size() && std::memcmp(p, kUel.data(), kUel.size()) == 0) return p;
      ++p;
    }
    return nullptr;
  }

  // The longest end of buf that begins a universal exit language.
  static size_t PartialUel(const char* buf, size_t n) {
    for (size_t k = std::min(n, kUel.size() - 1); k > 0; --k) {
      if (std::memcmp(buf + n - k, kUel.data(), k) == 0) return k;
    }
    return 0;
  }

  // The bytes from the universal exit language at ready_ on (all of them,
  // up to the limit): a PJL end that starts no job, and after it nothing or
  // what pstops writes after a document (no page of its own, no other
  // exit). What may pass follows the bytes before the exit; nothing is read
  // after.
  bool DecideEnd() {
    while (!ended_ && end_ - ready_ <= kPjlEndTail) {
      if (!Read(kBuffer)) return false;
    }
    const std::string_view tail(buffer_.get() + ready_, end_ - ready_);
    const bool whole = std::exchange(ended_, true);
    end_ = ready_;
    ending_ = Ending::Foreign;
    if (!whole) return true;
    size_t pos = 0;
    bool commands = false;
    while (pos < tail.size()) {
      const std::string_view rest = tail.substr(pos);
      if (rest.starts_with(kUel)) {
        pos += kUel.size();
      } else if (rest.starts_with("@PJL")) {
        const size_t stop = std::min(rest.find_first_of("\r\n"), rest.size());
        const std::string_view line = rest.substr(0, stop);
        if (line.starts_with("@PJL JOB") || line.find("ENTER LANGUAGE") != std::string_view::npos) return true;
        commands = true;
        pos += stop;
      } else if (rest[0] == '\r' || rest[0] == '\n') {
        ++pos;
      } else {
        break;
      }
    }
    const std::string_view after = tail.substr(pos);
    if (!after.empty() && (!commands || after.find(kUel) != std::string_view::npos ||
                           after.starts_with("%%Page:") || after.find("\n%%Page:") != std::string_view::npos ||
                           after.find("\r%%Page:") != std::string_view::npos)) {
      return true;
    }
    ending_ = Ending::PjlEnd;
    std::memmove(buffer_.get() + ready_, after.data(), after.size());
    end_ = ready_ += after.size();
    return true;
  }

  // Leaves out the PJL header: the document begins at the line read last
  // (or at the input's end), its first line whole in the buffer.
  bool SkipHeader() {
    PstopsLines lines;
    lines.Begin(buffer_.get(), buffer_.get());
    PstopsLines::Line line;
    bool have = HeaderLine(lines, line);
    if (have && StartsPjl(line.text)) {
      for (;;) {
        while (have && line.text.find("ENTER LANGUAGE") == std::string_view::npos && !line.text.starts_with("%!")) {
          have = HeaderLine(lines, line);
        }
        if (!have || line.text.starts_with("%!")) break;
        have = HeaderLine(lines, line);
        if (!have || !StartsPjl(line.text)) break;
      }
    }
    if (!failure_.empty()) return false;
    begin_ = handed_ = ready_ = have ? static_cast<size_t>(line.text.data() - buffer_.get()) : end_;
    return true;
  }

  // The next line of the header, from ready_, read whole; false at the
  // input's end or where it could not be read.
  bool HeaderLine(PstopsLines& lines, PstopsLines::Line& line) {
    for (;;) {
      char* const buf = buffer_.get();
      if (lines.Next(buf + ready_, line)) {
        ready_ = static_cast<size_t>(line.next - buf);
        return true;
      }
      if (ended_) {
        if (ready_ == end_) return false;
        line = {std::string_view(buf + ready_, end_ - ready_), kNoLineEnd, buf + end_, false};
        ready_ = end_;
        return true;
      }
      begin_ = handed_ = ready_;  // the lines before are done with
      const size_t known = end_ - ready_;
      if (!Read()) return false;
      ready_ = static_cast<size_t>(lines.Begin(buffer_.get() + ready_, buffer_.get() + end_, known) - buffer_.get());
    }
  }

  int fd_;
  LineHandler& handler_;
  std::unique_ptr<char[]> buffer_;
  bool file_ = false;      // the input is a file, whose reads do not wait
  uint64_t read_ = 0;      // bytes read from the input
  uint64_t expected_ = 0;  // the bytes a file held when the job began
  std::string failure_;
  const bool guard_;  // the input is a document (header, universal exits)
  bool header_;       // its header is still to be left out
  // The buffer: [begin_, handed_) was handed on and may come again,
  // [handed_, ready_) may be handed on, [ready_, end_) waits.
  size_t begin_ = 0, handed_ = 0, ready_ = 0, end_ = 0;
  uint64_t base_ = 0;   // the input's bytes before the buffer's first
  bool ended_ = false;  // nothing more is read: the input (or the document) has ended
  uint64_t foreignAt_ = 0;
  Ending ending_ = Ending::Input;
};

// Runs the input through a handler, a block at a time: the lines it may
// want are handed to it, and the bytes around them are written in spans.
// The scanner reads every byte passed on before the next line the handler
// is given, so it stands at the start of that line. Bytes of the block may
// wait (unscanned) while nothing is watched for in them: where a page end
// is followed by a line that returns the program to its top level, what
// the bytes before it were does not matter, and they are never read.
class Pump {
 public:
  Pump(int fd, LineHandler& handler)
      : handler_(handler), scanner_(handler.scanner), maxLine_(handler.MaxLine()), reader_(fd, handler) {}

  PumpResult Run(PumpEnd& end) {
    end = PumpEnd{};
    std::string_view block;
    DocumentReader::Result read;
    // The line a block ends in comes again with the next.
    for (size_t keep = 0; (read = reader_.Next(block, keep)) == DocumentReader::Result::More;
         keep = static_cast<size_t>(end_ - p_)) {
      if (end.lastByte < 0) handler_.DocumentBegins(block);  // the first block
      end.lastByte = static_cast<unsigned char>(block.back());
      if (!Block(block, keep)) return Stopped();
    }
    // What is left: the input's last line, without a line end.
    if (read == DocumentReader::Result::Failed) {
      if (!block.empty()) Pass(block.data(), block.size());
      handler_.OnEnd();
      end.readFailure = reader_.failure();
      return PumpResult::ReadError;
    }
    const bool piece = lines_.piece();
    if (!block.empty()) {
      const bool code = scanner_.AtTopLevel();
      if (!(piece ? handler_.OnPiece(block, kNoLineEnd, code) : handler_.OnLastLine(block, code))) return Stopped();
      scanner_.Scan(block);
    }
    handler_.OnEnd();
    if (handler_.Done()) return PumpResult::Stopped;
    scanner_.Finish(!block.empty() && !piece && handler_.ReadsLastLine());
    if (reader_.ending() != DocumentReader::Ending::Foreign) return PumpResult::End;
    end.foreignAt = reader_.foreignAt();
    return PumpResult::Foreign;
  }

 private:
  PumpResult Stopped() {
    handler_.OnEnd();
    return PumpResult::Stopped;
  }

  // The block's lines up to the one it ends in (which comes again, as the
  // first kept bytes came); false where the handler ended the pump.
  bool Block(std::string_view block, size_t kept) {
    end_ = block.data() + block.size();
    span_ = block.data();
    p_ = lines_.Begin(block.data(), end_, kept);
    if (!SkipData()) return false;
    PstopsLines::Line line;
    while (lines_.Next(p_, line)) {
      if (!Offer(line)) return false;
      p_ = line.next;
      if (!SkipData()) return false;
    }
    if (span_ < p_) Pass(span_, static_cast<size_t>(p_ - span_));
    CatchUp(p_);
    return !handler_.Done();
  }

  // A line the handler may want is handed to it; any other passes with the
  // bytes around it.
  bool Offer(const PstopsLines::Line& line) {
    if (!Wanted(line.text, line.piece)) return true;
    if (span_ < line.text.data()) Pass(span_, static_cast<size_t>(line.text.data() - span_));
    if (handler_.Done()) return false;
    span_ = line.after();
    // A page end whose next line (in this block) returns the program to
    // its top level: the bytes before it need no reading.
    if (unscanned_ != nullptr && !line.piece && line.end != kNoLineEnd && line.next < end_) {
      const char* nextEnd = lines_.EndFrom(line.next);
      if (nextEnd < end_ &&
          handler_.EndsBeforeReset(line.text, std::string_view(line.next, static_cast<size_t>(nextEnd - line.next)))) {
        unscanned_ = nullptr;
        return handler_.OnLine(line.text, line.end, true);
      }
    }
    CatchUp(line.text.data());
    const bool code = scanner_.AtTopLevel();
    if (!(line.piece ? handler_.OnPiece(line.text, line.end, code) : handler_.OnLine(line.text, line.end, code))) {
      return false;
    }
    scanner_.Scan(line.text.data(), static_cast<size_t>(line.after() - line.text.data()));
    dataLeft_ = handler_.TakeData();
    return true;
  }

  // Whether the handler may want the line: most are known not to be here.
  bool Wanted(std::string_view line, bool piece) {
    if (line.empty() || line.size() > maxLine_) return false;
    if (piece) return handler_.WantsPiece(line);
    return (handler_.askAll || line.size() <= handler_.shortLine || line[0] == handler_.leading[0] ||
            line[0] == handler_.leading[1]) &&
           handler_.Wants(line);
  }

  // A data section's bytes follow the line that declares it, after its
  // line end: they are no PostScript to read, and the next line begins
  // right after them, as pstops reads them.
  bool SkipData() {
    if (dataLeft_ == 0 || p_ == end_) return true;
    const size_t size = static_cast<size_t>(std::min<uint64_t>(dataLeft_, static_cast<uint64_t>(end_ - p_)));
    if (span_ < p_) Pass(span_, static_cast<size_t>(p_ - span_));
    CatchUp(p_);
    handler_.Emit(p_, size);
    p_ += size;
    span_ = p_;
    dataLeft_ -= size;
    return !handler_.Done();
  }

  void Pass(const char* data, size_t size) {
    if (!scanner_.Watching()) {
      if (unscanned_ == nullptr) unscanned_ = data;
    } else {
      CatchUp(data);
      scanner_.Scan(data, size);
    }
    handler_.Emit(data, size);
  }

  void CatchUp(const char* to) {
    if (unscanned_ == nullptr) return;
    scanner_.Scan(unscanned_, static_cast<size_t>(to - unscanned_));
    unscanned_ = nullptr;
  }

  LineHandler& handler_;
  PsScanner& scanner_;
  const size_t maxLine_;
  DocumentReader reader_;
  PstopsLines lines_;
  const char* end_ = nullptr;        // the block's end
  const char* p_ = nullptr;          // where the next line begins
  const char* span_ = nullptr;       // the first byte of the block not yet written
  const char* unscanned_ = nullptr;  // the first byte written and not yet scanned
  uint64_t dataLeft_ = 0;            // bytes of a data section still to pass
};

}  // namespace

PumpResult PumpLines(int fd, LineHandler& handler, PumpEnd* ending) {
  PumpEnd unasked;
  return Pump(fd, handler).Run(ending != nullptr ? *ending : unasked);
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
// around a document. A comment is read to the length pstops reads it,
// beyond the 255 bytes of a conforming one (pstops rewrites a page comment
// longer).
enum class Dsc {
  None,
  Page,
  Pages,
  BeginDocument,
  EndDocument,
  NumCopies,
  EndComments,
  Data,
  Binary,
  ShowpageOff,
  ShowpageOn,
  SlotBegin,
  SlotEnd,
  PageTrailer,
  Trailer,
  Eof,
  Header,  // a PostScript file's first line, "%!PS-Adobe-"
};
// pstops's note of the copies the device is to make of each page: 1 where
// it wrote the copies into the document itself (collated copies).
constexpr std::string_view kNumCopies = "%RBINumCopies:";
// pstops passes a document without page comments as one page holding the
// whole file as an embedded document of this name.
constexpr std::string_view kNonDscDocument = "%%BeginDocument: nondsc";
// Where pstops puts several pages on a sheet (or draws their borders), or
// passes an EPS file that prints no page, it turns the document's showpage
// off, and on again after it.
constexpr std::string_view kShowpageOff = "userdict/showpage{}put";
constexpr std::string_view kShowpageOn = "userdict/showpage/ESPshowpage load put";
// Under N-up pstops keeps the state before each page it places on a sheet,
// and restores it after the page: its own lines, at the program's top level.
constexpr std::string_view kSlotBegin = "userdict/ESPsave save put";
constexpr std::string_view kSlotEnd = "userdict/ESPsave get restore";
// DSC data sections: a count of bytes that is data, not code.
constexpr std::string_view kBeginData = "%%BeginData:", kBeginBinary = "%%BeginBinary:";
// A file is a DSC document, whose "%%Page:" comments are its pages, when its
// first line begins so (pstops reads any other as a single page).
constexpr std::string_view kDscHeader = "%!PS-Adobe-";

Dsc DscOf(std::string_view line) {
  if (line.size() < 5) return Dsc::None;
  if (line[0] == 'u') {
    if (line == kShowpageOff) return Dsc::ShowpageOff;
    if (line == kShowpageOn) return Dsc::ShowpageOn;
    if (line == kSlotBegin) return Dsc::SlotBegin;
    if (line == kSlotEnd) return Dsc::SlotEnd;
    return Dsc::None;
  }
  if (line[0] != '%') return Dsc::None;
  struct Comment {
    std::string_view prefix;
    Dsc dsc;
  };
  // Comments are many in some jobs: only those of the line's third byte
  // are compared.
  static constexpr Comment kP[] = {{"%%Page:", Dsc::Page}, {"%%Pages:", Dsc::Pages}, {"%%PageTrailer", Dsc::PageTrailer}},
                           kB[] = {{"%%BeginDocument", Dsc::BeginDocument},
                                   {kBeginData, Dsc::Data},
                                   {kBeginBinary, Dsc::Binary}},
                           kE[] = {{"%%EndDocument", Dsc::EndDocument},
                                   {"%%EndComments", Dsc::EndComments},
                                   {"%%EOF", Dsc::Eof}},
                           kT[] = {{"%%Trailer", Dsc::Trailer}},
                           // pstops nests these as it nests embedded documents.
                           kA[] = {{"%ADO_BeginApplication", Dsc::BeginDocument},
                                   {"%ADO_EndApplication", Dsc::EndDocument}},
                           kR[] = {{kNumCopies, Dsc::NumCopies}};
  const auto first = [&](const auto& comments) {
    for (const Comment& c : comments) {
      if (line.starts_with(c.prefix)) return c.dsc;
    }
    return Dsc::None;
  };
  if (line[1] == '!') return line.starts_with(kDscHeader) ? Dsc::Header : Dsc::None;
  if (line[1] == '%') {
    switch (line[2]) {
      case 'P': return first(kP);
      case 'B': return first(kB);
      case 'E': return first(kE);
      case 'T': return first(kT);
      default: return Dsc::None;
    }
  }
  return line[1] == 'A' ? first(kA) : line[1] == 'R' ? first(kR) : Dsc::None;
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

// The bytes a data section's line declares, read as pstops reads it: the
// C library's number after the colon, as an int (a larger count wraps).
int32_t DataCount(std::string_view line) {
  const size_t colon = line.find(':');
  std::string text(line.substr(colon + 1));
  return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

// A line pstops writes to place a page on a sheet: numbers and the
// operators of its transformation, clip and border.
bool IsPlacement(std::string_view line) {
  static constexpr std::string_view kWords[] = {"translate", "rotate",   "scale",        "ESPrc",   "ESPrs",
                                                "ESPrf",     "gsave",    "grestore",     "setgray", "newpath",
                                                "setlinewidth"};
  const auto words = WordsOf(line, " ");
  return !words.empty() && std::all_of(words.begin(), words.end(), [](std::string_view w) {
    return w.find_first_not_of("0123456789.-") == std::string_view::npos ||
           std::find(std::begin(kWords), std::end(kWords), w) != std::end(kWords);
  });
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The device would end our job at the document's own universal exit
// language, and take what follows for a job of its own, outside the hold
// and the settings of ours: nothing from there on is sent.
void ReportForeignJob(Job& job, uint64_t at) {
  job.Log("ERROR", "The document holds a PJL universal exit language (ESC%-12345X) at byte " + std::to_string(at) +
                       ", where the printer would end this job and begin another outside its settings; the job "
                       "ends there and nothing after it is printed");
}

// The edition's token table applied to the lines of the job.
class TokenHandler : public LineHandler {
  // Where the reader stands in a page pstops places on an N-up sheet.
  enum class Slot { None, Placing, Showpage, Content };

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
    // A longer line is wanted only as a DSC comment or a line of pstops's.
    shortLine = std::max(maxToken_, kSpacedMax);
    leading[0] = '%';
    leading[1] = 'u';
    askAll = false;
  }

  size_t MaxLine() const override { return std::max(maxToken_, kPstopsLine); }

  // Most lines are neither: a token has a length of the table's, a DSC
  // line begins with "%" or is one of pstops's lines ("userdict/...").
  bool Wants(std::string_view line) override {
    if (line.empty()) return false;
    const char c = line[0];
    return ((c == '%' || c == 'u') && DscOf(line) != Dsc::None) || Find(line) >= 0 ||
           (line.size() <= kSpacedMax && (IsBlank(c) || IsBlank(line.back()))) || Placing();
  }

  bool OnLine(std::string_view line, int end, bool code) override { return HandleLine(line, end, code); }
  bool WantsPiece(std::string_view piece) override { return piece[0] == '%' && DscOf(piece) != Dsc::None; }
  bool OnPiece(std::string_view piece, int end, bool code) override {
    return HandleLine(piece, end, code, /*tokens=*/false);
  }

  void Emit(const char* data, size_t size) override {
    if (cancelled_) return;
    if (held_) {
      // The LF of a held line's CR LF belongs to its end.
      if (heldEnd_ == "\r" && size > 0 && data[0] == '\n') {
        heldEnd_ += '\n';
        ++data;
        --size;
      }
      if (size == 0) return;
      if (!ReleaseHeld(false)) return;
    }
    // Bytes that are no line pstops writes: the page placed has content.
    if (Placing() && !(size == 1 && data[0] == '\n')) {
      SetSlot(Slot::Content);
    }
    ZQfwrite(data, 1, size, out_);
    ScannedPageEnds();
    LogDeliveredPages();
  }

  // While the input is waited for, what is buffered reaches the device.
  void BeforeRead() override {
    out_.Flush();
    LogDeliveredPages();
  }

  bool ReadsDocument() const override { return true; }
  void DocumentBegins(std::string_view head) override {
    begun_ = true;
    dscFile_ = head.starts_with(kDscHeader);
  }
  uint64_t TakeData() override { return std::exchange(data_, 0); }
  bool EndsBeforeReset(std::string_view line, std::string_view next) override {
    if (!documents_.empty() || !IsPageEndLine(line) || Find(line) < 0) return false;
    const Dsc dsc = DscOf(next);
    return (dsc == Dsc::Page && dscFile_) || dsc == Dsc::SlotEnd;
  }
  bool Done() const override { return cancelled_; }
  void OnEnd() override {
    if (held_ && !cancelled_) ReleaseHeld(false);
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

  // The document has been read to its end: a page begun by "%%Page:" that
  // no page end logged has printed all the same. A document that logged no
  // page counts one, as pstops counts a file without page comments (a page
  // quota never takes a job for nothing: its pages may end where no line
  // shows it, in a procedure), unless pstops turned showpage off for it, or
  // it says it has none (pstops's own count when a page range selects none
  // of the pages, or an empty document's).
  void EndPages() {
    CloseOpenPage();
    if (logged_ == 0 && begun_ && !showpageSwitchedOff_ && pagesSaid_ != 0) LogPage();
  }

  // At the end of the pass: what is still buffered goes out first.
  void FinishPages() {
    CloseSlot();
    job_.pageEnds.pages = slotsSeen_ ? slots_.pages : sheets_.pages;
    job_.pageEnds.pagesWithout = slotsSeen_ ? slots_.without : sheets_.without;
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

  // end is the line's end byte, or kNoLineEnd.
  void WriteLine(std::string_view line, int end) {
    ZQfwrite(line.data(), 1, line.size(), out_);
    if (end != kNoLineEnd) ZQfputc(static_cast<char>(end), out_);
  }

  // A line that is not the program's own (inside a string, a procedure
  // body or a comment) is written as it is, whatever it says; but a page
  // end right before the page's closing ends that page. A piece of a long
  // line is read for its comment only.
  bool HandleLine(std::string_view line, int end, bool code, bool tokens = true) {
    const Dsc dsc = DscOf(line);
    if (held_ && !ReleaseHeld(Closes(dsc))) return false;
    Place(dsc, line);
    // The document's structure is read as pstops reads it, line by line,
    // whatever the scanner took the bytes before for.
    code = Structure(dsc, line, code);
    Comment(dsc, line);
    const int index = tokens ? Find(line) : -1;
    if (tokens && index < 0 && line.size() <= kSpacedMax) Spaced(line);
    if (!code) {
      if (index >= 0 && EndsPage(tokens_[static_cast<size_t>(index)])) {
        if (documents_.empty() && IsPageEndLine(line) && end != kNoLineEnd) {
          held_ = true;
          heldIndex_ = index;
          heldLine_ = line;
          heldEnd_ = std::string(1, static_cast<char>(end));
          return true;
        }
        ++job_.pageEnds.hidden;
      }
      WriteLine(line, end);
      return true;
    }
    return RunToken(index, line, end);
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
          if (slot_ != Slot::None) slotPageEnd_ = true;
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
  bool decomposing_ = false;  // every line is looked at

 private:
  // Lines this short, with blanks around a page end, are looked at.
  static constexpr size_t kSpacedMax = 12;
  static bool IsPageEndLine(std::string_view line) { return line == "ep" || line == "endp"; }

  // Whether the line closes the page whose end stands before it.
  bool Closes(Dsc dsc) const {
    return (dsc == Dsc::Page && documents_.empty() && dscFile_) || dsc == Dsc::PageTrailer || dsc == Dsc::Trailer ||
           dsc == Dsc::Eof || dsc == Dsc::SlotEnd;
  }

  // A page end the scanner took for part of a string, a procedure or a
  // comment is one after all where the next line closes its page. Returns
  // false where the job was cancelled at it.
  bool ReleaseHeld(bool pageEnd) {
    held_ = false;
    const std::string line = std::move(heldLine_), end = std::move(heldEnd_);
    if (!pageEnd) {
      ++job_.pageEnds.hidden;
      WriteLine(line, static_cast<unsigned char>(end[0]));
    } else if (!RunToken(heldIndex_, line, static_cast<unsigned char>(end[0]))) {
      return false;
    }
    if (end.size() > 1) ZQfputc(end[1], out_);
    return true;
  }

  // A line that would be a page end but for blanks around it: the job's
  // log names its form where no page end was found.
  void Spaced(std::string_view line) {
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || (first == 0 && !IsBlank(line.back()))) return;
    const std::string_view word = line.substr(first, line.find_last_not_of(" \t") + 1 - first);
    if (!IsPageEndLine(word)) return;
    if (job_.pageEnds.spacedForm.empty()) job_.pageEnds.spacedForm = line;
    ++job_.pageEnds.spaced;
  }

  // Under N-up, the pages pstops places on a sheet: the lines that place
  // one, then its content; a place that holds nothing but "showpage" is
  // pstops's filling of the last sheet, not a page of the document.
  void Place(Dsc dsc, std::string_view line) {
    if (dsc == Dsc::SlotBegin || dsc == Dsc::SlotEnd || line.starts_with("%%")) return;
    if (slot_ == Slot::Placing) {
      if (IsPlacement(line)) return;
      SetSlot(line == "showpage" ? Slot::Showpage : Slot::Content);
    } else if (slot_ == Slot::Showpage) {
      SetSlot(Slot::Content);
    }
  }
  void CloseSlot() {
    if (slot_ == Slot::None) return;
    if (slot_ != Slot::Showpage) {
      ++slots_.pages;
      if (!slotPageEnd_) ++slots_.without;
    }
    SetSlot(Slot::None);
  }
  // Whether pstops's lines that place a page are being read: every line
  // is looked at then.
  bool Placing() const { return slot_ == Slot::Placing || slot_ == Slot::Showpage; }
  void SetSlot(Slot slot) {
    slot_ = slot;
    askAll = Placing() || decomposing_;
  }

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
    if (!documents_.empty() || (inPage_ && pageLogged_) || (!inPage_ && showpageOff_)) return;
    pageLogged_ = inPage_;
    LogPage();
  }

  // A page begun by "%%Page:" is over (the next one begins, or the
  // document has been read to its end): when no page end logged it, it has
  // printed all the same.
  void CloseOpenPage() {
    ScannedPageEnds();
    if (inPage_) {
      if (!pageLogged_) LogPage();
      ++sheets_.pages;
      if (!pageEndRead_) ++sheets_.without;
    }
    inPage_ = false;
  }

  // The showpages the scanner read in what has been passed on, outside the
  // lines the token table logs.
  void ScannedPageEnds() {
    const PsScanner::Showpages read = scanner.TakeShowpages();
    for (int i = 0; i < read.others + (showpageLinesLogged_ ? 0 : read.inLines); ++i) PageEnd();
  }

  bool InNonDscDocument() const { return nonDsc_ && documents_.size() == 1; }

  // Whether a "%!PS-Adobe-" line begins an EPS file included in a job
  // without page comments (the job's own first line makes it one with
  // them).
  bool EpsIncluded(std::string_view line) const {
    return line.find("EPSF") != std::string_view::npos &&
           ((!dscFile_ && documents_.empty()) || InNonDscDocument() || (!documents_.empty() && documents_.back().eps));
  }

  // Where a showpage is a page of its own: before the page comments (or
  // in a file without them), and in the one page pstops makes of such a
  // file; not where pstops turned showpage off.
  void WatchShowpage() {
    scanner.WatchShowpage((!inPage_ && documents_.empty() && !showpageOff_) ||
                          (InNonDscDocument() && !showpageOff_));
  }

  // The number of a "%RBINumCopies:" line, or "" when it holds none.
  static std::string CopiesOf(std::string_view line) {
    line.remove_prefix(kNumCopies.size());
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    return line.size() <= 9 && CountOf(line) >= 0 ? std::string(line) : std::string();
  }

  // A page comment outside embedded documents begins a page, and the
  // program's top level; so do pstops's lines around a page it places on
  // a sheet; an embedded document ends where it began. Returns whether
  // the line is read as code.
  bool Structure(Dsc dsc, std::string_view line, bool code) {
    switch (dsc) {
      case Dsc::BeginDocument:
        if (documents_.empty()) nonDsc_ = inPage_ && line == kNonDscDocument;
        documents_.push_back({code, false});
        break;
      case Dsc::EndDocument:
        // An EPS file without its "%%EOF" ends with the document around it.
        while (!documents_.empty() && documents_.back().eps) documents_.pop_back();
        if (documents_.empty()) return code;
        if (documents_.back().code) {
          scanner.ResetToTopLevel();
          code = true;
        }
        documents_.pop_back();
        break;
      case Dsc::Header:
        // An EPS file included whole where the job has no page comments
        // (dvips -N puts one in each picture), up to its "%%EOF": its page
        // ends print nothing (the including program turns showpage off),
        // and its pages are none of the job's.
        if (!EpsIncluded(line)) return code;
        documents_.push_back({code, true});
        break;
      case Dsc::Eof:
        if (documents_.empty() || !documents_.back().eps) return code;
        documents_.pop_back();
        break;
      case Dsc::Page:
        // A file that is no DSC document has no pages of its comments.
        if (!documents_.empty() || !dscFile_) return code;
        scanner.ResetToTopLevel();
        code = true;
        if (inPage_) scanner.WatchSaves(nullptr);
        CloseSlot();
        CloseOpenPage();
        inPage_ = true;
        pageLogged_ = false;
        pageEndRead_ = false;
        // The sheets and places before are counted as they close.
        if (!slotsSeen_) job_.documentPage = sheets_.pages + 1;
        break;
      case Dsc::SlotBegin:
      case Dsc::SlotEnd:
        if (!documents_.empty()) return code;
        scanner.ResetToTopLevel();
        code = true;
        CloseSlot();
        if (dsc == Dsc::SlotBegin) {
          slotsSeen_ = true;
          SetSlot(Slot::Placing);
          slotPageEnd_ = false;
          job_.documentPage = slots_.pages + 1;
        }
        return code;
      default:
        return code;
    }
    WatchShowpage();
    return code;
  }

  void Comment(Dsc dsc, std::string_view line) {
    switch (dsc) {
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
        // Within pages, pstops copies the declared bytes of binary data
        // unread (hex and ASCII data are lines like any other).
        if (!inPage_) return;
        if (dsc == Dsc::Data && (line.find("ASCII") != std::string_view::npos ||
                                 line.find("Hex") != std::string_view::npos)) {
          return;
        }
        const int32_t count = DataCount(line);
        if (count > 0) data_ = static_cast<uint64_t>(count);
        return;
      }
      case Dsc::Pages: {
        // The last count said outside embedded documents is the
        // document's (pstops's in its trailer); "(atend)" says none yet.
        if (!documents_.empty()) return;
        const auto words = WordsOf(line.substr(std::string_view("%%Pages:").size()), " \t");
        if (const int64_t count = words.empty() ? -1 : CountOf(words[0]); count >= 0) pagesSaid_ = count;
        return;
      }
      case Dsc::ShowpageOff:
        showpageOff_ = true;
        if (!inPage_ && documents_.empty()) showpageSwitchedOff_ = true;
        WatchShowpage();
        return;
      case Dsc::ShowpageOn:
        showpageOff_ = false;
        WatchShowpage();
        return;
      default:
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
  bool begun_ = false;    // the document has a byte
  bool dscFile_ = false;  // its first line makes it a DSC document
  uint64_t data_ = 0;     // bytes of data declared by the line just read
  bool header_ = true;       // before "%%EndComments"
  std::string headerCopies_;  // the copies of the last "%RBINumCopies:" there
  // The embedded documents ("%%BeginDocument" ... "%%EndDocument") the
  // line is within, counted as pstops counts them. What began each is kept
  // for the outermost (a job nests a few); deeper ones are counted only,
  // so that no input makes the count take more memory.
  struct Document {
    bool code = false;  // begun at the program's top level
    bool eps = false;   // an EPS file included whole, without DSC comments around it
  };
  class Nesting {
   public:
    bool empty() const { return depth_ == 0; }
    uint64_t size() const { return depth_; }
    Document back() const { return depth_ <= known_.size() ? known_.back() : Document{}; }
    void push_back(Document document) {
      if (depth_ < kKnown) known_.push_back(document);
      ++depth_;
    }
    void pop_back() {
      if (depth_ <= kKnown) known_.pop_back();
      --depth_;
    }

   private:
    static constexpr uint64_t kKnown = 4096;
    std::vector<Document> known_;
    uint64_t depth_ = 0;
  };
  Nesting documents_;
  bool nonDsc_ = false;      // the outermost of them is pstops's whole document
  bool showpageOff_ = false;
  bool showpageSwitchedOff_ = false;  // pstops turned it off outside the pages
  int64_t pagesSaid_ = -1;   // the pages the last "%%Pages:" count says, -1 for none
  bool inPage_ = false;      // within a page begun by "%%Page:"
  bool pageLogged_ = false;  // ... whose page is logged already
  bool pageEndRead_ = false;  // ... on which a page-end line was read
  int logged_ = 0;           // pages logged
  // A page-end line not read as code, held until the next line tells
  // whether it ends its page.
  bool held_ = false;
  int heldIndex_ = -1;
  std::string heldLine_, heldEnd_;
  // The pages pstops places on N-up sheets, and the sheets (or pages) of
  // the page comments: how many, and how many without a page end read.
  Slot slot_ = Slot::None;
  bool slotPageEnd_ = false;
  bool slotsSeen_ = false;
  struct Tally {
    int pages = 0;
    int without = 0;
  } sheets_, slots_;
  struct PendingPage {
    uint64_t end;
    int page;
  };
  std::vector<PendingPage> pendingPages_;
};

}  // namespace

bool OutputPSStream(Job& job, int inFd) {
  TokenHandler handler(job, job.out);
  PumpEnd ending;
  const PumpResult result = PumpLines(inFd, handler, &ending);
  if (result == PumpResult::End) handler.EndPages();
  // The PostScript that CUPS prepares often ends with its own 0x04 already;
  // the device gets one end-of-job byte, not two.
  if ((!handler.cancelled() || job.profile.pass.eotOnCancel) && ending.lastByte != 0x04) ZQfputc('\x04', job.out);
  handler.FinishPages();
  if (result == PumpResult::ReadError) job.Log("ERROR", "Unable to read print data: " + ending.readFailure);
  if (result == PumpResult::Foreign) ReportForeignJob(job, ending.foreignAt);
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
    // The screen and tone lines hold their names anywhere.
    askAll = decomposing_ = true;
    colorDevice_ = Equals(job.PpdAttr("ColorDevice"), "True");
    monochrome_ = Equals(job.PpdAttr("ColorDevice"), "False");
    GetDLOutputMode(job, outputMode_);
  }

  size_t MaxLine() const override { return kPstopsLine; }

  bool Wants(std::string_view line) override {
    return TokenHandler::Wants(line) || line.substr(0, kBeginFeature.size()) == kBeginFeature ||
           (line.size() >= 6 && IsScreenToneLine(line));
  }

  bool OnLine(std::string_view line, int end, bool code) override { return Decompose(line, end, code); }
  bool OnLastLine(std::string_view line, bool code) override { return Decompose(line, kNoLineEnd, code); }
  bool ReadsLastLine() const override { return true; }

 private:
  // The feature sections stand inside procedure bodies (pstops runs each in
  // "[{ ... } stopped"): they are read wherever they stand.
  bool Decompose(std::string_view line, int end, bool code) {
    if (line.size() > kDecompMaxLine) {
      // Read for its comment only.
    } else if (line.substr(0, kBeginFeature.size()) == kBeginFeature) {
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
  bool OnLine(std::string_view line, int end, bool code) override {
    out_.Write(line);
    out_.Put(static_cast<char>(end));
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
  PumpEnd ending;
  const PumpResult result = PumpLines(inFd, handler, &ending);
  if (result == PumpResult::Stopped) return false;
  if (result == PumpResult::ReadError) {
    job.Log("ERROR", "Unable to read print data: " + ending.readFailure);
  } else if (result == PumpResult::Foreign) {
    ReportForeignJob(job, ending.foreignAt);
  } else {
    handler.EndPages();
  }
  if (ending.lastByte != 0x04) ZQfputc('\x04', temp);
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
