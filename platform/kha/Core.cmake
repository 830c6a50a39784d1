target_sources(kha PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Placeholder.cpp)
