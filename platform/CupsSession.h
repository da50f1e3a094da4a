// Requests to the print server (CUPS), each bounded in whole and open to a
// stop at once. CUPS bounds only each wait for a read, so a server that
// trickles its answer a line at a time holds a request for as long as it
// likes, and the program with it. Here the requests run on a thread of the
// session's own while the caller's thread waits for them: it asks the
// cancel query about ten times a second and gives up at the time limit or
// the stop by shutting the connection, whatever CUPS is doing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/CupsLibrary.h"
#include "search/Exception.h"

namespace zenkora {

// The connection as the requests of a session see it, on its thread.
class CupsConnection {
 public:
  struct State;
  CupsConnection(http_t* http, State& state) : http_(http), state_(state) {}

  http_t* Http() const { return http_; }
  // The functions of CUPS, for the requests.
  const CupsLibrary& Cups() const;
  // Starts the time limit afresh: each request, and each part of a document
  // sent, may take the whole of it.
  void BeginRequest();
  // Whether the server answered the request just made as a print server
  // does (its answer may still be an error of its own).
  bool Answered() const;
  // Throws the failure of the request just made, in words: the server closed
  // the connection, sent what is not an answer, or went away. An error that
  // the server answered is told by the pattern otherwise with args, CUPS's
  // words their last one: Fail("The printer \"%1\" refused it: %2", name).
  template <class... Args>
  [[noreturn]] void Fail(const std::string& otherwise, const Args&... args) const {
    Fail(otherwise, std::vector<std::string>{MessageArgument(args)...});
  }
  [[noreturn]] void Fail(const std::string& otherwise, std::vector<std::string> args) const;

 private:
  http_t* http_;
  State& state_;
};

class CupsSession {
 public:
  // The server named by CUPS (CUPS_SERVER, client.conf), each request given
  // seconds. cancel is asked while the session waits (a window may handle
  // its messages there); once it returns true the wait ends, unless it was
  // already true when the session began, so that a run stopped before its
  // job is sent still sends it. wentAway: the server answered before, so
  // failing to reach it now means it went away. Throws Exception when the
  // CUPS library cannot be loaded.
  CupsSession(std::function<bool()> cancel, bool wentAway, int seconds);
  ~CupsSession();
  CupsSession(const CupsSession&) = delete;
  CupsSession& operator=(const CupsSession&) = delete;

  // Connects and runs work on the session's thread, and returns when it is
  // done. Throws Exception when the server cannot be reached, when work
  // throws, when a request outlasts the time limit, or when cancel says
  // stop. work must own what it uses (capture by value): after a stop, a
  // thread that CUPS holds in a wait of its own is left to end by itself.
  // REQUIRES: called once.
  void Run(std::function<void(CupsConnection&)> work);

  // Why Run gave up: the cancel query said stop, or the time ran out.
  bool Stopped() const { return stopped_; }
  bool TimedOut() const { return timedOut_; }

  // "CUPS at SERVER[:PORT]", as messages name the server.
  const std::string& ServerName() const;

 private:
  std::shared_ptr<CupsConnection::State> state_;
  std::function<bool()> cancel_;
  bool stopped_ = false;
  bool timedOut_ = false;
};

}  // namespace zenkora
