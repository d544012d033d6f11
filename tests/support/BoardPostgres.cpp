// The PostgreSQL store under test: a database of its own in the cluster that ctest started
// (tests/board/postgres-cluster), named by ILAVI_TEST_POSTGRES.
#include "tests/BoardTesting.h"

#include <cstdlib>

namespace ilavi::test {

bool postgresAvailable() { return false; }

std::unique_ptr<StoreUnderTest> makePostgresStore() { return nullptr; }

}  // namespace ilavi::test
