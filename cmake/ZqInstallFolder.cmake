# zq_install_folder(<folder> <mode> <mode without the group>)
#
# Run at install time (install(CODE)): makes <folder> and gives it the
# administrators' group ("admin", else "sudo", as the suite's programs look
# it up) and <mode>. Where neither group exists, or it cannot be given (an
# install by a user outside it), the folder gets <mode without the group>
# instead, so a mode meant for the group never opens it to another one.
function(zq_install_folder folder mode mode_without_group)
  file(MAKE_DIRECTORY "${folder}")
  set(chosen "${mode_without_group}")
  foreach(group IN ITEMS admin sudo)
    execute_process(COMMAND getent group ${group} OUTPUT_QUIET RESULT_VARIABLE missing)
    if(missing EQUAL 0)
      execute_process(COMMAND chgrp ${group} "${folder}" RESULT_VARIABLE status)
      if(status EQUAL 0)
        set(chosen "${mode}")
      else()
        message(WARNING "${folder} keeps its group: ${group} cannot be given")
      endif()
      break()
    endif()
  endforeach()
  # After chgrp, which may clear the set-group-ID bit.
  execute_process(COMMAND chmod ${chosen} "${folder}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${folder} cannot be given the mode ${chosen}")
  endif()
endfunction()
