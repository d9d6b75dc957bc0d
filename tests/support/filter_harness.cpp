/*
 * Supplies the test harness for the job filters. It writes PPD text and temporary files, runs a
 * job either inside this process through an edition profile or as a forked executable, and splits
 * the resulting device stream into its PJL header lines and its PostScript part. TempFile backs
 * every file the helpers give to a filter or an external command, and PpdBuilder::Write keeps its
 * files in a static list so their paths outlive the call. RunInProcess captures output in memory
 * files that ReadAll rewinds and reads, and sets PPD only while the job runs. The document
 * generators build PostScript either from a seeded noise generator, so the same arguments give the
 * same bytes, or by running groff, Ghostscript, pstops, pdftops, latex or dvips through Converted
 * and CommandOutput.
 */
#include "filter_harness.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "core/dispatch.h"
#include "core/filter_main.h"

namespace zqtest {

PpdBuilder::PpdBuilder() = default;

PpdBuilder& PpdBuilder::Attr(const std::string& name, const std::string& value) {
  // Lines are kept in call order and Text emits them between its fixed header and the fixed
  // PageSize block, so a later call for the same keyword adds a second line rather than replacing
  // the first.
  lines_.push_back("*" + name + ": " + value);
  return *this;
}

PpdBuilder& PpdBuilder::QuotedAttr(const std::string& name, const std::string& value) {
  return Attr(name, "\"" + value + "\"");
}

PpdBuilder& PpdBuilder::PickOne(const std::string& keyword, const std::vector<std::string>& choices) {
  // The order dependency of 30 places these options after PageSize and PageRegion, which Text
  // gives 10.
  lines_.push_back("*OpenUI *" + keyword + "/" + keyword + ": PickOne");
  lines_.push_back("*OrderDependency: 30 AnySetup *" + keyword);
  // With no choices the default reads "None" and no choice lines follow, so the option offers
  // nothing.
  lines_.push_back("*Default" + keyword + ": " + (choices.empty() ? "None" : choices.front()));
  for (const auto& c : choices) lines_.push_back("*" + keyword + " " + c + "/" + c + ": \"\"");
  lines_.push_back("*CloseUI: *" + keyword);
  return *this;
}

PpdBuilder& PpdBuilder::Offering(const std::string& options) {
  std::istringstream words(options);
  // Options are split on whitespace only. Each word is judged on its own, and a word without '='
  // never becomes an option.
  for (std::string word; words >> word;) {
    const size_t eq = word.find('=');
    const std::string keyword = word.substr(0, eq);
    // Example: "ZQStaple=UpperLeftSingle" has '=', no dot and capitals, so it gives
    // PickOne("ZQStaple", {"UpperLeftSingle"}). "media=A4" (no capital) and "ticket.tray=2" (a
    // dot) are skipped.
    const bool ppdOption = eq != std::string::npos && keyword.find('.') == std::string::npos &&
                           keyword.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos;
    if (ppdOption) PickOne(keyword, {word.substr(eq + 1)});
  }
  return *this;
}

PpdBuilder& PpdBuilder::LanguageEncoding(const std::string& value) {
  encoding_ = value;
  return *this;
}

PpdBuilder& PpdBuilder::ColorDevice(bool color) {
  color_ = color;
  return *this;
}

std::string PpdBuilder::Text() const {
  std::ostringstream s;
  // The fixed head declares the encoding and colour state that the setters chose.
  // DefaultColorSpace follows ColorDevice: RGB when it is true, Gray when it is false.
  s << "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
    << "*LanguageVersion: English\n*LanguageEncoding: " << encoding_ << "\n"
    << "*PCFileName: \"ZQTEST.PPD\"\n*Manufacturer: \"ZQ\"\n*Product: \"(ZQ Test)\"\n"
    << "*ModelName: \"ZQ Test\"\n*ShortNickName: \"ZQ Test\"\n*NickName: \"ZQ Test\"\n"
    << "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: " << (color_ ? "True" : "False") << "\n"
    << "*DefaultColorSpace: " << (color_ ? "RGB" : "Gray") << "\n"
    << "*FileSystem: False\n*Throughput: \"1\"\n*TTRasterizer: Type42\n";
  // The test's own lines sit between the head and the page-size options, in the order they were
  // added.
  for (const auto& l : lines_) s << l << "\n";
  // A4 is the default for both PageSize and PageRegion. The imageable areas leave a 12-point
  // margin on each edge, for example 595 - 12 = 583 and 842 - 12 = 830 on A4.
  s << "*OpenUI *PageSize: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: A4\n"
    << "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
    << "*PageSize Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n*CloseUI: *PageSize\n"
    << "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n*DefaultPageRegion: A4\n"
    << "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
    << "*PageRegion Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
    << "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"12 12 583 830\"\n"
    << "*ImageableArea Letter/Letter: \"12 12 600 780\"\n*DefaultPaperDimension: A4\n"
    << "*PaperDimension A4/A4: \"595 842\"\n*PaperDimension Letter/Letter: \"612 792\"\n"
    << "*DefaultFont: Courier\n*Font Courier: Standard \"(002.004S)\" Standard ROM\n";
  return s.str();
}

std::string WithDefault(const std::string& ppd, const std::string& option, const std::string& choice) {
  std::istringstream in(ppd);
  std::string out;
  // The replacement line is built once and always ends in a newline, as every line written to out
  // does.
  const std::string line = "*Default" + option + ": " + choice + "\n";
  bool set = false;
  for (std::string l; std::getline(in, l);) {
    // Every *Default line of the option is swapped for the new one, whatever choice it held
    // before.
    if (l.rfind("*Default" + option + ":", 0) == 0) {
      out += line;
      set = true;
    } else {
      out += l + "\n";
    }
    // When the option's OpenUI line is met before any replacement, the new default line is also
    // put right after it, so an option whose PPD had no default line gets one.
    if (!set && l.rfind("*OpenUI *" + option + "/", 0) == 0) {
      out += line;
      set = true;
    }
  }
  return out;
}

// Each call writes a fresh file, even for the same text.
std::string PpdBuilder::Write() const {
  // Tests keep the path for the rest of the process; the files go at exit.
  static std::vector<std::unique_ptr<TempFile>> written;
  // The static list keeps every TempFile alive, so the paths stay valid until static destruction
  // at exit unlinks them.
  written.push_back(std::make_unique<TempFile>(Text(), ".ppd"));
  return written.back()->path();
}

TempFile::TempFile(const std::string& content, const std::string& suffix) {
  const char* dir = std::getenv("TMPDIR");
  // TMPDIR is used only when it is set and non-empty; otherwise /tmp. The suffix follows the six
  // X's that mkstemps replaces.
  std::string templ = std::string(dir != nullptr && *dir ? dir : "/tmp") + "/zqtestXXXXXX" + suffix;
  std::vector<char> name(templ.begin(), templ.end());
  name.push_back('\0');
  // The second argument tells mkstemps how many trailing characters are suffix. For ".ppd" that is
  // 4, so only the XXXXXX before it is filled in.
  int fd = mkstemps(name.data(), static_cast<int>(suffix.size()));
  if (fd < 0) throw std::runtime_error("mkstemps failed");
  size_t done = 0;
  // Writes in a loop because write may take fewer bytes than asked. The loop stops at the first
  // call that returns 0 or less.
  while (done < content.size()) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  // The path is taken from the buffer mkstemps filled in, not from the template.
  path_ = name.data();
}

TempFile::~TempFile() { ::unlink(path_.c_str()); }

std::string ReadAll(int fd) {
  std::string data;
  ::lseek(fd, 0, SEEK_SET);
  char buf[65536];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) data.append(buf, static_cast<size_t>(n));
  return data;
}

namespace {

// Sets or clears one environment variable for a scope and puts back the earlier state when the
// scope ends.
class EnvGuard {
 public:
  EnvGuard(const char* name, const std::string& value) : name_(name) {
    // Only a variable that was set is restored by value. One that was absent is unset again.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    // An empty value clears the variable, so an empty PPD path means no PPD in the environment.
    if (value.empty()) {
      ::unsetenv(name);
    } else {
      ::setenv(name, value.c_str(), 1);
    }
  }
  ~EnvGuard() {
    if (had_) {
      ::setenv(name_, old_.c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

}  // namespace

JobResult RunInProcess(const zqf::EditionProfile& profile, const JobSpec& spec) {
  TempFile input(spec.postscript, ".ps");
  // argv follows the scheduler's filter convention: program name, job id "7", user, title, copies,
  // options. A file name follows only when the job is not read from standard input, giving 6 or 7
  // arguments.
  std::vector<std::string> args = {profile.name, "7", spec.user, spec.title, spec.copies, spec.options};
  if (!spec.useStdin) args.push_back(input.path());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The file is opened even for stdin jobs, because it serves as the input descriptor either way.
  int inFd = ::open(input.path().c_str(), O_RDONLY);
  std::thread writer;
  // In pipe mode the file descriptor is swapped for the read end of a pipe, and a thread feeds the
  // PostScript into the write end.
  if (spec.throughPipe) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    ::close(inFd);
    inFd = fds[0];
    // The thread captures spec by reference; that is sound because the thread is joined before
    // this function returns.
    writer = std::thread([fd = fds[1], &spec] {
      for (size_t done = 0; done < spec.postscript.size();) {
        const ssize_t n = ::write(fd, spec.postscript.data() + done, spec.postscript.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      }
      ::close(fd);
    });
  }
  // Memory files stand in for the device and the log, so output needs no temporary paths. ReadAll
  // later rewinds them.
  int outFd = memfd_create("out", 0);
  int errFd = memfd_create("err", 0);
  JobResult result;
  {
    // The guard scopes PPD to the RunJob call alone, so one test's PPD does not leak into the
    // next.
    EnvGuard ppd("PPD", spec.ppdPath);
    result.status = zqf::RunJob(profile, static_cast<int>(args.size()), argv.data(), inFd, outFd, errFd);
  }
  if (writer.joinable()) {
    // What the filter left unread is taken, so the writer ends.
    char sink[65536];
    // Without this drain, a filter that stops reading early would leave the writer blocked on a
    // full pipe, and join would never return.
    while (::read(inFd, sink, sizeof sink) > 0) {
    }
    writer.join();
  }
  result.out = ReadAll(outFd);
  result.err = ReadAll(errFd);
  ::close(inFd);
  ::close(outFd);
  ::close(errFd);
  return result;
}

HeaderRun RunHeaderOf(const zqf::EditionProfile& profile, const JobSpec& spec, const std::string& host) {
  HeaderRun run;
  // The streams write into the result's strings. The Flush calls at the end are what move buffered
  // text into them.
  zqf::Stream out(&run.out);
  zqf::Stream err(&run.err);
  zqf::Job job(profile, {profile.name, "7", spec.user, spec.title, spec.copies, spec.options}, out, err);
  // The options are parsed again from the spec's string into the job, and then marked on the PPD
  // (null when no path is given).
  job.options = zqf::Options(spec.options.c_str());
  if (!spec.ppdPath.empty()) job.ppd.reset(ppdOpenFile(spec.ppdPath.c_str()));
  job.options.Mark(job.ppd.get());
  // Order matters here: identity is prepared, then the description table, and only then is the
  // host name overwritten with the chosen one, so a later step cannot replace it.
  profile.prepareIdentity(job);
  zqf::InializeDescriptionTable(job);
  job.HostNameStr = host;
  // The PJL header is written only when the ticket step returns 1. Otherwise out stays empty.
  if (zqf::GetTicketFromPDE(job) == 1) zqf::OutputEPJLCommand(job);
  out.Flush();
  err.Flush();
  return run;
}

JobResult RunProgram(const std::string& program, const JobSpec& spec,
                     const std::vector<std::pair<std::string, std::string>>& env) {
  TempFile input(spec.postscript, ".ps");
  int outFd = memfd_create("out", 0);
  int errFd = memfd_create("err", 0);
  // Output memory files are made before the fork so the child inherits them as its stdout and
  // stderr.
  pid_t pid = fork();
  if (pid == 0) {
    // The child's standard input is always the PostScript file, even when a path is also passed in
    // argv.
    int inFd = ::open(input.path().c_str(), O_RDONLY);
    dup2(inFd, 0);
    dup2(outFd, 1);
    dup2(errFd, 2);
    if (spec.ppdPath.empty()) {
      unsetenv("PPD");
    } else {
      setenv("PPD", spec.ppdPath.c_str(), 1);
    }
    // Extra variables are set after PPD, so an entry named PPD in env overrides the spec's path.
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    std::vector<std::string> args = {program, "7", spec.user, spec.title, spec.copies, spec.options};
    if (!spec.useStdin) args.push_back(input.path());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails. _exit skips static destructors, such as those of the PPD
    // files PpdBuilder::Write keeps, which exit would unlink.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  JobResult result;
  // A normal exit gives its code; a death by signal gives 128 plus the signal number, as shells
  // report it.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadAll(outFd);
  result.err = ReadAll(errFd);
  ::close(outFd);
  ::close(errFd);
  return result;
}

std::string JobCopyName(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  // Fourteen digits, year through second in local time, so the name is "zq" + stamp + ".job" and
  // two jobs in the same second share a name.
  std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
  return std::string("zq") + stamp + ".job";
}

std::vector<std::string> HeaderLines(const std::string& stream) {
  std::vector<std::string> lines;
  const std::string uel = "\x1b%-12345X";
  // Only the first UEL counts. If there is none, the result is empty.
  size_t pos = stream.find(uel);
  if (pos == std::string::npos) return lines;
  pos += uel.size();
  // Without an ENTER LANGUAGE line the header runs to the end of the stream.
  const size_t stop = stream.find("@PJL ENTER LANGUAGE=POSTSCRIPT\n", pos);
  const std::string header = stream.substr(pos, stop == std::string::npos ? std::string::npos : stop - pos);
  size_t start = 0;
  while (start < header.size()) {
    size_t nl = header.find('\n', start);
    // A last line without a newline is taken whole: pointing nl at the final character makes the
    // substring reach the end.
    if (nl == std::string::npos) nl = header.size() - 1;
    lines.push_back(header.substr(start, nl - start + 1));
    start = nl + 1;
  }
  return lines;
}

std::string PostScriptPart(const std::string& stream) {
  const std::string enter = "@PJL ENTER LANGUAGE=POSTSCRIPT\n";
  size_t pos = stream.find(enter);
  if (pos == std::string::npos) return {};
  pos += enter.size();
  // The last 0x04 in the stream closes the PostScript. If there is none, or it lies before the
  // start, the part runs to the end.
  size_t eot = stream.rfind('\x04');
  if (eot == std::string::npos || eot < pos) eot = stream.size();
  return stream.substr(pos, eot - pos);
}

std::string SteadyStream(const std::string& stream) {
  std::istringstream in(stream);
  std::string out;
  for (std::string l; std::getline(in, l);) {
    // Only lines beginning with the DATE or TIME comment are dropped. Every kept line gets a
    // newline, even a final one that had none.
    if (l.rfind("@PJL COMMENT DATE=", 0) != 0 && l.rfind("@PJL COMMENT TIME=", 0) != 0) out += l + "\n";
  }
  return out;
}

std::string SamplePostScript(int pages, const std::string& body) {
  std::ostringstream s;
  s << "%!PS-Adobe-3.0\n%%Pages: " << pages << "\n%%EndComments\n%%BeginProlog\n"
    << "/bp { /pgsave save def } bind def\n/ep { pgsave restore showpage } bind def\n%%EndProlog\n"
    << "%%BeginSetup\n%%EndSetup\n";
  // Each page is wrapped in bp/ep, so its showpage runs inside the ep procedure, not on a line of
  // its own.
  for (int p = 1; p <= pages; ++p) {
    s << "%%Page: " << p << " " << p << "\n%%BeginPageSetup\n%%EndPageSetup\nbp\n"
      << "/Helvetica findfont 20 scalefont setfont 72 720 moveto (Page " << p << ") show\n"
      << body << "ep\n";
  }
  s << "%%Trailer\n%%EOF\n";
  return s.str();
}

std::string SamplePostScriptWith(int pages, int on, const std::string& snippet) {
  std::string s = SamplePostScript(pages);
  const std::string after = "(Page " + std::to_string(on) + ") show\n";
  // The snippet goes right after the page's "(Page n) show" line. The title text is unique per
  // page, so only page `on` gets it.
  return s.insert(s.find(after) + after.size(), snippet);
}

const char* const kAscii85Picture =
    "gsave 9 9 scale 2 4 8 [2 0 0 4 0 0] currentfile /ASCII85Decode filter image\n_*D/B`(rH\\~>\ngrestore\n";
const char* const kBracePicture =
    "gsave 9 9 scale 1 1 8 [1 0 0 1 0 0] currentfile 1 string readstring\n{pop image grestore\n";

namespace {

// A DSC job of n pages, each its title, what `more` writes for it, and a
// showpage line.
std::string DscPages(int pages, const std::function<std::string(int)>& more) {
  std::ostringstream s;
  s << "%!PS-Adobe-3.0\n%%Pages: " << pages << "\n%%EndComments\n";
  for (int p = 1; p <= pages; ++p) {
    // The page's extra content comes between the title and showpage, so showpage always stands on
    // its own line last.
    s << "%%Page: " << p << " " << p << "\n/Helvetica 20 selectfont 72 720 moveto (Page " << p << ") show\n"
      << more(p) << "showpage\n";
  }
  s << "%%EOF\n";
  return s.str();
}

}  // namespace

std::string ShowpageDocument(int pages) {
  return DscPages(pages, [](int) { return std::string(); });
}

namespace {

// n bytes of fixed noise.
std::string Noise(uint32_t seed, size_t n) {
  std::string bytes;
  for (size_t i = 0; i < n; ++i) {
    // A linear congruential step. Each byte comes from the high bits of the state, so the same
    // seed always gives the same bytes.
    seed = seed * 1103515245u + 12345u;
    bytes += static_cast<char>(seed >> 23);
  }
  return bytes;
}

// The bytes as hex digits, perLine bytes to a line, each line ended.
std::string HexLines(const std::string& bytes, size_t perLine) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    s += kHex[b >> 4];
    s += kHex[b & 15];
    // A newline after every perLine bytes and after the last byte. For example, 2304 bytes at 32
    // per line give 72 lines.
    if (i % perLine == perLine - 1 || i + 1 == bytes.size()) s += '\n';
  }
  return s;
}

}  // namespace

std::string BinaryPicture(uint32_t seed) {
  // The raw 64 * 64 * 3 = 12288 bytes follow the colorimage line directly and are read by
  // currentfile. The newline after them comes before grestore.
  return "gsave 72 300 translate 300 300 scale 64 64 8 [64 0 0 -64 0 64] currentfile false 3 colorimage\n" +
         Noise(seed, 64 * 64 * 3) + "\ngrestore\n";
}

std::string PictureDocument(int pages, int pictures) {
  std::ostringstream s;
  s << "%!PS-Adobe-3.0\n%%Pages: " << pages << "\n%%EndComments\n";
  for (int p = 1; p <= pages; ++p) {
    // Pages 1 through `pictures` get a picture seeded with their page number, drawn before the
    // title. Later pages have text alone.
    s << "%%Page: " << p << " " << p << "\n" << (p <= pictures ? BinaryPicture(static_cast<uint32_t>(p)) : "")
      << "/Helvetica 20 selectfont 72 720 moveto (Page " << p << ") show\nshowpage\n";
  }
  s << "%%EOF\n";
  return s.str();
}

std::string NonDscDocument(int pages) {
  std::ostringstream s;
  s << "%!PS\n/Helvetica 20 selectfont\n";
  for (int p = 1; p <= pages; ++p) {
    // Odd pages put showpage on the same line as the text; even pages put it on a line of its own.
    // Three pages give inline, own line, inline.
    s << "72 720 moveto (Page " << p << ") show" << (p % 2 == 0 ? "\nshowpage\n" : " showpage\n");
  }
  return s.str();
}

std::string ImageDocument(int pages) {
  std::ostringstream s;
  s << "%!PS-Adobe-3.0\n%%Pages: " << pages << "\n%%EndComments\n";
  uint32_t noise = 77;
  for (int p = 1; p <= pages; ++p) {
    s << "%%Page: " << p << " " << p << "\ngsave 72 300 translate 300 300 scale\n"
      << "32 32 8 [32 0 0 -32 0 32] {<";
    for (int i = 0; i < 32 * 32 * 3; ++i) {
      noise = noise * 1103515245u + 12345u;
      constexpr char kHex[] = "0123456789abcdef";
      // Each byte is two hex digits taken from bits 20 to 27 of the state. A newline follows every
      // 32 bytes (64 digits), so 3072 bytes give 96 lines.
      s << kHex[(noise >> 24) & 15] << kHex[(noise >> 20) & 15] << (i % 32 == 31 ? "\n" : "");
    }
    s << ">} false 3 colorimage grestore\n/Helvetica 20 selectfont 72 720 moveto (Page " << p
      << ") show\nshowpage\n";
  }
  s << "%%EOF\n";
  return s.str();
}

std::string ManPage(int pages) {
  std::string roff = ".TH ZQTEST 1\n.SH NAME\nzqtest \\- pages\n.SH DESCRIPTION\n";
  for (int p = 1; p <= pages; ++p) {
    // ".bp" separates pages and is left off after the last one, so n pages give n - 1 breaks.
    roff += "Page " + std::to_string(p) + " (with a string) of the manual.\n" + (p < pages ? ".bp\n" : "");
  }
  return Converted(roff, "groff -Tps -man {in} > {out}");
}

std::string Pstops(const std::string& postscript, const std::string& options, const std::string& copies) {
  JobSpec spec;
  spec.postscript = postscript;
  spec.options = options;
  spec.copies = copies;
  // The sample PPD path and the pstops location are fixed at build time. Empty output counts as
  // failure just like a non-zero status.
  spec.ppdPath = ZQ_TELD_SAMPLE_PPD;
  const JobResult r = RunProgram("/usr/lib/cups/filter/pstops", spec);
  if (r.status != 0 || r.out.empty()) throw std::runtime_error("pstops failed: " + r.err);
  return r.out;
}

namespace {

// The text of a command's standard output; throws when it fails.
std::string CommandOutput(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run: " + command);
  std::string out;
  char buf[65536];
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  // A non-zero pclose status, whether from a failed start or a failing command, throws with
  // whatever output was captured.
  if (pclose(pipe) != 0) throw std::runtime_error("failed: " + command + "\n" + out);
  return out;
}

}  // namespace

std::string Converted(const std::string& input, const std::string& command) {
  TempFile in(input);
  // An empty file reserves an output path that the command overwrites and that is removed with the
  // TempFile.
  TempFile out("");
  std::string line = command;
  for (const auto& [name, path] : {std::pair<std::string, std::string>{"{in}", in.path()}, {"{out}", out.path()}}) {
    // The search resumes after the inserted path, so a path that itself contained the placeholder
    // cannot cause a loop.
    for (size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + path.size()))
      line.replace(at, name.size(), path);
  }
  // The command's own output is silenced. Only its exit status and the {out} file count.
  if (std::system(("(" + line + ") >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error("failed: " + line);
  std::ifstream result(out.path(), std::ios::binary);
  std::ostringstream text;
  text << result.rdbuf();
  return text.str();
}

std::string Ps2write(const std::string& postscript) {
  return Converted(postscript, "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=ps2write -sOutputFile={out} {in}");
}

std::string ThroughPdf(const std::string& postscript, const std::string& converter) {
  // Two conversions in a row: Ghostscript makes the PDF, then the named converter turns that PDF
  // back into PostScript.
  return Converted(Converted(postscript, "ps2pdf {in} {out}"), converter + " {in} {out}");
}

int GhostscriptPages(const std::string& postscript) {
  TempFile in(postscript);
  // The bounding-box device names each page it prints on standard error.
  std::string said;
  try {
    // stderr is merged into the captured text, because that is where the bbox device reports. A
    // failing Ghostscript gives -1 instead of a count.
    said = CommandOutput("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=bbox " + in.path() + " 2>&1");
  } catch (const std::runtime_error&) {
    return -1;
  }
  int pages = 0;
  // Each "%%BoundingBox:" line counts as one page.
  for (size_t at = said.find("%%BoundingBox:"); at != std::string::npos; at = said.find("%%BoundingBox:", at + 1)) {
    ++pages;
  }
  return pages;
}

int PstopsPages(const std::string& pstopsOutput) {
  // rfind picks the last "%%Pages:" line, the trailer's, not the header's. The + 10 below skips
  // the ten characters of "\n%%Pages: ".
  const size_t at = pstopsOutput.rfind("\n%%Pages: ");
  if (at == std::string::npos) return -1;
  const char* digits = pstopsOutput.c_str() + at + 10;
  // A non-digit after the keyword, such as "(atend)", gives -1.
  return std::isdigit(static_cast<unsigned char>(*digits)) ? std::atoi(digits) : -1;
}

namespace {

// An EPS placed on a page as layout programs place one: its showpage
// switched off inside a save and restore, between the embedded document's
// comments. The EPS ends where "%%EndDocument" begins.
std::string Placed(const std::string& name, const std::string& eps) {
  return "save /showpage {} def 72 500 translate\n%%BeginDocument: " + name + "\n" + eps + "%%EndDocument\nrestore\n";
}

const char* const kEpsHead = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 64 64\n";

// A grey picture of fixed noise, size x size, drawn 64 points wide from
// hex data read by the program after its line.
std::string HexPicture(int size, uint32_t seed) {
  const std::string n = std::to_string(size);
  return "gsave 64 64 scale /picstr " + n + " string def " + n + " " + n + " 8 [" + n + " 0 0 -" + n + " 0 " + n +
         "] {currentfile picstr readhexstring pop} image\n" +
         HexLines(Noise(seed, static_cast<size_t>(size) * static_cast<size_t>(size)), 32);
}

const std::string kUel = "\x1b%-12345X";

}  // namespace

std::string EpsLogoHexDocument(int pages) {
  // The section's count is its bytes as they would be with CR LF line ends.
  const std::string data = HexPicture(48, 85);
  // N is the data size plus one per LF. HexPicture(48, 85) has one program line and 72 hex lines,
  // so N = data.size() + 73.
  const std::string logo = std::string(kEpsHead) + "%%Title: logo\n%%EndComments\n%%BeginProlog\n%%EndProlog\n" +
                           "%%BeginData: " + std::to_string(data.size() + Count(data, "\n")) + " Hex Bytes\n" + data +
                           "%%EndData\ngrestore\n%%EOF\n";
  return DscPages(pages, [&](int) { return Placed("logo.eps", logo); });
}

std::string ShortDataDocument(int kind) {
  std::string section;
  if (kind == 0) {
    // Declares 100000 hex bytes, but a 16x16 picture supplies 256 bytes as 512 hex digits in 8
    // lines after its program line.
    section = "%%BeginData: 100000 Hex Bytes\n" + HexPicture(16, 3) + "%%EndData\ngrestore\n";
  } else {
    // Declares 50 lines but supplies 6: the font line and five text lines.
    section = "%%BeginData: 50 ASCII Lines\n/Courier 10 selectfont\n";
    for (int l = 1; l <= 5; ++l)
      section += "72 " + std::to_string(600 - 12 * l) + " moveto (Line " + std::to_string(l) + " of the text) show\n";
    section += "%%EndData\n";
  }
  // Only page 1 holds the section; pages 2 and 3 are plain.
  return DscPages(3, [&](int p) { return p == 1 ? section : std::string(); });
}

std::string BinaryThenEndDocument(int pages) {
  return DscPages(pages, [](int p) {
    // The raw noise ends the data with no newline, so Placed's "%%EndDocument" begins right after
    // its last byte.
    const std::string data = "gsave 64 64 scale 16 16 8 [16 0 0 -16 0 16] currentfile image\n" +
                             Noise(static_cast<uint32_t>(p), 256);
    // The count covers the image's program line and its 256 bytes, exactly what precedes the end
    // comment.
    const std::string count = std::to_string(data.size());
    const std::string begin = p % 2 == 1 ? "%%BeginBinary: " + count + "\n" : "%%BeginData: " + count + " Binary Bytes\n";
    // The image's last byte, then the end of the embedded document.
    return Placed("picture.eps", std::string(kEpsHead) + "%%EndComments\n" + begin + data);
  });
}

std::string PdftopsEps(int kind) {
  std::string page;
  if (kind == 0) {
    // A photo: colour noise, which the PDF holds as a JPEG.
    page = "gsave 72 300 translate 400 300 scale 80 60 8 [80 0 0 -60 0 60] currentfile /ASCIIHexDecode filter "
           "false 3 colorimage\n" + HexLines(Noise(11, 80 * 60 * 3), 32) + ">\ngrestore\n";
  } else if (kind == 1) {
    // A scan: a light grey sheet with dark lines of "text", a grey JPEG.
    std::string grey;
    const std::string noise = Noise(12, 200 * 280);
    for (size_t i = 0; i < noise.size(); ++i) {
      const size_t row = i / 200, column = i % 200;
      // Rows 0 to 4 of every 14 form a text band between columns 21 and 179. Within it, a byte
      // whose low two bits are not both zero is ink.
      const bool ink = row % 14 < 5 && column > 20 && column < 180 && (noise[i] & 3) != 0;
      // Ink is dark grey from 40 to 71, and paper is light grey from 220 to 235.
      grey += static_cast<char>(ink ? 40 + (noise[i] & 31) : 220 + (noise[i] & 15));
    }
    page = "gsave 36 36 translate 523 770 scale 200 280 8 [200 0 0 -280 0 280] currentfile /ASCIIHexDecode filter "
           "image\n" + HexLines(grey, 32) + ">\ngrestore\n";
  } else {
    // An office page: text, and a picture in it.
    page = "/Times-Roman 12 selectfont\n";
    for (int l = 0; l < 20; ++l)
      page += "72 " + std::to_string(760 - 15 * l) + " moveto (Line " + std::to_string(l + 1) +
              " of the letter, set in a proportional font.) show\n";
    page += "gsave 72 200 translate 200 150 scale 40 30 8 [40 0 0 -30 0 30] currentfile /ASCIIHexDecode filter "
            "false 3 colorimage\n" + HexLines(Noise(13, 40 * 30 * 3), 32) + ">\ngrestore\n";
  }
  const std::string postscript =
      "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n" + page + "showpage\n%%EOF\n";
  // Automatic filter choice is turned off and DCT is forced, so both colour and grey images become
  // JPEG in the PDF.
  const std::string pdf = Converted(
      postscript, "ps2pdf -dAutoFilterColorImages=false -dColorImageFilter=/DCTEncode -dAutoFilterGrayImages=false "
                  "-dGrayImageFilter=/DCTEncode {in} {out}");
  return Converted(pdf, "pdftops -eps {in} {out}");
}

std::string ShowpageLoopDocument(int n) {
  // The showpages run from a procedure in a loop, so no line of the file is itself a page end.
  return "%!\n/p { showpage } def\n" + std::to_string(n) + " { p } repeat\n";
}

std::string WithLineEnds(const std::string& text, const std::string& eol) {
  std::string out;
  // Only LF is replaced; any CR already present is kept as it is.
  for (char c : text) c == '\n' ? out += eol : out += c;
  return out;
}

std::string DvipsDocument(int pages, bool comments, const std::string& folder) {
  if (std::system("command -v latex >/dev/null 2>&1 && command -v dvips >/dev/null 2>&1") != 0)
    throw std::runtime_error("latex and dvips are not installed (scripts/setup installs texlive-latex-base)");
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zqtexXXXXXX";
  // mkdtemp fills in the X's within dir's own buffer, which then names the working folder.
  if (mkdtemp(dir.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  const std::string pictures = folder.empty() ? std::string() : folder + "/";
  std::string tex = "\\documentclass{article}\n\\usepackage{graphicx}\n\\begin{document}\n";
  for (int p = 1; p <= pages; ++p) {
    // Page p includes chart(p % 2) and then the other chart, so the order alternates: page 1 draws
    // chart1 before chart0, page 2 the reverse.
    tex += "Page " + std::to_string(p) + " of the report.\n\n\\includegraphics{" + pictures + "chart" +
           std::to_string(p % 2) + ".eps}\n\n\\includegraphics{" + pictures + "chart" + std::to_string(1 - p % 2) +
           ".eps}\n\\newpage\n";
  }
  tex += "\\end{document}\n";
  std::ofstream(dir + "/doc.tex") << tex;
  // With an empty folder this is the working folder itself, which already exists.
  std::filesystem::create_directories(dir + "/" + pictures);
  for (int c = 0; c < 2; ++c) {
    // Pictures as drawing programs save them: a page of their own.
    std::ofstream(dir + "/" + pictures + "chart" + std::to_string(c) + ".eps")
        << "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 120 60\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n"
        << (c == 0 ? "0.2 0.4 0.8" : "0.8 0.3 0.1") << " setrgbcolor 0 0 120 60 rectfill\nshowpage\n%%EOF\n";
  }
  // A fixed date, and nothing written outside the folder.
  const std::string command = "cd " + dir +
                              " && export SOURCE_DATE_EPOCH=0 FORCE_SOURCE_DATE=1 TEXMFVAR=" + dir +
                              "/texmf HOME=" + dir +
                              " && latex -interaction=batchmode -halt-on-error doc.tex >/dev/null 2>&1"
                              " && dvips " + (comments ? "" : "-N ") + "-q -o doc.ps doc.dvi 2>/dev/null && cat doc.ps";
  std::string out;
  try {
    out = CommandOutput(command);
  } catch (...) {
    // The folder is removed on failure too, and the error is rethrown unchanged.
    std::filesystem::remove_all(dir);
    throw;
  }
  std::filesystem::remove_all(dir);
  return out;
}

std::string DisabledEps() {
  return std::string(kEpsHead) +
         "%%Title: seal\n%%Pages: 0\n%%EndComments\n%%BeginProlog\n"
         "/seal { /Helvetica 24 selectfont 10 30 moveto (Seal) show } bind def\n%%EndProlog\n"
         "%%BeginSetup\n0 setgray\n%%EndSetup\nseal\nshowpage\n%%Trailer\n%%EOF\n";
}

std::string WindowsPrintToFilePostScript(int pages) {
  std::string postscript = ShowpageDocument(pages);
  // The title and creator lines go right after the first line, "%!PS-Adobe-3.0", before the CR LF
  // conversion, so they get CR LF ends as well.
  postscript.insert(postscript.find('\n') + 1, "%%Title: Report\n%%Creator: PScript5.dll Version 5.2.2\n");
  return WithLineEnds(postscript, "\r\n");
}

std::string WindowsPrintToFile(int pages) {
  // The PJL lines end in CR LF. The 0x04 ends the PostScript before the closing UEL, the EOJ line
  // and a final UEL.
  return kUel + "@PJL JOB NAME=\"Report\"\r\n@PJL SET RESOLUTION=600\r\n@PJL SET ECONOMODE=OFF\r\n" +
         "@PJL COMMENT \"Username: alice\"\r\n@PJL ENTER LANGUAGE=POSTSCRIPT\r\n" + WindowsPrintToFilePostScript(pages) +
         "\x04" + kUel + "@PJL EOJ NAME=\"Report\"\r\n" + kUel;
}

std::string UelInsideDocument(int pages) {
  std::string postscript = ShowpageDocument(pages);
  // The second job's start goes right before page 2's comment, between the end of page 1 and the
  // start of page 2.
  return postscript.insert(postscript.find("%%Page: 2 2\n"),
                           kUel + "@PJL JOB\r\n@PJL ENTER LANGUAGE=POSTSCRIPT\r\n");
}

// ZQ_BIN_DIR is a macro set at build time.
std::string BinPath(const std::string& name) { return std::string(ZQ_BIN_DIR) + "/" + name; }

}  // namespace zqtest
