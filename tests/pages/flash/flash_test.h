// The whole machine with a flash chip, a USB drive and a good update file to put on it.
#pragma once

#include "board/flash/flash_driver.h"
#include "platform/protocols/board_item_control.h"
#include "platform/uefi/block_io.h"
#include "tests/pages/flash/update_file.h"
#include "tests/pages/setup_test.h"

class FlashTest : public SetupTest {
 protected:
  static constexpr size_t kLabelSize = 4096;

  FlashTest() {
    self_ = this;
    sim::TextBytes("ZELT FLASH CHIP\n").swap(chip_);
    chip_.resize(1 << 20);
    media_ = {.MediaPresent = true, .BlockSize = 512, .LastBlock = chip_.size() / 512 - 1};
    InstallProtocol(&blockIo_);
  }

  void SetSwitches(const BOARD_ITEM_CONTROL& switches) {
    machine.variables.Set(kBoardItemControlVariable, ZELT_BOARD_ITEM_CONTROL_VARIABLE_GUID,
                          sim::Pack(switches));
  }

  void OpenBriskFlash() {
    StartSetup();
    OpenForm("Tool", {"Zelt Brisk Flash"});
  }

  // Expects a message box with this text, and presses the button.
  void Answer(std::string_view text, std::string_view button) {
    ASSERT_TRUE(machine.RunUntil([text] { return bool(Shows(text)); })) << Shows(text).message();
    Click(button);
  }

  bool IsFlashed() const {
    return SameBytes(ByteView(chip_).subspan(kLabelSize, image.size()), image);
  }

  const sim::Bytes driver = machine.images.Register({board::FlashDriverEntry, true});
  const sim::Bytes image = update_file::FirmwareImage(driver);
  sim::Drive& usb = machine.AddUsbDrive();
  size_t writes = 0;
  size_t failingWrite = SIZE_MAX;

 private:
  static inline FlashTest* self_;
  sim::Bytes chip_;
  EFI_BLOCK_IO_MEDIA media_{};
  EFI_BLOCK_IO_PROTOCOL blockIo_{
      .Media = &media_,
      .ReadBlocks =
          [](auto*, uint32_t, uint64_t lba, size_t size, void* to) {
            std::memcpy(to, &self_->chip_[lba * 512], size);
            return EFI_SUCCESS;
          },
      .WriteBlocks =
          [](auto*, uint32_t, uint64_t lba, size_t size, const void* from) {
            gBS->Stall(1'000'000);
            if (++self_->writes == self_->failingWrite) return EFI_DEVICE_ERROR;
            std::memcpy(&self_->chip_[lba * 512], from, size);
            return EFI_SUCCESS;
          },
      .FlushBlocks = [](auto*) { return EFI_SUCCESS; }};
};
