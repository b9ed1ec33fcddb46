# Test executables mirror the source folders: tests/kernel/registry/*_test.cpp
# becomes test_kernel_registry, linked against libzk; files named *_ui_test.cpp
# in the same folder become test_kernel_registry_ui, linked against libzk_ui.
# gtest_discover_tests runs every test in a process of its own, since the
# registry, the instance tables and the counters are process-wide.
include(GoogleTest)
find_package(GTest REQUIRED)

file(GLOB ZK_TEST_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
add_library(zk_test_support STATIC ${ZK_TEST_SUPPORT_SOURCES})
target_compile_definitions(zk_test_support PUBLIC ZK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_include_directories(zk_test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(zk_test_support PUBLIC GTest::gtest)

function(zk_add_test_executable name library sources)
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${ZK_LATIN1})
  target_link_libraries(${name} PRIVATE ${library} zk_test_support GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ZK_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

function(zk_add_test_folders)
  file(GLOB_RECURSE all_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*_test.cpp)
  set(dirs "")
  foreach(t ${all_tests})
    get_filename_component(d ${t} DIRECTORY)
    list(APPEND dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(d ${dirs})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${d})
    string(REPLACE "/" "_" base "test_${rel}")
    file(GLOB silent CONFIGURE_DEPENDS ${d}/*_test.cpp)
    file(GLOB ui CONFIGURE_DEPENDS ${d}/*_ui_test.cpp)
    if(ui)
      list(REMOVE_ITEM silent ${ui})
      zk_add_test_executable(${base}_ui zk_ui "${ui}")
    endif()
    if(silent)
      zk_add_test_executable(${base} zk "${silent}")
    endif()
  endforeach()
endfunction()
