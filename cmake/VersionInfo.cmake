# oskal_add_version_info(target description)
# Gives a Windows executable its version resource, the properties Explorer
# shows, from the project's version: one resource script per executable, as
# the description and the file name differ. Nothing on other systems.
function(oskal_add_version_info target description)
    if(NOT WIN32)
        return()
    endif()
    set(OSKAL_FILE_DESCRIPTION "${description}")
    set(OSKAL_ORIGINAL_FILENAME "${target}.exe")
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc)
    configure_file(${PROJECT_SOURCE_DIR}/resources/VersionInfo.rc.in ${script} @ONLY)
    target_sources(${target} PRIVATE ${script})
endfunction()
