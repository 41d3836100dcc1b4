// Terminal bytes through the key decoder. The input's front is the byte
// stream, its back says how it is cut into reads and how much time passes
// between them. Checked: every key is a key text (one byte, a zero
// character and a scan code, or one printable character beyond ASCII in
// UTF-8); no read yields more keys than bytes; cutting
// the stream into reads that come at once changes nothing; and after
// Expire at its deadline nothing waits any more.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/cp437.h"
#include "platform/key_decoder.h"

namespace {

using kompendium::KeyDecoder;

struct Read {
  std::string bytes;
  int gap_ms;
};

void Drain(KeyDecoder& decoder, std::vector<std::string>& keys) {
  while (decoder.HasKey()) {
    std::string key = decoder.TakeKey();
    if (key.size() > 1 && key[0] != '\0') {
      const kompendium::Utf8Step step = kompendium::DecodeUtf8(key);
      FUZZ_CHECK(step.status == kompendium::Utf8Step::Status::kComplete &&
                 step.length == key.size() && step.code_point >= 0xA0);
    } else {
      FUZZ_CHECK(key.size() == 1 || (key.size() == 2 && key[0] == '\0'));
    }
    keys.push_back(std::move(key));
  }
  FUZZ_CHECK(decoder.TakeKey().empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  std::vector<Read> reads;
  std::string stream;
  while (in.remaining_bytes() > 0) {
    const size_t length = in.ConsumeIntegralInRange<size_t>(1, 16);
    const int gap_ms = in.ConsumeIntegralInRange<int>(0, 120);
    std::string bytes = in.ConsumeBytesAsString(length);
    stream += bytes;
    reads.push_back({std::move(bytes), gap_ms});
  }

  // All at once, and cut into reads that arrive together: the same keys.
  const double start_s = 100.0;
  std::vector<std::string> whole;
  {
    KeyDecoder decoder;
    decoder.Feed(stream, start_s);
    Drain(decoder, whole);
    decoder.Expire(start_s + 1);
    FUZZ_CHECK(!decoder.deadline_s());
    Drain(decoder, whole);
  }
  FUZZ_CHECK(whole.size() <= stream.size());
  {
    KeyDecoder decoder;
    std::vector<std::string> cut;
    for (const Read& r : reads) {
      decoder.Feed(r.bytes, start_s);
      Drain(decoder, cut);
    }
    decoder.Expire(start_s + 1);
    Drain(decoder, cut);
    FUZZ_CHECK(cut == whole);
  }

  // With time between the reads, as the terminal loop drives it.
  {
    KeyDecoder decoder;
    std::vector<std::string> keys;
    double now_s = start_s;
    for (const Read& r : reads) {
      now_s += r.gap_ms / 1000.0;
      if (const auto deadline = decoder.deadline_s()) {
        if (*deadline <= now_s) {
          decoder.Expire(now_s);
          FUZZ_CHECK(!decoder.deadline_s());
        }
      }
      decoder.Feed(r.bytes, now_s);
      Drain(decoder, keys);
    }
    decoder.Expire(now_s + 1);
    FUZZ_CHECK(!decoder.deadline_s());
    Drain(decoder, keys);
    FUZZ_CHECK(keys.size() <= stream.size());
  }
  return 0;
}
