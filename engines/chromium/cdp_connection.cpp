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

Json ErrorAnswer(int64_t id, const char* text) {
  return Json{{"id", id}, {"error", {{"code", -1}, {"message", text}}}};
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

std::shared_ptr<CdpConnection> CdpConnection::Open(int port, const std::string& path,
                                                   const std::string& unixUserDataDir) {
  static ATOM atom = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &CdpConnection::WindowProc;
    wc.hInstance = ThisModule();
    wc.lpszClassName = kClassName;
    return RegisterClassExW(&wc);
  }();
  if (!atom) return nullptr;
  std::shared_ptr<CdpConnection> connection(new CdpConnection());
  connection->FLogFolder = unixUserDataDir;
  if (!connection->socket_.Connect(port, path)) return nullptr;
  connection->window_ =
      CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ThisModule(), nullptr);
  if (!connection->window_) return nullptr;
  connection->windowLink_ = new std::weak_ptr<CdpConnection>(connection);
  SetWindowLongPtrW(connection->window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(connection->windowLink_));
  CdpConnection* raw = connection.get();
  connection->reader_ = std::thread([raw] { raw->ReadLoop(); });
  return connection;
}

CdpConnection::~CdpConnection() {
  socket_.Shutdown();
  if (reader_.joinable()) reader_.join();
  if (window_) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DropPostedMessages();
    DestroyWindow(window_);
  }
  delete windowLink_;
}

void CdpConnection::DropPostedMessages() {
  MSG msg;
  while (PeekMessageW(&msg, window_, kMessageArrived, kConnectionClosed, PM_REMOVE)) {
    if (msg.message == kMessageArrived) delete reinterpret_cast<Json*>(msg.lParam);
  }
}

LRESULT CALLBACK CdpConnection::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kMessageArrived && message != kConnectionClosed)
    return DefWindowProcW(window, message, wParam, lParam);
  std::unique_ptr<Json> arrived(message == kMessageArrived ? reinterpret_cast<Json*>(lParam) : nullptr);
  auto* link = reinterpret_cast<std::weak_ptr<CdpConnection>*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Held for the whole delivery: a handler may release the last other reference.
  std::shared_ptr<CdpConnection> self = link ? link->lock() : nullptr;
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

void CdpConnection::Route(Json message) {
  if (Member(message, "id").is_number_integer()) {
    const int64_t id = Integer(message, "id");
    std::lock_guard<std::mutex> guard(lock_);
    if (waiting_.count(id)) {
      syncAnswers_[id] = std::move(message);
      changed_.notify_all();
      return;
    }
  }
  PostMessageW(window_, kMessageArrived, 0, reinterpret_cast<LPARAM>(new Json(std::move(message))));
}

void CdpConnection::Refuse(const std::string& head, uint64_t length, const std::string& why) {
  const int64_t id = AnswerIdIn(head);
  const std::string what =
      id >= 0 ? "the answer to command " + std::to_string(id) : "the event '" + MethodIn(head) + "'";
  WriteEngineLog(FLogFolder, "Dropped a protocol message of " + std::to_string(length) + " bytes (" + what +
                                 "): " + why + "; its client gets " + (id >= 0 ? "a failed answer" : "nothing"));
  if (id >= 0) Route(ErrorAnswer(id, why.c_str()));
}

void CdpConnection::ReadLoop() {
  std::string text;
  uint64_t length = 0;
  for (;;) {
    bool received = false;
    // Nothing may leave this thread as an exception; memory may run out on a long message.
    try {
      if (!socket_.Receive(text, kMostMessageBytes, length)) break;
      received = true;
      if (length > text.size()) {
        Refuse(text, length, "larger than the engine's limit of " + std::to_string(kMostMessageBytes) + " bytes");
        continue;
      }
      Json message = ParseProtocolJson(text);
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
    std::lock_guard<std::mutex> guard(lock_);
    closed_ = true;
    changed_.notify_all();
  }
  PostMessageW(window_, kConnectionClosed, 0, 0);
}

void CdpConnection::Dispatch(const Json& message) {
  if (Has(message, "id")) {
    if (!Member(message, "id").is_number_integer()) return;
    const int64_t id = Integer(message, "id");
    auto it = replies_.find(id);
    if (it == replies_.end()) return;
    Reply reply = std::move(it->second);
    replies_.erase(it);
    if (reply) reply(message);
    return;
  }
  const std::string method = Text(message, "method");
  if (!onEvent_ || method.empty()) return;
  onEvent_(Text(message, "sessionId"), method, Member(message, "params"));
}

void CdpConnection::OnClosed() {
  if (closedDelivered_) return;
  closedDelivered_ = true;
  // Unanswered commands get an answer, so that whoever waits on them lets go of its handler.
  std::map<int64_t, Reply> unanswered;
  unanswered.swap(replies_);
  auto self = shared_from_this();
  for (auto& entry : unanswered)
    if (entry.second) entry.second(ErrorAnswer(entry.first, "connection closed"));
  if (onClosed_) onClosed_();
}

void CdpConnection::Send(const std::string& method, const Json& params, const std::string& sessionId, Reply reply) {
  const int64_t id = nextId_++;
  Json message{{"id", id}, {"method", method}, {"params", params}};
  if (!sessionId.empty()) message["sessionId"] = sessionId;
  if (reply) replies_[id] = std::move(reply);
  if (!socket_.SendText(ProtocolJsonText(message))) {
    // The closed notice answers it; nothing is called inside Send.
    return;
  }
}

Json CdpConnection::Call(const std::string& method, const Json& params, const std::string& sessionId, DWORD timeoutMs) {
  const int64_t id = nextId_++;
  Json message{{"id", id}, {"method", method}, {"params", params}};
  if (!sessionId.empty()) message["sessionId"] = sessionId;
  std::unique_lock<std::mutex> guard(lock_);
  if (closed_) return ErrorAnswer(id, "connection closed");
  waiting_.insert(id);
  guard.unlock();
  const bool sent = socket_.SendText(ProtocolJsonText(message));
  guard.lock();
  const bool answered = sent && changed_.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                                                  [&] { return syncAnswers_.count(id) || closed_; });
  waiting_.erase(id);
  auto it = syncAnswers_.find(id);
  if (it == syncAnswers_.end()) return ErrorAnswer(id, answered ? "connection closed" : "no answer in time");
  Json answer = std::move(it->second);
  syncAnswers_.erase(it);
  return answer;
}

bool CdpConnection::WaitClosed(DWORD timeoutMs) {
  std::unique_lock<std::mutex> guard(lock_);
  return changed_.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return closed_; });
}

bool CdpConnection::Closed() const {
  std::lock_guard<std::mutex> guard(lock_);
  return closed_;
}

}  // namespace chromium
