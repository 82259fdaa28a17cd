# Runs first at install time: every destination folder must be writable before
# anything is copied, so a read-only prefix ends with one clear line and
# nothing half-installed. VELMORA_INSTALL_DIRS holds the destinations relative
# to the prefix.
set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
string(RANDOM LENGTH 10 tag)
foreach(dir ${VELMORA_INSTALL_DIRS})
  set(existing "${prefix}/${dir}")
  while(NOT EXISTS "${existing}")
    get_filename_component(parent "${existing}" DIRECTORY)
    if(parent STREQUAL existing)
      break()
    endif()
    set(existing "${parent}")
  endwhile()
  # Writable means a folder can be made there: true also for root, unlike a permission test.
  set(probe "${existing}/.velmora-install-check-${tag}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E make_directory "${probe}"
                  RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
  if(NOT failed AND IS_DIRECTORY "${probe}")
    file(REMOVE_RECURSE "${probe}")
  else()
    # The leading blank keeps CMake from wrapping the line.
    message(FATAL_ERROR " Velmora cannot be installed into ${prefix}: ${existing} is not writable "
                        "(choose a prefix you can write to, or install as root); nothing was installed.")
  endif()
endforeach()
