#include "ticket.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <utility>

#include "job.h"
#include "text.h"
#include "zqp/utf8.h"

namespace zqf {

Options::Options(const char* text) : raw_(text != nullptr ? text : "") {
  cups_option_t* parsed = nullptr;
  const int n = cupsParseOptions(raw_.c_str(), 0, &parsed);
  opts_ = {parsed, FreeCupsOptions{n}};
}

namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool StartsWithCustom(std::string_view text) { return text.size() >= 7 && SameName(text.substr(0, 7), "Custom."); }

// The duplex choices as libcups maps the sides attribute to them.
struct SidesChoices {
  const char* sides;
  std::initializer_list<std::string_view> choices;
};
const SidesChoices kSidesChoices[] = {{"one-sided", {"None", "False"}},
                                      {"two-sided-long-edge", {"DuplexNoTumble", "LongEdge", "Top"}},
                                      {"two-sided-short-edge", {"DuplexTumble", "ShortEdge", "Bottom"}}};
// The options libcups takes for duplex, in the order it looks for them.
constexpr const char* kDuplexOptions[] = {"Duplex", "EFDuplex", "EFDuplexing", "KD03Duplex", "JCLDuplex"};

// The layout directions of N-up as CUPS names them, in the order of the
// dialog's layout-direction numbers (1 to 8).
constexpr std::string_view kLayouts[] = {"lrtb", "lrbt", "rltb", "rlbt", "tblr", "tbrl", "btlr", "btrl"};

// IPP and CUPS name their options in lower case ("number-up", "sides",
// "collate"), and the dialog's ticket keys and the system's are dotted
// ("com.tavelle.qdm.printsettings.TrimmerSelectTicket",
// "DuplexBindingEdge..n."): any other name is a PPD option keyword
// ("ZQStaple", "PageSize").
bool IsPpdKeyword(std::string_view key) {
  if (key.find('.') != std::string_view::npos) return false;
  for (char c : key) {
    if (c >= 'A' && c <= 'Z') return true;
  }
  return false;
}

bool IsNo(std::string_view value) {
  return SameName(value, "no") || SameName(value, "off") || SameName(value, "false");
}

}  // namespace

const char* SidesOfDuplexChoice(std::string_view choice) {
  for (const auto& [sides, choices] : kSidesChoices) {
    for (std::string_view c : choices) {
      if (SameName(choice, c)) return sides;
    }
  }
  return nullptr;
}

const Options::Reading* Options::Find(const std::vector<Reading>& list, std::string_view key) {
  for (const auto& r : list) {
    if (SameName(r.key, key)) return &r;
  }
  return nullptr;
}

void Options::Read(std::string_view key, std::optional<std::string> value) {
  marked_.push_back({std::string(key), std::move(value)});
}

void Options::Mark(ppd_file_t* ppd) {
  marked_.clear();
  defaults_.clear();
  ppdMarked_ = ppd != nullptr;
  const auto jobValue = [this](const char* key) { return cupsGetOption(key, count(), data()); };
  if (ppd != nullptr) {
    // Walked from a list: a lookup moves the PPD's own option cursor, and a
    // PPD naming one option twice would send the walk back for ever.
    std::vector<ppd_option_t*> options;
    for (ppd_option_t* o = ppdFirstOption(ppd); o != nullptr; o = ppdNextOption(ppd)) options.push_back(o);
    ppdMarkDefaults(ppd);
    for (ppd_option_t* o : options) {
      if (const ppd_choice_t* c = ppdFindMarkedChoice(ppd, o->keyword)) defaults_.push_back({o->keyword, c->choice});
    }
    cupsMarkOptions(ppd, count(), data());

    // The text that chose an option's custom choice: the job's own (for the
    // paper its PageSize, PageRegion or a piece of its media list), else the
    // PPD's default.
    const auto customText = [&](const ppd_option_t* o) -> std::string {
      std::vector<std::string_view> candidates;
      if (!SameName(o->keyword, "PageSize") && !SameName(o->keyword, "PageRegion")) {
        if (const char* v = jobValue(o->keyword)) candidates.push_back(v);
      } else {
        for (const char* key : {"PageSize", "PageRegion"}) {
          if (const char* v = jobValue(key)) candidates.push_back(v);
        }
        const char* media = jobValue("media");
        for (std::string_view rest = media != nullptr ? media : ""; !rest.empty();) {
          const size_t comma = rest.find(',');
          candidates.push_back(rest.substr(0, comma));
          rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
      }
      candidates.push_back(o->defchoice);
      for (std::string_view c : candidates) {
        if (StartsWithCustom(c)) return std::string(c);
      }
      return "Custom";
    };
    for (ppd_option_t* o : options) {
      const ppd_choice_t* c = ppdFindMarkedChoice(ppd, o->keyword);
      if (c == nullptr) {
        Read(o->keyword, std::nullopt);
      } else {
        Read(o->keyword, std::strcmp(c->choice, "Custom") == 0 ? customText(o) : std::string(c->choice));
      }
    }

    // The IPP twins as the marked choices give them. A printer without a
    // duplex option prints one-sided whatever the job asks.
    const ppd_choice_t* duplex = nullptr;
    bool duplexOption = false;
    for (const char* keyword : kDuplexOptions) {
      if (ppdFindOption(ppd, keyword) == nullptr) continue;
      duplexOption = true;
      duplex = ppdFindMarkedChoice(ppd, keyword);
      break;
    }
    const char* sides = !duplexOption ? "one-sided" : duplex != nullptr ? SidesOfDuplexChoice(duplex->choice) : nullptr;
    Read("sides", sides != nullptr ? std::optional<std::string>(sides) : std::nullopt);
    if (ppdFindOption(ppd, "PageSize") != nullptr) {
      const Reading* paper = Find(marked_, "PageSize");
      if (paper == nullptr || !paper->value) paper = Find(marked_, "PageRegion");
      Read("media", paper != nullptr ? paper->value : std::nullopt);
    }
  }

  // pstops turns the pages for "landscape" before it reads the orientation
  // asked for: by 90 degrees where the PPD says landscape is turned that
  // way, else the other way, which is reverse landscape.
  if (const char* landscape = jobValue("landscape")) {
    const bool plus90 = ppd != nullptr && ppd->landscape > 0;
    Read("orientation-requested", IsNo(landscape) ? "3" : plus90 ? "4" : "5");
  }
  const char* layout = jobValue("number-up-layout");
  if (layout != nullptr && jobValue(kLayoutDirectionKey) == nullptr) {
    for (size_t i = 0; i < std::size(kLayouts); ++i) {
      if (SameName(layout, kLayouts[i])) Read(kLayoutDirectionKey, std::to_string(i + 1));
    }
  }
}

const char* Options::Default(std::string_view keyword) const {
  const Reading* r = Find(defaults_, keyword);
  return r != nullptr && r->value ? r->value->c_str() : nullptr;
}

namespace {
std::vector<std::string>* recordedKeys = nullptr;
}  // namespace

void Options::RecordKeys(std::vector<std::string>* sink) { recordedKeys = sink; }

std::vector<std::string_view> Options::NamesWithPrefix(std::string_view prefix) const {
  if (recordedKeys != nullptr) recordedKeys->push_back(std::string(prefix) + "*");
  std::vector<std::string_view> names;
  for (int i = 0; i < count(); ++i) {
    const std::string_view name = data()[i].name;
    if (name.substr(0, prefix.size()) == prefix) names.push_back(name);
  }
  return names;
}

const char* Options::Get(std::string_view key) const {
  if (recordedKeys != nullptr) recordedKeys->push_back(std::string(key));
  if (const Reading* r = Find(marked_, key)) return r->value ? r->value->c_str() : nullptr;
  if (count() == 0 || (ppdMarked_ && IsPpdKeyword(key))) return nullptr;
  return cupsGetOption(std::string(key).c_str(), count(), data());
}

int GetTicketFromArray(Job& job, const TicketTable& rows) {
  for (const auto& row : rows) {
    if (row.getter != nullptr) row.getter(job, row.key, job.options, row.dest, row.size);
  }
  return 1;
}

namespace {

void SetInt(TicketDest dest, int32_t v) {
  if (auto p = std::get_if<int32_t*>(&dest); p != nullptr && *p != nullptr) **p = v;
}

std::string* TextDest(TicketDest dest) {
  if (auto p = std::get_if<std::string*>(&dest); p != nullptr && *p != nullptr) return *p;
  return nullptr;
}

using Converter = size_t (*)(const Job&, std::string_view, std::string&, size_t);

int ConvertedString(Job& job, const std::string& key, const Options& options, TicketDest dest, size_t size,
                    bool unescape, Converter convert, bool returnLength) {
  std::string* out = TextDest(dest);
  if (out != nullptr) out->clear();
  const char* value = options.Get(key);
  if (value == nullptr || out == nullptr) return 0;
  const size_t len = convert(job, unescape ? Unescaped(value) : std::string(value), *out, size);
  return returnLength ? static_cast<int>(len) : 1;
}

// The N-up value: the "number-up" option, else rows x columns of the layout.
std::string NumberUpText(const Options& options, bool withPrefix) {
  if (const char* value = options.Get("number-up")) {
    return (withPrefix ? "N" : "") + Unescaped(value);
  }
  const char* rowsText = options.Get(kLayoutRowsKey);
  const char* colsText = options.Get(kLayoutColumnsKey);
  if (rowsText == nullptr && colsText == nullptr) return "1";
  // A layout key that is missing counts as one row or column.
  const long long rows = rowsText != nullptr ? std::strtoll(rowsText, nullptr, 10) : 1;
  const long long cols = colsText != nullptr ? std::strtoll(colsText, nullptr, 10) : 1;
  // The device takes at most two digits; anything else is no layout at all.
  if (rows < 1 || cols < 1 || rows > 99 || cols > 99 || rows * cols > 99 || rows * cols == 1) return "1";
  return (withPrefix ? "N" : "") + std::to_string(rows * cols);
}

int NumberUp(Job& job, const Options& options, TicketDest dest, size_t size, bool withPrefix) {
  std::string* out = TextDest(dest);
  if (out == nullptr) return 0;
  ConvertUTF8ToEncoding(job, NumberUpText(options, withPrefix), *out, size);
  return 1;
}

}  // namespace

int GetTicketInteger(Job&, const std::string& key, const Options& options, TicketDest dest, size_t) {
  const char* value = options.Get(key);
  if (value == nullptr) {
    SetInt(dest, -1);
    return 0;
  }
  // atoi without its undefined overflow: saturate at the 32-bit range.
  const long long n = std::strtoll(value, nullptr, 10);
  SetInt(dest, static_cast<int32_t>(n > INT32_MAX ? INT32_MAX : n < INT32_MIN ? INT32_MIN : n));
  return 1;
}

int GetTicketFloat(Job&, const std::string& key, const Options& options, TicketDest dest, size_t) {
  auto p = std::get_if<float*>(&dest);
  const char* value = options.Get(key);
  if (p == nullptr || *p == nullptr) return value != nullptr;
  if (value == nullptr) {
    **p = -1.0f;
    return 0;
  }
  **p = std::strtof(value, nullptr);
  return 1;
}

int GetTicketString(Job& job, const std::string& key, const Options& options, TicketDest dest, size_t size) {
  return ConvertedString(job, key, options, dest, size, false, ConvertUTF8ToEncoding, false);
}

int GetTicketStringConvertedToPrtLang(Job& job, const std::string& key, const Options& options, TicketDest dest,
                                      size_t size) {
  return ConvertedString(job, key, options, dest, size, true, ConvertUTF8ToEncoding, false);
}

int GetTicketStringConvertedToPrtLangForUTF8(Job& job, const std::string& key, const Options& options,
                                             TicketDest dest, size_t size) {
  return ConvertedString(job, key, options, dest, size, true, ConvertUTF8ToEncodingForUTF8, false);
}

int GetLengthOfTicketStringConvertedToPrtLang(Job& job, const std::string& key, const Options& options,
                                              TicketDest dest, size_t size) {
  return ConvertedString(job, key, options, dest, size, true, ConvertUTF8ToEncoding, true);
}

int GetLengthOfTicketStringConvertedToPrtLangForUTF8(Job& job, const std::string& key, const Options& options,
                                                     TicketDest dest, size_t size) {
  return ConvertedString(job, key, options, dest, size, true, ConvertUTF8ToEncodingForUTF8, true);
}

int GetTicketStringConvertedToPPDEncodingString(Job& job, const std::string& key, const Options& options,
                                                TicketDest dest, size_t size) {
  std::string* out = TextDest(dest);
  if (out != nullptr) out->clear();
  const char* value = options.Get(key);
  if (value == nullptr || out == nullptr) return 0;
  ConvertUTF8ToPPDEncoding(Unescaped(value), *out, size, GetCFStringSimEncodingFromPPD(job.ppd.get()));
  return 1;
}

int GetNumberUpTicketString(Job& job, const std::string&, const Options& options, TicketDest dest, size_t size) {
  return NumberUp(job, options, dest, size, true);
}

int GetNumberUpTicketStringForComment(Job& job, const std::string&, const Options& options, TicketDest dest,
                                      size_t size) {
  return NumberUp(job, options, dest, size, false);
}

int CheckTicketKey(Job&, const std::string& key, const Options& options, TicketDest dest, size_t) {
  SetInt(dest, options.Get(key) == nullptr ? 1 : 0);
  return 1;
}

std::string Unescaped(const char* value) {
  std::string text(zqp::Utf8Prefix(value, kUnescapeBufferSize - 1));
  numstrtochar(text);
  return text;
}

void numstrtochar(std::string& text, size_t size) {
  if (text.empty() || text[0] != '/') return;
  if (size > 0 && text.size() > size - 1) text.resize(size - 1);
  std::string decoded;
  size_t pos = 1;
  while (pos <= text.size()) {
    size_t end = text.find('/', pos);
    if (end == std::string::npos) end = text.size();
    if (end > pos) {  // empty pieces ("//") carry no code
      int code = 0;
      bool digits = false;
      for (size_t i = pos; i < end && text[i] >= '0' && text[i] <= '9'; ++i) {
        digits = true;
        code = code * 10 + (text[i] - '0');
        if (code > 255) code = 256;  // saturate: any code above a byte is 0
      }
      const char byte = (!digits || code > 255) ? '\0' : static_cast<char>(code);
      if (byte == '\0') break;  // the terminator: the rest is not text
      decoded.push_back(byte);
    }
    pos = end + 1;
  }
  text = std::move(decoded);
}

}  // namespace zqf
