// The terminal key decoder on any bytes at any times. Keys always come out
// whole (an extended key's 0 never without its scan code), nothing stays
// pending once input ends or its wait has run out, and bytes that all
// arrive within the Esc wait decode the same whether they came in one read
// or in many.
//
// Input: operations. Byte k: k % 4 == 0 feeds the next k / 4 + 1 bytes,
// 1 lets k / 4 ms pass, 2 settles what is due, 3 takes every key ready.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "terminal/key_decoder.h"

using namespace bbsdir;

namespace {

// Takes every ready key; a 0 must have its scan code with it.
void take_keys(KeyDecoder& decoder, std::vector<std::uint8_t>& into) {
  while (auto key = decoder.next_key()) {
    into.push_back(*key);
    if (*key == 0) {
      const auto scan = decoder.next_key();
      FUZZ_CHECK(scan.has_value(), "an extended key's 0 came without its scan code");
      into.push_back(*scan);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KeyDecoder decoder;
  std::vector<std::uint8_t> keys;
  std::string fed;
  std::int64_t now = 1000;
  const std::int64_t start = now;
  std::size_t i = 0;
  while (i < size) {
    const std::uint8_t op = data[i++];
    switch (op % 4) {
      case 0: {
        const std::size_t n = std::min<std::size_t>(op / 4 + 1, size - i);
        const std::string_view bytes(reinterpret_cast<const char*>(data + i), n);
        decoder.feed(bytes, now);
        fed += bytes;
        i += n;
        break;
      }
      case 1:
        now += op / 4;
        break;
      case 2:
        decoder.advance(now);
        if (const auto deadline = decoder.deadline()) {
          FUZZ_CHECK(*deadline > now, "something due is still pending after advance");
        }
        break;
      default:
        take_keys(decoder, keys);
    }
    if (const auto deadline = decoder.deadline()) {
      FUZZ_CHECK(*deadline <= now + KeyDecoder::kEscapeWaitMs, "a wait longer than the Esc wait");
    }
  }
  decoder.finish();
  FUZZ_CHECK(!decoder.deadline().has_value(), "something pending after input ended");
  take_keys(decoder, keys);
  FUZZ_CHECK(keys.size() <= 2 * fed.size(), "more keys than the bytes can carry");

  if (now - start < KeyDecoder::kEscapeWaitMs) {
    KeyDecoder at_once;
    at_once.feed(fed, start);
    at_once.finish();
    std::vector<std::uint8_t> whole;
    take_keys(at_once, whole);
    FUZZ_CHECK(whole == keys, "bytes cut across reads within the wait decode differently");
  }
  return 0;
}
