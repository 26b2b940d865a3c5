# Script and dump round trip on the Showcase scene: a first dump places the vibration switch, a
# script taps that screen point and clicks the sound switch by path, and the second dump shows both
# switches flipped and their knobs moved.
include(${CMAKE_CURRENT_LIST_DIR}/dump_lookup.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(sound "UIShowcase/Card/Switches/Sound/Switch")
set(vibration "UIShowcase/Card/Switches/Vibration/Switch")

run_game(0 --scene Showcase --frames 30 --dump ${WORK}/before.json --data-dir ${WORK}/data-before)
file(READ ${WORK}/before.json before)
expect_field("${before}" "${sound}" isOn ON)
expect_field("${before}" "${vibration}" isOn OFF)
# The overlay canvas' world units are design pixels around the screen's centre (360, 640).
dump_field("${before}" "${vibration}" position place)
string(JSON x GET "${place}" 0)
string(JSON y GET "${place}" 1)
# Whole pixels are close enough for a tap, and all that math() takes.
string(REGEX REPLACE "\\..*" "" x "${x}")
string(REGEX REPLACE "\\..*" "" y "${y}")
math(EXPR sx "360 + ${x}")
math(EXPR sy "640 + ${y}")

file(WRITE ${WORK}/flip.jsonl "{\"at\": 0.2, \"tap\": [${sx}, ${sy}]}\n{\"after\": 0.2, \"click\": \"${sound}\"}\n")
run_game(0 --scene Showcase --frames 60 --script ${WORK}/flip.jsonl --dump ${WORK}/after.json --data-dir ${WORK}/data-after)
file(READ ${WORK}/after.json after)
expect_field("${after}" "${sound}" isOn OFF)
expect_field("${after}" "${vibration}" isOn ON)
foreach(switch ${sound} ${vibration})
  dump_field("${before}" "${switch}/Knob" position was)
  dump_field("${after}" "${switch}/Knob" position now)
  if(was STREQUAL now)
    message(FATAL_ERROR "the knob of ${switch} stayed at ${now}")
  endif()
endforeach()

# A click that finds no control fails the headless run, after the dump.
file(WRITE ${WORK}/missing.json "[{\"at\": 0.1, \"click\": \"UIShowcase/NoSuchButton\"}]")
run_game(1 --scene Showcase --frames 20 --script ${WORK}/missing.json --dump ${WORK}/missing.out --data-dir ${WORK}/data-missing)
if(NOT EXISTS ${WORK}/missing.out OR NOT run_output MATCHES "step 1: cannot click \"UIShowcase/NoSuchButton\"")
  message(FATAL_ERROR "no dump or no message for the failed click:\n${run_output}")
endif()
