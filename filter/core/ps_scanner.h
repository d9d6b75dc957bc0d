#pragma once
// Reads PostScript as the interpreter's scanner reads it, so that the
// pass-through takes only the program's own lines for page ends, page
// comments and hook events: a line that begins inside a string, a hex or
// ASCII85 string, a procedure body or a comment is an ordinary line. It
// sees every byte of the job once, in order, but for the bytes of a DSC
// data section, which the pass-through skips, and stays close to the speed
// of copying: within a state it jumps to the next byte that can change it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zqf {

// Names the document keeps a save under ("/pgsave save def"), and whether
// such a save was read in its code. Nothing is looked for unless a module
// asks.
struct SaveNames {
  struct Name {
    std::string name;
    bool seen = false;
  };
  std::vector<Name> watched;
  void Watch(std::string_view name) { watched.push_back({std::string(name)}); }
  bool Seen(std::string_view name) const {
    for (const Name& n : watched) {
      if (n.name == name) return n.seen;
    }
    return false;
  }
};

class PsScanner {
 public:
  // The next bytes of the stream.
  void Scan(const char* data, size_t size);
  void Scan(std::string_view text) { Scan(text.data(), text.size()); }
  // The end of the stream: a name being read ends there. lineEnds: the
  // stream's last bytes were taken as a line of their own, so a name they
  // end with is counted as one standing alone on its line.
  void Finish(bool lineEnds = false);

  // The program is at its top level again whatever the bytes before were
  // taken for: at a page comment (pstops and every conforming generator
  // write each one between pages), a misread image, font or string ends
  // with its page.
  void ResetToTopLevel();

  // Whether the next byte is read at the program's top level: in code,
  // outside every procedure body, string, comment and data section.
  bool AtTopLevel() const;

  // Marks each watched name that "/name save" keeps a save under, in code
  // at any depth (the page procedures save in their bodies); nullptr stops.
  void WatchSaves(SaveNames* names) { saves_ = names != nullptr && !names->watched.empty() ? names : nullptr; }

  // Whether a save or a showpage is being looked for: every byte must be
  // read then.
  bool Watching() const { return saves_ != nullptr || watchShowpage_; }

  // Whether the scanner may read 64 bytes at a time where the processor
  // can (on by default): the same states either way.
  static void AllowWide(bool on);

  // Counts the executable name "showpage" read at the top level, for a
  // document where each one ends a page; a line that is "showpage" alone is
  // counted apart.
  void WatchShowpage(bool on) { watchShowpage_ = on; }
  struct Showpages {
    int inLines = 0;  // lines that hold nothing else
    int others = 0;
  };
  // The showpages counted since the last call.
  Showpages TakeShowpages();

 private:
  enum class State : uint8_t {
    Code,
    Comment,
    String,
    Hex,
    Ascii85,
    Name,       // an executable or literal name being read (for the watches)
    AfterName,  // white space after a watched "/name": "save" may follow
  };
  // What a byte already read leaves to the next one, which may come with the
  // next Scan.
  enum class Pending : uint8_t {
    None,
    Less,        // "<": a dictionary, a hex or an ASCII85 string
    Escape,      // "\" in a string
    Octal,       // "\d" or "\dd": up to two more octal digits
  };

  // Code, strings and comments 64 bytes at a time, where no watch needs a
  // name read: the bytes that can change the state are found for the whole
  // block at once, then taken in order. Stops where a state it leaves to
  // the byte-wise scan begins (a hex or ASCII85 string, an escape).
  bool WideReady() const;
  const char* ScanWide(const char* p, const char* end);
  const char* ScanCode(const char* p, const char* end);
  const char* ScanComment(const char* p, const char* end);
  const char* ScanString(const char* p, const char* end);
  const char* ScanHex(const char* p, const char* end);
  const char* ScanAscii85(const char* p, const char* end);
  const char* ScanName(const char* p, const char* end);
  const char* ScanAfterName(const char* p, const char* end);
  const char* Resolve(const char* p);
  // A name begins with the bytes [from, to); before is the byte before it.
  void StartName(const char* from, const char* to, char before);
  void CountShowpage(char before, int after);
  void HoldShowpageBegun(const char* p, const char* end);
  void EndName(int delimiter);
  void EndString();

  State state_ = State::Code;
  Pending pending_ = Pending::None;
  const char* begin_ = nullptr;  // the bytes of the current Scan
  char previous_ = '\n';         // the byte before them; the stream begins a line
  uint32_t depth_ = 0;    // procedure bodies open
  uint32_t parens_ = 0;   // parentheses open in the string
  uint32_t octalLeft_ = 0;

  SaveNames* saves_ = nullptr;
  size_t saveName_ = 0;  // the watched name just read
  bool watchShowpage_ = false;
  std::string name_;  // the name being read, cut past the longest one compared
  bool nameAtLineStart_ = false;
  bool saveMayFollow_ = false;  // the name being read follows a watched name
  Showpages showpages_;
};

}  // namespace zqf
