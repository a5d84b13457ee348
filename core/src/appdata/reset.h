#pragma once

#include "base/file.h"

namespace corvane::appdata {

// Deletes the settings, dashboards, versions, training goals, tracks, recordings and the session
// store with its journal; each document goes with its numbered backup copies and its temporary
// file, so that loading has nothing to fall back to. What is missing is skipped; any other failure
// ends the reset with its text and leaves the rest. The engine must have let go of the store, or it
// goes on writing into the deleted file.
//
// It holds the PathLock of the training document throughout, and that of each versions folder
// while it removes the folder.
Status reset_app_data(const Path& data_dir);

}  // namespace corvane::appdata
