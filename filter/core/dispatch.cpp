/*
 * Drives the job's modules and writes the fixed PJL header and trailer. Each fan-out walks one of
 * the edition profile's ordered module lists and calls that stage's hook where a module has one,
 * skipping modules without it. The header is whatever HeaderStep functions the profile lists, run
 * in order. The fixed steps write one static row through the command-table engine, and the
 * language-encoding step writes its line directly.
 */
#include "dispatch.h"

#include <cstring>

#include "job.h"
#include "output.h"
#include "platform_points.h"

namespace zqf {

// Each row is built once, on first call, and shared by every later job; its two "%c" take the
// escape byte and then the percent sign.
const FmtTableRow& prtFmtTableEPJLHead() {
  static const FmtTableRow row{"%c%c-12345X", {{&CTRLSym_ESC, &CTRLSym_PERCENTAGE}}, {}};
  return row;
}

const FmtTableRow& prtFmtTableEPJLJobMode() {
  static const FmtTableRow row{"@PJL JOB MODE=PRINTER%c%c", {{&CTRLSym_CR, &CTRLSym_LF}}, {}};
  return row;
}

const FmtTableRow& prtFmtTableEnterPS() {
  static const FmtTableRow row{"@PJL ENTER LANGUAGE=POSTSCRIPT\n", {}, {}};
  return row;
}

const FmtTableRow& prtFmtTableEPJLTrailer() {
  static const FmtTableRow row{
      "%c%c-12345X@PJL EOJ\n", {{&CTRLSym_ESC, &CTRLSym_PERCENTAGE, &CTRLSym_CR, &CTRLSym_LF}}, {}};
  return row;
}

namespace {
// Copies the row into a one-row table; with an empty condition list the row is always written.
void WriteRow(Job& job, const FmtTableRow& row) { OutputEPJLCommandFromArray(job, FmtTable{row}); }
}  // namespace

void InializeDescriptionTable(Job& job) { InializeDescriptionTableFromFilter(job); }

void InializeDescriptionTableFromFilter(Job& job) {
  for (const FilterModule* m : job.profile.bindOrder) {
    if (m->bind != nullptr) m->bind(job);
  }
}

int GetTicketFromPDE(Job& job) {
  for (const FilterModule* m : job.profile.ticketOrder) {
    if (m->ticket != nullptr) m->ticket(job);
  }
  // Every module's ticket hook runs even after one has failed; the result comes from job.failed,
  // which an ERROR log line sets.
  return job.failed ? 0 : 1;
}

void OutputEPJLCommandFromFilter(Job& job) {
  for (const FilterModule* m : job.profile.pjlOrder) {
    if (m->pjl != nullptr) m->pjl(job);
  }
}

void OutputPSCommandFromFilter(Job& job, int event, int page, Stream& stream) {
  for (const FilterModule* m : job.profile.psOrder) {
    if (m->ps != nullptr) m->ps(job, event, page, stream);
  }
}

void ReportJobEnd(Job& job) {
  for (const FilterModule* m : job.profile.ticketOrder) {
    if (m->end != nullptr) m->end(job);
  }
}

void OutputEPJLCommand(Job& job) {
  for (HeaderStep step : job.profile.header) step(job);
}

void HeaderHead(Job& job) { WriteRow(job, prtFmtTableEPJLHead()); }

void OutputEPJLCommandLanguageEncoding(Job& job) {
  if (!job.ppd) return;
  const char* value = job.PpdAttr("ZQPrinterLanguageEncoding");
  const char* codeSet = nullptr;
  // An absent attribute counts as "JIS83-RKSJ"; any value not listed here writes no line at all.
  if (value == nullptr || std::strcmp(value, "JIS83-RKSJ") == 0) {
    codeSet = "SJISX0208";
  } else if (std::strcmp(value, "UTF-8") == 0) {
    codeSet = "UTF8";
  } else if (std::strcmp(value, "ISOLatin1") == 0) {
    codeSet = "HPROMAN8";
  }
  if (codeSet == nullptr) return;
  ZQfputs(std::string("@PJL SET STRINGCODESET=\"") + codeSet + "\"\n", job.out);
}

void HeaderJobMode(Job& job) { WriteRow(job, prtFmtTableEPJLJobMode()); }

void HeaderEnterPostScript(Job& job) {
  if (!job.decompMode) WriteRow(job, prtFmtTableEnterPS());
}

void OutputTrailer(Job& job) { WriteRow(job, prtFmtTableEPJLTrailer()); }

}  // namespace zqf
