#include "zqp/ppd.h"

#include <cups/cups.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zqp {

namespace {

// The PPD at path with its defaults marked; null with libcups' reason (and
// line) in why.
ppd_file_t* OpenMarked(const std::string& path, std::string& why) {
  ppd_file_t* ppd = ppdOpenFile(path.c_str());
  if (ppd == nullptr) {
    int line = 0;
    const ppd_status_t st = ppdLastError(&line);
    why = ppdErrorString(st);
    if (st != PPD_FILE_OPEN_ERROR && line > 0) why += " (line " + std::to_string(line) + ")";
    return nullptr;
  }
  ppdMarkDefaults(ppd);
  return ppd;
}

// What the scheduler takes for a queue's name. It also keeps the path
// libcups makes of the name inside the server's PPD folder.
bool IsQueueName(const std::string& name) {
  if (name.empty() || name.size() > 127) return false;
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (b <= ' ' || b == 0x7F || std::strchr("/\\?'\"#", c) != nullptr) return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<PpdFile> PpdFile::Open(const std::string& path, std::string* error) {
  std::string why;
  ppd_file_t* ppd = OpenMarked(path, why);
  if (ppd == nullptr) {
    if (error) *error = "cannot open PPD " + path + ": " + why;
    return nullptr;
  }
  return std::unique_ptr<PpdFile>(new PpdFile(ppd, path));
}

std::unique_ptr<PpdFile> PpdFile::OpenQueue(const std::string& queue, std::string* error) {
  const auto fail = [&](const std::string& why) -> std::unique_ptr<PpdFile> {
    if (error) *error = "cannot get the PPD of queue " + queue + ": " + why;
    return nullptr;
  };
  if (!IsQueueName(queue)) return fail("not a queue name");
  // libcups writes the PPD (or, where it may read the server's own copy, a
  // link to it) at the name it is given: in a folder of our own (0700) no
  // other user can put anything else there before it is read.
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zqppd.XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) return fail("no folder " + folder + ": " + std::strerror(errno));
  const std::string file = folder + "/queue.ppd";
  ppd_file_t* ppd = nullptr;
  std::string why;
  char name[4096];
  if (file.size() >= sizeof name) {
    why = "the temporary folder's name is too long";
  } else {
    std::memcpy(name, file.c_str(), file.size() + 1);
    time_t modified = 0;
    const http_status_t status = cupsGetPPD3(CUPS_HTTP_DEFAULT, queue.c_str(), &modified, name, sizeof name);
    if (status == HTTP_STATUS_OK || status == HTTP_STATUS_NOT_MODIFIED) {
      ppd = OpenMarked(file, why);
    } else if (status == HTTP_STATUS_SERVICE_UNAVAILABLE) {
      why = std::string("no CUPS scheduler answers at ") + cupsServer();
    } else if (status == HTTP_STATUS_NOT_FOUND &&
               std::strcmp(cupsLastErrorString(), httpStatus(HTTP_STATUS_NOT_FOUND)) == 0) {
      // The queue is known (else libcups says so), but has no PPD to hand out.
      why = "the queue has no PPD (no driver)";
    } else {
      why = cupsLastErrorString();
    }
  }
  unlink(file.c_str());
  rmdir(folder.c_str());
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
