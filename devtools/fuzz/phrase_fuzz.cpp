#include <cstdlib>
#include <set>
#include <string_view>

#include "max/heard.h"
#include "max/speech.h"
#include "max/vocabulary.h"
#include "normalized/frame.h"

namespace corvane::max {
namespace {

// Any text, heard twice so that the second is taken in the follow-up window, is answered with
// known clips only; and any pcm text decodes or fails without harm.
void try_as_phrase(std::string_view text) {
  static const std::set<std::string> known = [] {
    const std::vector<std::string> names = clip_vocabulary();
    std::set<std::string> set(names.begin(), names.end());
    set.insert("radio:open");
    return set;
  }();
  MaxState state;
  const normalized::NormalizedFrame frame = normalized::empty_frame();
  for (int time = 0; time < 2; ++time) {
    const auto said = on_heard(state, text, frame, time, {}, true);
    for (const std::string& clip : said ? said->clips : std::vector<std::string>{}) {
      if (!known.contains(clip)) {
        std::abort();
      }
    }
  }
  std::ignore = decode_pcm(text);
}

}  // namespace
}  // namespace corvane::max

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  corvane::max::try_as_phrase({reinterpret_cast<const char*>(data), size});
  return 0;
}
