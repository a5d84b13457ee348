/*
 * Builds a whole model file in memory, so that tests can run the real recogniser without a
 * download. Every part is appended to one buffer in the order of the file: header, filter table,
 * token texts, then the tensors of the encoder and the decoder. The reader has nothing but this
 * order and the written lengths to go by, so a value added, dropped or moved shifts everything
 * after it.
 */
#include "max/testing/tiny_model.h"

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace corvane::max::testing {
namespace {

// A tiny model in the recogniser's file format that answers " last lap" whatever it hears: each
// token of its answer has an axis of its own, and the decoder's MLP leads from one to the next.
// Attention and the audio are cut off by zero weights.
class TinyModel {
 public:
  static constexpr int32_t width = 32;
  static constexpr int32_t vocabulary = 51865;
  // Fewer than `vocabulary`: the tokens from 50257 on get an embedding but no text in the file.
  static constexpr int32_t text_tokens = 50257;
  static constexpr int32_t audio_context = 1500;
  static constexpr int32_t text_context = 448;
  static constexpr int32_t mels = 80;
  static constexpr int32_t last_token = 1000;
  static constexpr int32_t lap_token = 1001;
  // The recogniser looks the blank up by its text.
  static constexpr int32_t blank_token = 220;
  // Transcribe, time 0, the two words, a later time, the end.
  static constexpr std::array<int32_t, 6> chain{50359, 50364, last_token, lap_token, 50424, 50257};
  static constexpr float scale = 10;

  std::string write() {
    for (const int32_t value :
         {0x67676d6c, vocabulary, audio_context, width, 1, 1, text_context, width, 1, 1, mels, 1}) {
      put(value);
    }
    put(mels);
    put(int32_t{201});
    // The filters are 80 x 201 floats, 64320 zero bytes, so the sound is already lost before the
    // encoder.
    bytes_.append(static_cast<size_t>(mels) * 201 * sizeof(float), '\0');
    put(text_tokens);
    for (int32_t token = 0; token < text_tokens; ++token) {
      // Every other token gets a text of its own, such as "<7>", so none can be mistaken for the
      // blank or for a word of the answer.
      std::string text = fmt::format("<{}>", token);
      if (token == last_token) {
        text = " last";
      } else if (token == lap_token) {
        text = " lap";
      } else if (token == blank_token) {
        text = " ";
      }
      put(static_cast<int32_t>(text.size()));
      bytes_ += text;
    }
    encoder();
    decoder();
    // The buffer is moved out, so an object can write one model; tiny_model() makes a new one for
    // each call.
    return std::move(bytes_);
  }

 private:
  void put(int32_t value) { bytes_.append(reinterpret_cast<const char*>(&value), sizeof value); }

  // Dimensions innermost first; f16 or f32 values.
  void tensor(std::string_view name, std::vector<int32_t> dims, bool half,
              const std::vector<float>& values = {}) {
    size_t count = 1;
    for (const int32_t dim : dims) {
      count *= static_cast<size_t>(dim);
    }
    put(static_cast<int32_t>(dims.size()));
    put(static_cast<int32_t>(name.size()));
    put(half ? 1 : 0);
    for (const int32_t dim : dims) {
      put(dim);
    }
    bytes_ += name;
    for (size_t i = 0; i < count; ++i) {
      // Values that are not given become zero. An empty list therefore makes a tensor of zeros,
      // which is how attention and the encoder are silenced.
      const float value = i < values.size() ? values[i] : 0.0f;
      if (half) {
        const uint16_t bits = half_bits(value);
        bytes_.append(reinterpret_cast<const char*>(&bits), sizeof bits);
      } else {
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
      }
    }
  }

  // Exact for the few values used here.
  static uint16_t half_bits(float value) {
    // Zero has no exponent to convert: the shift of bias below would turn its field of 0 into
    // -112.
    if (value == 0) {
      return 0;
    }
    const auto bits = std::bit_cast<uint32_t>(value);
    const uint32_t sign = (bits >> 16) & 0x8000;
    // The exponent moves from bias 127 to bias 15 and the mantissa keeps its top 10 bits, without
    // rounding. For 10, which is 1.25 x 2^3, the exponent is 18 and the mantissa 256, giving
    // 0x4900.
    const int exponent = static_cast<int>((bits >> 23) & 0xff) - 127 + 15;
    const uint32_t mantissa = (bits >> 13) & 0x3ff;
    return static_cast<uint16_t>(sign | (static_cast<uint32_t>(exponent) << 10) | mantissa);
  }

  std::vector<float> ones() { return std::vector<float>(width, 1.0f); }

  // One transformer block; the decoder's also has cross attention. The norm weights are ones
  // because zeros would wipe out the signal that the MLP needs, while the zero attention weights
  // add nothing to it.
  void block(const std::string& prefix, bool cross, const std::vector<float>& mlp0,
             const std::vector<float>& mlp0_bias, const std::vector<float>& mlp2) {
    const int32_t hidden = 4 * width;
    tensor(prefix + "mlp_ln.weight", {width}, false, ones());
    tensor(prefix + "mlp_ln.bias", {width}, false);
    tensor(prefix + "mlp.0.weight", {width, hidden}, true, mlp0);
    tensor(prefix + "mlp.0.bias", {hidden}, false, mlp0_bias);
    tensor(prefix + "mlp.2.weight", {hidden, width}, true, mlp2);
    tensor(prefix + "mlp.2.bias", {width}, false);
    for (const std::string& attention : cross ? std::vector<std::string>{"attn", "cross_attn"}
                                              : std::vector<std::string>{"attn"}) {
      tensor(prefix + attention + "_ln.weight", {width}, false, ones());
      tensor(prefix + attention + "_ln.bias", {width}, false);
      tensor(prefix + attention + ".query.weight", {width, width}, true);
      tensor(prefix + attention + ".query.bias", {width}, false);
      tensor(prefix + attention + ".key.weight", {width, width}, true);
      tensor(prefix + attention + ".value.weight", {width, width}, true);
      tensor(prefix + attention + ".value.bias", {width}, false);
      tensor(prefix + attention + ".out.weight", {width, width}, true);
      tensor(prefix + attention + ".out.bias", {width}, false);
    }
  }

  void encoder() {
    tensor("encoder.positional_embedding", {width, audio_context}, false);
    tensor("encoder.conv1.weight", {3, mels, width}, true);
    tensor("encoder.conv1.bias", {1, width}, false);
    tensor("encoder.conv2.weight", {3, width, width}, true);
    tensor("encoder.conv2.bias", {1, width}, false);
    tensor("encoder.ln_post.weight", {width}, false, ones());
    tensor("encoder.ln_post.bias", {width}, false);
    block("encoder.blocks.0.", false, {}, {}, {});
  }

  // Each token of the chain is a vector with 10 on its own axis. After the layer norm over 32
  // values that axis holds about 5.6 and the others about -0.2. The bias of -1 leaves about 4.6 in
  // the token's hidden unit and pushes the rest below zero, where the activation nearly removes
  // them. Times 10, the next axis gains about 46 against the 10 still on the token's own, so the
  // next token wins.
  void decoder() {
    const int32_t hidden = 4 * width;
    std::vector<float> embedding(static_cast<size_t>(vocabulary) * width, 0.0f);
    std::vector<float> mlp0(static_cast<size_t>(hidden) * width, 0.0f);
    std::vector<float> mlp0_bias(static_cast<size_t>(hidden), 0.0f);
    std::vector<float> mlp2(static_cast<size_t>(width) * hidden, 0.0f);
    for (size_t axis = 0; axis < chain.size(); ++axis) {
      // The row of a token starts at token x width: " last" is token 1000 on axis 2, so element
      // 32002.
      embedding[static_cast<size_t>(chain[axis]) * width + axis] = scale;
      // The end token has no successor, so it gets no hidden unit.
      if (axis + 1 < chain.size()) {
        mlp0[axis * width + axis] = 1;
        mlp0_bias[axis] = -1;
        // Rows here are `hidden` long, one for each output axis: row axis + 1 reads hidden unit
        // `axis`.
        mlp2[(axis + 1) * hidden + axis] = scale;
      }
    }
    tensor("decoder.positional_embedding", {width, text_context}, false);
    // Half floats matter here: 51865 x 32 values take 3.3 MB, most of the file, and would take
    // twice that as f32.
    tensor("decoder.token_embedding.weight", {width, vocabulary}, true, embedding);
    tensor("decoder.ln.weight", {width}, false, ones());
    tensor("decoder.ln.bias", {width}, false);
    block("decoder.blocks.0.", true, mlp0, mlp0_bias, mlp2);
  }

  std::string bytes_;
};

}  // namespace

std::string tiny_model() {
  return TinyModel().write();
}

}  // namespace corvane::max::testing
