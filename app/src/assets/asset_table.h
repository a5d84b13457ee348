#pragma once

#include <optional>
#include <string_view>
#include <unordered_map>

#include "base/bytes.h"
#include "base/result.h"

namespace corvane::assets {

struct AssetReply {
  Bytes bytes;
  std::string_view content_type;

  // Such a reply is sent with a content-security policy.
  bool is_html() const { return content_type == "text/html"; }
};

// The files of the interface. They stay compressed, and every look-up expands its own copy, so any
// number of threads may read at once.
class AssetTable {
 public:
  // `blob` comes from pack_assets() and must outlive the table.
  explicit AssetTable(ByteView blob);

  // By exact key, as in "/index.html".
  std::optional<Bytes> get(std::string_view key) const;

  // Answers the path of a URL. A path that names no file gets the page itself.
  Result<AssetReply> resolve_asset(std::string_view path) const;

  // The file that a relative path such as "assets/index-1.js" names, byte for byte: no decoding
  // and no page in place of a missing file. For browsers outside the program, which are told "not
  // found" rather than handed the page under another file's name.
  std::optional<AssetReply> file(std::string_view path) const;

  // The MP3 of a clip such as "en/max/pc81"; nothing for a missing clip or an unsafe name.
  std::optional<Bytes> voice_clip(std::string_view name) const;

  // The scripts' digests as sources of a content-security policy.
  std::string_view script_digests() const { return script_digests_; }

 private:
  struct Entry {
    size_t size;
    ByteView stream;
  };

  std::string_view script_digests_;
  std::unordered_map<std::string_view, Entry> entries_;
};

// The interface that was built into this program. Defined by the target corvane_page.
const AssetTable& embedded_page();

}  // namespace corvane::assets
