/*
 * Runs every CallRequest through one poll loop, with at most `jobs` ServiceCall objects under way.
 * Each round starts calls from the next unstarted requests, polls all their sockets once up to the
 * earliest wake time, and advances every call with its events. Finished calls are moved into
 * results_ at their request's index, with progress reported each time. The loop ends once every
 * request has a result.
 */
#include "tools/probe/call_loop.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>

#include "tools/probe/service_call.h"

namespace bbsdir::tools {

namespace {

// How often a name lookup under way is asked whether it is done.
constexpr std::int64_t kLookupTickMs = 5;

// A steady clock, so deadlines do not move when the wall clock changes.
std::int64_t now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

class CallLoop {
 public:
  CallLoop(const std::vector<CallRequest>& requests, const CallSettings& settings,
           const ProgressReport& report)
      : requests_(requests), settings_(settings), report_(report), results_(requests.size()) {
    progress_.total = static_cast<int>(requests.size());
  }

  std::vector<CallResult> run() {
    // With no requests, total is 0: the loop never runs and the results are empty.
    while (progress_.done < progress_.total) {
      start_calls();
      // Nothing left running means every started call has been collected, so the loop goes back to
      // start more.
      if (under_way_.empty()) continue;
      wait_and_advance();
      collect_finished();
    }
    return std::move(results_);
  }

 private:
  struct Running {
    std::size_t index;
    std::unique_ptr<ServiceCall> call;
  };

  void start_calls() {
    // A jobs setting of 0 or less still runs one call at a time.
    const auto jobs = static_cast<std::size_t>(std::max(1, settings_.jobs));
    while (under_way_.size() < jobs && next_ < requests_.size()) {
      under_way_.push_back(
          {next_, std::make_unique<ServiceCall>(requests_[next_], settings_, now_ms())});
      ++next_;
    }
    // Collects any call that is done as soon as it is made, so it does not wait for a poll.
    collect_finished();
  }

  // One poll over every socket, up to the earliest wake; then every call
  // moves on, with its events or none (its time may be up).
  void wait_and_advance() {
    std::vector<pollfd> fds;
    std::vector<std::size_t> polled;  // fds[i] belongs to under_way_[polled[i]]
    // The sleep never exceeds one call's timeout, even when no call wakes earlier.
    std::int64_t wake = now_ms() + settings_.timeout_ms;
    for (std::size_t i = 0; i < under_way_.size(); ++i) {
      const ServiceCall& call = *under_way_[i].call;
      wake = std::min(wake, call.wake_ms());
      // A lookup has no socket to poll, so it caps the sleep at kLookupTickMs and is asked again
      // soon.
      if (call.looking_up()) wake = std::min(wake, now_ms() + kLookupTickMs);
      // Calls with no socket, or wanting no events, stay out of the poll but are still advanced
      // below.
      if (call.socket() >= 0 && call.wanted_events() != 0) {
        fds.push_back({call.socket(), call.wanted_events(), 0});
        polled.push_back(i);
      }
    }
    // A wake time already past gives a zero timeout, a poll that does not block.
    const auto timeout = static_cast<int>(std::max<std::int64_t>(0, wake - now_ms()));
    const int ready = ::poll(fds.data(), fds.size(), timeout);
    std::vector<short> events(under_way_.size(), 0);
    // On timeout or poll failure every call advances with no events, and each call's own time
    // decides whether it is over.
    if (ready > 0)
      for (std::size_t j = 0; j < fds.size(); ++j)
        events[polled[j]] = fds[j].revents;
    const std::int64_t now = now_ms();
    for (std::size_t i = 0; i < under_way_.size(); ++i)
      under_way_[i].call->advance(events[i], now);
  }

  void collect_finished() {
    auto finished = [&](Running& running) {
      if (!running.call->done()) return false;
      results_[running.index] = running.call->result();
      ++progress_.done;
      if (results_[running.index].outcome == outcome::kAnswered) ++progress_.answered;
      if (report_) report_(progress_);
      return true;
    };
    // remove_if runs `finished` once per call, which records the result before the call is erased;
    // results_ keeps request order, not finishing order.
    under_way_.erase(std::remove_if(under_way_.begin(), under_way_.end(), finished),
                     under_way_.end());
  }

  const std::vector<CallRequest>& requests_;
  const CallSettings& settings_;
  const ProgressReport& report_;
  std::vector<CallResult> results_;
  std::vector<Running> under_way_;
  std::size_t next_ = 0;
  CallProgress progress_;
};

}  // namespace

std::vector<CallResult> make_calls(const std::vector<CallRequest>& requests,
                                   const CallSettings& settings, const ProgressReport& report) {
  return CallLoop(requests, settings, report).run();
}

}  // namespace bbsdir::tools
