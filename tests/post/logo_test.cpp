#include <numeric>

#include "engine/model/post_status.h"
#include "platform/protocols/board_item_control.h"
#include "platform/protocols/post_images.h"
#include "post/boot/boot_launch.h"
#include "post/console/console.h"
#include "post/flow/boot_flow.h"
#include "post/logo/bgrt.h"
#include "post/logo/draw_image.h"
#include "post/logo/post_screen.h"
#include "post/logo/scale_image.h"
#include "tests/post/post_test.h"

namespace {

using sim::Area;
using sim::Bytes;
using sim::Pack;

Bytes WhiteBmp(uint32_t width, uint32_t height) {
  const uint32_t size = width * height * 4;
  return Pack('B', 'M', 54 + size, 0, 54, 40, width, height, uint16_t{1}, uint16_t{32}, 0, size,
              Bytes(16), Bytes(size, 0xFF));
}

class LogoTest : public PostTest {
 protected:
  LogoTest() {
    machine.handles.Install(acpi_.Get());
    SetItemControl({});
    machine.volumes.tamper = [this](sim::FirmwareFile& file) {
      if (file.name == BOOT_LOGO_FILE_GUID) file.sections.front().data = logo_;
    };
  }

  void SetItemControl(const BOARD_ITEM_CONTROL& items) {
    machine.variables.Set(kBoardItemControlVariable, ZELT_BOARD_ITEM_CONTROL_VARIABLE_GUID,
                          sim::ToBytes(BytesOf(items)));
  }

  Area Drawn() {
    const sim::Frame screen = machine.display.Capture();
    return screen.DifferenceFrom(
        {screen.width, screen.height, std::vector<uint32_t>(screen.pixels.size())});
  }

  // The table that the operating system would find.
  ACPI_BOOT_GRAPHICS_TABLE Bgrt() {
    EXPECT_EQ(installed_.size(), 56u);
    EXPECT_EQ(std::accumulate(installed_.begin(), installed_.end(), 0) % 256, 0);
    return sim::Unpack<ACPI_BOOT_GRAPHICS_TABLE>(installed_);
  }

  void AddDisplayWithEdid(Bytes edid) {
    edid_ = std::move(edid);
    display_ = {static_cast<uint32_t>(edid_.size()), edid_.data()};
    machine.handles.Install(&display_,
                            machine.handles.With(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid).front());
  }

  Bytes logo_ = WhiteBmp(600, 300);
  Bytes installed_;

 private:
  EFI_STATUS Install(const void* table, size_t size, size_t* key) {
    EXPECT_TRUE(installed_.empty());
    installed_ = sim::ToBytes(table, size);
    *key = ++key_;
    return EFI_SUCCESS;
  }

  EFI_STATUS Uninstall(size_t key) {
    EXPECT_EQ(key, key_);
    installed_.clear();
    return EFI_SUCCESS;
  }

  size_t key_ = 0;
  sim::Interface<EFI_ACPI_TABLE_PROTOCOL> acpi_{
      {sim::kMethod<&LogoTest::Install>, sim::kMethod<&LogoTest::Uninstall>}, this};
  Bytes edid_;
  EFI_EDID_ACTIVE_PROTOCOL display_{};
};

TEST_F(LogoTest, NativeLogoIsScaledAndPublishedUntilTabIsPressed) {
  SetPostDisplay(PostDisplay::NativeLogo);
  SetTimeout(0xFFFF);
  PowerOn();
  EXPECT_EQ(Drawn(), (Area{307, 191, 409, 204}));
  const ACPI_BOOT_GRAPHICS_TABLE table = Bgrt();
  EXPECT_EQ(table.Status, 1);
  EXPECT_EQ(table.ImageOffsetX, 307u);
  EXPECT_EQ(table.ImageOffsetY, 191u);
  const ByteView bmp(reinterpret_cast<const uint8_t*>(table.ImageAddress), 54);
  EXPECT_EQ(sim::Unpack<uint32_t>(bmp, 2), 250'566u);
  EXPECT_EQ(sim::Unpack<uint16_t>(bmp, 28), 24);

  machine.Press(sim::key::Tab);
  EXPECT_EQ(Bgrt().Status, 0);
  EXPECT_EQ(gPostStatus, PostStatus::InPostFlow);
  EXPECT_EQ(Drawn().x, 192u);  // the POST image, at the corner of 80 by 25 cells
  EXPECT_LT(Drawn().y + Drawn().height, 146u + 76);

  gLogoStateProtocol.SetBootLogoNotDisplayed();
  EXPECT_EQ(Bgrt().Status, 0);
}

TEST_F(LogoTest, PlainLogoIsUnscaledAndNotPublished) {
  SetPostDisplay(PostDisplay::Logo);
  StartBoard();
  EXPECT_EQ(Drawn(), (Area{212, 234, 600, 300}));
  EXPECT_TRUE(installed_.empty());
}

TEST_F(LogoTest, LogoThatCannotBeDecodedIsLoggedAndPostGoesOn) {
  SetPostDisplay(PostDisplay::NativeLogo);
  logo_ = Pack(Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, Bytes(59));
  StartBoard();
  EXPECT_THAT(machine.hardware.debugLog,
              testing::HasSubstr("post: a picture of 67 bytes cannot be decoded (a PNG file"));
  EXPECT_EQ(Drawn(), Area{});
  EXPECT_TRUE(installed_.empty());
  EXPECT_EQ(gPostStatus, PostStatus::LogoScreen);

  Bytes compressed = WhiteBmp(4, 4);
  compressed[30] = 1;
  const Bytes progressive = {0xFF, 0xD8, 0xFF, 0xC2, 0, 2, 0xFF, 0xD9};
  for (const auto& [picture, reason] : {std::pair{compressed, "(a BMP file that is compressed"},
                                        {progressive, "(a JPEG file that is not baseline"},
                                        {Bytes{'G', 'I', 'F'}, "(neither a BMP nor a JPEG"}}) {
    machine.hardware.debugLog.clear();
    EXPECT_EQ(DrawImage(picture, Placement::TopLeft, 0, 0, false), EFI_UNSUPPORTED);
    EXPECT_THAT(machine.hardware.debugLog, testing::HasSubstr(reason));
  }
  machine.hardware.debugLog.clear();
  DrawImage(WhiteBmp(4, 4), Placement::TopLeft, 0, 0, false);
  EXPECT_EQ(machine.hardware.debugLog, "");
}

TEST_F(LogoTest, SetupHintStandsAboveTheBottomMargin) {
  SetPostDisplay(PostDisplay::Logo);
  SetItemControl({.showSetupHint = 1});
  StartBoard();
  EXPECT_NEAR(Drawn().y + Drawn().height, 768 - 60, EFI_GLYPH_HEIGHT);
}

TEST_F(LogoTest, PlainLogoThatIsTooLargeChangesTheMode) {
  SetPostDisplay(PostDisplay::Logo);
  logo_ = WhiteBmp(1200, 1000);
  StartBoard();
  EXPECT_EQ(GetScreenResolution(), (SCREEN_SIZE{1280, 1024}));
  EXPECT_EQ(Drawn(), (Area{40, 12, 1200, 1000}));
}

TEST_F(LogoTest, TableStaysDisplayedForAUefiSystemAndGoesForALegacyOne) {
  SetPostDisplay(PostDisplay::NativeLogo);
  AddProgram(1, "os", [this] {
    EXPECT_EQ(Bgrt().Status, 1);
    return EFI_SUCCESS;
  });
  PowerOn();
  EXPECT_EQ(Started(), (Names{"os", "setup"}));
  EXPECT_EQ(Bgrt().Status, 0);
  LaunchDevicePath(sim::MakePath({sim::MakeNode(PathNode::Bbs, Bytes(5))}), {}, false);
  EXPECT_TRUE(installed_.empty());
}

TEST_F(LogoTest, BadgeWidensThePublishedPicture) {
  static const Bytes kBadge = WhiteBmp(20, 2);
  EFI_OEM_BADGING_PROTOCOL badging{[](EFI_OEM_BADGING_PROTOCOL*, uint32_t instance, uint8_t** image,
                                      size_t* size, uint32_t* placement, size_t* x, size_t* y) {
    if (instance > 0) return EFI_NOT_FOUND;
    *image = Buffer::Copy(kBadge).Release();
    *size = kBadge.size();
    *placement = static_cast<uint32_t>(Placement::BottomLeft);
    *x = *y = 8;
    return EFI_SUCCESS;
  }};
  machine.handles.Install(&badging);
  SetPostDisplay(PostDisplay::NativeLogo);
  StartBoard();
  EXPECT_EQ(Drawn(), (Area{8, 191, 708, 569}));
  EXPECT_EQ(Bgrt().ImageOffsetX, 8u);
  EXPECT_EQ(Bgrt().ImageOffsetY, 191u);
}

// A driver that never runs out of badges: each a new one, or the same one again.
class EndlessBadges : sim::Pinned {
 public:
  explicit EndlessBadges(bool repeats) : repeats_(repeats) {}

  EFI_OEM_BADGING_PROTOCOL* Get() { return protocol_.Get(); }
  uint32_t Asked() const { return asked_; }

 private:
  // Only so that a POST which never stops asking ends the test.
  static constexpr uint32_t kGiveUpAfter = 1000;

  EFI_STATUS GetImage(uint32_t instance, uint8_t** image, size_t* size, uint32_t* placement,
                      size_t* x, size_t* y) {
    if (++asked_ > kGiveUpAfter) return EFI_NOT_FOUND;
    const uint32_t step = repeats_ ? 0 : instance % 8;
    const Bytes badge = WhiteBmp(4 + step, 2);
    *image = Buffer::Copy(badge).Release();
    *size = badge.size();
    *placement = static_cast<uint32_t>(Placement::BottomLeft);
    *x = 8 + 10 * step;
    *y = 8;
    return EFI_SUCCESS;
  }

  bool repeats_;
  uint32_t asked_ = 0;
  sim::Interface<EFI_OEM_BADGING_PROTOCOL> protocol_{{sim::kMethod<&EndlessBadges::GetImage>},
                                                     this};
};

TEST_F(LogoTest, DriverThatNeverRunsOutOfBadgesOnlyGetsAFewDrawn) {
  EndlessBadges fresh(false), repeated(true);
  machine.handles.Install(fresh.Get());
  machine.handles.Install(repeated.Get());
  SetPostDisplay(PostDisplay::NativeLogo);
  StartBoard();
  EXPECT_EQ(repeated.Asked(), 2u);
  EXPECT_GT(fresh.Asked(), 8u);
  EXPECT_LE(fresh.Asked(), 32u);
  // The logo and the eight different badges in a row at the bottom left.
  EXPECT_EQ(Drawn(), (Area{8, 191, 708, 569}));
  EXPECT_EQ(Bgrt().ImageOffsetX, 8u);
}

TEST_F(LogoTest, FullScreenPictureIsDrawnOnlyOnA4kScreen) {
  machine.volumes.Add({{ZELT_FULL_SCREEN_LOGO_FILE_GUID,
                        EFI_FV_FILETYPE_FREEFORM,
                        {{EFI_SECTION_RAW, WhiteBmp(400, 100)}}}});
  machine.display.OfferModes({{1024, 768}, {3840, 2160}});
  RefreshGraphicsOutput();
  ShowUhdPostLogo();
  EXPECT_EQ(Drawn(), Area{});
  SetClosestGraphicsMode({3840, 2160});
  ShowUhdPostLogo();
  EXPECT_EQ(Drawn(), (Area{1720, 2060, 400, 100}));
}

TEST_F(LogoTest, BoardImageFlowDrawsThePictureAndHandsOver) {
  static const Bytes kPicture = WhiteBmp(30, 20);
  BoardImageProtocol board{sim::kAnswer<EFI_ABORTED>, [](BoardImageProtocol*, const uint8_t** image,
                                                         size_t* size, size_t* x, size_t* y) {
                             *image = kPicture.data();
                             *size = kPicture.size();
                             *x = *y = 50;
                             return EFI_SUCCESS;
                           }};
  machine.handles.Install(&board);
  RefreshGraphicsOutput();
  StoreBootFlow(BootFlow::BoardImage);
  EXPECT_EQ(DispatchBootFlow(), EFI_ABORTED);
  EXPECT_EQ(Drawn(), (Area{50, 50, 30, 20}));
}

TEST_F(LogoTest, OddPicturesAndPlacesDrawOnlyWhatIsOnTheScreen) {
  RefreshGraphicsOutput();
  gLogoCount = 1;
  EXPECT_EQ(DrawImage(WhiteBmp(0, 0), Placement::TopCenter, 0, 0, true), EFI_SUCCESS);
  EXPECT_EQ(DrawImage(Bytes{'B'}, Placement::TopCenter, 0, 0, true), EFI_UNSUPPORTED);
  EXPECT_EQ(Drawn(), Area{});
  DrawImage(WhiteBmp(2000, 1), Placement::TopLeft, 0, 0, true);
  EXPECT_EQ(Drawn(), (Area{0, 0, 409, 1}));

  gLogoCount = 0;
  ClearGraphicsScreen();
  DrawImage(WhiteBmp(10, 10), Placement::TopLeft, 5000, -5000, false);
  DrawImage(WhiteBmp(10, 10), Placement::TopLeft, 1020, -3, false);
  EXPECT_EQ(Drawn(), (Area{1020, 0, 4, 7}));
}

// A search for the displays that is refused, for want of memory, does not lose the display: the
// logo is still erased, and setup, back from a boot, still finds the mode to set again.
TEST_F(LogoTest, ARefusedSearchForTheDisplaysKeepsTheOneKnown) {
  RefreshGraphicsOutput();
  DrawImage(WhiteBmp(10, 10), Placement::TopLeft, 0, 0, false);
  ASSERT_EQ(Drawn(), (Area{0, 0, 10, 10}));
  machine.handles.RefuseSearch(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid);
  RefreshGraphicsOutput();
  EXPECT_EQ(GetScreenResolution(), (SCREEN_SIZE{1024, 768}));
  EraseLogo();
  EXPECT_EQ(Drawn(), Area{});
}

TEST_F(LogoTest, NativeModeFollowsTheEdidAsFarAsItGoes) {
  Bytes edid(128);
  edid[24] = 0x02;
  edid[56] = 1920 % 256;
  edid[58] = 1920 / 256 << 4;
  edid[59] = 1080 % 256;
  edid[61] = 1080 / 256 << 4;
  machine.display.OfferModes({{800, 600}, {1280, 720}, {1024, 768}});
  AddDisplayWithEdid(edid);
  RefreshGraphicsOutput();

  SelectNativeGopMode();
  EXPECT_EQ(machine.display.Width(), 800u);
  SetPostDisplay(PostDisplay::NativeLogo);
  SelectNativeGopMode();
  EXPECT_EQ(machine.display.Width(), 1280u);
  LocateProtocol<EFI_EDID_ACTIVE_PROTOCOL>()->SizeOfEdid = 61;
  SelectNativeGopMode();
  EXPECT_EQ(machine.display.Width(), 1024u);
}

TEST(ScaleImageTest, InterpolatesAndRepeatsTheEdge) {
  const EFI_GRAPHICS_OUTPUT_BLT_PIXEL source[] = {{0, 200, 10, 1}, {100, 0, 10, 1}};
  std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> scaled(4, {0, 0, 0, 9});
  ScaleImageBilinear(source, 2, 1, scaled.data(), 0, 1);
  ScaleImageBilinear(source, 2, 1, scaled.data(), 4, 1);
  EXPECT_EQ(Pack(scaled), (Bytes{0, 200, 10, 9, 50, 100, 10, 9, 100, 0, 10, 9, 100, 0, 10, 9}));
}

}  // namespace
