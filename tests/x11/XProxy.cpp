// The X protocol proxy of the tests (tests/x11/XProxy.h): one thread polls
// the listening sockets and every connection's two sockets, buffering what
// either side cannot take at once, so that neither side ever waits on the
// other through the proxy. Only the client's stream is parsed: its
// connection setup (for the byte order), then each request by its length,
// the 16-bit one in 4-byte units, or 0 and the 32-bit one of BIG-REQUESTS.
#include "tests/x11/XProxy.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>

namespace tesra_test {
namespace {

// A side whose peer has not taken this much is not read any further until
// it has: a full frame's image is a few megabytes.
constexpr size_t kMostPending = 64u << 20;

size_t Pad4(size_t n) {
  return (n + 3) & ~size_t{3};
}

sockaddr_un UnixAddress(const std::string& path, bool abstract, socklen_t* length) {
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  const size_t at = abstract ? 1 : 0;
  std::memcpy(a.sun_path + at, path.data(), std::min(path.size(), sizeof a.sun_path - at - 1));
  *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + at + path.size() +
                                   (abstract ? 0 : 1));
  return a;
}

int Listen(const std::string& path, bool abstract) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  socklen_t length = 0;
  const sockaddr_un a = UnixAddress(path, abstract, &length);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&a), length) != 0 || listen(fd, 16) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// A client and its connection to the real server, and what each side has
// still to be sent.
struct Connection {
  int client = -1, server = -1;
  std::vector<uint8_t> parse;  // the client's bytes not yet seen whole
  std::vector<uint8_t> toServer, toClient;
  bool setUp = false;   // the connection setup has gone by
  bool msbFirst = false;
  bool parsing = true;  // false after bytes that are no request: the rest goes as it is
  ~Connection() {
    if (client >= 0) close(client);
    if (server >= 0) close(server);
  }
};

uint32_t Read32(const uint8_t* p, bool msb) {
  return msb ? uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]
             : uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}
uint16_t Read16(const uint8_t* p, bool msb) {
  return static_cast<uint16_t>(msb ? p[0] << 8 | p[1] : p[1] << 8 | p[0]);
}
void Write16(uint8_t* p, uint16_t v, bool msb) {
  p[msb ? 0 : 1] = static_cast<uint8_t>(v >> 8);
  p[msb ? 1 : 0] = static_cast<uint8_t>(v & 0xFF);
}

bool Drawing(uint8_t op) {
  return (op >= kClearArea && op <= kPutImage) || (op >= kPolyText8 && op <= kImageText16);
}

// Sends what `out` holds as far as the socket takes it; false when the
// peer is gone.
bool Flush(int fd, std::vector<uint8_t>* out) {
  size_t sent = 0;
  while (sent < out->size()) {
    const ssize_t n = send(fd, out->data() + sent, out->size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      break;
    } else {
      return false;
    }
  }
  out->erase(out->begin(), out->begin() + static_cast<std::ptrdiff_t>(sent));
  return true;
}

// Reads what the socket has into `in`; false at its end.
bool Take(int fd, std::vector<uint8_t>* in) {
  uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n > 0) {
      in->insert(in->end(), buffer, buffer + n);
      if (static_cast<size_t>(n) < sizeof buffer) return true;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return true;
    } else {
      return false;
    }
  }
}

}  // namespace

std::string RequestName(const DrawRequest& r, int shmMajor) {
  if (shmMajor >= 0 && r.major == shmMajor)
    return r.minor == kShmPutImageMinor ? "ShmPutImage" : "MIT-SHM " + std::to_string(r.minor);
  static const char* const kNames[] = {
      "ClearArea",  "CopyArea",          "CopyPlane",   "PolyPoint", "PolyLine",
      "PolySegment", "PolyRectangle",    "PolyArc",     "FillPoly",  "PolyFillRectangle",
      "PolyFillArc", "PutImage",         "GetImage",    "PolyText8", "PolyText16",
      "ImageText8",  "ImageText16"};
  if (r.major >= kClearArea && r.major <= kImageText16) return kNames[r.major - kClearArea];
  return "request " + std::to_string(r.major);
}

bool XProxy::Start(const std::string& server, int shmMajor, SegmentFilter filter) {
  shmMajor_ = shmMajor;
  filter_ = std::move(filter);
  const std::string number = server.substr(1, server.find('.') == std::string::npos
                                                  ? std::string::npos
                                                  : server.find('.') - 1);
  serverPath_ = "/tmp/.X11-unix/X" + number;
  mkdir("/tmp/.X11-unix", 01777);
  // A display that no server holds: its lock file made here first, as a
  // server makes it, then both sockets a client may try.
  const int first = 600 + static_cast<int>(getpid() % 300);
  for (int i = 0; i < 300 && name_.empty(); ++i) {
    const int n = 600 + (first - 600 + i) % 300;
    const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
    const int fd = open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
    if (fd < 0) continue;
    char pid[16];
    std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(getpid()));
    const bool written = write(fd, pid, 11) == 11;
    close(fd);
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
    struct stat st {};
    if (written && stat(path.c_str(), &st) != 0) {
      listenAbstract_ = Listen(path, true);
      if (listenAbstract_ >= 0) listenPath_ = Listen(path, false);
      if (listenPath_ >= 0) {
        name_ = ":" + std::to_string(n);
        socketPath_ = path;
        lockPath_ = lock;
        break;
      }
      if (listenAbstract_ >= 0) close(listenAbstract_);
      listenAbstract_ = -1;
    }
    unlink(lock.c_str());
  }
  if (name_.empty() || pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
    Stop();
    return false;
  }
  thread_ = std::thread([this] { Run(); });
  return true;
}

void XProxy::Stop() {
  if (thread_.joinable()) {
    const char c = 0;
    (void)!write(wake_[1], &c, 1);
    thread_.join();
  }
  for (int* fd : {&listenPath_, &listenAbstract_, &wake_[0], &wake_[1]}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
  if (!socketPath_.empty()) unlink(socketPath_.c_str());
  if (!lockPath_.empty()) unlink(lockPath_.c_str());
  socketPath_.clear();
  lockPath_.clear();
  name_.clear();
}

std::vector<DrawRequest> XProxy::Requests() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return requests_;
}

void XProxy::Run() {
  std::vector<std::unique_ptr<Connection>> connections;

  // Moves the whole units of the client's stream (the setup, then
  // requests) on to the server's side, noting the drawing ones.
  auto parse = [this](Connection& c) {
    size_t at = 0;
    const std::vector<uint8_t>& in = c.parse;
    while (c.parsing) {
      const uint8_t* p = in.data() + at;
      const size_t left = in.size() - at;
      size_t size = 0;
      if (!c.setUp) {
        if (left < 12) break;
        c.msbFirst = p[0] == 'B';
        size = 12 + Pad4(Read16(p + 6, c.msbFirst)) + Pad4(Read16(p + 8, c.msbFirst));
        if (left < size) break;
        c.setUp = true;
      } else {
        if (left < 4) break;
        size_t base = 4;
        size = size_t{Read16(p + 2, c.msbFirst)} * 4;
        if (size == 0) {
          if (left < 8) break;
          base = 8;
          size = size_t{Read32(p + 4, c.msbFirst)} * 4;
        }
        if (size < base) {
          c.parsing = false;
          break;
        }
        if (left < size) break;
        const uint8_t op = p[0];
        const bool shm = shmMajor_ >= 0 && op == shmMajor_ && p[1] == kShmPutImageMinor;
        if ((Drawing(op) || shm) && size >= base + 8) {
          DrawRequest r;
          r.major = op;
          r.minor = shm ? p[1] : 0;
          if (op == kCopyArea || op == kCopyPlane) {
            r.source = Read32(p + base, c.msbFirst);
            r.drawable = Read32(p + base + 4, c.msbFirst);
          } else {
            r.drawable = Read32(p + base, c.msbFirst);
          }
          std::lock_guard<std::mutex> hold(mutex_);
          requests_.push_back(r);
        }
        if (op == kPolySegment && filter_) {
          uint8_t* s = c.parse.data() + at + base + 8;
          for (size_t k = base + 8; k + 8 <= size; k += 8, s += 8) {
            int16_t segment[4];
            for (int j = 0; j < 4; ++j)
              segment[j] = static_cast<int16_t>(Read16(s + 2 * j, c.msbFirst));
            filter_(segment);
            for (int j = 0; j < 4; ++j)
              Write16(s + 2 * j, static_cast<uint16_t>(segment[j]), c.msbFirst);
          }
        }
      }
      c.toServer.insert(c.toServer.end(), p, p + size);
      at += size;
    }
    if (!c.parsing) {
      c.toServer.insert(c.toServer.end(), c.parse.begin() + static_cast<std::ptrdiff_t>(at),
                        c.parse.end());
      at = c.parse.size();
    }
    c.parse.erase(c.parse.begin(), c.parse.begin() + static_cast<std::ptrdiff_t>(at));
  };

  for (;;) {
    std::vector<pollfd> fds = {{wake_[0], POLLIN, 0},
                               {listenPath_, POLLIN, 0},
                               {listenAbstract_, POLLIN, 0}};
    for (const auto& c : connections) {
      const short fromClient = c->toServer.size() < kMostPending ? POLLIN : 0;
      const short fromServer = c->toClient.size() < kMostPending ? POLLIN : 0;
      fds.push_back({c->client, static_cast<short>(fromClient | (c->toClient.empty() ? 0 : POLLOUT)), 0});
      fds.push_back({c->server, static_cast<short>(fromServer | (c->toServer.empty() ? 0 : POLLOUT)), 0});
    }
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[0].revents) return;
    for (int l = 1; l <= 2; ++l) {
      if (!(fds[static_cast<size_t>(l)].revents & POLLIN)) continue;
      const int client = accept4(fds[static_cast<size_t>(l)].fd, nullptr, nullptr,
                                 SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (client < 0) continue;
      auto c = std::make_unique<Connection>();
      c->client = client;
      c->server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      socklen_t length = 0;
      const sockaddr_un a = UnixAddress(serverPath_, false, &length);
      if (c->server < 0 || connect(c->server, reinterpret_cast<const sockaddr*>(&a), length) != 0)
        continue;  // the client sees its connection close
      fcntl(c->server, F_SETFL, fcntl(c->server, F_GETFL) | O_NONBLOCK);
      connections.push_back(std::move(c));
    }
    // Connections accepted just now have no entry in fds yet.
    const size_t polled = (fds.size() - 3) / 2;
    for (size_t i = 0; i < polled; ++i) {
      Connection& c = *connections[i];
      const pollfd& cf = fds[3 + 2 * i];
      const pollfd& sf = fds[4 + 2 * i];
      bool open = true;
      if (cf.revents & (POLLIN | POLLHUP | POLLERR)) {
        open = Take(c.client, &c.parse);
        parse(c);
      }
      if (sf.revents & (POLLIN | POLLHUP | POLLERR)) open = Take(c.server, &c.toClient) && open;
      // Either side's end ends the connection, after what it sent last.
      if (!Flush(c.server, &c.toServer)) open = false;
      if (!Flush(c.client, &c.toClient)) open = false;
      if (!open) connections[i].reset();
    }
    std::vector<std::unique_ptr<Connection>> kept;
    for (auto& c : connections)
      if (c) kept.push_back(std::move(c));
    connections.swap(kept);
  }
}

}  // namespace tesra_test
