#include "engine/forms/question_details.h"

#include <algorithm>

#include "engine/base/hii_strings.h"
#include "engine/forms/condition_lookup.h"
#include "engine/forms/question_fields.h"
#include "platform/runtime/byte_reader.h"

namespace {

constexpr uint16_t kStandardDefaultId = 0;
constexpr uint16_t kManufacturingDefaultId = 0x20;

constexpr unsigned kRefreshTicksPerSecond = 5;

// The two defaults have one width, so the one that no opcode gives is zero.
void SetDefault(CONTROL_INFO& control, std::vector<uint8_t>& which, std::vector<uint8_t> value) {
  if (value.empty()) return;
  const size_t width = value.size();
  which = std::move(value);
  control.standardDefault.resize(width);
  control.manufacturingDefault.resize(width);
}

void ParseCheckboxDefaults(CONTROL_INFO& control) {
  const uint8_t flags = GetQuestionKindFlags(control.question);
  if (flags & EFI_IFR_CHECKBOX_DEFAULT) SetDefault(control, control.standardDefault, {1});
  if (flags & EFI_IFR_CHECKBOX_DEFAULT_MFG) SetDefault(control, control.manufacturingDefault, {1});
}

void ParseOption(CONTROL_INFO& control, const Opcode& opcode) {
  const auto option = opcode.As<EFI_IFR_ONE_OF_OPTION>();
  const auto store = [&](std::vector<uint8_t>& which) {
    SetDefault(control, which,
               StoreTypedValue(control, option.Type, opcode.Tail<EFI_IFR_ONE_OF_OPTION>()));
  };
  if (option.Flags & EFI_IFR_OPTION_DEFAULT) store(control.standardDefault);
  if (option.Flags & EFI_IFR_OPTION_DEFAULT_MFG) store(control.manufacturingDefault);
}

// Empty when the value has to be computed.
std::vector<uint8_t> ReadDefaultValue(const CONTROL_INFO& control, const Opcode& opcode) {
  if (!opcode.HasScope() || !opcode.Next().Is(IfrOp::Value)) {
    return StoreTypedValue(control, opcode.As<EFI_IFR_DEFAULT>().Type,
                           opcode.Tail<EFI_IFR_DEFAULT>());
  }
  const Opcode first = opcode.Next().Next();
  const bool isConstant = first.Code() >= IfrOp::Uint8 && first.Code() <= IfrOp::Uint64;
  if (!isConstant || !first.Next().Is(IfrOp::End)) return {};
  return StoreTypedValue(control, IfrType::Uint64, first.Tail<EFI_IFR_OP_HEADER>());
}

void ParseDefault(CONTROL_INFO& control, const Opcode& opcode) {
  const uint16_t id = opcode.As<EFI_IFR_DEFAULT>().DefaultId;
  const std::vector<uint8_t> value = ReadDefaultValue(control, opcode);
  if (value.empty() && opcode.HasScope()) control.defaultIsExpression = true;
  if (id == kStandardDefaultId) SetDefault(control, control.standardDefault, value);
  if (id == kManufacturingDefaultId) SetDefault(control, control.manufacturingDefault, value);
  control.extraDefaults.push_back({id, value});
}

uint8_t GetOwnRefreshPeriod(const CONTROL_INFO& control) {
  if (control.question.Is(IfrOp::Action)) {
    return GetSuppressIfValue(control) == kPeriodicActionValue ? 1 : 0;
  }
  return GetDateTimeStorage(control.question) == DateTimeStorage::Clock ? kRefreshTicksPerSecond
                                                                        : 0;
}

}  // namespace

void ParseQuestionDetails(CONTROL_INFO& control) {
  if (IsQuestionOp(control.question.Code())) {
    const uint8_t flags = control.question.As<EFI_IFR_QUESTION>().QuestionFlags;
    control.resetRequired = (flags & EFI_IFR_FLAG_RESET_REQUIRED) != 0;
    control.readOnly = (flags & EFI_IFR_FLAG_READ_ONLY) != 0;
    control.interactive = (flags & EFI_IFR_FLAG_CALLBACK) != 0;
  }
  control.refreshPeriod = GetOwnRefreshPeriod(control);
  if (control.question.Is(IfrOp::Checkbox)) ParseCheckboxDefaults(control);

  for (const Opcode& opcode : control.question.Descendants()) {
    switch (opcode.Code()) {
      case IfrOp::OneOfOption: ParseOption(control, opcode); break;
      case IfrOp::Default: ParseDefault(control, opcode); break;
      case IfrOp::Locked: control.readOnly = true; break;
      case IfrOp::RefreshId: control.hasRefreshId = true; break;
      case IfrOp::VarStoreDevice:
        control.devicePathId = opcode.As<EFI_IFR_STRING_OPERAND>().StringId;
        break;
      case IfrOp::Refresh:
        control.refreshPeriod = std::min<unsigned>(
            opcode.As<EFI_IFR_BYTE_OPERAND>().Operand * kRefreshTicksPerSecond, UINT8_MAX);
        break;
      default: break;
    }
  }
}

std::vector<uint8_t> StoreTypedValue(const CONTROL_INFO& control, IfrType type, ByteView value) {
  const size_t typeWidth = type == IfrType::Buffer ? value.size() : GetTypeWidth(type);
  if (typeWidth == 0 || !IsQuestionOp(control.question.Code())) return {};
  const size_t storageWidth = GetStorageWidth(control.question);
  std::vector<uint8_t> stored(storageWidth != 0 ? storageWidth : typeWidth);
  if (type == IfrType::String) {
    const auto id = ReadAt<EFI_STRING_ID>(value, 0);
    CopyBytes(stored, BytesOfRange(GetHiiStringById(control.hiiHandle, id)));
  } else {
    CopyBytes(stored, value.first(std::min(value.size(), typeWidth)));
  }
  return stored;
}
