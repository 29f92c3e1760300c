# Installs the build into a fresh prefix and checks that every file lands in its XDG place and
# that the installed command line tells the version given to project().
set (prefix ${BUILD_DIR}/install-check)
file (REMOVE_RECURSE ${prefix})

execute_process (COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                 RESULT_VARIABLE status OUTPUT_QUIET)
if (NOT status EQUAL 0)
    message (FATAL_ERROR "cmake --install failed: ${status}")
endif ()

foreach (file bin/vantrell-app bin/vantrell share/applications/${APP_ID}.desktop
              share/metainfo/${APP_ID}.metainfo.xml share/icons/hicolor/scalable/apps/${APP_ID}.svg)
    if (NOT EXISTS ${prefix}/${file})
        message (FATAL_ERROR "not installed: ${file}")
    endif ()
endforeach ()

execute_process (COMMAND ${prefix}/bin/vantrell --version OUTPUT_VARIABLE printed RESULT_VARIABLE status)
if (NOT status EQUAL 0 OR NOT printed STREQUAL "vantrell ${VERSION}\n")
    message (FATAL_ERROR "vantrell --version: \"${printed}\" (exit ${status}), expected \"vantrell ${VERSION}\"")
endif ()

file (REMOVE_RECURSE ${prefix})
