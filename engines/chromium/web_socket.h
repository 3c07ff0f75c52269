#pragma once
// A minimal WebSocket client (RFC 6455) over a blocking Winsock TCP socket: the handshake,
// masked text frames out, and whole messages in (fragments joined, pings answered).
// One thread reads; any thread may send (sends are serialised).
#include <winsock2.h>

#include <cstdint>
#include <mutex>
#include <string>

namespace chromium {

// What Receive keeps of a message beyond its limit: enough to tell an answer's id.
constexpr size_t kKeptOfOversized = 256;

class TWebSocket {
 public:
  TWebSocket() = default;
  ~TWebSocket();
  TWebSocket(const TWebSocket&) = delete;
  TWebSocket& operator=(const TWebSocket&) = delete;

  // Connects to 127.0.0.1:port and upgrades the connection on `path`. False on any failure.
  bool Connect(int port, const std::string& path);
  // Sends one text message; false once the connection is gone.
  bool SendText(const std::string& text);
  // Blocks until the next whole text message; false when the connection closed or failed. A
  // message longer than `limit` bytes is read to its end but only its first bytes are kept
  // (kKeptOfOversized): `fullLength` tells its length either way.
  bool Receive(std::string& message, size_t limit, uint64_t& fullLength);
  // Ends the connection; a thread blocked in Receive returns false.
  void Shutdown();

 private:
  bool SendFrame(unsigned char opcode, const std::string& payload);
  bool ReadExact(char* out, size_t n);

  SOCKET FSocket = INVALID_SOCKET;
  std::mutex FSendLock;
  std::string FPending;  // bytes received after the handshake's end
};

// Winsock started once for the process.
bool StartWinsock();

}  // namespace chromium
