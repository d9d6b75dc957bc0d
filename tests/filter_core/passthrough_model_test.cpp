// The pass-through against a plain line-by-line model of it: random
// documents, delivered through a pipe in random pieces so that lines and
// tokens fall across read boundaries, must come out exactly as the model
// says (every byte kept, every event at its line).
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <random>
#include <thread>

#include "core/dispatch.h"
#include "core/filter_main.h"
#include "core/ps_scanner.h"
#include "editions/teld/teld_profile.h"

namespace {

void MarkEvent(zqf::Job&, int event, int page, zqf::Stream& stream) {
  zqf::ZQfputs("<E" + std::to_string(event) + "p" + std::to_string(page) + ">", stream);
}
const zqf::FilterModule kMarker{"Marker", nullptr, nullptr, nullptr, MarkEvent};

zqf::EditionProfile MarkerProfile() {
  zqf::EditionProfile p = zqf::TeldProfile();
  p.bindOrder.clear();
  p.ticketOrder.clear();
  p.pjlOrder.clear();
  p.psOrder = {&kMarker};
  p.header = {zqf::HeaderHead, zqf::HeaderJobMode, zqf::HeaderEnterPostScript};
  p.jobCopy = false;
  return p;
}

// What the pass-through must write for a document: lines equal to a token
// run its steps, everything else is copied; a last line without an end is
// copied too.
std::string Model(const zqf::PassThroughProfile& pass, const std::string& in) {
  std::string out;
  int page = 0;
  std::vector<bool> seen(pass.tokens.size(), false);
  size_t start = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\r' && in[i] != '\n') continue;
    const std::string line = in.substr(start, i - start);
    bool matched = false;
    for (size_t t = 0; t < pass.tokens.size(); ++t) {
      if (pass.tokens[t].line != line) continue;
      matched = true;
      for (const auto& step : pass.tokens[t].steps) {
        if (step.op == zqf::PassOp::CountPage) ++page;
        if (step.op == zqf::PassOp::Write) out += line + in[i];
        if (step.op == zqf::PassOp::Event) {
          if (!(pass.tokens[t].eventOnce && seen[t])) {
            out += "<E" + std::to_string(step.event) + "p" + std::to_string(page) + ">";
          }
          seen[t] = true;
        }
      }
    }
    if (!matched) out += line + in[i];
    start = i + 1;
  }
  out += in.substr(start);
  return out + '\x04';
}

std::string RandomDocument(std::mt19937& rng) {
  static const char* pieces[] = {"ep", "endp", "bp", "showpage", "%%EndSetup", "%%EndPageSetup",
                                 "%%BeginProlog", "%%EndProlog", "userdict/setpagedevice{pop}bind put",
                                 " ep", "ep ", "e", "p", "72 720 moveto (text) show", "", "%%EndProlo",
                                 "%%Page: 1 1", "%%BeginDocument: inner.eps"};
  static const char* ends[] = {"\n", "\r", "\r\n", "\n\n"};
  std::string doc;
  const int lines = std::uniform_int_distribution<int>(1, 400)(rng);
  for (int i = 0; i < lines; ++i) {
    const int kind = std::uniform_int_distribution<int>(0, 21)(rng);
    if (kind < 18) {
      doc += pieces[kind];
    } else {
      // Long lines, some far longer than any token, some ending in a token.
      const int len = std::uniform_int_distribution<int>(30, 20000)(rng);
      doc += std::string(static_cast<size_t>(len), 'x');
      if (kind == 21) doc += "ep";
    }
    doc += ends[std::uniform_int_distribution<int>(0, 3)(rng)];
  }
  if (std::uniform_int_distribution<int>(0, 3)(rng) == 0) doc += "ep";  // no final line end
  return doc;
}

// With pieces of at most `most` bytes (0: the document in one write).
std::string RunThroughPipe(const zqf::EditionProfile& profile, const std::string& doc, std::mt19937& rng,
                           size_t most = 5000, std::string* err = nullptr, int* status = nullptr) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  std::vector<size_t> cuts;
  for (size_t pos = 0; pos < doc.size();) {
    const size_t n = most == 0 ? doc.size() : std::uniform_int_distribution<size_t>(1, most)(rng);
    cuts.push_back(std::min(n, doc.size() - pos));
    pos += cuts.back();
  }
  std::thread writer([&] {
    size_t pos = 0;
    for (size_t n : cuts) {
      if (write(fds[1], doc.data() + pos, n) != static_cast<ssize_t>(n)) break;
      pos += n;
      if (n % 7 == 0) std::this_thread::yield();
    }
    close(fds[1]);
  });
  int outFd = memfd_create("out", 0);
  int errFd = memfd_create("err", 0);
  std::vector<std::string> args = {"teld", "1", "u", "t", "1", ""};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  unsetenv("PPD");
  const int ended = zqf::RunJob(profile, 6, argv.data(), fds[0], outFd, errFd);
  writer.join();
  close(fds[0]);
  if (status != nullptr) {
    *status = ended;
  } else {
    EXPECT_EQ(ended, 0);
  }
  std::string out;
  lseek(outFd, 0, SEEK_SET);
  char buf[65536];
  ssize_t n;
  while ((n = read(outFd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(outFd);
  if (err != nullptr) {
    err->clear();
    lseek(errFd, 0, SEEK_SET);
    while ((n = read(errFd, buf, sizeof buf)) > 0) err->append(buf, static_cast<size_t>(n));
  }
  close(errFd);
  return out;
}

TEST(PassThroughModel, RandomDocumentsInRandomPiecesMatchTheModel) {
  const zqf::EditionProfile profile = MarkerProfile();
  std::mt19937 rng(20261209);
  const std::string head = "\x1b%-12345X@PJL JOB MODE=PRINTER\r\n@PJL ENTER LANGUAGE=POSTSCRIPT\n";
  const std::string trailer = "\x1b%-12345X@PJL EOJ\n";
  for (int round = 0; round < 60; ++round) {
    const std::string doc = RandomDocument(rng);
    const std::string out = RunThroughPipe(profile, doc, rng);
    ASSERT_EQ(out, head + Model(profile.pass, doc) + trailer) << "round " << round;
  }
}

// However the input arrives, every byte is read as PostScript in its
// order: documents whose strings, procedures, comments, data sections and
// page ends fall across reads, and across the reader's longest line, come
// out with the same events and the same pages as when they arrive whole
// and are read a byte at a time (where the scanner may read 64 at once).
TEST(PassThroughModel, PiecesAreReadAsTheWhole) {
  const zqf::EditionProfile profile = MarkerProfile();
  std::mt19937 rng(20261213);
  static const char* pieces[] = {"ep", "endp", "bp", "showpage", "%%EndSetup", "(", ")", "{", "}", "<", ">", "<~",
                                 "~>", "\\", "% c (", "%%Page: 1 1", "%%BeginData: 20 Binary Bytes",
                                 "%%BeginDocument: a", "%%EndDocument", "(a (b\\) c) <<", "x showpage",
                                 "userdict/ESPsave get restore"};
  for (int round = 0; round < 60; ++round) {
    // Half of them DSC documents, whose page comments return the program
    // to its top level, where what stood before a page end is not read at
    // all when the next line comes in the same read. One in ten is larger
    // than the reader's block, which one of its long lines crosses.
    std::string doc = round % 2 == 0 ? "%!PS-Adobe-3.0\n" : "";
    const bool large = round % 10 == 9;
    const int lines = large ? 100 : std::uniform_int_distribution<int>(1, 300)(rng);
    for (int i = 0; i < lines; ++i) {
      if (std::uniform_int_distribution<int>(0, large ? 1 : 99)(rng) > 0) {
        doc += pieces[std::uniform_int_distribution<int>(0, 21)(rng)];
      } else {
        // Lines about as long as the longest one the reader holds back
        // (pstops reads a line whose bytes reach 8190 on in pieces of that
        // length), a few bytes short of it or past it, which open or close
        // something at their start and end with a comment or a page end:
        // one of its own where it is the piece after the cut.
        static const char* starts[] = {"%", "(", ")", "{", "}", "x"};
        static const char* ends[] = {"%%Page: 1 1", "ep", "%%BeginDocument: a", "%%EndDocument", ")", "}"};
        doc += starts[std::uniform_int_distribution<int>(0, 5)(rng)];
        doc += std::string(std::uniform_int_distribution<size_t>(8187, 8190)(rng), 'x');
        doc += ends[std::uniform_int_distribution<int>(0, 5)(rng)];
      }
      doc += std::uniform_int_distribution<int>(0, 1)(rng) == 0 ? "\n" : "\r";
    }
    std::string whole, pieced;
    zqf::PsScanner::AllowWide(false);
    const std::string expected = RunThroughPipe(profile, doc, rng, 0, &whole);
    zqf::PsScanner::AllowWide(true);
    for (size_t most : {size_t{0}, size_t{1}, size_t{7}, size_t{300}}) {
      // A byte at a time, a large document would take long and cross
      // nothing that pieces of a few bytes do not.
      if (large && most == 1) continue;
      ASSERT_EQ(RunThroughPipe(profile, doc, rng, most, &pieced), expected) << "round " << round << ", " << most;
      ASSERT_EQ(pieced, whole) << "round " << round << ", " << most;
    }
  }
}

}  // namespace

namespace {

// The document's own PJL header and end are found, and a universal exit
// inside it stops the job at its first byte, however the bytes arrive:
// the header's lines and the exit's nine bytes split across reads.
TEST(PassThroughModel, JobControlIsFoundHoweverTheInputArrives) {
  const zqf::EditionProfile profile = MarkerProfile();
  std::mt19937 rng(20261213);
  const std::string uel = "\x1b%-12345X";
  const std::string doc = "%!PS-Adobe-3.0\r\n%%Page: 1 1\r\nbp\r\nep\r\n%%Page: 2 2\r\nbp\r\nep\r\n%%EOF\r\n";
  for (const std::string& in :
       {uel + "@PJL JOB\r\n@PJL ENTER LANGUAGE=POSTSCRIPT\r\n" + doc + "\x04" + uel + "@PJL EOJ\r\n" + uel,
        doc.substr(0, 40) + "(a \x1b%-1234 b) pop\r\n" + uel + "@PJL JOB\r\n" + doc.substr(40)}) {
    std::string whole, pieced;
    int wholeStatus = -1, piecedStatus = -1;
    const std::string expected = RunThroughPipe(profile, in, rng, 0, &whole, &wholeStatus);
    EXPECT_EQ(expected.find(uel, 1), expected.rfind(uel)) << "one exit of the document's own passed";
    for (size_t most : {size_t{1}, size_t{7}, size_t{300}}) {
      for (int round = 0; round < 20; ++round) {
        ASSERT_EQ(RunThroughPipe(profile, in, rng, most, &pieced, &piecedStatus), expected) << most;
        ASSERT_EQ(pieced, whole) << most;
        ASSERT_EQ(piecedStatus, wholeStatus) << most;
      }
    }
  }
}

}  // namespace
