// The PostgreSQL store under test: a database of its own for each test, in one cluster that
// the test program starts at its first need and stops at its end.
#include "tests/BoardTesting.h"

#include "server/PostgresStore.h"
#include "tests/support/PostgresCluster.h"

namespace ilavi::test {

PostgresCluster& sharedCluster() {
    static PostgresCluster cluster;
    return cluster;
}

namespace {

class PostgresUnderTest : public StoreUnderTest {
public:
    PostgresUnderTest() : url_(sharedCluster().newDatabase()) {}
    std::unique_ptr<board::Store> open() override { return std::make_unique<board::PostgresStore>(url_); }
    std::string url() const override { return url_; }

private:
    std::string url_;
};

}  // namespace

bool postgresAvailable() { return PostgresCluster::available(); }

std::unique_ptr<StoreUnderTest> makePostgresStore() {
    if (!sharedCluster().ok()) ADD_FAILURE() << "the PostgreSQL test cluster did not start";
    return std::make_unique<PostgresUnderTest>();
}

}  // namespace ilavi::test
