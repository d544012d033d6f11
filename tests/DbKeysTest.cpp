// Push keys made on the device: the time in the first eight digits, and keys made within one
// millisecond still in creation order, carrying through the random digits.
#include "platform/db/PushKey.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace ilavi::db {
namespace {

TEST(DbPushKey, TimeDigitsCountMillisecondsMostSignificantFirst) {
    const std::vector<std::pair<std::int64_t, std::string>> table = {
        {0, "--------"}, {1, "-------0"}, {63, "-------z"}, {64, "------0-"}, {(1LL << 48) - 1, "zzzzzzzz"},
    };
    for (const auto& [millis, digits] : table) {
        PushKeyGenerator keys([millis = millis] { return millis; }, [] { return 0u; });
        EXPECT_EQ(keys.next().substr(0, 8), digits) << millis;
    }
}

TEST(DbPushKey, KeysWithinOneMillisecondCountUpWithCarry) {
    std::int64_t now = 1700000000000;
    int digit = 0;
    // The random digits are 0, 1, ..., 9 and then 63, the last digit, twice.
    PushKeyGenerator keys([&] { return now; }, [&]() -> std::uint64_t { return digit < 10 ? digit++ : 63; });
    const std::string first = keys.next();
    EXPECT_EQ(first.substr(8), "-012345678zz");
    const std::string second = keys.next();
    EXPECT_EQ(second.substr(0, 8), first.substr(0, 8));
    EXPECT_EQ(second.substr(8), "-012345679--");
    EXPECT_LT(first, second);

    now -= 5;  // a clock stepping back does not break the order
    const std::string third = keys.next();
    EXPECT_LT(second, third);
    EXPECT_EQ(third.substr(8), "-012345679-0");

    now += 10;
    EXPECT_LT(third, keys.next());
}

TEST(DbPushKey, AllRandomDigitsCarryingOverMovesToTheNextMillisecond) {
    PushKeyGenerator keys([] { return 64; }, [] { return 63u; });
    const std::string first = keys.next();
    EXPECT_EQ(first, "------0-zzzzzzzzzzzz");
    EXPECT_EQ(keys.next(), "------00------------");
}

}  // namespace
}  // namespace ilavi::db
