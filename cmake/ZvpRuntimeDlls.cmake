# Windows looks for a program's DLLs in the program's own folder first, so
# every executable that links a DLL of ours gets a copy beside it before it is
# built: the program, its tests and the package all run the very DLLs they
# were linked against, and no PATH or system folder is involved.

# zvp_executables_under(DIR OUT): the executable targets of DIR and of every
# folder added below it.
function(zvp_executables_under dir out)
    set(found)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            list(APPEND found ${target})
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        zvp_executables_under(${subdir} below)
        list(APPEND found ${below})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# Run once all folders are configured (the executables exist by then). A
# post-build step can only be attached in the folder that made the target, so
# one target copies for all of them and each executable depends on it.
function(zvp_copy_runtime_dlls)
    zvp_executables_under(${CMAKE_SOURCE_DIR} executables)
    add_custom_target(zvp_runtime_dlls)
    foreach(exe IN LISTS executables)
        set(dlls "$<TARGET_RUNTIME_DLLS:${exe}>")
        set(copy "${CMAKE_COMMAND};-E;copy_if_different;${dlls};$<TARGET_FILE_DIR:${exe}>")
        add_custom_command(TARGET zvp_runtime_dlls POST_BUILD
            COMMAND "$<IF:$<BOOL:${dlls}>,${copy},${CMAKE_COMMAND};-E;true>"
            COMMAND_EXPAND_LISTS
            VERBATIM)
        add_dependencies(${exe} zvp_runtime_dlls)
    endforeach()
endfunction()
