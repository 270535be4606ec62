# The libraries that stay without Qt: the calculation cores, the file kits and what they stand
# on. Once every folder is read, the configure stops when one of them, or anything it links,
# links Qt; a Qt link that creeps into a core would otherwise pass unseen (the cores' tests
# would simply link Qt too). A new Qt-free library goes into this list.
set(MOLVA_QT_FREE_LIBRARIES
  # what the cores stand on
  molva_text molva_codes molva_plot_transform
  # mordavex
  molva_structure_file molva_run_text molva_solver molva_run_results molva_run_core molva_mordavex_wizard
  molva_section_formulas molva_original_view_data molva_distribution_results molva_load_tables
  molva_stress_plot_core molva_deformation_plot_core
  # quenit, borlund, fenwarik
  molva_quenit_loss molva_quenit_profile_check molva_quenit_tendon_file
  molva_borlund_calc molva_borlund_plot_reader molva_borlund_window_rules
  molva_fenwarik_cable
  # the build tool that computes the manual's numbers
  molva_manual_numbers
)

# The Qt target that `target` reaches through its links, in `out` as "via -> Qt6::X"; empty when
# none.
function(_molva_qt_reached target out)
  set(_seen ${target})
  set(_todo ${target})
  set(${out} "" PARENT_SCOPE)
  while(_todo)
    list(POP_FRONT _todo _t)
    molva_links_of(${_t} _links)
    foreach(_dep IN LISTS _links)
      if(_dep MATCHES "Qt[0-9]*::")
        set(${out} "${_t} -> ${_dep}" PARENT_SCOPE)
        return()
      endif()
      if(TARGET ${_dep} AND NOT _dep IN_LIST _seen)
        list(APPEND _seen ${_dep})
        list(APPEND _todo ${_dep})
      endif()
    endforeach()
  endwhile()
endfunction()

# molva_check_qt_free(): stops the configuration where a library of the list reaches Qt.
function(molva_check_qt_free)
  foreach(_library IN LISTS MOLVA_QT_FREE_LIBRARIES)
    if(NOT TARGET ${_library})
      message(FATAL_ERROR "qt_free.cmake names ${_library}, which is no target")
    endif()
    _molva_qt_reached(${_library} _path)
    if(_path)
      message(FATAL_ERROR "${_library} must stay without Qt, but links it: ${_path}")
    endif()
  endforeach()
endfunction()
