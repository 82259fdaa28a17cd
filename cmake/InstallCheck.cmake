# Runs first at install time: every file to install must have been built and
# every destination folder must be writable before anything is copied, so an
# incomplete build or a read-only prefix ends with one clear line and nothing
# half-installed. VELMORA_BUILT lists the built files, VELMORA_INSTALL_DIRS the
# destinations relative to the prefix.
foreach(file ${VELMORA_BUILT})
  if(NOT EXISTS "${file}")
    # The leading blank keeps CMake from wrapping the line.
    message(FATAL_ERROR " Velmora is not completely built: ${file} is missing "
                        "(run cmake --build on the build folder first); nothing was installed.")
  endif()
endforeach()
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
    message(FATAL_ERROR " Velmora cannot be installed into ${prefix}: ${existing} is not writable "
                        "(choose a prefix you can write to, or install as root); nothing was installed.")
  endif()
endforeach()
