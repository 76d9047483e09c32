#include "pages/profiles/user_profile.h"

#include "engine/base/format_text.h"
#include "engine/base/hii_strings.h"
#include "gui/core/ui_system.h"
#include "pages/board_hooks/host_facts.h"
#include "pages/flash/file_browser.h"
#include "pages/hardware/performance_mode.h"
#include "pages/model/node_widgets.h"
#include "pages/popups/message_box_page.h"
#include "pages/popups/text_entry_popup.h"
#include "pages/profiles/settings_text.h"
#include "pages/storage/volume_files.h"
#include "pages/storage/volume_list.h"
#include "platform/protocols/board_item_control.h"
#include "platform/protocols/post_services.h"
#include "platform/uefi/console.h"

namespace {

constexpr size_t kNameSize = 20;

void Report(StringId text) { ShowMessageById(StringId::UserProfile, text, MessageBoxType::kOk); }

StringId DescribeLoad(ProfileResult result) {
  switch (result) {
    case ProfileResult::Done: return StringId::ProfileLoaded;
    case ProfileResult::Damaged: return StringId::ProfileDamaged;
    case ProfileResult::OtherPlatform: return StringId::ProfileOtherPlatform;
    case ProfileResult::OtherProcessorFamily: return StringId::ProfileOtherProcessor;
    case ProfileResult::OtherControlVersion: return StringId::ProfileOtherVersion;
    default: return StringId::ProfileUnknownError;
  }
}

std::u16string AskForName(StringId prompt) {
  char16_t name[kNameSize] = {};
  ShowGuiTextEntryBox(gHiiHandle, static_cast<EFI_STRING_ID>(StringId::UserProfile),
                      static_cast<EFI_STRING_ID>(prompt), name);
  return name;
}

Buffer ReadEarlierFile(const std::u16string& path) {
  const FilePtr file = OpenVolumeFile(path, EFI_FILE_MODE_READ);
  return file ? ReadWholeFile(*file) : Buffer();
}

void SaveFile(const std::u16string& path, ByteView contents) {
  const Buffer earlier = ReadEarlierFile(path);
  FilePtr file = CreateVolumeFile(path);
  if (!file) return Report(StringId::NtfsNotSupported);
  if (IsError(FillNewFile(std::move(file), contents))) {
    // The file that was replaced had room before, so it is put back.
    FilePtr restored = earlier ? CreateVolumeFile(path) : nullptr;
    if (restored) FillNewFile(std::move(restored), earlier.View());
    return Report(StringId::ProfileNotSaved);
  }
  ShowMessageText(StringId::ProfileSavedTitle,
                  FormatText(GetString(StringId::ProfileSavedAs), path), MessageBoxType::kOk);
}

class CUserProfilePage {
 public:
  explicit CUserProfilePage(ProfileCallback callback)
      : callback_(callback),
        browser_({.heading = StringId::UserProfileHeading,
                  .keyHelp = StringId::UserProfileKeys,
                  .extension = u".cmo",
                  .otherExtension = u".CMO",
                  .usbOnly = true,
                  .showLogo = !ReadBoardItemControl().value_or(BOARD_ITEM_CONTROL{}).unbrandedFlash,
                  .onFileChosen = [this](const std::u16string& path) { LoadUserProfile(path); },
                  .onLeave = [this] { LeaveUserProfile(); },
                  .onKey = [this] { OnUserProfileKey(); }}) {}

  void Run() {
    browser_.Show();
    // The end of each message box also ends this loop, as all modal loops share one flag.
    while (!left_) GetUiSystem().RunModalLoop();
  }

 private:
  void LoadUserProfile(const std::u16string& path) {
    if (ShowMessageById(StringId::UserProfile, StringId::LoadProfileQuestion,
                        MessageBoxType::kYesNo) != kAnswerOk)
      return;
    const FilePtr file = OpenVolumeFile(path, EFI_FILE_MODE_READ);
    Buffer profile = file ? ReadWholeFile(*file) : Buffer();
    if (!profile) return Report(StringId::ProfileUnreadable);
    size_t size = profile.size();
    void* bytes = profile.data();
    const ProfileResult result = callback_(ProfileOperation::Load, &size, &bytes);
    // The profile was kept on a machine as it was then.
    if (result == ProfileResult::Done) {
      RefreshHostFacts();
      SaveBriskPerformanceModeCache();
    }
    Report(DescribeLoad(result));
  }

  // The bytes come first: a file of that name is replaced only when there is something to write.
  void SaveUserProfile() {
    const std::u16string name = AskForName(StringId::SaveProfilePrompt);
    if (name.empty()) return;
    size_t size = 0;
    void* bytes = nullptr;
    const bool made = callback_(ProfileOperation::Save, &size, &bytes) == ProfileResult::Done;
    const Buffer profile = made ? Buffer::Adopt(bytes, size) : Buffer();
    if (!profile) return Report(StringId::ProfileNotSaved);
    SaveFile(browser_.GetFolder() + name + u".CMO", profile.View());
  }

  void SaveSettingsText() {
    const std::u16string name = AskForName(StringId::SaveSettingsTextPrompt);
    const std::u16string text = name.empty() ? u"" : WriteSettingsLog();
    if (!text.empty()) SaveFile(browser_.GetFolder() + name + u"_setting.txt", BytesOfRange(text));
  }

  void OnUserProfileKey() {
    const KEY_RECORD key = GetUiSystem().GetLastKey();
    if (key.scanCode != SCAN_F2) return;
    const bool control =
        (key.shiftState & (EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED)) != 0;
    control ? SaveSettingsText() : SaveUserProfile();
    browser_.ListFolder();
  }

  void LeaveUserProfile() {
    left_ = ShowMessageText(StringId::LeaveUserProfile, u"", MessageBoxType::kYesNo) == kAnswerOk;
    GetUiSystem().SetModalExit();
  }

  ProfileCallback callback_;
  CFileBrowser browser_;
  bool left_ = false;
};

}  // namespace

EFI_STATUS LaunchUserProfile(ProfileCallback callback) {
  if (!callback) return EFI_INVALID_PARAMETER;
  if (IsError(RefreshVolumeList()) || GetUsbVolumes().empty()) {
    FreeVolumeList();
    ShowMessageById(StringId::UserProfileUnavailable, StringId::PlugInProfileDrive,
                    MessageBoxType::kOk);
    return EFI_LOAD_ERROR;
  }
  const NodeRef formPage = gFormPageNode;
  const NodeRef formFocus = gFormFocusControl;
  CUserProfilePage(callback).Run();
  FreeVolumeList();

  gFormPageNode = formPage;
  gFormFocusControl = formFocus;
  // A loaded profile may have changed any value.
  MarkAllPagesRefresh();
  ReturnToFormPage();
  return EFI_SUCCESS;
}
