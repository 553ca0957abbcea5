# GoogleTest for every build with OSKAL_TESTS, and the list of test
# executables that the test runner executes (natively, or under Wine for the
# Windows builds).

if(CMAKE_CROSSCOMPILING)
    # Debian ships GoogleTest's source; build it with the cross compiler.
    set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
    # Built as the test programs are, in half the time of the tree's flags.
    foreach(library gtest gtest_main gmock gmock_main)
        target_compile_options(${library} PRIVATE -O0 -g0)
    endforeach()
    # Debian 12's GoogleTest names its targets GTest::... itself.
    if(NOT TARGET GTest::gtest)
        add_library(GTest::gtest ALIAS gtest)
        add_library(GTest::gtest_main ALIAS gtest_main)
        add_library(GTest::gmock ALIAS gmock)
    endif()
else()
    find_package(GTest REQUIRED)
endif()

set_property(GLOBAL PROPERTY OSKAL_TEST_EXECUTABLES "")

# oskal_add_test(name SOURCES ... [LIBRARIES ...])
# Builds a GoogleTest executable and registers it with the test runner.
function(oskal_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest_main GTest::gmock)
    # Blobs under tests/data. Cross-compiled on a Unix host, the tests run
    # under Wine there, which sees the Unix tree as drive Z:.
    if(CMAKE_CROSSCOMPILING AND CMAKE_HOST_UNIX)
        set(data_dir "Z:${PROJECT_SOURCE_DIR}/tests/data")
    else()
        set(data_dir "${PROJECT_SOURCE_DIR}/tests/data")
    endif()
    target_compile_definitions(${name} PRIVATE OSKAL_TEST_DATA_DIR="${data_dir}")
    set_property(GLOBAL APPEND PROPERTY OSKAL_TEST_EXECUTABLES "$<TARGET_FILE:${name}>")
endfunction()

function(oskal_write_test_list)
    get_property(executables GLOBAL PROPERTY OSKAL_TEST_EXECUTABLES)
    list(JOIN executables "\n" lines)
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/test-executables.txt CONTENT "${lines}\n")
endfunction()
