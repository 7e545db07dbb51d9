# Every source folder is one static library made of the files it holds, so adding a
# file never means editing a list. Parts that need less than the rest of their folder (no web
# engine, no display) live in a subfolder that is a library of its own (core/, base/). RECURSE takes
# the subfolders' files too, for a folder that only groups its files by family.
function(tarvo_library name)
  cmake_parse_arguments(ARG "RECURSE" "" "LIBS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  else()
    file(GLOB _sources CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  # An executable's entry point lives beside its library as main.cpp.
  list(FILTER _sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT _sources)
    # A folder without sources still yields a library others can link.
    set(_empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${_empty} "namespace { [[maybe_unused]] int unused; }\n")
    set(_sources ${_empty})
  endif()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# The shared helpers of a test folder (its support/ files), built once as ${label}_support; a test
# includes them as "support/<file>.h".
function(tarvo_test_support label)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB _support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp
                                       ${CMAKE_CURRENT_SOURCE_DIR}/support/*.h)
  add_library(${label}_support STATIC ${_support})
  target_link_libraries(${label}_support PUBLIC Qt6::Test ${ARG_LIBS})
  target_include_directories(${label}_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${label}_support PUBLIC
      TARVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TARVO_BINARY_DIR="${PROJECT_BINARY_DIR}")
endfunction()

# One QtTest executable from name.cpp, registered with ctest under the label. LIBS names exactly
# the libraries the test exercises (and the support library it uses), nothing more.
function(tarvo_qtest label name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(_target ${label}_${name})
  add_executable(${_target} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  target_link_libraries(${_target} PRIVATE Qt6::Test ${ARG_LIBS})
  target_include_directories(${_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${_target} PRIVATE
      TARVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TARVO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${_target} COMMAND ${_target})
  set_tests_properties(${_target} PROPERTIES LABELS ${label} TIMEOUT ${ARG_TIMEOUT})
endfunction()

# A tst_*.cpp that no tarvo_qtest call names would never run: refuse to configure instead.
function(tarvo_require_registered_tests label)
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(_file ${_tests})
    get_filename_component(_name ${_file} NAME_WE)
    if(NOT TARGET ${label}_${_name})
      message(FATAL_ERROR "${_file} is not registered: add tarvo_qtest(${label} ${_name} LIBS ...)")
    endif()
  endforeach()
endfunction()
