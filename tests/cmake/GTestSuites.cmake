# One CTest test per GoogleTest suite of a test program, not per case: a case costs no process of
# its own, and the two jobs of `ctest -j2` still share the suites of one program between them.
# The names read "<program>:<suite>", so `ctest -R 'Undo|Palette'` finds suites by their names
# and `ctest -R form1_tests` runs one program whole. The suites are listed once, after each link.
set(MAVRIN_LIST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/list_suites.cmake)

# The environment every test program runs in: offscreen Qt, and the sanitizers stopping at the
# first report with a stack trace (they are only there in a sanitizer build).
set(MAVRIN_TEST_ENV
  "QT_QPA_PLATFORM=offscreen"
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")

# mavrin_add_gtest(<target> [PER_CASE] [LABELS <label>...])
# PER_CASE: a process for each case, for programs whose cases look at the state of the whole
# process (which libraries it has mapped).
function(mavrin_add_gtest target)
  cmake_parse_arguments(ARG "PER_CASE" "" "LABELS" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  string(REPLACE ";" "|" env "${MAVRIN_TEST_ENV}")
  string(REPLACE ";" "|" labels "${ARG_LABELS}")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env ${MAVRIN_TEST_ENV}
            ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${target}> -D NAME=${target} -D OUT=${out}
                             -D "ENV=${env}" -D "LABELS=${labels}" -D WORKDIR=${CMAKE_CURRENT_BINARY_DIR} -D PER_CASE=${ARG_PER_CASE}
                             -P ${MAVRIN_LIST_SUITES_SCRIPT}
    BYPRODUCTS ${out}
    COMMENT "Listing the test suites of ${target}"
    VERBATIM)
  # A program that did not build shows as one failing test, not as a missing one.
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  file(WRITE ${include}
    "if(EXISTS \"${out}\")\n  include(\"${out}\")\nelse()\n"
    "  add_test(${target}:NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()
