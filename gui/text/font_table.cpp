#include "gui/text/font_table.h"

#include <algorithm>
#include <vector>

#include "gui/core/singleton.h"
#include "platform/uefi/firmware_files.h"

namespace {

constexpr EFI_GUID kGuiFontFileGuids[] = {ZELT_GUI_FONT_FILE_GUID, ZELT_GUI_FONT_FILE2_GUID,
                                          ZELT_GUI_FONT_FILE3_GUID};

struct GUI_FONT_ENTRY {
  EFI_GUID fontFile;
  Buffer data;  // the typeface reads it in place
  std::unique_ptr<SkTypeface> typeface;
};

using FontTable = Singleton<std::vector<GUI_FONT_ENTRY>>;

}  // namespace

void LoadGuiFonts() {
  ReleaseGuiFonts();
  for (const EFI_GUID& file : kGuiFontFileGuids) {
    Buffer data = ReadFvRawSection(file);
    if (!data) continue;
    SkMemoryStream stream(data.View());
    if (auto typeface = SkFontHost::CreateTypefaceFromStream(stream)) {
      FontTable::Get().push_back({file, std::move(data), std::move(typeface)});
    }
  }
}

void ReleaseGuiFonts() { FontTable::Reset(); }

const SkTypeface* FindGuiFont(const std::optional<EFI_GUID>& key) {
  const std::vector<GUI_FONT_ENTRY>* fonts = FontTable::Find();
  if (!fonts) return nullptr;
  const auto match = std::ranges::find_if(
      *fonts, [&](const GUI_FONT_ENTRY& font) { return font.fontFile == key; });
  return (match != fonts->end() ? *match : fonts->front()).typeface.get();
}
