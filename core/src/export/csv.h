#pragma once

#include <span>
#include <string>
#include <string_view>

#include "export/exported_lap.h"

namespace corvane::lap_export {

// A comment line naming game, car and track, a line of titles, and a line for each trace point.
// There is a column for every channel that any of the laps has.
std::string export_laps_csv(const ExportContext& context, std::span<const ExportedLap> laps);

// Up to four decimals, with a point in every locale; empty for a value that is not finite.
std::string csv_number(float value);

// Quotes the text if it needs to be.
std::string csv_escape(std::string_view text);

}  // namespace corvane::lap_export
