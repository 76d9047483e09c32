// The engine on a bare board, with whatever form drivers a test adds.
#pragma once

#include <list>

#include "engine/callbacks/driver_callbacks.h"
#include "engine/forms/page_builder.h"
#include "engine/values/defaults.h"
#include "engine/values/question_value.h"
#include "platform/protocols/post_services.h"
#include "tests/engine/form_driver.h"
#include "tests/sim/fixture.h"

class FormsTest : public sim::DriverTest {
 protected:
  FormsTest() {
    UseBareBoard();
    services_.ShowGraphicsMessageBox = [](const char16_t* title, const char16_t* text, uint8_t,
                                          uint8_t*) { return Note(title, text); };
    services_.ShowInfoBox = [](const char16_t* title, const char16_t* text, size_t, EFI_EVENT*) {
      return Note(title, text);
    };
    machine.handles.Install(&services_);
  }

  FormDriver& AddDriver(const ifr::Bytes& formSet, FormDriver::Strings strings = {}) {
    return drivers_.emplace_back(formSet, std::move(strings));
  }

  // A driver of one form, whose varstore 1 is `block`.
  FormDriver& AddForm(const ifr::List& statements, ifr::Bytes block = ifr::Bytes(16),
                      FormDriver::Strings strings = {}) {
    FormDriver& driver = AddDriver(OneForm(statements, block.size()), std::move(strings));
    driver.block = std::move(block);
    return driver;
  }

  static ifr::Bytes OneForm(const ifr::List& statements, size_t storeSize = 16) {
    return ifr::FormSet(
        kDriverGuid, {ifr::VarStore(1, kDriverGuid, "Data", storeSize), ifr::Form(1, statements)});
  }

  // As setup does when it is entered.
  static void Enter() {
    ASSERT_EQ(BuildSetupPages(), EFI_SUCCESS);
    ASSERT_EQ(InitDefaultsCaches(), EFI_SUCCESS);
    ASSERT_EQ(LoadVariableCache(&gStdDefaultsCache), EFI_SUCCESS);
  }

  static CONTROL_INFO& Control(EFI_QUESTION_ID id) {
    for (size_t pageId = 0; pageId < gPageList.size(); ++pageId) {
      if (CONTROL_INFO* control = FindControlByQuestionId(pageId, id)) return *control;
    }
    throw std::out_of_range("no question " + std::to_string(id));
  }

  static PAGE_INFO& Page(EFI_FORM_ID formId, const EFI_GUID& formSet = kDriverGuid) {
    if (PAGE_INFO* page = FindPageByFormSetAndForm(formSet, formId)) return *page;
    throw std::out_of_range("no form " + std::to_string(formId));
  }

  static uint64_t Value(EFI_QUESTION_ID id) { return GetQuestionNumber(Control(id)); }
  static void Set(EFI_QUESTION_ID id, uint64_t value) { SetQuestionNumber(Control(id), value); }

  // The same as a front end does it, with the callback.
  static EFI_STATUS Edit(EFI_QUESTION_ID id, uint64_t value) {
    SaveOldQuestionValue(&Control(id));
    Set(id, value);
    return CallQuestionCallback(Control(id), CallbackRequest::Changing);
  }

  static ifr::Bytes Cached(uint32_t index) { return sim::ToBytes(gVariableCache.View(index)); }

  // "title: text" of every box that was shown.
  static inline std::vector<std::string> notices;

 private:
  static EFI_STATUS Note(const char16_t* title, const char16_t* text) {
    notices.push_back(sim::ToUtf8(title) + ": " + sim::ToUtf8(text));
    return EFI_SUCCESS;
  }

  PostServicesProtocol services_{};
  static inline std::list<FormDriver> drivers_;
};
