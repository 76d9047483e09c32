#pragma once

// Storage for a toolkit service: made on first use, destroyed when the toolkit stops so that the
// next setup run starts afresh.
template <typename T>
class Singleton {
 public:
  static T& Get() {
    if (!instance_) instance_ = new T;
    return *instance_;
  }
  // For destructors, which must not bring a service back to life.
  static T* Find() { return instance_; }
  static void Reset() {
    delete instance_;
    instance_ = nullptr;
  }

 private:
  static inline T* instance_ = nullptr;
};
