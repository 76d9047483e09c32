// What the engine needs from the layers above.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/commit/message_boxes.h"
#include "engine/model/records.h"

// Defined by post/

Buffer EncodePassword(std::u16string_view password, size_t byteCount);

// For SendForm: brings the console up if need be; runs the graphical setup in the midst of POST.
void PrepareSendFormConsole();
EFI_STATUS RunSendFormSetup();

// Defined by the text-mode front end

// Asks a yes-or-no question.
bool ConfirmMessageBox(const MESSAGE_BOX_RECORD& record);

// Without a text-mode application these give nothing and do nothing.
std::optional<size_t> GetTextPageId();
void RefreshTextApplication();
void EndTextEditOnReload();

// Defined by the graphical page model. They are also called while it has no pages.

// The page is that of the question whose driver asks, which may be shown on another form.
EFI_STATUS ProcessActionRequest(EFI_BROWSER_ACTION_REQUEST request, size_t pageId);

// A run-time change calls these in this order, as far as it needs them. DropFormPage comes while
// the page still has its handle, and GoToFormPage when the page being shown was among the dropped.
void DropFormPage(const PAGE_INFO& page);
void RebindFormPages();
void BuildFormPages(size_t firstPageId, size_t endPageId);
void GoToFormPage(size_t pageId);
