// How far the power-on flow has come. Other drivers read it through the post-manager protocol.
#pragma once

#include <cstdint>

enum class PostStatus : uint64_t {
  DriverStarted = 0,
  TextScreen = 1,
  LogoScreen = 2,
  InPostFlow = 3,
  EnteringSetup = 4,
  InSetup = 5,
  BootMenuRequested = 6,
  Booting = 7,
};

inline PostStatus gPostStatus = PostStatus::DriverStarted;
