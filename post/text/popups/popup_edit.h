// A popup with one text field.
#pragma once

#include <optional>

#include "post/text/popups/edit_text.h"
#include "post/text/popups/popup.h"
#include "post/text/screen/console_cursor.h"

// Calls back with the text for Enter, and with null for Esc.
class PopupEdit : public Popup {
 public:
  PopupEdit() : Popup(gControlMethods<PopupEdit>) {}

  // Lays the box out and keeps the screen beneath it.
  EFI_STATUS Open(std::u16string title, TextEditor editor);
  const EditText& Text() const { return editor_.Text(); }

  EFI_STATUS OnDraw();
  EFI_STATUS OnAction(ACTION_DATA& event);

 private:
  size_t FieldWidth() const { return width_ - 2; }
  size_t FieldRows() const { return Text().MaxLength() / FieldWidth() + 1; }
  CONTROL_ACTION MeaningOf(const ACTION_DATA& event) const;

  TextEditor editor_;
  ConsoleCursor cursor_;
};

// Runs a PopupEdit. Nothing when it was cancelled or could not be shown.
std::optional<EditText> AskForText(std::u16string title, TextEditor editor);
