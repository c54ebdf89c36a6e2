# Each layer is one static library made of every source in its folder tree, so that a new concept
# is a new pair of files and nothing else. EXCLUDE names sources (relative to the folder) that are
# built apart, such as program entries.
function(hp_add_layer name)
    cmake_parse_arguments(ARG "" "" "DEPENDS;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(excluded ${ARG_EXCLUDE})
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
    endif()
endfunction()

# A program of the device: built into the device root under its device name.
function(hp_add_device_program target device_name folder)
    add_executable(${target} ${ARGN})
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${device_name}
                          RUNTIME_OUTPUT_DIRECTORY ${folder})
    set_property(GLOBAL APPEND PROPERTY HP_DEVICE_MAKERS ${target})
endfunction()
