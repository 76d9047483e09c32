// The driver never runs a text-mode application, so the tests bring the loop that drives one.
#pragma once

#include "engine/model/setup_data.h"
#include "engine/values/defaults.h"
#include "platform/protocols/pointer.h"
#include "post/flow/setup_entry.h"
#include "post/text/pages/application.h"
#include "post/text/screen/screen_buffer.h"
#include "tests/post/post_test.h"

class TextApplicationTest : public PostTest {
 protected:
  // The only mode on offer, and it has to be offered before the board is started.
  explicit TextApplicationTest(sim::TextConsole::Size screen = {100, 31}) {
    machine.console.OfferModes({screen});
  }

  // On a started board: builds the model and shows the page that `firstPage` then gives.
  void Run(const std::function<const PAGE_INFO*()>& firstPage) {
    machine.Start([this, firstPage] {
      ReloadSetupVariables();
      MarkSetupEntryPages();
      UpdateVersionStrings();
      InitScreenLayout();
      gApplication = new Application;
      gApplication->Initialize();
      // The page is looked up only now, with the model built. The result is used unchecked, so
      // firstPage must not return null.
      gApplication->ShowPage(firstPage()->pageId, PageChange::Page);
      while (!gApplication->exitResult) RunPass(*gApplication);
    });
  }

  // Leaves the event for the next pass of the loop and lets the machine run until it has been
  // handled.
  void Point(sim::TextPosition at, PointerEvent code) {
    pointer_ = MOUSE_EVENT_RECORD{static_cast<uint32_t>(at.row), static_cast<uint32_t>(at.column),
                                  static_cast<uint32_t>(code)};
    machine.Settle();
  }

  static Control* Focused() {
    return GetCurrentTextPage()->GetFrame(FrameKind::Questions).FocusedControl();
  }

  // Goes down to the question with this prompt.
  void Focus(std::string_view prompt) {
    // Looks only at the first screen row of each control. The limit ends the search, since Down
    // wraps at the end of the list.
    for (int step = 0; step < 40; ++step) {
      if (machine.console.Row(Focused()->Row()).find(prompt) != std::string::npos) return;
      machine.Press(sim::key::Down);
    }
    FAIL() << "no question " << prompt;
  }

  // What the focused question shows in its value column.
  std::string Value() const {
    std::u16string text;
    for (size_t column = gPromptWidth; column < Focused()->Width(); ++column) {
      text += machine.console.CharacterAt({Focused()->Column() + column, Focused()->Row()});
    }
    // For a column of blanks find_last_not_of gives npos, and npos + 1 is 0, so the result is
    // empty.
    return sim::ToUtf8(text.substr(0, text.find_last_not_of(u' ') + 1));
  }

  bool Shows(std::string_view text) const { return machine.console.Shows(text); }

 private:
  // One pass draws and flushes before it reads, so a test sees the effect of an input only after
  // the following pass has begun.
  void RunPass(Application& application) {
    if (application.change != PageChange::None) ClearScreen();
    if (application.refresh) application.CurrentPage()->Draw();
    application.refresh = false;
    FlushScreen();

    Action& reader = application.Reader();
    // The exchange empties pointer_, so a click is delivered once.
    if (pointer_) reader.Event() = ACTION_DATA(*std::exchange(pointer_, std::nullopt));
    if (IsError(reader.GetAction())) return;
    const bool isTimer = reader.Event().Timer() != nullptr;
    const bool taken = application.CurrentPage()->HandleAction(reader.Event()) == EFI_SUCCESS ||
                       application.HandleAction(reader.Event()) == EFI_SUCCESS;
    // A timer tick that nobody took changes nothing on the screen, so it alone causes no redraw.
    if (taken || !isTimer) application.refresh = true;
    reader.ClearAction();
  }

  std::optional<MOUSE_EVENT_RECORD> pointer_;
};
