# The removal dialog and the road's dialog branch, part of the removal library.
target_sources(lexinst_removal PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/removal_dialog_road.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vmlsunst_dlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/record_sort.cpp
    ${CMAKE_CURRENT_LIST_DIR}/removal_messages.cpp)
