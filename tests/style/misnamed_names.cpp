// The naming check's own test (not built): scripts/check-names.sh --expect reads this file and
// succeeds only when the check names exactly the identifiers marked "misnamed" below, and none of
// the others, which follow the style or keep a name that others give.
#include <cstdint>

namespace fixture {

typedef int32_t COREWEBVIEW2_PROCESS_FAILED_KIND;
constexpr uint32_t WM_HOSTCONTROL = 0x8001;
constexpr int kMostParams = 4;
constexpr int mostParams = 4;  // misnamed: mostParams

enum TFieldKind { fkText, fkMemo };
enum class TControlState { None, Creating, csReady };  // misnamed: csReady
struct field_row {                                     // misnamed: field_row
  int Height = 0;
  int width = 0;  // misnamed: width
};

class TBrowserHost {
 public:
  void Navigate(const char* url);
  void stop_loading();  // misnamed: stop_loading

 private:
  const char* FPendingURL = nullptr;
  int FHeight = 0;
  int zoom_ = 0;  // misnamed: zoom_
};

class BrowserHost {};  // misnamed: BrowserHost

int32_t AddActionCallback = 0;
int32_t g_depth = 0;  // misnamed: g_depth

void TBrowserHost::Navigate(const char* url) {
  int lastError = 0;
  int Last_Code = 0;  // misnamed: Last_Code
  FPendingURL = url;
  FHeight = lastError + Last_Code + zoom_;
}

}  // namespace fixture

extern "C" int32_t __stdcall nbExecAction(int32_t id, char** params) { return id + (params ? 1 : 0); }
