# Tests are Windows executables run under Wine with the build tree's own prefix.
# The prefix is created afresh by the fixture test "wine_prefix" and its wineserver is
# stopped by "wine_shutdown" at the end of the run.
set(VELM_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(VELM_WINE_RUN ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh)

# velm_add_wine_test(NAME <test> TARGET <exe target> [ARGS ...] [LOCKS ...] [TIMEOUT s])
# LOCKS names the shared state a test touches (for example "orvane_registry"), so that
# CTest never runs two tests on the same registry keys or folders at once.
function(velm_add_wine_test)
    cmake_parse_arguments(T "" "NAME;TARGET;TIMEOUT" "ARGS;LOCKS" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 600)
    endif()
    add_test(NAME ${T_NAME} COMMAND ${VELM_WINE_RUN} $<TARGET_FILE:${T_TARGET}> ${T_ARGS})
    set_tests_properties(${T_NAME} PROPERTIES
        ENVIRONMENT "WINEPREFIX=${VELM_WINEPREFIX}"
        FIXTURES_REQUIRED wine
        TIMEOUT ${T_TIMEOUT})
    if(T_LOCKS)
        set_tests_properties(${T_NAME} PROPERTIES RESOURCE_LOCK "${T_LOCKS}")
    endif()
endfunction()
