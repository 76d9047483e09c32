// State that lasts for one run of the graphical setup.
#pragma once

#include <utility>

// Has `release` called when this run ends: last registered first, while the pages, the toolkit
// and the setup data model still exist.
void AtSetupEnd(void (*release)());
void ReleaseRunState();

// The run's one `T`, made on first use and destroyed when setup ends:
//   SEARCH_STATE& State() { return RunState<SEARCH_STATE>(); }
template <typename T>
T& RunState() {
  static T* instance = nullptr;
  if (!instance) {
    instance = new T();
    AtSetupEnd([] { delete std::exchange(instance, nullptr); });
  }
  return *instance;
}
