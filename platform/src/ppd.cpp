#include "zqp/ppd.h"

#include <cstdio>
#include <cstring>

namespace zqp {

std::unique_ptr<PpdFile> PpdFile::Open(const std::string& path, std::string* error) {
  ppd_file_t* ppd = ppdOpenFile(path.c_str());
  if (ppd == nullptr) {
    if (error) {
      int line = 0;
      ppd_status_t st = ppdLastError(&line);
      *error = "cannot open PPD " + path + ": " + ppdErrorString(st);
      if (st != PPD_FILE_OPEN_ERROR && line > 0) *error += " (line " + std::to_string(line) + ")";
    }
    return nullptr;
  }
  ppdMarkDefaults(ppd);
  return std::unique_ptr<PpdFile>(new PpdFile(ppd, path));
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
