# Program tests: the real game binary, headless.
add_test(NAME program.help COMMAND brackmoor --help)
set_tests_properties(program.help PROPERTIES PASS_REGULAR_EXPRESSION "--headless")
add_test(NAME program.frames COMMAND brackmoor --headless --frames 30 --data-dir ${CMAKE_BINARY_DIR}/test-data/frames)
add_test(NAME program.bad_option COMMAND brackmoor --frames many)
set_tests_properties(program.bad_option PROPERTIES WILL_FAIL TRUE)
