# Included by run scripts right before they start the game in a window: SDL's offscreen video
# driver and a silent audio driver, and in the sanitizer build the GL preload and its leak
# suppressions (PRELOAD, LSAN_SUPPRESSIONS; see tests/CMakeLists.txt). Set here, for the game's
# process only, so that cmake itself runs without them.
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
if(PRELOAD)
  set(ENV{LD_PRELOAD} "${PRELOAD}")
endif()
if(LSAN_SUPPRESSIONS)
  set(options "$ENV{LSAN_OPTIONS}")
  if(options)
    string(APPEND options ":")
  endif()
  set(ENV{LSAN_OPTIONS} "${options}suppressions=${LSAN_SUPPRESSIONS}")
endif()
