// A safe view of the opcodes of a forms package.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/runtime/buffer.h"
#include "platform/uefi/ifr.h"

class OpcodeRange;

// One opcode of a checked copy of some forms, or none. It keeps that copy alive, so it stays good
// after the driver has withdrawn its package. Every step to another opcode takes constant time.
class Opcode {
 public:
  Opcode() = default;
  Opcode(const Opcode& other) : Opcode(other.tree_, other.index_, other.offset_) {}
  Opcode& operator=(const Opcode& other) {
    Opcode copy(other);
    std::swap(tree_, copy.tree_);
    std::swap(index_, copy.index_);
    std::swap(offset_, copy.offset_);
    return *this;
  }
  ~Opcode() { Release(); }

  // Copies and checks the opcode that `opcodes` begins with, together with its scope. None when an
  // opcode is too short for its kind or runs past the end, or when a scope is never closed.
  static Opcode Parse(ByteView opcodes);

  explicit operator bool() const { return tree_ != nullptr; }
  bool operator==(const Opcode&) const = default;

  // None has the code IfrOp::None, no bytes and no relatives.
  IfrOp Code() const { return tree_ ? static_cast<IfrOp>(tree_->bytes[offset_]) : IfrOp::None; }
  bool Is(IfrOp code) const { return Code() == code; }
  bool HasScope() const;
  ByteView Bytes() const {
    if (!tree_) return {};
    const uint8_t* start = tree_->bytes.data() + offset_;
    return {start, static_cast<size_t>(start[1] & kIfrLengthMask)};
  }
  size_t Length() const { return Bytes().size(); }
  ByteView BytesWithScope() const;
  // Counted in bytes from the opcode that Parse returned.
  size_t Offset() const { return offset_; }

  // The opcode as one of the EFI_IFR records. Fields that it is too short for are zero.
  template <typename Record>
  Record As() const {
    Record record{};
    CopyBytes(WritableBytesOf(record), Bytes());
    return record;
  }

  // What follows the fixed fields of that record.
  template <typename Record>
  ByteView Tail() const {
    const ByteView bytes = Bytes();
    return bytes.size() > sizeof(Record) ? bytes.subspan(sizeof(Record)) : ByteView{};
  }

  Opcode Next() const;
  Opcode AfterScope() const;
  Opcode Parent() const;
  Opcode AtOffset(size_t offset) const;

  // The opcodes inside the scope, without the END that closes it: at any depth, or one level deep.
  OpcodeRange Descendants() const;
  OpcodeRange Children() const;
  size_t DescendantCount() const;
  Opcode FindDescendant(IfrOp code) const;

 private:
  // The checked bytes, and a node for each opcode that tells where it lies in them.
  struct Tree {
    Buffer bytes;
    Buffer nodes;
    size_t references = 0;
  };

  Opcode(Tree* tree, uint32_t index);
  Opcode(Tree* tree, uint32_t index, uint32_t offset)
      : tree_(tree), index_(index), offset_(offset) {
    if (tree_) ++tree_->references;
  }
  Opcode At(uint32_t index) const;
  Opcode ScopeEnd() const;
  void Release() {
    if (tree_ && --tree_->references == 0) Free(tree_);
  }
  // Out of line: inlined into the copy and swap above, the delete makes GCC 12 warn of a use after
  // free that cannot happen.
  [[gnu::noinline]] static void Free(Tree* tree);

  Tree* tree_ = nullptr;
  uint32_t index_ = 0;
  // Where the opcode's bytes begin, kept here so that reading them needs no look at its node.
  uint32_t offset_ = 0;
};

class OpcodeRange {
 public:
  using Step = Opcode (Opcode::*)() const;

  struct Iterator {
    Opcode at;
    Step step;

    const Opcode& operator*() const { return at; }
    void operator++() { at = (at.*step)(); }
    bool operator==(const Opcode& end) const { return at == end; }
  };

  OpcodeRange(const Opcode& first, const Opcode& end, Step step)
      : first_(first), end_(end), step_(step) {}

  Iterator begin() const { return {first_, step_}; }
  const Opcode& end() const { return end_; }

 private:
  Opcode first_;
  Opcode end_;
  Step step_;
};

// Has a value, a question id and a varstore.
bool IsQuestionOp(IfrOp code);
// SUPPRESS_IF, GRAY_OUT_IF and DISABLE_IF.
bool IsVisibilityOp(IfrOp code);
// INCONSISTENT_IF and NO_SUBMIT_IF.
bool IsCheckOp(IfrOp code);
inline bool IsConditionOp(IfrOp code) { return IsVisibilityOp(code) || IsCheckOp(code); }
// An operand or operator of an expression.
bool IsExpressionOp(IfrOp code);

// The bytes of a value of this type; 0 for the types that have no fixed size.
size_t GetTypeWidth(IfrType type);
