/*
 * Starts the board program as a child process, reads its output until the line that names the port
 * it serves on, and hands out HTTP clients aimed at that port.
 */
#include "tests/support/BoardServer.h"

namespace ilavi::test {

BoardServer::BoardServer(const std::vector<std::string>& args, int port) {
    std::vector<std::string> all{"--host", "127.0.0.1", "--port", std::to_string(port)};
    all.insert(all.end(), args.begin(), args.end());
    program_ = std::make_unique<Program>(ILAVI_BOARD_BINARY, all, std::vector<std::string>{});
    const std::string prefix = "://127.0.0.1:";
    while (auto line = program_->nextLine(std::chrono::seconds(30))) {
        banner_.push_back(*line);
        if (line->rfind("serving ", 0) == 0 && line->find(prefix) != std::string::npos) {
            port_ = std::stoi(line->substr(line->find(prefix) + prefix.size()));
            break;
        }
    }
}

std::unique_ptr<httplib::Client> BoardServer::client() const {
    auto c = std::make_unique<httplib::Client>("127.0.0.1", port_);
    c->set_connection_timeout(5);
    c->set_read_timeout(10);
    return c;
}

}  // namespace ilavi::test
