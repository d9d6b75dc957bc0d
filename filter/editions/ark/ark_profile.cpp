/*
 * Assembles the ark edition's profile. It sets which modules act at bind, ticket, PJL and
 * PostScript time and in what order, and the header writers run one after another. It also names
 * the identity and text routines, the field widths, and the page pass-through shared with teld.
 */
#include "ark_profile.h"

#include "../../core/dispatch.h"
#include "../../modules/modules.h"
#include "../teld/teld_profile.h"
#include "ark_identity.h"
#include "ark_modules.h"

namespace zqf {

// Built once, on the first call, as a function-local static; every caller gets a reference to the
// same profile, which lives until the program ends.
const EditionProfile& ArkProfile() {
  // Ark's own print-type, JBA and comment modules stand where teld uses the shared ones.
  static const EditionProfile profile{
      .name = "ark",
      .ns = kArkNamespace,
      .bindOrder = {&ark::ArkPrintTypeModule, &ark::ArkJBAModule, &FeaturesModule, &SpecialPageModule},
      .ticketOrder = {&ark::ArkPrintTypeModule, &ark::ArkJBAModule, &FeaturesModule, &WatermarkModule, &PBindModule,
                      &ark::ArkCommentModule, &SpecialPageModule},
      .pjlOrder = {&ark::ArkPrintTypeModule, &ark::ArkJBAModule, &FeaturesModule},
      .psOrder = {&WatermarkModule, &FeaturesModule},
      // The job ticket of the special pages comes before the PJL; no banner
      // sheet and no registration adjustment in this edition.
      .header = {InjectJTIFCommandSP, HeaderHead, ark::OutputEPJLCommandLanguageEncodingForKLT4R2B, HeaderJobMode,
                 OutputEPJLCommandFromFilter, OutputEPJLCommandforPerfectBind, OutputEPJLCommandforBooklet,
                 OutputEPJLCommandForTonerSaver, OutputEPJLCommandOthers, ark::OutputEPJLCommandforComment,
                 HeaderEnterPostScript},
      .prepareIdentity = ark::PrepareIdentityArk,
      .convert = ark::ConvertUTF8ToPrinterText,
      .widths = {.userName = 255, .jbaUserName = 97},
      .pass = TeldPassThrough(),
      .decomp = DecompVariant::Ark,
  };
  return profile;
}

}  // namespace zqf
