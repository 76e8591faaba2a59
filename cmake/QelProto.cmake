# protoc's C++ for the account messages of tests/userdata/account.proto, compiled into the
# userdata benchmark so that our account codec is measured against generated code on the same
# bytes. Include it anywhere after project(): the attachment waits until the benchmark targets
# exist.

if(QEL_BUILD_BENCH)
    find_package(Protobuf REQUIRED)

    function(qel_attach_account_proto)
        if(NOT TARGET bench_userdata_bench)
            return()
        endif()
        set(proto_dir ${CMAKE_SOURCE_DIR}/tests/userdata)
        set(out_dir ${CMAKE_BINARY_DIR}/generated/proto)
        add_custom_command(
            OUTPUT ${out_dir}/account.pb.cc ${out_dir}/account.pb.h
            COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
            COMMAND protobuf::protoc --cpp_out=${out_dir} -I ${proto_dir} ${proto_dir}/account.proto
            DEPENDS ${proto_dir}/account.proto
            COMMENT "protoc account.proto"
            VERBATIM)
        target_sources(bench_userdata_bench PRIVATE ${out_dir}/account.pb.cc)
        target_include_directories(bench_userdata_bench PRIVATE ${out_dir})
        target_link_libraries(bench_userdata_bench PRIVATE protobuf::libprotobuf)
        target_compile_definitions(bench_userdata_bench PRIVATE QEL_HAVE_ACCOUNT_PROTO=1)
    endfunction()

    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL qel_attach_account_proto)
endif()
