/*
 * Turns one recognised phrase into at most one answer. The text is normalized and split, checked
 * for being addressed to the assistant, matched to an intent, applied to the state as an order,
 * and then answered from the frame and the lap memory. Each reply moves awake_until six seconds
 * on, which lets the next phrase come without the name; a rejected phrase leaves the state
 * untouched.
 */
#include "max/heard.h"

#include <algorithm>

#include "base/text.h"

namespace corvane::max {
namespace {

constexpr double awake_for_ms = 6000;
constexpr size_t wake_word_within = 2;
constexpr size_t awake_question_words_max = 10;

// The words of the question, or nothing when the phrase was not meant for the assistant.
struct Addressed {
  Words question;
  bool by_name = false;
};

std::optional<Addressed> addressed(const MaxState& state, Words words, double now_ms) {
  const size_t examined = std::min(words.size(), wake_word_within);
  for (size_t i = 0; i < examined; ++i) {
    if (is_wake_word(words[i])) {
      return Addressed{words.subspan(i + 1), true};
    }
  }
  // Both limits are exact: a phrase at awake_until itself is too late, and one of ten words still
  // passes.
  if (now_ms < state.awake_until && words.size() <= awake_question_words_max) {
    return Addressed{words, false};
  }
  return std::nullopt;
}

void apply(MaxState& state, const Question& question) {
  switch (question.intent) {
    case MaxIntent::RemindBox:
      if (question.number != 0) {
        state.box_reminder = question.number;
      }
      break;
    case MaxIntent::Quiet:
      state.quiet = true;
      break;
    case MaxIntent::Talk:
      state.quiet = false;
      break;
    case MaxIntent::Less:
      state.level_request = engineer::EngineerLevel::essential;
      break;
    case MaxIntent::More:
      // More also lifts quiet, while Less leaves it as it is.
      state.quiet = false;
      state.level_request = engineer::EngineerLevel::normal;
      break;
    default:
      break;
  }
}

}  // namespace

std::optional<MaxAnswer> on_heard(MaxState& state, std::string_view text, FrameValues frame,
                                  double now_ms, Standings standings, bool comments) {
  const std::string normalized = normalize_text(text);
  // These views, and the question cut from them, point into normalized, which must outlive them.
  const std::vector<std::string_view> words = split_words(normalized);
  const auto heard = addressed(state, words, now_ms);
  if (!heard) {
    return std::nullopt;
  }
  if (heard->by_name && heard->question.empty()) {
    state.awake_until = now_ms + awake_for_ms;
    return single_clip("radio:open");
  }
  const auto question = choose_intent(heard->question);
  if (!question) {
    if (!heard->by_name) {
      return std::nullopt;
    }
    state.awake_until = now_ms + awake_for_ms;
    return single_clip("f_didnt_get");
  }
  state.awake_until = now_ms + awake_for_ms;
  apply(state, *question);
  // Repeat returns before last_answer is written, so the stored answer stays the one being
  // repeated.
  if (question->intent == MaxIntent::Repeat) {
    return state.last_answer ? *state.last_answer : single_clip("f_nothing_repeat");
  }
  const MaxFacts facts = work_out_facts(state, frame, standings);
  MaxAnswer said = answer(question->intent, question->number, frame, standings, facts, comments);
  state.last_answer = said;
  return said;
}

}  // namespace corvane::max
