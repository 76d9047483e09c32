#pragma once

#include "platform/protocols/post_services.h"

// From here to the end of this run of setup, ShowGuiProgressBox works.
void BuildProgressPopup();

// Stands in for the post manager's progress box. Each call paints once and returns, so it may come
// from a timer. The legend is not shown, and no key closes the box.
EFI_STATUS ShowGuiProgressBox(ProgressBoxAction action, const char16_t* title, const char16_t* text,
                              const char16_t* legend, size_t percent, void** handle,
                              KEY_HOT* keyOut);
