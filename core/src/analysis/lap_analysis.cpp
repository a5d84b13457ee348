/*
 * Writes a lap's analysis as JSON and reads it back, using its JSON_RECORD description.
 */
#include "analysis/lap_analysis.h"

#include "base/json.h"

namespace corvane::analysis {

std::string LapAnalysis::serialize() const {
  return json::write(*this);
}

Result<LapAnalysis> LapAnalysis::deserialize(std::string_view text) {
  return json::read<LapAnalysis>(text);
}

}  // namespace corvane::analysis
