// Headless Chromium for the web tests, driven by devtools.py over the
// DevTools protocol: one browser for the whole test program, commands and
// answers one JSON line each.
#pragma once

#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bbsdir::web_testing {

class DevToolsSession {
 public:
  DevToolsSession();
  ~DevToolsSession();
  DevToolsSession(const DevToolsSession&) = delete;
  DevToolsSession& operator=(const DevToolsSession&) = delete;

  // Empty when the browser runs; otherwise why it does not.
  const std::string& failure() const { return failure_; }

  // Each throws std::runtime_error with the driver's message on failure.
  void open(const std::string& url);
  nlohmann::json eval(const std::string& expression);
  void wait_until(const std::string& expression);
  void key(const std::string& key);
  void click(const std::string& selector);
  void reduce_motion(bool reduce);
  void enable_scripts(bool enabled);
  std::vector<std::string> errors();

  // The shared session, started on first use.
  static DevToolsSession& shared();

 private:
  nlohmann::json command(const nlohmann::json& request);
  std::string read_line();

  pid_t pid_ = -1;
  int to_driver_ = -1;
  int from_driver_ = -1;
  std::string pending_;
  std::string failure_;
};

}  // namespace bbsdir::web_testing
