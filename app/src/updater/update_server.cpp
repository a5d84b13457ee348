/*
 * Asks the update server for an offer, judges it and fetches the package it names, keeping network
 * failures apart from signature failures. A check parses the offer and verifies its signed comment
 * before handing it on; a download gathers the package in memory and releases it only after the
 * signature over its bytes holds. validate_update tests version and URL, which neither of those
 * calls does, so it is up to the caller to run it before downloading. Nothing is kept between
 * calls.
 */
#include "updater/update_server.h"

#include <cstdlib>

#include "base/build_settings.h"
#include "base/json.h"
#include "base/text.h"
#include "http/get.h"
#include "updater/minisign.h"
#include "updater/version.h"

namespace corvane::updater {
namespace {

// The limits are 1 MiB for an offer and 2 GiB for a package. The package limit is shifted as a
// 64-bit number because 2 << 30 does not fit a 32-bit int.
constexpr size_t max_offer_bytes = 1 << 20;
constexpr uint64_t max_package_bytes = uint64_t{2} << 30;
constexpr int no_content = 204;
constexpr std::string_view invalid_update = "Invalid beta update version or download URL";

Failure network(std::string message) {
  return {Failure::Kind::network, std::move(message)};
}

Failure signature(std::string message) {
  return {Failure::Kind::signature, std::move(message)};
}

std::string replace_placeholders(std::string text, const UpdaterSettings& settings) {
  text = replace_all(text, "{{target}}", settings.target);
  text = replace_all(text, "{{arch}}", settings.arch);
  return replace_all(text, "{{current_version}}", settings.version);
}

// The server must be reached privately, except on this computer.
bool is_usable_server(std::string_view server) {
  // The colon belongs to each loopback prefix: a longer host name that begins with localhost does
  // not match, and neither does a loopback address without a port.
  return server.starts_with("https://") || server.starts_with("http://127.0.0.1:") ||
         server.starts_with("http://[::1]:") || server.starts_with("http://localhost:");
}

// Works on the offer alone, so a bad one is refused before any package is fetched. Every error on
// the way, an unreadable public key included, is reported as a signature failure.
Attempt<void> check_signature_comment(const UpdaterSettings& settings, const Offer& offer) {
  const auto key = minisign::read_public_key(settings.public_key);
  if (!key) {
    return tl::unexpected(signature(key.error()));
  }
  const auto parsed = minisign::read_signature(offer.signature);
  if (!parsed) {
    return tl::unexpected(signature(parsed.error()));
  }
  const auto comment = minisign::verified_comment(*parsed, *key);
  if (!comment) {
    return tl::unexpected(signature(comment.error()));
  }
  // Ties the version to the signature. Without this step, an old package with its genuine
  // signature could be offered under a higher version number.
  if (const Status named = minisign::check_signed_version(*comment, offer.version); !named) {
    return tl::unexpected(signature(named.error()));
  }
  return {};
}

}  // namespace

UpdaterSettings build_updater_settings() {
  UpdaterSettings settings{
      .version = std::string(build::version),
      .server = std::string(build::update_server),
      .public_key = std::string(build::update_public_key),
  };
  // The AppImage runtime sets this variable to the path of the image file.
  if (const char* const appimage = std::getenv("APPIMAGE")) {
    settings.appimage = Path(appimage);
  }
  return settings;
}

Result<Offer> read_offer(std::string_view text) {
  const json::Value offer = TRY(json::parse(text));
  const auto* const version = offer["version"].as_string();
  const auto* const url = offer["url"].as_string();
  const auto* const signature = offer["signature"].as_string();
  const json::Value& notes = offer["notes"];
  // Notes may be null, but notes of another type, such as a number, refuse the whole offer instead
  // of being dropped.
  if (!version || !url || !signature || !(notes.is_null() || notes.as_string())) {
    return fail("the update server's answer is not an update offer");
  }
  return Offer{
      .version = *version,
      .notes = notes.as_string() ? std::optional(*notes.as_string()) : std::nullopt,
      .url = *url,
      .signature = *signature,
  };
}

Attempt<std::optional<Offer>> check_for_update(const UpdaterSettings& settings) {
  if (settings.server.empty() || settings.public_key.empty()) {
    return tl::unexpected(network("this build has no update server"));
  }
  if (!is_usable_server(settings.server)) {
    return tl::unexpected(network("the update server must be reached over https"));
  }
  // With the default target and arch and a running version of 0.7.0, the path ends in
  // beta/linux/x86_64/0.7.0.
  const std::string url = replace_placeholders(
      settings.server + "/api/updates/beta/{{target}}/{{arch}}/{{current_version}}", settings);
  int status = 0;
  std::string body;
  const Status fetched = http::get(
      {.url = url, .headers = {"Accept: application/json"}, .timeout = settings.check_timeout},
      [&](const http::Head& head) -> Status {
        // The status is only recorded here, because 204 is a good answer with an outcome of its
        // own below.
        status = head.status;
        return {};
      },
      [&](ByteView piece) -> Status {
        // Tested before appending, so the body never grows past the limit.
        if (body.size() + piece.size() > max_offer_bytes) {
          return fail("the update server's answer is too large");
        }
        body.append(as_text(piece));
        return {};
      });
  if (!fetched) {
    return tl::unexpected(network(fetched.error()));
  }
  // Has to come before read_offer, since a 204 answer has no body to parse.
  if (status == no_content) {
    return std::nullopt;
  }
  if (status < 200 || status > 299) {
    return tl::unexpected(network(fmt::format("Update check failed with status: {}", status)));
  }
  auto offer = read_offer(body);
  if (!offer) {
    return tl::unexpected(network(offer.error()));
  }
  const auto offered = parse_version(offer->version);
  const auto running = parse_version(settings.version);
  // Only an equal version ends the check here, before its signature is looked at. An older one
  // goes on and is left for validate_update to refuse. Build metadata counts too: 0.8.0+1 is not
  // equal to 0.8.0.
  if (offered && running && compare(*offered, *running) == 0) {
    return std::nullopt;
  }
  TRY(check_signature_comment(settings, *offer));
  return std::move(*offer);
}

// A version that cannot be parsed fails with the parser's own message, every other refusal with
// one fixed text. With 0.7.0 running, 0.8.0 can pass, while 0.7.0, 0.8.0-beta and 1.0.0 are
// refused.
Status validate_update(const UpdaterSettings& settings, const Offer& offer) {
  const Version offered = TRY(parse_version(offer.version));
  const Version running = TRY(parse_version(settings.version));
  const std::string expected_url = fmt::format("{}/api/downloads/v{}/Corvane_{}_amd64.AppImage",
                                               settings.server, offer.version, offer.version);
  const bool is_beta = offered.major == 0 && offered.pre_release.empty() && offered.build.empty();
  if (!is_beta || running.major != 0 || compare(offered, running) <= 0 ||
      !is_usable_server(settings.server) || offer.url != expected_url) {
    return fail(std::string(invalid_update));
  }
  return {};
}

Attempt<Package> download_package(
    const UpdaterSettings& settings, const Offer& offer,
    const std::function<void(uint64_t bytes, std::optional<uint64_t> total)>& on_chunk) {
  std::string package;
  std::optional<uint64_t> total;
  const Status fetched = http::get(
      {.url = offer.url, .timeout = settings.download_timeout},
      [&](const http::Head& head) -> Status {
        if (head.status < 200 || head.status > 299) {
          return fail("Download request failed with status: {}", head.status);
        }
        // Refuses an announced length over the limit before any of the body is kept. The count in
        // the piece handler holds the limit when the announcement is too small.
        if (head.content_length > max_package_bytes) {
          return fail("the update package is too large");
        }
        total = head.content_length;
        return {};
      },
      [&](ByteView piece) -> Status {
        if (package.size() + piece.size() > max_package_bytes) {
          return fail("the update package is too large");
        }
        package.append(as_text(piece));
        on_chunk(piece.size(), total);
        return {};
      });
  if (!fetched) {
    return tl::unexpected(network(fetched.error()));
  }
  // The signature covers the whole file, so it can be checked only after the last piece; on
  // failure the bytes are dropped with this function's locals.
  TRY(check_package(settings, offer, package));
  return std::make_shared<const std::string>(std::move(package));
}

Attempt<void> check_package(const UpdaterSettings& settings, const Offer& offer,
                            std::string_view package) {
  TRY(check_signature_comment(settings, offer));
  // Both results are dereferenced untested below. That relies on check_signature_comment having
  // just read the same two texts successfully, so it must stay first.
  const auto key = minisign::read_public_key(settings.public_key);
  const auto parsed = minisign::read_signature(offer.signature);
  if (const Status verified = minisign::verify(as_bytes(package), *parsed, *key); !verified) {
    return tl::unexpected(signature(verified.error()));
  }
  return {};
}

}  // namespace corvane::updater
