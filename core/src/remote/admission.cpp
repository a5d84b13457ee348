/*
 * Takes one connection from its first message to its end. The hello must arrive in time, carry the
 * right secret and match the registry fingerprint; then a place among the engineers is reserved,
 * the accept is sent and the engineer is registered. From there one thread writes the outbox while
 * the calling thread reads requests and posts them as jobs, whose replies go back through the same
 * outbox. Whichever side stops first makes the other stop too, and the engineer is then removed.
 */
#include "remote/admission.h"

#include <condition_variable>

#include "base/crypto.h"
#include "base/json.h"
#include "base/text.h"
#include "base/thread.h"
#include "logging/log.h"
#include "remote/link_error.h"
#include "remote/registry_fingerprint.h"
#include "remote/request_gate.h"
#include "remote/wire/message.h"

namespace corvane::remote {
namespace {

constexpr logging::Target logger("gt7::remote");
constexpr std::string_view default_engineer_name = "Engineer";

// Requests of one engineer that are running; the reader waits for a free place before the next.
class RequestPlaces {
 public:
  // Blocks the reader while `max_engineer_requests` jobs are running. Nothing more is read from
  // the stream meanwhile, so a busy engineer is slowed down instead of piling up jobs.
  void take() {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [this] { return running_ < max_engineer_requests; });
    ++running_;
  }

  void give_back() {
    {
      const std::lock_guard lock(mutex_);
      --running_;
    }
    freed_.notify_one();
  }

 private:
  std::mutex mutex_;
  std::condition_variable freed_;
  size_t running_ = 0;
};

// A secret that is missing, is not a string or does not decode counts as a wrong one.
bool secret_matches(const json::Value& hello, const wire::Secret& secret) {
  const std::string* text = hello["secret"].as_string();
  if (!text) {
    return false;
  }
  const auto decoded = wire::decode_code(*text);
  return decoded && secrets_equal(*decoded, secret);
}

// Returns the reason to refuse, or nothing if the hello is good. The secret is checked before the
// registry, so a peer without the right code hears `bad_code` even if its version differs as well.
std::optional<LinkError> check_hello(const wire::Message& message, const wire::Secret& secret) {
  const auto hello = json::parse(message.payload);
  if (message.kind != static_cast<uint8_t>(wire::Kind::hello) || !hello || !hello->as_object() ||
      !secret_matches(*hello, secret)) {
    return LinkError::bad_code;
  }
  const std::string* registry = (*hello)["registry"].as_string();
  if (!registry || *registry != registry_fingerprint()) {
    return LinkError::version;
  }
  return std::nullopt;
}

std::string engineer_name(const json::Value& hello) {
  const std::string* name = hello["name"].as_string();
  return name ? std::string(first_chars(*name, max_name_chars))
              : std::string(default_engineer_name);
}

// Answers, lets the answer go out, and leaves the connection to whoever drops it.
void refuse(peer::Stream& stream, LinkError refusal, const Timing& timing) {
  const std::string payload =
      refusal == LinkError::version
          ? json::object("appVersion", wire::app_version, "reason", link_error(refusal)).text
          : json::object("reason", link_error(refusal)).text;
  // The result is ignored because the peer is refused either way. The pause after finish() gives
  // the answer time to go out before the caller closes or drops the connection.
  std::ignore = wire::write_message(stream, wire::frame_message(wire::Kind::refuse, payload),
                                    timing.deadline(timing.answer));
  stream.finish();
  timing.clock->pause(timing.refusal_linger);
}

// Gaps in a request are filled in rather than rejected here: a missing id becomes null, a missing
// method an empty name and missing params an empty object.
void answer_request(LinkContext& link, const json::Value& request, EngineerOutbox& outbox) {
  const json::Value* id = request.find("id");
  const std::string* method = request["method"].as_string();
  const json::Value* params = request.find("params");
  const bridge::Reply reply =
      answer_engineer_request(link, method ? std::string_view(*method) : std::string_view(),
                              params ? *params : json::Value(json::Object()));
  std::ignore = outbox.offer(engineer_reply(id ? *id : json::Value(), reply));
}

void serve_requests(LinkContext& link, peer::Stream& stream,
                    const std::shared_ptr<EngineerOutbox>& outbox) {
  const auto places = std::make_shared<RequestPlaces>();
  while (true) {
    // There is no deadline, since an engineer may stay silent for as long as it likes. The loop
    // ends when a read fails, which closing the connection brings about.
    auto message = wire::read_message(stream, wire::max_message, Instant::max());
    if (!message) {
      return;
    }
    if (message->kind != static_cast<uint8_t>(wire::Kind::request)) {
      continue;
    }
    // The place is taken here, before the job is posted, and given back by the job after its reply
    // was offered to the outbox. The job shares ownership of `places` and `outbox` because this
    // function can return while jobs are still running.
    places->take();
    link.post_request(
        [&link, outbox, places, request = json::parse(message->payload).value_or(json::Value())] {
          run_guarded("engineer request", [&] { answer_request(link, request, *outbox); });
          places->give_back();
        });
  }
}

}  // namespace

std::string engineer_reply(const json::Value& id, const bridge::Reply& reply) {
  std::string payload = reply ? json::object("id", id, "ok", true, "result", *reply).text
                              : json::object("error", reply.error(), "id", id, "ok", false).text;
  // The largest payload that passes is one byte below `max_message`. The error reply keeps the id,
  // so the engineer can still tell which request failed.
  if (payload.size() + 1 > wire::max_message) {
    payload = json::object("error", "the answer is too large to send", "id", id, "ok", false).text;
  }
  return wire::frame_message(wire::Kind::reply, payload);
}

// Takes a place if one is free and otherwise stays empty, which taken() reports; it does not wait.
AdmissionPlace::AdmissionPlace(std::shared_ptr<std::atomic<size_t>> taken_places) {
  size_t taken = taken_places->load();
  while (taken < admission_places) {
    // A failed exchange loads the current count into `taken`, and the limit is tested again. If
    // this thread read 2 and another made it 3, the next round starts from 3, so the count cannot
    // pass the limit.
    if (taken_places->compare_exchange_weak(taken, taken + 1)) {
      places_ = std::move(taken_places);
      return;
    }
  }
}

void AdmissionPlace::release() {
  if (places_) {
    places_->fetch_sub(1);
    // Dropping the pointer turns a second release, or the destructor after a release, into a
    // no-op.
    places_.reset();
  }
}

namespace {

struct Admitted {
  std::shared_ptr<peer::Stream> stream;
  std::string name;
};

// Reads the hello and answers it. An admitted engineer's place stays reserved until it is
// registered.
std::optional<Admitted> answer_hello(Admission& admission) {
  auto& [connection, share, place] = admission;
  const Timing& timing = share->link().timing();
  // One deadline covers both the opening of the stream and the hello, so a peer cannot gain time
  // by opening the stream late.
  const Instant hello_deadline = timing.deadline(timing.hello);
  auto accepted_stream = connection->accept_stream(hello_deadline);
  auto hello = accepted_stream
                   ? wire::read_message(**accepted_stream, wire::max_first_message, hello_deadline)
                   : Result<wire::Message>(fail("no stream"));
  if (!hello) {
    connection->close(wire::close_refused, wire::reason_no_hello);
    return std::nullopt;
  }
  const std::shared_ptr<peer::Stream> stream = std::move(*accepted_stream);
  std::optional<LinkError> refusal = check_hello(*hello, share->secret());
  if (!refusal) {
    // Reserving comes after the check, so a peer with a wrong code does not use up an engineer's
    // place.
    const Sharing::Place reserved = share->reserve_place(connection);
    if (reserved == Sharing::Place::stopped) {
      connection->close(wire::close_sharing_stopped, wire::reason_sharing_stopped);
      return std::nullopt;
    }
    if (reserved == Sharing::Place::full) {
      refusal = LinkError::full;
    }
  }
  if (refusal) {
    refuse(*stream, *refusal, timing);
    if (refusal == LinkError::bad_code) {
      connection->close(wire::close_refused, wire::reason_bad_code);
    }
    return std::nullopt;
  }
  // Given back only now that an engineer's place is reserved, so the connection is counted
  // throughout. A refused one keeps its admission place during the linger as well.
  place->release();

  const std::string accept =
      json::object("appVersion", wire::app_version, "driver", share->driver_name()).text;
  if (!wire::write_message(*stream, wire::frame_message(wire::Kind::accept, accept),
                           timing.deadline(timing.answer))) {
    // Without this the reservation would outlive an engineer that was never registered.
    share->give_up_place(*connection);
    return std::nullopt;
  }
  // check_hello has already parsed this payload as an object, so value() has a value here.
  return Admitted{.stream = stream, .name = engineer_name(json::parse(hello->payload).value())};
}

// Writes the outbox and answers requests until the connection ends.
void serve_engineer_stream(LinkContext& link, peer::Connection& connection,
                           const std::shared_ptr<peer::Stream>& stream,
                           const std::shared_ptr<ShareReach>& reach,
                           const Sharing::Registered& registered) {
  const std::shared_ptr<EngineerOutbox>& outbox = registered.outbox;
  {
    const Timing& timing = link.timing();
    Thread writer("gt7-remote", [&outbox, &registered, &reach, stream, &connection, &timing] {
      if (!outbox->write_to(*stream, reach->frames, registered.frames_seen, timing)) {
        // Stalled, or the link failed: the reader has to end as well.
        connection.close(wire::close_too_far_behind, wire::reason_too_far_behind);
      }
    });
    serve_requests(link, *stream, outbox);
    // Reading has ended, so the outbox is closed before the scope drops the writer, which refers
    // to locals of this function.
    outbox->close();
  }
  // An engineer that only finished its side of the stream is gone all the same.
  connection.close(wire::close_ordinary, "");
}

}  // namespace

void serve_engineer(Admission admission) {
  const auto admitted = answer_hello(admission);
  if (!admitted) {
    return;
  }
  Sharing& share = *admission.share;
  LinkContext& link = share.link();
  const uint64_t id = link.take_id();
  const auto registered = share.register_engineer(admission.connection, id, admitted->name);
  if (!registered) {
    return;
  }
  logger.info("engineer connected ({})", admitted->name);
  share.publish_engineers();
  // Sent after the registration, so that the engineer's outbox is in place when the engine's state
  // arrives.
  link.send_command(engine::RequestSnapshot{});

  serve_engineer_stream(link, *admission.connection, admitted->stream, share.reach(), *registered);

  // The list is published again after the removal, so that it no longer shows this engineer.
  share.remove_engineer(id);
  logger.info("engineer disconnected");
  share.publish_engineers();
}

}  // namespace corvane::remote
