#include "post/passwords/password_prompt.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/base/hii_strings.h"
#include "engine/hooks/hooks.h"
#include "engine/model/setup_run.h"
#include "platform/hw/hardware.h"
#include "platform/protocols/password_events.h"
#include "platform/uefi/console.h"
#include "platform/uefi/events.h"
#include "platform/uefi/status_code.h"
#include "platform/uefi/variables.h"
#include "post/console/console.h"
#include "post/flow/hot_keys.h"
#include "post/flow/services_override.h"
#include "post/input/key_reader.h"
#include "post/logo/post_screen.h"
#include "post/passwords/stored_passwords.h"
#include "post/text/screen/screen_buffer.h"
#include "post/text/screen/text_drawing.h"

namespace {

constexpr size_t kPasswordAttempts = 3;

constexpr uint32_t kWaitingForPasswordCode = 0x03051006;
constexpr uint32_t kInvalidPasswordCode = 0x03051001;

constexpr uint8_t kBoxAttribute = EFI_WHITE | EFI_BACKGROUND_BLUE;
constexpr uint8_t kFieldAttribute = EFI_BLUE | EFI_BACKGROUND_LIGHTGRAY;
constexpr size_t kBoxHeight = 5;  // with a title of one line

const PasswordStateProtocol* gPasswordState = nullptr;

void SetAccessLevel(AccessLevel level) {
  gAccessLevel = level;
  if (level == AccessLevel::None) return;
  const uint8_t restricted = level == AccessLevel::User;
  WriteVariable(u"SystemAccess", UVO_SYSTEM_ACCESS_VARIABLE_GUID, kVolatileVariable,
                BytesOf(restricted));
}

// Where there is no administrator password, the user's gives all rights.
AccessLevel JudgePassword(std::u16string_view typed) {
  const auto state = ReadSetupStateVariable();
  if (!state || typed.empty()) return AccessLevel::None;
  const bool hasAdmin = (GetPasswordInstalledState() & kAdminPasswordInstalled) != 0;
  if (hasAdmin && MatchesStoredPassword(typed, state->adminPassword)) {
    return AccessLevel::Administrator;
  }
  if (!MatchesStoredPassword(typed, state->userPassword)) return AccessLevel::None;
  return hasAdmin ? AccessLevel::User : AccessLevel::Administrator;
}

AccessLevel AskOnce(TEXT_POSITION at) {
  std::array<char16_t, kMaxPasswordLength + 1> typed{};
  while (ReadPassword(typed, at) == EFI_ABORTED) {
  }
  const AccessLevel level = JudgePassword(typed.data());
  WipeMemory(typed.data(), sizeof(typed));
  return level;
}

AccessLevel PromptPassword(size_t attempts) {
  SignalProtocolEvent(UVO_PASSWORD_PROMPT_START_EVENT_GUID);
  ReportStatusCodeValue(EFI_PROGRESS_CODE, kWaitingForPasswordCode);
  CheckHotKeysNow();
  ResetConsoleInput();
  const auto savedScreen = std::make_unique<SCREEN_BUFFER>(*gActiveScreen);

  const size_t width =
      std::max(MeasureText(GetConsoleString(StringId::InvalidPassword)), kMaxPasswordLength);
  const TEXT_POSITION at = DrawPasswordBox(StringId::EnterPassword, width);
  AccessLevel level = AskOnce(at);
  while (level == AccessLevel::None && --attempts > 0) {
    ShowPasswordMessage(width, StringId::InvalidPassword, at, true);
    level = AskOnce(at);
  }

  if (level != AccessLevel::None) {
    ClearScreen();
    FlushScreen();
    SetAccessLevel(level);
    SignalProtocolEvent(level == AccessLevel::User ? kUserAccessEventGuid : kAdminAccessEventGuid);
  } else {
    SignalProtocolEvent(UVO_PASSWORD_FAILED_EVENT_GUID);
    ReportStatusCodeValue(EFI_ERROR_CODE | EFI_ERROR_MAJOR, kInvalidPasswordCode);
    ShowPasswordMessage(width, StringId::InvalidPassword, at, false);
  }
  SignalProtocolEvent(UVO_PASSWORD_PROMPT_END_EVENT_GUID);
  *gActiveScreen = *savedScreen;
  return level;
}

EFI_INPUT_KEY ReadConsoleKey() {
  if (!gST->ConIn) HaltProcessor();
  EFI_INPUT_KEY key{};
  do {
    WaitForConsoleKey();
  } while (IsError(ReadConsoleKeyStroke(&key)));
  return key;
}

// Returns only once a password has been accepted.
void RequirePassword(bool forSetup) {
  size_t attempts = kPasswordAttempts;
  if (PostServicesOverrideProtocol* other = GetPostServicesOverride()) {
    SetAccessLevel(static_cast<AccessLevel>(other->CheckPassword(forSetup, &attempts, 0)));
  } else {
    PromptPassword(attempts);
  }
  // Reading keys keeps Ctrl+Alt+Del alive.
  while (gAccessLevel == AccessLevel::None) ReadConsoleKey();
}

void DrawPasswordField(size_t length, size_t maxLength, TEXT_POSITION at) {
  DrawString(at.column, at.row, std::u16string(length, u'*').append(maxLength - length, u' '), 0);
  MarkLinesDirty(at.row, at.row);
  FlushScreen();
  if (EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = gST->ConOut) {
    out->SetCursorPosition(out, at.column + std::min(length, Remaining(maxLength, 1)), at.row);
    out->EnableCursor(out, true);
  }
}

KEY_RECORD WaitForKeyRecord() {
  for (;; PauseProcessor()) {
    if (const auto key = PollKey()) return *key;
  }
}

}  // namespace

bool CheckPostPassword() {
  if (gAccessLevel != AccessLevel::None) return false;
  if (!(GetPasswordInstalledState() & kUserPasswordInstalled)) return false;
  RequirePassword(false);
  return true;
}

void LocatePasswordState() { gPasswordState = LocateProtocol<PasswordStateProtocol>(); }

bool CheckUserPasswordOnPost() {
  const auto demanded =
      ReadVariableAs<uint8_t>(u"CheckUserPSW", UVO_CHECK_USER_PASSWORD_VARIABLE_GUID);
  const bool waived = gPasswordState && gPasswordState->waiveCheck != 0 &&
                      gPasswordState->forceCheck != 1 && demanded.value_or(0) == 0;
  return !waived && CheckPostPassword();
}

bool RunPasswordCheckHook() {
  bool entered = false;
  ForEachHookFunction(HookPostPasswordCheck, CheckPostPassword,
                      [&entered](auto check) { entered |= check(); });
  return entered;
}

void CheckSetupPassword() {
  if (gAccessLevel != AccessLevel::None) return;
  if (GetPasswordInstalledState() & kAdminPasswordInstalled) {
    RequirePassword(true);
  } else {
    SetAccessLevel(AccessLevel::Administrator);
  }
}

TEXT_POSITION DrawPasswordBox(StringId title, size_t width) {
  TEXT_POSITION at;
  if (PostServicesOverrideProtocol* other = GetPostServicesOverride()) {
    other->DrawPasswordBox(static_cast<uint16_t>(title), width, &at.column, &at.row);
    return at;
  }
  SwitchConsoleToText();
  EnsureTextMode();
  EraseLogo();
  ForgetFlushedScreen();
  FlushScreen();

  const std::u16string text = GetConsoleString(title);
  const size_t maxWidth = Remaining(gScreenColumns, 2);
  const size_t wanted = std::max(width + 4, MeasureText(text) + 6);
  const size_t titleLines = (wanted + maxWidth - 1) / maxWidth;
  const size_t boxWidth = std::min(wanted, maxWidth);
  const size_t boxHeight = kBoxHeight - 1 + titleLines;
  const size_t top = Remaining(gScreenRows, kBoxHeight) / 2;
  const size_t left = (maxWidth - boxWidth) / 2;
  DrawPanel(left, top, boxWidth, boxHeight, kBoxAttribute, true, false);
  DrawWrappedText(left + 2, top, boxWidth - 3, titleLines, text, 0);
  MarkLinesDirty(top, top + boxHeight - 1);
  FlushScreen();
  return {left + 2, top + titleLines + 1};
}

EFI_STATUS ReadPassword(std::span<char16_t> buffer, TEXT_POSITION at) {
  std::ranges::fill(buffer, u'\0');
  const size_t maxLength = buffer.size() - 1;
  if (PostServicesOverrideProtocol* other = GetPostServicesOverride()) {
    return other->ReadPassword(buffer.data(), maxLength, at.column, at.row);
  }

  FillArea(at.column, at.row, maxLength, 1, kFieldAttribute);
  for (size_t length = 0;;) {
    DrawPasswordField(length, maxLength, at);
    const KEY_RECORD key = WaitForKeyRecord();
    const char16_t c = key.unicodeChar;
    if (c == CHAR_NULL && key.scanCode == SCAN_ESC) {
      ResetConsoleInput();
      std::ranges::fill(buffer, u'\0');
      return EFI_ABORTED;
    }
    if (c == CHAR_CARRIAGE_RETURN) {
      ResetConsoleInput();
      return EFI_SUCCESS;
    }
    if (c == CHAR_BACKSPACE && length > 0) buffer[--length] = u'\0';
    if (c >= u' ' && c <= u'~' && length < maxLength) buffer[length++] = c;
    if (c == CHAR_NULL && key.scanCode == SCAN_NULL) RunHook(HookInvalidKey);
  }
}

void ShowPasswordMessage(size_t width, StringId message, TEXT_POSITION at, bool waitForEnter) {
  if (PostServicesOverrideProtocol* other = GetPostServicesOverride()) {
    other->ShowPasswordMessage(width, static_cast<uint16_t>(message), at.column, at.row,
                               waitForEnter);
    return;
  }
  const std::u16string text = GetConsoleString(message);
  FillArea(at.column, at.row, width, 1, kBoxAttribute);
  DrawString(at.column, at.row, text, 0);
  MarkLinesDirty(Remaining(at.row, 2), at.row + 2);
  FlushScreen();
  if (!waitForEnter) return;

  while (ReadConsoleKey().UnicodeChar != CHAR_CARRIAGE_RETURN) {
  }
  DrawRepeated(at.column, at.row, MeasureText(text), u' ', 0);
}
