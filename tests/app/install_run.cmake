# Installs the build into a fresh prefix and starts the installed binary headless from another
# folder: it must find its own assets, draw a frame and say its version.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/elsewhere)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed (${rc})\n${out}${err}")
endif()
set(prefix ${WORK}/prefix)
foreach(f bin/spinwood share/spinwood/assets/Scenes/index.json share/applications/spinwood.desktop
          share/icons/hicolor/16x16/apps/spinwood.png share/icons/hicolor/48x48/apps/spinwood.png
          share/icons/hicolor/256x256/apps/spinwood.png share/icons/hicolor/512x512/apps/spinwood.png)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND ${VALIDATE} ${prefix}/share/applications/spinwood.desktop
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the desktop entry does not validate\n${out}${err}")
  endif()
endif()

execute_process(COMMAND ${prefix}/bin/spinwood --version OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "spinwood ${VERSION}\n")
  message(FATAL_ERROR "--version said '${out}' (${rc}), expected 'spinwood ${VERSION}'")
endif()

execute_process(COMMAND ${prefix}/bin/spinwood --headless --frames 120 --seed 3 --data-dir ${WORK}/data
                        --dump ${WORK}/d.json --screenshot ${WORK}/shot.png
                WORKING_DIRECTORY ${WORK}/elsewhere
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed binary exited with ${rc}\n${out}${err}")
endif()
string(FIND "${err}" "assets: ${prefix}/share/spinwood/assets" at)
if(at LESS 0)
  message(FATAL_ERROR "the installed binary did not read its installed assets\n${err}")
endif()
file(READ ${WORK}/d.json dump)
string(JSON scene GET "${dump}" scene)
if(scene STREQUAL "")
  message(FATAL_ERROR "no scene in the dump")
endif()
if(NOT EXISTS ${WORK}/shot.png)
  message(FATAL_ERROR "no screenshot")
endif()
