// Hooks: the fixed points at which board code extends the framework. A hook's functions are listed
// in one constant table and run in its order. Nothing registers at run time.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>

template <typename Signature>
struct Hook {
  using Function = Signature*;
  uint32_t id;
};

struct HOOK_RECORD {
  uint32_t id;
  const void* functions;  // An array of the hook's own Function type.
  size_t count;
};

// Defined by the driver, which sees all layers.
extern std::span<const HOOK_RECORD> HookTable;

template <typename Function, Function... functions>
inline constexpr std::array<Function, sizeof...(functions)> kHookFunctions{functions...};

// A row of the table. The compiler checks each function against the hook's signature.
template <auto hook, typename decltype(hook)::Function... functions>
constexpr HOOK_RECORD Implement() {
  return {hook.id, kHookFunctions<typename decltype(hook)::Function, functions...>.data(),
          sizeof...(functions)};
}

// Nothing when the hook has no row, which differs from a row without functions.
template <typename Signature>
std::optional<std::span<Signature* const>> FindHookFunctions(Hook<Signature> hook) {
  for (const HOOK_RECORD& record : HookTable) {
    if (record.id != hook.id) continue;
    return std::span(static_cast<Signature* const*>(record.functions), record.count);
  }
  return std::nullopt;
}

// Hands each of the hook's functions to `call`. The `fallback`, which may be null, stands in only
// for a hook that has no row.
template <typename Signature, typename Call>
void ForEachHookFunction(Hook<Signature> hook, std::type_identity_t<Signature*> fallback,
                         Call call) {
  if (const auto functions = FindHookFunctions(hook)) {
    for (Signature* function : *functions) call(function);
  } else if (fallback) {
    call(fallback);
  }
}

template <typename Signature, typename... Arguments>
void RunHookWithArgs(Hook<Signature> hook, std::type_identity_t<Signature*> fallback,
                     Arguments&&... arguments) {
  ForEachHookFunction(hook, fallback, [&](Signature* function) { function(arguments...); });
}

inline void RunHook(Hook<void()> hook, void (*fallback)() = nullptr) {
  RunHookWithArgs(hook, fallback);
}

// The result of the last function that ran, or zero. Each gets its own copy of the argument.
template <typename Result, typename Argument>
Result RunHookWithResult(Hook<Result(Argument)> hook,
                         std::type_identity_t<Result (*)(Argument)> fallback,
                         std::type_identity_t<Argument> argument) {
  Result result{};
  ForEachHookFunction(hook, fallback, [&](auto function) { result = function(argument); });
  return result;
}
