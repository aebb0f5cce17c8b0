// volda_delayproxy: a server as far away as a network puts it. It listens on the loopback
// address, connects each client to the server it names, and forwards every piece of traffic
// in either direction `--delay-ms` after it arrived: a delay, not a throttle, so that what
// arrives together leaves together, later. Each connection's round trips (a client's turn to
// send followed by the server's answer) are counted and written to `--report` when it closes.
//
//   volda_delayproxy --to 127.0.0.1:5432 --delay-ms 1 [--listen PORT] [--report FILE]
//
// The first line on standard output is "port N", the port it listens on.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <list>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

volatile sig_atomic_t stopping = 0;

void Stop(int) { stopping = 1; }

[[noreturn]] void Fail(const std::string& what) {
  std::cerr << "volda_delayproxy: " << what << ": " << std::strerror(errno) << std::endl;
  std::exit(1);
}

void Configure(int fd) {
  const int one = 1;
  // Every piece goes as soon as it is due: Nagle's wait would add to the delay.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// What arrived on one side, to leave on the other at `due`; an empty piece is the end of the
// stream.
struct Piece {
  Clock::time_point due;
  std::string bytes;
};

struct Direction {
  std::deque<Piece> pending;
  std::size_t sent = 0;  // of the front piece
  bool ended = false;    // the reading side closed
  bool closed = false;   // the end was passed on
  long long bytes = 0;
};

struct Connection {
  int id = 0;
  int client = -1;
  int server = -1;
  Direction up;    // client to server
  Direction down;  // server to client
  bool clientSpoke = false;
  long long turns = 0;
  bool done() const { return up.closed && down.closed; }
};

// Reads what `from` has and queues it to leave after the delay.
void Receive(int from, Direction& d, Clock::duration delay) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(from, buffer, sizeof buffer);
    if (n > 0) {
      d.pending.push_back({Clock::now() + delay, std::string(buffer, static_cast<size_t>(n))});
      d.bytes += n;
      continue;
    }
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      d.ended = true;
      d.pending.push_back({Clock::now() + delay, {}});
    }
    return;
  }
}

// Writes what is due to `to`.
void Send(int to, Direction& d) {
  const auto now = Clock::now();
  while (!d.pending.empty() && d.pending.front().due <= now) {
    Piece& piece = d.pending.front();
    if (piece.bytes.empty()) {
      shutdown(to, SHUT_WR);
      d.closed = true;
      d.pending.clear();
      return;
    }
    const ssize_t n = write(to, piece.bytes.data() + d.sent, piece.bytes.size() - d.sent);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
      d.closed = true;  // the other side is gone
      d.pending.clear();
      return;
    }
    d.sent += static_cast<size_t>(n);
    if (d.sent < piece.bytes.size()) return;
    d.sent = 0;
    d.pending.pop_front();
  }
}

int ConnectTo(const sockaddr_in& address) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  Configure(fd);
  return fd;
}

sockaddr_in Address(const std::string& hostPort) {
  const auto colon = hostPort.rfind(':');
  sockaddr_in address{};
  address.sin_family = AF_INET;
  if (colon == std::string::npos ||
      inet_pton(AF_INET, hostPort.substr(0, colon).c_str(), &address.sin_addr) != 1) {
    std::cerr << "volda_delayproxy: --to takes ADDRESS:PORT, e.g. 127.0.0.1:5432" << std::endl;
    std::exit(2);
  }
  address.sin_port = htons(static_cast<uint16_t>(std::stoi(hostPort.substr(colon + 1))));
  return address;
}

void Report(const std::string& path, const std::string& line) {
  if (path.empty()) return;
  std::ofstream out(path, std::ios::app);
  out << line << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"volda_delayproxy: forwards TCP traffic to a server, each piece held a while"};
  std::string to, report;
  double delayMs = 1.0;
  int listenPort = 0;
  app.add_option("--to", to, "The server, ADDRESS:PORT")->required();
  app.add_option("--delay-ms", delayMs, "How long each piece is held, each way")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  app.add_option("--listen", listenPort, "The port on 127.0.0.1 to listen on (0: any free one)")
      ->capture_default_str();
  app.add_option("--report", report, "Append a line per connection: its round trips and bytes");
  CLI11_PARSE(app, argc, argv);
  const sockaddr_in server = Address(to);
  const auto delay = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double, std::milli>(delayMs));

  signal(SIGPIPE, SIG_IGN);
  signal(SIGTERM, Stop);
  signal(SIGINT, Stop);
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  if (listener < 0) Fail("socket");
  const int one = 1;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  local.sin_port = htons(static_cast<uint16_t>(listenPort));
  if (bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) Fail("bind");
  if (listen(listener, 64) != 0) Fail("listen");
  socklen_t size = sizeof local;
  getsockname(listener, reinterpret_cast<sockaddr*>(&local), &size);
  std::cout << "port " << ntohs(local.sin_port) << std::endl;
  fcntl(listener, F_SETFL, fcntl(listener, F_GETFL) | O_NONBLOCK);

  std::list<Connection> connections;
  int made = 0;
  while (!stopping) {
    // Wait for traffic, or until the next piece is due.
    std::vector<pollfd> fds{{listener, POLLIN, 0}};
    auto next = Clock::time_point::max();
    for (Connection& c : connections) {
      const auto watch = [&](int fd, const Direction& reading, const Direction& writing) {
        short events = reading.ended ? 0 : POLLIN;
        if (!writing.pending.empty()) {
          if (writing.pending.front().due <= Clock::now())
            events |= POLLOUT;
          else
            next = std::min(next, writing.pending.front().due);
        }
        // A socket with nothing to watch stays out: its hang-up would wake the loop at once.
        fds.push_back({events ? fd : -1, events, 0});
      };
      watch(c.client, c.up, c.down);
      watch(c.server, c.down, c.up);
    }
    timespec wait{};
    timespec* timeout = nullptr;
    if (next != Clock::time_point::max()) {
      const auto left = std::max(Clock::duration::zero(), next - Clock::now());
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
      wait.tv_sec = ns / 1000000000;
      wait.tv_nsec = ns % 1000000000;
      timeout = &wait;
    }
    if (ppoll(fds.data(), fds.size(), timeout, nullptr) < 0 && errno != EINTR) Fail("poll");

    if (fds[0].revents & POLLIN) {
      for (;;) {
        const int client = accept(listener, nullptr, nullptr);
        if (client < 0) break;
        Configure(client);
        const int upstream = ConnectTo(server);
        if (upstream < 0) {
          close(client);  // the client sees the server refuse
          continue;
        }
        Connection c;
        c.id = ++made;
        c.client = client;
        c.server = upstream;
        connections.push_back(std::move(c));
        Report(report, "open " + std::to_string(made));
      }
    }
    std::size_t at = 1;
    for (auto it = connections.begin(); it != connections.end();) {
      Connection& c = *it;
      // Those accepted just now, at the end of the list, were not polled.
      if (at + 1 < fds.size()) {
        if (fds[at].revents & (POLLIN | POLLHUP | POLLERR) && !c.up.ended) {
          const auto before = c.up.bytes;
          Receive(c.client, c.up, delay);
          if (c.up.bytes > before) c.clientSpoke = true;
        }
        if (fds[at + 1].revents & (POLLIN | POLLHUP | POLLERR) && !c.down.ended) {
          const auto before = c.down.bytes;
          Receive(c.server, c.down, delay);
          if (c.down.bytes > before && c.clientSpoke) {
            ++c.turns;  // the server answers what the client sent since its last answer
            c.clientSpoke = false;
          }
        }
        at += 2;
      }
      Send(c.server, c.up);
      Send(c.client, c.down);
      if (c.done()) {
        close(c.client);
        close(c.server);
        Report(report, "close " + std::to_string(c.id) + " turns " + std::to_string(c.turns) +
                           " up " + std::to_string(c.up.bytes) + " down " +
                           std::to_string(c.down.bytes));
        it = connections.erase(it);
      } else {
        ++it;
      }
    }
  }
  return 0;
}
