# Program tests: the real game binary, headless.
add_test(NAME program.help COMMAND brackmoor --help)
set_tests_properties(program.help PROPERTIES PASS_REGULAR_EXPRESSION "--headless")
add_test(NAME program.frames COMMAND brackmoor --headless --frames 30 --data-dir ${CMAKE_BINARY_DIR}/test-data/frames)
add_test(NAME program.bad_option COMMAND brackmoor --frames many)
set_tests_properties(program.bad_option PROPERTIES WILL_FAIL TRUE)
add_test(NAME program.check_data COMMAND brackmoor --check-data ${PROJECT_SOURCE_DIR}/assets/bundles/GameDatas)
set_tests_properties(program.check_data PROPERTIES PASS_REGULAR_EXPRESSION "reverse_volcano [0-9]+\nok")
add_test(NAME program.check_data_missing COMMAND brackmoor --check-data ${CMAKE_BINARY_DIR}/no-such-folder)
set_tests_properties(program.check_data_missing PROPERTIES WILL_FAIL TRUE)
add_test(NAME program.until_missed COMMAND brackmoor --headless --until NoSuchScene --frames 5
         --data-dir ${CMAKE_BINARY_DIR}/test-data/until --assets ${PROJECT_SOURCE_DIR}/assets)
set_tests_properties(program.until_missed PROPERTIES WILL_FAIL TRUE)
add_test(NAME program.bad_input_script COMMAND brackmoor --headless --frames 5 --input ${CMAKE_BINARY_DIR}/no-such-script
         --data-dir ${CMAKE_BINARY_DIR}/test-data/until --assets ${PROJECT_SOURCE_DIR}/assets)
set_tests_properties(program.bad_input_script PROPERTIES WILL_FAIL TRUE)
add_test(NAME program.backend_outside_loopback_refused COMMAND brackmoor --backend http://10.1.2.3:8080 --headless --frames 1)
set_tests_properties(program.backend_outside_loopback_refused PROPERTIES WILL_FAIL TRUE)
# A run that ends with its input script: one whose script stalls fails, naming where it waits.
file(WRITE ${CMAKE_BINARY_DIR}/test-data/stalled-script.txt "wait NoSuchControl\n")
add_test(NAME program.exit_after_input_stalled COMMAND brackmoor --headless --frames 30 --exit-after-input
         --input ${CMAKE_BINARY_DIR}/test-data/stalled-script.txt
         --data-dir ${CMAKE_BINARY_DIR}/test-data/stalled --assets ${PROJECT_SOURCE_DIR}/assets)
set_tests_properties(program.exit_after_input_stalled PROPERTIES WILL_FAIL TRUE)
add_test(NAME program.exit_after_input_needs_input COMMAND brackmoor --headless --frames 1 --exit-after-input)
set_tests_properties(program.exit_after_input_needs_input PROPERTIES WILL_FAIL TRUE)
