// Shared by the board's tests: the stores one suite runs against (SQLite always, PostgreSQL
// when a test cluster can be had), requests built the way the front builds them, and secrets.
#pragma once

#include "server/Board.h"
#include "server/Store.h"
#include "tests/DbTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ilavi::test {

// 32 random bytes in base64url, as a device makes its secret.
std::string newSecret();

// A request as the front hands it to the board.
board::BoardRequest boardRequest(std::string method, std::string path, std::string body = {},
                                 std::optional<std::string> secret = std::nullopt, std::string client = "10.0.0.1");

// One of the stores, fresh for each test. Its name is what the suite's cases are named by.
class StoreUnderTest {
public:
    virtual ~StoreUnderTest() = default;
    virtual std::unique_ptr<board::Store> open() = 0;  // another connection to the same store
    virtual std::string url() const = 0;               // what --store takes
    // Runs statements on the store's database beside the board, to make it look as an older
    // board left it.
    virtual void execute(const std::string& sql) = 0;
    // The names of the indexes of the records table.
    virtual std::vector<std::string> recordIndexes() = 0;
};

// "sqlite" and, when it can be started, "postgresql".
std::vector<std::string> storeKinds();
std::unique_ptr<StoreUnderTest> makeStore(const std::string& kind);

}  // namespace ilavi::test
