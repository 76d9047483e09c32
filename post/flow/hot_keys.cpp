#include "post/flow/hot_keys.h"

#include <array>

#include "engine/boot_options/key_options.h"
#include "engine/hooks/hooks.h"
#include "platform/protocols/post_flow.h"
#include "platform/uefi/console.h"
#include "platform/uefi/events.h"
#include "post/console/console.h"
#include "post/drive_security/drive_security.h"
#include "post/flow/boot_flow.h"
#include "post/flow/post_flow.h"
#include "post/input/key_reader.h"
#include "post/logo/post_screen.h"
#include "post/passwords/password_prompt.h"
#include "post/services/post_services.h"

namespace {

constexpr uint64_t kHotKeyPeriod = 500 * kTimerMillisecond;
// The keys that one check takes, each with what was queued behind it: a keyboard that is handed
// over may never run dry, and the check runs in a timer's notify.
constexpr int kMaxKeysPerCheck = 16;

// A board lists its own hot keys here: each gives what its key is to do, or null for another key.
using HotKeyMatcher = BootFlowHandler (*)(const KEY_RECORD& key);
constexpr std::array<HotKeyMatcher, 0> kBoardHotKeys{};

EFI_EVENT gHotKeyTimer = nullptr;
EFI_HANDLE gHotKeyHandle = nullptr;
bool gBootMenuMessageShown = false;

void ChooseBootMenu() {
  if (!std::exchange(gBootMenuMessageShown, true)) {
    gPostServices.WritePostMessage(GetConsoleString(StringId::EnteringBootMenu).c_str());
  }
  gBootFlowValue = BootFlow::BootMenu;
}

bool ChooseKeyOption(const KEY_RECORD& key) {
  for (const KEY_OPTION_ENTRY& entry : gKeyOptions) {
    if (!IsKey(key, entry.scanCode, entry.unicodeChar, entry.shiftState)) continue;
    gKeyBootOption = entry.bootOption;
    gBootFlowValue = BootFlow::KeyOption;
    return true;
  }
  return false;
}

bool ChooseBoardHotKey(const KEY_RECORD& key) {
  for (HotKeyMatcher match : kBoardHotKeys) {
    gBoardHotKeyHandler = match(key);
    if (!gBoardHotKeyHandler) continue;
    gBootFlowValue = BootFlow::BoardHotKey;
    return true;
  }
  return false;
}

void DismissLogo() {
  gLogoShown = false;
  EraseLogo();
  RunHook(HookLogoDismissed);
  DrawPostScreen();
}

void HandleHotKey(const KEY_RECORD& key) {
  if (IsKey(key, SCAN_DELETE, CHAR_NULL) || IsKey(key, SCAN_F2, CHAR_NULL) ||
      IsKey(key, SCAN_NULL, u'.')) {
    gSetupRequested = true;
  } else if (IsKey(key, SCAN_F8, CHAR_NULL)) {
    ChooseBootMenu();
  } else if (!ChooseKeyOption(key) && !ChooseBoardHotKey(key)) {
    if (gLogoShown && key.unicodeChar == CHAR_TAB && key.scanCode == SCAN_NULL) DismissLogo();
  }
}

EFI_STATUS PollPostHotKeys(BOOLEAN* setupRequested, BootFlow* bootFlow) {
  CheckHotKeysNow();
  if (setupRequested) *setupRequested = gSetupRequested;
  if (bootFlow) *bootFlow = gBootFlowValue;
  return IsPostDecided() ? EFI_SUCCESS : EFI_NOT_READY;
}

PostHotKeyProtocol gPostHotKeyProtocol = {PollPostHotKeys, StopHotKeyTimer, FreezeHddSecurity};

}  // namespace

bool IsPostDecided() { return gSetupRequested || gBootFlowValue != BootFlow::Normal; }

void CheckPostHotKeys(EFI_EVENT, void*) {
  if (!gST->ConIn || IsPostDecided()) return;
  for (int i = 0; i < kMaxKeysPerCheck; ++i) {
    const std::optional<KEY_RECORD> key = PollKey();
    if (!key) return;
    DiscardQueuedKeys();
    HandleHotKey(*key);
  }
}

void ForwardPostKeyCheck(EFI_EVENT, void*) {
  if (auto* other = LocateProtocol<HotKeyPollProtocol>()) other->Poll(other, 0);
}

void RunHotKeyHook(EFI_EVENT event, void* context) {
  RunHookWithArgs(HookCheckPostHotKeys, CheckPostHotKeys, event, context);
}

void CheckHotKeysNow() { RunHotKeyHook(nullptr, nullptr); }

void StartHotKeyTimer() {
  if (gHotKeyTimer) return;
  if (IsError(CreateTimer(gHotKeyTimer, RunHotKeyHook, nullptr, TimerPeriodic, kHotKeyPeriod))) {
    return;
  }
  gBS->SignalEvent(gHotKeyTimer);
}

void StopHotKeyTimer() { CloseTimer(gHotKeyTimer); }

void InstallPostHotKeyProtocol() {
  InstallProtocol(gHotKeyHandle, &gPostHotKeyProtocol);
  LocatePasswordState();
}

void UninstallPostHotKeyProtocol() {
  if (gHotKeyHandle) UninstallProtocol(std::exchange(gHotKeyHandle, nullptr), &gPostHotKeyProtocol);
}
