// Another driver with forms of its own, and the least of a board that the engine can work on.
#pragma once

#include <algorithm>
#include <functional>
#include <map>

#include "engine/base/config_strings.h"
#include "engine/base/language_table.h"
#include "engine/base/text.h"
#include "engine/model/setup_data.h"
#include "engine/model/setup_section.h"
#include "engine/values/variable_indices.h"
#include "platform/protocols/boot_variables.h"
#include "platform/protocols/setup_state.h"
#include "platform/uefi/variables.h"
#include "tests/engine/ifr_builder.h"
#include "tests/sim/hii/packages.h"
#include "tests/sim/machine.h"

inline constexpr EFI_GUID kBoardGuid = "0B0A2D00-51C3-4E0B-9D41-6A7E00000001"_guid;
inline constexpr EFI_GUID kDriverGuid = "0B0A2D00-51C3-4E0B-9D41-6A7E00000002"_guid;
inline constexpr EFI_GUID kOtherGuid = "0B0A2D00-51C3-4E0B-9D41-6A7E00000003"_guid;
inline constexpr EFI_GUID kPageCountGuid = "B63BF800-F267-4F55-9217-E97FB3B69846"_guid;
inline constexpr uint32_t kFrameworkVariableCount = 55;

// A built-in model of no pages but all fixed variables, and two languages.
inline void UseBareBoard() {
  std::vector<VARIABLE_INFO> variables;
  for (uint32_t index = 0; index < kFrameworkVariableCount; ++index) {
    variables.push_back({kBoardGuid, u"Var" + AsciiToWide(std::to_string(index))});
  }
  variables[kSetupVariable] = {.guid = kBoardGuid, .name = u"Setup", .kind = VarStoreKind::Efi};
  variables[kLanguageVariable] = {EFI_GLOBAL_VARIABLE, u"PlatformLang"};
  variables[kPasswordVariable] = {kSetupStateVariableGuid, kSetupStateVariable};
  variables[kBootOrderVariable] = {EFI_GLOBAL_VARIABLE, u"BootOrder"};
  variables[kLegacyDevOrderVariable] = {kLegacyDevOrderVariableGuid, u"LegacyDevOrder"};
  variables[kDriverOrderVariable] = {EFI_GLOBAL_VARIABLE, u"DriverOrder"};
  variables[kDynamicPageCountVariable] = {
      .guid = kPageCountGuid, .name = u"DynamicPageCount", .kind = VarStoreKind::Efi};
  gBuiltinSetupData = {.variables = variables};
  InitSetupDataPointers();
  gLanguageTable = {{"en-US", u"en-US"}, {"fr", u"fr"}};
}

class FormDriver : EFI_HII_CONFIG_ACCESS_PROTOCOL {
 public:
  using Strings = std::map<EFI_STRING_ID, std::u16string>;

  struct Call {
    EFI_BROWSER_ACTION action;
    EFI_QUESTION_ID questionId;
    IfrType type;
    EFI_IFR_TYPE_VALUE* value;
    EFI_BROWSER_ACTION_REQUEST* request;
  };

  FormDriver(const ifr::Bytes& forms, Strings strings = {})
      : EFI_HII_CONFIG_ACCESS_PROTOCOL{Extract, Route, Notify} {
    static EFI_GUID unique = kDriverGuid;
    ++unique.Data1;
    sim::Machine& machine = sim::Machine::Current();
    device = machine.handles.InstallPath(sim::MakePath({sim::VendorNode(unique)}));
    machine.handles.Install<EFI_HII_CONFIG_ACCESS_PROTOCOL>(this, device);
    handle = AddFormSet(forms, std::move(strings));
  }

  // A package list of this driver; another may declare the same stores.
  EFI_HII_HANDLE AddFormSet(const ifr::Bytes& forms, Strings strings,
                            const EFI_GUID& listGuid = kDriverGuid) const {
    strings.emplace(1, u"English");
    return sim::Machine::Current().hii.Add(
        sim::MakePackageList(listGuid, {sim::StringTable{"en-US", strings}.ToPackage(),
                                        sim::MakePackage(EFI_HII_PACKAGE_FORMS, forms)}),
        device);
  }

  void Update(const ifr::Bytes& forms) const {
    const ifr::Bytes list =
        sim::MakePackageList(kDriverGuid, {sim::MakePackage(EFI_HII_PACKAGE_FORMS, forms)});
    sim::Machine::Current().hii.UpdatePackageList(
        handle, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data()));
  }

  void Withdraw() const { sim::Machine::Current().hii.RemovePackageList(handle); }

  EFI_HANDLE device = nullptr;
  EFI_HII_HANDLE handle = nullptr;
  ifr::Bytes block;                                 // its one buffer varstore; none when empty
  std::map<std::u16string, std::u16string> values;  // its names, with their hexadecimal values
  EFI_STATUS routeStatus = EFI_SUCCESS;
  size_t routes = 0;  // configurations it was sent, taken or not
  std::function<EFI_STATUS(const Call&)> onCallback = [](const Call&) { return EFI_UNSUPPORTED; };

 private:
  static FormDriver& Of(Self* self) {
    return *const_cast<FormDriver*>(static_cast<const FormDriver*>(self));
  }

  static EFI_STATUS Extract(Self* self, const char16_t* request, const char16_t** progress,
                            char16_t** results) {
    FormDriver& driver = Of(self);
    sim::Machine& machine = sim::Machine::Current();
    const std::u16string text = request;
    const auto named = driver.values.find(text.substr(text.rfind(u'&') + 1));
    if (named != driver.values.end()) {
      return machine.pool.Give(sim::Pack(text + u"=" + named->second, u'\0'), results);
    }
    if (driver.block.empty()) return EFI_NOT_FOUND;
    return machine.configRouting.BlockToConfig(request, driver.block.data(), driver.block.size(),
                                               results, progress);
  }

  static EFI_STATUS Route(Self* self, const char16_t* configuration, const char16_t** progress) {
    FormDriver& driver = Of(self);
    ++driver.routes;
    if (IsError(driver.routeStatus)) return driver.routeStatus;
    if (!FindConfigElement(configuration, u"OFFSET")) {
      const std::u16string_view text = configuration;
      const std::u16string_view body = text.substr(text.find(u'&', text.find(u"PATH=")));
      for (auto& [name, value] : driver.values)
        value = FindConfigElement(body, name).value_or(value);
      return EFI_SUCCESS;
    }
    size_t size = driver.block.size();
    return sim::Machine::Current().configRouting.ConfigToBlock(configuration, driver.block.data(),
                                                               &size, progress);
  }

  static EFI_STATUS Notify(Self* self, EFI_BROWSER_ACTION action, EFI_QUESTION_ID questionId,
                           uint8_t type, EFI_IFR_TYPE_VALUE* value,
                           EFI_BROWSER_ACTION_REQUEST* request) {
    return Of(self).onCallback({action, questionId, static_cast<IfrType>(type), value, request});
  }
};
