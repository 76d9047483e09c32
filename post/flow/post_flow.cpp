#include "post/flow/post_flow.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/base/language_table.h"
#include "engine/boot_options/bbs_groups.h"
#include "engine/boot_options/legacy_bios.h"
#include "engine/hooks/hooks.h"
#include "engine/model/post_status.h"
#include "engine/model/setup_run.h"
#include "engine/ports.h"
#include "engine/values/defaults.h"
#include "engine/values/variable_store.h"
#include "platform/hw/hardware.h"
#include "platform/hw/io_ports.h"
#include "platform/protocols/post_flow.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/console.h"
#include "platform/uefi/events.h"
#include "platform/uefi/variables.h"
#include "post/boot/boot_launch.h"
#include "post/boot/boot_menu.h"
#include "post/console/console.h"
#include "post/console/post_text_window.h"
#include "post/flow/boot_flow.h"
#include "post/flow/hot_keys.h"
#include "post/flow/post_errors.h"
#include "post/input/key_reader.h"
#include "post/passwords/stored_passwords.h"
#include "post/ports.h"
#include "post/text/objects/screen_layout.h"

volatile bool gSetupRequested = false;
bool gPostOutputEnabled = true;
EFI_EVENT gBootFlowTimer = nullptr;
uint64_t gPostEntryCount = 0;

namespace {

constexpr uint16_t kDefaultTimeout = 10;
constexpr uint16_t kNoTimeout = 0xFFFF;
constexpr uint64_t kTenthOfSecond = 100 * kTimerMillisecond;
constexpr uint64_t kLongestCountdown = 0xFFFE * kTenthOfSecond;
constexpr uint16_t kLongestTimeout = 6552;

constexpr uint8_t kKeyboardByteWaiting = 0x01;
constexpr size_t kKeyboardSettleMicroseconds = 1'000'000;

// Set when the flow ends with that status and leaves the rest of the boot to the firmware.
using HandBack = std::optional<EFI_STATUS>;

bool IsDelegated() { return gBootFlowValue == BootFlow::Delegated; }

void ResetBootFlow() {
  gBootFlowValue = BootFlow::Normal;
  StoreBootFlow(BootFlow::Normal);
}

void InitOsIndications() {
  if (IsError(WriteVariable(u"OsIndicationsSupported", EFI_GLOBAL_VARIABLE,
                            kVolatileRuntimeVariable, BytesOf(EFI_OS_INDICATIONS_BOOT_TO_FW_UI)))) {
    return;
  }
  uint32_t attributes = kStoredRuntimeVariable;
  const auto stored = ReadVariableAs<uint64_t>(u"OsIndications", EFI_GLOBAL_VARIABLE, &attributes);
  if (stored && !(*stored & EFI_OS_INDICATIONS_BOOT_TO_FW_UI)) return;
  if (stored) StoreBootFlow(BootFlow::FirmwareUi);
  const uint64_t rest = stored.value_or(0) & ~EFI_OS_INDICATIONS_BOOT_TO_FW_UI;
  WriteVariable(u"OsIndications", EFI_GLOBAL_VARIABLE, stored ? attributes : kStoredRuntimeVariable,
                BytesOf(rest));
}

// A delegated boot has no countdown, so a key that is being held gets a second to arrive.
void CatchHeldKey() {
  if (gSetupRequested || ReadBootFlow() != BootFlow::Delegated) return;
  if (!(ReadPort8(kKeyboardStatusPort) & kKeyboardByteWaiting)) return;
  EFI_EVENT timer = nullptr;
  CreateTimer(timer, RunHotKeyHook, nullptr, TimerPeriodic, kTenthOfSecond);
  WritePort8(kPostCodePort, ReadPort8(kKeyboardStatusPort));
  gBS->Stall(kKeyboardSettleMicroseconds);
  CheckHotKeysNow();
  CloseTimer(timer);
}

void PrepareFlow() {
  if (ReadVariableAs<uint8_t>(u"EnterBriskUpdate", ZELT_BRISK_UPDATE_VARIABLE_GUID) == 1) {
    gBootFlowValue = BootFlow::BriskUpdate;
  }
  RunHook(HookPostFlowStart);
  InitializeConsole();
  if (!gVariableCache.Exists()) LoadVariableCache();
  StopHotKeyTimer();
  CatchHeldKey();
}

// In timer units; nothing for a wait without limit.
std::optional<uint64_t> ReadCountdown() {
  const Buffer stored = GetSetupVariable(kTimeoutVariable);
  if (!stored) SetSetupVariable(kTimeoutVariable, BytesOf(kDefaultTimeout));
  const auto seconds = stored ? static_cast<uint16_t>(ReadNumber(stored.View())) : kDefaultTimeout;
  if (seconds == kNoTimeout) return std::nullopt;
  return seconds > kLongestTimeout ? kLongestCountdown : seconds * kTimerSecond;
}

// Settles an early hot key against the stored boot flow. False when it cancels a delegated boot.
bool MergeChosenFlow() {
  if (!IsPostDecided()) return true;
  const BootFlow stored = ReadBootFlow();
  if (stored == BootFlow::Delegated) return IsDelegated() && !gSetupRequested;
  if (stored == BootFlow::Normal) {
    StoreBootFlow(gBootFlowValue);
  } else {
    gBootFlowValue = BootFlow::Normal;
  }
  return true;
}

void WaitForHotKey(std::optional<uint64_t> countdown) {
  std::optional<Deadline> deadline;
  if (countdown) deadline.emplace(*countdown);
  SignalProtocolEvent(UVO_KEY_WAIT_START_EVENT_GUID);
  while (countdown != 0u && !IsPostDecided() && !(deadline && deadline->Passed())) {
    CheckHotKeysNow();
    RunHook(HookPostWaitLoop);
    PauseProcessor();
  }
  SignalProtocolEvent(UVO_KEY_WAIT_END_EVENT_GUID);
}

// Finds out what this POST is to do. False when a delegated boot cannot go ahead.
bool RunCountdown() {
  std::optional<uint64_t> countdown = ReadCountdown();
  CheckHotKeysNow();
  if (!MergeChosenFlow()) return false;
  ReportPostErrors();

  const EFI_STATUS dispatched = DispatchBootFlow();
  if (dispatched == EFI_UNSUPPORTED) {
    gStayInSetup = true;
    countdown.reset();
  } else if (dispatched == EFI_NOT_STARTED) {
    countdown = 0;
  }
  if (!IsDelegated()) {
    gBootFlowValue = BootFlow::Normal;
  } else if (gAccessLevel == AccessLevel::None &&
             (GetPasswordInstalledState() & kUserPasswordInstalled)) {
    return false;
  }

  WaitForHotKey(countdown);
  if (!gStayInSetup && gBootFlowValue != BootFlow::Normal) {
    StoreBootFlow(gBootFlowValue);
    DispatchBootFlow();
  }
  return true;
}

// Set when setup could not open, so that a boot that finds nothing waits instead of asking for it.
bool gSetupUnavailable = false;

void ReportSetupUnavailable(EFI_STATUS status) {
  gSetupUnavailable = true;
  if (status == EFI_UNSUPPORTED) WriteConsoleMessage(StringId::NoGraphicsModeForSetup);
}

// EFI_UNSUPPORTED when setup was not asked for, or the user password does not open it.
EFI_STATUS RunRequestedSetup() {
  if (gAccessLevel == AccessLevel::User) gSetupRequested = false;
  if (!gSetupRequested) return EFI_UNSUPPORTED;

  gPostOutputEnabled = false;
  gSetupActive = true;
  if (gPostStatus != PostStatus::BootMenuRequested) gPostStatus = PostStatus::EnteringSetup;
  ResetConsoleInput();
  const EFI_STATUS status = RunGraphicalSetup();
  SignalProtocolEvent(UVO_SETUP_EXIT_EVENT_GUID);
  gSetupActive = false;
  gPostOutputEnabled = true;
  gSetupRequested = false;
  if (IsError(status)) ReportSetupUnavailable(status);
  return status;
}

// A machine that has never run setup gets its variables from the forms' defaults, once.
void CompleteSetupVariables() {
  static bool reloaded = false;
  if (GetSetupVariable(kPasswordVariable).size() >= sizeof(SETUP_STATE)) return;
  if (!std::exchange(reloaded, true)) StopSetupDriver(ReloadSetupVariables());
}

HandBack BootNextOption() {
  const Buffer next = ReadVariable(u"BootNext", EFI_GLOBAL_VARIABLE);
  if (next.size() != sizeof(uint16_t)) return std::nullopt;
  // A delegated boot knows only the first option; a full POST will find the variable again.
  if (IsDelegated()) return EFI_UNSUPPORTED;
  DeleteVariable(u"BootNext", EFI_GLOBAL_VARIABLE);
  BootFromOptionNumber(ReadAt<uint16_t>(next.View(), 0));
  return std::nullopt;
}

bool IsActiveOption(uint16_t number) {
  const BOOT_OPTION* option = BootOptionByNumber(number);
  return option && option->IsActive();
}

bool IsBootable(uint16_t number) {
  if (!IsActiveOption(number)) return false;
  const BOOT_OPTION& option = *BootOptionByNumber(number);
  if (!option.IsBbs()) return true;
  const auto group =
      ParseLegacyGroup(GetSetupVariable(kLegacyDevOrderVariable).View(), option.groupOffset);
  return group && !group->entries.empty() && !IsDisabledLegacyEntry(group->entries.front());
}

// Tries each option in turn.
HandBack BootInOrder(std::span<const uint16_t> order) {
  static bool anyReturned = false;
  for (; !order.empty(); order = order.subspan(1)) {
    if (!IsBootable(order.front())) continue;
    const EFI_STATUS status = BootFromOptionNumber(order.front(), order);
    if (!std::exchange(anyReturned, true)) SignalProtocolEvent(UVO_FIRST_BOOT_RETURN_EVENT_GUID);
    if (IsDelegated()) return status;
  }
  return std::nullopt;
}

void WaitWithoutOptions() {
  WriteConsoleMessage(StringId::NoOptionToBoot);
  WaitForConsoleKey();
}

// Returns when there is nothing left to try, or when the boot flow has led to setup.
HandBack Boot() {
  CompleteSetupVariables();
  gPostStatus = PostStatus::Booting;
  RunHook(HookBeforeBoot);
  if (const HandBack status = BootNextOption()) return status;

  std::vector<uint16_t> order = ReadStoredBootOrder();
  order.erase(std::ranges::find_if_not(order, IsActiveOption), order.end());
  CancelBootFlowTimer();
  for (;; PauseProcessor()) {
    if (const HandBack status = BootInOrder(order)) return status;
    if (RunBootFlowFallback() != EFI_NOT_STARTED) break;
    if (order.empty()) WaitWithoutOptions();
    CheckHotKeysNow();
    if (gSetupRequested) return std::nullopt;
    if (order.empty()) gBootFlowValue = BootFlow::Normal;
  }

  EFI_LEGACY_BIOS_PROTOCOL* bios = gAccessLevel == AccessLevel::User ? LocateLegacyBios() : nullptr;
  if (bios) {
    bios->LegacyBoot(bios, nullptr, 0, nullptr);
  } else if (gSetupUnavailable) {
    WaitWithoutOptions();
    CheckHotKeysNow();
  } else {
    gSetupRequested = true;
  }
  return std::nullopt;
}

EFI_STATUS RunOutermostFlow() {
  PrepareFlow();
  const ScopedApplicationTpl tpl;
  LoadBootOptions();
  BuildLanguageTable();
  UpdateVersionStrings();
  gPostStatus = PostStatus::InPostFlow;

  HandBack status;
  if (!RunCountdown()) status = EFI_UNSUPPORTED;
  for (; !status; PauseProcessor()) {
    RunRequestedSetup();
    if (gStayInSetup && !gSetupUnavailable) {
      gSetupRequested = true;
    } else {
      status = Boot();
    }
  }
  ResetBootFlow();
  return *status;
}

}  // namespace

EFI_STATUS RunPostFlow() {
  const bool nested = gPostEntryCount++ != 0;
  if (nested) gSetupRequested = true;
  const EFI_STATUS status = nested ? RunRequestedSetup() : RunOutermostFlow();
  --gPostEntryCount;
  return status;
}

void InitPostState() {
  InitPostTextWindow();
  InitOsIndications();
}

void CancelBootFlowTimer() {
  if (gBootFlowTimer) gBS->SetTimer(gBootFlowTimer, TimerCancel, 0);
  CloseTimer(gBootFlowTimer);
}

void BootFromBbsPopup() {
  WriteVariable(u"BbsPopupCalled", UVO_BBS_POPUP_VARIABLE_GUID, kVolatileVariable,
                BytesOf(kBbsPopupCalled));
  BootBbsPopupSelection();
}

void PrepareSendFormConsole() { InitializeConsole(); }

EFI_STATUS RunSendFormSetup() {
  const ScopedApplicationTpl tpl;
  UpdateVersionStrings();
  ResetConsoleInput();
  const bool requested = gSetupRequested;
  StopHotKeyTimer();
  const EFI_STATUS status = RunGraphicalSetup();
  gSetupRequested = requested;
  return status;
}
