/*
 * Interprets the format rows that PJL lines are written from. A row is written only when every
 * item of its condition list holds. BuildPrintComand then fills each "%d", "%c" and "%s" of the
 * format in turn from the row's value list. Values are read through RefInt and RefText, so a
 * missing or mismatched reference becomes 0 or empty text rather than an error. Only "%s" values
 * are cut to fit the line, and a double quote lost from one is reported in the job log.
 */
#include "engine.h"

#include <cstring>

#include "job.h"
#include "output.h"
#include "zqp/utf8.h"

namespace zqf {

int32_t RefInt(const ValueRef& v) {
  if (auto p = std::get_if<const int32_t*>(&v); p != nullptr && *p != nullptr) return **p;
  return 0;
}

// Both string alternatives are read; a null pointer, an integer or a byte reference gives empty
// text.
std::string_view RefText(const ValueRef& v) {
  if (auto p = std::get_if<const std::string*>(&v); p != nullptr && *p != nullptr) return **p;
  if (auto p = std::get_if<const char*>(&v); p != nullptr && *p != nullptr) return *p;
  return {};
}

void InitializeCmdParaTable(SymPara& para, std::vector<ValueRef> values) { para.values = std::move(values); }

void InitializeComparationTable(Comparation& cond, std::vector<ComparationItem> items) {
  cond.items = std::move(items);
}

int IntCampareFunc(const ValueRef& l, const ValueRef& r) { return RefInt(l) == RefInt(r); }
int IntNoEqualCampareFunc(const ValueRef& l, const ValueRef& r) { return RefInt(l) != RefInt(r); }
int StrEqualCampareFunc(const ValueRef& l, const ValueRef& r) { return RefText(l) == RefText(r); }
// An empty left side contains nothing, not even empty text, so StrNotContainCampareFunc holds for
// it.
int StrContainCampareFunc(const ValueRef& l, const ValueRef& r) {
  const auto left = RefText(l);
  return !left.empty() && left.find(RefText(r)) != std::string_view::npos;
}
int StrNotContainCampareFunc(const ValueRef& l, const ValueRef& r) { return !StrContainCampareFunc(l, r); }
int StrNoNULLCampareFunc(const ValueRef& l, const ValueRef&) { return !RefText(l).empty(); }
int StrIsNULLCampareFunc(const ValueRef& l, const ValueRef&) { return RefText(l).empty(); }
// A limit of 0 or less fails for any text; with limit 5, "abcd" holds and "abcde" does not.
int StrLengthLessThanCampareFunc(const ValueRef& l, const ValueRef& r) {
  const int32_t limit = RefInt(r);
  return limit > 0 && RefText(l).size() < static_cast<size_t>(limit);
}

int ConditionCompare(const Comparation& cond) {
  for (const auto& item : cond.items) {
    // An item without a compare function fails the whole list.
    if (item.compare == nullptr || !item.compare(item.left, item.right)) return 0;
  }
  return 1;
}

// Only the second character is matched against the table, so "%d", "%c" and "%s" match while "%%"
// or "%x" do not.
int IsCtrlSym(const char* twoChars) {
  if (twoChars == nullptr || twoChars[0] != '%') return 0;
  for (const auto& sym : ctrlSymTalbe) {
    if (twoChars[1] == sym.symbol[1]) return 1;
  }
  return 0;
}

const char* GetNextCtrlSym(const char* text) {
  if (text == nullptr) return nullptr;
  for (const char* p = std::strchr(text, '%'); p != nullptr; p = std::strchr(p + 1, '%')) {
    if (IsCtrlSym(p)) return p;
  }
  return nullptr;
}

size_t getCtrlSym(const char* symbol, const ValueRef& value, std::string& out) {
  out.clear();
  switch (symbol[1]) {
    case 'd':
      out = std::to_string(RefInt(value));
      break;
    case 'c':
      // Only a CtrlChar reference yields a byte; any other reference leaves the output empty.
      if (auto p = std::get_if<const CtrlChar*>(&value); p != nullptr && *p != nullptr) out.push_back((*p)->c);
      break;
    case 's':
      out = RefText(value);
      break;
    default:
      break;
  }
  return out.size();
}

bool BuildPrintComand(std::string_view format, const SymPara& para, std::string& out, size_t size) {
  out.clear();
  if (format.empty() || size == 0) return false;
  bool lostQuote = false;
  const size_t limit = size - 1;
  const bool quoted = !format.starts_with("@PJL COMMENT ");

  // Split the format into literal pieces and formatted values first, so the
  // room left for the "%s" values is known before any of them is placed.
  struct Piece {
    std::string text;
    bool cuttable;
  };
  std::vector<Piece> pieces;
  size_t fixed = 0, next = 0, pos = 0;
  std::string value;
  while (pos < format.size()) {
    size_t sym = format.find('%', pos);
    // A '%' not followed by a known symbol, including one at the very end, stays in the literal
    // text.
    while (sym != std::string_view::npos && !(sym + 1 < format.size() && IsCtrlSym(format.data() + sym))) {
      sym = format.find('%', sym + 1);
    }
    if (sym == std::string_view::npos) {
      pieces.push_back({std::string(format.substr(pos)), false});
      fixed += format.size() - pos;
      break;
    }
    pieces.push_back({std::string(format.substr(pos, sym - pos)), false});
    fixed += sym - pos;
    const char symbol[3] = {'%', format[sym + 1], '\0'};
    // A symbol with no value left gets an empty reference: "0" for "%d", nothing for "%c" and
    // "%s".
    const ValueRef& ref = next < para.values.size() ? para.values[next] : ValueRef{};
    ++next;
    getCtrlSym(symbol, ref, value);
    if (symbol[1] == 's') {
      lostQuote = lostQuote || (quoted && value.find('"') != std::string::npos);
      pieces.push_back({zqp::PjlText(value, quoted), true});
    } else {
      fixed += value.size();
      pieces.push_back({value, false});
    }
    pos = sym + 2;
  }

  // With the default size 230 (limit 229), "@PJL SET USERNAME=%c%s%c%c%c" given quote, name,
  // quote, CR and LF has 18 literal bytes and four one-byte values. Fixed is then 22, and the name
  // keeps at most 207 bytes, fewer if a multi-byte character straddles the cut. A later "%s" gets
  // only the room earlier ones left.
  size_t room = fixed < limit ? limit - fixed : 0;
  for (const auto& piece : pieces) {
    if (piece.cuttable) {
      const auto kept = zqp::Utf8Prefix(piece.text, room);
      out += kept;
      room -= kept.size();
    } else {
      out += piece.text;
    }
  }
  // Only a format longer than a line can be reaches this: keep the limit.
  if (out.size() > limit) out.resize(limit);
  return lostQuote;
}

std::string SettingOfFormat(std::string_view format) {
  const size_t value = format.find("%s");
  // For "@PJL SET USERNAME=%c%s%c", "%s" is at 20, the '=' before it at 17 and the last blank
  // before that at 8, giving "USERNAME". When the nearest mark is '@' it is kept, as in "@JOAU".
  const size_t equals = value == std::string_view::npos || value == 0 ? std::string_view::npos : format.rfind('=', value);
  if (equals == std::string_view::npos || equals == 0) return "a job setting";
  const size_t before = format.find_last_of(" @", equals - 1);
  const size_t start = before == std::string_view::npos ? 0 : format[before] == '@' ? before : before + 1;
  return std::string(format.substr(start, equals - start));
}

void LogDroppedQuotes(Job& job, std::string_view format) {
  job.Log("WARNING", "Double quotes (\") left out of " + SettingOfFormat(format) +
                         ": the printer's job settings cannot carry them, so the device got the rest of the text");
}

void OutputEPJLCommandFromArray(Job& job, const FmtTable& rows) { OutputEPJLCommandFromArray(job, rows, job.out); }

void OutputEPJLCommandFromArray(Job& job, const FmtTable& rows, Stream& stream) {
  std::string line;
  for (const auto& row : rows) {
    if (!ConditionCompare(row.cond)) continue;
    if (BuildPrintComand(row.format, row.para, line)) LogDroppedQuotes(job, row.format);
    ZQfputs(line, stream);
  }
}

std::string EPJLAttributeLines(const std::vector<std::string_view>& names, const std::vector<int32_t>& values) {
  std::string lines;
  // Names and values are paired by index; extra entries in the longer list are ignored.
  for (size_t i = 0; i < names.size() && i < values.size(); ++i) {
    lines += "@PJL SET JOBATTR=\"@";
    lines += names[i];
    lines += '=';
    lines += std::to_string(values[i]);
    lines += "\"\n";
  }
  return lines;
}

void outputEPJLCommandFromArray(Job& job, const std::vector<std::string_view>& names,
                                const std::vector<int32_t>& values) {
  ZQfputs(EPJLAttributeLines(names, values), job.out);
}

}  // namespace zqf
