#pragma once
// Reading the print-settings ticket: the CUPS job options of argv[5], read
// through tables of ticket rows into the job's records.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <cups/cups.h>
#include <cups/ppd.h>

namespace zqf {

struct Job;

// Frees options parsed by libcups, as it allocated them.
struct FreeCupsOptions {
  int count = 0;
  void operator()(cups_option_t* options) const { cupsFreeOptions(count, options); }
};

// The job options, parsed once per job, and read as CUPS reads them for the
// printer: what the rules read is what the PostScript prints.
class Options {
 public:
  Options() = default;
  explicit Options(const char* text);

  // The value of an option as the rules read it (see Mark), or nullptr.
  const char* Get(std::string_view key) const;
  // The choice the PPD marks by default for one of its options (the PPD's
  // own spelling), or nullptr when the PPD offers no default: the choice a
  // rule falls back on where the job's choice is one the device cannot use.
  const char* Default(std::string_view keyword) const;

  // Marks the PPD for the job exactly as the scheduler's pstops does (the
  // PPD's defaults, then the job's options through cupsMarkOptions), and
  // from then on reads every option of the PPD as the choice marked for it,
  // in the PPD's own spelling: a choice named in another letter case is the
  // PPD's, a PPD option wins over its IPP twin ("sides", "media"), the twin
  // marks the option where the job names no PPD option, a choice the PPD
  // does not offer leaves the queue's default, and a custom choice reads as
  // the text that chose it ("Custom.25"). An option the PPD marks nothing
  // for has no value, and neither has a PPD option the printer's PPD lacks:
  // pstops prints nothing for it, so the device is told nothing of it
  // either. The job's other options (the ticket's keys, CUPS's own) read as
  // named.
  // CUPS's own spellings read as the settings they stand for: "sides" and
  // "media" are the marked duplex and paper choices, "landscape" is the
  // orientation pstops turns the pages to, "number-up-layout" the layout
  // direction when the job names none.
  void Mark(ppd_file_t* ppd);

  int count() const { return opts_ ? opts_.get_deleter().count : 0; }
  cups_option_t* data() const { return opts_.get(); }
  // The raw option string, as the scheduler passed it.
  const std::string& raw() const { return raw_; }
  // The names of the options that begin with prefix, in ticket order.
  std::vector<std::string_view> NamesWithPrefix(std::string_view prefix) const;

  // While set, every key looked up is appended here, and every prefix walked
  // as "<prefix>*": lets a check reach every value the filter reads without
  // keeping a list of keys by hand.
  static void RecordKeys(std::vector<std::string>* sink);

 private:
  // A value read in place of what the job names (nullopt: no value).
  struct Reading {
    std::string key;
    std::optional<std::string> value;
  };
  static const Reading* Find(const std::vector<Reading>& list, std::string_view key);
  void Read(std::string_view key, std::optional<std::string> value);

  std::unique_ptr<cups_option_t, FreeCupsOptions> opts_;
  bool ppdMarked_ = false;         // Mark had a PPD: it alone has PPD options
  std::string raw_;
  std::vector<Reading> marked_;    // what the rules read in place of the job's text
  std::vector<Reading> defaults_;  // the PPD's default marks
};

// The CUPS sides value of a duplex choice as libcups maps sides to it
// ("DuplexNoTumble" is two-sided-long-edge); nullptr for a choice that says
// no sides.
const char* SidesOfDuplexChoice(std::string_view choice);

using TicketDest = std::variant<int32_t*, float*, std::string*>;
using TicketGetter = int (*)(Job& job, const std::string& key, const Options& options, TicketDest dest,
                             size_t size);

// A ticket row: key, destination, destination size in bytes (terminator
// included, as the record it stands for), getter.
struct TicketData {
  std::string key;
  TicketDest dest;
  size_t size;
  TicketGetter getter;
};
using TicketTable = std::vector<TicketData>;

// Calls each row's getter in row order; returns 1.
int GetTicketFromArray(Job& job, const TicketTable& rows);

int GetTicketInteger(Job&, const std::string& key, const Options&, TicketDest, size_t);
int GetTicketFloat(Job&, const std::string& key, const Options&, TicketDest, size_t);
int GetTicketString(Job&, const std::string& key, const Options&, TicketDest, size_t);
int GetTicketStringConvertedToPrtLang(Job&, const std::string& key, const Options&, TicketDest, size_t);
int GetTicketStringConvertedToPrtLangForUTF8(Job&, const std::string& key, const Options&, TicketDest, size_t);
int GetLengthOfTicketStringConvertedToPrtLang(Job&, const std::string& key, const Options&, TicketDest, size_t);
int GetLengthOfTicketStringConvertedToPrtLangForUTF8(Job&, const std::string& key, const Options&, TicketDest,
                                                     size_t);
int GetTicketStringConvertedToPPDEncodingString(Job&, const std::string& key, const Options&, TicketDest, size_t);
int GetNumberUpTicketString(Job&, const std::string& key, const Options&, TicketDest, size_t);
int GetNumberUpTicketStringForComment(Job&, const std::string& key, const Options&, TicketDest, size_t);
int CheckTicketKey(Job&, const std::string& key, const Options&, TicketDest, size_t);

// Values are unescaped from a copy of at most this many bytes.
inline constexpr size_t kUnescapeBufferSize = 1024;

// An option value as the text getters read it: unescaped from a copy of at
// most kUnescapeBufferSize - 1 bytes.
std::string Unescaped(const char* value);

// Decodes the escaped form "/<code>/<code>..." in place (at most size - 1
// bytes are considered); a value that does not begin with "/" is left as it
// is. A code of 256 or more, or one that is not a number, becomes the byte 0
// and so ends the text.
void numstrtochar(std::string& text, size_t size = kUnescapeBufferSize);

// The keys of the layout that the N-up texts fall back on.
inline constexpr const char* kLayoutRowsKey = "com.apple.print.PrintSettings.PMLayoutRows..n.";
inline constexpr const char* kLayoutColumnsKey = "com.apple.print.PrintSettings.PMLayoutColumns..n.";
// The dialog's N-up layout direction (1 to 8).
inline constexpr const char* kLayoutDirectionKey = "com.apple.print.PrintSettings.PMLayoutDirection..n.";

}  // namespace zqf
