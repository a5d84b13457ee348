#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "training/document.h"

namespace corvane::training {

struct TrainingRestore {
  uint64_t added = 0;
  uint64_t skipped = 0;
};

// What the merge does with a local document that is damaged: refuse, as every change of the
// document does, or start again from the backup's goals once the caller has kept its bytes.
enum class DamagedDocument : uint8_t { refuse, replace };

// Merges a backup's goals into the local document under the document's lock. Each goal follows
// its session to the id the database merge stored it under (`session_ids`, keyed by the backup's
// ids); a goal whose session, zone and exercise a local goal already has is skipped, and one whose
// id a local goal holds is added as "backup:<backup id>:<id>". The document is written only when a
// goal was added, or when it replaces a damaged one; on an error it is unchanged.
Result<TrainingRestore> restore_training(const Path& data_dir, std::vector<TrainingGoal> goals,
                                         std::string_view backup_id,
                                         const std::map<std::string, std::string>& session_ids,
                                         DamagedDocument damaged = DamagedDocument::refuse);

}  // namespace corvane::training
