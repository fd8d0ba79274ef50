# Writes the ctest list of the test binary: one ctest entry per test suite
# (one process runs all of a suite's tests, in order), except the suites that
# check what happens once per process (a first start, a warning given once),
# which keep one process per test.
#
# Run after each link of the test binary with
#   -DTEST_BINARY=... -DWORKING_DIR=... -DOUTPUT=... -DTIMEOUT=...
#   -DPROCESS_PER_TEST=SuiteA,SuiteB
cmake_minimum_required(VERSION 3.16)
string(REPLACE "," ";" PROCESS_PER_TEST "${PROCESS_PER_TEST}")
execute_process(
  COMMAND "${TEST_BINARY}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}"
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "listing the tests of ${TEST_BINARY} failed (${result}):\n${listing}")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(suite "")
foreach(line IN LISTS lines)
  # A suite line ends with a dot (a "# TypeParam" or "# GetParam" comment may follow).
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "^.*/" "" base "${suite}")
    if(NOT base IN_LIST PROCESS_PER_TEST)
      string(APPEND script
        "add_test([=[${suite}]=] \"${TEST_BINARY}\" [=[--gtest_filter=${suite}.*]=])\n"
        "set_tests_properties([=[${suite}]=] PROPERTIES WORKING_DIRECTORY \"${WORKING_DIR}\" TIMEOUT ${TIMEOUT})\n")
    endif()
  elseif(line MATCHES "^  ([^ #]+)")
    set(name "${suite}.${CMAKE_MATCH_1}")
    string(REGEX REPLACE "^.*/" "" base "${suite}")
    if(base IN_LIST PROCESS_PER_TEST)
      string(APPEND script
        "add_test([=[${name}]=] \"${TEST_BINARY}\" [=[--gtest_filter=${name}]=])\n"
        "set_tests_properties([=[${name}]=] PROPERTIES WORKING_DIRECTORY \"${WORKING_DIR}\" TIMEOUT ${TIMEOUT})\n")
    endif()
  endif()
endforeach()
file(WRITE "${OUTPUT}.new" "${script}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
