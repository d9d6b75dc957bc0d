#include <cups/cups.h>
#include <gtest/gtest.h>

#include "zqp/print_session.h"
#include "zqp/print_settings.h"

namespace {

using zqp::PrintSettings;

TEST(PrintSettings, KeepsFirstWriteOrderAndLocks) {
  PrintSettings s;
  EXPECT_EQ(s.SetValue("b", "1", false), zqp::kNoErr);
  EXPECT_EQ(s.SetValue("a", "2", true), zqp::kNoErr);
  EXPECT_EQ(s.SetValue("b", "3", false), zqp::kNoErr);
  EXPECT_EQ(s.ToLines(), "b=3\na=2\n");
  // A locked entry refuses changes and removal but keeps its value.
  EXPECT_EQ(s.SetValue("a", "x", false), zqp::kPermErr);
  EXPECT_EQ(s.Remove("a"), zqp::kPermErr);
  std::string v;
  EXPECT_EQ(s.GetValue("a", v), zqp::kNoErr);
  EXPECT_EQ(v, "2");
  EXPECT_EQ(s.SetValue("", "x", false), zqp::kParamErr);
}

TEST(PrintSettings, ArraysAndKindMismatch) {
  PrintSettings s;
  ASSERT_EQ(s.SetArray("list", {"a", "b"}, false), zqp::kNoErr);
  std::string text = "untouched";
  EXPECT_EQ(s.GetValue("list", text), zqp::kParamErr);
  EXPECT_EQ(text, "untouched");
  std::vector<std::string> arr;
  EXPECT_EQ(s.GetArray("list", arr), zqp::kNoErr);
  EXPECT_EQ(arr, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(s.GetArray("missing", arr), zqp::kParamErr);
  EXPECT_EQ(s.ToLines(), "list=[a,b]\n");
}

TEST(PrintSettings, ParsesStartingTicket) {
  PrintSettings s;
  std::string err;
  ASSERT_TRUE(s.ParseLines("# comment\nk1=v=1\r\n\nk2=[x,,y]\nk3=\n", &err)) << err;
  std::string v;
  s.GetValue("k1", v);
  EXPECT_EQ(v, "v=1");
  std::vector<std::string> arr;
  s.GetArray("k2", arr);
  EXPECT_EQ(arr, (std::vector<std::string>{"x", "", "y"}));
  s.GetValue("k3", v);
  EXPECT_EQ(v, "");

  EXPECT_FALSE(s.ParseLines("ok=1\nno equals sign\n", &err));
  EXPECT_NE(err.find("line 2"), std::string::npos);
  EXPECT_FALSE(s.ParseLines("=value\n", &err));
}

// The option string reads back through libcups to the values, each in the
// form that reaches a filter unchanged through lp (a truth value in another
// letter case or a leading "{" escaped); a remembered value is the dialog's
// memory, never a job option.
TEST(PrintSettings, CupsOptionsRoundTrip) {
  PrintSettings s;
  const struct {
    std::string key, value, read;
  } values[] = {
      {"com.zq.plain", "Gray", "Gray"},
      {"com.zq.space", "two words", "two words"},
      {"com.zq.quotes", "it's \"quoted\"", "it's \"quoted\""},
      {"com.zq.backslash", "a\\b\\", "a\\b\\"},
      {"com.zq.empty", "", ""},
      {"com.zq.escaped", "/97/44/98", "/97/44/98"},
      {"com.zq.comma", "a,b", "a,b"},
      {"com.zq.utf8", "Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5", "Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5"},
      // What lp would turn into a collection or a truth value.
      {"com.zq.braces", "{x} y", "/123/120/125/32/121"},
      {"com.zq.brace", "{", "/123"},
      {"com.zq.upper", "TRUE", "/84/82/85/69"},
      {"com.zq.mixed", "False", "/70/97/108/115/101"},
      // Arrives as it is: lower-case truth values (flags the filters read),
      // and what lp reads by its look only for options it knows.
      {"com.zq.flag", "true", "true"},
      {"com.zq.off", "false", "false"},
      {"com.zq.yes", "YES", "YES"},
      {"com.zq.zeros", "007", "007"},
      {"com.zq.range", "1-5", "1-5"},
      {"com.zq.dpi", "300dpi", "300dpi"},
      {"com.zq.inner", "a{b}", "a{b}"},
      // An option name libcups may know keeps its value for libcups to read.
      {"collate", "True", "True"},
  };
  for (const auto& v : values) s.SetValue(v.key, v.value, false);
  s.SetArray("com.zq.array", {"x", "y"}, false);
  s.SetValue("zq-arkcom.zq.PassReference", "MTIzNA==", false);

  const std::string options = s.ToCupsOptions();
  cups_option_t* parsed = nullptr;
  int n = cupsParseOptions(options.c_str(), 0, &parsed);
  EXPECT_EQ(n, static_cast<int>(std::size(values))) << options;
  for (const auto& v : values) {
    const char* got = cupsGetOption(v.key.c_str(), n, parsed);
    ASSERT_NE(got, nullptr) << v.key << " in " << options;
    EXPECT_EQ(std::string(got), v.read) << v.key;
  }
  EXPECT_EQ(cupsGetOption("com.zq.array", n, parsed), nullptr);
  EXPECT_EQ(cupsGetOption("zq-arkcom.zq.PassReference", n, parsed), nullptr);
  EXPECT_TRUE(s.Has("zq-arkcom.zq.PassReference"));
  // The ticket itself keeps the text as the panels wrote it.
  std::string kept;
  EXPECT_EQ(s.GetValue("com.zq.braces", kept), zqp::kNoErr);
  EXPECT_EQ(kept, "{x} y");
  cupsFreeOptions(n, parsed);
}

TEST(PrintSettings, EscapedTextKeepsWholeCharactersWithinItsLimit) {
  EXPECT_EQ(zqp::EscapedTicketText("a,b"), "/97/44/98");
  EXPECT_EQ(zqp::EscapedTicketText(std::string("\0x", 2)), "/0/120");
  // "{" and the three bytes of a CJK character: 4 + 12 bytes of codes.
  const std::string text = "{\xE6\x97\xA5";
  EXPECT_EQ(zqp::EscapedTicketText(text, 16), "/123/230/151/165");
  EXPECT_EQ(zqp::EscapedTicketText(text, 15), "/123");
  EXPECT_EQ(zqp::EscapedTicketText(text, 3), "");
  // A long value lp would reinterpret reaches the filter as one escaped
  // value no longer than the filter decodes (1023 bytes), cut after a whole
  // character: "{ab" is 10 bytes of codes and each "é" 8, so 126 of them
  // fill 1018 bytes, and the first byte of the next would still fit.
  std::string name = "{ab";
  std::string expected = "/123/97/98";
  for (int i = 0; i < 300; ++i) name += "\xC3\xA9";
  for (int i = 0; i < 126; ++i) expected += "/195/169";
  PrintSettings s;
  s.SetValue("com.zq.name", name, false);
  EXPECT_EQ(s.ToCupsOptions(), "com.zq.name=" + expected);
}

TEST(PrintSession, DataAndDestination) {
  zqp::PrintSession session;
  int32_t n = 7;
  EXPECT_EQ(session.GetNumber("copies", n), zqp::kSessionDataMissing);
  EXPECT_EQ(n, 7);
  session.SetData("copies", int64_t{3});
  EXPECT_EQ(session.GetNumber("copies", n), zqp::kNoErr);
  EXPECT_EQ(n, 3);
  session.SetData("big", int64_t{1} << 40);
  EXPECT_EQ(session.GetNumber("big", n), zqp::kParamErr);
  session.SetData("name", std::string("x"));
  EXPECT_EQ(session.GetNumber("name", n), zqp::kParamErr);
  EXPECT_EQ(session.GetPPD(), nullptr);

  std::string id;
  EXPECT_EQ(session.GetCurrentPrinterID(id), zqp::kParamErr);
  session.SetCurrentPrinterID("Office_1");
  EXPECT_EQ(session.GetCurrentPrinterID(id), zqp::kNoErr);
  EXPECT_EQ(id, "Office_1");

  zqp::DestinationType t;
  EXPECT_TRUE(zqp::ParseDestinationType("preview", t));
  EXPECT_EQ(t, zqp::DestinationType::kPreview);
  EXPECT_FALSE(zqp::ParseDestinationType("Printer", t));
}

}  // namespace
