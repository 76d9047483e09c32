#include "board/flash/flash_driver.h"

#include "platform/protocols/firmware_capsule.h"
#include "platform/protocols/flash.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/services.h"
#include "tests/pages/flash/update_file.h"
#include "tests/sim/fixture.h"

namespace {

using namespace update_file;

class FlashDriverTest : public sim::FirmwareTest {
 protected:
  FlashDriverTest() {
    board::StartResidentFlashDriver();
    flash = LocateProtocol<FlashProtocol>();
  }

  // Every file lies in a block of its own size, so that a read beyond its end is caught.
  bool Validates(const void* handedOver) const {
    return flash->Validate(handedOver, nullptr, kFlashUpdateFlags) == 0;
  }

  const FlashProtocol* flash = nullptr;
  const Bytes image = FirmwareImage(Bytes(64, 1));
};

TEST_F(FlashDriverTest, ReadsNoFurtherThanTheCapsuleHeaderInFrontSays) {
  ASSERT_NE(flash, nullptr);
  Bytes longCapsule = Capsule(image);
  WriteAt(ByteSpan(longCapsule), offsetof(EFI_CAPSULE_HEADER, CapsuleImageSize),
          static_cast<uint32_t>(longCapsule.size() + 4096));
  const std::tuple<const char*, Bytes, bool> cases[] = {
      {"capsule", Capsule(image), true},
      {"bare", image, true},
      {"bare, claiming more", Overstated(image, 1 << 20), false},
      {"capsule, its image claiming more", Capsule(Overstated(image, 4096)), false},
      {"capsule claiming more", longCapsule, false},
  };
  for (const auto& [name, file, valid] : cases) {
    const CFlashHandover handover(file);
    ASSERT_FALSE(handover.empty()) << name;
    // The driver sees what setup read, no more and no less.
    EXPECT_TRUE(
        SameBytes(SkipCapsuleHeader(ReadHandedOverFile(handover.data())), SkipCapsuleHeader(file)))
        << name;
    EXPECT_EQ(Validates(handover.data()), valid) << name;
  }
  // Without a header in front, the size of what lies there is unknown.
  EXPECT_FALSE(Validates(image.data()));
}

}  // namespace
