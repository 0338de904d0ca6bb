# Stages the run-time folder: the hand-written files under assets/ are copied as
# they are; generators (tools/) and font copies add their outputs through
# add_dependencies(runtime_assets <target>).
file(GLOB_RECURSE VELK_ASSET_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set(VELK_STAGED_ASSETS)
foreach(src ${VELK_ASSET_SOURCES})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
    set(dst ${VELK_RUNTIME_DIR}/${rel})
    add_custom_command(OUTPUT ${dst}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst}
        DEPENDS ${src} VERBATIM)
    list(APPEND VELK_STAGED_ASSETS ${dst})
endforeach()
add_custom_target(runtime_assets ALL DEPENDS ${VELK_STAGED_ASSETS})
file(MAKE_DIRECTORY ${VELK_RUNTIME_DIR}/data)

# velk_stage_font(<target> <installed font> <path under the run-time folder>)
# Copies a font from an installed Debian package into the run-time folder.
function(velk_stage_font target source destination)
    set(copy "${VELK_RUNTIME_DIR}/${destination}")
    add_custom_command(OUTPUT ${copy}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${copy}
        DEPENDS ${source}
        COMMENT "Copying ${destination}"
        VERBATIM)
    add_custom_target(${target} DEPENDS ${copy})
    add_dependencies(runtime_assets ${target})
endfunction()

# The engine's font (fonts-open-sans), the substitute of every font asset.
velk_stage_font(velk_engine_font /usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf
    "assets/engine basics/OpenSans-Regular.ttf")
# The content's typewriter face "COURIER" (fonts-liberation2, metric-compatible with Courier).
velk_stage_font(velk_courier_font /usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf
    "assets/fonts/LiberationMono-Regular.ttf")
