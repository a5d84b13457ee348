/*
 * Walks a table that pairs a folder name with a function, and writes the named byte strings which
 * that function returns as files in that folder. The functions share one signature and one Sources
 * value: some need only demo generators or fixed text, some read the store or files of the data
 * folder, and two table rows read a capture. Those that need a file on the way put it in the
 * scratch folder, read it back and remove it. The first error ends the run, so targets later in
 * the table then get no seeds.
 */
#include <functional>

#include "appdata/layout.h"
#include "backup/archive/export.h"
#include "base/compression.h"
#include "base/encoding.h"
#include "commands.h"
#include "engine/storage/journal.h"
#include "games/ams2/layout.h"
#include "games/capture.h"
#include "games/demo/f1_stream.h"
#include "games/demo/game_demo.h"
#include "games/demo/gt7_demo.h"
#include "peer/address.h"
#include "peer/datagram.h"
#include "recorder/reader.h"
#include "recorder/sample_codec.h"
#include "recorder/writer.h"
#include "remote/wire/engineer_code.h"
#include "remote/wire/frame_codec.h"
#include "remote/wire/message.h"
#include "share/export.h"
#include "storage/history.h"
#include "storage/sample_blob.h"
#include "storage/sessions.h"
#include "storage/store.h"
#include "track/pack/registry.h"

// The first inputs of each fuzz target, a folder for each named as the target: made by the
// program's own writers, from a data folder that `corvane-devtools seed` filled and from the
// game captures where there are any, so that the fuzzers start from inputs that go deep.
namespace corvane::endurance {
namespace {

// The name becomes the file name in the target's folder, so it must be unique among the seeds of
// one target.
struct Seed {
  std::string name;
  Bytes bytes;
};
using Seeds = std::vector<Seed>;

struct Sources {
  Path data_dir;
  std::optional<Path> captures;
  // For files that a writer needs on the way.
  Path scratch;
};

// Together with the packet rate this makes 10 * 60 = 600 steps, which gt7 and f1 run through so
// that a seed shows a race under way and not only its first moment.
constexpr int demo_seconds = 10;
constexpr int packets_per_second = 60;
constexpr size_t captured_datagrams = 16;
constexpr size_t pack_tracks = 2;
// The limit handed to inflate_raw, 64 MiB or 67,108,864 bytes.
constexpr size_t max_inflated_bytes = size_t{64} * 1024 * 1024;

// Copies the text, so a seed owns its bytes and does not depend on the string it was made from.
Bytes bytes_of(std::string_view text) {
  const ByteView bytes = as_bytes(text);
  return {bytes.begin(), bytes.end()};
}

Seed text_seed(std::string name, std::string_view text) {
  return {std::move(name), bytes_of(text)};
}

// The form in which the game targets take a run of datagrams: each a u16 length, then its bytes.
Bytes as_stream(std::span<const Bytes> datagrams) {
  // The length goes in little-endian: a datagram of 300 bytes, 0x012C, is preceded by 2C 01. A UDP
  // payload is below 65,536 bytes, so its length fits the u16.
  Bytes stream;
  for (const Bytes& datagram : datagrams) {
    append_le(stream, static_cast<uint16_t>(datagram.size()));
    append(stream, datagram);
  }
  return stream;
}

Result<Seeds> gt7(const Sources&) {
  Seeds seeds;
  using enum protocol::PacketVariant;
  // Only the first entry spells out std::pair: it settles the element type of the list, and the
  // entries in bare braces are converted to it.
  for (const auto& [variant, name] : {std::pair{a, "a"}, {b, "b"}, {tilde, "tilde"}, {c, "c"}}) {
    games::Gt7Demo demo(variant);
    for (int packet = 0; packet < demo_seconds * packets_per_second; ++packet) {
      demo.next_packet();
    }
    const protocol::PacketBytes datagram = demo.next_datagram();
    seeds.push_back({name, {datagram.bytes().begin(), datagram.bytes().end()}});
  }
  return seeds;
}

// The first frame and the 602nd, since 600 are drawn and dropped in between. Each frame is a run
// of datagrams, so it goes through as_stream.
Result<Seeds> f1(const Sources&) {
  games::F1Stream stream(1);
  Seeds seeds = {{"start", as_stream(stream.next_frame())}};
  for (int frame = 0; frame < demo_seconds * packets_per_second; ++frame) {
    stream.next_frame();
  }
  seeds.push_back({"racing", as_stream(stream.next_frame())});
  return seeds;
}

// Says so when the captures are not there: only they hold these games' datagrams.
Result<Seeds> captured(const Sources& sources, std::string_view file) {
  // Without a captures folder this is the bare file name, which serves the message only. The test
  // of sources.captures below comes first, so that a file of that name in the working directory is
  // not taken for a capture.
  const Path path = sources.captures.value_or(Path()) / file;
  if (!sources.captures || !is_file(path)) {
    fmt::print("no capture at {}: its target starts from nothing\n", path.string());
    // A missing capture is no error: the target still gets its folder, with no file written to it,
    // and the run goes on.
    return Seeds();
  }
  std::vector<Bytes> datagrams;
  for (games::CapturedDatagram& datagram : TRY(games::read_capture(path))) {
    // Tested before the push, so at most the first 16 datagrams are kept; a shorter capture is
    // used whole.
    if (datagrams.size() == captured_datagrams) {
      break;
    }
    datagrams.push_back(std::move(datagram.bytes));
  }
  // Two stems take off two extensions: ac-monza-pit-exit.udp.gz becomes ac-monza-pit-exit.udp and
  // then ac-monza-pit-exit.
  return Seeds{{std::string(fs::path(file).stem().stem()), as_stream(datagrams)}};
}

// There is no capture of this game: one datagram of each kind, at the smallest size it may have.
Result<Seeds> ams2(const Sources&) {
  namespace layout = games::ams2;
  using enum layout::PacketType;
  std::vector<Bytes> datagrams;
  for (const auto& [type, size] : {std::pair{telemetry, layout::telemetry::min_size},
                                   {race, layout::race::min_size},
                                   {names, layout::names::min_size},
                                   {timings, layout::timings::min_size},
                                   {state, layout::state::min_size},
                                   {lap_times, layout::lap_times::min_size},
                                   {vehicles, layout::vehicles::min_size}}) {
    // Starts as zeros; only the type and the part number in the header are filled in.
    Bytes datagram(size);
    protocol::WireWriter(datagram).set(layout::header::type, type);
    protocol::WireWriter(datagram).set(layout::header::part, uint8_t{1});
    datagrams.push_back(std::move(datagram));
  }
  return Seeds{{"every-kind", as_stream(datagrams)}};
}

Result<Seeds> json_texts(const Sources&) {
  return Seeds{
      text_seed("record", R"({"name":"n","mode":"AUTO","values":[1.5,null,-0.0],)"
                          R"("commands":[{"type":"stop"},{"type":"inner","name":"i"},)"
                          R"({"type":"strict","port":80,"on":true}],)"
                          R"("event":{"t":"inner","d":{"name":"e","mode":"MANUAL"}},)"
                          R"("keyed":{"k":{"Strict":{"port":1}},"s":"Stop"},)"
                          R"("tuple":[3,2.5,"t\u00e9"],"note":"x"})"),
      text_seed("array", R"([{"name":"a","values":[1e300,2]},3,3.0,"\ud83c\udfc1",true,null])"),
  };
}

// Only the public half of the key pair is kept. A new pair is generated on each call, so the seeds
// built from this address differ from run to run.
peer::PeerAddress loopback_peer() {
  return {.key = peer::KeyPair::generate().public_key,
          .relay = "127.0.0.1:4433",
          .reachable = {peer::UdpAddress(0x7f000001, 4433), peer::UdpAddress(0x0a000002, 50000)}};
}

Result<Seeds> engineer_code(const Sources&) {
  remote::wire::Secret secret{};
  for (size_t i = 0; i < secret.size(); ++i) {
    // A fixed pattern in place of a random secret: 3, 20, 37 and so on. The cast keeps the low
    // eight bits, so an index of 15 would give 258 and be stored as 2.
    secret[i] = static_cast<uint8_t>(i * 17 + 3);
  }
  return Seeds{text_seed(
      "code", remote::wire::format_engineer_code(secret, peer::encode_address(loopback_peer())))};
}

Result<Seeds> peer_address(const Sources&) {
  return Seeds{text_seed("address", peer::encode_address(loopback_peer()))};
}

// One key pair and one cookie run through the hello, the cookie, the registration and the probe,
// so the messages fit together as one exchange would.
Result<Seeds> relay_datagram(const Sources&) {
  const peer::KeyPair keys = peer::KeyPair::generate();
  const peer::KeyPair other = peer::KeyPair::generate();
  const peer::Cookie cookie{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const Bytes inner = bytes_of("inner datagram");
  return Seeds{
      {"hello", peer::encode(peer::RelayHello{keys.public_key})},
      {"cookie", peer::encode(peer::RelayCookie{cookie})},
      {"register", peer::encode(peer::sign_registration(keys, cookie))},
      {"forward", peer::encode(peer::RelayForward{other.public_key, inner})},
      {"probe", peer::encode(peer::sign_probe(keys, other.public_key, cookie, false))},
      {"quic", peer::encode_quic(inner)},
  };
}

// A frame of every value, then one of the few that changed, as an engineer receives them.
Result<Seeds> remote_frame(const Sources&) {
  games::GameDemo demo(games::GameId::gt7);
  // One encoder serves both frames, because the second holds only changes and needs the memory of
  // the first. For the same reason they form one seed: the second could not be read alone.
  remote::wire::FrameEncoder encoder;
  std::string frames;
  for (uint64_t seq = 1; seq <= 2; ++seq) {
    const games::Sample sample = demo.next_sample();
    frames +=
        remote::wire::encode_frame(encoder, {.seq = seq, .t = 16.0 * seq, .cap = 4}, sample.values);
  }
  return Seeds{text_seed("full-then-change", frames)};
}

Result<Seeds> remote_message(const Sources&) {
  using remote::wire::Kind;
  return Seeds{text_seed(
      "hello-then-event",
      remote::wire::frame_message(Kind::hello, R"({"v":1,"app":"0.7.0"})") +
          remote::wire::frame_message(Kind::event, R"({"t":"meta","d":{"car":"GR.3"}})"))};
}

Result<Seeds> phrases(const Sources&) {
  // The last seed gives its length of 6 explicitly because the bytes contain zeros. Built from the
  // literal alone, the string would end at the first zero byte and be empty.
  return Seeds{
      text_seed("fuel", "max how much fuel do I need to finish"),
      text_seed("tyres", "max how many laps on these tyres"),
      text_seed("pit", "max quando parar no box"),
      text_seed("again", "max repete"),
      text_seed("pcm", to_base64(bytes_of(std::string("\x00\x10\xff\x7f\x00\x80", 6)))),
  };
}

Result<Seeds> recording(const Sources& sources) {
  const Path file = sources.scratch / "seed.gt7rec";
  auto writer = TRY(recorder::RecordingWriter::create(
      file, {.session_id = "seed", .car_name = "demo", .track_name = "demo"}));
  games::Gt7Demo demo(protocol::PacketVariant::c);
  for (int packet = 0; packet < packets_per_second; ++packet) {
    const protocol::PacketBytes plain = protocol::write_packet(demo.next_packet());
    // Packet record types follow one another from first_packet_type, in the order of the variants,
    // so the type must match the variant that the demo was made with.
    const auto type = static_cast<uint8_t>(recorder::first_packet_type +
                                           static_cast<int>(protocol::PacketVariant::c));
    // Multiplying before dividing keeps the times spread over the second: packets 1, 2 and 59 fall
    // at 16, 33 and 983 ms. Dividing first would give steps of 16 ms and put the last at 944.
    TRY(writer.write_record(static_cast<uint32_t>(packet * 1000 / packets_per_second), type,
                            plain.bytes()));
  }
  // The recording must be finished before it is read back, or the seed would not be a complete
  // file.
  TRY(std::move(writer).finish());
  const Bytes whole = bytes_of(TRY(read_file(file)));
  TRY(remove_file(file));

  // The records alone, as the stream holds them once inflated.
  ByteReader reader(whole);
  // The head is the magic, a u32 length and that many bytes of metadata. All three must be taken
  // in this order before rest() is the compressed stream.
  reader.take(recorder::recording_magic.size());
  const auto meta_bytes = reader.read_le<uint32_t>().value_or(0);
  reader.take(meta_bytes);
  const Bytes records = TRY(inflate_raw(reader.rest(), max_inflated_bytes));

  games::GameDemo f1(games::GameId::f1);
  return Seeds{{"gt7", whole},
               {"records", records},
               text_seed("f1-sample", recorder::encode_sample(f1.next_sample()))};
}

// The blobs of the first stored lap that has them, and what each holds once inflated.
Result<Seeds> lap_blob(const Sources& sources, std::string_view column) {
  storage::Store store = TRY(storage::open_in_data_dir(sources.data_dir));
  // A column name cannot be a bound parameter, so it is formatted into the statement, twice
  // through {0}. It comes from the target table below, not from the command line.
  const auto blob = TRY(store.find_value<Bytes>(
      fmt::format("SELECT {0} FROM stored_laps WHERE {0} IS NOT NULL LIMIT 1", column)));
  if (!blob) {
    // An error and not an empty seed list: it ends the whole run, so the data folder must hold
    // laps with both samples and a trace.
    return fail("the data folder holds no lap with a {} blob", column);
  }
  return Seeds{{"blob", *blob}, {"content", TRY(inflate_raw(*blob, max_inflated_bytes))}};
}

// A journal as a store that stopped taking writes leaves it: the session's track, a lap with its
// samples, its end, and the store's taking of the first.
Result<Seeds> journal(const Sources& sources) {
  storage::Store store = TRY(storage::open_in_data_dir(sources.data_dir));
  const auto samples = TRY(
      store.find_value<Bytes>("SELECT samples FROM stored_laps WHERE samples IS NOT NULL LIMIT 1"));
  engine::storage_msg::Lap lap{.id = "seed", .completed_ms = 1};
  // A store without samples still gives a journal seed, with a lap that has none.
  if (samples) {
    lap.samples.list = storage::decode_lap_samples(*samples);
  }
  engine::WriteQueue writes;
  // The order matters: the track is the oldest write, so it is the one that take_oldest takes
  // below.
  writes.emplace_back(engine::storage_msg::Track{.id = "seed", .name = "Demo"});
  writes.emplace_back(std::move(lap));
  writes.emplace_back(engine::storage_msg::End{.id = "seed"});
  const Path store_path = sources.scratch / "journal.db";
  // The journal is named after a store path, but no store is made there: the content lands in
  // journal.pending.json in the scratch folder.
  engine::Journal journal(store_path);
  TRY(journal.save(writes));
  TRY(journal.take_oldest());
  // Read after take_oldest, so that the seed includes what taking a write does to the file, and
  // before remove, which clears the scratch folder of it.
  const std::string content = TRY(read_file(with_extension(store_path, "pending.json")));
  TRY(journal.remove());
  return Seeds{text_seed("track-lap-end", content)};
}

Result<Seeds> session_file(const Sources& sources) {
  storage::Store store = TRY(storage::open_in_data_dir(sources.data_dir));
  const storage::SessionPage newest = TRY(storage::history::query_sessions(store, {.limit = 1}));
  if (newest.items.empty()) {
    return fail("the data folder holds no session");
  }
  return Seeds{
      text_seed("session", TRY(share::build_session_file(store, newest.items[0].id, "Driver")))};
}

// The exporter writes to a path, so the archive goes through a file that is removed once read.
Result<Seeds> backup_archive(const Sources& sources) {
  const Path file = sources.scratch / "seed.gt7backup";
  TRY(backup::export_archive(sources.data_dir, file, false));
  const std::string archive = TRY(read_file(file));
  TRY(remove_file(file));
  return Seeds{text_seed("archive", archive)};
}

// The tracks that seeding learned, and a little of the pack that the program carries.
Result<Seeds> tracks(const Sources& sources) {
  Seeds seeds;
  for (const Path& file : list_folder(appdata::tracks_dir(sources.data_dir, games::GameId::gt7))) {
    if (file.extension() == ".json") {
      seeds.push_back(text_seed(file.stem().string(), TRY(read_file(file))));
    }
  }
  if (auto pack = track::PackRegistry::shared().builtin_pack("gt7"); pack) {
    // The smaller of the two sizes, so that resize only ever shortens: a pack of one track keeps
    // one and is not filled up with an empty second. Without a built-in pack this seed is left
    // out.
    pack->tracks.resize(std::min(pack->tracks.size(), pack_tracks));
    seeds.push_back(text_seed("pack", json::write(*pack)));
  }
  return seeds;
}

struct Target {
  std::string_view name;
  std::function<Result<Seeds>(const Sources&)> seeds;
};

// The lambdas fix the second argument of captured and lap_blob, so that two targets can share one
// function and still fit the common signature.
const Target targets[] = {
    {"ac_fuzz", [](const Sources& s) { return captured(s, "ac-monza-pit-exit.udp.gz"); }},
    {"ams2_fuzz", ams2},
    {"backup_archive_fuzz", backup_archive},
    {"engineer_code_fuzz", engineer_code},
    {"f1_fuzz", f1},
    {"forza_fuzz", [](const Sources& s) { return captured(s, "forza-2023-barcelona.udp.gz"); }},
    {"gt7_fuzz", gt7},
    {"journal_fuzz", journal},
    {"json_fuzz", json_texts},
    {"peer_address_fuzz", peer_address},
    {"phrase_fuzz", phrases},
    {"recording_fuzz", recording},
    {"relay_datagram_fuzz", relay_datagram},
    {"remote_frame_fuzz", remote_frame},
    {"remote_message_fuzz", remote_message},
    {"sample_blob_fuzz", [](const Sources& s) { return lap_blob(s, "samples"); }},
    {"session_file_fuzz", session_file},
    {"trace_blob_fuzz", [](const Sources& s) { return lap_blob(s, "trace"); }},
    {"track_fuzz", tracks},
};

}  // namespace

Status write_fuzz_seeds(const Arguments& arguments) {
  const auto data_dir = arguments.option("--data-dir");
  const auto out = arguments.option("--out");
  if (!data_dir || !out) {
    return fail("--data-dir and --out are needed");
  }
  const auto captures = arguments.option("--captures");
  // The scratch folder is the output folder itself, so passing files lie beside the target folders
  // and not among the seeds of one.
  const Sources sources{.data_dir = *data_dir,
                        .captures = captures ? std::optional<Path>(*captures) : std::nullopt,
                        .scratch = *out};
  for (const Target& target : targets) {
    const Path folder = Path(*out) / target.name;
    // Comes before the target's function runs: once this folder exists so does its parent, where
    // the function may write its scratch file.
    TRY(create_folder(folder));
    const Seeds seeds = TRY(target.seeds(sources));
    // Nothing is cleared beforehand, so files that an earlier run left under other names stay in
    // the folder.
    for (const Seed& seed : seeds) {
      TRY(write_file(folder / seed.name, as_text(seed.bytes)));
    }
    fmt::print("{}: {} seeds\n", target.name, seeds.size());
  }
  return {};
}

}  // namespace corvane::endurance
