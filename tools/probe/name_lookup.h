// A host name looked up without stalling anything else: glibc's
// getaddrinfo_a runs the lookup on its own, and the event loop asks now and
// then whether it is done. An IP address needs no lookup and is answered at
// once.
#pragma once

#include <netdb.h>
#include <sys/socket.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bbsdir::tools {

struct SocketAddress {
  sockaddr_storage storage{};
  socklen_t length = 0;
  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&storage); }
};

// What a lookup found: addresses, or why there are none.
struct LookupResult {
  std::vector<SocketAddress> addresses;
  bool not_found = false;  // the name is unknown (or has no address)
  std::string error;       // another failure, as getaddrinfo tells it
};

class NameLookup {
 public:
  // Starts looking up `host` for TCP `port`.
  NameLookup(const std::string& host, int port);
  NameLookup(const NameLookup&) = delete;
  NameLookup& operator=(const NameLookup&) = delete;
  // A lookup still running is cancelled; one that cannot be is waited for
  // a little, then left to the C library (see name_lookup.cpp).
  ~NameLookup();

  // The result once the lookup is over, nothing while it runs.
  std::optional<LookupResult> result();

 private:
  struct Request;
  std::unique_ptr<Request> request_;
  std::optional<LookupResult> done_;
};

}  // namespace bbsdir::tools
