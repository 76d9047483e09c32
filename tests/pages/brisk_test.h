// Setup on a board with boot options of the test's own, opening in Brisk Mode.
#pragma once

#include "engine/boot_options/option_variables.h"
#include "gui/controls/push_button.h"
#include "pages/model/page_display.h"
#include "platform/protocols/setup_variables.h"
#include "platform/uefi/load_option.h"
#include "platform/uefi/variables.h"
#include "tests/pages/setup_test.h"

class BriskTest : public SetupTest {
 protected:
  BriskTest() {
    InEarlierBoot([this] { machine.StartBoard(kOptions); });
    SetSetupByte(SetupByte::kOpenBriskMode, 1);
  }

  void Start() { StartSetup(kOptions); }

  sim::Bytes Stored(std::u16string_view name, const EFI_GUID& guid = UVO_SETUP_VARIABLE_GUID) {
    return machine.variables.Get(name, guid);
  }
  sim::Bytes StoredBootOrder() { return Stored(u"BootOrder", EFI_GLOBAL_VARIABLE); }

  void SetSetupByte(size_t offset, uint8_t value, std::u16string_view name = u"Setup",
                    const EFI_GUID& guid = UVO_SETUP_VARIABLE_GUID) {
    sim::Variable variable = *machine.variables.Find(name, guid);
    variable.data.at(offset) = value;
    machine.variables.Set(name, guid, variable.data, variable.attributes);
  }

  // Appends an option to `BootOrder`. It comes back at once, and is recorded under its name.
  void AddOption(uint16_t number, const std::string& name,
                 uint32_t attributes = LOAD_OPTION_ACTIVE) {
    const std::u16string wideName(name.begin(), name.end());
    const sim::Bytes path = sim::MakePath({sim::FileNode(wideName)});
    const auto entry = [](EFI_HANDLE, EFI_SYSTEM_TABLE*) { return EFI_LOAD_ERROR; };
    machine.images.PlaceAt(path, machine.images.Register({.entry = entry, .name = name}));
    machine.variables.Set(
        NameOptionVariable(u"Boot", number).name, EFI_GLOBAL_VARIABLE,
        sim::Pack(attributes, static_cast<uint16_t>(path.size()), wideName, u'\0', path));
    machine.variables.Set(u"BootOrder", EFI_GLOBAL_VARIABLE, sim::Pack(StoredBootOrder(), number));
  }

  // The picture of a still screen, once its fades are over.
  void Photograph(std::string_view name = {}) {
    Wait();
    SaveScreenshot(name);
  }

  void DragOnto(std::string_view item, std::string_view target) {
    const VIEW_POINT from = Locate(item);
    const VIEW_POINT to = Locate(target);
    machine.Drag(from.x, from.y, to.x, to.y);
    Wait();
  }

  void SaveAndReset() {
    machine.Press(sim::key::F10);
    Click("Ok");
    ASSERT_TRUE(machine.Finish());
  }

  // Each name is on a button under `root`, within it: the first whole, the others too long, by
  // their start and an ellipsis. The buttons are told apart by the names' first eight characters.
  static void ExpectStartsOfNames(const GUI_NODE* root, std::span<const std::string> names) {
    for (const std::string& name : names) {
      const GUI_NODE* item = FindNodeIf(root, [&name](const GUI_NODE& node) {
        const auto* button =
            node.kind == WidgetKind::PushButton ? node.WidgetAs<CPushButton>() : nullptr;
        return button && sim::ToUtf8(button->GetLabel()->GetText()).starts_with(name.substr(0, 8));
      });
      ASSERT_TRUE(item) << name;
      const CTextLabel* label = item->WidgetAs<CPushButton>()->GetLabel();
      EXPECT_TRUE(item->View()->GetBounds().contains(label->GetView()->GetBounds())) << name;
      const std::string shown = sim::ToUtf8(label->GetText());
      if (&name == &names.front()) {
        EXPECT_EQ(shown, name);
      } else {
        EXPECT_TRUE(shown.ends_with("…") && shown.size() < name.size()) << shown;
      }
    }
  }

  static constexpr std::string_view kOptions = "no-drive-boot-options";
};
