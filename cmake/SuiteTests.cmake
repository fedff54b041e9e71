# One ctest test per GoogleTest suite of a program: the suite's tests run in one process, which
# is started once instead of once a test (a start of a sanitized test program costs about half a
# second, more than most tests). Each test leaves the next one a new install, so a suite passes
# whole as its tests do alone; a failing suite's output names the failing tests.
function(pmq_add_suite_tests target)
    set(_include "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
    string(CONCAT _content
           "set(PMQ_SUITE_PROGRAM [==[$<TARGET_FILE:${target}>]==])\n"
           "set(PMQ_SUITE_LIST [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.txt]==])\n"
           "include([==[${PROJECT_SOURCE_DIR}/tests/cmake/AddSuiteTests.cmake]==])\n")
    file(GENERATE OUTPUT "${_include}" CONTENT "${_content}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_include}")
endfunction()
