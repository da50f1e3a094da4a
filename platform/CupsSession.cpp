#include "platform/CupsSession.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "search/Exception.h"

namespace zenkora {

using Clock = std::chrono::steady_clock;

// What the waiting thread and the session's thread share; the latter may
// outlive the session when it is left to end by itself.
struct CupsConnection::State {
  State(const CupsLibrary& cups, int seconds, bool wentAway, std::string server)
      : cups(cups), seconds(seconds), wentAway(wentAway), server(std::move(server)) {}
  ~State() {
    if (socket >= 0) ::close(socket);
  }

  // Gives up on the server: every wait of CUPS ends at its next turn, and
  // the connection is shut, which ends a read or write at once.
  void Abandon() {
    abandoned = true;
    std::lock_guard<std::mutex> lock(mutex);
    if (socket >= 0) ::shutdown(socket, SHUT_RDWR);
  }

  void Restart() {
    deadline = (Clock::now() + std::chrono::seconds(seconds)).time_since_epoch().count();
  }
  bool Late() const { return Clock::now().time_since_epoch().count() >= deadline; }

  const CupsLibrary& cups;
  const int seconds;
  const bool wentAway;
  const std::string server;
  std::atomic<bool> abandoned{false};
  std::atomic<Clock::rep> deadline{0};

  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;           // guarded by mutex
  std::exception_ptr error;    // guarded by mutex
  int socket = -1;             // a duplicate of the connection's; guarded by mutex
};

namespace {

std::string NameOfServer(const CupsLibrary& cups) {
  const char* server = cups.cupsServer();
  std::string name = std::string("CUPS at ") + (server ? server : "?");
  if (server && server[0] != '/') {
    name += ':';
    name += std::to_string(cups.ippPort());
  }
  return name;
}

// Why the connection failed. CUPS says "Host is down" whenever every
// address failed at once; the first address's own error says why (a port
// where nothing listens, say), and a missing local socket is said plainly.
std::string WhyNoConnection(const CupsLibrary& cups) {
  const std::string said = cups.cupsLastErrorString();
  const char* server = cups.cupsServer();
  if (!server) return said;
  struct stat st;
  if (server[0] == '/' && ::stat(server, &st) != 0) return std::strerror(errno);
  if (said != std::strerror(EHOSTDOWN)) return said;
  const std::string port = std::to_string(cups.ippPort());
  http_addrlist_t* addresses = cups.httpAddrGetList(server, AF_UNSPEC, port.c_str());
  if (!addresses) return said;
  int error = 0;
  const int fd = ::socket(cups.httpAddrFamily(&addresses->addr), SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0) {
    if (::connect(fd, &addresses->addr.addr,
                  static_cast<socklen_t>(cups.httpAddrLength(&addresses->addr))) != 0)
      error = errno;
    ::close(fd);
  }
  cups.httpAddrFreeList(addresses);
  return error != 0 ? std::strerror(error) : said;
}

// Called by CUPS every 50 ms that a read or write waits: it goes on waiting
// (the waiting thread keeps the time) until the session gives up.
int KeepWaiting(http_t*, void* data) {
  return static_cast<CupsConnection::State*>(data)->abandoned ? 0 : 1;
}

// Nobody is there to type a password, and a prompt on the terminal would
// hold the session's thread for ever.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) {
  return nullptr;
}

void Serve(CupsConnection::State& state, const std::function<void(CupsConnection&)>& work) {
  const CupsLibrary& cups = state.cups;
  cups.cupsSetPasswordCB2(NoPassword, nullptr);
  http_t* http = cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC,
                                   cups.cupsEncryption(), 1, state.seconds * 1000, nullptr);
  if (!http) {
    const std::string why = WhyNoConnection(cups);
    throw Exception(state.wentAway ? "The print server went away (%1: %2)."
                                   : "No print server can be reached (%1: %2).",
                    state.server, why);
  }
  const std::unique_ptr<http_t, void (*)(http_t*)> owned(http, cups.httpClose);
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    state.socket = ::fcntl(cups.httpGetFd(http), F_DUPFD_CLOEXEC, 0);
    if (state.abandoned && state.socket >= 0) ::shutdown(state.socket, SHUT_RDWR);
  }
  cups.httpSetTimeout(http, 0.05, KeepWaiting, &state);
  CupsConnection connection(http, state);
  work(connection);
}

// Gives up on the session's thread: its waits end and its connection is
// shut, and it is joined, or, when CUPS holds it in a wait of its own (a
// reconnection, a pause between retries), left to end by itself; it owns
// what it uses.
void Leave(CupsConnection::State& state, std::thread& thread) {
  state.Abandon();
  std::unique_lock<std::mutex> lock(state.mutex);
  const bool ended =
      state.finished.wait_for(lock, std::chrono::milliseconds(500), [&] { return state.done; });
  lock.unlock();
  if (ended)
    thread.join();
  else
    thread.detach();
}

}  // namespace

void CupsConnection::BeginRequest() { state_.Restart(); }

const CupsLibrary& CupsConnection::Cups() const { return state_.cups; }

bool CupsConnection::Answered() const {
  return state_.cups.httpGetStatus(http_) == HTTP_STATUS_OK;
}

void CupsConnection::Fail(const std::string& otherwise, std::vector<std::string> args) const {
  const CupsLibrary& cups = state_.cups;
  const std::string& server = state_.server;
  if (cups.httpGetStatus(http_) == HTTP_STATUS_ERROR) {
    // No answer came, or none that could be read.
    const int error = cups.httpError(http_);
    if (error == EINVAL)
      throw Exception("The print server's answer could not be read (%1).", server);
    const bool closed = error == 0 || error == EPIPE || error == ECONNRESET;
    if (closed && !state_.wentAway)
      throw Exception("The print server closed the connection without answering (%1).", server);
    throw Exception("The print server went away (%1: %2).", server,
                    std::strerror(closed ? EPIPE : error));
  }
  if (cups.cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
    throw Exception("The print server went away (%1: %2).", server, cups.cupsLastErrorString());
  args.push_back(cups.cupsLastErrorString());
  throw Exception(otherwise, std::move(args));
}

CupsSession::CupsSession(std::function<bool()> cancel, bool wentAway, int seconds)
    : cancel_(std::move(cancel)) {
  const CupsLibrary& cups = Cups();
  state_ = std::make_shared<CupsConnection::State>(cups, seconds, wentAway, NameOfServer(cups));
}

CupsSession::~CupsSession() = default;

const std::string& CupsSession::ServerName() const { return state_->server; }

void CupsSession::Run(std::function<void(CupsConnection&)> work) {
  const std::shared_ptr<CupsConnection::State> state = state_;
  state->Restart();
  std::thread thread([state, work = std::move(work)] {
    std::exception_ptr error;
    try {
      Serve(*state, work);
    } catch (...) {
      error = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(state->mutex);
    state->error = error;
    state->done = true;
    state->finished.notify_all();
  });

  try {
    // Asked at every turn, so that a window goes on handling its messages,
    // but obeyed only when it did not already say stop at the start.
    const bool obey = !(cancel_ && cancel_());
    std::unique_lock<std::mutex> lock(state->mutex);
    while (!state->done && !stopped_ && !timedOut_) {
      state->finished.wait_for(lock, std::chrono::milliseconds(100));
      if (state->done) break;
      lock.unlock();
      const bool stop = cancel_ && cancel_() && obey;
      lock.lock();
      stopped_ = stop && !state->done;
      timedOut_ = !stopped_ && !state->done && state->Late();
    }
  } catch (...) {
    Leave(*state, thread);
    throw;
  }
  if (stopped_ || timedOut_) {
    Leave(*state, thread);
    if (stopped_)
      throw Exception("Printing was stopped while waiting for the print server; nothing was sent.");
    throw Exception("The print server did not answer within %1 seconds (%2).", state->seconds,
                    state->server);
  }
  thread.join();
  if (state->error) std::rethrow_exception(state->error);
}

}  // namespace zenkora
