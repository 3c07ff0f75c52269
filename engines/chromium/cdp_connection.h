#pragma once
// One DevTools protocol connection to a browser (its browser-level WebSocket; page sessions
// are flattened onto it). A reader thread receives; everything it receives reaches the
// thread that opened the connection through that thread's message loop, in arrival order,
// except the answers to synchronous calls, which wake the waiting call directly.
#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "json_access.h"

#include "web_socket.h"

namespace chromium {

class TCdpConnection : public std::enable_shared_from_this<TCdpConnection> {
 public:
  // A whole answer: {"id":..,"result":{..}} or {"id":..,"error":{..}}.
  using TReply = std::function<void(const TJson& answer)>;
  using TEventHandler =
      std::function<void(const std::string& sessionId, const std::string& method, const TJson& params)>;
  using TClosedHandler = std::function<void()>;

  // Connects on the calling thread, which must pump messages; null on failure. What the
  // connection cannot take is told in the engine's log of `unixUserDataDir` (engine_log.h).
  static std::shared_ptr<TCdpConnection> Open(int port, const std::string& path, const std::string& unixUserDataDir);
  ~TCdpConnection();
  TCdpConnection(const TCdpConnection&) = delete;
  TCdpConnection& operator=(const TCdpConnection&) = delete;

  void SetEventHandler(TEventHandler handler) { FOnEvent = std::move(handler); }
  void SetClosedHandler(TClosedHandler handler) { FOnClosed = std::move(handler); }

  // Sends a command; the reply (if wanted) arrives later through the message loop. A command
  // still unanswered when the connection closes is answered with an error.
  void Send(const std::string& method, const TJson& params, const std::string& sessionId = std::string(),
            TReply reply = nullptr);
  // Sends a command and waits for its answer without dispatching anything else. On timeout
  // or a closed connection the answer is {"error":{"message":...}}.
  TJson Call(const std::string& method, const TJson& params, const std::string& sessionId = std::string(),
             DWORD timeoutMs = 15000);
  // Waits until the browser ended the connection.
  bool WaitClosed(DWORD timeoutMs);
  bool Closed() const;

 private:
  TCdpConnection() = default;
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void ReadLoop();
  // A received message that is not taken whole (too long, or no JSON): logged, and when it is
  // an answer, its command answered with an error.
  void Refuse(const std::string& head, uint64_t length, const std::string& why);
  // Hands a received message to its synchronous caller or to the creating thread.
  void Route(TJson message);
  void Dispatch(const TJson& message);
  void OnClosed();
  void DropPostedMessages();

  TWebSocket FSocket;
  std::string FLogFolder;  // Unix path of the user-data folder
  HWND FWindow = nullptr;
  std::weak_ptr<TCdpConnection>* FWindowLink = nullptr;
  std::thread FReader;
  int64_t FNextId = 1;
  std::map<int64_t, TReply> FReplies;

  mutable std::mutex FLock;
  std::condition_variable FChanged;
  std::set<int64_t> FWaiting;             // ids of synchronous calls in progress
  std::map<int64_t, TJson> FSyncAnswers;  // their answers
  bool FClosed = false;
  bool FClosedDelivered = false;

  TEventHandler FOnEvent;
  TClosedHandler FOnClosed;
};

}  // namespace chromium
