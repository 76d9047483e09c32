#include "pages/model/run_state.h"

#include <vector>

namespace {

std::vector<void (*)()> gReleases;

}  // namespace

void AtSetupEnd(void (*release)()) { gReleases.push_back(release); }

void ReleaseRunState() {
  while (!gReleases.empty()) {
    const auto release = gReleases.back();
    gReleases.pop_back();
    release();
  }
  gReleases.shrink_to_fit();
}
