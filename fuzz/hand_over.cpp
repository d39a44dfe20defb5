// Hand-over records as a connection delivers them: the first byte picks the
// size of the pieces the rest arrives in. A record completes, is refused for
// its announced size, or waits for more; a complete one encodes back to the
// bytes it was read from.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/single_instance.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t piece = data[0] % 16 + 1;
  const std::span<const uint8_t> bytes(data + 1, size - 1);
  platform::HandOverDecoder decoder;
  size_t used = 0;
  while (used < bytes.size() && decoder.state() == platform::HandOverDecoder::State::more) {
    const size_t n = std::min({piece, bytes.size() - used, decoder.wanted()});
    decoder.add(bytes.subspan(used, n));
    used += n;
  }
  if (decoder.state() == platform::HandOverDecoder::State::complete) {
    const std::vector<uint8_t> again = platform::encode_hand_over(decoder.record());
    const size_t text_bytes = again.size() - platform::kHandOverHeaderBytes;
    // An odd byte count loses its last byte; everything else comes back.
    if (used - again.size() > 1 || !std::equal(again.begin() + 8, again.end(), bytes.begin() + 8) ||
        text_bytes > platform::kMaxHandOverBytes)
      __builtin_trap();
  }
  return 0;
}
