#include "pages/extension/setup_extension.h"

#include "engine/base/hii_strings.h"
#include "engine/base/text.h"
#include "engine/commit/commit_actions.h"
#include "engine/model/setup_data.h"
#include "engine/model/setup_run.h"
#include "engine/values/defaults.h"
#include "engine/values/variable_store.h"
#include "gui/controls/edit_box.h"
#include "pages/extension/edited_variables.h"
#include "pages/model/run_state.h"
#include "pages/popups/text_entry_popup.h"
#include "pages/profiles/user_profile.h"
#include "platform/protocols/post_services.h"
#include "platform/protocols/setup_extension.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/events.h"

namespace {

// Other drivers are handed the cache's own entries.
static_assert(sizeof(VARIABLE_CACHE_ENTRY) == sizeof(EDITED_VARIABLE));

struct EXPORTED_DATA {
  Buffer variableTable;
};

bool IsSetupDataAlive() { return gSetupActive && gVariableCache.Exists(); }

SETUP_VARIABLE_RECORD ExportVariable(const VARIABLE_INFO& variable) {
  using Record = SETUP_VARIABLE_RECORD;
  Record record{.guid = variable.guid,
                .attributes = variable.attributes,
                .varStoreId = variable.varStoreId,
                .nameId = variable.nameId,
                .hiiHandle = variable.hiiHandle,
                .size = variable.size};
  CopyToField(record.name, variable.name);
  if (variable.skipStoreWrite) record.flags |= Record::kSkipStoreWrite;
  if (variable.readFromCache) record.flags |= Record::kReadFromCache;
  if (variable.kind == VarStoreKind::Efi) record.flags |= Record::kEfiVarStore;
  if (variable.kind == VarStoreKind::NameValue) record.flags |= Record::kNameValue;
  return record;
}

// The table stays where it is unless the number of variables has changed.
const uint32_t* ExportVariableList() {
  const uint32_t count = gVariableList.size();
  const size_t firstRecord = (count / 2 + 1) * sizeof(uint64_t);
  Buffer& table = RunState<EXPORTED_DATA>().variableTable;
  if (!table.Resize(firstRecord + count * sizeof(SETUP_VARIABLE_RECORD))) return nullptr;
  const std::span<uint32_t> head = table.As<uint32_t>();
  head[0] = count;
  for (uint32_t index = 0; index < count; ++index) {
    head[1 + index] = firstRecord + index * sizeof(SETUP_VARIABLE_RECORD);
    WriteAt(table.Span(), head[1 + index], ExportVariable(gVariableList[index]));
  }
  return head.data();
}

EFI_STATUS GetSetupData(SETUP_DATA_POINTERS* data) {
  if (!data) return EFI_INVALID_PARAMETER;
  *data = {};
  if (IsSetupDataAlive())
    *data = {reinterpret_cast<EDITED_VARIABLE*>(gVariableCache.entries.data()),
             ExportVariableList()};
  return EFI_SUCCESS;
}

EFI_STATUS WriteStoredVariable(uint32_t index, const void* data, size_t size) {
  if (!data) return EFI_INVALID_PARAMETER;
  return SetSetupVariable(index, {static_cast<const uint8_t*>(data), size});
}

void* ReadStoredVariable(uint32_t index, size_t* size) {
  if (!size) return nullptr;
  Buffer value = GetSetupVariable(index);
  *size = value.size();
  return value.Release();
}

uint8_t ShowHiiMessageBox(const HII_MESSAGE_RECORD* message, uint8_t type) {
  if (!message) return SetupExtensionProtocol::kMessageBoxFailed;
  const auto* post = LocateProtocol<PostServicesProtocol>();
  std::u16string title;
  std::u16string text;
  GetHiiStringBestLanguage(message->strings, message->title, title);
  GetHiiStringBestLanguage(message->strings, message->text, text);
  uint8_t answer = 0;
  const bool shown =
      post && !IsError(post->ShowGraphicsMessageBox(title.c_str(), text.c_str(), type, &answer));
  return shown ? answer : SetupExtensionProtocol::kMessageBoxFailed;
}

EFI_STATUS FindEditedVariable(const char16_t* name, const EFI_GUID* guid, void** buffer,
                              size_t* size) {
  if (!name || !guid || !buffer || !size) return EFI_INVALID_PARAMETER;
  const ByteSpan value = IsSetupDataAlive() ? FindSetupVariable(name, *guid) : ByteSpan();
  if (value.empty()) return EFI_NOT_FOUND;
  *buffer = value.data();
  *size = value.size();
  return EFI_SUCCESS;
}

EFI_STATUS ShowEditBoxFromProtocol(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID text,
                                   char16_t* buffer, size_t length) {
  if (!IsSetupDataAlive()) return EFI_NOT_READY;
  ShowGuiTextEntryBox(strings, title, text, {buffer, length});
  return EFI_SUCCESS;
}

void LoadStandardDefaults() {
  if (IsSetupDataAlive()) LoadDefaults(gStdDefaultsCache, nullptr);
}

SetupExtensionProtocol gSetupExtension{
    .GetSetupData = GetSetupData,
    .SetSetupVariable = WriteStoredVariable,
    .GetSetupVariable = ReadStoredVariable,
    .ShowHiiMessageBox = ShowHiiMessageBox,
    .FindSetupVariable = FindEditedVariable,
    .GetGuiBusyState = [] { return gGuiKeyState; },
    .Reserved = [] { return uint64_t{0}; },
    .ShowEditBoxFromProtocol = ShowEditBoxFromProtocol,
    .LaunchUserProfile =
        [](ProfileCallback callback) {
          return IsSetupDataAlive() ? LaunchUserProfile(callback) : EFI_NOT_READY;
        },
    .LoadStandardDefaults = LoadStandardDefaults,
};

}  // namespace

void InstallSetupExtensionProtocol() {
  // From the second entry on it is there already, and this fails.
  InstallProtocol(gImageHandle, &gSetupExtension);
  SignalProtocolEvent(ZELT_SETUP_EXTENSION_READY_EVENT_GUID);
}
