#include "platform/runtime/sha256.h"

#include <algorithm>
#include <bit>

#include "platform/runtime/buffer.h"

namespace {

using State = std::array<uint32_t, 8>;

constexpr size_t kBlockSize = 64;
constexpr size_t kLengthSize = 8;

// The fractions of the square roots of the first 8 primes, and of the cube roots of the first 64.
constexpr State kInitialState = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
constexpr std::array<uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

void Compress(State& state, const uint8_t* block) {
  using std::rotr;
  std::array<uint32_t, kRoundConstants.size()> w;
  for (size_t i = 0; i < 16; ++i, block += 4) {
    w[i] = uint32_t{block[0]} << 24 | block[1] << 16 | block[2] << 8 | block[3];
  }
  for (size_t i = 16; i < w.size(); ++i) {
    const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }

  State v = state;
  for (size_t i = 0; i < w.size(); ++i) {
    const auto [a, b, c, d, e, f, g, h] = v;
    const uint32_t t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) +
                        kRoundConstants[i] + w[i];
    const uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    v = {t1 + t2, a, b, c, d + t1, e, f, g};
  }
  for (size_t i = 0; i < state.size(); ++i) state[i] += v[i];
  WipeMemory(w.data(), sizeof(w));
}

}  // namespace

SHA256_DIGEST Sha256(std::span<const uint8_t> message) {
  const uint64_t bitCount = uint64_t{message.size()} * 8;
  State state = kInitialState;
  for (; message.size() >= kBlockSize; message = message.subspan(kBlockSize)) {
    Compress(state, message.data());
  }

  // The rest, a one bit, zeros and the length fill one or two more blocks.
  std::array<uint8_t, 2 * kBlockSize> tail{};
  std::ranges::copy(message, tail.begin());
  tail[message.size()] = 0x80;
  const size_t tailSize = message.size() + kLengthSize < kBlockSize ? kBlockSize : tail.size();
  for (size_t i = 0; i < kLengthSize; ++i) {
    tail[tailSize - 1 - i] = static_cast<uint8_t>(bitCount >> (8 * i));
  }
  for (size_t at = 0; at < tailSize; at += kBlockSize) Compress(state, &tail[at]);
  WipeMemory(tail.data(), tail.size());

  SHA256_DIGEST digest;
  for (size_t i = 0; i < digest.size(); ++i) {
    digest[i] = static_cast<uint8_t>(state[i / 4] >> (24 - 8 * (i % 4)));
  }
  return digest;
}
