# Test executables mirror the source folders: tests/kernel/registry/*_test.cpp
# becomes test_kernel_registry, linked against libzk; files named *_ui_test.cpp
# in the same folder become test_kernel_registry_ui, linked against libzk_ui.
#
# gtest_discover_tests runs every test in a process of its own, since the
# registry, the instance tables and the counters are process-wide.
#
# The death tests (suites named *DeathTest, see docs/architecture.md) run
# with leak checking off, since their child process ends mid-run on purpose;
# every other test keeps the leak checking its environment asks for.
# tests/support/Main.cpp fails a test whose suite name says the opposite of
# what it does.
#
# Test files are compiled as unity builds, ZK_TEST_UNITY_BATCH files per
# build unit: file-scope names must not clash within a folder.
include(GoogleTest)
find_package(GTest REQUIRED)

# The test programs are linked as plain executables, not position-independent
# ones (-no-pie; the libraries stay position-independent). Every test is a
# process of its own, and a position-independent program's start rewrites
# each address held in its data: half a million in a sanitized test program
# (the sanitizers' tables of globals and checks), about a fifth of the
# sanitized suite's time.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)

# The test programs are linked with gold where the compiler can use it (GNU
# binutils ship it): it links a sanitized test program in half the CPU time
# of the default linker. The libraries keep the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=gold ZK_TEST_GOLD_LINKER)
set(ZK_TEST_LINKER "")
if(ZK_TEST_GOLD_LINKER)
  set(ZK_TEST_LINKER -fuse-ld=gold)
endif()

# A unit of eight test files costs about 15 % less than two units of four:
# each unit parses the kernel's, the layer's and GoogleTest's headers and
# instantiates their templates once.
set(ZK_TEST_UNITY_BATCH 8 CACHE STRING
  "Test files per unity build unit (0: no unity build for tests)")

# In an optimised build the test programs themselves are compiled at -O1:
# their code is set-up and assertions, which -O2 takes twice as long to
# compile for nothing a test checks; the libraries under test keep the
# build's own level. In a debug build they are compiled at -O0 even when
# the libraries are optimised, as scripts/test's sanitized build has them
# (-O1): there, -O1 costs a test file more than twice its compile time, and
# a library file nothing. (A later -O option wins over the build type's.)
set(ZK_TEST_OPTIMISATION $<$<CONFIG:Release,RelWithDebInfo>:-O1>$<$<CONFIG:Debug>:-O0>)

file(GLOB ZK_TEST_SUPPORT_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
add_library(zk_test_support STATIC ${ZK_TEST_SUPPORT_SOURCES})
target_compile_definitions(zk_test_support PUBLIC ZK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_include_directories(zk_test_support PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_compile_options(zk_test_support PRIVATE ${ZK_TEST_OPTIMISATION})
# The tests of the database writers talk to the test server themselves.
target_link_libraries(zk_test_support PUBLIC GTest::gtest PostgreSQL::PostgreSQL)

# The death tests among the names ctest gives the discovered tests: the
# suite (the text before the first dot) ends in DeathTest. ctest names a
# typed suite's tests "SuiteDeathTest.Test<Type>" (gtest: "SuiteDeathTest/0"),
# a parameterized suite's "Prefix/SuiteDeathTest.Test/Value".
set(ZK_DEATH_TEST_NAME "^[^.]*DeathTest[.]")

function(zk_add_test_executable name library sources)
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_link_options(${name} PRIVATE ${ZK_TEST_LINKER})
  target_compile_options(${name} PRIVATE ${ZK_LATIN1})
  # The tests of the activity layer's reporters expect UTF-8 texts, as the
  # reporters write them: those files are compiled alone, in UTF-8.
  foreach(src ${sources})
    if(src MATCHES "/tests/activity/.*Reporters[^/]*_test\\.cpp$")
      set_source_files_properties(${src} PROPERTIES
        COMPILE_OPTIONS "${ZA_UTF8}" SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  target_compile_options(${name} PRIVATE ${ZK_TEST_OPTIMISATION})
  # zk_test_support also supplies main() (tests/support/Main.cpp).
  target_link_libraries(${name} PRIVATE ${library} zk_test_support)
  if(za_ui IN_LIST library)
    # Where the layer's tests find the library file itself.
    target_compile_definitions(${name} PRIVATE ZA_LIBRARY_PATH="$<TARGET_FILE:za_ui>")
  endif()
  if(ZK_TEST_UNITY_BATCH GREATER 0)
    # g++ takes the test files included by a unity unit for headers, and
    # warns of fixtures in anonymous namespaces as it would in a header.
    set_target_properties(${name} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZK_TEST_UNITY_BATCH})
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    TEST_LIST ${name}_TESTS
    PROPERTIES ENVIRONMENT "ZK_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  # The program is listed once: ctest reads this file after the discovered
  # tests and turns leak checking off for the death tests among them. (The
  # discovery leaves a name holding "[" or "]" out of its list: a death test
  # so named would keep leak checking; every other test keeps it anyway.)
  set(death_tests "${CMAKE_CURRENT_BINARY_DIR}/${name}_death_tests.cmake")
  file(WRITE "${death_tests}"
    "foreach(test IN LISTS ${name}_TESTS)\n"
    "  if(test MATCHES \"${ZK_DEATH_TEST_NAME}\")\n"
    "    set_tests_properties(\"\${test}\" PROPERTIES\n"
    "      ENVIRONMENT_MODIFICATION \"ASAN_OPTIONS=set:detect_leaks=0\")\n"
    "  endif()\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${death_tests}")
endfunction()

function(zk_add_test_folders)
  file(GLOB_RECURSE all_tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*_test.cpp)
  set(dirs "")
  foreach(t ${all_tests})
    get_filename_component(d ${t} DIRECTORY)
    list(APPEND dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(d ${dirs})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${d})
    string(REPLACE "/" "_" base "test_${rel}")
    file(GLOB silent CONFIGURE_DEPENDS ${d}/*_test.cpp)
    file(GLOB ui CONFIGURE_DEPENDS ${d}/*_ui_test.cpp)
    # The activity layer's tests load the layer beside the kernel, as a model
    # program does: the layer names no kernel library of its own.
    set(layer "")
    if(rel MATCHES "^activity")
      set(layer za_ui)
    endif()
    if(ui)
      list(REMOVE_ITEM silent ${ui})
      zk_add_test_executable(${base}_ui "${layer};zk_ui" "${ui}")
      # Model programs that the folder's interactive tests start and drive
      # on pipes (tests/support/FrontEndDriver.h): models/<name>.cpp becomes
      # the program <name> in ZK_TEST_MODEL_DIR, linked with libzk_ui.
      file(GLOB models CONFIGURE_DEPENDS ${d}/models/*.cpp)
      foreach(model ${models})
        get_filename_component(mname ${model} NAME_WE)
        add_executable(${mname} ${model})
        set_target_properties(${mname} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
        target_link_options(${mname} PRIVATE ${ZK_TEST_LINKER})
        target_compile_options(${mname} PRIVATE ${ZK_LATIN1})
        target_link_libraries(${mname} PRIVATE ${layer} zk_ui)
        set_target_properties(${mname} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/test_models)
        add_dependencies(${base}_ui ${mname})
      endforeach()
      target_compile_definitions(${base}_ui PRIVATE ZK_TEST_MODEL_DIR="${PROJECT_BINARY_DIR}/test_models"
        ZK_LIBZK_PATH="$<TARGET_FILE:zk>" ZK_LIBZK_UI_PATH="$<TARGET_FILE:zk_ui>")
    endif()
    if(silent)
      zk_add_test_executable(${base} "${layer};zk" "${silent}")
    endif()
  endforeach()
endfunction()

# Checks of what a modeller uses outside the tree, in scripts of their own.
# A model program built outside the tree (tests/packaging/check): from an
# installed prefix through find_package (with the layer model of
# docs/model-guide.md beside the kernel's), pkg-config and the README's
# compiler lines, and from the sources through add_subdirectory. The first three
# install this build into a temporary prefix; the fourth compiles the
# libraries again, unoptimised. Only in a plain build: a model built
# against the sanitized libraries would need their options too.
function(zk_add_packaging_tests)
  if(ZK_SANITIZE OR ZK_FUZZ)
    return()
  endif()
  foreach(mode find_package pkg-config compiler-line add_subdirectory)
    add_test(NAME packaging.${mode}
      COMMAND ${PROJECT_SOURCE_DIR}/tests/packaging/check ${mode} ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  endforeach()
  # add_subdirectory compiles the kernel on two cores: about 2 CPU-minutes,
  # which a loaded machine may stretch past the suite's usual limit.
  set_tests_properties(packaging.add_subdirectory PROPERTIES PROCESSORS 2 TIMEOUT 900)
  # The layer model section of docs/model-guide.md against the workshop's
  # program it describes: its calls, their order.
  add_test(NAME docs.model_guide COMMAND ${PROJECT_SOURCE_DIR}/tests/docs/check_model_guide ${PROJECT_SOURCE_DIR})
  # The loading recipes of docs/results.md, on the factory design's results,
  # and its Gantt recipe on two layer models that the workshop's program runs,
  # examples/shop and examples/hardening (the script finds them in the tree).
  if(ZK_EXAMPLES)
    add_test(NAME docs.results_recipes
      COMMAND ${PROJECT_SOURCE_DIR}/tests/docs/check_results_recipes ${PROJECT_SOURCE_DIR} $<TARGET_FILE:factory>
              $<TARGET_FILE:workshop_files> $<TARGET_FILE:recurring_break>)
    set_tests_properties(docs.results_recipes PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endfunction()
