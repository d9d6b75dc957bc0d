/*
 * NextCodePoint is the one strict UTF-8 decoder, and every other function here walks its string
 * through it. They differ in how they treat a byte it rejects: validation and UTF-16 conversion
 * fail, repair puts in U+FFFD, the length and prefix functions count it as one byte or unit, and
 * the log escaper writes it as hex. AppendUtf8 and the surrogate arithmetic go the other way,
 * encoding code points.
 */
#include "zqp/utf8.h"

namespace zqp {

// It advances pos only on success, but cp may already be overwritten when it returns false. It
// rejects stray continuation bytes, lead bytes F8 and above, truncated or broken sequences,
// overlong forms, surrogates and anything above U+10FFFF.
bool NextCodePoint(std::string_view s, size_t& pos, char32_t& cp) {
  if (pos >= s.size()) return false;
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    cp = b0;
    ++pos;
    return true;
  }
  size_t len;
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2; cp = b0 & 0x1F; min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3; cp = b0 & 0x0F; min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4; cp = b0 & 0x07; min = 0x10000;
  } else {
    return false;
  }
  if (s.size() - pos < len) return false;
  for (size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b & 0x3F);
  }
  // The minimum catches overlong forms: C0 80 decodes to 0, below the two-byte minimum 0x80, so it
  // is rejected.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  pos += len;
  return true;
}

bool IsValidUtf8(std::string_view s) {
  size_t pos = 0;
  char32_t cp;
  while (pos < s.size()) {
    if (!NextCodePoint(s, pos, cp)) return false;
  }
  return true;
}

std::string RepairedUtf8(std::string_view s) {
  // Valid input is copied unchanged, without being re-encoded.
  if (IsValidUtf8(s)) return std::string(s);
  std::string out;
  size_t pos = 0;
  while (pos < s.size()) {
    char32_t cp = 0;
    if (NextCodePoint(s, pos, cp)) {
      AppendUtf8(out, cp);
    } else {
      // Each rejected byte gets its own U+FFFD. A truncated E2 82 at the end gives two: E2 fails
      // for lack of length, then 82 fails as a stray continuation byte.
      AppendUtf8(out, U'\uFFFD');
      ++pos;
    }
  }
  return out;
}

// The caller must pass at most U+10FFFF. For example, U+00E9 becomes C3 (0xC0 | 0xE9>>6) then A9
// (0x80 | 0x29).
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Gives the longest prefix of at most maxBytes that splits no valid sequence. For "a" followed by
// C3 A9 with maxBytes 2, the é would end at 3, so the cut is 1.
size_t Utf8CutPoint(std::string_view s, size_t maxBytes) {
  if (s.size() <= maxBytes) return s.size();
  size_t pos = 0;
  while (pos < s.size()) {
    size_t next = pos;
    char32_t cp;
    if (!NextCodePoint(s, next, cp)) next = pos + 1;
    if (next > maxBytes) break;
    pos = next;
  }
  return pos;
}

std::string_view Utf8Prefix(std::string_view s, size_t maxBytes) {
  return s.substr(0, Utf8CutPoint(s, maxBytes));
}

// Code points above U+FFFF count as two units, and each invalid byte counts as one.
size_t Utf16Length(std::string_view utf8) {
  size_t pos = 0, units = 0;
  char32_t cp;
  while (pos < utf8.size()) {
    if (!NextCodePoint(utf8, pos, cp)) {
      ++pos;
      ++units;
      continue;
    }
    units += cp >= 0x10000 ? 2 : 1;
  }
  return units;
}

// This is the UTF-16 counterpart of Utf8CutPoint. With 1 unit left, an F0 9F 98 80 sequence
// needing 2 stops the prefix before it.
std::string_view Utf8PrefixUnits(std::string_view utf8, size_t units) {
  size_t pos = 0, used = 0;
  while (pos < utf8.size()) {
    size_t next = pos;
    char32_t cp;
    size_t need = 1;
    if (!NextCodePoint(utf8, next, cp)) {
      next = pos + 1;
    } else if (cp >= 0x10000) {
      need = 2;
    }
    if (used + need > units) break;
    used += need;
    pos = next;
  }
  return utf8.substr(0, pos);
}

// On invalid input, out is left empty rather than holding a partial result.
bool Utf8ToUtf16(std::string_view in, std::u16string& out) {
  out.clear();
  size_t pos = 0;
  char32_t cp;
  while (pos < in.size()) {
    if (!NextCodePoint(in, pos, cp)) {
      out.clear();
      return false;
    }
    if (cp >= 0x10000) {
      // For example, U+1F600 less 0x10000 is 0xF600, which gives D800+0x3D = D83D and DC00+0x200 =
      // DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return true;
}

std::string Utf16ToUtf8(std::u16string_view in) {
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    char32_t u = in[i];
    // A high surrogate without a following low one, and a lone low surrogate, are dropped without
    // any replacement.
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
        u = 0x10000 + ((u - 0xD800) << 10) + (in[i + 1] - 0xDC00);
        ++i;
      } else {
        continue;
      }
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      continue;
    }
    AppendUtf8(out, u);
  }
  return out;
}

// C0 and C1 controls are escaped byte by byte (tab as \t, U+0085 as \xC2\x85), as are invalid
// bytes, and a backslash is doubled. This way every escape in the output stands for exactly one
// input byte or backslash.
std::string EscapeForLog(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  auto escapeByte = [](std::string& out, unsigned char c) {
    switch (c) {
      case '\n': out += "\\n"; return;
      case '\r': out += "\\r"; return;
      case '\t': out += "\\t"; return;
      default:
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 15];
    }
  };
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    char32_t cp = 0;
    if (!zqp::NextCodePoint(text, pos, cp)) {
      escapeByte(out, static_cast<unsigned char>(text[pos++]));
    } else if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
      for (std::size_t i = start; i < pos; ++i) escapeByte(out, static_cast<unsigned char>(text[i]));
    } else if (cp == '\\') {
      out += "\\\\";
    } else {
      out.append(text.substr(start, pos - start));
    }
  }
  return out;
}

}  // namespace zqp
