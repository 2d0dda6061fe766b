// One call to one service, from the name lookup to its outcome, driven by
// the event loop: it says which socket events it waits for and until when,
// and is told what happened. It never blocks.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/probe/call_request.h"
#include "tools/probe/login_capture.h"
#include "tools/probe/name_lookup.h"
#include "tools/probe/ssh_identification.h"
#include "tools/probe/telnet_client.h"

namespace bbsdir::tools {

class ServiceCall {
 public:
  ServiceCall(const CallRequest& request, const CallSettings& settings, std::int64_t now_ms);
  ServiceCall(const ServiceCall&) = delete;
  ServiceCall& operator=(const ServiceCall&) = delete;
  ~ServiceCall();

  bool done() const { return phase_ == Phase::kDone; }
  bool looking_up() const { return phase_ == Phase::kLookingUp; }
  const CallResult& result() const { return result_; }

  // The socket and the poll events it waits for; -1 when none.
  int socket() const { return socket_; }
  short wanted_events() const;
  // When it must be looked at again if no event comes.
  std::int64_t wake_ms() const;

  // Moves on: after `revents` on its socket (0 for none) at `now_ms`.
  void advance(short revents, std::int64_t now_ms);

 private:
  enum class Phase { kLookingUp, kConnecting, kReading, kDone };

  void check_lookup(std::int64_t now_ms);
  void connect_next(std::int64_t now_ms);
  void finish_connect(std::int64_t now_ms);
  void read_available(std::int64_t now_ms);
  void take_bytes(std::string_view bytes, std::int64_t now_ms);
  void send_pending();
  void check_time(std::int64_t now_ms);
  void finish(const char* outcome, std::string error = {});
  void finish_reading(bool closed);
  void close_socket();

  CallRequest request_;
  std::int64_t connect_started_ms_ = 0;
  std::int64_t deadline_ms_;
  Phase phase_ = Phase::kLookingUp;
  std::unique_ptr<NameLookup> lookup_;
  std::vector<SocketAddress> addresses_;
  std::size_t next_address_ = 0;
  std::string last_failure_outcome_;
  std::string last_failure_error_;
  int socket_ = -1;
  TelnetClient telnet_;
  LoginCapture capture_;
  SshIdentification ssh_;
  std::string pending_;  // negotiation replies not yet sent
  CallResult result_;
};

}  // namespace bbsdir::tools
