// Forms for tests, written as nested calls. Every function gives the bytes of some opcodes.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/ifr.h"
#include "tests/sim/bytes.h"

namespace ifr {

using sim::Bytes;
using List = std::vector<Bytes>;

inline Bytes Join(const List& parts) {
  Bytes joined;
  for (const Bytes& part : parts) sim::Append(joined, part);
  return joined;
}

template <typename... Fields>
Bytes Op(IfrOp code, const Fields&... fields) {
  Bytes opcode = sim::Pack(code, uint8_t{0}, fields...);
  opcode[1] = static_cast<uint8_t>(opcode.size());
  return opcode;
}

inline Bytes Scope(Bytes opcode, const List& children) {
  opcode[1] |= kIfrScopeBit;
  return Join({opcode, Join(children), Op(IfrOp::End)});
}

inline constexpr EFI_STRING_ID kFormSetTitle = 2;

inline Bytes FormSet(const EFI_GUID& guid, const List& children,
                     const EFI_GUID& classGuid = EFI_HII_PLATFORM_SETUP_FORMSET_GUID) {
  return Scope(Op(IfrOp::FormSet, guid, kFormSetTitle, uint16_t{0}, uint8_t{1}, classGuid),
               children);
}

// Its title has the same id as the form.
inline Bytes Form(uint16_t id, const List& children) {
  return Scope(Op(IfrOp::Form, id, id), children);
}

inline Bytes VarStore(uint16_t id, const EFI_GUID& guid, const std::string& name, uint16_t size) {
  return Op(IfrOp::VarStore, guid, id, size, name, '\0');
}

inline Bytes EfiVarStore(uint16_t id, const EFI_GUID& guid, const std::string& name,
                         uint16_t size) {
  return Op(IfrOp::VarStoreEfi, id, guid, uint32_t{7}, size, name, '\0');
}

inline Bytes NameValueStore(uint16_t id, const EFI_GUID& guid) {
  return Op(IfrOp::VarStoreNameValue, id, guid);
}

struct Question {
  uint16_t id = 0;
  uint16_t offset = 0;
  uint8_t flags = 0;
  uint16_t store = 1;
};

template <typename... Fields>
Bytes Ask(IfrOp code, Question question, const List& children, const Fields&... fields) {
  const Bytes opcode = Op(code, question.id, uint16_t{0}, question.id, question.store,
                          question.offset, question.flags, fields...);
  return children.empty() ? opcode : Scope(opcode, children);
}

template <typename Number>
inline constexpr uint8_t kSizeCode = __builtin_ctz(sizeof(Number));

template <typename Number = uint8_t>
Bytes Numeric(Question question, const List& children = {}) {
  return Ask(IfrOp::Numeric, question, children, kSizeCode<Number>, Number{1}, Number{200},
             Number{3});
}

inline Bytes OneOf(Question question, const List& children, uint8_t sizeCode = 0) {
  return Ask(IfrOp::OneOf, question, children, sizeCode);
}

inline Bytes Checkbox(Question question, uint8_t defaults = 0, const List& children = {}) {
  return Ask(IfrOp::Checkbox, question, children, defaults);
}

inline Bytes String(Question question, uint8_t maxLength, const List& children = {}) {
  return Ask(IfrOp::String, question, children, uint8_t{0}, maxLength, uint8_t{0});
}

inline Bytes Password(Question question, uint16_t maxLength) {
  return Ask(IfrOp::Password, question, {}, uint16_t{0}, maxLength);
}

inline Bytes OrderedList(Question question, uint8_t containers, const List& children) {
  return Ask(IfrOp::OrderedList, question, children, containers, uint8_t{0});
}

inline Bytes Ref(uint16_t formId) { return Ask(IfrOp::Ref, {.store = 0}, {}, formId); }

inline Bytes Ref(uint16_t formId, const EFI_GUID& formSet) {
  return Ask(IfrOp::Ref, {.store = 0}, {}, formId, uint16_t{0}, formSet);
}

inline Bytes Subtitle(uint16_t prompt) { return Op(IfrOp::Subtitle, prompt, uint16_t{0}, '\0'); }

template <typename Number = uint8_t>
Bytes Option(std::type_identity_t<Number> value, uint8_t flags = 0) {
  return Op(IfrOp::OneOfOption, static_cast<uint16_t>(100 + value), flags, kSizeCode<Number>,
            value);
}

template <typename Number = uint8_t>
Bytes Default(std::type_identity_t<Number> value, uint16_t id = 0) {
  return Op(IfrOp::Default, id, kSizeCode<Number>, value);
}

inline Bytes ComputedDefault(const List& expression) {
  return Scope(Op(IfrOp::Default, uint16_t{0}, IfrType::Other),
               {Scope(Op(IfrOp::Value), expression)});
}

inline Bytes True() { return Op(IfrOp::True); }
inline Bytes False() { return Op(IfrOp::False); }
inline Bytes Number(uint64_t value) { return Op(IfrOp::Uint64, value); }
inline Bytes Text(uint16_t stringId) { return Op(IfrOp::StringRef1, stringId); }
inline Bytes ValueOf(uint16_t questionId) { return Op(IfrOp::QuestionRef1, questionId); }
inline Bytes Is(uint16_t questionId, uint16_t value) {
  return Op(IfrOp::EqIdVal, questionId, value);
}

// The children begin with the expression.
inline Bytes SuppressIf(const List& children) { return Scope(Op(IfrOp::SuppressIf), children); }
inline Bytes GrayOutIf(const List& children) { return Scope(Op(IfrOp::GrayOutIf), children); }

inline Bytes InconsistentIf(uint16_t error, const List& expression) {
  return Scope(Op(IfrOp::InconsistentIf, error), expression);
}

inline Bytes NoSubmitIf(uint16_t error, const List& expression) {
  return Scope(Op(IfrOp::NoSubmitIf, error), expression);
}

}  // namespace ifr
