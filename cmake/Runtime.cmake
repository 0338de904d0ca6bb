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

# The engine's font, copied from the installed package (fonts-open-sans).
set(VELK_ENGINE_FONT /usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf)
set(VELK_ENGINE_FONT_COPY "${VELK_RUNTIME_DIR}/assets/engine basics/OpenSans-Regular.ttf")
add_custom_command(OUTPUT ${VELK_ENGINE_FONT_COPY}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VELK_ENGINE_FONT} ${VELK_ENGINE_FONT_COPY}
    DEPENDS ${VELK_ENGINE_FONT}
    COMMENT "Copying the engine's font"
    VERBATIM)
add_custom_target(velk_engine_font DEPENDS ${VELK_ENGINE_FONT_COPY})
add_dependencies(runtime_assets velk_engine_font)
