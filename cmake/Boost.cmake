# Boost is used header-only. The cross compiler sees a build-tree folder that holds
# only the boost directory, never the host's whole /usr/include.
set(VELM_BOOST_ROOT /usr/include/boost CACHE PATH "Boost header folder of the host")
if(NOT EXISTS ${VELM_BOOST_ROOT}/version.hpp)
    message(FATAL_ERROR "Boost headers not found at ${VELM_BOOST_ROOT}; run scripts/bootstrap.sh")
endif()
set(VELM_BOOST_INCLUDE ${CMAKE_BINARY_DIR}/boost-include)
file(MAKE_DIRECTORY ${VELM_BOOST_INCLUDE})
file(CREATE_LINK ${VELM_BOOST_ROOT} ${VELM_BOOST_INCLUDE}/boost SYMBOLIC)

add_library(velm_boost INTERFACE)
target_include_directories(velm_boost SYSTEM INTERFACE ${VELM_BOOST_INCLUDE})
target_compile_definitions(velm_boost INTERFACE BOOST_ALL_NO_LIB)
