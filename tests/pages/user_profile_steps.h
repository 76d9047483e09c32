// The user's steps on the User Profile page, over a fixture that has brought setup up, with a USB
// drive to save on.
#pragma once

#include <algorithm>

#include "tests/pages/setup_test.h"

template <class Fixture>
class UserProfileSteps : public Fixture {
 protected:
  void Dismiss(std::string_view text) {
    EXPECT_TRUE(this->Shows(text));
    this->machine.Press(sim::key::Enter);
  }
  void SaveAs(std::u16string_view name, sim::Key key = sim::key::F2) {
    this->machine.Press(key);
    this->machine.Type(name);
    this->machine.Press(sim::key::Enter);
  }
  void Load(std::string_view file) {
    const SetupTest::Texts texts = this->ShownTexts();
    const auto line = std::ranges::find_if(
        texts, [file](const std::string& text) { return text.ends_with(file); });
    ASSERT_NE(line, texts.end());
    this->Click(*line);
    this->Click("Yes");
  }
  void Leave() {
    this->machine.Press(sim::key::Esc);
    this->Click("Yes");
    this->Wait();
  }

  sim::Drive& usb = this->machine.AddUsbDrive();
};
