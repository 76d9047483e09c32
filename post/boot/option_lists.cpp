#include "post/boot/option_lists.h"

#include <vector>

#include "engine/base/hii_strings.h"
#include "engine/base/language_table.h"
#include "engine/boot_options/boot_options.h"
#include "engine/boot_options/legacy_dev_order.h"
#include "engine/forms/form_strings.h"
#include "engine/forms/question_copies.h"

namespace {

constexpr uint8_t kOptionFlags = 0x01;
constexpr uint8_t kCurrentOptionFlags = 0x11;

// HII strings cannot be freed, so the names of a list's options are kept for its next fill.
class OptionStrings {
 public:
  void Bind(EFI_HII_HANDLE hiiHandle) {
    if (std::exchange(hiiHandle_, hiiHandle) != hiiHandle) ids_.clear();
  }

  EFI_STRING_ID Get(EFI_HII_HANDLE hiiHandle, const std::vector<BOOT_OPTION>& options,
                    size_t position) {
    if (position >= options.size()) return kInvalidStringId;
    const std::u16string name = GetBootOptionName(options[position]);
    if (hiiHandle != hiiHandle_) return NewHiiStringAllLanguages(hiiHandle, name);

    ids_.resize(std::max(ids_.size(), options.size()), kInvalidStringId);
    EFI_STRING_ID& id = ids_[position];
    // A package that was replaced under the same handle no longer has the string.
    const auto shown = id == kInvalidStringId ? std::nullopt : FindHiiString(hiiHandle, id);
    if (!shown) {
      id = NewHiiStringAllLanguages(hiiHandle, name);
    } else if (*shown != name) {
      UpdateHiiStringAllLanguages(hiiHandle, id, name);
    }
    return id;
  }

 private:
  EFI_HII_HANDLE hiiHandle_ = nullptr;
  std::vector<EFI_STRING_ID> ids_;
};

OptionStrings gBootOptionStrings;
OptionStrings gDriverOptionStrings;

QUESTION_OPTION MakeOption(EFI_STRING_ID text, uint16_t value, bool current) {
  return {text, value, current ? kCurrentOptionFlags : kOptionFlags};
}

bool FillOrderQuestion(CONTROL_INFO& control, std::vector<QUESTION_OPTION> choices,
                       uint16_t marker) {
  const EFI_STRING_ID disabled =
      NewHiiStringAllLanguages(control.hiiHandle, GetString(StringId::Disabled));
  choices.push_back(MakeOption(disabled, marker, false));
  control.helpId = GetQuestionHelp(control.question);
  return CloneQuestionForOptions(control, choices);
}

void FillLoadOptionList(CONTROL_INFO& control, size_t current,
                        const std::vector<BOOT_OPTION>& options, OptionStrings& strings,
                        uint16_t marker) {
  strings.Bind(control.hiiHandle);
  std::vector<QUESTION_OPTION> choices;
  for (size_t i = 0; i < options.size(); ++i) {
    if (!options[i].IsShown()) continue;
    choices.push_back(
        MakeOption(strings.Get(control.hiiHandle, options, i), options[i].number, i == current));
  }
  FillOrderQuestion(control, std::move(choices), marker);
}

}  // namespace

void FillBootOptionList(CONTROL_INFO& control, size_t current) {
  FillLoadOptionList(control, current, gBootOptions, gBootOptionStrings, gBootDisabledMarker);
}

void FillDriverOptionList(CONTROL_INFO& control, size_t current) {
  FillLoadOptionList(control, current, gDriverOptions, gDriverOptionStrings, gDriverDisabledMarker);
}

void FillBbsGroupOptionList(CONTROL_INFO& control, size_t current) {
  if (!gCurrentBbsGroup) return;
  std::vector<QUESTION_OPTION> choices;
  for (const BBS_DEVICE& device : gCurrentBbsGroup->bbsDevices) {
    choices.push_back(MakeOption(NewHiiStringAllLanguages(control.hiiHandle, device.name),
                                 device.index, choices.size() == current));
  }
  if (!FillOrderQuestion(control, std::move(choices), gBootDisabledMarker)) return;
  if (control.question.Is(IfrOp::OneOf)) {
    const size_t entries = gCurrentBbsGroup->groupOffset + kLegacyGroupHeaderSize;
    SetQuestionOffset(control, static_cast<uint16_t>(GetQuestionOffset(control) + entries));
  }
}

void FillLanguageOptions(CONTROL_INFO& control) {
  std::vector<QUESTION_OPTION> choices;
  for (LANGUAGE_ENTRY& language : gLanguageTable) {
    language.nameId = UpdateHiiStringAllLanguages(gHiiHandle, language.nameId, language.name);
    choices.push_back({language.nameId, choices.size(), kOptionFlags});
  }
  if (!CloneQuestionForOptions(control, choices)) return;

  const auto copyToOwnPackage = [&control](EFI_STRING_ID id) {
    return NewHiiStringAllLanguages(gHiiHandle, GetHiiStringById(control.hiiHandle, id));
  };
  SetQuestionPrompt(control, copyToOwnPackage(GetQuestionPrompt(control.question)));
  SetQuestionHelp(control, copyToOwnPackage(GetQuestionHelp(control.question)));
  control.hiiHandle = gHiiHandle;
}

EFI_STRING_ID GetBootOptionStringId(EFI_HII_HANDLE hiiHandle, size_t position) {
  return gBootOptionStrings.Get(hiiHandle, gBootOptions, position);
}

EFI_STRING_ID GetDriverOptionStringId(EFI_HII_HANDLE hiiHandle, size_t position) {
  return gDriverOptionStrings.Get(hiiHandle, gDriverOptions, position);
}
