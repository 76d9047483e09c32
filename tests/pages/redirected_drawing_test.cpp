#include "pages/model/node_widgets.h"
#include "platform/protocols/blt_redirect.h"
#include "platform/uefi/services.h"
#include "tests/pages/setup_test.h"

namespace {

constexpr char kField[] = "Shutdown Temperature (°C)";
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

  machine.Drag(400, 617, 300, 517);
  EXPECT_NE(machine.display.PixelAt(360, 630), kKey);

  // A press on a key must not commit the half-typed number, which is out of range.
  machine.Press(sim::key::Backspace, 3);
  machine.Type(u"8");
  machine.Click(370, 545);
  SaveScreenshot();
  EXPECT_EQ(machine.display.PixelAt(352, 525), kLitKey);
  EXPECT_EQ(machine.display.PixelAt(260, 530), kKey);

  machine.Type(u"5\r");
  EXPECT_EQ(RowValue(kField), "85");
  EXPECT_FALSE(IsKeypadShown());
  EXPECT_NE(machine.display.PixelAt(352, 525), kLitKey);
}

}  // namespace
