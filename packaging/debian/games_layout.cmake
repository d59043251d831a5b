# Run by CPack between staging the install and packing it: Debian keeps games in /usr/games, so
# the program moves from bin/ to games/. Its modules (../lib/mavrin) and theme (../share/mavrin)
# are found from either folder. The programs and modules, already stripped, also lose the
# compiler's notes, as Debian's own packages do.
set(prefix "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${prefix}/bin/mavrin")
  message(FATAL_ERROR "no bin/mavrin in the staged install ${prefix}")
endif()
file(MAKE_DIRECTORY "${prefix}/games")
file(RENAME "${prefix}/bin/mavrin" "${prefix}/games/mavrin")
# Anything else in bin/ would be a command of its own, with no manual page.
file(GLOB left "${prefix}/bin/*")
if(left)
  message(FATAL_ERROR "bin/ holds more than the program: ${left}")
endif()
file(REMOVE_RECURSE "${prefix}/bin")

foreach(elf "${prefix}/games/mavrin" "${prefix}/lib/mavrin/mavrin-decode" "${prefix}/lib/mavrin/libmavrin_sound.so"
            "${prefix}/lib/mavrin/libmavrin_wmf.so" "${prefix}/lib/mavrin/libmavrin_chart.so")
  execute_process(COMMAND "${CPACK_MAVRIN_STRIP}" --remove-section=.comment --remove-section=.note "${elf}"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not strip ${elf}")
  endif()
endforeach()

# lintian's fortify check looks for the checked variants of the C library's calls: the decoding
# helper is built with _FORTIFY_SOURCE like the rest, but every read and copy it makes has a
# size the compiler proves safe, so none of its calls needs a checked variant.
file(WRITE "${prefix}/share/lintian/overrides/mavrin"
     "mavrin: hardening-no-fortify-functions [usr/lib/mavrin/mavrin-decode]\n")
