#pragma once
// An X protocol proxy for tests: a display of its own whose connections
// go on, byte for byte, to a real server, while the requests that draw or
// copy are written down with the drawable they go to. It can also change
// the segments of PolySegment on their way, to play a server whose thin
// lines come out otherwise.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tesra_test {

// Core opcodes of the requests the proxy writes down.
enum XOpcode : uint8_t {
  kClearArea = 61,
  kCopyArea = 62,
  kCopyPlane = 63,
  kPolyPoint = 64,
  kPolyLine = 65,
  kPolySegment = 66,
  kPolyRectangle = 67,
  kPolyArc = 68,
  kFillPoly = 69,
  kPolyFillRectangle = 70,
  kPolyFillArc = 71,
  kPutImage = 72,
  kPolyText8 = 74,
  kPolyText16 = 75,
  kImageText8 = 76,
  kImageText16 = 77,
};
// MIT-SHM's ShmPutImage, under the extension's major opcode.
constexpr uint8_t kShmPutImageMinor = 3;

struct DrawRequest {
  uint8_t major = 0;     // a core opcode above, or MIT-SHM's
  uint8_t minor = 0;     // ShmPutImage's minor opcode; 0 for core requests
  uint32_t drawable = 0; // where it draws
  uint32_t source = 0;   // of CopyArea and CopyPlane; 0 for the others
};

// A readable name of a request kind: "CopyArea", "ShmPutImage"...
std::string RequestName(const DrawRequest& r, int shmMajor);

class XProxy {
 public:
  // Changes one segment (x1, y1, x2, y2) of a PolySegment request.
  using SegmentFilter = std::function<void(int16_t segment[4])>;

  XProxy() = default;
  XProxy(const XProxy&) = delete;
  XProxy& operator=(const XProxy&) = delete;
  ~XProxy() { Stop(); }

  // Listens on a free display and forwards its connections to the server
  // of display `server` (":N"). `shmMajor` is MIT-SHM's major opcode there
  // (the same for every client of a server), or -1.
  bool Start(const std::string& server, int shmMajor, SegmentFilter filter = nullptr);
  void Stop();
  const std::string& Name() const { return name_; }  // ":N"

  // The drawing requests of every connection so far, in the order each
  // connection sent them.
  std::vector<DrawRequest> Requests() const;

 private:
  void Run();

  std::string name_, socketPath_, lockPath_;
  std::string serverPath_;
  int shmMajor_ = -1;
  SegmentFilter filter_;
  int listenPath_ = -1, listenAbstract_ = -1;
  int wake_[2] = {-1, -1};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<DrawRequest> requests_;
};

}  // namespace tesra_test
