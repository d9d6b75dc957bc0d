#include "zqp/ppd.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "zqp/ppd_read.h"
#include "zqp/system_files.h"

namespace zqp {

namespace {

// The PPD read from fd (which libcups takes over and closes) with its
// defaults marked; null with libcups' reason (and line) in why.
ppd_file_t* OpenMarked(int fd, std::string& why) {
  ppd_file_t* ppd = ReadPpdFd(fd, why);
  if (ppd != nullptr) ppdMarkDefaults(ppd);
  return ppd;
}

// What the scheduler takes for a queue's name.
bool IsQueueName(const std::string& name) {
  if (name.empty() || name.size() > 127) return false;
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (b <= ' ' || b == 0x7F || std::strchr("/\\?'\"#", c) != nullptr) return false;
  }
  return true;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// How long the scheduler may stay silent while it answers: one that has
// stopped in the middle of an answer (before its header, inside it, inside
// the PPD, or when asked about the queue after) must not hold the dialog
// for ever.
constexpr int kSilenceSeconds = 15;

// What libcups asks once the scheduler has said nothing for the timeout:
// the wait ends there, with the connection's error, and silent says why.
int GiveUpWhenSilent(http_t*, void* silent) {
  *static_cast<bool*>(silent) = true;
  return 0;
}

// GETs resource over http into fd, authenticating as libcups does when the
// scheduler asks. The status of the answer; a failed write of the body
// leaves its errno in writeError. A scheduler that fell silent (silent,
// set by GiveUpWhenSilent), or a body that ends before its length or its
// last chunk, is HTTP_STATUS_ERROR: half a PPD reads as a PPD without the
// options it lost.
http_status_t GetInto(http_t* http, const std::string& resource, int fd, int& writeError, const bool& silent) {
  http_status_t status = HTTP_STATUS_ERROR;
  for (int tries = 0; tries < 3; ++tries) {
    httpClearFields(http);
    httpSetField(http, HTTP_FIELD_AUTHORIZATION, httpGetAuthString(http));
    if (httpGet(http, resource.c_str()) != 0) {
      if (httpReconnect2(http, 30000, nullptr) != 0) return HTTP_STATUS_ERROR;
      continue;
    }
    while ((status = httpUpdate(http)) == HTTP_STATUS_CONTINUE) {
    }
    if (status != HTTP_STATUS_UNAUTHORIZED) break;
    httpFlush(http);
    if (cupsDoAuthentication(http, "GET", resource.c_str()) != 0) return HTTP_STATUS_CUPS_AUTHORIZATION_CANCELED;
    if (httpReconnect2(http, 30000, nullptr) != 0) return HTTP_STATUS_ERROR;
  }
  if (status != HTTP_STATUS_OK) {
    // The rest of a silent scheduler's answer would be waited for again.
    if (!silent) httpFlush(http);
    return status;
  }
  // libcups waits for the next request once the body has ended as its
  // header said; a connection closed before (a length not reached, a chunk
  // cut off) leaves it waiting for more, or its error behind.
  char buffer[32768];
  ssize_t n = 0;
  while (httpGetState(http) != HTTP_STATE_WAITING && (n = httpRead2(http, buffer, sizeof buffer)) > 0) {
    if (writeError == 0 && !WriteAll(fd, buffer, static_cast<size_t>(n))) writeError = errno;
  }
  const bool whole = httpGetState(http) == HTTP_STATE_WAITING && httpGetRemaining(http) == 0 && httpError(http) == 0;
  return whole ? status : HTTP_STATUS_ERROR;
}

// Whether the scheduler knows a queue of that name (a printer or a class).
bool SchedulerKnows(http_t* http, const std::string& queue) {
  char uri[HTTP_MAX_URI];
  if (httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                       queue.c_str()) != HTTP_URI_STATUS_OK) {
    return false;
  }
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
  ipp_t* response = cupsDoRequest(http, request, "/");
  const bool known = response != nullptr && ippGetStatusCode(response) < IPP_STATUS_REDIRECTION_OTHER_SITE;
  ippDelete(response);
  return known;
}

// Where the queue's PPD is saved while it is read: TMPDIR, else /tmp.
std::string TemporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

// A file of our own for the queue's PPD: made in a folder only this user
// can enter, then its name and the folder are removed at once, so no other
// user can put anything at the name and nothing is left behind however the
// program ends. -1 with the system's reason in errno.
int PrivateTemporaryFile() {
  std::string folder = TemporaryFolder() + "/zqppd.XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) return -1;
  const std::string file = folder + "/queue.ppd";
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  const int e = errno;
  unlink(file.c_str());
  rmdir(folder.c_str());
  errno = e;
  return fd;
}

}  // namespace

std::unique_ptr<PpdFile> PpdFile::Open(const std::string& path, std::string* error) {
  std::string why;
  ppd_file_t* ppd = ReadPpdFile(path, why);
  if (ppd == nullptr) {
    if (error) *error = "cannot open PPD " + path + ": " + why;
    return nullptr;
  }
  ppdMarkDefaults(ppd);
  return std::unique_ptr<PpdFile>(new PpdFile(ppd, path));
}

std::unique_ptr<PpdFile> PpdFile::OpenQueue(const std::string& queue, std::string* error) {
  const auto fail = [&](const std::string& why) -> std::unique_ptr<PpdFile> {
    if (error) *error = "cannot get the PPD of queue " + queue + ": " + why;
    return nullptr;
  };
  if (!IsQueueName(queue)) return fail("not a queue name");
  // Always over the scheduler's own connection: libcups' cupsGetPPD3 would
  // first read a file of this machine's server folder for a local
  // scheduler, whether that scheduler answers or not, and whichever one
  // CUPS_SERVER names.
  const std::string host = cupsServer();
  // The scheduler as the user would name it: a socket's path, or host:port.
  const std::string server = host.empty() || host[0] == '/' ? host : host + ":" + std::to_string(ippPort());
  http_t* http = httpConnect2(host.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
  if (http == nullptr) return fail("no CUPS scheduler answers at " + server);
  bool silent = false;
  httpSetTimeout(http, kSilenceSeconds, GiveUpWhenSilent, &silent);
  std::string why;
  ppd_file_t* ppd = nullptr;
  const auto cannotSave = [](int e) {
    return "cannot save it in TMPDIR (" + TemporaryFolder() + "): " + std::strerror(e);
  };
  const int fd = PrivateTemporaryFile();
  if (fd < 0) {
    why = cannotSave(errno);
  } else {
    int writeError = 0;
    // The name as it stands: libcups percent-encodes the path as it sends it.
    const http_status_t status = GetInto(http, "/printers/" + queue + ".ppd", fd, writeError, silent);
    if (status == HTTP_STATUS_OK && writeError == 0 && lseek(fd, 0, SEEK_SET) == 0) {
      ppd = OpenMarked(fd, why);  // closes fd
      if (ppd == nullptr) why = "the scheduler's copy does not read: " + why;
    } else {
      const int e = writeError != 0 ? writeError : errno;
      close(fd);
      // No PPD: a queue without a driver, or none, as the scheduler says;
      // one that falls silent when asked says nothing of the queue.
      const bool known = status == HTTP_STATUS_NOT_FOUND && SchedulerKnows(http, queue);
      if (status == HTTP_STATUS_OK) {
        why = cannotSave(e);
      } else if (silent) {
        why = "the scheduler at " + server + " stopped answering (nothing for " + std::to_string(kSilenceSeconds) +
              " s)";
      } else if (status == HTTP_STATUS_NOT_FOUND) {
        why = known ? "the queue has no PPD (no driver)" : "no such queue at " + server;
      } else if (status == HTTP_STATUS_ERROR) {
        const int lost = httpError(http);
        why = "the scheduler at " + server + " broke off before the whole PPD came" +
              (lost != 0 ? ": " + std::string(std::strerror(lost)) : "");
      } else {
        why = "the scheduler at " + server + " refused: " + httpStatus(status);
      }
    }
  }
  httpClose(http);
  if (ppd == nullptr) return fail(why);
  return std::unique_ptr<PpdFile>(new PpdFile(ppd, queue));
}

PpdFile::~PpdFile() { ppdClose(ppd_); }

namespace {

std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The value a custom choice was marked with, as the job option carries it.
std::string CustomValue(ppd_file_t* ppd, const std::string& option) {
  ppd_coption_t* custom = ppdFindCustomOption(ppd, option.c_str());
  if (custom != nullptr && option == "PageSize") {
    // A custom paper is its width and height, as libcups reads them back
    // (ppdPageSize); its first parameter alone would lose the height.
    ppd_cparam_t* width = ppdFindCustomParam(custom, "Width");
    ppd_cparam_t* height = ppdFindCustomParam(custom, "Height");
    if (width == nullptr || height == nullptr) return {};
    return Number(width->current.custom_points) + "x" + Number(height->current.custom_points);
  }
  ppd_cparam_t* param = custom != nullptr ? ppdFirstCustomParam(custom) : nullptr;
  if (param == nullptr) return {};
  switch (param->type) {
    case PPD_CUSTOM_INT: return std::to_string(param->current.custom_int);
    case PPD_CUSTOM_CURVE:
    case PPD_CUSTOM_INVCURVE:
    case PPD_CUSTOM_POINTS:
    case PPD_CUSTOM_REAL: return Number(param->current.custom_real);
    case PPD_CUSTOM_PASSCODE:
    case PPD_CUSTOM_PASSWORD:
    case PPD_CUSTOM_STRING:
      return param->current.custom_string != nullptr ? param->current.custom_string : "";
    default: return {};
  }
}

}  // namespace

std::string MarkedChoice(ppd_file_t* ppd, const std::string& option) {
  if (ppd == nullptr) return {};
  ppd_choice_t* c = ppdFindMarkedChoice(ppd, option.c_str());
  if (c == nullptr) return {};
  // A typed value travels as "Custom.<value>", as the dialog marked it.
  if (std::string(c->choice) == "Custom") {
    const std::string value = CustomValue(ppd, option);
    if (!value.empty()) return "Custom." + value;
  }
  return c->choice;
}

std::vector<MarkedOption> MarkedOptions(ppd_file_t* ppd) {
  std::vector<MarkedOption> marked;
  for (int g = 0; ppd != nullptr && g < ppd->num_groups; ++g) {
    const ppd_group_t* top = &ppd->groups[g];
    std::vector<const ppd_group_t*> groups{top};
    for (int s = 0; s < top->num_subgroups; ++s) groups.push_back(&top->subgroups[s]);
    for (const ppd_group_t* group : groups) {
      for (int o = 0; o < group->num_options; ++o) {
        ppd_option_t* option = &group->options[o];
        std::string choice = MarkedChoice(ppd, option->keyword);
        if (!choice.empty()) marked.push_back(MarkedOption{top, option, std::move(choice)});
      }
    }
  }
  return marked;
}

bool IsInstallableOption(const MarkedOption& marked) {
  return std::strcmp(marked.group->name, "InstallableOptions") == 0;
}

}  // namespace zqp
