// The PostgreSQL store under test: a database of its own for each test, in one cluster that
// the test program starts at its first need and stops at its end.
#include "tests/BoardTesting.h"

#include "server/PostgresStore.h"
#include "tests/support/PostgresCluster.h"

#include <libpq-fe.h>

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
    void execute(const std::string& sql) override { query(sql); }
    std::vector<std::string> recordIndexes() override {
        std::vector<std::string> names;
        for (auto& row : query("SELECT indexname FROM pg_indexes WHERE tablename = 'records'")) names.push_back(row);
        return names;
    }

private:
    // The first column of each row the statements return; a failure fails the test.
    std::vector<std::string> query(const std::string& sql) {
        std::vector<std::string> rows;
        PGconn* c = PQconnectdb(url_.c_str());
        if (PQstatus(c) != CONNECTION_OK) {
            ADD_FAILURE() << PQerrorMessage(c);
        } else if (PGresult* r = PQexec(c, sql.c_str())) {
            const auto status = PQresultStatus(r);
            if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) ADD_FAILURE() << PQerrorMessage(c);
            for (int i = 0; status == PGRES_TUPLES_OK && i < PQntuples(r); ++i) rows.push_back(PQgetvalue(r, i, 0));
            PQclear(r);
        }
        PQfinish(c);
        return rows;
    }

    std::string url_;
};

}  // namespace

bool postgresAvailable() { return PostgresCluster::available(); }

std::unique_ptr<StoreUnderTest> makePostgresStore() {
    if (!sharedCluster().ok()) ADD_FAILURE() << "the PostgreSQL test cluster did not start";
    return std::make_unique<PostgresUnderTest>();
}

}  // namespace ilavi::test
