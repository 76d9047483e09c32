#include "engine/health/driver_health.h"

#include "board/debug_log.h"
#include "board/storage/ailing_driver.h"
#include "engine/browser/form_browser.h"
#include "platform/uefi/services.h"
#include "tests/engine/forms_fixture.h"

namespace {

using Health = EFI_DRIVER_HEALTH_STATUS;

// A driver without a name, whose one controller is in whatever state the test says.
struct Patient {
  EFI_HANDLE driver = nullptr;
  EFI_HANDLE controller = nullptr;
  Health status = Health::RepairRequired;
  Health afterRepair = Health::RepairRequired;
  EFI_HII_HANDLE form = nullptr;  // Its string 9 is the driver's message.
} patient;

EFI_DRIVER_HEALTH_PROTOCOL patientHealth = {
    [](EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE controller, EFI_HANDLE child, Health* status,
       EFI_DRIVER_HEALTH_HII_MESSAGE** messages, EFI_HII_HANDLE* form) {
      if (controller != patient.controller || child != nullptr) return EFI_UNSUPPORTED;
      *status = patient.status;
      if (form == nullptr) return EFI_SUCCESS;
      *form = patient.form;
      const EFI_DRIVER_HEALTH_HII_MESSAGE list[] = {{patient.form, 0xFFFF}, {patient.form, 9}, {}};
      return sim::Machine::Current().pool.Give(BytesOf(list), messages);
    },
    [](EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE, EFI_HANDLE, EFI_STATUS (*)(size_t, size_t)) {
      patient.status = patient.afterRepair;
      return EFI_SUCCESS;
    }};

class DriverHealth : public FormsTest {
 protected:
  DriverHealth() { machine.handles.Install(&gFormBrowser); }

  void AdmitPatient() {
    patient.driver = machine.handles.Install(&patientHealth);
    patient.controller = machine.handles.InstallPath(sim::MakePath({sim::PciNode(3, 0)}));
  }

  static void Open(EFI_HANDLE handle, const EFI_GUID& protocol, EFI_HANDLE agent) {
    void* opened = nullptr;
    ASSERT_EQ(
        gBS->OpenProtocol(handle, &protocol, &opened, agent, handle, EFI_OPEN_PROTOCOL_BY_DRIVER),
        EFI_SUCCESS);
  }

  static EFI_STATUS RepairForBoot(EFI_HANDLE device) {
    return RepairBootDeviceHealth(AsDevicePath(DevicePathOfHandle(device)));
  }

  CONTROL_INFO submenu;
};

TEST_F(DriverHealth, TheBoardsDriverIsListedAndRepairedForABoot) {
  ASSERT_EQ(board::StartAilingDriver(), EFI_SUCCESS);
  AdmitPatient();
  EXPECT_EQ(GetDriverHealthLine(0), u"Zelt Mirror Driver     Repair Required");
  EXPECT_TRUE(GetDriverHealthLine(1).starts_with(u"Driver At Handle "));
  EXPECT_EQ(GetDriverHealthLine(2), u"");

  ASSERT_EQ(BuildDriverHealthList(0), EFI_SUCCESS);
  ASSERT_EQ(gDriverHealthList.size(), 1u);
  EXPECT_EQ(RepairForBoot(gDriverHealthList[0].controller), EFI_SUCCESS);
  EXPECT_EQ(GetControllerHealthLine(gDriverHealthList[0]), u"Mirror Volume     Healthy");
}

// A search that fails says nothing of the drivers: the list that was built stays, and so does its
// count, and the failure is told.
TEST_F(DriverHealth, ARefusedSearchLeavesTheListAsItWas) {
  AdmitPatient();
  ASSERT_EQ(BuildDriverHealthList(0), EFI_SUCCESS);
  ASSERT_EQ(gDriverHealthList.size(), 1u);
  constexpr EFI_GUID kCountGuid = "58279C2D-FB19-466E-B42E-CD437016DC25"_guid;
  const sim::Bytes count = machine.variables.Get(u"DrvHealthCtrlCnt", kCountGuid);
  ASSERT_FALSE(count.empty());

  machine.handles.RefuseSearch(EFI_DRIVER_HEALTH_PROTOCOL::kGuid);
  EXPECT_EQ(BuildDriverHealthList(0), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(gDriverHealthList.size(), 1u);
  EXPECT_EQ(machine.variables.Get(u"DrvHealthCtrlCnt", kCountGuid), count);
  EXPECT_FALSE(GetControllerHealthLine(gDriverHealthList[0]).empty());
}

// The next search of all handles answers EFI_OUT_OF_RESOURCES.
void RefuseSearchOfAllHandles() {
  static const auto search = gBS->LocateHandleBuffer;
  gBS->LocateHandleBuffer = [](EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* key,
                               size_t* count, EFI_HANDLE** buffer) {
    if (type != AllHandles) return search(type, protocol, key, count, buffer);
    gBS->LocateHandleBuffer = search;
    return EFI_OUT_OF_RESOURCES;
  };
}

// The page of another driver, whose search fails, shows nothing of the last driver's controllers
// and acts on none of them; the same driver's list stays, whichever search fails.
TEST_F(DriverHealth, AFailedSearchForAnotherDriverListsNoControllers) {
  ASSERT_EQ(board::StartDebugLog(), EFI_SUCCESS);
  ASSERT_EQ(board::StartAilingDriver(), EFI_SUCCESS);  // the first driver
  AdmitPatient();                                      // the second
  patient.afterRepair = Health::Healthy;
  constexpr EFI_GUID kCountGuid = "58279C2D-FB19-466E-B42E-CD437016DC25"_guid;
  const std::pair<const char*, std::function<void()>> refusals[] = {
      {"drivers", [&] { machine.handles.RefuseSearch(EFI_DRIVER_HEALTH_PROTOCOL::kGuid); }},
      {"controllers", RefuseSearchOfAllHandles}};
  for (const auto& [name, refuse] : refusals) {
    SCOPED_TRACE(name);
    machine.hardware.debugLog.clear();
    ASSERT_EQ(BuildDriverHealthList(1), EFI_SUCCESS);
    ASSERT_EQ(gDriverHealthList.size(), 1u);
    refuse();
    EXPECT_EQ(BuildDriverHealthList(1), EFI_OUT_OF_RESOURCES);
    EXPECT_EQ(gDriverHealthList.size(), 1u);

    refuse();
    EXPECT_EQ(BuildDriverHealthList(0), EFI_OUT_OF_RESOURCES);
    EXPECT_TRUE(gDriverHealthList.empty());
    EXPECT_EQ(machine.variables.Get(u"DrvHealthCtrlCnt", kCountGuid), sim::Pack(uint64_t{0}));
    EXPECT_THAT(machine.hardware.debugLog,
                testing::HasSubstr("The controllers of health driver 0 could not be listed"));
    ProcessDriverHealthItem(submenu, 0);
    EXPECT_EQ(patient.status, Health::RepairRequired);
  }
}

TEST_F(DriverHealth, ABootRepairNeedsAManagingDriverThatGetsWell) {
  AdmitPatient();
  patient.afterRepair = Health::Healthy;
  // A driver that has opened itself must not send the search round in circles.
  Open(patient.driver, EFI_DRIVER_HEALTH_PROTOCOL::kGuid, patient.driver);
  EXPECT_EQ(RepairForBoot(patient.controller), EFI_UNSUPPORTED);

  Open(patient.controller, EFI_DEVICE_PATH_PROTOCOL::kGuid, patient.driver);
  EXPECT_EQ(RepairForBoot(patient.controller), EFI_SUCCESS);
  patient.status = patient.afterRepair = Health::RepairRequired;
  EXPECT_EQ(RepairForBoot(patient.controller), EFI_UNSUPPORTED);
}

TEST_F(DriverHealth, ARepairCanLeadOnToTheDriversForm) {
  AdmitPatient();
  patient.form = AddForm({ifr::Checkbox({.id = 1})}, ifr::Bytes(16), {{9, u"Set me up"}}).handle;
  patient.afterRepair = Health::ConfigurationRequired;
  Enter();
  BuildDriverHealthList(0);
  submenu.pageId = 7;
  ProcessDriverHealthItem(submenu, 0);
  EXPECT_EQ(notices, std::vector<std::string>{"Driver Health: Set me up\n"});
  EXPECT_EQ(submenu.destinationPageId, Page(1).pageId);
  EXPECT_EQ(Page(1).parentPageId, 7);
}

TEST_F(DriverHealth, ReconnectAndRebootNeedAYes) {
  static uint8_t answer = 1;
  LocateProtocol<PostServicesProtocol>()->ShowGraphicsMessageBox =
      [](const char16_t*, const char16_t*, uint8_t, uint8_t* result) {
        *result = answer;
        return EFI_SUCCESS;
      };
  int disconnects = 0;
  machine.handles.onDisconnect = [&](EFI_HANDLE) {
    ++disconnects;
    return EFI_SUCCESS;
  };
  const auto process = [&](Health status) {
    patient.status = status;
    BuildDriverHealthList(0);
    return machine.Run([&] { ProcessDriverHealthItem(submenu, 0); });
  };
  AdmitPatient();
  process(Health::ReconnectRequired);
  EXPECT_EQ(process(Health::RebootRequired), sim::RunState::Idle);
  EXPECT_EQ(disconnects, 0);
  answer = 0;
  process(Health::ReconnectRequired);
  EXPECT_EQ(disconnects, 1);
  EXPECT_EQ(process(Health::RebootRequired), sim::RunState::Reset);
}

}  // namespace
