# The two binaries a package carries are shipped small: unused code and data are left out
# at link time, and the file in bin/ is stripped. Its symbols are kept beside the build in
# symbols/<file>.debug (linked to the binary by a debug link), so that an address from a
# crash report can still be read:
#     i686-w64-mingw32-addr2line -f -C -e build/symbols/LEXINST.EXE.debug 0x4012a0
# Tests copy and run the stripped files from bin/: what ships is what is tested.

# Every function and data object in a section of its own, so that the linker can drop
# what nothing reaches, and line tables for the symbol files. Neither changes the code, so
# the libraries are built once for the shipped binaries and their tests alike.
add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-ffunction-sections>
                    $<$<COMPILE_LANGUAGE:C,CXX>:-fdata-sections>
                    $<$<COMPILE_LANGUAGE:C,CXX>:-g1>)

# The shipped code (the libraries, the two binaries and the stand-ins) is optimised for
# size: the installer's time goes to the files, the registry and the libraries it loads,
# not to its own code (make bench shows it). The top-level list adds this option around
# those folders only; the tests link exactly the library code that ships, while their own
# sources keep the build type's flags.
set(VELM_SIZE_OPTIONS $<$<COMPILE_LANGUAGE:C,CXX>:-Os>)

set(VELM_SYMBOLS_DIR ${CMAKE_BINARY_DIR}/symbols)
file(MAKE_DIRECTORY ${VELM_SYMBOLS_DIR})

# velm_shipped_binary(<target>): link the target without unreachable sections and strip
# the file after each link, keeping its symbols in symbols/.
function(velm_shipped_binary target)
    target_link_options(${target} PRIVATE -Wl,--gc-sections)
    set(symbols ${VELM_SYMBOLS_DIR}/$<TARGET_FILE_NAME:${target}>.debug)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> ${symbols}
        COMMAND ${CMAKE_STRIP} --strip-all $<TARGET_FILE:${target}>
        COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=${symbols} $<TARGET_FILE:${target}>
        COMMENT "Stripping ${target}, its symbols kept in symbols/"
        VERBATIM)
endfunction()
