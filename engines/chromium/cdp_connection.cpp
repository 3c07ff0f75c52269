#include "cdp_connection.h"

#include <memory>

#include "engine_log.h"
#include "protocol_json.h"

namespace chromium {
namespace {

constexpr UINT kMessageArrived = WM_APP + 0x3C1;  // lParam: Json* (owned by the receiver)
constexpr UINT kConnectionClosed = WM_APP + 0x3C2;
constexpr wchar_t kClassName[] = L"TamrelChromiumEngineConnection";

HMODULE ThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

TJson ErrorAnswer(int64_t id, const char* text) {
  return TJson{{"id", id}, {"error", {{"code", -1}, {"message", text}}}};
}

// The most one protocol message may take here: a page message, a script result or a picture of
// up to 64 MiB of JSON text (a 32-bit process holds it several times over while it is parsed,
// turned into UTF-16 and handed out). Chromium itself sends at most 256 MiB.
constexpr size_t kMostMessageBytes = 64u << 20;

// The id of an answer from the first bytes of its text ({"id":N,...}); -1 when there is none.
int64_t AnswerIdIn(const std::string& head) {
  static const char kStart[] = "{\"id\":";
  if (head.compare(0, sizeof kStart - 1, kStart) != 0) return -1;
  int64_t id = 0;
  size_t at = sizeof kStart - 1;
  if (at >= head.size() || head[at] < '0' || head[at] > '9') return -1;
  while (at < head.size() && head[at] >= '0' && head[at] <= '9' && id < (INT64_C(1) << 50))
    id = id * 10 + (head[at++] - '0');
  return id;
}

// The method of an event from the first bytes of its text, for the log.
std::string MethodIn(const std::string& head) {
  const size_t at = head.find("\"method\":\"");
  if (at == std::string::npos) return std::string();
  const size_t start = at + 10, end = head.find('"', start);
  return end == std::string::npos ? std::string() : head.substr(start, std::min<size_t>(end - start, 80));
}

}  // namespace

std::shared_ptr<TCdpConnection> TCdpConnection::Open(int port, const std::string& path,
                                                     const std::string& unixUserDataDir) {
  static ATOM atom = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &TCdpConnection::WindowProc;
    wc.hInstance = ThisModule();
    wc.lpszClassName = kClassName;
    return RegisterClassExW(&wc);
  }();
  if (!atom) return nullptr;
  std::shared_ptr<TCdpConnection> connection(new TCdpConnection());
  connection->FLogFolder = unixUserDataDir;
  if (!connection->FSocket.Connect(port, path)) return nullptr;
  connection->FWindow =
      CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ThisModule(), nullptr);
  if (!connection->FWindow) return nullptr;
  connection->FWindowLink = new std::weak_ptr<TCdpConnection>(connection);
  SetWindowLongPtrW(connection->FWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(connection->FWindowLink));
  TCdpConnection* raw = connection.get();
  connection->FReader = std::thread([raw] { raw->ReadLoop(); });
  return connection;
}

TCdpConnection::~TCdpConnection() {
  FSocket.Shutdown();
  if (FReader.joinable()) FReader.join();
  if (FWindow) {
    SetWindowLongPtrW(FWindow, GWLP_USERDATA, 0);
    DropPostedMessages();
    DestroyWindow(FWindow);
  }
  delete FWindowLink;
}

void TCdpConnection::DropPostedMessages() {
  MSG msg;
  while (PeekMessageW(&msg, FWindow, kMessageArrived, kConnectionClosed, PM_REMOVE)) {
    if (msg.message == kMessageArrived) delete reinterpret_cast<TJson*>(msg.lParam);
  }
}

LRESULT CALLBACK TCdpConnection::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kMessageArrived && message != kConnectionClosed)
    return DefWindowProcW(window, message, wParam, lParam);
  std::unique_ptr<TJson> arrived(message == kMessageArrived ? reinterpret_cast<TJson*>(lParam) : nullptr);
  auto* link = reinterpret_cast<std::weak_ptr<TCdpConnection>*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Held for the whole delivery: a handler may release the last other reference.
  std::shared_ptr<TCdpConnection> self = link ? link->lock() : nullptr;
  if (!self) return 0;
  try {
    if (arrived) {
      self->Dispatch(*arrived);
    } else {
      self->OnClosed();
    }
  } catch (...) {
    // Nothing may unwind into the message loop.
  }
  return 0;
}

void TCdpConnection::Route(TJson message) {
  if (Member(message, "id").is_number_integer()) {
    const int64_t id = Integer(message, "id");
    std::lock_guard<std::mutex> guard(FLock);
    if (FWaiting.count(id)) {
      FSyncAnswers[id] = std::move(message);
      FChanged.notify_all();
      return;
    }
  }
  PostMessageW(FWindow, kMessageArrived, 0, reinterpret_cast<LPARAM>(new TJson(std::move(message))));
}

void TCdpConnection::Refuse(const std::string& head, uint64_t length, const std::string& why) {
  const int64_t id = AnswerIdIn(head);
  const std::string what =
      id >= 0 ? "the answer to command " + std::to_string(id) : "the event '" + MethodIn(head) + "'";
  WriteEngineLog(FLogFolder, "Dropped a protocol message of " + std::to_string(length) + " bytes (" + what +
                                 "): " + why + "; its client gets " + (id >= 0 ? "a failed answer" : "nothing"));
  if (id >= 0) Route(ErrorAnswer(id, why.c_str()));
}

void TCdpConnection::ReadLoop() {
  std::string text;
  uint64_t length = 0;
  for (;;) {
    bool received = false;
    // Nothing may leave this thread as an exception; memory may run out on a long message.
    try {
      if (!FSocket.Receive(text, kMostMessageBytes, length)) break;
      received = true;
      if (length > text.size()) {
        Refuse(text, length, "larger than the engine's limit of " + std::to_string(kMostMessageBytes) + " bytes");
        continue;
      }
      TJson message = ParseProtocolJson(text);
      if (message.is_discarded()) {
        Refuse(text.substr(0, kKeptOfOversized), length, "not JSON the engine can read");
      } else {
        Route(std::move(message));
      }
      // A long message's block is not kept for the next one.
      if (text.capacity() > (1u << 20)) std::string().swap(text);
    } catch (...) {
      std::string().swap(text);
      try {
        // Cut off inside a frame, the stream cannot be read on: the connection ends.
        WriteEngineLog(FLogFolder, received ? "Dropped a protocol message of " + std::to_string(length) +
                                                  " bytes: out of memory while taking it"
                                            : std::string("Closed the protocol connection: out of memory while "
                                                          "reading a message"));
      } catch (...) {
      }
      if (!received) break;
    }
  }
  {
    std::lock_guard<std::mutex> guard(FLock);
    FClosed = true;
    FChanged.notify_all();
  }
  PostMessageW(FWindow, kConnectionClosed, 0, 0);
}

void TCdpConnection::Dispatch(const TJson& message) {
  if (Has(message, "id")) {
    if (!Member(message, "id").is_number_integer()) return;
    const int64_t id = Integer(message, "id");
    auto it = FReplies.find(id);
    if (it == FReplies.end()) return;
    TReply reply = std::move(it->second);
    FReplies.erase(it);
    if (reply) reply(message);
    return;
  }
  const std::string method = Text(message, "method");
  if (!FOnEvent || method.empty()) return;
  FOnEvent(Text(message, "sessionId"), method, Member(message, "params"));
}

void TCdpConnection::OnClosed() {
  if (FClosedDelivered) return;
  FClosedDelivered = true;
  // Unanswered commands get an answer, so that whoever waits on them lets go of its handler.
  std::map<int64_t, TReply> unanswered;
  unanswered.swap(FReplies);
  auto self = shared_from_this();
  for (auto& entry : unanswered)
    if (entry.second) entry.second(ErrorAnswer(entry.first, "connection closed"));
  if (FOnClosed) FOnClosed();
}

void TCdpConnection::Send(const std::string& method, const TJson& params, const std::string& sessionId, TReply reply) {
  const int64_t id = FNextId++;
  TJson message{{"id", id}, {"method", method}, {"params", params}};
  if (!sessionId.empty()) message["sessionId"] = sessionId;
  if (reply) FReplies[id] = std::move(reply);
  if (!FSocket.SendText(ProtocolJsonText(message))) {
    // The closed notice answers it; nothing is called inside Send.
    return;
  }
}

TJson TCdpConnection::Call(const std::string& method, const TJson& params, const std::string& sessionId,
                           DWORD timeoutMs) {
  const int64_t id = FNextId++;
  TJson message{{"id", id}, {"method", method}, {"params", params}};
  if (!sessionId.empty()) message["sessionId"] = sessionId;
  std::unique_lock<std::mutex> guard(FLock);
  if (FClosed) return ErrorAnswer(id, "connection closed");
  FWaiting.insert(id);
  guard.unlock();
  const bool sent = FSocket.SendText(ProtocolJsonText(message));
  guard.lock();
  const bool answered = sent && FChanged.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                                                  [&] { return FSyncAnswers.count(id) || FClosed; });
  FWaiting.erase(id);
  auto it = FSyncAnswers.find(id);
  if (it == FSyncAnswers.end()) return ErrorAnswer(id, answered ? "connection closed" : "no answer in time");
  TJson answer = std::move(it->second);
  FSyncAnswers.erase(it);
  return answer;
}

bool TCdpConnection::WaitClosed(DWORD timeoutMs) {
  std::unique_lock<std::mutex> guard(FLock);
  return FChanged.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return FClosed; });
}

bool TCdpConnection::Closed() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FClosed;
}

}  // namespace chromium
