# Build helpers shared by every folder: flags, third-party headers, libraries and test executables.

set(KIT_CHARSET_FLAGS -finput-charset=UTF-8 -fexec-charset=CP932)
# Every tree compiles without a warning (the optimised benchmark tree, the host tree's sanitizers and
# the 32-bit tree included): a new one fails the build where it appears.
set(KIT_WARNINGS -Wall -Wextra -Wformat-security -Werror)

# The cross compilers see only the folders they need from the host's /usr/include,
# never the whole of it: each is linked into one private include folder.
set(KIT_THIRDPARTY_INCLUDE ${CMAKE_BINARY_DIR}/thirdparty/include)
file(MAKE_DIRECTORY ${KIT_THIRDPARTY_INCLUDE})
foreach(dir boost doctest stb)
  if(NOT EXISTS ${KIT_THIRDPARTY_INCLUDE}/${dir} AND EXISTS /usr/include/${dir})
    file(CREATE_LINK /usr/include/${dir} ${KIT_THIRDPARTY_INCLUDE}/${dir} SYMBOLIC)
  endif()
endforeach()

if(WIN32)
  set(KIT_WINDOWS ON)
else()
  set(KIT_WINDOWS OFF)
  # Off only for the benchmark tree, which measures the code as it ships.
  option(KIT_SANITIZERS "Build the host tree with AddressSanitizer and UndefinedBehaviorSanitizer" ON)
  if(KIT_SANITIZERS)
    set(KIT_SANITIZE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    # The sanitizers find as much at -O1, which compiles the instrumented code markedly faster.
    set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
    set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
  endif()
endif()

# Each folder's sources compile in batches, one translation unit per batch: most of a file's
# compile time is the headers it shares with its neighbours (windows.h, the standard library,
# doctest), and a batch reads them once.
option(KIT_UNITY "Compile each target's sources in batches" ON)
set(KIT_UNITY_BATCH 16 CACHE STRING "Sources per batch of a unity build")

function(kit_target_options target)
  if(KIT_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KIT_UNITY_BATCH})
  endif()
  target_compile_options(${target} PRIVATE ${KIT_WARNINGS} ${KIT_CHARSET_FLAGS} ${KIT_ARCH_FLAGS} ${KIT_SANITIZE})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_include_directories(${target} SYSTEM PUBLIC ${KIT_THIRDPARTY_INCLUDE})
  if(KIT_WINDOWS)
    target_compile_definitions(${target} PUBLIC WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
  else()
    target_link_options(${target} PRIVATE ${KIT_SANITIZE})
  endif()
endfunction()

# kit_library(name [ALL_PORTABLE] [PORTABLE files...] [HOST_ONLY files...] [DEPS libs...] [SYSLIBS libs...]
#             [DIRS dirs...] [EXCLUDE files...])
# One static library per source folder (or per group of folders named by DIRS, relative to this
# one). The Windows builds take every source of the folders but the HOST_ONLY ones (the POSIX side
# of a seam); the host build takes the portable ones (all of them with ALL_PORTABLE) and the
# HOST_ONLY ones. EXCLUDE sources belong to no build of this library.
function(kit_library name)
  cmake_parse_arguments(K "ALL_PORTABLE" "" "PORTABLE;HOST_ONLY;DEPS;SYSLIBS;DIRS;EXCLUDE" ${ARGN})
  if(NOT K_DIRS)
    set(K_DIRS .)
  endif()
  set(all_sources)
  foreach(dir ${K_DIRS})
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ABSOLUTE)
    file(GLOB dir_sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.c)
    list(APPEND all_sources ${dir_sources})
  endforeach()
  foreach(file ${K_EXCLUDE})
    list(REMOVE_ITEM all_sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  set(host_only ${K_HOST_ONLY})
  list(TRANSFORM host_only PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  if(KIT_WINDOWS)
    set(sources ${all_sources})
    if(host_only)
      list(REMOVE_ITEM sources ${host_only})
    endif()
  elseif(K_ALL_PORTABLE)
    set(sources ${all_sources})
  else()
    set(sources ${K_PORTABLE} ${K_HOST_ONLY})
    list(TRANSFORM sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  endif()
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_include_directories(${name} SYSTEM INTERFACE ${KIT_THIRDPARTY_INCLUDE})
    target_link_libraries(${name} INTERFACE ${K_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  kit_target_options(${name})
  target_link_libraries(${name} PUBLIC ${K_DEPS})
  if(KIT_WINDOWS)
    target_link_libraries(${name} PUBLIC ${K_SYSLIBS})
  endif()
endfunction()

# The end of a test's output when it reached its end with every test passed: the line that the test
# programs' main prints once doctest's run is over (tests/support/TestMain.cpp), and that each shell
# test prints last (tests/support/ShellTest.sh). Only blanks and line ends may follow it: a space, or
# a character from tab to carriage return. The set is a range because a carriage return written
# before a line feed is lost on CTest's reading of its test file.
set(KIT_TEST_PASSED_END "kit-test-end: passed[ \t-\r]*$")

# What starts a test's command. CTest reads no status once a test has a pass expression, so each
# launcher prints a line after the program's output when its status was not 0, and that line ends
# the output in place of the end line: tools/test-run on the host (the host tree's test programs,
# every shell test), tools/wine-run for a Windows test program.
get_filename_component(KIT_TEST_RUN ${CMAKE_CURRENT_LIST_DIR}/../tools/test-run ABSOLUTE)
get_filename_component(KIT_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run ABSOLUTE)
if(KIT_WINDOWS)
  set(KIT_PROGRAM_RUN ${KIT_WINE_RUN})
else()
  set(KIT_PROGRAM_RUN ${KIT_TEST_RUN})
endif()

# kit_test_ends(tests...): each test passes only when its output ends with the end line. A test
# that ends before it (an exit or a process end inside the code under test, a crash, a kill) fails,
# whatever its status; so does one whose main says "kit-test-end: failed", or one followed by more
# output (a sanitizer's report at the exit, a launcher's line on a bad status).
function(kit_test_ends)
  set_tests_properties(${ARGN} PROPERTIES PASS_REGULAR_EXPRESSION "${KIT_TEST_PASSED_END}")
endfunction()

# kit_test_skips(reason tests...): a test that printed "skipped: <reason>" (a regular expression)
# and then reached its end with the rest passing is reported skipped; one that failed or ended
# early after the skip line fails. Programs and shell tests skip alike: no exit status skips.
function(kit_test_skips reason)
  set_tests_properties(${ARGN} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped: ${reason}.*${KIT_TEST_PASSED_END}")
endfunction()

# kit_doctest(test program arguments...): a CTest test that runs a doctest program of ours (its main
# is tests/support/TestMain.cpp, the program a target or a path) through its launcher, asked for
# the end line, which the test requires.
function(kit_doctest test program)
  if(TARGET ${program})
    set(program $<TARGET_FILE:${program}>)
  endif()
  add_test(NAME ${test} COMMAND ${KIT_PROGRAM_RUN} ${program} ${ARGN})
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "KIT_END_LINE=1")
  kit_test_ends(${test})
endfunction()

# kit_shell_test(test script arguments...): a CTest test that runs a bash script (which ends with
# tests/support/ShellTest.sh's end or skip) through tools/test-run; it requires the end line.
function(kit_shell_test test script)
  add_test(NAME ${test} COMMAND ${KIT_TEST_RUN} bash ${script} ${ARGN})
  kit_test_ends(${test})
endfunction()

# kit_tests(name [ALL_PORTABLE] [PORTABLE files...] LIBS libs... [RESOURCES rc...])
# One doctest executable per test folder; CTest runs each test file on its own so that
# the files run in parallel and a failure names its file.
function(kit_tests name)
  cmake_parse_arguments(K "ALL_PORTABLE" "" "PORTABLE;LIBS;RESOURCES" ${ARGN})
  file(GLOB all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(KIT_WINDOWS OR K_ALL_PORTABLE)
    set(sources ${all_sources})
  else()
    set(sources ${K_PORTABLE})
    list(TRANSFORM sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  endif()
  if(NOT sources)
    return()
  endif()
  set(exe test_${name})
  set(resources)
  if(KIT_WINDOWS)
    set(resources ${K_RESOURCES})
  endif()
  add_executable(${exe} ${sources} ${resources})
  kit_target_options(${exe})
  target_link_libraries(${exe} PRIVATE kit_test_support ${K_LIBS})
  foreach(src ${sources})
    get_filename_component(stem ${src} NAME_WE)
    kit_doctest(${name}/${stem} ${exe} --source-file=*/${stem}.cpp --no-version)
    set_tests_properties(${name}/${stem} PROPERTIES WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_property(TEST ${name}/${stem} APPEND PROPERTY ENVIRONMENT "KIT_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    if(KIT_WINDOWS)
      # tools/test hands every Windows test one shard: a display and a Wine prefix of its own.
      set_tests_properties(${name}/${stem} PROPERTIES RESOURCE_GROUPS shard:1)
    endif()
  endforeach()
endfunction()

# kit_bench(name source LIBS libs...)
# A benchmark program: run by hand (tools/bench), never by CTest.
function(kit_bench name source)
  cmake_parse_arguments(K "" "" "LIBS" ${ARGN})
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  kit_target_options(${name})
  target_link_libraries(${name} PRIVATE ${K_LIBS})
endfunction()
