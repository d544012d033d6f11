// A share service for tests and the headless program: keeps every text it is given and
// answers what it is told to (a clipboard of its own by default).
#pragma once

#include <string>
#include <vector>

#include "platform/system/ShareService.h"

namespace ilavi {

class FakeShare : public ShareService {
public:
    void share(const std::string& text) override {
        shared.push_back(text);
        now = answer;
    }
    ShareOutcome outcome() override { return now; }
    std::string pageAddress() const override { return address; }

    std::vector<std::string> shared;  // every text, in order
    ShareOutcome answer = ShareOutcome::Copied;  // what each share comes to at once
    ShareOutcome now = ShareOutcome::Waiting;    // set it to answer a waiting share later
    std::string address;
};

}  // namespace ilavi
