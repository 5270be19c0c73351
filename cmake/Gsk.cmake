# Build helpers shared by every folder.

set(GSK_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wno-unused-parameter)

# gsk_library(<target> SOURCES ... [QT] [LIBS ...])
# One static library per folder; the folder's parent is the include root, so
# headers are included as "common/ModGlobFunct.h", "main/link/ModPipe.h", ...
function(gsk_library target)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${GSK_WARNINGS})
  if(GSK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
endfunction()

# gsk_program(<target> SOURCES ... [QT] [LIBS ...])
# A program of the installation tree: it lands in <build>/root/bin.
function(gsk_program target)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE ${GSK_WARNINGS})
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${GSK_BIN_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
endfunction()

# gsk_test(<target> SOURCES ... LABELS unit|integration|ui [LIBS ...] [QT] [TIMEOUT s]
#          [SERIALI gtest-filter])
# A GoogleTest program; every test case becomes one CTest test, so CTest can run them
# in parallel. The shared test main fixes the locale and the offscreen Qt platform.
# SERIALI names the cases that measure time on the wire: CTest runs them alone, so a
# loaded machine cannot stretch what they measure.
function(gsk_test target)
  cmake_parse_arguments(ARG "QT" "TIMEOUT;SERIALI" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE ${GSK_WARNINGS})
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} gsk_test_support gsk_test_main GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    GSK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    GSK_ROOT_DIR="${GSK_ROOT_DIR}"
    GSK_BIN_DIR="${GSK_BIN_DIR}"
    GSK_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/test-output")
  if(GSK_SANITIZERS)
    target_compile_definitions(${target} PRIVATE GSK_SANITIZERS=1)
  endif()
  if(ARG_SERIALI)
    gtest_discover_tests(${target}
      DISCOVERY_TIMEOUT 60
      TEST_FILTER "-${ARG_SERIALI}"
      PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT})
    gtest_discover_tests(${target}
      DISCOVERY_TIMEOUT 60
      TEST_FILTER "${ARG_SERIALI}"
      PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT} RUN_SERIAL TRUE)
  else()
    gtest_discover_tests(${target}
      DISCOVERY_TIMEOUT 60
      PROPERTIES
        LABELS "${ARG_LABELS}"
        TIMEOUT ${ARG_TIMEOUT})
  endif()
endfunction()
