# Packs the sample content (content/) into ${CMAKE_BINARY_DIR}/assets with qel-tool, so the game, the
# tests and the benchmarks always read the packed form. Included after the test and benchmark targets
# exist, so those that read the assets can depend on the pack.

file(GLOB_RECURSE QEL_CONTENT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/tables/*
     ${CMAKE_SOURCE_DIR}/content/asset_policy/* ${CMAKE_SOURCE_DIR}/content/localization/*
     ${CMAKE_SOURCE_DIR}/content/scripts/* ${CMAKE_SOURCE_DIR}/content/pictures/*)
set(QEL_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)

if(TARGET qel-tool)
    # The marker file is rewritten by every successful pack; a failed pack leaves the old directory.
    add_custom_command(
        OUTPUT ${QEL_ASSET_DIR}/.qel-assets
        COMMAND qel-tool --config ${CMAKE_SOURCE_DIR}/config/qel.json pack ${CMAKE_SOURCE_DIR}/content ${QEL_ASSET_DIR}
        DEPENDS qel-tool ${QEL_CONTENT_SOURCES}
        COMMENT "Packing content/ into ${QEL_ASSET_DIR}"
        VERBATIM)
    add_custom_target(qel_content ALL DEPENDS ${QEL_ASSET_DIR}/.qel-assets)
    foreach(reader data_tests adventure_tests battle_tests tools_tests bench_data_bench)
        if(TARGET ${reader})
            add_dependencies(${reader} qel_content)
            # The sample-content test requires the packed assets only where the build packs them.
            target_compile_definitions(${reader} PRIVATE QEL_CONTENT_PACKED)
        endif()
    endforeach()
endif()
