// The real ilavi-board program run by a test on a free port of 127.0.0.1 (or the port given),
// ready when its constructor returns; killed when the object goes.
#pragma once

#include "tests/support/Program.h"

#include <httplib.h>

#include <memory>
#include <string>
#include <vector>

namespace ilavi::test {

class BoardServer {
public:
    // `args` go to the program after --host 127.0.0.1 and --port (0 unless `port` is given).
    explicit BoardServer(const std::vector<std::string>& args, int port = 0);

    bool ready() const { return port_ > 0; }
    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // What it printed until it was ready.
    const std::vector<std::string>& banner() const { return banner_; }
    Program& program() { return *program_; }

    std::unique_ptr<httplib::Client> client() const;

private:
    std::unique_ptr<Program> program_;
    int port_ = 0;
    std::vector<std::string> banner_;
};

}  // namespace ilavi::test
