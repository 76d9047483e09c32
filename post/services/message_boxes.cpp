#include <algorithm>
#include <span>

#include "engine/base/hii_strings.h"
#include "platform/uefi/events.h"
#include "post/input/key_reader.h"
#include "post/services/dialogs.h"
#include "post/text/objects/setup_hot_keys.h"
#include "post/text/popups/msg_box.h"

namespace {

std::u16string TextOrEmpty(const char16_t* text) { return text != nullptr ? text : u""; }

template <class Value>
void StoreIfWanted(Value* destination, const Value& value) {
  if (destination != nullptr) *destination = value;
}

KEY_HOT ToHotKey(const KEY_RECORD& key) { return {key.scanCode, key.unicodeChar, key.shiftState}; }

// Draws a box that outlives the call. Null when there is no memory for it.
Owned<MsgBox> OpenModelessBox(MSG_BOX_CONTENT content) {
  Owned<MsgBox> box(new MsgBox);
  if (IsError(box->Open(std::move(content)))) return nullptr;
  box->Draw();
  return box;
}

void OnInfoBoxTimeout(EFI_EVENT timer, void* box) {
  static_cast<MsgBox*>(box)->Destroy();
  CloseTimer(timer);
}

EFI_STATUS OpenProgressBox(const char16_t* title, const char16_t* text, const char16_t* legend,
                           void** handle) {
  if (handle == nullptr) return EFI_INVALID_PARAMETER;
  auto box = OpenModelessBox(
      {TextOrEmpty(title), TextOrEmpty(text), MessageBoxType::kProgress, TextOrEmpty(legend)});
  if (!box) return EFI_UNSUPPORTED;
  *handle = box.release();
  return EFI_SUCCESS;
}

EFI_STATUS UpdateProgressBox(const char16_t* text, size_t percent, void** handle, KEY_HOT* keyOut) {
  if (handle == nullptr || *handle == nullptr) return EFI_UNSUPPORTED;
  auto& box = *static_cast<MsgBox*>(*handle);
  box.SetProgress(percent);
  if (text != nullptr) box.SetText(text);
  box.Draw();
  if (KEY_RECORD key{}; !IsError(ReadKeyRecord(&key))) StoreIfWanted(keyOut, ToHotKey(key));
  return EFI_SUCCESS;
}

EFI_STATUS CloseProgressBox(void** handle) {
  if (handle == nullptr || *handle == nullptr) return EFI_INVALID_PARAMETER;
  static_cast<MsgBox*>(std::exchange(*handle, nullptr))->Destroy();
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ShowGraphicsMessageBox(const char16_t* title, const char16_t* text, uint8_t type,
                                  uint8_t* result) {
  MsgBox box;
  const EFI_STATUS status = box.Open({TextOrEmpty(title), TextOrEmpty(text), type});
  if (!IsError(status)) StoreIfWanted(result, box.Ask());
  return status;
}

EFI_STATUS ShowMessageBoxEx(const char16_t* title, const char16_t* text, const char16_t* legend,
                            uint32_t flags, uint8_t type, const uint16_t* buttons,
                            uint16_t buttonCount, const KEY_HOT* hotKeys, uint16_t hotKeyCount,
                            uint8_t* result, KEY_HOT* keyOut) {
  if (title == nullptr || text == nullptr || (buttonCount != 0 && buttons == nullptr) ||
      (hotKeyCount != 0 && hotKeys == nullptr)) {
    return EFI_INVALID_PARAMETER;
  }
  const uint8_t buttonRow = type & MessageBoxType::kButtonMask;
  if (buttonRow == MessageBoxType::kCustom && buttonCount > kMaxMessageBoxButtons) {
    return EFI_UNSUPPORTED;
  }

  MSG_BOX_CONTENT content{title, text, type, TextOrEmpty(legend), static_cast<uint8_t>(flags)};
  for (const uint16_t id : std::span(buttons, buttonCount)) {
    content.customLabels.push_back(GetHiiStringById(kOwnStrings, id));
  }
  MsgBox box;
  if (const EFI_STATUS status = box.Open(std::move(content)); IsError(status)) return status;
  if ((flags & kMessageBoxClearScreen) != 0) ClearScreen();

  bool chosen = false;
  box.SetCallback([&](Object&, const CONTROL_CALLBACK_DATA* request) {
    chosen = true;
    StoreIfWanted<uint8_t>(result, request->target);
  });
  box.Run([&](ACTION_DATA& event) {
    box.HandleAction(event);
    if (chosen) return false;
    const KEY_RECORD* key = event.Key();
    if (key == nullptr) return true;
    if (hotKeyCount == 0) return buttonRow != MessageBoxType::kNoButtons;
    const auto matches = [&](const KEY_HOT& hotKey) { return MatchesHotKey(*key, hotKey); };
    if (std::none_of(hotKeys, hotKeys + hotKeyCount, matches)) return true;
    StoreIfWanted(keyOut, ToHotKey(*key));
    return false;
  });
  return EFI_SUCCESS;
}

EFI_STATUS ShowInfoBox(const char16_t* title, const char16_t* text, size_t seconds,
                       EFI_EVENT* event) {
  auto box = OpenModelessBox({TextOrEmpty(title), TextOrEmpty(text), MessageBoxType::kNoButtons});
  if (!box) return EFI_OUT_OF_RESOURCES;
  if (seconds == 0) {
    box->KeepOnScreen();
    return EFI_SUCCESS;
  }

  EFI_EVENT timer = nullptr;
  MsgBox* const timed = box.release();
  const EFI_STATUS status =
      CreateTimer(timer, OnInfoBoxTimeout, timed, TimerRelative, seconds * kTimerSecond);
  if (IsError(status)) timed->Destroy();
  StoreIfWanted(event, timer);
  return status;
}

EFI_STATUS ShowProgressBox(ProgressBoxAction action, const char16_t* title, const char16_t* text,
                           const char16_t* legend, size_t percent, void** handle, KEY_HOT* keyOut) {
  switch (action) {
    case ProgressBoxAction::Open: return OpenProgressBox(title, text, legend, handle);
    case ProgressBoxAction::Update: return UpdateProgressBox(text, percent, handle, keyOut);
    case ProgressBoxAction::Close: return CloseProgressBox(handle);
  }
  return EFI_SUCCESS;
}
