/*
 * Ties one PPD to a printing session: the constructor points the session and its page format at
 * it. willChangePPDOptionKeyValue decides each mark request, records every request in marks_ and
 * the event log, and notifies the listener only when a mark is accepted. CupsJobOptions joins the
 * settings' options with the marked choices that are not installable options.
 */
#include "zqp/host.h"

#include "zqp/events.h"
#include "zqp/ppd.h"

namespace zqp {

DialogHost::~DialogHost() = default;

Host::Host(ppd_file_t* ppd) : ppd_(ppd) {
  session_.SetPPD(ppd);
  session_.pageFormat().SetFromPpd(ppd);
}

bool Host::willChangePPDOptionKeyValue(const std::string& option, const std::string& choice) {
  // Refused when there is no PPD, when all marks are refused, or when the option or the exact
  // option=choice pair is on the refused list; after that, the option and choice must both exist
  // in the PPD.
  bool accepted = ppd_ != nullptr && !refuseAll_ && !refused_.count(option) &&
                  !refused_.count(option + "=" + choice);
  if (accepted) {
    ppd_option_t* o = ppdFindOption(ppd_, option.c_str());
    accepted = o != nullptr && ppdFindChoice(o, choice.c_str()) != nullptr;
  }
  if (accepted) ppdMarkOption(ppd_, option.c_str(), choice.c_str());
  // Refused requests are recorded too, so the record shows every request.
  marks_.push_back(MarkRequest{option, choice, accepted});
  EventLog::Shared().Record(EventKind::kMark, option + "=" + choice + (accepted ? " accepted" : " refused"));
  if (accepted && listener_) listener_(option, choice);
  return accepted;
}

std::string Host::CupsJobOptions() const {
  std::string options = settings_.ToCupsOptions();
  for (const MarkedOption& marked : MarkedOptions(ppd_)) {
    if (!IsInstallableOption(marked)) AppendCupsOption(options, marked.option->keyword, marked.choice);
  }
  return options;
}

}  // namespace zqp
