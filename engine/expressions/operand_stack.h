// The operands of an IFR expression, which comes in postfix order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/uefi/ifr.h"

struct EXPRESSION_VALUE {
  IfrType type = IfrType::Other;
  uint64_t number = 0;  // for a string, its id

  bool IsTrue() const { return type <= IfrType::Boolean && number != 0; }
};

// The first failure sticks, and later steps yield zeros: an operator pops all that it needs and
// pushes its result without asking in between.
class OperandStack {
 public:
  // Strings are read from this handle, and new ones added to it.
  explicit OperandStack(EFI_HII_HANDLE hiiHandle) : hiiHandle_(hiiHandle) {}

  EFI_STATUS Status() const { return status_; }
  bool Ok() const { return !IsError(status_); }
  void Fail(EFI_STATUS status) { status_ = Ok() ? status : status_; }
  size_t Size() const { return values_.size(); }

  void Push(EXPRESSION_VALUE value) { values_.push_back(value); }
  void PushNumber(uint64_t number) { Push({IfrType::Uint64, number}); }
  void PushBoolean(bool value) { Push({IfrType::Boolean, value}); }
  void PushText(const std::u16string& text);

  EXPRESSION_VALUE Pop();
  // Of a type up to `lastType`; any other fails with `ifWrongType`.
  uint64_t PopNumber(IfrType lastType, EFI_STATUS ifWrongType = EFI_INVALID_PARAMETER);
  bool PopBoolean();
  uint16_t PopId();
  std::u16string PopText(EFI_STATUS ifWrongType = EFI_UNSUPPORTED);

  std::optional<std::u16string> FindText(const EXPRESSION_VALUE& string) const;
  std::u16string GetText(const EXPRESSION_VALUE& string);

 private:
  EFI_HII_HANDLE hiiHandle_;
  EFI_STATUS status_ = EFI_SUCCESS;
  std::vector<EXPRESSION_VALUE> values_;
};
