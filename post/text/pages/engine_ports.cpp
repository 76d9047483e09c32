// What the engine asks of the text-mode application.
#include "engine/ports.h"

std::optional<size_t> GetTextPageId() { return std::nullopt; }

void RefreshTextApplication() {}

void EndTextEditOnReload() {}
