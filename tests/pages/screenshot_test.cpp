#include "platform/runtime/byte_reader.h"
#include "tests/pages/setup_test.h"

namespace {

using namespace sim::key;

class Screenshot : public SetupTest {};

TEST_F(Screenshot, TheFileHoldsTheScreenBottomUpWithoutThePicker) {
  constexpr size_t kHeaderSize = 54;
  sim::Drive& usb = machine.AddUsbDrive();
  StartSetup();
  OpenForm("Boot");
  SelectRow("Fast Boot");
  const sim::Frame screen = machine.display.Capture();
  machine.Press(F12);
  EXPECT_TRUE(Shows("Please select the USB flash drive"));
  SaveScreenshot("picker");
  machine.rtc.Set({.Year = 2019, .Month = 8, .Day = 21, .Hour = 14, .Minute = 5, .Second = 9});
  machine.Press(Enter);
  EXPECT_TRUE(Shows("Image saved in fs0:\\190821140509.BMP"));
  SaveScreenshot("saved");
  machine.Press(Enter);
  EXPECT_EQ(Focused(), "Fast Boot");
  EXPECT_EQ(usb.OpenFiles(), 0u);

  const sim::Bytes file = usb.ReadFile(u"190821140509.BMP").value();
  ASSERT_EQ(file.size(), 3'145'782u);
  // The middle of the page, clear of the clock, the readings and the pointer.
  const sim::Area still{0, 100, 500, 600};
  ByteReader in(ByteView(file).subspan(kHeaderSize));
  sim::Frame saved = screen;
  for (size_t y = saved.height; y-- > 0;) {
    for (size_t x = 0; x < saved.width; ++x)
      saved.pixels[y * saved.width + x] = in.U32() & 0xFFFFFF;
  }
  EXPECT_EQ(saved.Crop(still).DifferenceFrom(screen.Crop(still)), sim::Area{});
}

TEST_F(Screenshot, FailuresAreReportedAndAQuestionUnderneathStillGetsItsAnswer) {
  StartSetup();
  machine.Press({F10, F12});
  EXPECT_TRUE(Shows("Please ensure that USB flash drive"));
  SaveScreenshot();
  machine.Press(Enter);

  sim::Drive& usb = machine.AddUsbDrive();
  const auto expectFailure = [&](std::string_view text) {
    machine.Press({F12, Enter});
    EXPECT_TRUE(Shows("Screen Capture Failed"));
    EXPECT_TRUE(Shows(text));
    EXPECT_THAT(usb.List(), testing::IsEmpty());
    machine.Press(Esc);
  };
  usb.writeProtected = true;
  expectFailure("is not supported");
  usb.writeProtected = false;
  usb.longestWrite = 4096;
  expectFailure("out of resources");
  usb.longestWrite = SIZE_MAX;
  usb.capacity = 1 << 20;
  expectFailure("out of resources");

  machine.Press(Enter);
  Wait();
  EXPECT_EQ(machine.State(), sim::RunState::Reset);
}

}  // namespace
