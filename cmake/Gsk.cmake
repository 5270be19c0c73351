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
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} gsk_test_support gsk_test_main GTest::gtest)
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

# gsk_test_programma(<program> SOURCES ... LABELS unit|integration|ui [LIBS ...]
#                    [DEPENDS target...] [DEFINITIONS def...] [TIMEOUT s] [SERIALI filter])
# Tests that link the whole main tool share a few test programs instead of one each:
# every such program is linked again after any change in the tool, so the fewer there
# are, the shorter the edit-build loop. The calls only gather the parts; the programs
# are made by gsk_test_programmi() once every folder has given its own. A program
# takes the union of its parts' libraries, dependencies and definitions, the longest
# TIMEOUT and every SERIALI filter; each case is still a CTest test of its own.
function(gsk_test_programma programma)
  cmake_parse_arguments(ARG "" "TIMEOUT;SERIALI;LABELS" "SOURCES;LIBS;DEPENDS;DEFINITIONS" ${ARGN})
  set(p GSK_TEST_PROGRAMMA_${programma})
  get_property(programmi GLOBAL PROPERTY GSK_TEST_PROGRAMMI)
  if(NOT programma IN_LIST programmi)
    set_property(GLOBAL APPEND PROPERTY GSK_TEST_PROGRAMMI ${programma})
    set_property(GLOBAL PROPERTY ${p}_LABELS "${ARG_LABELS}")
    set_property(GLOBAL PROPERTY ${p}_TIMEOUT 0)
  endif()
  get_property(etichette GLOBAL PROPERTY ${p}_LABELS)
  if(NOT etichette STREQUAL "${ARG_LABELS}")
    message(FATAL_ERROR "${programma}: parts with labels '${etichette}' and '${ARG_LABELS}'")
  endif()
  foreach(sorgente IN LISTS ARG_SOURCES)
    set_property(GLOBAL APPEND PROPERTY ${p}_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${sorgente})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ${p}_LIBS ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY ${p}_DEPENDS ${ARG_DEPENDS})
  set_property(GLOBAL APPEND PROPERTY ${p}_DEFINITIONS ${ARG_DEFINITIONS})
  if(ARG_SERIALI)
    set_property(GLOBAL APPEND PROPERTY ${p}_SERIALI ${ARG_SERIALI})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  get_property(attesa GLOBAL PROPERTY ${p}_TIMEOUT)
  if(ARG_TIMEOUT GREATER attesa)
    set_property(GLOBAL PROPERTY ${p}_TIMEOUT ${ARG_TIMEOUT})
  endif()
endfunction()

# The test programs gathered by gsk_test_programma().
function(gsk_test_programmi)
  get_property(programmi GLOBAL PROPERTY GSK_TEST_PROGRAMMI)
  foreach(programma IN LISTS programmi)
    set(p GSK_TEST_PROGRAMMA_${programma})
    foreach(parte SOURCES LIBS DEPENDS DEFINITIONS SERIALI LABELS TIMEOUT)
      get_property(${parte} GLOBAL PROPERTY ${p}_${parte})
    endforeach()
    list(REMOVE_DUPLICATES LIBS)
    set(seriali)
    if(SERIALI)
      string(JOIN ":" filtro ${SERIALI})
      set(seriali SERIALI "${filtro}")
    endif()
    gsk_test(${programma} QT SOURCES ${SOURCES} LIBS ${LIBS} LABELS ${LABELS} TIMEOUT ${TIMEOUT} ${seriali})
    if(DEFINITIONS)
      list(REMOVE_DUPLICATES DEFINITIONS)
      target_compile_definitions(${programma} PRIVATE ${DEFINITIONS})
    endif()
    if(DEPENDS)
      list(REMOVE_DUPLICATES DEPENDS)
      add_dependencies(${programma} ${DEPENDS})
    endif()
  endforeach()
endfunction()
