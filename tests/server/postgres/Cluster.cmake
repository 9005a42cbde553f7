# One private PostgreSQL cluster per test run: started before the server tests, stopped after them
# (ctest -R of a single server test starts and stops it too). Its URL lands in
# ${BRACKMOOR_POSTGRES_STATE}/url, where the tests' fixture finds it; without it they skip.
set(BRACKMOOR_POSTGRES_STATE ${CMAKE_BINARY_DIR}/postgres-cluster)
set(cluster_script ${CMAKE_CURRENT_LIST_DIR}/cluster.sh)
add_test(NAME postgres.test_cluster_start COMMAND sh ${cluster_script} start ${BRACKMOOR_POSTGRES_STATE})
set_tests_properties(postgres.test_cluster_start PROPERTIES FIXTURES_SETUP postgres_cluster TIMEOUT 60)
add_test(NAME postgres.test_cluster_stop COMMAND sh ${cluster_script} stop ${BRACKMOOR_POSTGRES_STATE})
set_tests_properties(postgres.test_cluster_stop PROPERTIES FIXTURES_CLEANUP postgres_cluster TIMEOUT 60)
set(server_test_properties FIXTURES_REQUIRED postgres_cluster)

# A program test of brackmoor-server on each engine, from one description: NAME on a SQLite file,
# NAME_on_postgres on a fresh schema of the run's cluster (tests/app/ServerProcess.h makes it;
# without a cluster the check skips). "<engine>" in the command (its work folder) becomes
# "-postgres" in the second, so the two never share a folder.
#   brackmoor_server_program_test(NAME n COMMAND … [PROPERTIES …])
function(brackmoor_server_program_test)
  cmake_parse_arguments(arg "" "NAME" "COMMAND;PROPERTIES" ${ARGN})
  foreach(engine sqlite postgres)
    set(name ${arg_NAME})
    set(suffix "")
    if(engine STREQUAL "postgres")
      set(name ${arg_NAME}_on_postgres)
      set(suffix "-postgres")
    endif()
    string(REPLACE "<engine>" "${suffix}" command "${arg_COMMAND}")
    add_test(NAME ${name} COMMAND ${command})
    if(arg_PROPERTIES)
      set_tests_properties(${name} PROPERTIES ${arg_PROPERTIES})
    endif()
    if(engine STREQUAL "postgres")
      # Processes on PostgreSQL need the shared signing key; the test's own, not a secret.
      set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
                   "BRACKMOOR_TEST_SERVER_POSTGRES=${BRACKMOOR_POSTGRES_STATE}"
                   "BRACKMOOR_PURCHASE_KEY=program-test-shared-key")
      set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED postgres_cluster SKIP_RETURN_CODE 77)
    endif()
  endforeach()
endfunction()
