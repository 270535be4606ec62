# The layers of the shared libraries and of mordavex, from the bottom up. A library of
# platform/, common/ or mordavex/ links only libraries of the layers below its own (never one
# of its own layer, never one above, never one of the other programs), so the links have no
# cycle and point down; with each library's headers seen only by linking it (headers.cmake), an
# include that points up does not compile either. A new library of those folders takes its place
# here, or the configuration stops. docs/ARCHITECTURE.md draws the same map.
set(MOLVA_LAYERS
  "text kit: molva_text"
  "result codes: molva_codes molva_plot_transform"
  "drawing surface: molva_surface"
  "window kit: molva_ui"
  "shared window pieces: molva_plot_glyphs molva_document_opener"
  "mordavex files and row text: molva_structure_file molva_run_text molva_load_tables"
  "mordavex calculations: molva_solver molva_run_results molva_section_formulas molva_mordavex_wizard molva_original_view_data molva_distribution_results"
  "mordavex run, plot models and load symbols: molva_run_core molva_stress_plot_core molva_deformation_plot_core molva_load_symbols"
  "mordavex windows: molva_run_window molva_mordavex_ui molva_section_windows molva_original_view molva_deformation_plot molva_stress_plot molva_distribution_diagrams")

# molva_check_layers(): stops the configuration at a link that breaks the layers.
function(molva_check_layers)
  set(_index 0)
  foreach(_layer IN LISTS MOLVA_LAYERS)
    string(REGEX REPLACE "^([^:]*): *(.*)$" "\\1" _name "${_layer}")
    string(REGEX REPLACE "^([^:]*): *(.*)$" "\\2" _members "${_layer}")
    separate_arguments(_members)
    foreach(_library IN LISTS _members)
      if(DEFINED _layer_of_${_library})
        message(FATAL_ERROR "layers: ${_library} is placed twice")
      endif()
      set(_layer_of_${_library} ${_index})
      set(_layer_name_${_index} "${_name}")
    endforeach()
    math(EXPR _index "${_index} + 1")
  endforeach()

  set(_faults)
  molva_targets_below(${CMAKE_SOURCE_DIR} _targets)
  foreach(_target IN LISTS _targets)
    get_target_property(_type ${_target} TYPE)
    get_target_property(_dir ${_target} SOURCE_DIR)
    cmake_path(RELATIVE_PATH _dir BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE _dir)
    string(REGEX MATCH "^[^/]*" _root "${_dir}")
    if(NOT _type MATCHES "LIBRARY$" OR NOT _root MATCHES "^(platform|common|mordavex)$")
      continue()
    endif()
    if(NOT DEFINED _layer_of_${_target})
      list(APPEND _faults "${_target} (${_root}/) has no layer in cmake/layers.cmake")
      continue()
    endif()
    set(_own ${_layer_of_${_target}})
    molva_links_of(${_target} _links)
    foreach(_link IN LISTS _links)
      if(NOT _link MATCHES "^molva_" OR NOT TARGET ${_link})
        continue()
      endif()
      if(NOT DEFINED _layer_of_${_link})
        list(APPEND _faults "${_target} links ${_link}, which lies outside the layers")
      elseif(NOT _layer_of_${_link} LESS _own)
        set(_there ${_layer_of_${_link}})
        list(APPEND _faults
          "${_target} (${_layer_name_${_own}}) links ${_link} (${_layer_name_${_there}}), not below it")
      endif()
    endforeach()
  endforeach()
  if(_faults)
    list(JOIN _faults "\n  " _text)
    message(FATAL_ERROR "The libraries break their layers:\n  ${_text}")
  endif()
endfunction()
