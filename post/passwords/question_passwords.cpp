#include "post/passwords/question_passwords.h"

#include "engine/callbacks/driver_callbacks.h"
#include "engine/forms/question_fields.h"
#include "engine/values/question_value.h"
#include "engine/values/variable_cache.h"
#include "post/passwords/stored_passwords.h"

namespace {

Buffer MakeStoredForm(const CONTROL_INFO& question, std::u16string_view password) {
  const size_t width = GetQuestionWidth(question.question);
  if (IsEncodedPasswordControl(question)) return EncodePassword(password, width);
  Buffer plain = Buffer::Allocate(width);
  CopyBytes(plain.Span(), BytesOfRange(password));
  return plain;
}

}  // namespace

bool IsPasswordInstalled(const CONTROL_INFO& question) {
  char16_t first = 0;
  GetVariableValue(question.variableIndex, GetQuestionOffset(question), sizeof(first), &first);
  return first != 0;
}

bool MatchesQuestionPassword(const CONTROL_INFO& question, std::u16string_view typed) {
  std::vector<uint8_t> stored = GetQuestionBytes(question);
  Buffer plain = IsEncodedPasswordControl(question) ? Buffer() : MakeStoredForm(question, typed);
  const bool matches = IsEncodedPasswordControl(question) ? MatchesStoredPassword(typed, stored)
                                                          : SameBytes(plain.View(), stored);
  plain.Wipe();
  WipeMemory(stored.data(), stored.size());
  return matches;
}

EFI_STATUS SetQuestionPassword(const CONTROL_INFO& question, std::u16string_view password) {
  Buffer stored = MakeStoredForm(question, password);
  const EFI_STATUS status =
      stored ? SetQuestionBytes(question, stored.View()) : EFI_OUT_OF_RESOURCES;
  stored.Wipe();
  return status;
}
