/*
 * Exercises Heap on top of the simulated firmware pool: random traffic with fill patterns, the
 * reserve that serves essential requests once the pool fails, and the C library calls with their
 * error numbers. The fixture starts the heap with its reserve before the test body runs.
 */
#include "platform/runtime/heap.h"

#include <cerrno>
#include <random>

#include "tests/sim/fixture.h"

namespace {

using Need = Heap::Need;

class HeapTest : public sim::FirmwareTest {
 protected:
  static constexpr size_t kReserve = 8192;

  HeapTest() { EXPECT_TRUE(heap.Start(kReserve)); }

  // Taken before the constructor body calls Start, so the leak check covers the reserve as well.
  const size_t mark = machine.pool.Mark();
  Heap heap;
  int error = 0;
};

TEST_F(HeapTest, BlocksAreAlignedAndApartAndAllGoBackToThePool) {
  std::mt19937 random(1);
  std::vector<ByteSpan> blocks(200);
  const auto release = [this](ByteSpan block, uint8_t fill) {
    // An overlap with another block would have changed some of these bytes.
    EXPECT_THAT(sim::ToBytes(block), testing::Each(fill));
    EXPECT_EQ(heap.Free(block.data()), block.data() != nullptr);
  };
  for (int round = 0; round < 3000; ++round) {
    const uint8_t slot = random() % blocks.size();
    release(blocks[slot], slot);
    const size_t size = random() % 600;
    blocks[slot] = {static_cast<uint8_t*>(heap.Allocate(size, Need::Optional)), size};
    ASSERT_EQ(reinterpret_cast<uintptr_t>(blocks[slot].data()) % 16, 0U);
    std::fill(blocks[slot].begin(), blocks[slot].end(), slot);
  }
  EXPECT_LT(machine.pool.Mark() - mark, 600U) << "small blocks are recycled";

  for (size_t slot = 0; slot < blocks.size(); ++slot) release(blocks[slot], slot);
  heap.Stop();
  EXPECT_THAT(machine.pool.LeakedSince(mark), testing::IsEmpty());
}

TEST_F(HeapTest, OnlyEssentialBlocksComeFromTheReserveAndItIsReused) {
  machine.pool.FailAfter(0);
  for (const size_t size : {1, 512, 513, 3000}) {
    EXPECT_EQ(heap.Allocate(size, Need::Optional), nullptr);
    // A hundred rounds of 3000 bytes far exceed the 8192 in reserve, so they succeed only if freed
    // space is used again.
    for (int round = 0; round < 100; ++round) {
      void* block = heap.Allocate(size, Need::Essential);
      ASSERT_NE(block, nullptr) << size;
      std::memset(block, 0xEE, size);
      EXPECT_TRUE(heap.Free(block));
    }
  }
  EXPECT_EQ(heap.Allocate(kReserve, Need::Essential), nullptr);
  EXPECT_EQ(heap.Allocate(SIZE_MAX, Need::Essential), nullptr);
}

TEST_F(HeapTest, TheCLibraryCallsKeepContentsAndSetTheErrorNumber) {
  auto* text = static_cast<char*>(heap.Calloc(3, 4, error));
  std::memcpy(text, "kept", 4);
  text = static_cast<char*>(heap.Realloc(text, 5000, error));
  EXPECT_STREQ(text, "kept");
  EXPECT_EQ(error, 0);

  EXPECT_EQ(heap.Realloc(text, SIZE_MAX, error), nullptr);
  // Cleared here, so that the next ENOMEM must come from Calloc.
  EXPECT_EQ(std::exchange(error, 0), ENOMEM);
  EXPECT_STREQ(text, "kept");
  // The product wraps around to 2, so a plain multiplication would ask for a tiny block and
  // succeed.
  EXPECT_EQ(heap.Calloc(SIZE_MAX / 2 + 2, 2, error), nullptr);
  EXPECT_EQ(error, ENOMEM);
  EXPECT_EQ(heap.Malloc(0, error), nullptr);
  EXPECT_EQ(error, EINVAL);

  void* freed = heap.Malloc(8, error);
  EXPECT_TRUE(heap.Free(freed));
  EXPECT_FALSE(heap.Free(freed));
  EXPECT_EQ(heap.Realloc(freed, 16, error), nullptr);
  EXPECT_EQ(error, EFAULT);
}

}  // namespace
