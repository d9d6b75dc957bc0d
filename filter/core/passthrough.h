#pragma once
// PostScript pass-through. The input is read in large blocks and copied in
// whole spans; only lines short enough to be one of the edition's tokens
// are looked at, and only those that begin at the program's top level are
// taken for what they say, so the cost stays close to that of copying the
// file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ps_scanner.h"

namespace zqf {

struct Job;
class Stream;

// The input is read in blocks of up to this size, into one buffer: the
// memory the pass-through takes does not grow with the job.
constexpr size_t kReadBlock = 1 << 18;

// The end byte of a line that has none: the input's last line, or a piece
// of a line longer than pstops reads at once.
constexpr int kNoLineEnd = -1;

// Hands the lines that may matter to a handler and copies the rest.
class LineHandler {
 public:
  virtual ~LineHandler() = default;
  // Lines longer than this are passed on untouched and never compared (a
  // long line read in pieces has no "tail" that could look like a token).
  virtual size_t MaxLine() const = 0;
  virtual bool Wants(std::string_view line) = 0;
  // Handles a wanted line (the handler writes it and its end byte, or
  // kNoLineEnd); code is whether it begins at the program's top level
  // (scanner), not inside a string, a procedure body, a comment or a data
  // section. false ends the pump.
  virtual bool OnLine(std::string_view line, int end, bool code) = 0;
  // The input is read as pstops reads it: a line longer than pstops reads
  // at once is read on as lines of that length, and the pieces after the
  // first are offered here (they may be comments to pstops, but no token
  // ends with a line's first bytes). The input's last line, when it is such
  // a piece, goes to OnPiece unasked; by default a piece passes unchanged.
  virtual bool WantsPiece(std::string_view /*piece*/) { return false; }
  virtual bool OnPiece(std::string_view piece, int end, bool /*code*/) {
    const char byte = static_cast<char>(end);
    Emit(piece.data(), piece.size());
    if (end != kNoLineEnd) Emit(&byte, 1);
    return true;
  }
  // Writes bytes that pass through unchanged.
  virtual void Emit(const char* data, size_t size) = 0;
  // The input's last line when it has no line end; false ends the pump.
  virtual bool OnLastLine(std::string_view line, bool /*code*/) {
    Emit(line.data(), line.size());
    return true;
  }
  // Whether OnLastLine reads the last line as a line (its tokens run).
  virtual bool ReadsLastLine() const { return false; }
  // Called before each read of the input, which may wait.
  virtual void BeforeRead() {}

  // Whether the input is a document from outside, to be read as the
  // printer would take it: a PJL header before it is left out, and a
  // universal exit language inside it never passes (PumpResult::Foreign).
  virtual bool ReadsDocument() const { return false; }
  // The document's first bytes (its first line whole, where it reads one).
  virtual void DocumentBegins(std::string_view /*head*/) {}
  // The bytes of a DSC data section declared by the line just handled,
  // which follow its line end: they pass unread, and the next line begins
  // after them (as pstops reads the job).
  virtual uint64_t TakeData() { return 0; }
  // Whether the line is a page end that the next line closes, returning
  // the program to its top level: what the bytes before the page end were
  // does not matter then, and they need not be read (it is code).
  virtual bool EndsBeforeReset(std::string_view /*line*/, std::string_view /*next*/) { return false; }
  // Whether the handler has ended the pump on bytes it was given to Emit.
  virtual bool Done() const { return false; }
  // No more input comes (after the last line, however the pump ends).
  virtual void OnEnd() {}

  // Has read every byte before the line or bytes the handler is given.
  PsScanner scanner;

  // Most lines are long and plain: where a handler wants no line longer
  // than shortLine but for lines that begin with one of two bytes, it says
  // so here, and the pump asks it about no other (askAll: about every
  // line, for now).
  size_t shortLine = static_cast<size_t>(-1);
  char leading[2] = {0, 0};
  bool askAll = true;
};

// Foreign: the document held a universal exit language other than a PJL
// end after its last line: the pump ended before it.
enum class PumpResult { End, Stopped, ReadError, Foreign };

// How the input ended.
struct PumpEnd {
  int lastByte = -1;       // the last byte passed on, -1 when there was none
  uint64_t foreignAt = 0;  // PumpResult::Foreign: the input's byte at which the universal exit stood
  std::string readFailure;  // PumpResult::ReadError: why
};

// Runs the input fd through the handler, a block at a time: the memory it
// takes does not grow with the input. A last line without a line end goes
// to OnLastLine.
PumpResult PumpLines(int fd, LineHandler& handler, PumpEnd* ending = nullptr);

// "PAGE:<page> <copies>" on standard error, from the edition's OS version on.
void OutputPageLogCommand(Job& job, int page);

// The line pass-through; returns false when the job was cancelled.
bool OutputPSStream(Job& job, int inFd);

// Decomposition mode: the PostScript goes into tempFd (an open, empty,
// read-write file) while the PJL made from its feature sections goes to
// standard output; then the PostScript follows. Returns false when the job
// was cancelled or the temporary file failed.
bool OutputPSStreamtoFileandInsertPJLforFeaturePDE(Job& job, int inFd, int tempFd);

// Decomposition mode tells the device nothing it already holds: the lines
// the header wrote (text) are remembered, and WriteDecomposedPjl writes each
// line of text unless it repeats the value in force for its setting. A
// setting that changes is written again, so the last value the PostScript
// chose has the last word.
void RememberDecomposedPjl(Job& job, std::string_view text);
void WriteDecomposedPjl(Job& job, std::string_view text);

// The PJL line for a PPD keyword (with its "*") and a choice, or nullptr.
const char* GetThePJLCommandfromKeywordsandMarkedValue(const Job& job, std::string_view keyword,
                                                       std::string_view choice);
// The default lines of the colour-device keywords the PPD lacks.
void OutputPJLCommandForPPDKeyArray(Job& job);
// The "ZQOutputMode" option, at most 254 bytes; true when present.
bool GetDLOutputMode(const Job& job, std::string& out);

// The colour-processing values chosen by the job's remembered choices.
struct ColorProcessing {
  bool cpr = false;  // a CPR triple applies
  int cprValues[3] = {};
  bool trc = false;  // TRC and SCR triples apply
  int trcValues[6] = {};
};
ColorProcessing ComputeColorProcessing(std::string_view colorMode, std::string_view imageType,
                                       std::string_view inputProfile, std::string_view correction,
                                       std::string_view screen);

}  // namespace zqf
