/*
 * Checks the on-screen keypad, which draws through a redirected graphics output into a picture on
 * setup's page. One test works it as a user does, by clicks, drags and typing, and reads pixels to
 * see where it stands. The other wraps two of the keypad protocol's functions to get hold of that
 * output, then draws to it directly and compares what happens with an unchanged and a changed
 * size.
 */
#include "pages/model/node_widgets.h"
#include "pages/model/page_display.h"
#include "platform/protocols/blt_redirect.h"
#include "platform/uefi/services.h"
#include "tests/pages/setup_test.h"

namespace {

constexpr char kField[] = "Shutdown Temperature (°C)";
// Colours as 0xRRGGBB, the form in which pixels are read back.
constexpr uint32_t kKey = 0x38404A;
constexpr uint32_t kLitKey = 0xF2B700;

class RedirectedDrawing : public SetupTest {
 protected:
  bool IsKeypadShown() { return LocateProtocol<BltRedirectProtocol>()->Active; }
};

TEST_F(RedirectedDrawing, TheKeypadComesWithAClickedFieldTakesThePointerAndCanBeMoved) {
  StartSetup("screen-keypad");
  OpenForm("Advanced", {"CPU Configuration"});
  SelectRow(kField);
  Click(GetFocusedNode());
  ASSERT_TRUE(IsKeypadShown());
  EXPECT_EQ(machine.display.PixelAt(360, 630), kKey);

  // Moves the keypad by 100 left and 100 up, so the key seen at (360, 630) is looked for at (260,
  // 530) below.
  machine.Drag(400, 617, 300, 517);
  EXPECT_NE(machine.display.PixelAt(360, 630), kKey);

  // A press on a key must not commit the half-typed number, which is out of range.
  machine.Press(sim::key::Backspace, 3);
  machine.Type(u"8");
  machine.Click(370, 545);
  SaveScreenshot();
  EXPECT_EQ(machine.display.PixelAt(352, 525), kLitKey);
  EXPECT_EQ(machine.display.PixelAt(260, 530), kKey);

  // The 5 joins the 8 that survived the key press, and the return commits 85 and closes the
  // keypad.
  machine.Type(u"5\r");
  EXPECT_EQ(RowValue(kField), "85");
  EXPECT_FALSE(IsKeypadShown());
  EXPECT_NE(machine.display.PixelAt(352, 525), kLitKey);
}

TEST_F(RedirectedDrawing, ADrawingOfANewSizeStartsFromNothingAndRedrawsThePage) {
  StartSetup("screen-keypad");
  BltRedirectProtocol* keypad = LocateProtocol<BltRedirectProtocol>();
  // Static, since lambdas that serve as plain function pointers cannot capture.
  static EFI_GRAPHICS_OUTPUT_PROTOCOL* output = nullptr;
  static uint32_t addedRows = 0;
  static const auto registerBlt = keypad->RegisterBlt;
  static const auto getSize = keypad->GetSize;
  keypad->RegisterBlt = [](BltRedirectProtocol* self, EFI_GRAPHICS_OUTPUT_PROTOCOL* to, bool on) {
    output = on ? to : nullptr;
    return registerBlt(self, to, on);
  };
  keypad->GetSize = [](BltRedirectProtocol* self, uint32_t* width, uint32_t* height) {
    const EFI_STATUS status = getSize(self, width, height);
    *height += addedRows;
    return status;
  };
  // The wrappers must be in place before the field is clicked, because the output is caught when
  // the keypad registers it.
  OpenForm("Advanced", {"CPU Configuration"});
  SelectRow(kField);
  Click(GetFocusedNode());
  ASSERT_TRUE(IsKeypadShown());
  ASSERT_NE(output, nullptr);
  uint32_t x = 0, y = 0;
  keypad->GetPosition(keypad, 0, &y, &x);
  const auto isImage = [](const GUI_NODE& node) { return node.kind == WidgetKind::Picture; };
  GUI_NODE* image = FindNodeIf(gCurrentPageNode.Get(), isImage);
  ASSERT_NE(image, nullptr);
  // Starts from no pending refresh, so that a raised level later comes from the drawing.
  ASSERT_EQ(image->refreshLevel, RefreshLevel::None);

  // The same size keeps the rest of the content.
  constexpr size_t kBlock = 8;
  // Blue, green, red, reserved: the same colour as kLitKey.
  std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> lit(kBlock * kBlock, {0x00, 0xB7, 0xF2, 0});
  // Lights a block of a key and returns what stands beside it afterwards.
  const auto lightKey = [&] {
    EXPECT_EQ(
        output->Blt(output, lit.data(), EfiBltBufferToVideo, 0, 0, x + 4, y + 4, kBlock, kBlock, 0),
        EFI_SUCCESS);
    // Read before settling, while the request made by the drawing can still be seen.
    const RefreshLevel level = image->refreshLevel;
    machine.Settle();
    EXPECT_EQ(machine.display.PixelAt(x + 5, y + 5), kLitKey);
    // The block covers offsets 4 to 11, so offset 20 lies outside it.
    return std::pair{level, machine.display.PixelAt(x + 20, y + 20)};
  };
  EXPECT_EQ(lightKey(), std::pair(RefreshLevel::None, kKey));

  // The next drawing finds the picture 16 rows taller. The block is lit again, but the key colour
  // beside it is gone and reads 0.
  addedRows = 16;
  const auto [level, beside] = lightKey();
  EXPECT_GE(level, RefreshLevel::State);
  EXPECT_EQ(beside, 0u);
}

}  // namespace
