/*
 * Builds the option string of a text-watermark ticket for test jobs. WatermarkFields holds one
 * default value per field. WatermarkTicket lays the caller's changes over those defaults and joins
 * every field as key='value' pairs, each key passed through K. ArkWatermarkTicket takes that
 * string and swaps its namespace prefix for the ARK edition's.
 */
#pragma once
// The ticket of a text watermark as the Watermark extension writes it.
#include <map>
#include <string>

#include "header_run.h"

namespace zqtest {

// The defaults are a text watermark (type 0) of (CONFIDENTIAL) in 48-point Helvetica-Bold, colour
// 1,0,0 at density 50, angle 0, in a 200 x 50 box on a 612 x 792 page at orientation 1; tests
// change single fields from here.
inline std::map<std::string, std::string> WatermarkFields() {
  return {
      {"WMARKNameTicket", "53656372657420737475666620"},  // the name in hex digits
      {"WMARKOptionsTicket", "1"},
      {"WMARKOnlyFirstTicket", "0"},
      {"WMARKTextTicket", "(CONFIDENTIAL)"},
      {"WMARKOrientationTicket", "1"},
      {"WMARKPaperHeightTicket", "792"},
      {"WMARKPaperWidthTicket", "612"},
      {"WMARKTypeTicket", "0"},
      {"WMARKFontTicket", "Helvetica-Bold"},
      {"WMARKFontSizeTicket", "48"},
      {"WMARKFontTypeTicket", "0"},
      {"WMARKColorRTicket", "1.000000"},
      {"WMARKColorGTicket", "0.000000"},
      {"WMARKColorBTicket", "0.000000"},
      {"WMARKColorATicket", "1.000000"},
      {"WMARKAngleTicket", "0"},
      {"WMARKDensityTicket", "50"},
      {"WMARKScaleTicket", "100"},
      {"WMARKhOffsetTicket", "0.00"},
      {"WMARKvOffsetTicket", "0.00"},
      {"WMARKWidthTicket", "200.00"},
      {"WMARKHeightTicket", "50.00"},
  };
}

inline std::string WatermarkTicket(const std::map<std::string, std::string>& changes = {}) {
  auto fields = WatermarkFields();
  // A change replaces the default of the same key, and a key absent from the defaults is added;
  // because the fields sit in a std::map, the output follows key order, not listing order.
  for (const auto& [k, v] : changes) fields[k] = v;
  std::string options;
  for (const auto& [k, v] : fields) {
    // A blank goes between pairs only, so there is none at either end and an empty map gives an
    // empty string.
    if (!options.empty()) options += ' ';
    options += K(k) + "='" + v + "'";
  }
  return options;
}

// The same ticket under the ARK edition's namespace.
inline std::string ArkWatermarkTicket(const std::map<std::string, std::string>& changes = {}) {
  std::string ark = WatermarkTicket(changes);
  // The search restarts from the beginning each pass; it ends because the 16-byte replacement is
  // the same length and does not contain the pattern.
  for (size_t at; (at = ark.find("com.tavelle.kvb.")) != std::string::npos;) ark.replace(at, 16, "com.tavelle.qdm.");
  return ark;
}

}  // namespace zqtest
