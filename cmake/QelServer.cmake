# The loopback game server serves HTTP with cpp-httplib, which Debian builds as a library:
# its header must see the same feature macros as the library, so everything that includes
# <httplib.h> links the pkg-config target. Included last, after cmake/QelContent.cmake.

pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

if(TARGET qel-server)
    target_link_libraries(qel-server PRIVATE PkgConfig::HTTPLIB)
endif()

# The server's tests and its load benchmark start the real program over the packed sample content.
if(TARGET bench_server_load)
    target_link_libraries(bench_server_load PRIVATE PkgConfig::HTTPLIB)
endif()
foreach(reader server_tests bench_server_load bench_startup_bench)
    foreach(needed qel-server qel_content)
        if(TARGET ${reader} AND TARGET ${needed})
            add_dependencies(${reader} ${needed})
        endif()
    endforeach()
endforeach()

# Only the server keeps a database; its tests read the server's files to check what it stored.
if(TARGET qel-server)
    target_link_libraries(qel-server PRIVATE SQLite::SQLite3)
endif()
if(TARGET server_tests)
    target_link_libraries(server_tests PRIVATE SQLite::SQLite3)
endif()
# The end-to-end tests play against the server over the packed content and read its database the
# way the server's tests do.
if(TARGET e2e_tests)
    target_sources(e2e_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/server/database_peek.cpp)
    target_link_libraries(e2e_tests PRIVATE SQLite::SQLite3)
    if(TARGET qel_content)
        add_dependencies(e2e_tests qel_content)
    endif()
endif()
