/*
 * Switches the engine between telemetry sources and controls recording. A switch leaves the old
 * source, begins a new drive for the game, announces it and then puts the new source into
 * engine.source, where Idle with a message stands for a source that could not be opened. Addresses
 * and ports come from the driver as optional values, so they are checked here before a socket sees
 * them. Many handlers end with periodic_status, so that the outcome shows at once.
 */
#include "base/text.h"
#include "engine/commands/handlers.h"
#include "engine/frame_steps.h"
#include "engine/log.h"
#include "engine/sources/source_control.h"
#include "engine/status_step.h"
#include "games/catalog.h"

namespace corvane::engine {
namespace {

using games::GameId;

constexpr uint16_t lowest_port = 1024;
constexpr const char* demo_track_name = "DEMO Circuit";

// Blanks around the address are dropped; no text and text that does not parse both give an empty
// result.
std::optional<source::Ipv4Address> address_of(const std::optional<std::string>& text) {
  return text ? source::Ipv4Address::parse(trim(*text)) : std::nullopt;
}

std::optional<uint16_t> usable(std::optional<uint16_t> port) {
  // An empty optional compares less than any number, so a missing port fails this test just as one
  // below 1024 does.
  return port >= lowest_port ? port : std::nullopt;
}

// A requested port of 80 is passed over for the game's own port; a game that has none gets 0.
uint16_t port_or_default(std::optional<uint16_t> port, GameId game) {
  return usable(port).value_or(games::game_info(game).transport.port.value_or(0));
}

void switch_to(EngineState& engine, GameId game) {
  leave_source(engine);
  begin_drive(engine, game);
  announce_drive(engine);
}

void report_refusal(EngineState& engine, const std::string& message_key) {
  logger.warn("cannot open {}: {}", json::name_of(engine.drive.game), message_key);
  // Idle keeps the message key, so the status goes on showing the reason after the notice has
  // gone.
  engine.source = Idle{idle_status(message_key)};
  const bool needs_address = message_key == "conn.msg.pcIpRequired";
  engine.sink.notice(
      notice::Error{needs_address ? "error.pcIpRequired" : "error.gameOpen", message_key});
}

}  // namespace

void handle(EngineState& engine, const ConnectLive& command) {
  // The switch comes before the address check, so a bad address ends the old source too and leaves
  // the engine idle on GT7.
  switch_to(engine, GameId::gt7);
  engine.packet_mode = command.mode;
  const auto console = address_of(command.ip);
  if (console && console->is_unicast()) {
    start_live_source(engine, console);
  } else {
    engine.source = Idle{idle_status("conn.msg.ipRequired")};
    engine.sink.notice(notice::Error{"error.ipRequired"});
  }
}

void handle(EngineState& engine, const Disconnect&) {
  leave_source(engine);
  // Only the frame and its capability are blanked here; the drive itself is not replaced.
  engine.drive.blank_frame();
  periodic_status(engine);
}

void handle(EngineState& engine, const FindPlayStation&) {
  // A link that is already open searches by itself, which keeps the current drive and its session
  // going.
  if (auto* live = std::get_if<Gt7Live>(&engine.source)) {
    live->link.find_playstation(engine.now());
    return;
  }
  switch_to(engine, GameId::gt7);
  // No address means that the console has still to be found.
  start_live_source(engine, std::nullopt);
}

void handle(EngineState& engine, const StartDemo& command) {
  const GameId game = command.game.value_or(GameId::gt7);
  // These are the steps of switch_to written out, because the track name and the demo flag must be
  // set before the drive is announced.
  leave_source(engine);
  // A library without a folder, so that the demo's circuit never joins the driver's own.
  begin_drive(engine, game, {.new_track_name = demo_track_name});
  engine.drive.demo = true;
  announce_drive(engine);
  const DemoPace pace(engine.now());
  if (game == GameId::gt7) {
    const auto variant = command.packet.value_or(protocol::PacketVariant::c);
    engine.source = Gt7Demo{games::Gt7Demo(variant), pace};
  } else {
    engine.source = GameDemo{games::GameDemo(game), pace};
  }
}

void handle(EngineState& engine, const ConnectGame& command) {
  if (command.game == GameId::gt7) {
    // GT7 has its own way in, which takes no port from this command and keeps the packet mode
    // already in use.
    handle(engine, ConnectLive{command.ip, engine.packet_mode});
    return;
  }
  switch_to(engine, command.game);
  if (auto link = source::open_source(command.game, usable(command.port), address_of(command.ip))) {
    logger.info("game source open: {}", json::name_of(command.game));
    engine.source = GameLive{std::move(*link)};
  } else {
    report_refusal(engine, link.error());
  }
  periodic_status(engine);
}

// Until a game is found the driver is on the one chosen.
void handle(EngineState& engine, const DetectGame& command) {
  switch_to(engine, engine.chosen_game);
  engine.source =
      Detecting{source::start_detection(port_or_default(command.f1_port, GameId::f1),
                                        port_or_default(command.forza_port, GameId::forza))};
  periodic_status(engine);
}

void handle(EngineState& engine, const ChooseGame& command) {
  // The running source is left alone; the choice counts the next time detection starts.
  engine.chosen_game = command.game;
  periodic_status(engine);
}

void handle(EngineState& engine, const StartRecording&) {
  if (engine.is_live()) {
    start_recording(engine);
  } else {
    engine.sink.notice(notice::Error{"error.recordLiveOnly"});
  }
}

void handle(EngineState& engine, const StopRecording&) {
  engine.recording.stop();
}

void handle(EngineState& engine, const SetAutoRecord& command) {
  // Changes the setting only; a recording that is already running is neither stopped nor started
  // here.
  engine.config.auto_record = command.enabled;
}

}  // namespace corvane::engine
