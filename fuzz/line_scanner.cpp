// The pass-through's line scanner on input that arrives in pieces of any
// size (one read per piece), checked against a plain reading of the same
// bytes: every byte comes out once and in order, and exactly the complete
// lines that are tokens (and short enough to be looked at) reach the
// handler, with their own line-end byte. The PostScript scanner that reads
// the bytes on the way must see each line as it does when it is given the
// stream one byte at a time: at the program's top level or not, with the
// same saves and showpages found.
//
// Input: one byte for the longest line looked at (and, in its bit 0x40,
// whether saves and showpages are watched), one byte per piece size up to
// a NUL, then the stream.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/passthrough.h"
#include "fuzz_support.h"

namespace {

constexpr std::string_view kTokens[] = {"ep", "endp", "%%EndSetup", "%%EndPageSetup", "%%BeginProlog",
                                        "%%EndProlog", "showpage", "stop"};
// A data section of this many bytes follows the line (and its CR LF).
constexpr std::string_view kData = "%%BeginData: ";

bool IsToken(std::string_view line) {
  for (std::string_view t : kTokens)
    if (line == t) return true;
  return line.starts_with(kData);
}

// The bytes of the line's data section, if it declares one.
uint64_t Declared(std::string_view line) {
  if (!line.starts_with(kData) || line.size() - kData.size() > 4) return 0;
  uint64_t n = 0;
  for (char c : line.substr(kData.size())) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  return n;
}

// Both scanners look for the same saves and showpages, or for none (where
// the scanner may read 64 bytes at a time; the plain one, given a byte at a
// time, never does).
bool gWatch = true;
void Watch(zqf::PsScanner& scanner, zqf::SaveNames& saves) {
  if (!gWatch) return;
  saves.Watch("pgsave");
  saves.Watch("pm");
  scanner.WatchSaves(&saves);
  scanner.WatchShowpage(true);
}

class Recorder : public zqf::LineHandler {
 public:
  explicit Recorder(size_t maxLine) : maxLine_(maxLine) { Watch(scanner, saves); }
  size_t MaxLine() const override { return maxLine_; }
  bool Wants(std::string_view line) override { return IsToken(line); }
  bool OnLine(std::string_view line, int end, bool code) override {
    lines.emplace_back(line);
    lines.back() += static_cast<char>(end);
    codes.push_back(code);
    data_ = Declared(line);
    out.append(line);
    out += static_cast<char>(end);
    return line != "stop";
  }
  void Emit(const char* data, size_t size) override { out.append(data, size); }
  uint64_t TakeData() override { return std::exchange(data_, 0); }

  std::string out;
  std::vector<std::string> lines;
  std::vector<bool> codes;
  zqf::SaveNames saves;

 private:
  size_t maxLine_;
  uint64_t data_ = 0;
};

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "line scanner: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 60000) return 0;
  const size_t maxLine = data[0] == 0 ? 255 : data[0] % 40;
  gWatch = (data[0] & 0x40) == 0;
  auto parts = zqfuzz::SplitInput(data + 1, size - 1, 2);
  const std::string_view pieces = parts[0];
  const std::string_view stream = parts[1];

  // A packet socket hands each piece to one read, as a slow pipe may; a
  // writer of its own keeps it fed while the pump reads.
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) return 0;
  std::thread writer([&] {
    size_t at = 0;
    for (size_t i = 0; at < stream.size(); ++i) {
      size_t len = pieces.empty() ? stream.size() : static_cast<unsigned char>(pieces[i % pieces.size()]);
      if (len == 0) len = 1;
      len = std::min(len, stream.size() - at);
      if (::send(fds[1], stream.data() + at, len, MSG_NOSIGNAL) != static_cast<ssize_t>(len)) break;
      at += len;
    }
    ::close(fds[1]);
  });

  Recorder recorder(maxLine);
  zqf::PumpEnd ending;
  ending.lastByte = -2;
  const zqf::PumpResult result = zqf::PumpLines(fds[0], recorder, &ending);
  ::close(fds[0]);
  writer.join();

  // The plain reading: lines end at CR or LF; the last one may have no end.
  // A data section's bytes, after the line end (CR LF as one), are no
  // lines, and no PostScript. Its scanner is given one byte at a time.
  std::vector<std::string> expected;
  std::vector<bool> codes;
  zqf::PsScanner scanner;
  zqf::SaveNames saves;
  Watch(scanner, saves);
  size_t scanned = 0;
  size_t stopAt = std::string_view::npos;
  for (size_t start = 0; start < stream.size();) {
    const size_t end = stream.find_first_of("\r\n", start);
    if (end == std::string_view::npos) break;
    const std::string_view line = stream.substr(start, end - start);
    if (line.size() <= maxLine && IsToken(line)) {
      for (; scanned < start; ++scanned) scanner.Scan(stream.data() + scanned, 1);
      expected.emplace_back(stream.substr(start, end - start + 1));
      codes.push_back(scanner.AtTopLevel());
      if (line == "stop") {
        stopAt = end + 1;
        break;
      }
      if (const uint64_t data = Declared(line); data > 0) {
        for (; scanned <= end; ++scanned) scanner.Scan(stream.data() + scanned, 1);
        size_t from = end + 1;
        if (stream[end] == '\r' && from < stream.size() && stream[from] == '\n') {
          scanner.Scan(stream.data() + from, 1);
          ++from;
        }
        start = scanned = static_cast<size_t>(std::min<uint64_t>(from + data, stream.size()));
        continue;
      }
    }
    start = end + 1;
  }

  if (recorder.lines != expected) Fail("the handler saw other lines than the stream holds");
  if (recorder.codes != codes) Fail("a line was read at another level than the stream has it");
  if (stopAt != std::string_view::npos) {
    if (result != zqf::PumpResult::Stopped) Fail("a refused line did not stop the pump");
    if (recorder.out != stream.substr(0, stopAt)) Fail("the bytes before the stop differ");
    return 0;
  }
  if (result != zqf::PumpResult::End) Fail("the pump did not reach the end");
  if (recorder.out != stream) Fail("the bytes passed on differ from the input");
  for (; scanned < stream.size(); ++scanned) scanner.Scan(stream.data() + scanned, 1);
  scanner.Finish();
  const zqf::PsScanner::Showpages found = recorder.scanner.TakeShowpages(), plain = scanner.TakeShowpages();
  if (found.inLines != plain.inLines || found.others != plain.others) Fail("other showpages were counted");
  for (size_t i = 0; i < saves.watched.size(); ++i) {
    if (recorder.saves.watched[i].seen != saves.watched[i].seen) Fail("another save was found");
  }
  const int last = stream.empty() ? -1 : static_cast<unsigned char>(stream.back());
  if (ending.lastByte != last) Fail("wrong last byte");
  return 0;
}
