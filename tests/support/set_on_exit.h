#pragma once

namespace support {

// Sets its flag when destroyed: placed in a coroutine's frame, it tells whether the frame went.
class SetOnExit {
 public:
  explicit SetOnExit(bool& flag) : flag(flag) {}
  SetOnExit(const SetOnExit&) = delete;
  SetOnExit& operator=(const SetOnExit&) = delete;
  ~SetOnExit() { flag = true; }

 private:
  bool& flag;
};

}  // namespace support
