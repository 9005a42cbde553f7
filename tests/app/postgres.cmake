# The backend program on PostgreSQL.
add_test(NAME program.server_on_postgres_needs_the_shared_key
         COMMAND ${CMAKE_COMMAND} -E env --unset=BRACKMOOR_PURCHASE_KEY $<TARGET_FILE:brackmoor-server>
                 --listen 127.0.0.1:0 --db postgresql://postgres@127.0.0.1:1/brackmoor)
set_tests_properties(program.server_on_postgres_needs_the_shared_key PROPERTIES
                     PASS_REGULAR_EXPRESSION "every process needs the same BRACKMOOR_PURCHASE_KEY" TIMEOUT 20)
