# The tests labelled "catalogue" use the private PostgreSQL server that
# scripts/test.sh starts; without it they cannot run.
if("$ENV{SAKURABE_TEST_PG_HOST}" STREQUAL "")
    message(FATAL_ERROR
        "No test database server is running, so the tests labelled \"catalogue\" cannot run.\n"
        "Run every test with: bash scripts/test.sh\n"
        "or start one yourself: eval \"$(tests/pgserver/pgserver.sh start DIR)\" and run ctest again;\n"
        "ctest -LE catalogue runs the others.")
endif()
if(NOT EXISTS "$ENV{SAKURABE_TEST_PG_HOST}")
    message(FATAL_ERROR "SAKURABE_TEST_PG_HOST names $ENV{SAKURABE_TEST_PG_HOST}, which does not exist: the test server has stopped.")
endif()
message(STATUS "test database server at $ENV{SAKURABE_TEST_PG_HOST}")
