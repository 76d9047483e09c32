#include "engine/forms/opcode.h"

#include <algorithm>
#include <new>
#include <optional>

#include "platform/runtime/byte_reader.h"

namespace {

constexpr uint32_t kNoNode = UINT32_MAX;

// Finding a control's conditions climbs through the scopes around it; no real form nests so deep.
constexpr size_t kMaxScopeDepth = 256;

struct NODE {
  uint32_t offset;
  uint32_t parent;
  uint32_t last;  // the END that closes its scope, or the opcode itself
};

size_t MinimumLength(IfrOp code) {
  switch (code) {
    case IfrOp::FormSet: return offsetof(EFI_IFR_FORM_SET, Flags);
    case IfrOp::Form: return sizeof(EFI_IFR_FORM);
    case IfrOp::FormMap: return sizeof(EFI_IFR_FORM_MAP) + sizeof(EFI_IFR_FORM_MAP_METHOD);
    case IfrOp::VarStore: return sizeof(EFI_IFR_VARSTORE);
    case IfrOp::VarStoreNameValue: return sizeof(EFI_IFR_VARSTORE_NAME_VALUE);
    case IfrOp::VarStoreEfi: return offsetof(EFI_IFR_VARSTORE_EFI, Size);
    case IfrOp::Subtitle: return sizeof(EFI_IFR_STATEMENT);
    case IfrOp::Text: return sizeof(EFI_IFR_TEXT);
    case IfrOp::ResetButton: return sizeof(EFI_IFR_RESET_BUTTON);
    case IfrOp::Action:
    case IfrOp::Ref: return sizeof(EFI_IFR_QUESTION);
    case IfrOp::OneOf:
    case IfrOp::Checkbox:
    case IfrOp::Numeric:
    case IfrOp::Date:
    case IfrOp::Time: return sizeof(EFI_IFR_FLAGGED_QUESTION);
    case IfrOp::String: return offsetof(EFI_IFR_STRING, Flags);
    case IfrOp::Password: return sizeof(EFI_IFR_PASSWORD);
    case IfrOp::OrderedList: return offsetof(EFI_IFR_ORDERED_LIST, Flags);
    case IfrOp::OneOfOption: return sizeof(EFI_IFR_ONE_OF_OPTION);
    case IfrOp::Default: return sizeof(EFI_IFR_DEFAULT);
    case IfrOp::Guid:
    case IfrOp::RefreshId: return sizeof(EFI_IFR_GUID);
    case IfrOp::EqIdVal:
    case IfrOp::EqIdId:
    case IfrOp::EqIdValList: return sizeof(EFI_IFR_EQ_ID_VAL);
    case IfrOp::Get:
    case IfrOp::Set: return sizeof(EFI_IFR_GET);
    case IfrOp::InconsistentIf:
    case IfrOp::NoSubmitIf:
    case IfrOp::VarStoreDevice:
    case IfrOp::StringRef1:
    case IfrOp::QuestionRef1: return sizeof(EFI_IFR_STRING_OPERAND);
    case IfrOp::Rule:
    case IfrOp::RuleRef:
    case IfrOp::Refresh: return sizeof(EFI_IFR_BYTE_OPERAND);
    case IfrOp::Uint8: return sizeof(EFI_IFR_OP_HEADER) + sizeof(uint8_t);
    case IfrOp::Uint16: return sizeof(EFI_IFR_OP_HEADER) + sizeof(uint16_t);
    case IfrOp::Uint32: return sizeof(EFI_IFR_OP_HEADER) + sizeof(uint32_t);
    case IfrOp::Uint64: return sizeof(EFI_IFR_OP_HEADER) + sizeof(uint64_t);
    default: return sizeof(EFI_IFR_OP_HEADER);
  }
}

struct EXTENT {
  size_t bytes = 0;
  size_t opcodes = 0;
};

// How much the first opcode and its scope take; nothing when they are malformed.
std::optional<EXTENT> MeasureScope(ByteView opcodes) {
  EXTENT extent;
  size_t depth = 0;
  do {
    const auto header = ReadAt<EFI_IFR_OP_HEADER>(opcodes, extent.bytes);
    const size_t length = header.LengthAndScope & kIfrLengthMask;
    const bool opensScope = (header.LengthAndScope & kIfrScopeBit) != 0;
    if (length < MinimumLength(header.OpCode) || length > opcodes.size() - extent.bytes) {
      return std::nullopt;
    }
    if (header.OpCode == IfrOp::End && (opensScope || depth-- == 0)) return std::nullopt;
    if (opensScope && ++depth > kMaxScopeDepth) return std::nullopt;
    extent.bytes += length;
    ++extent.opcodes;
  } while (depth != 0);
  return extent;
}

void LinkNodes(ByteView checked, std::span<NODE> nodes) {
  uint32_t offset = 0;
  uint32_t open = kNoNode;
  for (uint32_t index = 0; index < nodes.size(); ++index) {
    const auto header = ReadAt<EFI_IFR_OP_HEADER>(checked, offset);
    nodes[index] = {offset, open, index};
    if (header.OpCode == IfrOp::End) {
      nodes[open].last = index;
      open = nodes[open].parent;
    } else if ((header.LengthAndScope & kIfrScopeBit) != 0) {
      open = index;
    }
    offset += header.LengthAndScope & kIfrLengthMask;
  }
}

// A template, as only Opcode may name the type of its tree.
template <typename Tree>
std::span<const NODE> NodesOf(const Tree& tree) {
  return tree.nodes.template As<NODE>();
}

}  // namespace

Opcode Opcode::Parse(ByteView opcodes) {
  const std::optional<EXTENT> extent = MeasureScope(opcodes);
  if (!extent) return {};
  Buffer bytes = Buffer::Copy(opcodes.first(extent->bytes));
  Buffer nodes = Buffer::Allocate(extent->opcodes * sizeof(NODE));
  if (!bytes || !nodes) return {};
  LinkNodes(bytes.View(), nodes.As<NODE>());
  return {new Tree{std::move(bytes), std::move(nodes)}, 0, 0};
}

Opcode::Opcode(Tree* tree, uint32_t index)
    : Opcode(tree, index, tree ? NodesOf(*tree)[index].offset : 0) {}

void Opcode::Free(Tree* tree) { delete tree; }

bool Opcode::HasScope() const { return tree_ && NodesOf(*tree_)[index_].last != index_; }

ByteView Opcode::BytesWithScope() const {
  const ByteView last = ScopeEnd().Bytes();
  return {Bytes().data(), last.data() + last.size()};
}

Opcode Opcode::At(uint32_t index) const {
  return tree_ && index < NodesOf(*tree_).size() ? Opcode(tree_, index) : Opcode();
}

Opcode Opcode::Next() const { return At(index_ + 1); }

Opcode Opcode::ScopeEnd() const { return tree_ ? At(NodesOf(*tree_)[index_].last) : Opcode(); }

Opcode Opcode::AfterScope() const {
  return tree_ ? At(NodesOf(*tree_)[index_].last + 1) : Opcode();
}

Opcode Opcode::Parent() const { return tree_ ? At(NodesOf(*tree_)[index_].parent) : Opcode(); }

Opcode Opcode::AtOffset(size_t offset) const {
  if (!tree_) return {};
  const std::span<const NODE> nodes = NodesOf(*tree_);
  const auto found = std::ranges::lower_bound(nodes, offset, {}, &NODE::offset);
  if (found == nodes.end() || found->offset != offset) return {};
  return At(static_cast<uint32_t>(found - nodes.begin()));
}

OpcodeRange Opcode::Descendants() const {
  return {HasScope() ? Next() : *this, ScopeEnd(), &Opcode::Next};
}

OpcodeRange Opcode::Children() const {
  return {HasScope() ? Next() : *this, ScopeEnd(), &Opcode::AfterScope};
}

size_t Opcode::DescendantCount() const {
  return HasScope() ? NodesOf(*tree_)[index_].last - index_ - 1 : 0;
}

Opcode Opcode::FindDescendant(IfrOp code) const {
  for (const Opcode& opcode : Descendants()) {
    if (opcode.Is(code)) return opcode;
  }
  return {};
}

bool IsQuestionOp(IfrOp code) {
  switch (code) {
    case IfrOp::OneOf:
    case IfrOp::Checkbox:
    case IfrOp::Numeric:
    case IfrOp::Password:
    case IfrOp::Action:
    case IfrOp::Ref:
    case IfrOp::Date:
    case IfrOp::Time:
    case IfrOp::String:
    case IfrOp::OrderedList: return true;
    default: return false;
  }
}

bool IsVisibilityOp(IfrOp code) {
  return code == IfrOp::SuppressIf || code == IfrOp::GrayOutIf || code == IfrOp::DisableIf;
}

bool IsCheckOp(IfrOp code) { return code == IfrOp::InconsistentIf || code == IfrOp::NoSubmitIf; }

bool IsExpressionOp(IfrOp code) {
  return (code >= IfrOp::EqIdVal && code <= IfrOp::Not) ||
         (code >= IfrOp::Equal && code <= IfrOp::Span) || code == IfrOp::ToLower ||
         code == IfrOp::ToUpper || code == IfrOp::Version || code == IfrOp::Match ||
         code == IfrOp::Catenate;
}

size_t GetTypeWidth(IfrType type) {
  switch (type) {
    case IfrType::Uint8:
    case IfrType::Boolean: return sizeof(uint8_t);
    case IfrType::Uint16: return sizeof(uint16_t);
    case IfrType::Uint32: return sizeof(uint32_t);
    case IfrType::Uint64: return sizeof(uint64_t);
    case IfrType::Time: return sizeof(EFI_HII_TIME);
    case IfrType::Date: return sizeof(EFI_HII_DATE);
    case IfrType::String: return sizeof(EFI_STRING_ID);
    case IfrType::Ref: return sizeof(EFI_HII_REF);
    default: return 0;
  }
}
