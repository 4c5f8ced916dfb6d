# The installed copy: `cmake --install build [--prefix <folder>] [--strip]`, or
# the Debian package `cpack -G DEB` makes in build/ from the same rules.
#
#   <prefix>/lib/quarv/         the program folder: the four programs, the
#                               schema tool and what they read beside
#                               themselves (Schemas, Relatorios,
#                               RelatoriosVovozez, Report, the paper notes'
#                               Layouts, the NFS-e city names); nobody
#                               writes there
#   <prefix>/bin/               a link to each program and to the schema tool
#   <prefix>/share/applications one desktop entry a program
#
# Each program makes on its first start for a user what it needs (its
# settings, the user's database, the point of sale's and the ore intake's
# own files), in that user's folders.
include(GNUInstallDirs)
set(QUARV_PASTA_INSTALADA "${CMAKE_INSTALL_LIBDIR}/quarv")

set(quarv_instalados)
foreach(programa QUARVERP PDVQUARV VOVOZEZ ARQUIVEX quarv-schema)
  if(TARGET ${programa})
    list(APPEND quarv_instalados ${programa})
  endif()
endforeach()
install(TARGETS ${quarv_instalados} RUNTIME DESTINATION ${QUARV_PASTA_INSTALADA})
foreach(pasta Schemas Relatorios RelatoriosVovozez Report Layouts)
  install(DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${pasta} DESTINATION ${QUARV_PASTA_INSTALADA}
          PATTERN ".copiados" EXCLUDE)
endforeach()
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/CidadesISSGoiania.txt DESTINATION ${QUARV_PASTA_INSTALADA})

# The links and the desktop entries name the folder the install goes to,
# known only when it runs (the prefix given to cmake --install, or the
# package's); DESTDIR stages it, as CPack does.
set(quarv_entrada_QUARVERP "QUARV Gestão Empresarial|Vendas, compras, estoque, financeiro e documentos fiscais|Office,Finance")
set(quarv_entrada_PDVQUARV "PDV QUARV|Ponto de venda com NFC-e, TEF e PIX|Office,Finance")
set(quarv_entrada_VOVOZEZ "QUARV Minério|Entrada, análise, faturamento e embarque de minério|Office")
set(quarv_entrada_ARQUIVEX "QUARV Cópias de Segurança|Cópias de segurança dos bancos de dados|Utility,Archiving")
install(CODE "
  set(pasta \"\${CMAKE_INSTALL_PREFIX}/${QUARV_PASTA_INSTALADA}\")
  set(raiz \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  file(MAKE_DIRECTORY \"\${raiz}/${CMAKE_INSTALL_BINDIR}\" \"\${raiz}/${CMAKE_INSTALL_DATADIR}/applications\")
  file(RELATIVE_PATH relativo \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\" \"\${pasta}\")
  foreach(programa ${quarv_instalados})
    message(STATUS \"Installing: \${raiz}/${CMAKE_INSTALL_BINDIR}/\${programa} -> \${relativo}/\${programa}\")
    file(CREATE_LINK \"\${relativo}/\${programa}\" \"\${raiz}/${CMAKE_INSTALL_BINDIR}/\${programa}\" SYMBOLIC)
  endforeach()
")
# The maker's machine-wide folder (the programs' machine-wide settings and
# the installation's credential key): /etc/xdg for a prefix of /usr or
# /usr/local, else <prefix>/etc/xdg (which the programs find beside them, or
# through XDG_CONFIG_DIRS).
# Installed as root it belongs to the group of the programs' users, "quarv"
# (QUARV_GRUPO in the environment names another), made when missing:
# set-group-ID and written by the group, so that a key or a setting a user's
# program makes there is the group's, with the engine's lock folder of the
# group's accounts ("travas"). The package's postinst does the same; a staged
# install (DESTDIR) leaves it to that.
install(CODE "
  if(NOT \"\$ENV{DESTDIR}\" STREQUAL \"\")
    return()
  endif()
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\" OR CMAKE_INSTALL_PREFIX STREQUAL \"/usr/local\")
    set(xdg /etc/xdg)
    set(sistema ON)
  else()
    set(xdg \"\${CMAKE_INSTALL_PREFIX}/etc/xdg\")
    set(sistema OFF)
  endif()
  execute_process(COMMAND \"${CMAKE_CURRENT_SOURCE_DIR}/pasta-maquina.sh\" \"\${xdg}/Teralim Rudaziza\" \"\${sistema}\"
                  RESULT_VARIABLE r)
  if(NOT r EQUAL 0)
    message(FATAL_ERROR \"the machine-wide folder \${xdg}/Teralim Rudaziza could not be made\")
  endif()
")
foreach(programa IN LISTS quarv_instalados)
  if(NOT DEFINED quarv_entrada_${programa})
    continue()
  endif()
  string(REPLACE "|" ";" campos "${quarv_entrada_${programa}}")
  list(GET campos 0 nome)
  list(GET campos 1 comentario)
  list(GET campos 2 categorias)
  string(REPLACE "," ";" categorias "${categorias};")
  string(TOLOWER "${programa}" arquivo)
  install(CODE "
    set(destino \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/${arquivo}.desktop\")
    message(STATUS \"Installing: \${destino}\")
    file(WRITE \"\${destino}\" \"[Desktop Entry]\nType=Application\nName=${nome}\nComment=${comentario}\nExec=\${CMAKE_INSTALL_PREFIX}/${QUARV_PASTA_INSTALADA}/${programa}\nTerminal=false\nCategories=${categorias}\n\")
  ")
endforeach()

# The Debian package (cpack -G DEB in build/): what the programs load besides
# the libraries they link (found by dpkg-shlibdeps): the embedded database
# engine and the fonts the windows and printouts are drawn in.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarv)
set(CPACK_PACKAGE_VENDOR "Teralim Rudaziza")
set(CPACK_PACKAGE_CONTACT "Teralim Rudaziza")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Gestão empresarial, ponto de venda, entrada de minério e cópias de segurança")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "firebird3.0-server-core, fonts-dejavu-core, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The machine-wide folder with the programs' users' group, made at the
# package's install (the same script as cmake --install's).
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/pasta-maquina.sh ${CMAKE_CURRENT_BINARY_DIR}/debian/postinst COPYONLY)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_BINARY_DIR}/debian/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
