#include "engine/commit/message_boxes.h"

#include <string>

#include "platform/protocols/post_services.h"
#include "platform/uefi/console.h"
#include "platform/uefi/services.h"
#include "resources/string_ids.h"

namespace {

constexpr size_t kUnrecoverableErrorSeconds = 20;

constexpr MESSAGE_BOX_RECORD Box(StringId title, StringId text) {
  return {static_cast<EFI_STRING_ID>(title), static_cast<EFI_STRING_ID>(text)};
}

}  // namespace

const MESSAGE_BOX_RECORD kLoadPreviousValuesBox =
    Box(StringId::LoadPreviousValues, StringId::LoadPreviousValuesQuestion);
const MESSAGE_BOX_RECORD kLoadFailSafeDefaultsBox =
    Box(StringId::LoadFailSafeDefaults, StringId::LoadFailSafeDefaultsQuestion);
const MESSAGE_BOX_RECORD kLoadOptimizedDefaultsBox =
    Box(StringId::LoadOptimizedDefaults, StringId::LoadOptimizedDefaultsQuestion);
const MESSAGE_BOX_RECORD kSaveValuesBox = Box(StringId::SaveValues, StringId::SaveValuesQuestion);
const MESSAGE_BOX_RECORD kSaveAndExitBox =
    Box(StringId::SaveAndExit, StringId::SaveAndExitQuestion);
const MESSAGE_BOX_RECORD kExitWithoutSavingBox =
    Box(StringId::ExitWithoutSaving, StringId::ExitWithoutSavingQuestion);
const MESSAGE_BOX_RECORD kSaveAndResetBox =
    Box(StringId::SaveAndReset, StringId::SaveAndResetQuestion);
const MESSAGE_BOX_RECORD kResetWithoutSavingBox =
    Box(StringId::ResetWithoutSaving, StringId::ResetWithoutSavingQuestion);
const MESSAGE_BOX_RECORD kGeneralHelpBox = Box(StringId::GeneralHelp, StringId::GeneralHelpText);
const MESSAGE_BOX_RECORD kSaveUserDefaultsBox =
    Box(StringId::SaveUserDefaults, StringId::SaveValuesQuestion);
const MESSAGE_BOX_RECORD kRestoreUserDefaultsBox =
    Box(StringId::RestoreUserDefaults, StringId::RestoreUserDefaultsQuestion);
const MESSAGE_BOX_RECORD kInvalidPasswordBox = Box(StringId::Error, StringId::InvalidPassword);
const MESSAGE_BOX_RECORD kClearOldPasswordBox =
    Box(StringId::Warning, StringId::ClearOldPasswordQuestion);
const MESSAGE_BOX_RECORD kClearOldBox = Box(StringId::Warning, StringId::ClearOld);
const MESSAGE_BOX_RECORD kSecureBootLaunchBox =
    Box(StringId::Warning, StringId::SecureBootLaunchWarning);
const MESSAGE_BOX_RECORD kInvalidInputRangeBox = Box(StringId::Error, StringId::InvalidInputRange);
const MESSAGE_BOX_RECORD kReservedBootOptionBox =
    Box(StringId::Warning, StringId::ReservedBootOption);
const MESSAGE_BOX_RECORD kSaveFailedBox = Box(StringId::Error, StringId::SaveFailed);
const MESSAGE_BOX_RECORD kRestoreFailedBox =
    Box(StringId::Error, StringId::UserDefaultsNotRestored);

EFI_STATUS ShowNotice(std::u16string_view title, std::u16string_view text) {
  const auto* services = LocateProtocol<PostServicesProtocol>();
  if (!services) return EFI_NOT_FOUND;
  uint8_t answer = 0;
  return services->ShowGraphicsMessageBox(
      std::u16string(title).c_str(), std::u16string(text).c_str(), MessageBoxType::kOk, &answer);
}

void ShowUnrecoverableError(const char16_t* text) {
  const auto* services = LocateProtocol<PostServicesProtocol>();
  EFI_EVENT closed = nullptr;
  if (services && !IsError(services->ShowInfoBox(u" Unrecoverable Error", text,
                                                 kUnrecoverableErrorSeconds, &closed))) {
    return;
  }
  if (gST->ConOut) gST->ConOut->OutputString(gST->ConOut, text);
}
