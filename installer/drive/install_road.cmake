# The install road and the install request build it starts with, over the installation
# drive. Included by installer/CMakeLists.txt.
add_library(lexinst_road STATIC
    ${CMAKE_CURRENT_LIST_DIR}/request_build.cpp
    ${CMAKE_CURRENT_LIST_DIR}/apply_items.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dictionary_pass.cpp
    ${CMAKE_CURRENT_LIST_DIR}/newer_version_checks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/install_road.cpp)
target_include_directories(lexinst_road PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(lexinst_road PUBLIC lexinst_drive lexinst_setup lexinst_app PRIVATE shell32)
