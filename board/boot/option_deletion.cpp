#include "board/boot/option_deletion.h"

#include <array>

#include "board/boot/drive_boot_options.h"
#include "board/forms/setup_forms.h"
#include "platform/protocols/post_flow.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/events.h"
#include "platform/uefi/variables.h"

namespace board {
namespace {

constexpr char16_t kDeletableVariable[] = u"DeletableBootOptions";
constexpr EFI_GUID kDeletableGuid = "C47E2B90-5A13-4D86-B2F1-6E08D93A7C15"_guid;
constexpr uint16_t kNothingChosen = 0xFFFF;

// The texts of the choices have consecutive ids.
constexpr auto kFirstText = static_cast<uint16_t>(FormText::BootOption0);
constexpr size_t kChoiceCount = 16;
static_assert(FormText{kFirstText + kChoiceCount - 1} == FormText::BootOption15);

void ListOptions(EFI_EVENT, void*) {
  std::array<uint8_t, kChoiceCount> deletable{};
  for (const STORED_OPTION& option : ReadBootOptions()) {
    const std::vector<DEVICE_PATH_NODE> nodes = SplitDevicePath(option.path.View());
    const bool isUefi = !nodes.empty() && nodes.front().Kind() != PathNode::Bbs;
    if (!isUefi || option.number >= kChoiceCount) continue;
    deletable[option.number] = true;
    GetSetupForms().SetText(static_cast<FormText>(kFirstText + option.number), option.description);
  }
  WriteVariable(kDeletableVariable, kDeletableGuid, kVolatileVariable, BytesOfRange(deletable));
}

// The flag is cleared in setup's copy only, so that discarding the changes brings the choice back.
EFI_STATUS WithdrawChoice(FormQuestion, EFI_BROWSER_ACTION action, EFI_IFR_TYPE_VALUE* value) {
  const auto* browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
  if (action != EFI_BROWSER_ACTION_CHANGING || !browser) return EFI_UNSUPPORTED;
  const uint16_t number = value->u16;
  if (number == kNothingChosen) return EFI_SUCCESS;
  value->u16 = kNothingChosen;
  std::u16string change = Widen(AsciiPrint("OFFSET=%X&WIDTH=1&VALUE=00", number));
  size_t size = (change.size() + 1) * sizeof(char16_t);
  return browser->BrowserCallback(browser, &size, change.data(), false, &kDeletableGuid,
                                  kDeletableVariable);
}

}  // namespace

EFI_STATUS StartOptionDeletion() {
  OnFormQuestion(FormQuestion::DeleteBootOption, WithdrawChoice);
  EFI_EVENT setupEntered = nullptr;
  return WatchProtocol(setupEntered, UVO_SETUP_ENTER_EVENT_GUID, ListOptions);
}

}  // namespace board
