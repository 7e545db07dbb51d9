# Every source folder is one static library made of the files it holds, so adding a
# file never means editing a list.
function(tarvo_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  # An executable's entry point lives beside its library as main.cpp.
  list(FILTER _sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT _sources)
    # A folder whose pieces are still to come still yields a library others can link.
    set(_empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${_empty} "namespace { [[maybe_unused]] int unused; }\n")
    set(_sources ${_empty})
  endif()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# One QtTest executable per tst_*.cpp file in the calling folder, registered with ctest.
function(tarvo_qtests label)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  file(GLOB _support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp
                                       ${CMAKE_CURRENT_SOURCE_DIR}/support/*.h)
  # Shared helpers are built once for the folder, not once per test.
  set(_support_lib)
  if(_support)
    set(_support_lib ${label}_support)
    add_library(${_support_lib} STATIC ${_support})
    target_link_libraries(${_support_lib} PUBLIC Qt6::Test ${ARG_LIBS})
    target_include_directories(${_support_lib} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(${_support_lib} PUBLIC
        TARVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TARVO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  endif()
  foreach(_file ${_tests})
    get_filename_component(_name ${_file} NAME_WE)
    set(_target ${label}_${_name})
    add_executable(${_target} ${_file})
    target_link_libraries(${_target} PRIVATE ${_support_lib} Qt6::Test ${ARG_LIBS})
    target_include_directories(${_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(${_target} PRIVATE
        TARVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TARVO_BINARY_DIR="${PROJECT_BINARY_DIR}")
    add_test(NAME ${_target} COMMAND ${_target})
    set_tests_properties(${_target} PROPERTIES LABELS ${label} TIMEOUT ${ARG_TIMEOUT})
  endforeach()
endfunction()
