// The fixture for the pages: the reference board and the whole driver, with a user who presses Del
// and then goes by what the screen says. Texts are UTF-8, without their colour escapes.
#pragma once

#include <string>
#include <vector>

#include "pages/model/node.h"
#include "tests/sim/fixture.h"

class SetupTest : public sim::FirmwareTest {
 protected:
  using Texts = std::vector<std::string>;

  explicit SetupTest(sim::MachineOptions options = {}) : FirmwareTest(options) {}

  // Powers on and enters setup. Variables, drives and other drivers are to be set up before.
  void StartSetup(std::string_view boardOptions = {});
  // Lets animations and slides end.
  void Wait() { machine.RunFor(std::chrono::milliseconds(600)); }

  // What the current page, or one node, has on the screen, in the order of the views.
  static Texts ShownTexts();
  static Texts ShownTexts(const GUI_NODE* node);
  // Whether one of those contains the text.
  static testing::AssertionResult Shows(std::string_view text);
  // The first text of the widget that has the focus; the prompt, if it belongs to a question.
  static std::string Focused();

  // The middle of the last shown text that is equal to this one. Throws when there is none.
  static VIEW_POINT Locate(std::string_view text);
  void Click(std::string_view text);
  void Click(const GUI_NODE* node);
  // Presses the key until Focused is this text.
  void MoveFocusTo(std::string_view text, sim::Key key = sim::key::Down);

  // The question rows of the current page that are not hidden, also those scrolled out of view.
  static Texts RowPrompts();
  // Throws when there is no such row.
  static GUI_NODE& Row(std::string_view prompt);
  // What stands in the row after its prompt.
  static std::string RowValue(std::string_view prompt);

  // Clicks a tab of Advanced Mode, and then opens each of the submenus in turn.
  void OpenForm(std::string_view tab, std::initializer_list<std::string_view> submenus = {});
  // These go to the row by keyboard.
  void SelectRow(std::string_view prompt);
  void Activate(std::string_view prompt);
  void Choose(std::string_view prompt, std::string_view option);
  void TypeInto(std::string_view prompt, std::u16string_view text);

  // Strikes the key and Enter, which answers the question that the key asks.
  void Confirm(sim::Key key) {
    machine.Press({key, sim::key::Enter});
    Wait();
  }
  // Confirms an item of the Exit tab.
  void ConfirmExitItem(std::string_view item) {
    OpenForm("Exit");
    SelectRow(item);
    Confirm(sim::key::Enter);
  }
};
