#pragma once
// Test support for the job filters: PPD files written from a template,
// jobs run in-process through an edition profile, and the job stream split
// into its parts.
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/job.h"

namespace zqtest {

// A PPD we write ourselves: a valid base (A4/Letter, a Duplex option) plus
// the attributes and options a test asks for.
class PpdBuilder {
 public:
  PpdBuilder();
  // A main keyword line, "*Name: value" (value given exactly as it stands,
  // quotes included where the PPD wants them).
  PpdBuilder& Attr(const std::string& name, const std::string& value);
  // "*Name: \"value\"".
  PpdBuilder& QuotedAttr(const std::string& name, const std::string& value);
  // A PickOne option with choices (the first is the default).
  PpdBuilder& PickOne(const std::string& keyword, const std::vector<std::string>& choices);
  // For each PPD option a job's option string names ("ZQStaple=UpperLeftSingle";
  // the ticket's dotted keys and CUPS's lower-case ones are left alone), an
  // option whose one choice, the default, is the one named: a printer that
  // has what the job asks for.
  PpdBuilder& Offering(const std::string& options);
  PpdBuilder& LanguageEncoding(const std::string& value);
  // "*ColorDevice:" (False unless set).
  PpdBuilder& ColorDevice(bool color);
  std::string Text() const;
  // Writes the PPD into a temporary file and returns its path.
  std::string Write() const;

 private:
  std::string encoding_ = "ISOLatin1";
  bool color_ = false;
  std::vector<std::string> lines_;
};

// The PPD's text with the option's *Default line set to choice (any text,
// one the option does not offer too), as lpadmin -o leaves a queue's copy.
std::string WithDefault(const std::string& ppd, const std::string& option, const std::string& choice);

// A temporary file removed when the object goes away.
class TempFile {
 public:
  explicit TempFile(const std::string& content, const std::string& suffix = "");
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

struct JobResult {
  int status = -1;
  std::string out;  // the device job stream
  std::string err;  // what the scheduler would log
};

// The filter's first log line when run without a PPD (by hand).
inline const std::string kNoPpdWarning =
    "WARNING: No PPD file (PPD is not set): the job's options are read as it names them, without a printer's "
    "options and defaults\n";

struct JobSpec {
  std::string user = "alice";
  std::string title = "Report";
  std::string copies = "1";
  std::string options;
  std::string postscript = "%!PS\n";
  std::string ppdPath;   // empty: no PPD in the environment
  bool useStdin = false; // give the PostScript on standard input (argc 6)
  // ... through a pipe, as from pstops, rather than as a file, which the
  // filter reads where it lies (in-process runs).
  bool throughPipe = false;
};

// Runs one job in this process through the profile.
JobResult RunInProcess(const zqf::EditionProfile& profile, const JobSpec& spec);

struct HeaderRun {
  std::string out;
  std::string err;
};
// Runs the identity, binding, ticket and header steps of one job through
// the profile, with a chosen host name, so scenario tests can state the
// exact PJL lines. The PostScript of the spec is not used.
HeaderRun RunHeaderOf(const zqf::EditionProfile& profile, const JobSpec& spec, const std::string& host = "mac1");

// Runs the filter executable as the scheduler would.
JobResult RunProgram(const std::string& program, const JobSpec& spec,
                     const std::vector<std::pair<std::string, std::string>>& env = {});

// The bytes between the universal exit language of the header and
// "@PJL ENTER LANGUAGE=POSTSCRIPT", as lines (line ends kept).
std::vector<std::string> HeaderLines(const std::string& stream);
// The PostScript part: after "@PJL ENTER LANGUAGE=POSTSCRIPT\n", up to and
// excluding the closing 0x04.
std::string PostScriptPart(const std::string& stream);

// The stream without the lines that carry the clock (the kv29 edition's
// DATE and TIME comments), so two runs of one job compare equal.
std::string SteadyStream(const std::string& stream);

// The times needle stands in haystack, not overlapping.
inline size_t Count(const std::string& haystack, const std::string& needle) {
  size_t n = 0;
  for (size_t p = haystack.find(needle); p != std::string::npos; p = haystack.find(needle, p + needle.size())) ++n;
  return n;
}

// A DSC document of n pages with the page procedures of the print dialog's
// own PostScript ("bp" saves the page in pgsave, "ep" restores it).
std::string SamplePostScript(int pages, const std::string& body = "");

// The same with a snippet on page `on` alone.
std::string SamplePostScriptWith(int pages, int on, const std::string& snippet);
// Pictures whose bytes a reader of PostScript cannot tell from code:
// ASCII85 data holding a "(" and ending in "\", one byte "{" read as a
// string.
extern const char* const kAscii85Picture;
extern const char* const kBracePicture;

// A DSC document of n pages as most programs print them: each page ends in
// a line "showpage", with no page procedures.
std::string ShowpageDocument(int pages);

// A document without page comments (a page end at the end of a line, or
// inside it, as in hand-written PostScript): n pages.
std::string NonDscDocument(int pages);

// A DSC document of n pages, each an RGB image of fixed noise and a line
// of text: through a PDF, converters pass the image as data the program
// reads from the file itself.
std::string ImageDocument(int pages);

// PostScript that draws a 64x64 RGB picture of fixed noise whose bytes the
// program reads from the file itself, right after its line: binary, so any
// byte ("{", "(", "%%Page:") may stand in it.
std::string BinaryPicture(uint32_t seed);

// A DSC document of n pages of text ending in "showpage", the first
// pictures of which hold a BinaryPicture.
std::string PictureDocument(int pages, int pictures);

// A manual page of n pages as man -t prints it (groff, its page procedures
// in a prolog of their own).
std::string ManPage(int pages);

// What CUPS's pstops makes of a document for the TELD sample printer, with
// the job's options ("number-up=2") and copies: the PostScript our filters
// get from any application.
std::string Pstops(const std::string& postscript, const std::string& options = "", const std::string& copies = "1");

// The document as Ghostscript's ps2write writes it: pages whose showpage
// is inside a procedure.
std::string Ps2write(const std::string& postscript);

// What a program on the machine makes of a document: the shell command
// reads the file "{in}" and writes "{out}". Throws when it fails.
std::string Converted(const std::string& input, const std::string& command);
// The PostScript a PDF converter writes ("pdftops", "pdftocairo -ps") for
// the document made a PDF by Ghostscript, as CUPS prints a PDF.
std::string ThroughPdf(const std::string& postscript, const std::string& converter);
// The text with each LF replaced by eol ("\r" as classic Mac files end
// their lines, "\r\n" as Windows files).
std::string WithLineEnds(const std::string& text, const std::string& eol);
// The pages Ghostscript prints of a document.
int GhostscriptPages(const std::string& postscript);

// The pages pstops laid out, as its trailer's "%%Pages: N" says (-1 when
// it has none).
int PstopsPages(const std::string& pstopsOutput);

// Documents as applications and drivers write them, whose pages a reader
// of the job must count as Ghostscript prints them and as pstops lays them
// out. Each is made at test time by the program that makes such files, or
// written here where no program on the machine writes that shape; the same
// arguments always give the same bytes.

// A DSC job of n pages, each placing a logo EPS whose hex image data is a
// "%%BeginData: N Hex Bytes" section whose N counts CR LF line ends while
// the file has LF ends (as some layout programs write): N overstates the
// bytes. Ghostscript and pstops: n pages.
std::string EpsLogoHexDocument(int pages);
// Three pages, the first holding a data section shorter than it declares:
// "%%BeginData: 100000 Hex Bytes" (kind 0) or "50 ASCII Lines" (kind 1).
// Ghostscript and pstops: 3.
std::string ShortDataDocument(int kind);
// A DSC job of n pages, each placing an EPS whose binary section
// ("%%BeginBinary: N" on odd pages, "%%BeginData: N Binary Bytes" on even
// ones) ends its last byte right before "%%EndDocument", on the same line.
// Ghostscript and pstops: n pages.
std::string BinaryThenEndDocument(int pages);
// "pdftops -eps" of a one-page PDF that Ghostscript made: a photo (a JPEG
// of colour noise, kind 0), a scan (a grey JPEG, kind 1), or a page of text
// with a picture (kind 2). Ghostscript prints 1 page of it.
std::string PdftopsEps(int kind);
// "%!", a procedure p that calls showpage, and n p in a loop: Ghostscript
// prints n pages; pstops lays it out as one page (no DSC).
std::string ShowpageLoopDocument(int n);
// A LaTeX document of n pages, two EPS pictures on each (the pictures keep
// their own "%%Page: 1 1"), through "dvips -N", which writes no structuring
// comments, or through plain dvips (comments), which writes them and names
// each picture on its "%%BeginDocument:" line by its path, the pictures in
// folder (relative; empty: beside the document). Ghostscript prints n
// pages. Throws where latex or dvips is missing (scripts/setup installs
// them).
std::string DvipsDocument(int pages, bool comments = false, const std::string& folder = "");
// An EPS with a prolog, a setup, content and a showpage, "%%Pages: 0":
// pstops switches its showpage off and lays out 0 pages, and Ghostscript
// prints none of pstops's output.
std::string DisabledEps();
// A DSC job of n pages as Windows drivers print to a file: a PJL header
// (UEL, "@PJL JOB NAME=", SET and COMMENT lines, "@PJL ENTER
// LANGUAGE=POSTSCRIPT"), the PostScript with CR LF line ends, then 0x04 and
// a PJL end (UEL, "@PJL EOJ NAME=", UEL). Ghostscript and pstops: n pages.
std::string WindowsPrintToFile(int pages);
// The PostScript of WindowsPrintToFile alone, from its "%!PS-Adobe-3.0"
// line to its "%%EOF" line: what a device must get of it.
std::string WindowsPrintToFilePostScript(int pages);
// A DSC job of n pages (n >= 2) with a second job's start, "ESC%-12345X@PJL
// JOB" and "@PJL ENTER LANGUAGE=POSTSCRIPT", between page 1 and page 2.
// Ghostscript and pstops: n pages.
std::string UelInsideDocument(int pages);

// The job copy's file name for a moment (local time), as the filter makes
// it in TMPDIR.
std::string JobCopyName(std::time_t when);

// Everything in a file descriptor, read from its start.
std::string ReadAll(int fd);

// The path of a built executable (bin/ of the build tree).
std::string BinPath(const std::string& name);

}  // namespace zqtest
