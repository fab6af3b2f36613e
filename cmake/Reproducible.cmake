# Builds that two machines can repeat byte for byte: no build paths in the objects (source
# locations that exception texts and assertions carry are written relative to the tree),
# and no link time stamp in the PE headers.
add_compile_options(
    $<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=>
    $<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}/=>)
add_link_options(-Wl,--no-insert-timestamp)
