# Target helpers. Sources are globbed with CONFIGURE_DEPENDS so that adding a file
# to a folder needs no edit of the build.

function(qel_glob_sources out)
    set(result)
    foreach(dir ${ARGN})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND result ${found})
    endforeach()
    list(SORT result)
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# A library is STATIC once it has sources; until then an INTERFACE target keeps the dependency
# graph in place. ${name}_SCOPE (upper case) tells callers which keyword to use.
macro(qel_add_source_library name)
    string(TOUPPER ${name} _qel_upper)
    if("${ARGN}" STREQUAL "")
        add_library(${name} INTERFACE)
        set(${_qel_upper}_SCOPE INTERFACE)
    else()
        add_library(${name} STATIC ${ARGN})
        set(${_qel_upper}_SCOPE PUBLIC)
    endif()
endmacro()

# A layer library: every source under the folders given.
macro(qel_add_layer_library name)
    qel_glob_sources(_qel_layer_sources ${ARGN})
    qel_add_source_library(${name} ${_qel_layer_sources})
endmacro()

# Sources of src/platform, split by folder. TOP_LEVEL f...: the files directly in src/platform and
# under the folders f. EXCEPT f...: under every other folder, so a new adapter folder needs no edit.
function(qel_glob_platform_sources out mode)
    set(root ${CMAKE_SOURCE_DIR}/src/platform)
    set(result)
    if(mode STREQUAL "TOP_LEVEL")
        file(GLOB result CONFIGURE_DEPENDS ${root}/*.cpp)
        foreach(dir ${ARGN})
            file(GLOB_RECURSE found CONFIGURE_DEPENDS ${root}/${dir}/*.cpp)
            list(APPEND result ${found})
        endforeach()
    elseif(mode STREQUAL "EXCEPT")
        file(GLOB dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${root}/*)
        foreach(dir ${dirs})
            get_filename_component(name ${dir} NAME)
            if(IS_DIRECTORY ${dir} AND NOT name IN_LIST ARGN)
                file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
                list(APPEND result ${found})
            endif()
        endforeach()
    else()
        message(FATAL_ERROR "qel_glob_platform_sources: TOP_LEVEL or EXCEPT, not ${mode}")
    endif()
    list(SORT result)
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# tools/lib/**.cpp -> library qel_tools (what the tools share: the content packer);
# tools/<name>/*.cpp -> executable <name>, linked with it
function(qel_add_tool_dirs)
    qel_glob_sources(lib_sources tools/lib)
    add_library(qel_tools STATIC ${lib_sources})
    target_link_libraries(qel_tools PUBLIC qel)
    target_include_directories(qel_tools PUBLIC ${CMAKE_SOURCE_DIR}/tools/lib)
    file(GLOB tool_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/*)
    foreach(dir ${tool_dirs})
        if(IS_DIRECTORY ${dir} AND NOT dir STREQUAL "${CMAKE_SOURCE_DIR}/tools/lib")
            get_filename_component(tool ${dir} NAME)
            file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
            if(sources)
                # The game's executable shares its name with the game library.
                set(target ${tool})
                if(TARGET ${tool})
                    set(target ${tool}_exe)
                endif()
                add_executable(${target} ${sources})
                # Only the game draws on a terminal; every other tool links no terminal code,
                # and the game itself needs nothing of the tools' library.
                if(tool STREQUAL "qel")
                    target_link_libraries(${target} PRIVATE qel qel_platform_term)
                else()
                    target_link_libraries(${target} PRIVATE qel_tools)
                endif()
                set_target_properties(${target} PROPERTIES OUTPUT_NAME ${tool}
                                                           RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
            endif()
        endif()
    endforeach()
endfunction()

# Every folder under tests/ holding *_test.cpp files is one GoogleTest executable,
# labelled by its top folder (the subsystem).
function(qel_add_test_dirs)
    include(GoogleTest)
    # Tests start local HTTP servers (cpp-httplib, built by Debian as a library). Screens are tested
    # through the terminal driver, so the tests link the presenter.
    pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
    file(GLOB_RECURSE support_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
    if(support_sources)
        add_library(qel_test_support STATIC ${support_sources})
        target_link_libraries(qel_test_support PUBLIC qel qel_platform_term GTest::gtest GTest::gmock)
    else()
        add_library(qel_test_support INTERFACE)
        target_link_libraries(qel_test_support INTERFACE qel qel_platform_term GTest::gtest GTest::gmock)
    endif()
    target_include_directories(qel_test_support INTERFACE ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(qel_test_support INTERFACE QEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                          QEL_BINARY_DIR="${CMAKE_BINARY_DIR}")

    file(GLOB_RECURSE test_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*_test.cpp)
    set(test_dirs)
    foreach(file ${test_files})
        get_filename_component(dir ${file} DIRECTORY)
        list(APPEND test_dirs ${dir})
    endforeach()
    list(REMOVE_DUPLICATES test_dirs)
    foreach(dir ${test_dirs})
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${dir})
        string(REPLACE "/" "_" name ${rel})
        string(REGEX REPLACE "/.*" "" label ${rel})
        file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
        add_executable(${name}_tests ${sources})
        # Link only the layer under test, so work in progress above it cannot break its build.
        if(label STREQUAL "base")
            target_link_libraries(${name}_tests PRIVATE qel_base GTest::gtest GTest::gmock GTest::gtest_main)
            target_compile_definitions(${name}_tests PRIVATE QEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
        elseif(label STREQUAL "platform")
            # A platform folder links its own library: ui and term have theirs, the rest are adapters.
            set(library qel_platform)
            if(rel MATCHES "^platform/(ui|term)(/|$)")
                set(library qel_platform_${CMAKE_MATCH_1})
            endif()
            target_link_libraries(${name}_tests PRIVATE ${library} GTest::gtest GTest::gmock GTest::gtest_main)
            target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
            target_compile_definitions(${name}_tests PRIVATE QEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                             QEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
        else()
            target_link_libraries(${name}_tests PRIVATE qel_test_support GTest::gtest_main)
        endif()
        if(label STREQUAL "tools")
            target_link_libraries(${name}_tests PRIVATE qel_tools)
        endif()
        if(NOT label STREQUAL "base")
            target_link_libraries(${name}_tests PRIVATE PkgConfig::HTTPLIB)
        endif()
        # End-to-end and server tests run the real programs.
        if(label STREQUAL "e2e" OR label STREQUAL "server")
            foreach(program qel_exe qel-server)
                if(TARGET ${program})
                    add_dependencies(${name}_tests ${program})
                endif()
            endforeach()
        endif()
        # A tmux test drives a sanitizer build of the game and its server in real time: it holds
        # several cores, so a loaded machine does not make it miss a screen.
        # A whole run played by keys takes minutes: more than the other tests' limit.
        set(slots 1)
        set(limit 300)
        if(label STREQUAL "e2e")
            set(slots 4)
            set(limit 900)
        endif()
        gtest_discover_tests(${name}_tests
            DISCOVERY_MODE PRE_TEST
            WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
            PROPERTIES LABELS ${label} PROCESSORS ${slots} TIMEOUT ${limit})
    endforeach()
endfunction()

# fuzz/<target>.cpp: a libFuzzer binary in the fuzz build; elsewhere a replay of
# fuzz/corpus/<target>/ under the sanitizers, run by CTest.
function(qel_add_fuzz_targets)
    file(GLOB targets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
    list(REMOVE_ITEM targets ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
    foreach(file ${targets})
        get_filename_component(target ${file} NAME_WE)
        set(exe fuzz_${target})
        if(QEL_FUZZ)
            add_executable(${exe} ${file})
            target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
        elseif(QEL_BUILD_TESTS)
            add_executable(${exe} ${file} ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
            add_test(NAME fuzz.${target}.replay
                     COMMAND ${exe} ${CMAKE_SOURCE_DIR}/fuzz/corpus/${target})
            set_tests_properties(fuzz.${target}.replay PROPERTIES LABELS fuzz)
        else()
            continue()
        endif()
        target_link_libraries(${exe} PRIVATE qel)
        set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    endforeach()
endfunction()

# bench/<name>.cpp -> Google Benchmark executable bench_<name>
function(qel_add_benchmarks)
    file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
    foreach(file ${benches})
        get_filename_component(name ${file} NAME_WE)
        add_executable(bench_${name} ${file})
        target_link_libraries(bench_${name} PRIVATE qel qel_platform_term benchmark::benchmark
                                                    benchmark::benchmark_main)
        target_include_directories(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
        target_compile_definitions(bench_${name} PRIVATE QEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                         QEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
        set_target_properties(bench_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    endforeach()
endfunction()
