// Another component that uses the post-manager protocol's dialogs. It logs each outcome and then
// waits for a key, so that the test can look at the screen in between.
#include "engine/base/hii_services.h"
#include "engine/base/hii_strings.h"
#include "platform/hw/hardware.h"
#include "platform/protocols/post_services.h"
#include "platform/runtime/debug.h"
#include "platform/uefi/console.h"
#include "platform/uefi/services.h"
#include "tests/system/probes/probe.h"

namespace {

void WaitForKey() {
  EFI_INPUT_KEY key{};
  while (IsError(gST->ConIn->ReadKeyStroke(gST->ConIn, &key))) gBS->Stall(10'000);
}

void Report(const char* dialog, EFI_STATUS status, size_t value) {
  DebugPrint("dialogs: %a: %r, %lu\n", dialog, status, value);
  WaitForKey();
}

// The probe has no package of its own, so its strings go into any that takes them.
EFI_HII_HANDLE FindStringPackage() {
  EFI_HII_HANDLE handles[64] = {};
  size_t size = sizeof(handles);
  gHiiDatabase->ListPackageLists(gHiiDatabase, EFI_HII_PACKAGE_STRINGS, nullptr, &size, handles);
  return handles[0];
}

}  // namespace

EFI_STATUS ProbeEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  const auto& post = *LocateProtocol<PostServicesProtocol>();
  LocateHiiProtocols();
  const EFI_HII_HANDLE strings = FindStringPackage();
  const auto id = [&](const char16_t* text) {
    return SetHiiStringInLanguage(strings, 0, "en-US", text);
  };

  // At a boot, a message box starts from a cleared screen; the pictures come after it.
  uint8_t button = 0xFF;
  EFI_STATUS status = post.ShowGraphicsMessageBox(u"Question", u"Shall we go on?",
                                                  MessageBoxType::kOkCancel, &button);
  Report("message", status, button);

  void* box = nullptr;
  using enum ProgressBoxAction;
  post.ShowProgressBox(Open, u"Progress", u"Checking the mirror volume", u"Please wait", 0, &box,
                       nullptr);
  KEY_HOT key{};
  while (key == KEY_HOT{}) post.ShowProgressBox(Update, nullptr, nullptr, nullptr, 60, &box, &key);
  status = post.ShowProgressBox(Close, nullptr, nullptr, nullptr, 0, &box, nullptr);
  post.WritePostMessage(u"Text beneath the dialogs");
  auto* screen = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL amber = {0x00, 0xB7, 0xF2, 0};
  screen->Blt(screen, &amber, EfiBltVideoFill, 0, 0, 300, 250, 200, 200, 0);
  Report("progress", status, key.unicodeChar);

  POST_MENU_ITEM items[] = {{.stringId = id(u"First")},
                            {.stringId = id(u"Greyed"), .state = PostMenuItemState::Greyed},
                            {.stringId = 0},
                            {.stringId = id(u"Last")}};
  uint16_t selection = 0;
  status = post.ShowPostMenu(strings, id(u"Menu"), id(u"Choose one\r\nof these"), items,
                             std::size(items), &selection);
  Report("menu", status, selection);

  char16_t password[9] = {};
  TEXT_ENTRY_ITEM field = {id(u"Password"), 8, TextEntryType::Any, 1, {}, password};
  status = post.ShowTextEntryBox(strings, id(u"Sign in"), &field, 1, nullptr);
  Report("entry", status, std::u16string_view(password).size());
  HaltProcessor();
}
