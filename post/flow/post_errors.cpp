#include "post/flow/post_errors.h"

#include <array>

#include "platform/protocols/post_flow.h"
#include "platform/protocols/setup_variables.h"
#include "platform/uefi/events.h"
#include "platform/uefi/variables.h"
#include "post/flow/boot_flow.h"
#include "post/flow/post_flow.h"
#include "post/logo/post_screen.h"

namespace {

constexpr char16_t kCmosFailFlag[] = u"CMOSfailflag";

// The bytes of the board's `Setup` variable that govern the checks of a delegated boot.
using SetupBytes = std::array<uint8_t, kSetupVariableSize>;
constexpr uint8_t kAllUsbDevices = 2;
constexpr size_t kPendingNotice = 363;
constexpr uint8_t kNoticeNeedsPrompt = 11;
constexpr size_t kNoticeEnabled = 364;

// True when the settings ask for the prompt whatever the flags say.
bool RefreshFlags(PostErrorFlagsProtocol* flags) {
  SetupBytes setup{};
  if (ReadBootFlow() != BootFlow::Delegated) {
    flags->Refresh(flags);
  } else {
    setup = ReadVariableAs<SetupBytes>(kSetupVariableName, UVO_SETUP_VARIABLE_GUID).value_or(setup);
    if (setup[SetupByte::kFastBoot] != 0 && setup[SetupByte::kFastBootUsb] != kAllUsbDevices) {
      flags->Refresh(flags);
      flags->warning = 0;
    }
  }
  return setup[kNoticeEnabled] == 1 && setup[kPendingNotice] == kNoticeNeedsPrompt;
}

}  // namespace

void ReportPostErrors() {
  auto cmos = ReadVariableAs<CMOS_FAIL_FLAG>(kCmosFailFlag, CMOS_FAIL_FLAG_VARIABLE_GUID);
  SignalProtocolEvent(UVO_POST_FLOW_START_EVENT_GUID);

  auto* flags = LocateProtocol<PostErrorFlagsProtocol>();
  if (!flags) return;
  const bool notice = RefreshFlags(flags);
  auto* prompt = LocateProtocol<PostErrorPromptProtocol>();
  if (!prompt || prompt->Prepare(flags) != EFI_SUCCESS) return;
  if (flags->warning != 1 && flags->error != 1 && !notice) return;

  EraseLogo();
  uint8_t enterSetup = 0;
  if (prompt->Prompt(flags, &enterSetup) == PostErrorPromptProtocol::kEnterSetup ||
      enterSetup == 1) {
    gSetupRequested = true;
    gBootFlowValue = BootFlow::Normal;
    StoreBootFlow(BootFlow::Normal);
  }
  if (cmos && cmos->failed == 1) {
    cmos->failed = 0;
    WriteVariable(kCmosFailFlag, CMOS_FAIL_FLAG_VARIABLE_GUID, kStoredRuntimeVariable,
                  BytesOf(*cmos));
  }
}
