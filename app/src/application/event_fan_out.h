#pragma once

#include <functional>

#include "engine/events.h"
#include "engine/frame_slot.h"
#include "overlay/server.h"
#include "remote/service.h"
#include "shell/subscriber_registry.h"

namespace corvane::application {

// The engine's outlet. An event is written as JSON once and that text goes to every receiver;
// a frame is only copied into the mailbox, for the frame emitter to send on. While the user follows
// another driver, the windows show that driver's session alone, and the engine's output goes
// nowhere, the voice channel included.
class EventFanOut final : public engine::EventSink {
 public:
  // Everything handed in must outlive the engine.
  // `engineer_voice` also speaks each engineer call-out in the Discord voice channel.
  EventFanOut(shell::SubscriberRegistry& windows, engine::FrameSlot& frames,
              overlay::OverlayServer& overlay_pages, remote::RemoteService& engineers,
              std::function<void(const engine::EngineerCallout&)> engineer_voice = {})
      : windows_(windows),
        frames_(frames),
        overlay_pages_(overlay_pages),
        engineers_(engineers),
        engineer_voice_(std::move(engineer_voice)) {}

  void frame(const engine::TelemetryFrame& frame) override;
  void session(const session::SessionSnapshot& session) override;
  void meta(const engine::MetaMap& meta) override;
  void status(const source::EngineStatus& status) override;
  void notice(const engine::Notice& notice) override;
  void tracks(std::span<const engine::TrackListItem> tracks) override;
  void standings(std::span<const games::CarStanding> standings) override;
  void engineer(const engine::EngineerCallout& callout) override;

 private:
  // False while following: then nobody hears the event.
  bool emit_event(const std::string& event);

  shell::SubscriberRegistry& windows_;
  engine::FrameSlot& frames_;
  overlay::OverlayServer& overlay_pages_;
  remote::RemoteService& engineers_;
  const std::function<void(const engine::EngineerCallout&)> engineer_voice_;
};

}  // namespace corvane::application
