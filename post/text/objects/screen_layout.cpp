#include "post/text/objects/screen_layout.h"

#include "engine/base/format_text.h"
#include "engine/base/hii_services.h"
#include "engine/base/hii_strings.h"
#include "engine/base/language_table.h"
#include "platform/uefi/console.h"
#include "post/console/console.h"
#include "post/flow/setup_entry.h"
#include "post/text/screen/screen_buffer.h"

namespace {

constexpr size_t kNarrowPromptWidth = 24;
constexpr size_t kWidePromptWidth = 37;

// Printed with "%04x".
constexpr uint32_t kCopyrightYear = 0x2019;

// Kind, width, height, top, left and colours.
constexpr PageLayout kNarrowLayout = {{
    {FrameKind::Title, 80, 1, 0, 0, EFI_WHITE, EFI_BACKGROUND_BLUE},
    {FrameKind::Menu, 80, 1, 1, 0, EFI_LIGHTGRAY, EFI_BACKGROUND_BLUE},
    {FrameKind::Questions, 51, 20, 3, 1, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FrameKind::Help, 25, 9, 3, 54, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FrameKind::KeyHelp, 25, 9, 13, 54, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FrameKind::Version, 80, 1, 23, 0, EFI_LIGHTGRAY, EFI_BACKGROUND_BLUE},
}};

constexpr PageLayout kWideLayout = {{
    {FrameKind::Title, 100, 1, 0, 0, EFI_WHITE, EFI_BACKGROUND_BLUE},
    {FrameKind::Menu, 100, 1, 1, 0, EFI_LIGHTGRAY, EFI_BACKGROUND_BLUE},
    {FrameKind::Questions, 64, 26, 3, 1, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FrameKind::Help, 32, 11, 3, 67, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FrameKind::KeyHelp, 32, 13, 16, 67, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FrameKind::Version, 100, 1, 30, 0, EFI_LIGHTGRAY, EFI_BACKGROUND_BLUE},
}};

}  // namespace

size_t gControlIndent = 2;
size_t gPromptWidth = kNarrowPromptWidth;
size_t gPromptMargin = 2;
const PageLayout* gFrameLayout = &kNarrowLayout;

void InitScreenLayout() {
  SelectTextMode();
  const bool wide = gScreenColumns == kMaxScreenColumns;
  gPromptWidth = wide ? kWidePromptWidth : kNarrowPromptWidth;
  gFrameLayout = wide ? &kWideLayout : &kNarrowLayout;
}

void UpdateVersionStrings() {
  UpdateSetupVersionString();
  constexpr auto kTitle = static_cast<uint16_t>(StringId::SetupTitle);
  for (const LANGUAGE_ENTRY& language : gLanguageTable) {
    const std::u16string format = GetHiiStringById(gHiiHandle, kTitle, language.code);
    if (format.empty()) return;
    SetHiiStringInLanguage(gHiiHandle, kTitle, language.code, FormatText(format, kCopyrightYear));
  }
}
