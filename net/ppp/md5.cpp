#include "net/ppp/md5.h"

#include <bit>

#include "platform/runtime/byte_reader.h"

namespace {

constexpr size_t kBlockSize = 64;
constexpr size_t kStepsPerRound = 16;

using MD5_STATE = std::array<uint32_t, 4>;

// The fractional parts of |sin(1)| to |sin(64)|.
constexpr uint32_t kSines[] = {
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE, 0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE, 0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA, 0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED, 0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C, 0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05, 0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039, 0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1, 0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391};

// Each round walks through the block's words with a stride of its own.
struct MD5_ROUND {
  uint32_t (*mix)(uint32_t x, uint32_t y, uint32_t z);
  uint8_t firstWord;
  uint8_t stride;
  uint8_t rotations[4];
};

constexpr MD5_ROUND kRounds[] = {
    {[](uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }, 0, 1, {7, 12, 17, 22}},
    {[](uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }, 1, 5, {5, 9, 14, 20}},
    {[](uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }, 5, 3, {4, 11, 16, 23}},
    {[](uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }, 0, 7, {6, 10, 15, 21}},
};

void Md5Transform(MD5_STATE& state, ByteView block) {
  MD5_STATE work = state;
  for (size_t step = 0; step < std::size(kSines); ++step) {
    const MD5_ROUND& round = kRounds[step / kStepsPerRound];
    const size_t word = (round.firstWord + step * round.stride) % kStepsPerRound;
    const auto [a, b, c, d] = work;
    const uint32_t sum =
        a + round.mix(b, c, d) + ReadAt<uint32_t>(block, word * sizeof(uint32_t)) + kSines[step];
    work = {d, b + std::rotl(sum, round.rotations[step % 4]), b, c};
  }
  for (size_t index = 0; index < state.size(); ++index) state[index] += work[index];
}

}  // namespace

MD5_DIGEST Md5Hash(ByteView message) {
  MD5_STATE state{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
  const uint64_t bitCount = uint64_t{message.size()} * 8;
  for (; message.size() >= kBlockSize; message = message.subspan(kBlockSize)) {
    Md5Transform(state, message);
  }

  // The rest, a single one bit, and the length at the end of the last block.
  std::array<uint8_t, 2 * kBlockSize> tail{};
  tail[CopyBytes(tail, message)] = 0x80;
  const size_t end = message.size() + sizeof(bitCount) < kBlockSize ? kBlockSize : tail.size();
  WriteAt(tail, end - sizeof(bitCount), bitCount);
  for (size_t start = 0; start < end; start += kBlockSize) {
    Md5Transform(state, ByteView(tail).subspan(start));
  }
  WipeMemory(tail.data(), tail.size());
  return std::bit_cast<MD5_DIGEST>(state);
}
