# A bot's run recorded with --record replays headless with --script and the recorded seed to the
# same report: stages, score, apples, bosses, clashes, runs, frames and the way it ended. With
# WINDOW set (a virtual X server), the recording is made in the window from a scripted player.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_game out_var)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "exit ${rc}: ${ARGN}\n${out}${err}")
  endif()
endfunction()

function(same_report name a b)
  file(READ ${a} ra)
  file(READ ${b} rb)
  foreach(key seed frames gameTime stageReached score apples bossesBeaten clashes runs endedInClash)
    string(JSON va GET "${ra}" ${key})
    string(JSON vb GET "${rb}" ${key})
    if(NOT va STREQUAL vb)
      message(FATAL_ERROR "${name}: ${key} was ${va} when recorded, ${vb} in the replay\n${ra}\n${rb}")
    endif()
  endforeach()
endfunction()

# name, seed, seconds, what drives the recorded run, then the least the report must show.
function(round_trip name seed seconds driver min_key min_value)
  set(dir ${WORK}/${name})
  if(driver STREQUAL "window")
    run_game(rec ${XVFB} -a -s "-screen 0 1280x1024x24" ${BIN} --scene GameScene --script ${PLAYER} --seed ${seed}
             --seconds ${seconds} --record ${dir}/rec.jsonl --report ${dir}/a.json --data-dir ${dir}/d1)
  else()
    run_game(rec ${BIN} --headless --scene GameScene --bot ${driver} --seed ${seed} --seconds ${seconds}
             --record ${dir}/rec.jsonl --report ${dir}/a.json --data-dir ${dir}/d1)
  endif()
  file(STRINGS ${dir}/rec.jsonl header LIMIT_COUNT 3)
  string(FIND "${header}" "--script ${dir}/rec.jsonl --seed ${seed}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${name}: the header does not give the replay command with the seed:\n${header}")
  endif()
  run_game(play ${BIN} --headless --scene GameScene --script ${dir}/rec.jsonl --seed ${seed} --seconds ${seconds}
           --report ${dir}/b.json --data-dir ${dir}/d2)
  same_report(${name} ${dir}/a.json ${dir}/b.json)
  file(READ ${dir}/a.json ra)
  string(JSON v GET "${ra}" ${min_key})
  if(v LESS ${min_value})
    message(FATAL_ERROR "${name}: the recorded run shows ${min_key} ${v}, expected at least ${min_value}\n${ra}")
  endif()
endfunction()

# The smart bot clears stages and a boss; the random one clashes, and the game starts again.
round_trip(smart 3 70 smart bossesBeaten 1)
round_trip(random 9 25 random clashes 2)
if(XVFB)
  round_trip(window 5 6 window score 3)
endif()
