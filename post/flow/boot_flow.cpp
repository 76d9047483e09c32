#include "post/flow/boot_flow.h"

#include <algorithm>

#include "engine/base/hii_strings.h"
#include "engine/model/post_status.h"
#include "engine/model/setup_data.h"
#include "engine/model/setup_run.h"
#include "platform/protocols/post_flow.h"
#include "platform/uefi/console.h"
#include "platform/uefi/events.h"
#include "platform/uefi/variables.h"
#include "post/boot/boot_launch.h"
#include "post/console/console.h"
#include "post/flow/post_flow.h"
#include "post/logo/draw_image.h"
#include "post/logo/image_decoders.h"
#include "post/passwords/stored_passwords.h"
#include "post/services/post_services.h"
#include "post/text/screen/screen_buffer.h"

volatile BootFlow gBootFlowValue = BootFlow::Normal;
bool gStayInSetup = false;
std::optional<uint16_t> gKeyBootOption;
uint32_t gStartPageIndex = 0;
BootFlowHandler gBoardHotKeyHandler = nullptr;

namespace {

struct SETUP_PAGE_KEY {
  uint16_t formSetClass;
  uint16_t subclass;
  EFI_FORM_ID formId;
};

struct BOOT_FLOW_ENTRY {
  BootFlow flow;
  std::optional<SETUP_PAGE_KEY> page = {};  // setup opens there, at once and when nothing boots
  std::optional<StringId> message = {};
  uint16_t messageSeconds = 0;  // 0: it stays
  bool stayInSetup = false;
  bool retryOptions = false;  // when nothing boots, in place of opening setup
  bool tryRemovableMedia = false;
  bool skipWait = false;
  BootFlowHandler handler = nullptr;
};

EFI_STATUS BootFlowKeyOption() {
  return gKeyBootOption ? BootFromOptionNumber(*gKeyBootOption) : EFI_NOT_FOUND;
}

EFI_STATUS BootFlowBoot() {
  gBootFlowValue = BootFlow::Delegated;
  return EFI_SUCCESS;
}

EFI_STATUS BootFlowShowBoardImage() {
  auto* board = LocateProtocol<BoardImageProtocol>();
  if (!board) return EFI_NOT_FOUND;
  const uint8_t* file = nullptr;
  size_t size = 0, x = 0, y = 0;
  BLT_IMAGE image;
  if (!IsError(board->GetImage(board, &file, &size, &x, &y)) &&
      !IsError(ConvertBmpToBlt({file, size}, image))) {
    BltImageAtPlacement(image.pixels.As<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>().data(), Placement::Custom,
                        image.width, image.height, x, y, image.rowLength);
  }
  return board->Run(board);
}

EFI_STATUS BootFlowBoardHotKey() {
  return gBoardHotKeyHandler ? gBoardHotKeyHandler() : EFI_SUCCESS;
}

constexpr SETUP_PAGE_KEY kMainPage = {.formSetClass = 1, .subclass = 0, .formId = 10004};
constexpr SETUP_PAGE_KEY kStayInSetupPage = {.formSetClass = 0xF00C, .subclass = 0, .formId = 1};
constexpr SETUP_PAGE_KEY kClass40Page = {.formSetClass = 0x40, .subclass = 0, .formId = 1};
constexpr SETUP_PAGE_KEY kClass79Page = {.formSetClass = 0x79, .subclass = 0, .formId = 1};

constexpr BOOT_FLOW_ENTRY gBootFlowTable[] = {
    {.flow = BootFlow::Normal},
    {.flow = BootFlow::BriskUpdate, .page = kMainPage},
    {.flow = BootFlow::BoardSetup, .page = kMainPage},
    {.flow = BootFlow::StayInSetup, .page = kStayInSetupPage, .stayInSetup = true},
    {.flow = BootFlow::OpenClass40Page, .page = kClass40Page},
    {.flow = BootFlow::OpenClass79Page, .page = kClass79Page},
    {.flow = BootFlow::FirmwareUi, .page = kMainPage},
    {.flow = BootFlow::BoardImage, .handler = BootFlowShowBoardImage},
    {.flow = BootFlow::KeyOption, .handler = BootFlowKeyOption},
    {.flow = BootFlow::BootMenu, .handler = RequestBootMenu},
    {.flow = BootFlow::BoardHotKey, .handler = BootFlowBoardHotKey},
    {.flow = BootFlow::BootWithoutSetup, .retryOptions = true, .skipWait = true},
    {.flow = BootFlow::Delegated,
     .tryRemovableMedia = true,
     .skipWait = true,
     .handler = BootFlowBoot},
};

const BOOT_FLOW_ENTRY* FindCurrentEntry() {
  BootFlow flow = ReadVariableAs<BootFlow>(kTpmBootFlowVariable, TPM_BOOT_FLOW_VARIABLE_GUID)
                      .value_or(BootFlow::Normal);
  if (flow == BootFlow::Normal) flow = ReadBootFlow();
  const auto* entry = std::ranges::find(gBootFlowTable, flow, &BOOT_FLOW_ENTRY::flow);
  return entry == std::end(gBootFlowTable) ? nullptr : entry;
}

void SelectBootFlowPage(const SETUP_PAGE_KEY& key) {
  for (const auto& page : gPageList) {
    const FORMSET_ID formSet = GetPageFormSetId(*page);
    if (formSet.formSetClass == key.formSetClass && formSet.subclass == key.subclass &&
        page->formId == key.formId) {
      gStartPageIndex = page->pageId;
      gSetupRequested = true;
      return;
    }
  }
}

void ShowBootFlowMessage(StringId message, size_t seconds) {
  if (!gST->ConOut) return;
  SwitchConsoleToText();
  gST->ConOut->Reset(gST->ConOut, false);
  AdoptConsoleGeometry();
  ClearScreen();
  EFI_EVENT timeout = nullptr;  // closes itself
  gPostServices.ShowInfoBox(u"", GetString(message).c_str(), seconds, &timeout);
}

}  // namespace

BootFlow ReadBootFlow() {
  return ReadVariableAs<BootFlow>(kBootFlowVariable, UVO_BOOT_FLOW_VARIABLE_GUID)
      .value_or(BootFlow::Normal);
}

void StoreBootFlow(BootFlow flow) {
  WriteVariable(kBootFlowVariable, UVO_BOOT_FLOW_VARIABLE_GUID, kVolatileVariable, BytesOf(flow));
}

EFI_STATUS DispatchBootFlow() {
  const BOOT_FLOW_ENTRY* entry = FindCurrentEntry();
  if (!entry) return EFI_SUCCESS;
  const EFI_STATUS status = entry->handler ? entry->handler() : EFI_SUCCESS;
  if (entry->message) ShowBootFlowMessage(*entry->message, entry->messageSeconds);
  if (entry->page) SelectBootFlowPage(*entry->page);
  if (!entry->skipWait) return entry->stayInSetup ? EFI_UNSUPPORTED : status;
  gSetupRequested = false;
  return EFI_NOT_STARTED;
}

EFI_STATUS RunBootFlowFallback() {
  const BOOT_FLOW_ENTRY* entry = FindCurrentEntry();
  if (!entry) return EFI_SUCCESS;
  if (entry->page) {
    SelectBootFlowPage(*entry->page);
    return EFI_NOT_STARTED;
  }
  if (entry->tryRemovableMedia) {
    LaunchFileFromFileSystems(kRemovableMediaFile);
    SignalProtocolEvent(UVO_SHELL_FALLBACK_EVENT_GUID);
    LaunchFvFile(SHELL_APPLICATION_FILE_GUID);
  }
  return entry->retryOptions ? EFI_NOT_STARTED : EFI_UNSUPPORTED;
}

EFI_STATUS RequestBootMenu() {
  const uint32_t passwords = GetPasswordInstalledState();
  const bool barred = passwords == kUserPasswordInstalled ||
                      (passwords == (kUserPasswordInstalled | kAdminPasswordInstalled) &&
                       gAccessLevel == AccessLevel::User);
  if (!barred) {
    gPostStatus = PostStatus::BootMenuRequested;
    gSetupRequested = true;
  }
  return EFI_SUCCESS;
}
