#pragma once

#include "base/file.h"

namespace corvane::appdata {

// Deletes the settings, dashboards, versions, training goals, tracks, recordings and the session
// store with its journal. It stops at the first failure. The engine must have let go of the store,
// or it goes on writing into the deleted file.
//
// It holds the PathLock of the training document throughout.
Status reset_app_data(const Path& data_dir);

}  // namespace corvane::appdata
