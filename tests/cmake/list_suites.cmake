# Run after a test program links: writes one add_test() per suite it lists (see GTestSuites.cmake).
execute_process(COMMAND ${EXE} --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc
                WORKING_DIRECTORY ${WORKDIR})
if(NOT rc EQUAL 0)
  file(REMOVE ${OUT})
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${rc}):\n${errors}")
endif()
string(REPLACE "|" ";" env "${ENV}")
string(REPLACE "|" ";" labels "${LABELS}")
set(text "")
# Only names matter: brackets and semicolons in the comments would upset CMake's lists.
string(REGEX REPLACE "[][;]" " " listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
macro(add_one name filter)
  string(APPEND text
    "add_test([=[${NAME}:${name}]=] [=[${EXE}]=] [=[--gtest_filter=${filter}]=] --gtest_brief=1)\n"
    "set_tests_properties([=[${NAME}:${name}]=] PROPERTIES WORKING_DIRECTORY [=[${WORKDIR}]=]"
    " ENVIRONMENT [==[${env}]==]")
  if(labels)
    string(APPEND text " LABELS [==[${labels}]==]")
  endif()
  string(APPEND text ")\n")
endmacro()
set(suite "")
foreach(line IN LISTS lines)
  # A suite's line starts in column one and ends in a dot (a comment may follow for typed
  # suites); its cases follow, indented (a comment may follow for value-parameterised ones).
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.( .*)?$")
    set(suite ${CMAKE_MATCH_1})
    if(NOT PER_CASE)
      add_one(${suite} "${suite}.*")
    endif()
  elseif(PER_CASE AND suite AND line MATCHES "^  ([A-Za-z0-9_/]+)( .*)?$")
    add_one(${suite}.${CMAKE_MATCH_1} "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()
if(text STREQUAL "")
  message(FATAL_ERROR "${EXE} lists no test suite")
endif()
file(WRITE ${OUT} "${text}")
