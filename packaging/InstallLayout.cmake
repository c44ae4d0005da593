# Where `cmake --install` puts Korven (paths under the install prefix):
#   bin/                  korven and korven-plot, and the link korvenw into
#                         the program folder
#   libexec/korven/       the program folder: korvenw with the engine library
#                         korvencalc.so, which it loads from its own folder for
#                         every run
#   share/korven/         the example projects (and the verification examples)
#   share/doc/korven/     the user documentation
#   share/man/man1/       the manual pages
# On Linux a program's own folder is that of its resolved executable
# (/proc/self/exe), so korvenw started through bin/korvenw still finds the
# engine beside it in libexec/korven/. (A private folder under lib/ would do
# as well, but CPack then gives the package ldconfig maintainer scripts, and
# a package with a postrm script stays half-installed after apt remove.)
include(GNUInstallDirs)

if(WIN32)
  set(KORVEN_INSTALL_PROGRAMDIR ${CMAKE_INSTALL_BINDIR})
else()
  set(KORVEN_INSTALL_PROGRAMDIR ${CMAKE_INSTALL_LIBEXECDIR}/korven)
endif()

# Installs the link bin/NAME -> ../libexec/korven/NAME for a program installed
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
