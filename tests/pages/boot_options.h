#pragma once

#include "engine/boot_options/option_variables.h"
#include "platform/uefi/load_option.h"
#include "platform/uefi/variables.h"
#include "tests/sim/machine.h"

// Board options that leave the boot variables as a test has set them.
inline constexpr std::string_view kKeepBootOptions = "no-host-menu-removal no-drive-boot-options";

// Alpha, which is inactive, Beta and Gamma, with BootOrder the other way round. Each is an
// application of that name that paints over the screen and returns.
inline void AddThreeBootOptions(sim::Machine& machine) {
  const auto scribble = [](EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    auto* display = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
    return display->SetMode(display, 1);
  };
  uint16_t number = 0;
  for (const std::u16string name : {u"Alpha", u"Beta", u"Gamma"}) {
    const sim::Bytes path = sim::MakePath({sim::FileNode(name)});
    machine.images.PlaceAt(path,
                           machine.images.Register({.entry = scribble, .name = sim::ToUtf8(name)}));
    const uint32_t attributes = ++number == 1 ? 0 : LOAD_OPTION_ACTIVE;
    machine.variables.Set(
        NameOptionVariable(u"Boot", number).name, EFI_GLOBAL_VARIABLE,
        sim::Pack(attributes, static_cast<uint16_t>(path.size()), name, u'\0', path));
  }
  machine.variables.Set(u"BootOrder", EFI_GLOBAL_VARIABLE,
                        sim::Pack(uint16_t{3}, uint16_t{2}, uint16_t{1}));
}
