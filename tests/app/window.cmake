# Program tests of the game in a window, on SDL's offscreen video driver so no display is needed.
add_executable(png_check ${CMAKE_CURRENT_LIST_DIR}/window/PngCheck.cpp)
target_link_libraries(png_check PRIVATE PkgConfig::SDL2)

# Under the sanitizers: SDL's video driver loads the GL stack (glvnd's GL and EGL, Mesa's EGL and
# software rasteriser) for its window and unloads it at exit, after which what those libraries kept
# in their globals shows as leaks of "<unknown module>" that no suppression can name. Loaded before
# the game starts, they stay mapped to the end, so their allocations stay reachable and any report
# from them carries their names, which sdl-gl.supp exempts (and nothing else).
set(window_sanitizer_args)
if(BRACKMOOR_SANITIZE)
  set(preload)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ links the ASan runtime dynamically, and it must come first.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                    OUTPUT_VARIABLE asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    list(APPEND preload ${asan_runtime})
  endif()
  foreach(lib libGL.so.1 libEGL.so.1 libEGL_mesa.so.0 dri/swrast_dri.so)
    string(MAKE_C_IDENTIFIER "WINDOW_GL_${lib}" var)
    find_file(${var} ${lib} PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE} /usr/lib NO_DEFAULT_PATH)
    if(${var})
      list(APPEND preload ${${var}})
    endif()
  endforeach()
  list(JOIN preload ":" preload)
  set(window_sanitizer_args -DPRELOAD=${preload}
      -DLSAN_SUPPRESSIONS=${CMAKE_CURRENT_LIST_DIR}/window/sdl-gl.supp)
endif()

add_test(NAME program.window_screenshot
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:brackmoor> -DCHECKER=$<TARGET_FILE:png_check>
          -DWORK=${CMAKE_BINARY_DIR}/test-data/window -DASSETS=${PROJECT_SOURCE_DIR}/assets
          ${window_sanitizer_args}
          -P ${CMAKE_CURRENT_LIST_DIR}/window/RunScreenshot.cmake)
# Without the window there is nothing to take a picture of.
add_test(NAME program.screenshot_needs_window
  COMMAND brackmoor --headless --frames 1 --screenshot ${CMAKE_BINARY_DIR}/test-data/none.png
          --data-dir ${CMAKE_BINARY_DIR}/test-data/headless-shot)
set_tests_properties(program.screenshot_needs_window PROPERTIES WILL_FAIL TRUE)
