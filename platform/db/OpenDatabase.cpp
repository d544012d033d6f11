/*
 * Chooses the backend: an empty databaseUrl gives the embedded database, and one that is set gives
 * the hosted client.
 */
#include "platform/db/Database.h"
#include "platform/db/local/LocalDatabase.h"
#include "platform/db/rest/RestDatabase.h"

namespace ilavi {

std::unique_ptr<Database> openDatabase(const DbSettings& settings, MainThreadQueue& queue) {
    if (settings.databaseUrl.empty()) return std::make_unique<db::LocalDatabase>(settings, queue);
    return std::make_unique<db::RestDatabase>(settings, queue);
}

}  // namespace ilavi
