# Sound through SDL_mixer on SDL's dummy audio driver: where clips play from, and volumes reaching
# the mixer.
add_executable(sound_playback ${CMAKE_CURRENT_LIST_DIR}/sound/SoundPlayback.cpp)
target_link_libraries(sound_playback PRIVATE framework engine_sdl PkgConfig::SDL2)
add_test(NAME program.sound_playback COMMAND sound_playback ${CMAKE_BINARY_DIR}/test-data/sound)

# The shipped clips are what tools/assetgen/sounds.mjs makes, byte for byte (skipped without Node,
# or under a Node version other than the one the clips were made with).
find_program(BRACKMOOR_NODE node)
if(BRACKMOOR_NODE)
  add_test(NAME program.shipped_sounds_are_what_their_generator_makes
    COMMAND ${BRACKMOOR_NODE} ${PROJECT_SOURCE_DIR}/tools/assetgen/sounds.mjs --check)
  set_tests_properties(program.shipped_sounds_are_what_their_generator_makes PROPERTIES SKIP_RETURN_CODE 77)
endif()
