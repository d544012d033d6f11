/*
 * Creates the channel through which references reach the database, and closes it on destruction,
 * since references may outlive the database.
 */
#include "platform/db/Database.h"

namespace ilavi {

Database::Database(MainThreadQueue& queue) : channel_(std::make_shared<db::DbChannel>(queue, *this)) {}

Database::~Database() { channel_->close(); }

DatabaseReference Database::rootReference() { return DatabaseReference(channel_, {}); }

DatabaseReference Database::getReference(std::string_view path) { return rootReference().child(path); }

}  // namespace ilavi
