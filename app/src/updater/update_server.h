#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/result.h"
#include "updater/settings.h"

// The update server's side of an update: whether there is a newer program, and the program itself.
// The offer format is described in docs/updates.md.
namespace corvane::updater {

struct Offer {
  std::string version;
  std::optional<std::string> notes;
  std::string url;
  // The text of the package's minisign signature file.
  std::string signature;
};

// Why a check or a download failed. A signature failure means that the server offered something
// that this build's key does not vouch for.
struct Failure {
  enum class Kind { network, signature };
  Kind kind = Kind::network;
  std::string message;

  operator std::string() const { return message; }
};

template <typename T>
using Attempt = Result<T, Failure>;

// The whole downloaded file, shared between whoever holds it.
using Package = std::shared_ptr<const std::string>;

// The text of an offer: a JSON object with `version`, `url`, `signature` and optional `notes`.
Result<Offer> read_offer(std::string_view text);

// Asks the server for an update of the running version. An answer of 204, or an offer of the
// running version itself, means that there is none. The signature's trusted comment must hold and
// name the offered version.
Attempt<std::optional<Offer>> check_for_update(const UpdaterSettings& settings);

// Only a newer release of the 0.x line, whose package lies at its one address on the update
// server, may be installed. Fails with the text the user is shown.
Status validate_update(const UpdaterSettings& settings, const Offer& offer);

// `on_chunk` gets the size of every piece received and the size that the server announced. The
// package is handed over only once its signature holds.
Attempt<Package> download_package(
    const UpdaterSettings& settings, const Offer& offer,
    const std::function<void(uint64_t bytes, std::optional<uint64_t> total)>& on_chunk);

// Checks the package's signature for the offered version.
Attempt<void> check_package(const UpdaterSettings& settings, const Offer& offer,
                            std::string_view package);

}  // namespace corvane::updater
