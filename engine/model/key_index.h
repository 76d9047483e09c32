// A hash table from two numbers to a small value, so that lookups by id take constant time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

template <typename Value>
class KeyIndex {
 public:
  struct Key {
    uintptr_t owner = 0;
    uint32_t id = 0;

    bool operator==(const Key&) const = default;
  };

  // Good until the next Add.
  Value* Find(Key key) {
    if (slots_.empty()) return nullptr;
    Slot& slot = Probe(key);
    return slot.used ? &slot.value : nullptr;
  }

  // Makes room for `count` keys in all, so that adding them never grows the table again.
  void Reserve(size_t count) {
    size_t size = kFirstSize;
    while (size <= 2 * count) size *= 2;
    if (size > slots_.size()) Rehash(size);
  }

  // Returns the key's value, which is `value` only when the key is new.
  Value& Add(Key key, const Value& value) {
    if (2 * count_ >= slots_.size()) Grow();
    Slot& slot = Probe(key);
    if (!slot.used) {
      slot = {key, true, value};
      ++count_;
    }
    return slot.value;
  }

 private:
  static constexpr size_t kFirstSize = 64;  // sizes are powers of two
  static constexpr uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;

  struct Slot {
    Key key;
    bool used = false;
    Value value{};
  };

  Slot& Probe(Key key) {
    for (size_t at = (key.owner * kGoldenRatio + key.id) * kGoldenRatio >> 32;; ++at) {
      Slot& slot = slots_[at & (slots_.size() - 1)];
      if (!slot.used || slot.key == key) return slot;
    }
  }

  void Grow() { Rehash(std::max(kFirstSize, 2 * slots_.size())); }

  void Rehash(size_t size) {
    for (const Slot& slot : std::exchange(slots_, std::vector<Slot>(size))) {
      if (slot.used) Probe(slot.key) = slot;
    }
  }

  std::vector<Slot> slots_;
  size_t count_ = 0;
};
