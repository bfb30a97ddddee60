#pragma once
// A local listener that counts the connections made to it: a transform that must not reach the network is
// pointed at it.

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

// Counts connections to a local port, closing each at once so a client that does connect fails quickly.
class ConnectionTrap
{
public:
    ConnectionTrap()
    {
        FSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (FSocket < 0 || ::bind(FSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(FSocket, 16) != 0 || ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no local listener");
        FPort = ntohs(address.sin_port);
        FThread = std::thread([this] {
            while (!FStop) {
                pollfd waiting{FSocket, POLLIN, 0};
                if (::poll(&waiting, 1, 20) > 0) {
                    const int client = ::accept(FSocket, nullptr, nullptr);
                    if (client >= 0) {
                        ++FConnections;
                        ::close(client);
                    }
                }
            }
        });
    }
    ~ConnectionTrap()
    {
        FStop = true;
        FThread.join();
        ::close(FSocket);
    }
    ConnectionTrap(const ConnectionTrap&) = delete;
    ConnectionTrap& operator=(const ConnectionTrap&) = delete;

    int Port() const { return FPort; }
    std::string Url(const std::string& file) const { return "http://127.0.0.1:" + std::to_string(FPort) + "/" + file; }
    // Pending connections are counted too, so nothing attempted before the call is missed.
    int Connections()
    {
        pollfd waiting{FSocket, POLLIN, 0};
        while (::poll(&waiting, 1, 0) > 0)
            std::this_thread::yield();
        return FConnections;
    }

private:
    int FSocket = -1;
    int FPort = 0;
    std::atomic<bool> FStop{false};
    std::atomic<int> FConnections{0};
    std::thread FThread;
};

} // namespace testsupport
