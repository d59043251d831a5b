# Copies the files a program folder starts with (FROM) into the program folder (TO), each
# only when nothing is at its place yet: a player's own settings and sounds are never replaced.
#   cmake -DFROM=<assets/programfolder> -DTO=<folder of the executable> -P lay_out_program_folder.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT IS_DIRECTORY "${FROM}" OR "${TO}" STREQUAL "")
  message(FATAL_ERROR "usage: cmake -DFROM=<folder> -DTO=<folder> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${FROM}" "${FROM}/*")
list(SORT files)
foreach(name IN LISTS files)
  # Version-control files stay behind.
  if(name MATCHES "(^|/)\\.")
    continue()
  endif()
  set(target "${TO}/${name}")
  # A link, a file or a folder of that name: whatever the player put there stays.
  if(EXISTS "${target}" OR IS_SYMLINK "${target}")
    continue()
  endif()
  get_filename_component(folder "${target}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${FROM}/${name}" "${target}")
  message(STATUS "Program folder: ${name}")
endforeach()
