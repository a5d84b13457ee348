/*
 * Turns what the drive knows into texts and keys: build_meta makes the text channels for the
 * interface, and build_context the keys and class of the session. For GT7 the car comes from its
 * code and the class from the last packet. For the other games both come from the meta texts, with
 * the standings as a second source for the class. A fact that is not known comes out as an empty
 * text or as nothing.
 */
#include "engine/identity.h"

#include "base/json.h"
#include "base/text.h"
#include "cars/cars.h"
#include "cars/makers.h"

namespace corvane::engine {
namespace {

namespace key = games::meta_key;

constexpr const char* manufacturer_key = "vehicle.manufacturer";
constexpr const char* category_key = "vehicle.category";
constexpr const char* ps_ip_key = "connection.psIp";

bool is_gt7(const Drive& drive) {
  return drive.game == games::GameId::gt7;
}

std::string_view meta_text(const Drive& drive, std::string_view name) {
  return games::find_meta(drive.meta, name).value_or("");
}

std::string_view either(std::string_view preferred, std::string_view fallback) {
  return preferred.empty() ? fallback : preferred;
}

// Empty when it is not known.
std::string vehicle_class(const Drive& drive) {
  if (is_gt7(drive)) {
    return category_code(drive).value_or("");
  }
  return std::string(either(trim(meta_text(drive, key::vehicle_class)),
                            trim(class_in_standings(drive.standings).value_or(""))));
}

// Part of stored keys: runs of hyphens stay as they are.
std::string class_slug(std::string_view name) {
  // Each character other than a letter a to z or a digit becomes one hyphen, after lowering: "GT3
  // Pro-Am" gives "gt3-pro-am", and "LMP2 (Am)" gives "lmp2--am-".
  std::string slug;
  for (const char32_t c : to_chars(to_ascii_lower(name))) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    slug += kept ? static_cast<char>(c) : '-';
  }
  return slug;
}

// The catalogue's id is the same on every driver's computer, so it comes before the library's own.
std::optional<std::string> library_key(const session::LiveSession& session) {
  if (!session.current_track) {
    return std::nullopt;
  }
  const auto* record = track::find_library_track(session.track_library, session.current_track->id);
  if (!record) {
    return std::nullopt;
  }
  return record->catalog_id.value_or(record->id);
}

MetaMap gt7_car_texts(const Drive& drive) {
  // A code of 0 or less stands for no car, and then the car's channels are left out rather than
  // sent empty.
  if (drive.car_code <= 0) {
    return {};
  }
  MetaMap meta{{std::string(key::car_name), car_name(drive)}};
  if (const auto car = cars::lookup(drive.car_code)) {
    meta[manufacturer_key] = car->maker;
  }
  return meta;
}

MetaMap game_texts(const Drive& drive) {
  MetaMap meta(drive.meta.begin(), drive.meta.end());
  // try_emplace keeps a maker that the game itself has sent; the one split from the car's name
  // only fills a gap.
  if (const auto car = cars::split_maker(car_name(drive))) {
    meta.try_emplace(manufacturer_key, car->maker);
  }
  return meta;
}

}  // namespace

std::string car_name(const Drive& drive) {
  return is_gt7(drive) ? cars::car_name(drive.car_code)
                       : std::string(meta_text(drive, key::car_name));
}

std::optional<std::string> category_code(const Drive& drive) {
  return drive.last_packet ? protocol::code_text(*drive.last_packet) : std::nullopt;
}

std::string track_name(const Drive& drive) {
  return std::string(
      either(meta_text(drive, key::track_name), session::track_display_name(drive.session)));
}

std::optional<std::vector<games::SetupItem>> car_setup(const Drive& drive) {
  auto items = json::read<std::vector<games::SetupItem>>(meta_text(drive, key::car_setup));
  return items ? std::optional(std::move(*items)) : std::nullopt;
}

games::SessionContext build_context(const Drive& drive) {
  // The car's id gives way to its name when it is empty, and so does the track's. car_name returns
  // a temporary string, which lasts until the end of this statement, so the view of it is good for
  // the call.
  games::SessionContext context = games::context_keys(
      drive.game, drive.car_code, either(meta_text(drive, key::car_id), car_name(drive)),
      either(meta_text(drive, key::track_id), meta_text(drive, key::track_name)),
      library_key(drive.session));
  // A type that is sent but not recognised becomes unknown.
  if (const auto type = games::find_meta(drive.meta, key::session_type)) {
    context.session_type =
        json::enum_named<games::SessionType>(*type).value_or(games::SessionType::unknown);
  }
  if (const std::string name = vehicle_class(drive); !name.empty()) {
    context.vehicle_class_name = name;
    context.vehicle_class_key =
        fmt::format("{}:class:{}", json::name_of(drive.game), class_slug(name));
  }
  return context;
}

MetaMap build_meta(const Drive& drive, const std::optional<std::string>& ps_ip) {
  MetaMap meta = is_gt7(drive) ? gt7_car_texts(drive) : game_texts(drive);
  // While GT7 has no car, its category is held back too. The other games need no car here, since
  // their class can come from the standings alone.
  const bool has_car = !is_gt7(drive) || drive.car_code > 0;
  if (const std::string name = vehicle_class(drive); has_car && !name.empty()) {
    meta.try_emplace(category_key, name);
  }
  // Assigned rather than emplaced: game_texts may have copied an empty track name from the game,
  // which the library's name must replace.
  meta[std::string(key::track_name)] = track_name(drive);
  if (ps_ip) {
    meta[ps_ip_key] = *ps_ip;
  }
  return meta;
}

}  // namespace corvane::engine
