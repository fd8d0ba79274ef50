# Writes the ctest list of the test binary. A process start under the
# sanitizers costs more CPU time than most suites (the leak check and the
# loading of a large binary), so one process runs a batch of up to
# SUITES_PER_PROCESS consecutive suites, each suite's tests in order; ctest
# names a batch after its suites ("A+B+C"). Each suite's fixtures set up the
# world they need. The suites of PROCESS_PER_TEST check what happens once per
# process (a first start, a warning given once) and keep one process per
# test; those of PROCESS_PER_SUITE keep a process of their own.
#
# Run after each link of the test binary with
#   -DTEST_BINARY=... -DWORKING_DIR=... -DOUTPUT=... -DTIMEOUT=...
#   -DSUITES_PER_PROCESS=N -DPROCESS_PER_TEST=SuiteA,SuiteB -DPROCESS_PER_SUITE=SuiteC
cmake_minimum_required(VERSION 3.16)
string(REPLACE "," ";" PROCESS_PER_TEST "${PROCESS_PER_TEST}")
string(REPLACE "," ";" PROCESS_PER_SUITE "${PROCESS_PER_SUITE}")
if(NOT SUITES_PER_PROCESS)
  set(SUITES_PER_PROCESS 1)
endif()
execute_process(
  COMMAND "${TEST_BINARY}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}"
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "listing the tests of ${TEST_BINARY} failed (${result}):\n${listing}")
endif()

set(script "")
function(add_process name filter)
  string(APPEND script
    "add_test([=[${name}]=] \"${TEST_BINARY}\" [=[--gtest_filter=${filter}]=])\n"
    "set_tests_properties([=[${name}]=] PROPERTIES WORKING_DIRECTORY \"${WORKING_DIR}\" TIMEOUT ${TIMEOUT})\n")
  set(script "${script}" PARENT_SCOPE)
endfunction()

set(batch_names "")
set(batch_filter "")
set(batch_size 0)
macro(close_batch)
  # A batch closed right after a suite that runs alone holds no suite.
  if(batch_size GREATER 0 AND NOT batch_filter STREQUAL "")
    add_process("${batch_names}" "${batch_filter}")
  endif()
  set(batch_names "")
  set(batch_filter "")
  set(batch_size 0)
endmacro()

string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
foreach(line IN LISTS lines)
  # A suite line ends with a dot (a "# TypeParam" or "# GetParam" comment may follow).
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "^.*/" "" base "${suite}")
    if(base IN_LIST PROCESS_PER_TEST)
      continue()
    elseif(base IN_LIST PROCESS_PER_SUITE)
      # It keeps its place in the count, so the batches after it stay as
      # they are whichever suites run alone.
      add_process("${suite}" "${suite}.*")
      math(EXPR batch_size "${batch_size} + 1")
      if(NOT batch_size LESS SUITES_PER_PROCESS)
        close_batch()
      endif()
      continue()
    endif()
    if(batch_size GREATER 0)
      string(APPEND batch_names "+")
      string(APPEND batch_filter ":")
    endif()
    string(APPEND batch_names "${suite}")
    string(APPEND batch_filter "${suite}.*")
    math(EXPR batch_size "${batch_size} + 1")
    if(NOT batch_size LESS SUITES_PER_PROCESS)
      close_batch()
    endif()
  elseif(line MATCHES "^  ([^ #]+)")
    set(name "${suite}.${CMAKE_MATCH_1}")
    string(REGEX REPLACE "^.*/" "" base "${suite}")
    if(base IN_LIST PROCESS_PER_TEST)
      add_process("${name}" "${name}")
    endif()
  endif()
endforeach()
close_batch()
file(WRITE "${OUTPUT}.new" "${script}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
