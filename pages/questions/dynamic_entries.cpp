#include "pages/questions/dynamic_entries.h"

#include <algorithm>

#include "engine/base/format_text.h"
#include "engine/base/hii_strings.h"
#include "engine/base/language_table.h"
#include "engine/boot_options/boot_entries.h"
#include "engine/callbacks/driver_callbacks.h"
#include "engine/forms/condition_lookup.h"
#include "engine/forms/question_copies.h"
#include "engine/health/driver_health.h"
#include "engine/model/setup_data.h"
#include "engine/model/setup_run.h"
#include "engine/values/variable_cache.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/legacy_bios.h"
#include "post/boot/option_lists.h"
#include "post/drive_security/drive_security.h"

namespace {

using TextSource = std::function<std::u16string()>;

// Read when it is shown, so that it follows the display language.
TextSource HiiText(EFI_HII_HANDLE hiiHandle, EFI_STRING_ID id) {
  return [=] { return GetHiiStringById(hiiHandle, id); };
}

bool SetFixedPrompt(DYNAMIC_ENTRY& entry, const std::u16string& text) {
  entry.prompt = [text] { return text; };
  return !text.empty();
}

// The prompt comes from a form, so it is no format: only its first number placeholder counts.
std::u16string InsertEntryNumber(std::u16string prompt, uint32_t number) {
  constexpr size_t kLongestPlaceholder = 4;  // "%02d"
  for (size_t start = prompt.find(u'%'); start != prompt.npos;
       start = prompt.find(u'%', start + 1)) {
    const size_t last = prompt.find_first_not_of(u"0123456789", start + 1);
    if (last == prompt.npos || last - start >= kLongestPlaceholder) continue;
    if (std::u16string_view(u"dixX").find(prompt[last]) == prompt.npos) continue;
    const size_t length = last - start + 1;
    return prompt.replace(start, length, FormatText(prompt.substr(start, length), number));
  }
  return prompt;
}

uint16_t CountEntries(uint32_t variableIndex) {
  const VARIABLE_INFO* variable = GetVariableRecord(variableIndex);
  if (variable && variable->name == u"PlatformLangCodes") return 1;
  if (variableIndex == kDriveSecurityListVariable) RefreshVariableCacheEntry(variableIndex);
  return ReadAt<uint16_t>(GetVariableOrCache(variableIndex, sizeof(uint16_t)).View(), 0);
}

const BOOT_OPTION* FindListedOption(uint32_t list, uint16_t index) {
  if (list == kBootEntryCountVariable) {
    const auto entry = FindBootEntry(index, false);
    return entry ? entry->option : nullptr;
  }
  if (list != kBootOptionCountVariable && list != kDriverOptionCountVariable) return nullptr;
  const bool boot = list == kBootOptionCountVariable;
  const ByteView order = gVariableCache.View(boot ? kBootOrderVariable : kDriverOrderVariable);
  const auto number = ReadAt<uint16_t>(order, index * sizeof(uint16_t));
  return boot ? BootOptionByNumber(number) : DriverOptionByNumber(number);
}

bool IsLeftOut(const CONTROL_INFO& pattern, uint32_t list, uint16_t index) {
  const bool bootList = list == kBootOptionCountVariable || list == kBootEntryCountVariable;
  if (bootList && pattern.type != ControlType::OneOf && IsBootEntryDisabled(index, false, false)) {
    return true;
  }
  constexpr uint32_t kOptionEditors[] = {kDeleteBootOptionVariable, kAddBootOptionVariable,
                                         kAddDriverOptionVariable, kDeleteDriverOptionVariable};
  const BOOT_OPTION* option = FindListedOption(list, index);
  return option && !option->IsShown() && !std::ranges::count(kOptionEditors, pattern.variableIndex);
}

void FillOneOf(DYNAMIC_ENTRY& entry, SpecialAction kind, uint16_t slot) {
  CONTROL_INFO& control = entry.control;
  entry.prompt = [format = HiiText(control.hiiHandle, GetQuestionPrompt(control.question)),
                  number = entry.position + 1u] { return InsertEntryNumber(format(), number); };
  entry.help = HiiText(control.hiiHandle, GetQuestionHelp(control.question));
  SetQuestionOffset(control, slot * sizeof(uint16_t));
  if (kind == SpecialAction::BootEntry && control.variableIndex == kBootOrderVariable) {
    FillBootOptionList(control, slot);
  } else if (kind == SpecialAction::DriverOption && control.variableIndex == kDriverOrderVariable) {
    FillDriverOptionList(control, slot);
  } else if (kind == SpecialAction::BbsGroup) {
    FillBbsGroupOptionList(control, slot);
  } else if (kind == SpecialAction::Language && !gLanguageTable.empty()) {
    FillLanguageOptions(control);
  }
}

StringId GetBbsGroupTitle(const BOOT_OPTION& group) {
  switch (group.BbsDeviceType()) {
    case BBS_FLOPPY: return StringId::FloppyBbsPriorities;
    case BBS_HARDDISK:
      return group.description == u"USB" ? StringId::UsbBbsPriorities
                                         : StringId::HardDriveBbsPriorities;
    case BBS_CDROM: return StringId::CdRomBbsPriorities;
    case BBS_PCMCIA: return StringId::PcmciaBbsPriorities;
    case BBS_USB: return StringId::UsbBbsPriorities;
    case BBS_EMBED_NETWORK: return StringId::NetworkBbsPriorities;
    case BBS_BEV_DEVICE: return StringId::BevBbsPriorities;
    default: return StringId::UnknownBbsPriorities;
  }
}

bool DescribeBbsGroup(DYNAMIC_ENTRY& entry) {
  size_t seen = 0;
  for (const BOOT_OPTION& option : gBootOptions) {
    if (!option.IsBbs() || seen++ != entry.position) continue;
    entry.prompt = [title = GetBbsGroupTitle(option)] { return GetString(title); };
    return true;
  }
  return false;
}

bool DescribeListedDrive(DYNAMIC_ENTRY& entry) {
  const auto drive = ReadAt<DRIVE_LIST_RECORD>(
      gVariableCache.View(kDriveSecurityListVariable),
      DRIVE_LIST_RECORD::kFirstOffset + entry.position * sizeof(DRIVE_LIST_RECORD));
  entry.prompt = HiiText(drive.hiiHandle, drive.promptId);
  entry.help = HiiText(drive.hiiHandle, drive.helpId);
  return drive.hiiHandle != nullptr;
}

bool DescribeDriveStatus(DYNAMIC_ENTRY& entry) {
  const HDD_SECURITY_DRIVE* drive = GetHddSecurityDrive(entry.position);
  if (!drive) return false;
  entry.prompt = HiiText(drive->strings, LoadHddSecurityStatus(entry.position));
  SelectHddSecurityDrive(entry.position);
  return true;
}

// A form set may have several forms that nothing refers to, but it is counted, and listed, once.
PAGE_INFO* FindDynamicPage(size_t position) {
  std::vector<EFI_HII_HANDLE> listed;
  for (const auto& page : gPageList) {
    if (!page->dynamic || !page->IsLive() || std::ranges::count(listed, page->hiiHandle)) continue;
    if (listed.size() == position) return page.get();
    listed.push_back(page->hiiHandle);
  }
  return nullptr;
}

bool DescribeDynamicPage(DYNAMIC_ENTRY& entry) {
  PAGE_INFO* page = FindDynamicPage(entry.position);
  if (!page) return false;
  EFI_STRING_ID titleId = 0;
  EFI_STRING_ID helpId = 0;
  GetFormSetTitle(page->hiiHandle, titleId, helpId);
  entry.prompt = HiiText(page->hiiHandle, page->titleId);
  entry.help = HiiText(page->hiiHandle, helpId);
  entry.control.destinationPageId = page->pageId;
  page->parentPageId = gDynamicPageParentId = entry.control.pageId;
  return true;
}

// False when what the entry stands for does not exist.
bool FillDynamicEntryText(DYNAMIC_ENTRY& entry, SpecialAction kind) {
  const uint16_t n = entry.position;
  switch (kind) {
    case SpecialAction::BootEntry: return SetFixedPrompt(entry, GetBootEntryName(n, false));
    case SpecialAction::NotifyDriver: return DescribeListedDrive(entry);
    case SpecialAction::BbsGroup: return DescribeBbsGroup(entry);
    case SpecialAction::DriveSecurityStatus: return DescribeDriveStatus(entry);
    case SpecialAction::DynamicPages: return DescribeDynamicPage(entry);
    case SpecialAction::DriverHealth: return SetFixedPrompt(entry, GetDriverHealthLine(n));
    case SpecialAction::ControllerHealth:
      return n < gDriverHealthList.size() &&
             SetFixedPrompt(entry, GetControllerHealthLine(gDriverHealthList[n]));
    default: return true;
  }
}

}  // namespace

bool IsDynamicQuestion(const CONTROL_INFO& control) {
  return control.question && GetConditionValue(control) == kDynamicQuestionValue;
}

std::vector<Ref<DYNAMIC_ENTRY>> ListDynamicEntries(const CONTROL_INFO& pattern) {
  const CONDITION_TABLE_MATCH match = FindConditionTableEntry(pattern);
  if (!match.record) return {};
  if (match.record->Has(SPECIAL_RECORD::kNotifyBeforeListing)) {
    NotifyQuestionChanged(pattern.hiiHandle, kDynamicQuestionValue,
                          reinterpret_cast<uintptr_t>(match.record));
  }
  const bool isOneOf = pattern.type == ControlType::OneOf;
  const uint16_t count = CountEntries(match.variableIndex);
  std::vector<Ref<DYNAMIC_ENTRY>> entries;
  for (uint16_t index = 0; index < count; ++index) {
    if (IsLeftOut(pattern, match.variableIndex, index)) continue;
    const Ref<DYNAMIC_ENTRY> entry = Make<DYNAMIC_ENTRY>();
    entry->control = pattern;
    entry->position = isOneOf ? static_cast<uint16_t>(entries.size()) : index;
    if (!SetConditionValue(entry->control, entry->position)) break;
    if (isOneOf) FillOneOf(*entry, match.record->action, index);
    if (pattern.type != ControlType::Ref || FillDynamicEntryText(*entry, match.record->action)) {
      entries.push_back(entry);
    }
  }
  return entries;
}
