# Where `cmake --install` puts Korven (paths under the install prefix):
#   bin/                  korven, and links to the programs of the program folder
#   lib/korven/           the program folder: korvenw (and the other Qt programs)
#                         with the engine library korvencalc.so, which korvenw
#                         loads from its own folder for every run
#   share/korven/         the example projects (and the verification examples)
#   share/doc/korven/     the user documentation
#   share/man/man1/       the manual pages
# On Linux a program's own folder is that of its resolved executable
# (/proc/self/exe), so korvenw started through bin/korvenw still finds the
# engine beside it in lib/korven/.
include(GNUInstallDirs)

if(WIN32)
  set(KORVEN_INSTALL_PROGRAMDIR ${CMAKE_INSTALL_BINDIR})
else()
  set(KORVEN_INSTALL_PROGRAMDIR lib/korven)
endif()

# Installs the link bin/NAME -> ../lib/korven/NAME for a program installed
# into the program folder (on Windows the program folder is bin/ itself).
function(korven_install_program_link name)
  if(WIN32)
    return()
  endif()
  file(RELATIVE_PATH target /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${KORVEN_INSTALL_PROGRAMDIR}/${name})
  set(folder ${CMAKE_BINARY_DIR}/program-links)
  file(MAKE_DIRECTORY ${folder})
  file(CREATE_LINK ${target} ${folder}/${name} SYMBOLIC)
  install(FILES ${folder}/${name} DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
