# Build helpers shared by all components.

set(T52_WARNINGS -Wall -Wextra)
if(T52_WERROR)
  list(APPEND T52_WARNINGS -Werror)
  # GCC 12 at -O3 (the release build of the benchmarks) reports overlapping copies inside
  # std::string that cannot happen (string literal + temporary string); kept as a warning there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_BUILD_TYPE STREQUAL "Release")
    list(APPEND T52_WARNINGS -Wno-error=restrict)
  endif()
endif()

if(T52_SANITIZE STREQUAL "address")
  set(T52_SAN_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
elseif(T52_SANITIZE STREQUAL "thread")
  set(T52_SAN_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
else()
  set(T52_SAN_FLAGS "")
endif()
add_compile_options(${T52_SAN_FLAGS})
add_link_options(${T52_SAN_FLAGS})
# Fuzz builds instrument everything for coverage; only the fuzz targets link libFuzzer's main.
if(T52_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Interface target carrying include path, warnings and system libraries for everything we build.
add_library(t52_common INTERFACE)
target_include_directories(t52_common INTERFACE ${CMAKE_SOURCE_DIR})
target_compile_options(t52_common INTERFACE ${T52_WARNINGS})
target_link_libraries(t52_common INTERFACE Threads::Threads ZLIB::ZLIB ${CMAKE_DL_LIBS})

# Sources of one component: every .cpp in its package folders (and in the component folder
# itself, for the platform stand-ins), except tests/, and except runtime/main.cpp.
function(t52_component_sources dir out)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  list(FILTER srcs EXCLUDE REGEX "/tests/")
  list(FILTER srcs EXCLUDE REGEX "/fuzz/")
  list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/runtime/main\\.cpp$")
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# Unity batches of our own: CMake's name each source by its absolute path, which makes every
# object of a clone in another folder a miss in the compiler cache. These include each source by
# its path below the source root (found through the include path, which ccache's base folder
# turns relative), so clones anywhere share the cache. Call after every source of the target is
# added: sources marked SKIP_UNITY_BUILD_INCLUSION, generated ones and those of other targets too
# (SHARED) compile alone, as before.
function(t52_unity_batches tgt batch)
  get_target_property(srcs ${tgt} SOURCES)
  get_target_property(alone ${tgt} T52_COMPILE_ALONE)
  set(taken "")
  foreach(src IN LISTS srcs)
    get_filename_component(path ${src} ABSOLUTE)
    get_source_file_property(skip ${path} SKIP_UNITY_BUILD_INCLUSION)
    if(skip OR NOT path MATCHES "\\.cpp$" OR path IN_LIST alone)
      continue()
    endif()
    string(FIND "${path}" "${CMAKE_BINARY_DIR}/" generated)
    if(generated EQUAL 0)
      continue()
    endif()
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${path})
    if(rel MATCHES "^\\.\\.")
      continue()
    endif()
    list(APPEND taken ${rel})
  endforeach()
  set(index 0)
  set(count 0)
  set(text "")
  set(batches "")
  list(LENGTH taken total)
  set(done 0)
  foreach(rel IN LISTS taken)
    string(APPEND text "#include \"${rel}\"\n")
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${rel} PROPERTIES HEADER_FILE_ONLY ON)
    math(EXPR count "${count} + 1")
    math(EXPR done "${done} + 1")
    if(count EQUAL batch OR done EQUAL total)
      set(unity ${CMAKE_BINARY_DIR}/unity/${tgt}_${index}.cpp)
      file(CONFIGURE OUTPUT ${unity} CONTENT "${text}")
      list(APPEND batches ${unity})
      math(EXPR index "${index} + 1")
      set(count 0)
      set(text "")
    endif()
  endforeach()
  target_sources(${tgt} PRIVATE ${batches})
endfunction()

function(t52_add_components)
  set(objs "")
  foreach(comp IN LISTS ARGN)
    set(dir ${CMAKE_SOURCE_DIR}/${comp})
    if(NOT EXISTS ${dir})
      continue()
    endif()
    string(REPLACE "/" "_" name ${comp})
    t52_component_sources(${dir} srcs)
    if(srcs)
      add_library(t52_${name} OBJECT ${srcs})
      target_link_libraries(t52_${name} PUBLIC t52_common)
      # A component may add settings of its own (extra libraries, generated files).
      if(EXISTS ${dir}/component.cmake)
        include(${dir}/component.cmake)
      endif()
      t52_unity_batches(t52_${name} 24)
      list(APPEND objs $<TARGET_OBJECTS:t52_${name}>)
    endif()
  endforeach()
  if(NOT objs)
    file(WRITE ${CMAKE_BINARY_DIR}/t52_empty.cpp "")
    set(objs ${CMAKE_BINARY_DIR}/t52_empty.cpp)
  endif()
  add_library(t52 STATIC ${objs})
  target_link_libraries(t52 PUBLIC t52_common)
  if(T52_TESTS)
    foreach(comp IN LISTS ARGN)
      string(REPLACE "/" "_" name ${comp})
      if(EXISTS ${CMAKE_SOURCE_DIR}/${comp}/tests)
        t52_add_tests(${name} ${CMAKE_SOURCE_DIR}/${comp}/tests)
      endif()
    endforeach()
  endif()
endfunction()

# The test programs' own code (fixtures, recorders, assertions) gains little from full
# optimisation and takes a quarter of the plain build's compile time at -O2; the code under test
# keeps the build's level. Empty keeps the build's level for the tests too.
set(T52_TEST_OPTIMIZE "-O1" CACHE STRING "Optimisation of the test programs' own code")

# Run each test program in a few processes, each taking its share of the tests, instead of one
# process per test (the sanitizer builds: see t52_add_tests).
option(T52_TEST_SHARDS "One CTest entry per share of a test program's tests" OFF)

# The test framework's header, precompiled once and shared by every test program. Its target
# compiles with exactly the test programs' flags, which sharing a precompiled header requires.
function(t52_add_test_pch)
  if(TARGET t52_test_pch)
    return()
  endif()
  add_library(t52_test_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/TestPch.cpp)
  target_link_libraries(t52_test_pch PRIVATE t52 GTest::gtest)
  target_compile_options(t52_test_pch PRIVATE ${T52_TEST_OPTIMIZE})
  target_precompile_headers(t52_test_pch PRIVATE <gtest/gtest.h>)
  t52_add_test_source_root()
endfunction()

# The configured source tree's path, compiled into this one object (see the file): the test
# programs and the fuzz targets, which share the tests' fixtures, link it.
function(t52_add_test_source_root)
  if(TARGET t52_test_source_root)
    return()
  endif()
  add_library(t52_test_source_root OBJECT ${CMAKE_SOURCE_DIR}/cmake/TestSourceRoot.cpp)
  target_include_directories(t52_test_source_root PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(t52_test_source_root PRIVATE T52_SOURCE_FALLBACK="${CMAKE_SOURCE_DIR}")
endfunction()

# One test program per tests/ folder. Tests run in the folder's own working directory in the
# build tree, and get T52_SOURCE_DIR and T52_BUILD_DIR to find fixtures and the data folder.
#
# The ThreadSanitizer build offers only the tests that start threads. A program's tests all
# count as such, unless its tests.cmake sets T52_THREAD_TESTS to a gtest filter naming the few
# that do, or to NONE; under ThreadSanitizer such a program offers only those tests, or is not
# built at all.
function(t52_add_tests name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  t52_add_test_pch()
  set(tgt test_${name})
  # Each program's temporary files go into one folder of its own (see the file).
  add_executable(${tgt} ${srcs} ${CMAKE_SOURCE_DIR}/cmake/TestScratchFolder.cpp)
  target_link_libraries(${tgt} PRIVATE t52 t52_test_source_root GTest::gtest GTest::gtest_main)
  target_compile_options(${tgt} PRIVATE ${T52_TEST_OPTIMIZE})
  target_precompile_headers(${tgt} REUSE_FROM t52_test_pch)
  # The scratch folder's source is every test program's and the fuzz replay's: it compiles alone.
  set_target_properties(${tgt} PROPERTIES T52_COMPILE_ALONE ${CMAKE_SOURCE_DIR}/cmake/TestScratchFolder.cpp)
  set(T52_THREAD_TESTS "")
  set(T52_SERIAL_TESTS "")
  set(T52_SHARDS 2)
  set(T52_APART_TESTS "")
  if(EXISTS ${dir}/tests.cmake)
    include(${dir}/tests.cmake)
  endif()
  t52_unity_batches(${tgt} 8)
  set(filter "*")
  if(T52_SANITIZE STREQUAL "thread" AND NOT T52_THREAD_TESTS STREQUAL "")
    if(T52_THREAD_TESTS STREQUAL "NONE")
      set_target_properties(${tgt} PROPERTIES EXCLUDE_FROM_ALL ON)
      return()
    endif()
    set(filter "${T52_THREAD_TESTS}")
  endif()
  # T52_SHARED_BOOT_SUITES (suite names, set in tests.cmake): suites whose cases share one boot
  # of the machine, each run as one CTest entry named after the suite, so the boot is shared
  # there too; the output still names every case. The thread checker's build runs such a suite
  # so only when its filter takes the whole suite, and case by case otherwise.
  set(suites "")
  foreach(suite IN LISTS T52_SHARED_BOOT_SUITES)
    set(taken TRUE)
    if(NOT filter STREQUAL "*")
      set(taken FALSE)
      string(REPLACE ":" ";" patterns "${filter}")
      foreach(pattern IN LISTS patterns)
        string(REPLACE "." "\\." pattern "${pattern}")
        string(REPLACE "*" ".*" pattern "${pattern}")
        string(REPLACE "?" "." pattern "${pattern}")
        if("${suite}.AnyCase" MATCHES "^${pattern}$")
          set(taken TRUE)
        endif()
      endforeach()
    endif()
    if(taken)
      list(APPEND suites ${suite})
      add_test(NAME ${suite} COMMAND ${tgt} --gtest_filter=${suite}.*
               WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
      set_tests_properties(${suite} PROPERTIES
        LABELS "${name}"
        TIMEOUT 300
        FIXTURES_REQUIRED T52DataFolder
        ENVIRONMENT "T52_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
        ENVIRONMENT_MODIFICATION "T52_BUILD_DIR=set:${CMAKE_BINARY_DIR}")
    endif()
  endforeach()
  list(TRANSFORM suites APPEND ".*")
  list(JOIN suites ":" shared)
  # T52_SERIAL_TESTS (a test filter, set in tests.cmake): tests that need the machine to
  # themselves, run one at a time with nothing beside them.
  if(NOT T52_SERIAL_TESTS STREQUAL "" AND filter STREQUAL "*")
    set(filter "*-${T52_SERIAL_TESTS}")
    set(serial "${T52_SERIAL_TESTS}")
    if(NOT T52_APART_TESTS STREQUAL "")
      string(APPEND serial "-${T52_APART_TESTS}")
    endif()
    gtest_discover_tests(${tgt}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      TEST_FILTER "${serial}"
      PROPERTIES
        LABELS "${name}"
        TIMEOUT 300
        RUN_SERIAL TRUE
        FIXTURES_REQUIRED T52DataFolder
        ENVIRONMENT "T52_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
        ENVIRONMENT_MODIFICATION "T52_BUILD_DIR=set:${CMAKE_BINARY_DIR}")
  endif()
  # Tests that only other entries run get none of their own: those on a real display (suites
  # named *OnDisplay*, run by their virtual X server's entries) and those tests.cmake names in
  # T52_APART_TESTS (a test's own child process, say).
  set(apart "*OnDisplay*")
  if(NOT T52_APART_TESTS STREQUAL "")
    string(APPEND apart ":${T52_APART_TESTS}")
  endif()
  if(NOT shared STREQUAL "")
    string(APPEND apart ":${shared}")
  endif()
  if(filter MATCHES "-")
    string(APPEND filter ":${apart}")
  else()
    string(APPEND filter "-${apart}")
  endif()
  if(T52_TEST_SHARDS)
    # Sharded: the program's tests in T52_SHARDS processes (tests.cmake may set it), each
    # running its share of them one after the other, as gtest's sharding deals them out. A
    # process that starts a sanitizer build of the whole machine costs more than most tests, and
    # a share of tests in one process also shows what passes only alone.
    math(EXPR last "${T52_SHARDS} - 1")
    foreach(shard RANGE ${last})
      add_test(NAME ${tgt}.shard${shard}
               COMMAND ${tgt} --gtest_filter=${filter} --gtest_brief=1
               WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      set_tests_properties(${tgt}.shard${shard} PROPERTIES
        LABELS "${name}"
        TIMEOUT 1800
        FIXTURES_REQUIRED T52DataFolder
        ENVIRONMENT "T52_SOURCE_DIR=${CMAKE_SOURCE_DIR};GTEST_TOTAL_SHARDS=${T52_SHARDS};GTEST_SHARD_INDEX=${shard}"
        ENVIRONMENT_MODIFICATION "T52_BUILD_DIR=set:${CMAKE_BINARY_DIR}")
    endforeach()
    return()
  endif()
  gtest_discover_tests(${tgt}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_FILTER "${filter}"
    PROPERTIES
      LABELS "${name}"
      TIMEOUT 300
      FIXTURES_REQUIRED T52DataFolder
      ENVIRONMENT "T52_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
      ENVIRONMENT_MODIFICATION "T52_BUILD_DIR=set:${CMAKE_BINARY_DIR}")
endfunction()

# The build's data folder is recorded before the first test program runs and compared after the
# last: every test program requires the fixture, so CTest orders the two around them, also for a
# selection (-R) of them. A difference fails DataFolderUnchanged, naming each file.
# An entry on a virtual X server: the "x11" lock (one at a time, each starts a server of its own),
# a cost above every measured one so the lock's chain starts first, and the data folder's check
# around it like every test.
function(t52_x11_entry test label)
  set_tests_properties(${test} PROPERTIES LABELS "${label};x11" RESOURCE_LOCK x11 COST 1000
                       FIXTURES_REQUIRED T52DataFolder)
endfunction()

# A test entry on a virtual X server of its own: xvfb-run picks a free display and starts Xvfb
# with a 24-bit screen of SCREEN (1280x800 unless given), told not to reset when its last client
# goes (a window that opens while it resets finds no display). The entry runs COMMAND with the
# host window on the display (T52_HEADLESS=0), the source and build folders named, and the leak
# checker of the sanitizer build off: the display libraries (SDL2, D-Bus, the X client libraries)
# keep allocations to the end of the process, and our own leaks are checked by every other test.
# REGISTRY names the entry's own registry file in the current build folder; ENVIRONMENT adds to the entry's environment. TSAN_SUPPRESS adds suppressions of
# the thread checker for this entry alone (the file of every test, tools/tsan.supp, and these).
function(t52_x11_test name)
  cmake_parse_arguments(PARSE_ARGV 1 x "" "LABEL;TIMEOUT;SCREEN;REGISTRY"
                        "COMMAND;ENVIRONMENT;TSAN_SUPPRESS")
  if(NOT T52_XVFB_RUN)
    return()
  endif()
  if(NOT x_SCREEN)
    set(x_SCREEN 1280x800)
  endif()
  add_test(NAME ${name}
           COMMAND ${T52_XVFB_RUN} -a -s "-screen 0 ${x_SCREEN}x24 -noreset" ${x_COMMAND})
  set(env "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1" "T52_HEADLESS=0"
          "T52_SOURCE_DIR=${CMAKE_SOURCE_DIR}" "T52_BUILD_DIR=${CMAKE_BINARY_DIR}")
  if(x_REGISTRY)
    list(APPEND env "T52_REGISTRY=${CMAKE_CURRENT_BINARY_DIR}/${x_REGISTRY}")
  endif()
  if(x_TSAN_SUPPRESS AND T52_SANITIZE STREQUAL "thread")
    file(READ ${CMAKE_SOURCE_DIR}/tools/tsan.supp common)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/tsan.supp)
    list(JOIN x_TSAN_SUPPRESS "\n" own)
    set(supp ${CMAKE_BINARY_DIR}/tsan-${name}.supp)
    file(WRITE ${supp} "${common}${own}\n")
    list(APPEND env "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${supp}")
  endif()
  list(APPEND env ${x_ENVIRONMENT})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${x_TIMEOUT} ENVIRONMENT "${env}")
  t52_x11_entry(${name} ${x_LABEL})
endfunction()

function(t52_add_data_folder_check)
  set(script ${CMAKE_SOURCE_DIR}/tools/datafolder_check.py)
  set(list ${CMAKE_BINARY_DIR}/AppData.before-tests)
  add_test(NAME DataFolderRecorded
           COMMAND ${Python3_EXECUTABLE} ${script} record ${CMAKE_BINARY_DIR}/AppData ${list})
  set_tests_properties(DataFolderRecorded PROPERTIES FIXTURES_SETUP T52DataFolder LABELS data)
  add_test(NAME DataFolderUnchanged
           COMMAND ${Python3_EXECUTABLE} ${script} compare ${CMAKE_BINARY_DIR}/AppData ${list})
  set_tests_properties(DataFolderUnchanged PROPERTIES FIXTURES_CLEANUP T52DataFolder LABELS data)
endfunction()

# Every bench/*.cpp is one benchmark program with its own main (Google Benchmark's or its own).
function(t52_add_benchmarks dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(src IN LISTS srcs)
    get_filename_component(stem ${src} NAME_WE)
    add_executable(bench_${stem} ${src})
    target_link_libraries(bench_${stem} PRIVATE t52)
    list(APPEND T52_BENCH_TARGETS bench_${stem})
  endforeach()
  add_custom_target(bench_all DEPENDS ${T52_BENCH_TARGETS})
endfunction()

# Every fuzz/*.cpp is one libFuzzer target fuzz_<name>; fuzz_all builds them all.
function(t52_add_fuzzers dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(targets "")
  foreach(src IN LISTS srcs)
    get_filename_component(stem ${src} NAME_WE)
    add_executable(fuzz_${stem} ${src})
    t52_add_test_source_root()
    target_link_libraries(fuzz_${stem} PRIVATE t52 t52_test_source_root)
    target_link_options(fuzz_${stem} PRIVATE -fsanitize=fuzzer)
    list(APPEND targets fuzz_${stem})
  endforeach()
  add_custom_target(fuzz_all DEPENDS ${targets})
endfunction()

# The fuzz targets in the AddressSanitizer build, on its own objects: every fuzz/*.cpp in one
# program whose main replays inputs instead of fuzzing (its entry points renamed after the
# target, so one link serves them all: a link of the whole machine with the sanitizers costs as
# much as compiling a target), so a target that no longer builds fails the build that CI makes
# anyway, and each runs once over its seeds (fuzz/seeds.py; a target without seeds gets one empty
# input) as a test, on a copy of the build's data folder, inside the data folder check. `make
# fuzz-smoke` still fuzzes them, one program each, in the clang build.
function(t52_add_fuzz_replays dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  file(READ ${dir}/seeds.py seed_script)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${dir}/seeds.py)
  set(seeds ${CMAKE_BINARY_DIR}/fuzz-seeds)
  add_test(NAME FuzzSeeds COMMAND ${Python3_EXECUTABLE} ${dir}/seeds.py ${seeds})
  set_tests_properties(FuzzSeeds PROPERTIES LABELS fuzz FIXTURES_SETUP fuzz_seeds)
  set(table "")
  foreach(src IN LISTS srcs)
    get_filename_component(stem ${src} NAME_WE)
    set_source_files_properties(${src} PROPERTIES COMPILE_DEFINITIONS
      "LLVMFuzzerTestOneInput=t52FuzzOne_${stem};LLVMFuzzerInitialize=t52FuzzInit_${stem}")
    string(APPEND table "T52_FUZZ_TARGET(${stem})\n")
    set(input /dev/null)
    string(FIND "${seed_script}" "(\"${stem}\"," at)
    if(NOT at EQUAL -1)
      set(input ${seeds}/${stem})
    endif()
    set(work ${CMAKE_BINARY_DIR}/fuzz-replay/${stem})
    file(MAKE_DIRECTORY ${work})
    add_test(NAME FuzzReplay.${stem} COMMAND fuzz_replay ${stem} ${input} WORKING_DIRECTORY ${work})
    # Targets that read the machine's configuration find data/ through T52_SOURCE_DIR.
    set_tests_properties(FuzzReplay.${stem} PROPERTIES LABELS fuzz FIXTURES_REQUIRED "fuzz_seeds;T52DataFolder" TIMEOUT 300
      ENVIRONMENT "T52_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/FuzzTargets.inc CONTENT "${table}")
  # The targets' folders, kept for the whole process, go with the replay's scratch folder.
  add_executable(fuzz_replay ${dir}/replay/ReplayMain.cpp ${srcs} ${CMAKE_SOURCE_DIR}/cmake/TestScratchFolder.cpp)
  target_include_directories(fuzz_replay PRIVATE ${CMAKE_BINARY_DIR}/generated)
  t52_add_test_source_root()
  target_link_libraries(fuzz_replay PRIVATE t52 t52_test_source_root)
  # The targets run on a copy of the data folder beside the program.
  if(TARGET appdata)
    add_dependencies(fuzz_replay appdata)
  endif()
  add_custom_target(fuzz_all DEPENDS fuzz_replay)
endfunction()

# The data folder: AppData beside the executable, assembled from data/.
function(t52_add_appdata tgt)
  add_custom_target(appdata ALL
    COMMAND ${CMAKE_COMMAND} -E remove_directory ${CMAKE_BINARY_DIR}/AppData.new
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data ${CMAKE_BINARY_DIR}/AppData.new
    # The folder a production line puts PTConfig.xml into (drive V:'s PC_CARD), empty as built:
    # the source tree keeps no empty folders.
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/AppData.new/V/PC_CARD
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/AppData.new ${CMAKE_BINARY_DIR}/AppData
    COMMAND ${CMAKE_COMMAND} -E remove_directory ${CMAKE_BINARY_DIR}/AppData.new
    COMMENT "Assembling the data folder AppData")
  add_dependencies(${tgt} appdata)
endfunction()

# A folder of data/ packed as "<folder>.zip" into the data folder after the folder is assembled
# (the copied source folder is not part of the data folder); the target is <folder>_zip.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
function(t52_pack_script_folder folder what)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/${folder}/*)
  add_custom_target(${folder}_zip ALL
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/pack_zip.py
            ${CMAKE_SOURCE_DIR}/data/${folder} ${CMAKE_BINARY_DIR}/AppData/${folder}.zip
    COMMAND ${CMAKE_COMMAND} -E remove_directory ${CMAKE_BINARY_DIR}/AppData/${folder}
    DEPENDS ${sources} ${CMAKE_SOURCE_DIR}/tools/pack_zip.py
    COMMENT "Packing ${what} into AppData/${folder}.zip")
  add_dependencies(${folder}_zip appdata)
  # What needs the whole data folder (a machine booted outside the default build) depends on these.
  set_property(GLOBAL APPEND PROPERTY T52_DATA_FOLDER_TARGETS ${folder}_zip)
endfunction()
