// Run by the build: generate-channels CHANNELS_JSON SLOTS_HEADER TABLE_SOURCE

#include <cstdio>

#include "base/file.h"
#include "base/text.h"
#include "normalized/channel_def.h"

namespace corvane::normalized {
namespace {

// "motion.gLateral" becomes "motion_g_lateral".
std::string constant_name(std::string_view id) {
  // Each capital gets an underscore before it, but a digit does not: "transmission.gearRatio1"
  // becomes "transmission_gear_ratio1". Ids such as "a.bC" and "a.b.c" would both become "a_b_c",
  // and the header would then define one constant twice and not compile.
  std::string name;
  for (const char letter : replace_all(id, ".", "_")) {
    if (letter >= 'A' && letter <= 'Z') {
      name += '_';
    }
    name += letter;
  }
  return to_ascii_lower(name);
}

// UTF-8 passes as it is; octal escapes keep the compiler from reading on into the next character.
std::string literal(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // `char` may be signed. Without the cast the bytes of a UTF-8 sequence, 0x80 and up, could be
    // negative, pass the test for control characters and be escaped.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      // An octal escape ends after three digits, so the padding matters: a newline before a "7" is
      // written as \0127 and reads back as the same two characters.
      out += fmt::format("\\{:03o}", byte);
    } else {
      out += c;
    }
  }
  return out + '"';
}

// An absent text and an empty one stay distinct: the first gives the bare word, the second a pair
// of quotes.
std::string optional_literal(const std::optional<std::string>& text) {
  return text ? literal(*text) : "std::nullopt";
}

// The shortest text that reads back as the same double, as a double.
std::string number(const std::optional<double>& value) {
  if (!value) {
    return "std::nullopt";
  }
  std::string text = fmt::format("{}", *value);
  // 7200 is printed as "7200" and becomes "7200.0"; "0.5" and "1e+20" are double literals already.
  if (text.find_first_of(".e") == std::string::npos) {
    text += ".0";
  }
  return text;
}

// Writes the value by number, as in `ChannelKind{3}` for a time. The table is compiled against the
// same enum declarations, so no list of enumerator names has to be kept here.
template <typename E>
std::string enumerator(std::string_view type, E value) {
  return fmt::format("{}{{{}}}", type, static_cast<int>(value));
}

// Writes one element of the table with designated initialisers. C++ wants them in the order in
// which `ChannelDef` declares its members, so a new or moved member must have its line at the same
// place here, and its argument at the matching place below. Doubled braces print as single ones.
std::string entry(const ChannelDef& channel) {
  std::vector<std::string> labels;
  for (const std::string& label : channel.enum_labels) {
    labels.push_back(literal(label));
  }
  return fmt::format(
      "    {{.id = {},\n"
      "     .label = {},\n"
      "     .label_pt = {},\n"
      "     .category = {},\n"
      "     .unit = {},\n"
      "     .provenance = {},\n"
      "     .required_packet = {},\n"
      "     .kind = {},\n"
      "     .verification = {},\n"
      "     .description = {},\n"
      "     .formula = {},\n"
      "     .enum_labels = {{{}}},\n"
      "     .min = {},\n"
      "     .max = {},\n"
      "     .smoothable = {},\n"
      "     .games = {}}},\n",
      literal(channel.id), literal(channel.label), literal(channel.label_pt),
      literal(channel.category), literal(channel.unit),
      enumerator("Provenance", channel.provenance),
      enumerator("RequiredPacket", channel.required_packet),
      enumerator("ChannelKind", channel.kind), enumerator("Verification", channel.verification),
      literal(channel.description), optional_literal(channel.formula), join(labels, ", "),
      number(channel.min), number(channel.max), channel.smoothable, literal(channel.games));
}

// The number of each constant is the channel's position in the list. `table_source` walks the same
// list, which is what makes a slot constant a valid index into the table.
std::string slots_header(const std::vector<ChannelDef>& channels) {
  std::string constants;
  for (size_t slot = 0; slot < channels.size(); ++slot) {
    constants +=
        fmt::format("inline constexpr size_t {} = {};\n", constant_name(channels[slot].id), slot);
  }
  return fmt::format(R"(// Generated from data/channels.json.
#pragma once

#include <cstddef>

namespace corvane::normalized {{
inline constexpr size_t channel_count = {};
}}

namespace corvane::slot {{
{}}}
)",
                     channels.size(), constants);
}

// The array takes its length from `channel_count` in the generated header, so header and table
// have to come from the same catalogue. With more entries than that count the table does not
// compile.
std::string table_source(const std::vector<ChannelDef>& channels) {
  std::string entries;
  for (const ChannelDef& channel : channels) {
    entries += entry(channel);
  }
  return fmt::format(R"(// Generated from data/channels.json.
#include "normalized/channels.h"

namespace corvane::normalized {{

std::span<const ChannelDef> channels() {{
  // Built on first use, so that no other static initialiser meets it unmade.
  static const ChannelDef table[channel_count] = {{
{}  }};
  return table;
}}

}}  // namespace corvane::normalized
)",
                     entries);
}

// Both outputs come from one reading of the file. A failed read or parse returns before anything
// is written, and a failed header leaves the table unwritten.
Status generate(const Path& source, const Path& header, const Path& table) {
  const auto channels = TRY(read_channel_file(TRY(read_file(source))));
  TRY(write_file(header, slots_header(channels)));
  return write_file(table, table_source(channels));
}

}  // namespace
}  // namespace corvane::normalized

// `argc` counts the program's name too, hence 4 for three paths. A failure prints its text and
// returns 1, so that the build can stop.
int main(int argc, char** argv) {
  const corvane::Status status =
      argc == 4 ? corvane::normalized::generate(argv[1], argv[2], argv[3])
                : corvane::fail("usage: generate-channels JSON SLOTS_HEADER TABLE_SOURCE");
  if (!status) {
    fmt::print(stderr, "{}\n", status.error());
  }
  return status ? 0 : 1;
}
