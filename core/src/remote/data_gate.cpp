/*
 * Counts the write permits in use and lets a caller close the gate and wait for the count to reach
 * zero; one mutex guards both the count and the flag.
 */
#include "remote/data_gate.h"

namespace corvane::remote {

void ReturnPermit::operator()(DataGate* gate) const {
  const std::lock_guard lock(gate->mutex_);
  // Notifying under the lock keeps a waiter from moving on before this thread has finished with
  // `drained_`.
  if (--gate->writers_ == 0) {
    gate->drained_.notify_all();
  }
}

Result<WritePermit> DataGate::enter_write() {
  const std::lock_guard lock(mutex_);
  if (closed_) {
    return fail(std::string(app_data_busy));
  }
  ++writers_;
  return WritePermit(this);
}

Status DataGate::close_and_wait(Milliseconds timeout) {
  std::unique_lock lock(mutex_);
  closed_ = true;
  if (!drained_.wait_for(lock, timeout, [this] { return writers_ == 0; })) {
    return fail("timed out waiting for app data writes");
  }
  return {};
}

void DataGate::reopen() {
  const std::lock_guard lock(mutex_);
  closed_ = false;
}

bool DataGate::is_closed() const {
  const std::lock_guard lock(mutex_);
  return closed_;
}

}  // namespace corvane::remote
