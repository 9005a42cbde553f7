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
