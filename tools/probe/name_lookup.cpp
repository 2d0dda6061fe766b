#include "tools/probe/name_lookup.h"

#include <cstring>
#include <ctime>

namespace bbsdir::tools {

// What getaddrinfo_a works on: it must stay where it is until the lookup
// is over.
struct NameLookup::Request {
  std::string host;
  std::string service;
  addrinfo hints{};
  gaicb block{};
  bool started = false;
};

namespace {

LookupResult collect(int status, addrinfo* found) {
  LookupResult result;
  if (status == EAI_NONAME || status == EAI_NODATA || status == EAI_FAIL ||
      status == EAI_ADDRFAMILY) {
    result.not_found = true;
  } else if (status != 0) {
    result.error = gai_strerror(status);
  }
  for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
    if (entry->ai_addrlen > sizeof(sockaddr_storage)) continue;
    SocketAddress address;
    std::memcpy(&address.storage, entry->ai_addr, entry->ai_addrlen);
    address.length = entry->ai_addrlen;
    result.addresses.push_back(address);
  }
  if (found != nullptr) freeaddrinfo(found);
  if (status == 0 && result.addresses.empty()) result.not_found = true;
  return result;
}

// How long a lookup that cannot be cancelled is waited for at the end.
constexpr long kLeftoverWaitNs = 500'000'000;

}  // namespace

NameLookup::NameLookup(const std::string& host, int port) : request_(std::make_unique<Request>()) {
  Request& request = *request_;
  request.host = host;
  request.service = std::to_string(port);
  request.hints.ai_family = AF_UNSPEC;
  request.hints.ai_socktype = SOCK_STREAM;
  // No AI_ADDRCONFIG: it drops "localhost" where loopback is all there is.
  request.hints.ai_flags = AI_NUMERICSERV;
  // An address written as such is taken at once, without the lookup thread.
  addrinfo numeric = request.hints;
  numeric.ai_flags |= AI_NUMERICHOST;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), request.service.c_str(), &numeric, &found) == 0) {
    done_ = collect(0, found);
    return;
  }
  request.block.ar_name = request.host.c_str();
  request.block.ar_service = request.service.c_str();
  request.block.ar_request = &request.hints;
  gaicb* list[] = {&request.block};
  const int status = getaddrinfo_a(GAI_NOWAIT, list, 1, nullptr);
  if (status != 0) {
    done_ = collect(status, nullptr);
    return;
  }
  request.started = true;
}

std::optional<LookupResult> NameLookup::result() {
  if (done_ || !request_->started) return done_;
  const int status = gai_error(&request_->block);
  if (status == EAI_INPROGRESS) return std::nullopt;
  request_->started = false;
  done_ = collect(status, request_->block.ar_result);
  return done_;
}

NameLookup::~NameLookup() {
  if (!request_ || !request_->started) return;
  if (gai_cancel(&request_->block) == EAI_CANCELED) return;
  const gaicb* list[] = {&request_->block};
  timespec wait{0, kLeftoverWaitNs};
  gai_suspend(list, 1, &wait);
  if (gai_error(&request_->block) != EAI_INPROGRESS) {
    if (request_->block.ar_result != nullptr) freeaddrinfo(request_->block.ar_result);
    return;
  }
  // A resolver that hangs past the call's deadline and the wait: the C
  // library still holds the request, so it is left to it rather than freed
  // under its feet. The process ends soon after.
  static_cast<void>(request_.release());
}

}  // namespace bbsdir::tools
