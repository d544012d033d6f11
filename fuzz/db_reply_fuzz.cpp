// Feeds arbitrary bytes to the reader of the hosted database's replies, as a read, as an
// ordered and limited query and as an error body, and shows every record the way a
// leaderboard row would.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/db/rest/Reply.h"
#include "scoreboard/LeaderboardText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the request the body answers: ordered or not, by which child,
    // limited or not, from which end, and the limit.
    const std::uint8_t how = data[0];
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    ilavi::DbQuery query;
    if (how & 1) query.orderByChild = (how & 2) ? "time" : "score";
    const auto limit = static_cast<std::size_t>(how >> 4);
    if (how & 4) (how & 8 ? query.limitToLast : query.limitToFirst) = limit;

    const auto reply = ilavi::db::parseReadReply(body, "Bul: Şehir Adı (Kolay)", query);
    if (reply.ok) {
        int rank = 1;
        for (const auto& record : reply.snapshot.children()) {
            (void)ilavi::isRecord(record);
            (void)ilavi::rankAndNameText(rank++, record);
            (void)ilavi::scoreText(record);
            (void)ilavi::timeText(record);
        }
    }
    (void)ilavi::db::statusError(400 + (how % 200), body, [](std::string text) { return text; });
    return 0;
}
