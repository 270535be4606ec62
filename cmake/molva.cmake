# molva_test(NAME name SOURCES ... LIBS ... [SCALAR_TOO]): one test program, one CTest entry, offscreen
# Qt, run in its own temporary working folder. SCALAR_TOO adds a second entry, name_scalar, that
# runs it with the processor's vector paths turned off (MOLVA_SCALAR=1).
function(molva_test)
  cmake_parse_arguments(T "SCALAR_TOO" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${T_NAME} PRIVATE
    MOLVA_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    MOLVA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    MOLVA_BIN_DIR="${MOLVA_BIN_DIR}")
  set(_wd ${CMAKE_BINARY_DIR}/testwork/${T_NAME})
  file(MAKE_DIRECTORY ${_wd})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} WORKING_DIRECTORY ${_wd})
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
  if(T_SCALAR_TOO)
    set(_swd ${CMAKE_BINARY_DIR}/testwork/${T_NAME}_scalar)
    file(MAKE_DIRECTORY ${_swd})
    add_test(NAME ${T_NAME}_scalar COMMAND ${T_NAME} WORKING_DIRECTORY ${_swd})
    set_tests_properties(${T_NAME}_scalar PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;MOLVA_SCALAR=1")
  endif()
endfunction()

# molva_bench(NAME name SOURCES ... LIBS ...)
function(molva_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark)
  set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/benchmarks)
endfunction()

# molva_x11_test(NAME name SOURCES ... LIBS ... [OPENBOX] [SCREEN WxHxD]): a test program with its
# own main on Qt's X11 platform under xvfb-run (1600x1000x24 unless SCREEN says otherwise),
# optionally under openbox.
function(molva_x11_test)
  cmake_parse_arguments(T "OPENBOX" "NAME;SCREEN" "SOURCES;LIBS" ${ARGN})
  if(NOT T_SCREEN)
    set(T_SCREEN 1600x1000x24)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} molva_x11_driver GTest::gtest)  # tests/x11
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${T_NAME} PRIVATE MOLVA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" MOLVA_BIN_DIR="${MOLVA_BIN_DIR}")
  set(_wd ${CMAKE_BINARY_DIR}/testwork/${T_NAME})
  file(MAKE_DIRECTORY ${_wd})
  set(_cmd $<TARGET_FILE:${T_NAME}>)
  if(T_OPENBOX)
    set(_cmd ${CMAKE_SOURCE_DIR}/tests/x11/with_openbox.sh $<TARGET_FILE:${T_NAME}>)
  endif()
  add_test(NAME ${T_NAME} COMMAND xvfb-run -a -s "-screen 0 ${T_SCREEN}" ${_cmd} WORKING_DIRECTORY ${_wd})
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb;LC_ALL=C.UTF-8" RUN_SERIAL ON TIMEOUT 600)
endfunction()

# The target graph, walked by headers.cmake, layers.cmake and qt_free.cmake once every folder is
# read.

# molva_targets_below(DIR OUT): every target defined in DIR and the folders below it.
function(molva_targets_below dir out)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_sub IN LISTS _subdirs)
    molva_targets_below(${_sub} _more)
    list(APPEND _targets ${_more})
  endforeach()
  set(${out} ${_targets} PARENT_SCOPE)
endfunction()

# molva_links_of(TARGET OUT): what TARGET links, for itself and for its users, with the
# $<LINK_ONLY:...> a static library wraps its private links in for its users taken off.
function(molva_links_of target out)
  set(_links)
  foreach(_property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(_some ${target} ${_property})
    if(_some)
      list(APPEND _links ${_some})
    endif()
  endforeach()
  list(TRANSFORM _links REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1")
  list(REMOVE_DUPLICATES _links)
  set(${out} ${_links} PARENT_SCOPE)
endfunction()
