#include "engine/values/question_value.h"

#include <algorithm>

#include "engine/callbacks/driver_callbacks.h"
#include "engine/forms/question_fields.h"
#include "engine/model/setup_data.h"
#include "engine/values/config_routing.h"
#include "engine/values/variable_cache.h"
#include "engine/values/variable_store.h"
#include "platform/runtime/byte_reader.h"
#include "platform/uefi/services.h"

namespace {

constexpr uint8_t kLastMonth = 12;
constexpr uint8_t kLastDay = 31;
constexpr uint8_t kLastHour = 23;
constexpr uint8_t kLastMinute = 59;

template <typename Record>
EFI_STATUS ReadRecord(const CONTROL_INFO& control, Record& record) {
  return GetVariableValue(control.variableIndex, GetQuestionOffset(control), sizeof(record),
                          &record);
}

EFI_STATUS GetCachedDateTime(const CONTROL_INFO& control, EFI_TIME& time) {
  EFI_STATUS status = EFI_UNSUPPORTED;
  if (EFI_HII_DATE date; control.question.Is(IfrOp::Date)) {
    status = ReadRecord(control, date);
    time.Year = date.Year;
    time.Month = date.Month;
    time.Day = date.Day;
  } else if (EFI_HII_TIME clock; control.question.Is(IfrOp::Time)) {
    status = ReadRecord(control, clock);
    time.Hour = clock.Hour;
    time.Minute = clock.Minute;
    time.Second = clock.Second;
  }
  return status;
}

uint8_t FirstInRange(uint8_t wanted, uint8_t present, uint8_t first, uint8_t last) {
  if (wanted <= last) return wanted;
  return present <= last ? present : first;
}

EFI_STATUS SetCachedDateTime(const CONTROL_INFO& control, const EFI_TIME& time) {
  EFI_TIME present{};
  GetCachedDateTime(control, present);
  if (control.question.Is(IfrOp::Date)) {
    const EFI_HII_DATE date{time.Year, FirstInRange(time.Month, present.Month, 1, kLastMonth),
                            FirstInRange(time.Day, present.Day, 1, kLastDay)};
    return SetQuestionBytes(control, BytesOf(date));
  }
  const EFI_HII_TIME clock{FirstInRange(time.Hour, present.Hour, 0, kLastHour),
                           FirstInRange(time.Minute, present.Minute, 0, kLastMinute),
                           FirstInRange(time.Second, present.Second, 0, kLastMinute)};
  return SetQuestionBytes(control, BytesOf(clock));
}

// Empty when the store does not reach that far. A missing UEFI variable reads as zeros.
Buffer ReadStoredBytes(uint32_t index, size_t offset, size_t size) {
  const VARIABLE_INFO* variable = GetVariableRecord(index);
  if (!variable) return {};
  if (IsEfiVarStore(index)) {
    const Buffer whole = GetSetupVariable(index);
    if (whole.empty()) return Buffer::Allocate(size);
    return offset + size <= whole.size() ? Buffer::Copy(whole.View().subspan(offset, size))
                                         : Buffer();
  }
  Buffer bytes;
  if (offset + size > variable->size ||
      IsError(ExtractVarstoreData(*variable, offset, size, bytes))) {
    return {};
  }
  return bytes;
}

}  // namespace

std::vector<uint8_t> GetQuestionBytes(const CONTROL_INFO& control, bool fromDefaults) {
  std::vector<uint8_t> value(GetStorageWidth(control.question));
  GetVariableValue(control.variableIndex, GetQuestionOffset(control), value.size(), value.data(),
                   fromDefaults);
  return value;
}

EFI_STATUS SetQuestionBytes(const CONTROL_INFO& control, ByteView value) {
  return SetVariableValue(control.variableIndex, GetQuestionOffset(control),
                          std::min(value.size(), GetStorageWidth(control.question)), value.data());
}

uint64_t GetQuestionNumber(const CONTROL_INFO& control, bool fromDefaults) {
  return ReadNumber(GetQuestionBytes(control, fromDefaults));
}

EFI_STATUS SetQuestionNumber(const CONTROL_INFO& control, uint64_t value) {
  return SetQuestionBytes(control, BytesOf(value));
}

std::u16string GetQuestionText(const CONTROL_INFO& control) {
  return ReadUtf16Field(GetQuestionBytes(control));
}

EFI_STATUS SetQuestionText(const CONTROL_INFO& control, std::u16string_view text) {
  std::vector<uint8_t> value(GetStorageWidth(control.question));
  CopyBytes(value, BytesOfRange(text));
  const EFI_STATUS status = SetQuestionBytes(control, value);
  WipeMemory(value.data(), value.size());
  return status;
}

EFI_STATUS GetDateTimeValue(const CONTROL_INFO& control, EFI_TIME& time) {
  BOOLEAN enabled = 0;
  BOOLEAN pending = 0;
  switch (GetDateTimeStorage(control.question)) {
    case DateTimeStorage::Variable: return GetCachedDateTime(control, time);
    case DateTimeStorage::Clock: return gRT->GetTime(&time, nullptr);
    case DateTimeStorage::WakeUp: return gRT->GetWakeupTime(&enabled, &pending, &time);
    default: return EFI_UNSUPPORTED;
  }
}

EFI_STATUS SetDateTimeValue(const CONTROL_INFO& control, const EFI_TIME& time) {
  switch (GetDateTimeStorage(control.question)) {
    case DateTimeStorage::Variable: return SetCachedDateTime(control, time);
    case DateTimeStorage::Clock: return gRT->SetTime(&time);
    case DateTimeStorage::WakeUp: return gRT->SetWakeupTime(true, &time);
    default: return EFI_UNSUPPORTED;
  }
}

EFI_STATUS RefreshControlValue(const CONTROL_INFO& control) {
  const uint32_t index = control.variableIndex;
  const size_t offset = GetQuestionOffset(control);
  const size_t width = GetStorageWidth(control.question);
  if (width == 0 || GetDateTimeStorage(control.question) != DateTimeStorage::Variable) {
    return EFI_SUCCESS;
  }
  const Buffer stored = ReadStoredBytes(index, offset, width);
  if (stored.empty()) return EFI_SUCCESS;
  if (GetControlValueSize(control) == 0) return EFI_UNSUPPORTED;

  std::vector<uint8_t> cached(width);
  ReadCacheValue(gVariableCache, index, offset, cached);
  if (!SameBytes(cached, stored.View())) {
    const EFI_STATUS status = WriteCacheValue(gVariableCache, index, offset, stored.View());
    // What the driver reports of itself is no change to send it back.
    if (!IsError(status)) RenewBaseline(index, offset, width);
    return status;
  }
  return control.interactive ? CallQuestionCallback(control, CallbackRequest::Retrieve)
                             : EFI_SUCCESS;
}
