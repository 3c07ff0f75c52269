/*
 * Implements the WebSocket client over a blocking loopback TCP socket. Connect performs the HTTP
 * upgrade and keeps any bytes read past the handshake in FPending, which ReadExact drains before
 * it reads the socket again. SendFrame builds the whole masked frame before it takes FSendLock, so
 * only the socket write is serialised. Receive loops over frames: it joins data frames into one
 * message, answers pings, and ends on a close frame. Shutdown takes the same lock and shuts the
 * socket down so that a blocked reader wakes.
 */
#include "web_socket.h"

#include <ws2tcpip.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <random>

namespace chromium {

bool StartWinsock() {
  // The function-local static runs WSAStartup on the first call only; later calls return the saved
  // result.
  static const bool kStarted = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return kStarted;
}

TWebSocket::~TWebSocket() {
  // The socket is shut down and then closed; a socket that Connect opened before failing is closed
  // here too.
  Shutdown();
  if (FSocket != INVALID_SOCKET) closesocket(FSocket);
}

bool TWebSocket::Connect(int port, const std::string& path) {
  if (!StartWinsock()) return false;
  FSocket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (FSocket == INVALID_SOCKET) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // On failure FSocket stays open, and the destructor closes it.
  if (::connect(FSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
  BOOL noDelay = TRUE;
  setsockopt(FSocket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);

  // DevTools refuses a handshake that carries an Origin header, so none is sent.
  const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                              "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
  if (::send(FSocket, request.data(), static_cast<int>(request.size()), 0) != static_cast<int>(request.size()))
    return false;
  std::string response;
  char buf[4096];
  size_t end;
  while ((end = response.find("\r\n\r\n")) == std::string::npos) {
    const int got = ::recv(FSocket, buf, sizeof buf, 0);
    if (got <= 0) return false;
    response.append(buf, static_cast<size_t>(got));
    // Gives up once the header passes 64 KiB, so a response without a blank line cannot grow
    // without bound.
    if (response.size() > 65536) return false;
  }
  // Frame bytes that arrived in the same reads as the header are kept here for ReadExact.
  FPending = response.substr(end + 4);
  // Only the status line is checked: the upgrade succeeded when the response begins with "HTTP/1.1
  // 101".
  return response.compare(0, 12, "HTTP/1.1 101") == 0;
}

bool TWebSocket::SendFrame(unsigned char opcode, const std::string& payload) {
  std::string frame;
  frame.push_back(static_cast<char>(0x80 | opcode));
  const uint64_t n = payload.size();
  if (n < 126) {
    frame.push_back(static_cast<char>(0x80 | n));
  } else if (n < 65536) {
    frame.push_back(static_cast<char>(0x80 | 126));
    frame.push_back(static_cast<char>((n >> 8) & 0xFF));
    frame.push_back(static_cast<char>(n & 0xFF));
  } else {
    frame.push_back(static_cast<char>(0x80 | 127));
    for (int shift = 56; shift >= 0; shift -= 8) frame.push_back(static_cast<char>((n >> shift) & 0xFF));
  }
  // Client frames must be masked.
  static thread_local std::mt19937 random{std::random_device{}()};
  // Each frame gets a fresh 32-bit key from a generator seeded once per thread, so concurrent
  // senders never share a generator.
  const uint32_t key = random();
  unsigned char mask[4] = {static_cast<unsigned char>(key), static_cast<unsigned char>(key >> 8),
                           static_cast<unsigned char>(key >> 16), static_cast<unsigned char>(key >> 24)};
  frame.append(reinterpret_cast<const char*>(mask), 4);
  const size_t start = frame.size();
  frame += payload;
  // Payload byte i is XORed with mask[i % 4], and the receiver undoes this with the same key.
  for (size_t i = 0; i < payload.size(); ++i) frame[start + i] = static_cast<char>(frame[start + i] ^ mask[i % 4]);

  std::lock_guard<std::mutex> lock(FSendLock);
  if (FSocket == INVALID_SOCKET) return false;
  size_t sent = 0;
  while (sent < frame.size()) {
    const int n2 = ::send(FSocket, frame.data() + sent, static_cast<int>(frame.size() - sent), 0);
    // A send result of zero or less means the connection failed, and the frame may be only partly
    // written.
    if (n2 <= 0) return false;
    sent += static_cast<size_t>(n2);
  }
  return true;
}

bool TWebSocket::SendText(const std::string& text) { return SendFrame(0x1, text); }

bool TWebSocket::ReadExact(char* out, size_t n) {
  size_t have = 0;
  // Bytes left over from the handshake are consumed first, in order, before the socket is read.
  if (!FPending.empty()) {
    have = FPending.size() < n ? FPending.size() : n;
    memcpy(out, FPending.data(), have);
    FPending.erase(0, have);
  }
  while (have < n) {
    const int got = ::recv(FSocket, out + have, static_cast<int>(n - have), 0);
    if (got <= 0) return false;
    have += static_cast<size_t>(got);
  }
  return true;
}

bool TWebSocket::Receive(std::string& message, size_t limit, uint64_t& fullLength) {
  message.clear();
  fullLength = 0;
  for (;;) {
    unsigned char head[2];
    if (!ReadExact(reinterpret_cast<char*>(head), 2)) return false;
    const bool fin = (head[0] & 0x80) != 0;
    const unsigned char opcode = head[0] & 0x0F;
    uint64_t length = head[1] & 0x7F;
    // Lengths 126 and 127 announce a 16-bit or 64-bit big-endian length that follows.
    if (length == 126) {
      unsigned char ext[2];
      if (!ReadExact(reinterpret_cast<char*>(ext), 2)) return false;
      length = (static_cast<uint64_t>(ext[0]) << 8) | ext[1];
    } else if (length == 127) {
      unsigned char ext[8];
      if (!ReadExact(reinterpret_cast<char*>(ext), 8)) return false;
      length = 0;
      for (unsigned char b : ext) length = (length << 8) | b;
    }
    unsigned char mask[4] = {};
    const bool masked = (head[1] & 0x80) != 0;
    if (masked && !ReadExact(reinterpret_cast<char*>(mask), 4)) return false;
    const bool data = opcode <= 0x2;  // continuation, text, binary (not used by DevTools; kept as text)
    // Only data frames count against the limit. fullLength sums the lengths of every data frame of
    // the message, whether kept or not.
    if (data && fullLength + length > limit) {
      // Too long to keep: read through, keeping only the first bytes (never a fresh block per frame).
      fullLength += length;
      char chunk[65536];
      while (length > 0) {
        const size_t n = length < sizeof chunk ? static_cast<size_t>(length) : sizeof chunk;
        if (!ReadExact(chunk, n)) return false;
        if (message.size() < kKeptOfOversized) message.append(chunk, std::min(n, kKeptOfOversized - message.size()));
        length -= n;
      }
      // A message that went over the limit still ends at its final frame and returns the bytes
      // that were kept.
      if (fin) return true;
      continue;
    }
    std::string payload(static_cast<size_t>(length), '\0');
    if (length && !ReadExact(&payload[0], payload.size())) return false;
    if (masked)
      for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(payload[i] ^ mask[i % 4]);

    switch (opcode) {
      case 0x0:  // continuation
      case 0x1:  // text
      case 0x2:  // binary
        fullLength += payload.size();
        if (message.empty()) {
          message.swap(payload);  // a message in one frame: no second copy
        } else {
          message += payload;
        }
        if (fin) return true;
        break;
      case 0x8:  // close
        // A close frame ends reception as a failure, and no close frame is sent back.
        return false;
      case 0x9:  // ping
        // A ping is answered with a pong carrying the same payload, and reading goes on.
        SendFrame(0xA, payload);
        break;
      default:  // pong and anything else
        break;
    }
  }
}

void TWebSocket::Shutdown() {
  std::lock_guard<std::mutex> lock(FSendLock);
  // shutdown, not closesocket, is used so the handle stays valid while the reader wakes from recv
  // with an error.
  if (FSocket != INVALID_SOCKET) ::shutdown(FSocket, SD_BOTH);
}

}  // namespace chromium
