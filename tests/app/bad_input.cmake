# Bad input from outside gives a clear message and a documented exit code, never a crash or a hang:
# flags, the data folder, and broken or hostile assets (checked by --validate-assets and in play).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# Runs the binary; fails unless it exits with `code` and its output contains `needle`.
function(expect code needle)
  execute_process(COMMAND ${BIN} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT rc STREQUAL "${code}")
    message(FATAL_ERROR "spinwood ${ARGN}: exit '${rc}', expected ${code}\n${out}${err}")
  endif()
  string(FIND "${out}${err}" "${needle}" pos)
  if(pos EQUAL -1)
    message(FATAL_ERROR "spinwood ${ARGN}: no '${needle}' in:\n${out}${err}")
  endif()
endfunction()

if(PART STREQUAL "flags")
# Flags: times that never end, an unknown bot, a data folder that cannot hold saves.
foreach(s nan inf 1e400 -1)
  expect(2 "bad seconds: ${s}" --headless --seconds ${s} --data-dir ${WORK}/data)
endforeach()
expect(2 "Unknown bot \"nope\"" --headless --frames 5 --bot nope --data-dir ${WORK}/data)
file(WRITE ${WORK}/plainfile "x")
expect(2 "cannot keep saves in ${WORK}/plainfile" --headless --frames 5 --data-dir ${WORK}/plainfile)
expect(2 "cannot keep saves in ${WORK}/plainfile/sub" --headless --frames 5 --data-dir ${WORK}/plainfile/sub)
expect(2 "bad stage: 2147483647 (1 to 10000)" --headless --frames 5 --start-stage 2147483647 --data-dir ${WORK}/data)

return()
endif()

# Assets: a copy, with four targets broken in different ways, then without its scene table.
set(A ${WORK}/assets)
file(COPY ${SRC}/ DESTINATION ${A})
string(REPEAT "[" 300000 open)
string(REPEAT "]" 300000 close)
set(shapes "{}" "5" "[]" "${open}${close}")
set(n 1)
foreach(shape IN LISTS shapes)
  file(WRITE ${A}/Circles/Circle_0${n}.json "${shape}")
  math(EXPR n "${n} + 1")
endforeach()
execute_process(COMMAND ${BIN} --validate-assets --assets ${A} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
foreach(needle "Circles/Circle_01.json: the root object has no Circle component"
               "Circles/Circle_02.json: expected an object template"
               "Circles/Circle_03.json: expected an object template"
               "Circles/Circle_04.json: nested more than 100 levels deep")
  string(FIND "${err}" "${needle}" pos)
  if(NOT rc EQUAL 1 OR pos EQUAL -1)
    message(FATAL_ERROR "--validate-assets: exit ${rc}, expected 1 and '${needle}':\n${out}${err}")
  endif()
endforeach()
# In play a target that cannot be read, or has no Circle, is named and another stands in.
expect(0 "Target \"Circles/Circle_01\" has no Circle to play; placing \"Circles/Circle_05\" instead"
       --headless --assets ${A} --scene GameScene --frames 30 --data-dir ${WORK}/data)
expect(0 "Circles/Circle_04.json: nested more than 100 levels deep"
       --headless --assets ${A} --scene GameScene --frames 30 --data-dir ${WORK}/data)

# Without the scene table the game cannot start, and the check counts the problem it prints.
file(COPY ${SRC}/Circles/ DESTINATION ${A}/Circles)
file(REMOVE ${A}/Scenes/index.json)
expect(1 "1 problem" --validate-assets --assets ${A})
expect(2 "Scenes/index" --headless --frames 5 --assets ${A} --data-dir ${WORK}/data)
