/*
 * Prepares the job's identity strings for this edition: the user name from argument 2, the
 * document name from argument 3 and the host name. Each is converted to the printer's text and cut
 * or cleared to fit the product type. PrepareIdentityArk first sets edition.utf8Product from the
 * PPD, and every function here branches on it, so it must run first. A document name that is
 * refused is cleared, and the reason is kept in job.documentNameRefusal for the print-type output
 * to report.
 */
#include "ark_identity.h"

#include <cstring>

#include "../../core/identity.h"
#include "../../core/output.h"
#include "../../core/platform_points.h"
#include "zqp/utf8.h"

namespace zqf::ark {
namespace {

constexpr size_t kUtf8UserName = 766;
constexpr size_t kUtf8AccountingName = 96;  // bytes of the login name on UTF-8 products
// Latin-1 products keep at most this many bytes of the login name, by a plain byte cut.
constexpr size_t kAccountingName = 32;
// UTF-16 unit limit for the accounting login name and the host name on UTF-8 products.
constexpr size_t kNameUnits = 32;

bool HasLineEnd(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// Product type 2 takes 12 and every other type 64. The callers count this in bytes on Latin-1
// products and in UTF-16 units on UTF-8 products.
size_t DocumentLimit(int productType) { return productType == 2 ? 12 : 64; }

// What a printer whose document names follow the scale takes, said so a
// user can retitle a document to fit.
std::string WhatTheRuleTakes(const ValidateDataScale& scale) {
  // The wide scale is checked on the UTF-8 bytes, so it refuses no
  // character of any script, only control characters.
  return scale.bytes[0].max > 0x7E ? "text of any script without control characters such as tabs"
                                   : "plain ASCII letters, digits, spaces and punctuation";
}

// Leaves out a document name the rule refuses, noting why.
void KeepIfTheRuleTakes(Job& job, std::string& name, const ValidateDataScale& scale) {
  // A name the scale takes is kept untouched; otherwise it is emptied, and a later refusal
  // overwrites an earlier reason.
  if (ValidateDada(name, scale)) return;
  name.clear();
  job.documentNameRefusal = WhatTheRuleTakes(scale);
}

}  // namespace

size_t ConvertUTF8ToLatin1Units(const Job&, std::string_view text, std::string& out, size_t size) {
  out.clear();
  // A zero size, or text that is not valid UTF-8, gives an empty result rather than a partial one.
  if (size == 0 || !zqp::IsValidUtf8(text)) return 0;
  size_t pos = 0;
  char32_t cp;
  // Stops at size - 1 bytes, the record's terminator included in size. Code points above 0xFF are
  // dropped, not replaced: "añ€" gives 'a' and 0xF1 and returns 2.
  while (pos < text.size() && out.size() < size - 1) {
    zqp::NextCodePoint(text, pos, cp);
    if (cp <= 0xFF) out.push_back(static_cast<char>(cp));
  }
  return out.size();
}

size_t ConvertUTF8ToPrinterText(const Job& job, std::string_view text, std::string& out, size_t size) {
  // A product that reads UTF-8 must not get Latin-1 bytes in its lines.
  if (job.edition.utf8Product) return ConvertUTF8ToUTF8Units(job, text, out, size);
  return ConvertUTF8ToLatin1Units(job, text, out, size);
}

void PrepareIdentityArk(Job& job) {
  // Only the exact, case-sensitive value "UTF-8" selects UTF-8; a missing attribute means Latin-1.
  const char* encoding = job.PpdAttr("ZQPrinterLanguageEncoding");
  job.edition.utf8Product = encoding != nullptr && std::strcmp(encoding, "UTF-8") == 0;
  job.edition.printerText = job.edition.utf8Product ? TextEncoding::Utf8 : TextEncoding::Latin1;

  if (job.edition.utf8Product) {
    ConvertUTF8ToEncodingForUTF8(job, job.Arg(2), job.StdUserName, kUtf8UserName);
    // The accounting name is at most 96 bytes of the converted user name; InvalidateStdUserName
    // may cut it further.
    job.StdJBAUserName = zqp::Utf8Prefix(job.StdUserName, kUtf8AccountingName);
  } else {
    ConvertUTF8ToEncoding(job, job.Arg(2), job.StdUserName, job.profile.widths.userName);
    job.StdJBAUserName = job.StdUserName.substr(0, kAccountingName);
  }
  // Runs after StdJBAUserName is set, since the UTF-8 check may replace it or shorten it.
  ark::InvalidateStdUserName(job);

  // Cleared first so that a refused title leaves no name behind from an earlier call.
  job.StdDocumentName.clear();
  job.PTStdDocumentName.clear();
  job.documentNameRefusal.clear();
  const std::string_view title = job.Arg(3);
  // A title with a CR or LF gets no name at all.
  if (HasLineEnd(title)) {
    job.documentNameRefusal = "a name on one line";
  } else {
    if (job.edition.utf8Product) {
      ConvertUTF8ToEncodingForUTF8(job, title, job.StdDocumentName, job.profile.widths.documentName);
      // The print-type name starts as a copy and is then cut and checked on its own, so the two
      // names can differ.
      job.PTStdDocumentName = job.StdDocumentName;
      ark::InvalidateStdDocumentNameForProductType(job);
      ark::InvalidatePrintTypeDocumentNameForProductType(job);
    } else {
      ConvertUTF8ToEncoding(job, title, job.StdDocumentName, job.profile.widths.documentName);
      // A title of characters the printer text has no form for is left
      // with none at all.
      if (job.StdDocumentName.empty() && !title.empty()) job.documentNameRefusal = WhatTheRuleTakes(docuNameValidateDataScale);
      ark::InvalidateStdDocumentNameForProductType(job);
    }
  }
  ark::getHostName(job);
}

void InvalidateStdUserName(Job& job) {
  if (!job.edition.utf8Product) {
    zqf::InvalidateStdUserName(job);
    return;
  }
  std::string& name = job.StdUserName;
  // A name of 256 or more UTF-16 units is cut to 255.
  if (zqp::Utf16Length(name) >= 256) name = zqp::Utf8PrefixUnits(name, 255);
  // An empty name, one the UTF-8 scale refuses, or one of only spaces makes both names
  // kUnknownUser.
  if (name.empty() || !ValidateDada(name, userNameValidateDataScaleForUTF8) || IsAllSpace(name)) {
    name = job.StdJBAUserName = kUnknownUser;
    return;
  }
  // For example, 40 three-byte characters (40 units, 120 bytes) first got a 96-byte accounting
  // name; they now get the first 32 characters.
  if (zqp::Utf16Length(name) > kNameUnits) job.StdJBAUserName = zqp::Utf8PrefixUnits(name, kNameUnits);
}

void InvalidateStdDocumentName(Job& job) { zqf::InvalidateStdDocumentName(job, 64); }

void InvalidateStdDocumentNameForProductType(Job& job) {
  const int type = ReadProductType(job);
  std::string& doc = job.StdDocumentName;
  if (job.edition.utf8Product) {
    // A type of -1 leaves the converted name as it is.
    if (type == -1) return;
    doc = zqp::Utf8PrefixUnits(doc, DocumentLimit(type));
    return;
  }
  if (type == -1) return;  // nothing copied; an empty name passes every scale
  const size_t limit = DocumentLimit(type);
  // Only the copy is validated, so StdDocumentName keeps a name that the scale refuses for
  // PTStdDocumentName.
  doc = doc.substr(0, limit);
  job.PTStdDocumentName = doc;
  const ValidateDataScale& scale = type == 3   ? docuNameValidateDataScaleForProduct03
                                   : type == 2 ? docuNameValidateDataScaleForProduct02
                                               : docuNameValidateDataScale;
  KeepIfTheRuleTakes(job, job.PTStdDocumentName, scale);
}

void InvalidatePrintTypeDocumentNameForProductType(Job& job) {
  const int type = ReadProductType(job);
  std::string& pt = job.PTStdDocumentName;
  // With type -1 nothing is cut, but the name is still validated; types 5 and 3 use the UTF-8
  // product-03 scale.
  if (type != -1) pt = zqp::Utf8PrefixUnits(pt, DocumentLimit(type));
  const ValidateDataScale& scale =
      (type == 5 || type == 3) ? docuNameValidateDataScaleForProduct03UTF8 : docuNameValidateDataScale;
  KeepIfTheRuleTakes(job, pt, scale);
}

void getHostName(Job& job) {
  zqf::getHostName(job.HostNameStr, 256);
  // UTF-8 products are cut to 32 units first; every product is then held to hostName - 1 bytes.
  if (job.edition.utf8Product && zqp::Utf16Length(job.HostNameStr) > kNameUnits) {
    job.HostNameStr = zqp::Utf8PrefixUnits(job.HostNameStr, kNameUnits);
  }
  job.HostNameStr = zqp::Utf8Prefix(job.HostNameStr, job.profile.widths.hostName - 1);
}

void OutputEPJLCommandLanguageEncodingForKLT4R2B(Job& job) {
  // Latin-1 products get no string code set line.
  if (job.edition.utf8Product) ZQfputs("@PJL SET STRINGCODESET=UTF8\n", job.out);
}

}  // namespace zqf::ark
