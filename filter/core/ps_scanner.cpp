#include "ps_scanner.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZQ_WIDE_SCAN 1
#endif

namespace zqf {

namespace {

// The longest name a watch compares; longer ones are cut and match nothing.
constexpr size_t kNameMax = 32;
constexpr std::string_view kSave = "save";
constexpr std::string_view kShowpage = "showpage";

constexpr bool IsSpace(unsigned char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}
// Ctrl-D ends the job on the printer, so it ends a name there too
// ("showpage" then Ctrl-D, as many drivers end a job).
constexpr bool IsDelimiter(unsigned char c) {
  return IsSpace(c) || c == '\x04' || c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
         c == '}' || c == '/' || c == '%';
}

struct ByteClass {
  std::array<bool, 256> in{};
  template <typename Fn>
  constexpr explicit ByteClass(Fn fn) {
    for (int c = 0; c < 256; ++c) in[static_cast<size_t>(c)] = fn(static_cast<unsigned char>(c));
  }
  bool operator()(char c) const { return in[static_cast<unsigned char>(c)]; }
};
constexpr ByteClass kHexOrSpace([](unsigned char c) {
  return IsSpace(c) || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
});
constexpr ByteClass kAscii85OrSpace([](unsigned char c) { return IsSpace(c) || (c >= '!' && c <= 'u') || c == 'z'; });

// "showpage" is looked for by the two bytes of it that stand together
// least often in PostScript.
constexpr char kShowpagePair[] = "wp";
constexpr size_t kShowpagePairAt = 3;

// The bytes that can change a state: everything between two of them is
// skipped sixteen at a time. WithPair also stops at the showpage pair.
template <size_t N>
class ByteSet {
 public:
  constexpr explicit ByteSet(const char (&bytes)[N + 1]) {
    for (size_t i = 0; i < N; ++i) bytes_[i] = bytes[i];
  }

  template <bool WithPair = false>
  const char* Find(const char* p, const char* end) const {
#if defined(__SSE2__)
    return FindWide<WithPair>(p, end, std::make_index_sequence<N>());
#else
    return FindEach<WithPair>(p, end);
#endif
  }

 private:
  template <bool WithPair>
  const char* FindEach(const char* p, const char* end) const {
    for (; p < end; ++p) {
      for (size_t i = 0; i < N; ++i) {
        if (*p == bytes_[i]) return p;
      }
      if (WithPair && end - p > 1 && p[0] == kShowpagePair[0] && p[1] == kShowpagePair[1]) return p;
    }
    return end;
  }

#if defined(__SSE2__)
  template <bool WithPair, size_t... I>
  const char* FindWide(const char* p, const char* end, std::index_sequence<I...>) const {
    const __m128i wanted[N] = {_mm_set1_epi8(bytes_[I])...};
    const __m128i first = _mm_set1_epi8(kShowpagePair[0]), second = _mm_set1_epi8(kShowpagePair[1]);
    const auto load = [](const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
    const auto hits = [&](const char* at) {
      const __m128i chunk = load(at);
      const __m128i any = (_mm_cmpeq_epi8(chunk, wanted[I]) | ...);
      if constexpr (!WithPair) return any;
      return any | (_mm_cmpeq_epi8(chunk, first) & _mm_cmpeq_epi8(load(at + 1), second));
    };
    while (end - p >= 33) {
      const int low = _mm_movemask_epi8(hits(p));
      const int high = _mm_movemask_epi8(hits(p + 16));
      if ((low | high) != 0) {
        const unsigned mask = static_cast<unsigned>(low) | static_cast<unsigned>(high) << 16;
        return p + __builtin_ctz(mask);
      }
      p += 32;
    }
    return FindEach<WithPair>(p, end);
  }
#endif

  std::array<char, N> bytes_{};
};

// Code: a string, a "<" (a dictionary or a hex or ASCII85 string), a
// comment, a procedure body opening or closing; with the watch for saves,
// the "/" of a literal name.
constexpr ByteSet<5> kCode("(<%{}");
constexpr ByteSet<6> kCodeSaves("(<%{}/");
constexpr ByteSet<3> kCommentEnd("\r\n\f");
constexpr ByteSet<3> kStringBytes("()\\");

#if defined(ZQ_WIDE_SCAN)
bool gWide = __builtin_cpu_supports("avx2");

// The bytes that can change the state in code or a string: "(", ")",
// "<", "%", "{", "}", "/" and "\\", one bit per byte of the 32 at `at`.
// Each byte is classed by its two halves: a table for each half gives a
// bit per group of wanted bytes that share the high half, and a byte is
// wanted where both give the same bit.
__attribute__((target("avx2"))) inline uint64_t Changes32(const char* at) {
  const __m256i high = _mm256_setr_epi8(0, 0, 0x02, 0x04, 0, 0x08, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0,  //
                                        0, 0, 0x02, 0x04, 0, 0x08, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m256i low = _mm256_setr_epi8(0, 0, 0, 0, 0, 0x02, 0, 0, 0x02, 0x02, 0, 0x10, 0x0c, 0x10, 0, 0x02,  //
                                       0, 0, 0, 0, 0, 0x02, 0, 0, 0x02, 0x02, 0, 0x10, 0x0c, 0x10, 0, 0x02);
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i hi = _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(0x0f)));
  const __m256i lo = _mm256_shuffle_epi8(low, v);  // a byte over 0x7f gives 0
  const __m256i none = _mm256_cmpeq_epi8(_mm256_and_si256(hi, lo), _mm256_setzero_si256());
  return ~static_cast<uint32_t>(_mm256_movemask_epi8(none));
}

// The same for the n bytes at p (at most 64); fewer are read from a copy.
__attribute__((target("avx2"))) inline uint64_t Changes(const char* p, size_t n) {
  if (n == 64) return Changes32(p) | Changes32(p + 32) << 32;
  char copy[64];
  std::memset(copy, ' ', sizeof copy);
  std::memcpy(copy, p, n);
  return (Changes32(copy) | Changes32(copy + 32) << 32) & ((uint64_t{1} << n) - 1);
}
#else
bool gWide = false;
#endif

}  // namespace

void PsScanner::AllowWide(bool on) {
#if defined(ZQ_WIDE_SCAN)
  gWide = on && __builtin_cpu_supports("avx2");
#else
  (void)on;
#endif
}

bool PsScanner::WideReady() const {
  return gWide && pending_ == Pending::None && saves_ == nullptr && !watchShowpage_ &&
         (state_ == State::Code || state_ == State::Comment || state_ == State::String);
}

#if defined(ZQ_WIDE_SCAN)
__attribute__((target("avx2")))
#endif
const char* PsScanner::ScanWide(const char* p, const char* end) {
#if defined(ZQ_WIDE_SCAN)
  // The state is kept in locals while the bytes are read, and written back
  // when the scan leaves.
  State state = state_;
  uint32_t depth = depth_, parens = parens_;
  const auto leave = [&](const char* at) {
    state_ = state;
    depth_ = depth;
    parens_ = parens;
    return at;
  };
  while (p < end) {
    if (state == State::Comment) {
      const char* q = kCommentEnd.Find(p, end);
      if (q == end) return leave(q);
      state = State::Code;
      p = q + 1;
      continue;
    }
    uint64_t bits = 0;
    if (state == State::Code) {
      // Most blocks of code hold nothing that changes the state.
      while (end - p >= 64 && (bits = Changes(p, 64)) == 0) p += 64;
      if (end - p < 64) bits = Changes(p, static_cast<size_t>(end - p));
    } else {
      bits = Changes(p, std::min<size_t>(64, static_cast<size_t>(end - p)));
    }
    const char* next = std::min(p + 64, end);
    for (; bits != 0; bits &= bits - 1) {
      const char* q = p + __builtin_ctzll(bits);
      if (state == State::Code) {
        switch (*q) {
          case '(':
            state = State::String;
            parens = 1;
            break;
          case '{':
            ++depth;
            break;
          case '}':
            if (depth > 0) --depth;
            break;
          case '%':
            state = State::Comment;
            next = q + 1;
            bits = 1;  // the loop ends; the comment is read from next
            break;
          case '<':
            // "<<" opens a dictionary; a hex or ASCII85 string is read
            // byte-wise.
            if (q + 1 == end || q[1] != '<') {
              pending_ = Pending::Less;
              return leave(q + 1);
            }
            bits &= bits - 1;  // the second "<", at most the block's last bit
            if (bits == 0) next = std::max(next, q + 2);
            bits |= bits == 0;
            break;
          default:
            break;
        }
      } else {
        switch (*q) {
          case '(':
            ++parens;
            break;
          case ')':
            if (--parens == 0) state = State::Code;
            break;
          case '\\':
            pending_ = Pending::Escape;
            return leave(q + 1);
          default:
            break;
        }
      }
    }
    p = next;
  }
  return leave(p);
#else
  (void)end;
  return p;
#endif
}

void PsScanner::Scan(const char* data, size_t size) {
  const char* p = data;
  const char* const end = data + size;
  begin_ = data;
  while (p < end) {
    if (pending_ != Pending::None) {
      p = Resolve(p);
      continue;
    }
    if (end - p >= 64 && WideReady()) {
      p = ScanWide(p, end);
      continue;
    }
    switch (state_) {
      case State::Code:
        p = ScanCode(p, end);
        break;
      case State::Comment:
        p = ScanComment(p, end);
        break;
      case State::String:
        p = ScanString(p, end);
        break;
      case State::Hex:
        p = ScanHex(p, end);
        break;
      case State::Ascii85:
        p = ScanAscii85(p, end);
        break;
      case State::Name:
        p = ScanName(p, end);
        break;
      case State::AfterName:
        p = ScanAfterName(p, end);
        break;
    }
  }
  if (size > 0) previous_ = end[-1];
}

void PsScanner::Finish(bool lineEnds) {
  if (state_ == State::Name) EndName(lineEnds ? '\n' : -1);
}

// Called at the start of a line, where any name has ended.
void PsScanner::ResetToTopLevel() {
  state_ = State::Code;
  pending_ = Pending::None;
  depth_ = 0;
  parens_ = 0;
  octalLeft_ = 0;
  saveMayFollow_ = false;
}

bool PsScanner::AtTopLevel() const {
  return depth_ == 0 && (state_ == State::Code || state_ == State::AfterName) && pending_ != Pending::Less;
}

PsScanner::Showpages PsScanner::TakeShowpages() {
  const Showpages taken = showpages_;
  showpages_ = {};
  return taken;
}

// The byte after one that could not be read alone.
const char* PsScanner::Resolve(const char* p) {
  const char c = *p;
  const Pending was = pending_;
  pending_ = Pending::None;
  switch (was) {
    case Pending::None:
      return p;
    case Pending::Less:
      if (c == '<') return p + 1;  // "<<"
      if (c == '~') {
        state_ = State::Ascii85;
        return p + 1;
      }
      state_ = State::Hex;
      return p;
    case Pending::Escape:
      // An escaped CR (a line continued) leaves its LF to be read as a
      // byte of the string, which changes nothing either.
      if (c >= '0' && c <= '7') {
        octalLeft_ = 2;
        pending_ = Pending::Octal;
      }
      return p + 1;
    case Pending::Octal:
      if (c < '0' || c > '7') return p;
      if (--octalLeft_ > 0) pending_ = Pending::Octal;
      return p + 1;
  }
  return p;
}

const char* PsScanner::ScanCode(const char* p, const char* end) {
  for (;;) {
    const bool showpage = watchShowpage_ && depth_ == 0;
    const char* const span = p;  // read as code from here
    const char* q = saves_ != nullptr ? (showpage ? kCodeSaves.Find<true>(p, end) : kCodeSaves.Find(p, end))
                                      : (showpage ? kCode.Find<true>(p, end) : kCode.Find(p, end));
    if (q == end) {
      if (showpage) HoldShowpageBegun(span, end);
      return end;
    }
    p = q + 1;
    switch (*q) {
      case '(':
        // Strings are most of what code holds between the bytes that
        // matter: read them here rather than by way of the dispatch.
        state_ = State::String;
        parens_ = 1;
        p = ScanString(p, end);
        if (state_ != State::Code || pending_ != Pending::None) return p;
        break;
      case '<':
        pending_ = Pending::Less;
        return p;
      case '%':
        state_ = State::Comment;
        return p;
      case '{':
        ++depth_;
        break;
      case '}':
        // A "}" that closes nothing was data read as code; the depth stays
        // at the top level rather than going below it.
        if (depth_ > 0) --depth_;
        break;
      case '/':
        StartName(q, p, '\0');
        return p;
      case kShowpagePair[0]: {
        // Where the pair is part of "showpage" as a name of its own.
        const char* word = q - kShowpagePairAt;
        if (word < span) break;
        const char before = word > begin_ ? word[-1] : previous_;
        if (!IsDelimiter(static_cast<unsigned char>(before)) || before == '/') break;
        const size_t have = std::min(kShowpage.size(), static_cast<size_t>(end - word));
        if (kShowpage.substr(0, have) != std::string_view(word, have)) break;
        if (have == static_cast<size_t>(end - word)) {
          StartName(word, end, before);  // it ends in the next bytes
          return end;
        }
        const char after = word[kShowpage.size()];
        if (IsDelimiter(static_cast<unsigned char>(after))) CountShowpage(before, after);
        break;
      }
    }
  }
}

// The span of code ends the bytes scanned: a "showpage" it may begin is
// read on as a name.
void PsScanner::HoldShowpageBegun(const char* p, const char* end) {
  for (size_t k = std::min<size_t>(kShowpage.size() - 1, static_cast<size_t>(end - p)); k > 0; --k) {
    const char* word = end - k;
    const char before = word > begin_ ? word[-1] : previous_;
    if (kShowpage.substr(0, k) == std::string_view(word, k) && IsDelimiter(static_cast<unsigned char>(before)) &&
        before != '/') {
      StartName(word, end, before);
      return;
    }
  }
}

const char* PsScanner::ScanComment(const char* p, const char* end) {
  const char* q = kCommentEnd.Find(p, end);
  if (q == end) return end;
  state_ = State::Code;
  return q + 1;
}

const char* PsScanner::ScanString(const char* p, const char* end) {
  for (;;) {
    const char* q = kStringBytes.Find(p, end);
    if (q == end) return end;
    p = q + 1;
    switch (*q) {
      case '(':
        ++parens_;
        break;
      case ')':
        if (--parens_ == 0) {
          EndString();
          return p;
        }
        break;
      case '\\':
        pending_ = Pending::Escape;
        return p;
    }
  }
}

void PsScanner::EndString() {
  state_ = State::Code;
  parens_ = 0;
}

// A character that is not a hex digit ends the string: what follows is read
// as code again (a hex string in PostScript holds nothing else, so the
// scanner had taken a "<" in data for one).
const char* PsScanner::ScanHex(const char* p, const char* end) {
  while (p < end && kHexOrSpace(*p)) ++p;
  if (p == end) return end;
  state_ = State::Code;
  return *p == '>' ? p + 1 : p;
}

// The same for an ASCII85 string; "~" is the first byte of its "~>" end.
const char* PsScanner::ScanAscii85(const char* p, const char* end) {
  while (p < end && kAscii85OrSpace(*p)) ++p;
  if (p == end) return end;
  state_ = State::Code;
  return *p == '~' ? p + 1 : p;
}

void PsScanner::StartName(const char* from, const char* to, char before) {
  state_ = State::Name;
  name_.assign(from, to);
  nameAtLineStart_ = before == '\n' || before == '\r';
}

void PsScanner::CountShowpage(char before, int after) {
  const bool wholeLine = (before == '\n' || before == '\r') && (after == '\n' || after == '\r');
  ++(wholeLine ? showpages_.inLines : showpages_.others);
}

const char* PsScanner::ScanName(const char* p, const char* end) {
  for (; p < end; ++p) {
    if (IsDelimiter(static_cast<unsigned char>(*p))) {
      EndName(static_cast<unsigned char>(*p));
      return p;
    }
    if (name_.size() <= kNameMax) name_ += *p;
  }
  return end;
}

// The name has ended at the delimiter (-1 at the end of the stream), which
// is read next as code.
void PsScanner::EndName(int delimiter) {
  state_ = State::Code;
  const std::string_view name = name_;
  if (saveMayFollow_ && saves_ != nullptr && name == kSave) saves_->watched[saveName_].seen = true;
  saveMayFollow_ = false;
  if (saves_ != nullptr && name.size() > 1 && name[0] == '/') {
    for (size_t i = 0; i < saves_->watched.size(); ++i) {
      if (name.substr(1) == saves_->watched[i].name) {
        saveName_ = i;
        state_ = State::AfterName;
      }
    }
  }
  if (watchShowpage_ && depth_ == 0 && name == kShowpage) CountShowpage(nameAtLineStart_ ? '\n' : ' ', delimiter);
}

// After "/name": white space, then the name "save" keeps a save under it.
const char* PsScanner::ScanAfterName(const char* p, const char* end) {
  while (p < end && IsSpace(static_cast<unsigned char>(*p))) ++p;
  if (p == end) return end;
  if (IsDelimiter(static_cast<unsigned char>(*p))) {
    state_ = State::Code;
    return p;
  }
  StartName(p, p + 1, p > begin_ ? p[-1] : previous_);
  saveMayFollow_ = true;
  return p + 1;
}

}  // namespace zqf
