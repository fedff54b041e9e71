# Run by ctest before the tests (see pmq_add_suite_tests): lists the program's tests and adds one
# ctest test per suite, which runs that suite's tests in one process.
#   PMQ_SUITE_PROGRAM  the test program
#   PMQ_SUITE_LIST     where the listing is kept, so that an unchanged program is not listed again
if(NOT EXISTS "${PMQ_SUITE_PROGRAM}")
    get_filename_component(_name "${PMQ_SUITE_PROGRAM}" NAME)
    add_test("${_name}_NOT_BUILT" "${_name}_NOT_BUILT")
    return()
endif()

if(NOT EXISTS "${PMQ_SUITE_LIST}" OR "${PMQ_SUITE_PROGRAM}" IS_NEWER_THAN "${PMQ_SUITE_LIST}")
    execute_process(COMMAND "${PMQ_SUITE_PROGRAM}" --gtest_list_tests
                    OUTPUT_VARIABLE _listing RESULT_VARIABLE _result TIMEOUT 60)
    if(NOT _result EQUAL 0)
        message(FATAL_ERROR "listing the tests of ${PMQ_SUITE_PROGRAM} failed (${_result}):\n${_listing}")
    endif()
    file(WRITE "${PMQ_SUITE_LIST}" "${_listing}")
endif()

file(STRINGS "${PMQ_SUITE_LIST}" _lines)
foreach(_line IN LISTS _lines)
    # A suite's line starts at the margin ("Suite." or "Prefix/Suite/0.  # TypeParam = ..."); its
    # tests' lines are indented under it.
    if(_line MATCHES "^([^ #][^ ]*)\\.")
        set(_suite "${CMAKE_MATCH_1}")
        add_test("${_suite}" "${PMQ_SUITE_PROGRAM}" "--gtest_filter=${_suite}.*")
    endif()
endforeach()
