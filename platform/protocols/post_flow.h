// How other drivers take part in the power-on flow.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/protocols/boot_flow.h"
#include "platform/uefi/types.h"

// Protocol events, in the order of their occurrence.
inline constexpr EFI_GUID UVO_POST_FLOW_START_EVENT_GUID =
    "FEF8E123-4A35-404C-9495-DCCE763711EF"_guid;
inline constexpr EFI_GUID UVO_KEY_WAIT_START_EVENT_GUID =
    "1CBFC9B6-7F1E-4E9E-801F-FBCE4D92A76D"_guid;
inline constexpr EFI_GUID UVO_KEY_WAIT_END_EVENT_GUID = "CAD40D6E-C871-4398-910D-2D74EE94711A"_guid;
inline constexpr EFI_GUID UVO_SETUP_ENTER_EVENT_GUID = "71202EEE-5F53-40D9-AB3D-9E0C26D96657"_guid;
inline constexpr EFI_GUID UVO_SETUP_EXIT_EVENT_GUID = "03CCB061-CDA8-4C45-9609-ECDBCFD9E239"_guid;
inline constexpr EFI_GUID UVO_FIRST_BOOT_RETURN_EVENT_GUID =
    "C48D651C-9D0E-4CE7-AD39-EDD1AB836B30"_guid;
inline constexpr EFI_GUID UVO_SHELL_FALLBACK_EVENT_GUID =
    "06449BC5-4494-4F8C-8773-1D2464C0E7EC"_guid;

// The firmware-volume file that some boot flows launch when nothing else boots.
inline constexpr EFI_GUID SHELL_APPLICATION_FILE_GUID = "C57AD6B7-0515-40A8-9D21-551652854E37"_guid;

// `EnterBriskUpdate`, one byte: 1 opens setup for the firmware update.
inline constexpr EFI_GUID ZELT_BRISK_UPDATE_VARIABLE_GUID =
    "96569704-FCF8-4D11-9972-95C0E1FF65B7"_guid;

// `BbsPopupCalled` has this value once the boot menu has been used.
inline constexpr EFI_GUID UVO_BBS_POPUP_VARIABLE_GUID = "B540A530-6978-4DA7-91CB-7207D764D262"_guid;
inline constexpr uint32_t kBbsPopupCalled = 0x55AA55AA;

// Installed by the setup driver, for drivers that keep POST waiting.
struct PostHotKeyProtocol {
  static constexpr EFI_GUID kGuid = "42544F90-B0C2-42F2-884D-2769AE6599C5"_guid;

  // EFI_NOT_READY while no key has asked for setup or chosen a boot flow.
  EFI_STATUS (*PollPostHotKeys)(BOOLEAN* setupRequested, BootFlow* bootFlow);
  void (*StopHotKeyTimer)();
  void (*FreezeHddSecurity)();
};

// Installed by a driver that has hot keys of its own.
struct HotKeyPollProtocol {
  static constexpr EFI_GUID kGuid = "C7D5F90C-142D-4378-9CEA-50999C883913"_guid;

  void* reserved;
  EFI_STATUS (*Poll)(HotKeyPollProtocol* self, size_t mode);
};

// `CMOSfailflag`.
inline constexpr EFI_GUID CMOS_FAIL_FLAG_VARIABLE_GUID =
    "C89DC9C7-5105-472C-A743-B1621E142B41"_guid;
struct CMOS_FAIL_FLAG {
  uint8_t reserved;
  uint8_t failed;  // 1 until the user has been told
};

// What the board found wrong in this POST. Each flag is 1 when it holds.
struct PostErrorFlagsProtocol {
  static constexpr EFI_GUID kGuid = "3EBBF3E6-455B-4526-8645-AE5DF327FBCD"_guid;

  uint8_t reserved;
  uint8_t warning;
  uint8_t error;
  uint8_t boardFlags[29];
  EFI_STATUS (*Refresh)(PostErrorFlagsProtocol* self);
};
static_assert(offsetof(PostErrorFlagsProtocol, Refresh) == 32);

// Shows those findings to the user.
struct PostErrorPromptProtocol {
  static constexpr EFI_GUID kGuid = "E9B69347-0A01-43BE-99C1-85C0E146D4E0"_guid;
  static constexpr EFI_STATUS kEnterSetup = 0x88000001;

  EFI_STATUS (*Prepare)(PostErrorFlagsProtocol* flags);
  // Asks for setup by returning kEnterSetup or by setting `enterSetup` to 1.
  EFI_STATUS (*Prompt)(PostErrorFlagsProtocol* flags, uint8_t* enterSetup);
};
