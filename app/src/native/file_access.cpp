/*
 * Lets the page read and write files that the user has picked. A dialog yields a path, the path is
 * recorded as a grant, and later calls naming that path are checked against the grants before the
 * disk is touched. Reading and writing have separate sets of grants, each with its own lock.
 * Engine commands that carry a file path are checked against the same sets.
 */
#include "native/file_access.h"

#include <algorithm>

#include "base/encoding.h"
#include "base/text.h"
#include "bridge/params.h"
#include "engine/command.h"

namespace corvane::native {
namespace {

using bridge::Reply;
using bridge::string_param;
using platform::FileDialog;

// Limits a single read to 64 MiB, as the whole text is held in memory and sent to the page in one
// reply.
constexpr size_t max_text_file_bytes = size_t{64} * 1024 * 1024;
constexpr size_t max_extension_chars = 12;

bool is_plain_extension(std::string_view text) {
  // The test c > 0 drops zero bytes and, where char is signed, every byte above 127, so that only
  // ASCII reaches is_alphanumeric. "csv" passes, whereas "tar.gz" fails because of its dot.
  return !text.empty() && text.size() <= max_extension_chars &&
         std::ranges::all_of(text, [](char c) { return c > 0 && is_alphanumeric(c); });
}

// The page's words are only suggestions for the dialog. An extension that is not plain falls back
// to "json", and a default name is used for saving only.
FileDialog dialog_of(const json::Value& params, FileDialog::Mode mode) {
  const std::string filter_name = string_param(params, "filterName");
  const std::string extension = string_param(params, "ext");
  return {
      .mode = mode,
      .filter_name = filter_name.empty() ? "File" : filter_name,
      .extension = is_plain_extension(extension) ? extension : "json",
      .default_name = mode == FileDialog::Mode::save ? string_param(params, "defaultName") : "",
  };
}

// Judged after symbolic links are resolved, and by whole components.
bool is_inside_data_dir(const std::string& path, const Path& data_dir) {
  // Resolving a path that does not exist sets the error, so a missing file counts as outside.
  std::error_code file_error;
  std::error_code folder_error;
  const Path file = fs::canonical(path, file_error);
  const Path folder = fs::canonical(data_dir, folder_error);
  // With the folder /data/app, the file /data/app/x uses up all the folder's components and is
  // inside, while /data/app-old/x differs at "app-old"; comparing plain text prefixes would let it
  // in. A path with a zero byte is refused because system calls stop reading there and would judge
  // a shorter path than the one given.
  return !file_error && !folder_error && path.find('\0') == std::string::npos &&
         std::ranges::mismatch(folder, file).in1 == folder.end();
}

// A "base64" text takes precedence over "content" and is for data that is not text. Data that does
// not decode is an error and not an empty file.
Result<std::string> content_to_save(const json::Value& params) {
  const std::string* const base64 = params["base64"].as_string();
  if (!base64) {
    return string_param(params, "content");
  }
  const auto bytes = from_base64(*base64);
  if (!bytes) {
    return fail("invalid file data");
  }
  return std::string(as_text(*bytes));
}

}  // namespace

void FileAccess::Grants::add(std::string path) {
  const std::lock_guard lock(mutex_);
  paths_.insert(std::move(path));
}

// Compares the exact text, so another spelling of the same file, such as one with "/./" in it, has
// no grant.
bool FileAccess::Grants::has(const std::string& path) const {
  const std::lock_guard lock(mutex_);
  return paths_.contains(path);
}

// Nested in FileAccess so that these functions can reach its private methods, and static so that
// the constant table below can point to them.
struct FileAccess::Answers {
  static Reply pick_open_path(FileAccess& files, const bridge::WindowCall& call) {
    return files.pick_for_reading(dialog_of(call.params, FileDialog::Mode::open));
  }
  static Reply open_recording(FileAccess& files, const bridge::WindowCall&) {
    return files.pick_for_reading({.filter_name = "Corvane recording", .extension = "gt7rec"});
  }
  static Reply read_text_file(FileAccess& files, const bridge::WindowCall& call) {
    return files.read_text_file(string_param(call.params, "path"));
  }
  static Reply write_text_file(FileAccess& files, const bridge::WindowCall& call) {
    return files.write_text_file(string_param(call.params, "path"),
                                 string_param(call.params, "content"));
  }
  static Reply save_text_file(FileAccess& files, const bridge::WindowCall& call) {
    return files.save_text_file(call.params);
  }
};

namespace {

using enum bridge::WhileFollowing;
using enum bridge::ForOverlay;
using bridge::Tier::native;
using Answers = FileAccess::Answers;

constexpr auto rows = std::to_array<bridge::HostMethod<FileAccess>>({
    {"pick_open_path", Answers::pick_open_path, native, local, denied},
    {"open_recording", Answers::open_recording, native, local, denied},
    {"read_text_file", Answers::read_text_file, native, local, denied},
    {"write_text_file", Answers::write_text_file, native, local, denied},
    {"save_text_file", Answers::save_text_file, native, local, denied},
});

}  // namespace

constinit const bridge::MethodGroup FileAccess::methods = rows;

// Only two commands are judged. A replay to load needs a read grant or a place inside the data
// folder; a track export needs a write grant, and the data folder is no exception for it. Other
// commands that can be read pass.
Status FileAccess::check_engine_command_paths(const json::Value& params) const {
  const auto command = engine::read_command(params["cmd"]);
  if (!command) {
    return {};
  }
  bool allowed = true;
  if (const auto* replay = std::get_if<engine::LoadReplay>(&*command)) {
    allowed = read_grants_.has(replay->path) || is_inside_data_dir(replay->path, data_dir_);
  } else if (const auto* track_export = std::get_if<engine::TrackExport>(&*command)) {
    allowed = write_grants_.has(track_export->path);
  }
  if (!allowed) {
    return fail("file access denied: choose the file in the dialog");
  }
  return {};
}

// The grant is stored as repaired UTF-8, since the page can only send back valid text and has()
// compares it exactly. Cancelling the dialog grants nothing and answers with the empty value.
Reply FileAccess::pick_for_reading(const FileDialog& dialog) {
  const std::optional<Path> picked = platform_.pick_file(dialog);
  if (picked) {
    read_grants_.add(repair_utf8(picked->native()));
  }
  return bridge::reply(picked);
}

Reply FileAccess::read_text_file(const std::string& path) const {
  if (!read_grants_.has(path)) {
    return fail("file access denied");
  }
  const std::string text = TRY(read_file(path, max_text_file_bytes));
  // The reply carries the contents as text, so bytes that are not valid UTF-8 are refused and not
  // altered.
  if (!is_valid_utf8(text)) {
    return fail("not a text file");
  }
  return bridge::reply(text);
}

// Write grants come from save_text_file alone, so the page must have saved through the dialog once
// before it can write to that path again without one.
Reply FileAccess::write_text_file(const std::string& path, std::string_view content) const {
  if (!write_grants_.has(path)) {
    return fail("file access denied");
  }
  return bridge::reply(write_file(path, content));
}

Reply FileAccess::save_text_file(const json::Value& params) {
  // Decoded before the dialog opens, so that bad data fails before the user is asked for a name.
  const std::string content = TRY(content_to_save(params));
  const std::optional<Path> picked = platform_.pick_file(dialog_of(params, FileDialog::Mode::save));
  if (!picked) {
    return json::object("saved", false);
  }
  // The grant holds the repaired text for the page's later calls, while the write below uses the
  // path as the dialog gave it, so an unusual file name still reaches the right file. A failed
  // write leaves the grant in place.
  write_grants_.add(repair_utf8(picked->native()));
  TRY(write_file(*picked, content));
  // The user may have renamed the file in the dialog: the page names the one written.
  return json::object("saved", true, "name", repair_utf8(picked->filename().native()));
}

}  // namespace corvane::native
