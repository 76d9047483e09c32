#include "post/console/console.h"

#include <algorithm>
#include <optional>

#include "engine/base/hii_font.h"
#include "engine/base/hii_strings.h"
#include "engine/base/language_table.h"
#include "engine/base/languages.h"
#include "engine/boot_options/key_options.h"
#include "engine/hooks/hooks.h"
#include "engine/model/post_status.h"
#include "platform/protocols/pointer.h"
#include "platform/uefi/console.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/events.h"
#include "post/console/post_text_window.h"
#include "post/flow/hot_keys.h"
#include "post/logo/graphics_mode.h"
#include "post/logo/post_screen.h"
#include "post/passwords/password_prompt.h"
#include "post/passwords/stored_passwords.h"
#include "post/services/post_services.h"
#include "post/text/screen/screen_buffer.h"

EFI_GRAPHICS_OUTPUT_PROTOCOL* gGraphicsOutput = nullptr;
EFI_CONSOLE_CONTROL_PROTOCOL* gConsoleControl = nullptr;
bool gLogoShown = false;

namespace {

struct TEXT_SIZE {
  size_t columns;
  size_t rows;

  bool operator==(const TEXT_SIZE&) const = default;
};

// Mode 0 of every console has at least this size.
constexpr TEXT_SIZE kSmallestConsole = {80, 24};

struct CONSOLE_NOTIFY_RECORD {
  const EFI_GUID& protocol;
  bool needsDevicePath = false;  // passes over the firmware's virtual console
  EFI_EVENT event = nullptr;
  void* registration = nullptr;
  void* instance = nullptr;
  bool present = false;
};

CONSOLE_NOTIFY_RECORD gGraphicsRecord{EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid, true};
CONSOLE_NOTIFY_RECORD gControlRecord{EFI_CONSOLE_CONTROL_PROTOCOL::kGuid};
CONSOLE_NOTIFY_RECORD gInputRecord{EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid};
CONSOLE_NOTIFY_RECORD gOutputRecord{EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL::kGuid};
CONSOLE_NOTIFY_RECORD gPointerRecord{PointerProtocol::kGuid};
constexpr CONSOLE_NOTIFY_RECORD* gConsoleNotifyTable[] = {
    &gGraphicsRecord, &gControlRecord, &gInputRecord, &gOutputRecord, &gPointerRecord};

EFI_EVENT gGraphicsArrivalEvent = nullptr;
bool gConsoleInitialized = false;

TEXT_SIZE ScreenGeometry() { return {gScreenColumns, gScreenRows}; }

void SetScreenGeometry(TEXT_SIZE size) {
  gScreenColumns = std::min(size.columns, kMaxScreenColumns);
  gScreenRows = std::min(size.rows, kMaxScreenRows);
}

std::optional<TEXT_SIZE> QueryTextMode(size_t mode) {
  TEXT_SIZE size{};
  if (IsError(gST->ConOut->QueryMode(gST->ConOut, mode, &size.columns, &size.rows))) return {};
  if (size.columns == 0 || size.rows == 0) return {};
  return size;
}

std::optional<TEXT_SIZE> QueryCurrentTextMode() {
  return gST->ConOut ? QueryTextMode(gST->ConOut->Mode->Mode) : std::nullopt;
}

std::optional<size_t> FindTextMode(TEXT_SIZE size) {
  for (int32_t mode = 0; mode < gST->ConOut->Mode->MaxMode; ++mode) {
    if (QueryTextMode(mode) == size) return mode;
  }
  return std::nullopt;
}

bool IsLargerThanScreen(TEXT_SIZE size) {
  return size.columns > gScreenColumns && size.rows > gScreenRows;
}

void ChooseTextGeometry() {
  const TEXT_SIZE console = QueryCurrentTextMode().value_or(kSmallestConsole);
  if (console == ScreenGeometry()) return;
  if (IsLargerThanScreen(console)) {
    // Behind the logo the text mode can wait until it is needed.
    if (!gLogoShown) SelectTextMode();
    return;
  }
  const bool smaller = console.columns < gScreenColumns && console.rows < gScreenRows;
  if (!smaller && FindTextMode(ScreenGeometry())) {
    SelectTextMode();
    return;
  }
  ReflowPostText(console.columns);
  SetScreenGeometry(console);
}

bool HasDevicePath(EFI_HANDLE handle) {
  return HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle) != nullptr;
}

EFI_HANDLE TakeArrival(const CONSOLE_NOTIFY_RECORD& record) {
  for (;;) {
    EFI_HANDLE handle = nullptr;
    size_t size = sizeof(handle);
    if (IsError(
            gBS->LocateHandle(ByRegisterNotify, nullptr, record.registration, &size, &handle))) {
      return nullptr;
    }
    if (!record.needsDevicePath || HasDevicePath(handle)) return handle;
  }
}

void OnConsoleProtocolArrived(EFI_EVENT, void* context) {
  if (gPostStatus >= PostStatus::EnteringSetup) return;
  auto& record = *static_cast<CONSOLE_NOTIFY_RECORD*>(context);
  EFI_HANDLE handle = TakeArrival(record);
  if (!handle) return;
  gBS->HandleProtocol(handle, &record.protocol, &record.instance);
  if (&record == &gGraphicsRecord) {
    gGraphicsOutput = static_cast<EFI_GRAPHICS_OUTPUT_PROTOCOL*>(record.instance);
  }
  if (record.present) return;

  if (&record == &gInputRecord) {
    if (!gST->ConIn) return;
    // The board keeps the key-code protocol of the combined keyboards on that handle.
    gST->ConsoleInHandle = gST->ConsoleOutHandle;
    UpdateTableCrc(gST->Hdr);
  }
  record.present = true;

  const bool complete = gGraphicsRecord.present && gControlRecord.present && gInputRecord.present &&
                        gOutputRecord.present && gST->ConIn;
  if (!complete || gConsoleInitialized) return;
  InitializeConsole();
  BuildKeyOptionList();
  RefreshGraphicsOutput();
}

void OnGraphicsOutputArrived(EFI_EVENT, void*) { RefreshGraphicsOutput(); }

// Signals the event at once, for an instance that is already there.
EFI_STATUS Watch(const EFI_GUID& protocol, EFI_EVENT_NOTIFY notify, void* context, EFI_EVENT& event,
                 void*& registration) {
  EFI_STATUS status = gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, notify, context, &event);
  if (IsError(status)) return status;
  status = gBS->RegisterProtocolNotify(&protocol, event, &registration);
  if (!IsError(status)) gBS->SignalEvent(event);
  return status;
}

}  // namespace

EFI_STATUS RegisterConsoleNotifications() {
  for (CONSOLE_NOTIFY_RECORD* record : gConsoleNotifyTable) {
    Watch(record->protocol, OnConsoleProtocolArrived, record, record->event, record->registration);
  }
  void* registration = nullptr;
  return Watch(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid, OnGraphicsOutputArrived, nullptr,
               gGraphicsArrivalEvent, registration);
}

void UnregisterConsoleNotifications() {
  for (CONSOLE_NOTIFY_RECORD* record : gConsoleNotifyTable) CloseTimer(record->event);
  CloseTimer(gGraphicsArrivalEvent);
  StopHotKeyTimer();
}

void InitializeConsole() {
  if (std::exchange(gConsoleInitialized, true)) return;
  gConsoleControl = static_cast<EFI_CONSOLE_CONTROL_PROTOCOL*>(gControlRecord.instance);
  BuildLanguageTable();
  const auto state = ReadSetupStateVariable();
  gLogoShown = state && state->postDisplay != PostDisplay::Text;
  if (gST->ConOut) ChooseTextGeometry();

  RunPasswordCheckHook();

  if (gGraphicsRecord.present && gLogoShown) {
    gPostStatus = PostStatus::LogoScreen;
    SwitchConsoleToGraphics();
    RunHook(HookShowPostScreen, ShowPostLogo);
    ShowProgressBarOnLogoScreen();
  }
  if (gST->ConOut) {
    if (!gLogoShown || !gGraphicsOutput) {
      EraseLogo();
      DrawPostScreen();
    }
    RunHook(HookConsoleReady);
  }
  StartHotKeyTimer();
}

void RefreshGraphicsOutput() {
  const HANDLE_SEARCH displays = LocateHandles<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  // A search that failed, perhaps for want of memory, says nothing about the displays: the one
  // that is known stays, or a boot that returns would find its mode and picture not restored.
  if (displays.Failed()) return;
  const bool real = std::ranges::any_of(displays, HasDevicePath);
  gGraphicsOutput = real ? LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>() : nullptr;
}

EFI_STATUS SelectTextMode() {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = gST->ConOut;
  if (!out) return EFI_SUCCESS;
  out->Reset(out, false);
  const std::optional<size_t> mode = FindTextMode(ScreenGeometry());
  if (mode && !IsError(out->SetMode(out, *mode))) return EFI_SUCCESS;
  SetScreenGeometry(kSmallestConsole);
  return out->SetMode(out, 0);
}

void EnsureTextMode() {
  const auto console = QueryCurrentTextMode();
  if (!console) {
    SetScreenGeometry(kSmallestConsole);
  } else if (*console != ScreenGeometry()) {
    SelectTextMode();
  }
}

void LeaveOversizedTextMode() {
  const auto console = QueryCurrentTextMode();
  if (!console || IsLargerThanScreen(*console)) EnsureTextMode();
}

void AdoptConsoleGeometry() {
  SetScreenGeometry(QueryCurrentTextMode().value_or(kSmallestConsole));
}

void SwitchConsoleToText() {
  if (gConsoleControl) gConsoleControl->SetMode(gConsoleControl, ScreenMode::Text);
}

void SwitchConsoleToGraphics() {
  if (gConsoleControl) gConsoleControl->SetMode(gConsoleControl, ScreenMode::Graphics);
}

void ClearGraphicsScreen() {
  if (!gGraphicsOutput) return;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL black{};
  const SCREEN_SIZE screen = GetScreenResolution();
  gGraphicsOutput->Blt(gGraphicsOutput, &black, EfiBltVideoFill, 0, 0, 0, 0, screen.width,
                       screen.height, 0);
}

std::u16string GetConsoleString(StringId id) {
  std::u16string text = GetString(id);
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = gST->ConOut;
  if (out == nullptr || !IsError(out->TestString(out, text.c_str()))) return text;
  // A console's TestString may know only the glyphs that it brought, while it draws every glyph
  // of the HII database, where the board puts those of its languages.
  if (HasGlyphsFor(text)) return text;
  return GetString(id, kDefaultLanguage);
}

void WriteConsoleMessage(StringId id) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = gST->ConOut;
  if (out == nullptr) return;
  if (out->Mode != nullptr && out->Mode->CursorColumn != 0) out->OutputString(out, u"\r\n");
  out->OutputString(out, MarkWideGlyphs(GetConsoleString(id)).c_str());
}
