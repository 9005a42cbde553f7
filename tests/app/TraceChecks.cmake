# Checks of a launch's trace shared by the multi-launch runs; `what` names the launch in a failure.

# The regexes of `patterns` in `text`, in order.
function(expect_in_order what text patterns)
  set(rest "${text}")
  foreach(pattern ${patterns})
    string(REGEX MATCH "${pattern}.*" found "${rest}")
    if(NOT found)
      message(FATAL_ERROR "${what}: the trace lacks \"${pattern}\" after the lines before it")
    endif()
    string(REGEX REPLACE "^${pattern}" "" rest "${found}")
  endforeach()
endfunction()

# None of the regexes of `patterns` in `text`.
function(expect_none what text patterns)
  foreach(pattern ${patterns})
    if(text MATCHES "${pattern}")
      message(FATAL_ERROR "${what}: the trace has \"${pattern}\"")
    endif()
  endforeach()
endfunction()

# Each entry "line=n" of `entries` traced exactly n times in `text`.
function(expect_counts what text entries)
  foreach(entry ${entries})
    string(REGEX MATCH "^(.*)=([0-9]+)$" parsed "${entry}")
    set(line "${CMAKE_MATCH_1}")
    set(expected "${CMAKE_MATCH_2}")
    string(REGEX MATCHALL "${line}[ \n]" all "${text}")
    list(LENGTH all seen)
    if(NOT seen EQUAL expected)
      message(FATAL_ERROR "${what}: \"${line}\" is traced ${seen} times, expected ${expected}")
    endif()
  endforeach()
endfunction()
