# quarv_library(<name> [PUBLIC_DEPS <targets>...] [DEPS <targets>...]
#               [PUBLIC_LIBS <libs>...] [PRIVATE_LIBS <libs>...] [TEST_LIBS <libs>...])
#
# One static library per folder, named quarv_<name>, made of every *.cpp of the
# folder except the *_test.cpp files; those form the folder's one test program,
# quarv_<name>_test, registered with CTest. Headers are included as
# "<folder>/<Unit>.h" from the source root.
#
# With QUARV_UNITY (on by default), outside the folders of QUARV_SEM_LOTES, the
# sources of the library, and those of its test program, are compiled in
# batches, each batch one translation unit of at most QUARV_UNITY_KB of source
# and QUARV_UNITY_BATCH sources (see quarv_lotes): names local to a source
# file (anonymous namespaces, static functions, file-local fixtures and types)
# must be unique in the folder, and each source includes what it uses (a
# build with -DQUARV_UNITY=OFF shows a missing include). A source that cannot share a batch sets SKIP_UNITY_BUILD_INCLUSION;
# a source with compile definitions of its own is compiled alone anyway.
#
# PUBLIC_DEPS / PUBLIC_LIBS: what the folder's headers expose to its users.
# DEPS / PRIVATE_LIBS: what only its sources use. (Static libraries still link
# what they use privately.) Which folder may include which is checked before
# the library and its test program compile (quarv_verificar_camadas).
# quarv_cabecalhos(<target> [INTERFACE])
#
# The headers a target shows: those of its folder and of its subfolders that
# are not folders of their own (with a CMakeLists.txt), linked under
# <build>/include/<target>/<folder>/ and given as the target's include folder.
# A header is included as "<folder>/<Unit>.h" from the root, as everywhere,
# but the compiler finds it only for the target itself and for the targets
# that link it (publicly through others, or directly): a header of a library
# the target does not use is not found at all.
function(quarv_cabecalhos target)
  cmake_parse_arguments(Q "INTERFACE" "" "" ${ARGN})
  file(RELATIVE_PATH pasta ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(raiz ${PROJECT_BINARY_DIR}/include/${target})
  file(GLOB_RECURSE cabecalhos CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.def ${CMAKE_CURRENT_SOURCE_DIR}/*.inc)
  set(ligacoes)
  foreach(h IN LISTS cabecalhos)
    get_filename_component(d ${h} DIRECTORY)
    set(proprio ON)
    while(d)
      if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/CMakeLists.txt)
        set(proprio OFF)
        break()
      endif()
      get_filename_component(d ${d} DIRECTORY)
    endwhile()
    if(proprio)
      set(ligacao ${raiz}/${pasta}/${h})
      list(APPEND ligacoes ${ligacao})
      set(destino "")
      if(IS_SYMLINK ${ligacao})
        file(READ_SYMLINK ${ligacao} destino)
      endif()
      if(NOT destino STREQUAL "${CMAKE_CURRENT_SOURCE_DIR}/${h}")
        get_filename_component(d ${ligacao} DIRECTORY)
        file(MAKE_DIRECTORY ${d})
        file(REMOVE ${ligacao})
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${h} ${ligacao} SYMBOLIC)
      endif()
    endif()
  endforeach()
  # A header removed or moved since the last configure leaves no link behind.
  file(GLOB_RECURSE antigas LIST_DIRECTORIES false ${raiz}/*)
  foreach(a IN LISTS antigas)
    if(NOT a IN_LIST ligacoes)
      file(REMOVE ${a})
    endif()
  endforeach()
  if(Q_INTERFACE)
    target_include_directories(${target} INTERFACE ${raiz})
  else()
    target_include_directories(${target} PUBLIC ${raiz})
  endif()
endfunction()

function(quarv_library name)
  cmake_parse_arguments(Q "" "" "PUBLIC_DEPS;DEPS;PUBLIC_LIBS;PRIVATE_LIBS;TEST_LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(tests)
    list(REMOVE_ITEM srcs ${tests})
  endif()
  set(target quarv_${name})
  add_library(${target} STATIC ${srcs})
  target_link_libraries(${target}
    PUBLIC ${Q_PUBLIC_DEPS} ${Q_PUBLIC_LIBS}
    PRIVATE ${Q_DEPS} ${Q_PRIVATE_LIBS})
  quarv_cabecalhos(${target})
  quarv_lotes(${target})
  quarv_verificar_camadas(${target})
  if(tests)
    add_executable(${target}_test ${tests})
    target_link_libraries(${target}_test PRIVATE ${target} ${Q_TEST_LIBS}
      GTest::gtest quarv_test_main GTest::gmock)
    quarv_programa_de_teste(${target}_test)
    quarv_lotes(${target}_test)
    quarv_verificar_camadas(${target}_test)
    target_compile_definitions(${target}_test PRIVATE
      QUARV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      QUARV_DATA_DIR="${PROJECT_SOURCE_DIR}/data"
      QUARV_TEST_OUTPUT_DIR="${PROJECT_BINARY_DIR}/test-output"
      QUARV_FALHAS_LAYOUT_CONHECIDAS="${PROJECT_SOURCE_DIR}/apps/falhas-layout-conhecidas.txt")
    quarv_add_test(NAME ${target}_test COMMAND $<TARGET_FILE:${target}_test>
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
endfunction()

# Batches of sources (QUARV_UNITY). The sources of the target, in name order,
# fill a batch until the next one would take it past QUARV_UNITY_KB kilobytes
# of source or QUARV_UNITY_BATCH sources; a source larger than the bound is a
# batch of its own. Bounded by size, a batch of large sources costs about as
# much to compile as one of small ones, and no batch holds up the build alone.
# QUARV_UNITY_BATCH 0 puts the whole folder in one batch. The compiler takes
# the batch's own file for the main file and the sources for headers: the
# warning about types of an anonymous namespace used in a class of a header
# does not apply.
function(quarv_lotes target)
  file(RELATIVE_PATH pasta ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(em_lotes ON)
  foreach(p IN LISTS QUARV_SEM_LOTES)
    if(pasta STREQUAL p OR pasta MATCHES "^${p}/")
      set(em_lotes OFF)
    endif()
  endforeach()
  if(NOT QUARV_UNITY OR NOT em_lotes)
    return()
  endif()
  if(QUARV_UNITY_BATCH EQUAL 0)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  else()
    get_target_property(fontes ${target} SOURCES)
    list(FILTER fontes INCLUDE REGEX "\\.cpp$")
    list(SORT fontes)
    math(EXPR limite "${QUARV_UNITY_KB} * 1024")
    set(lote 0)
    set(bytes 0)
    set(n 0)
    foreach(f IN LISTS fontes)
      if(NOT IS_ABSOLUTE ${f})
        set(f ${CMAKE_CURRENT_SOURCE_DIR}/${f})
      endif()
      file(SIZE ${f} tamanho)
      math(EXPR depois "${bytes} + ${tamanho}")
      if(n GREATER 0 AND (depois GREATER limite OR n GREATER_EQUAL QUARV_UNITY_BATCH))
        math(EXPR lote "${lote} + 1")
        set(bytes 0)
        set(n 0)
      endif()
      math(EXPR bytes "${bytes} + ${tamanho}")
      math(EXPR n "${n} + 1")
      set_property(SOURCE ${f} PROPERTY UNITY_GROUP ${target}_${lote})
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# The tests' precompiled header (QUARV_PCH, GCC only): the standard headers
# most sources include and GoogleTest's, compiled once with the flags of the
# test programs' own sources (QUARV_TEST_OPTIMIZATION) by quarv_pch_teste, a
# library of nothing, and reused by every test program, whose batches load it
# instead of parsing those headers again. The libraries and the benchmarks
# compile without: with it GCC 12 optimises their code otherwise (a row of the
# SPED benchmark ran slower, and it warns of std::string copies out of
# bounds). A source still includes what it uses: a build with
# -DQUARV_PCH=OFF -DQUARV_UNITY=OFF shows a missing include.
set(quarv_pch_cabecalhos
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <deque> <exception>
  <filesystem> <fstream> <functional> <initializer_list> <limits> <map> <memory> <mutex> <optional> <set>
  <sstream> <stdexcept> <string> <string_view> <thread> <tuple> <unordered_map> <utility> <vector>
  <gtest/gtest.h> <gmock/gmock.h>)
# The test programs of these folders compile with flags of their own (Qt's
# -fPIE, pango's -pthread), with which the shared header cannot be used: each
# makes its own. (GCC says so with -Winvalid-pch, an error under
# QUARV_WERROR, when a program cannot use the header it takes.)
set(QUARV_PCH_PROPRIO platform/ui/qt platform/report)
function(quarv_doador_pch)
  if(NOT QUARV_PCH)
    return()
  endif()
  set(vazio ${PROJECT_BINARY_DIR}/pch/Vazio.cpp)
  if(NOT EXISTS ${vazio})
    file(WRITE ${vazio} "// The source of nothing that makes the tests' precompiled header.\n")
  endif()
  add_library(quarv_pch_teste STATIC ${vazio})
  target_link_libraries(quarv_pch_teste PRIVATE GTest::gtest GTest::gmock)
  target_precompile_headers(quarv_pch_teste PRIVATE ${quarv_pch_cabecalhos})
  quarv_programa_de_teste(quarv_pch_teste)
endfunction()

# quarv_programa_de_teste(<target>)
#
# A test program's own sources are compiled with QUARV_TEST_OPTIMIZATION in the
# optimised build types: the code under test, in the libraries, keeps the
# build type's optimisation, while the test bodies, which run once and spend
# their time in it, compile at a fraction of the cost.
# It starts from the tests' precompiled header (QUARV_PCH).
function(quarv_programa_de_teste target)
  if(QUARV_TEST_OPTIMIZATION)
    target_compile_options(${target} PRIVATE
      $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:${QUARV_TEST_OPTIMIZATION}>)
  endif()
  if(QUARV_PCH AND NOT target STREQUAL "quarv_pch_teste")
    file(RELATIVE_PATH pasta ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    if(pasta IN_LIST QUARV_PCH_PROPRIO)
      target_precompile_headers(${target} PRIVATE ${quarv_pch_cabecalhos})
    else()
      target_precompile_headers(${target} REUSE_FROM quarv_pch_teste)
    endif()
  endif()
endfunction()

# quarv_add_test(NAME <name> COMMAND <command> [args...] [WORKING_DIRECTORY <dir>])
#
# A CTest test whose command runs with every folder a program may write (the
# program's own folders, home, XDG and temporary folders) in a fresh temporary
# folder removed afterwards (cmake/pastas-teste.sh), the Qt offscreen platform,
# QUARV_TEST_OUTPUT_DIR naming where screenshots and other artefacts go,
# QUARV_TESTE_EXECUCAO the test's name, under which its samples go there
# (test-output/<area>/<name>/, rtl::teste::PastaAmostras: a program run twice
# at once never shares a file with its other run), and QUARV_SCREENSHOT_DIR a
# folder of the test's own there: every window the test shows is saved and its
# layout checked as it is shown.
function(quarv_add_test)
  cmake_parse_arguments(T "" "NAME;WORKING_DIRECTORY" "COMMAND" ${ARGN})
  if(NOT T_WORKING_DIRECTORY)
    set(T_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  add_test(NAME ${T_NAME} COMMAND ${PROJECT_SOURCE_DIR}/cmake/pastas-teste.sh ${T_COMMAND}
    WORKING_DIRECTORY ${T_WORKING_DIRECTORY})
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUARV_TEST_OUTPUT_DIR=${PROJECT_BINARY_DIR}/test-output;QUARV_TESTE_EXECUCAO=${T_NAME};QUARV_SCREENSHOT_DIR=${PROJECT_BINARY_DIR}/test-output/mostradas/${T_NAME}")
  # After the mark of the run's start (the root's quarv_inicio_da_execucao).
  set_property(TEST ${T_NAME} APPEND PROPERTY FIXTURES_REQUIRED quarv_execucao)
  if(QUARV_SANITIZE)
    set_property(TEST ${T_NAME} APPEND PROPERTY ENVIRONMENT ${QUARV_SANITIZER_ENV})
  endif()
endfunction()

# quarv_add_test_no_relogio(NAME <name> INSTANTE <"yyyy-mm-dd hh:mm:ss UTC"> [ZONA <zone>]
#                           COMMAND <command> [args...])
#
# A quarv_add_test whose command, and every program it starts, reads the
# clock from the instant given on (faketime, scripts/deps.txt), on a machine
# whose zone is ZONA (UTC by default): midnight and a month's turn tested on
# any day. The monotonic clock, that time-outs read, stays the machine's
# (cmake/no-relogio.sh).
function(quarv_add_test_no_relogio)
  cmake_parse_arguments(T "" "NAME;INSTANTE;ZONA" "COMMAND" ${ARGN})
  if(NOT T_ZONA)
    set(T_ZONA UTC)
  endif()
  quarv_add_test(NAME ${T_NAME} COMMAND ${PROJECT_SOURCE_DIR}/cmake/no-relogio.sh ${T_INSTANTE} ${T_COMMAND})
  set_property(TEST ${T_NAME} APPEND PROPERTY ENVIRONMENT "FAKETIME_DONT_FAKE_MONOTONIC=1" "TZ=${T_ZONA}"
    "QUARV_FUSO_DO_TESTE=${T_ZONA}")
  if(QUARV_SANITIZE)
    # The clock's library is loaded before the sanitizers' runtime.
    set_property(TEST ${T_NAME} APPEND PROPERTY ENVIRONMENT
      "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:strict_init_order=1:print_summary=1:verify_asan_link_order=0")
  endif()
endfunction()

# quarv_no_fim_do_mes(<test program>...)
#
# Each test program again, whole, on a faked clock at a month's last evening
# in the shop's zone (31/03/2027 22:30 in America/Sao_Paulo, already the
# next month's first day in UTC): the CTest test <program>_fim_do_mes (its
# "_test" left out), beside the day's run, each writing its samples apart.
# A name that is no target of the build stops the configuration.
set(QUARV_FIM_DO_MES "2027-04-01 01:30:00 UTC")
function(quarv_no_fim_do_mes)
  foreach(alvo IN LISTS ARGN)
    if(NOT TARGET ${alvo})
      message(FATAL_ERROR "quarv_no_fim_do_mes: ${alvo} is no target of this build")
    endif()
    string(REGEX REPLACE "_test$" "" nome ${alvo})
    get_target_property(pasta ${alvo} BINARY_DIR)
    quarv_add_test_no_relogio(NAME ${nome}_fim_do_mes INSTANTE ${QUARV_FIM_DO_MES} ZONA America/Sao_Paulo
      COMMAND $<TARGET_FILE:${alvo}>)
    set_tests_properties(${nome}_fim_do_mes PROPERTIES WORKING_DIRECTORY ${pasta})
  endforeach()
endfunction()

# Under QUARV_SANITIZE every test, and every program it starts, stops at the
# first report of either sanitizer (no test passes with one), with the stack
# of an undefined behaviour, and reports leaks but those of the libraries in
# cmake/lsan.supp.
set(QUARV_SANITIZER_ENV
  "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:strict_init_order=1:print_summary=1"
  "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:print_summary=1"
  "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0")

# quarv_tempo_limite(<test> <seconds>)
#
# The test's time limit. The programs of the sanitized build (QUARV_SANITIZE)
# run several times slower: there the limit is four times as long.
function(quarv_tempo_limite teste segundos)
  if(QUARV_SANITIZE)
    math(EXPR segundos "${segundos} * 4")
  endif()
  set_tests_properties(${teste} PROPERTIES TIMEOUT ${segundos})
endfunction()

# The layering tests: no folder of QUARV_FOLDERS includes a header of a folder
# that comes after it, only platform/ui/qt includes Qt and no system source
# rolls back by hand in a catch or starts a transaction by hand unmarked
# (quarv_camadas, over the whole tree); the check itself holds for a lower
# include and fails, naming both folders, for a higher one by each spelling
# (comments skipped), and fails for a hand-written rollback or start
# (quarv_camadas_casos, on a scratch tree of its own); the include folders of a
# library show no header of a library it does not use (quarv_visibilidade_*).
function(quarv_teste_camadas)
  string(REPLACE ";" "|" pastas "${QUARV_FOLDERS}")
  add_test(NAME quarv_camadas
    COMMAND ${CMAKE_COMMAND} -DRAIZ=${PROJECT_SOURCE_DIR} "-DPASTAS=${pastas}"
            -P ${PROJECT_SOURCE_DIR}/cmake/Camadas.cmake)
  quarv_add_test(NAME quarv_camadas_casos
    COMMAND ${CMAKE_COMMAND} -DCHECAGEM=${PROJECT_SOURCE_DIR}/cmake/Camadas.cmake
            -P ${PROJECT_SOURCE_DIR}/cmake/CamadasTeste.cmake)
  # The compiler itself finds a header of a library the target uses and not
  # one of a library it does not: with the platform's base library's include
  # folders, its own header compiles and a business one is not found.
  set(d ${PROJECT_BINARY_DIR}/visibilidade)
  file(WRITE ${d}/propria.cpp "#include \"platform/rtl/Currency.h\"\n")
  file(WRITE ${d}/alheia.cpp "#include \"business/finance/AgendaCobrancaForm.h\"\n")
  foreach(caso propria alheia)
    add_test(NAME quarv_visibilidade_${caso}
      COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only
              "-I$<JOIN:$<TARGET_PROPERTY:quarv_rtl,INCLUDE_DIRECTORIES>,;-I>" ${d}/${caso}.cpp
      COMMAND_EXPAND_LISTS)
  endforeach()
  set_tests_properties(quarv_visibilidade_alheia PROPERTIES
    PASS_REGULAR_EXPRESSION "business/finance/AgendaCobrancaForm\\.h: [^\n]*(No such file|inexistente)")
endfunction()

# quarv_verificar_camadas(<target>...)
#
# Before the targets of the current folder compile, the layering check runs
# over the folder's sources (cmake/Camadas.cmake with ALVO): an include of a
# header of a folder that comes after this one in QUARV_FOLDERS, by any
# spelling, fails the build of these targets with the two folders named. It
# runs again only when a file of the folder, the order or the check changes.
# quarv_library calls it for its library and test program.
function(quarv_verificar_camadas)
  file(RELATIVE_PATH pasta ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" nome "quarv_camadas_${pasta}")
  if(NOT TARGET ${nome})
    file(GLOB_RECURSE arquivos CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.inc
         ${CMAKE_CURRENT_SOURCE_DIR}/*.def)
    string(REPLACE ";" "|" pastas "${QUARV_FOLDERS}")
    set(carimbo ${CMAKE_CURRENT_BINARY_DIR}/camadas.verificadas)
    add_custom_command(OUTPUT ${carimbo}
      COMMAND ${CMAKE_COMMAND} -DRAIZ=${PROJECT_SOURCE_DIR} "-DPASTAS=${pastas}" -DALVO=${pasta}
              -DCARIMBO=${carimbo} -P ${PROJECT_SOURCE_DIR}/cmake/Camadas.cmake
      DEPENDS ${arquivos} ${CMAKE_CURRENT_LIST_FILE} ${PROJECT_SOURCE_DIR}/cmake/Camadas.cmake
              ${PROJECT_SOURCE_DIR}/cmake/janelas-em-dados.txt
      COMMENT "Checking the includes of ${pasta} against the layers"
      VERBATIM)
    add_custom_target(${nome} DEPENDS ${carimbo})
  endif()
  foreach(t IN LISTS ARGN)
    add_dependencies(${t} ${nome})
  endforeach()
endfunction()

# The walk of the roads to the menu's screens: every construction of a
# screen the menu's registry holds, outside its registration, checks the
# right of the screen's item in the function or lambda that builds it
# (quarv_caminhos_telas, the tool of cmake/CaminhosTelas.cpp; a program's own
# menu items listed in cmake/caminhos-telas.txt); the tool itself, on a
# scratch tree of its own cases (quarv_caminhos_telas_casos), reports a road
# with no check, one checking another item, one in a lambda whose check is in
# a sibling lambda, a register window opened with no check, one shown by
# MostrarFormCadastro<T>, one opened by ClasseFormCadastro<T>(), one by a
# factory of the class, one by TelaDoItem's Criar, one whose check's answer is
# ignored, one whose check sits in a branch that closed before it, one whose
# check is stored in a variable nothing reads, one whose check is the right
# side of `x && check`, one built through a macro, one through another name
# of the class (`using`), one whose check sits in a `for` loop (braces or
# not), a screen of another item built inside a registration, and an
# exception that names no road, and none of a road that checks (by the
# item's name or a check of its own name, stored and read, or the `&&` whose
# body builds it), a check behind an `if`, the registrations' own openers, a
# factory's own body, a screen opening another of itself, a construction in
# a comment or a literal, nor a listed menu item.
function(quarv_teste_caminhos_telas)
  add_executable(quarv_caminhos_telas ${PROJECT_SOURCE_DIR}/cmake/CaminhosTelas.cpp)
  add_test(NAME quarv_caminhos_telas
    COMMAND quarv_caminhos_telas ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/cmake/caminhos-telas.txt ${QUARV_FOLDERS})
  set(d ${PROJECT_BINARY_DIR}/caminhos-telas)
  file(REMOVE_RECURSE ${d})
  file(WRITE ${d}/casos/a_registro.cpp
    "void RegistrarTelas() {\n    RegistrarTela<TFormA>(\"ItemA\");\n"
    "    RegistrarTela(\"ItemB\", TTela{&typeid(quarv::TFormB), [](ui::TComponent* d) -> ui::TCustomForm* {\n"
    "        return ui::New<TFormB>(d);\n    }, {}});\n"
    "    RegistrarCadastroModulo(\"ItemA\", [](TDMCadastro& dm, bool f) { AbrirFormCadastro<TFormA>(&dm, f); });\n}\n"
    "const TTela* ClasseFormA() { return ClasseFormDoMenu(\"ItemA\"); }\n")
  file(WRITE ${d}/casos/b_caminhos.cpp
    "void SemCheque() {\n    auto* f = new TFormA(nullptr);\n}\n"
    "void OutroItem() {\n    ExigirTelaDoMenu(\"ItemB\");\n    TFormA f(nullptr);\n}\n"
    "void ComCheque() {\n    ExigirTelaDoMenu(\"ItemA\");\n    auto* f = ui::New<TFormA>(nullptr);\n}\n"
    "void ComSe() {\n    if (!ClasseFormDoMenu(\"ItemB\")) return;\n    if (x) {\n        std::make_unique<TFormB>(nullptr);\n    }\n}\n"
    "void Comentado() {\n    // new TFormA(nullptr)\n    const char* s = \"new TFormA(nullptr)\";\n}\n"
    "void Montar() {\n    a->OnClick = [this](ui::TObject*) { ItemMenuPrincipalVisivel(\"ItemA\"); };\n"
    "    b->OnClick = [this] { new TFormA(nullptr); };\n}\n"
    "void TMenu::ProprioItem() {\n    TFormB f(nullptr);\n}\n"
    "void PeloApelido() {\n    if (!ClasseFormA()) return;\n    AbrirFormCadastro<TFormA>(dm, true);\n}\n"
    "void CadastroSemCheque() {\n    AbrirFormCadastro<TFormA>(dm, true);\n}\n")
  file(WRITE ${d}/casos/c_test.cpp "void Teste() {\n    new TFormA(nullptr);\n}\n")
  file(WRITE ${d}/casos/d_grafias.cpp
    "TClasseFormCadastro ClasseFormA2() { return ClasseFormCadastro<TFormA>(); }\n"
    "void Mostrar() {\n    MostrarFormCadastro<TFormA>(true);\n}\n"
    "void PelaClasse() {\n    AbrirFormCadastro(ClasseFormCadastro<TFormA>(), dm, true);\n}\n"
    "void PelaFabrica() {\n    MostrarFormCadastro(ClasseFormA2(), true);\n}\n"
    "void PeloItem() {\n    const TTela* t = TelaDoItem(\"ItemA\");\n    t->Criar(nullptr);\n}\n"
    "void Ignorado() {\n    ClasseFormDoMenu(\"ItemA\");\n    (void)ItemMenuPrincipalVisivel(\"ItemA\");\n    new TFormA(nullptr);\n}\n"
    "void NoSe() {\n    if (x) {\n        if (!ClasseFormDoMenu(\"ItemA\")) return;\n    }\n    new TFormA(nullptr);\n}\n"
    "void PeloItemConferido() {\n    const TTela* t = TelaDoItem(\"ItemA\");\n"
    "    if (!t || !ItemVisivelAoUsuario(Item(\"ItemA\"))) return;\n    t->Criar(nullptr);\n}\n"
    "void FabricaConferida() {\n    if (ClasseFormDoMenu(\"ItemA\")) MostrarFormCadastro(ClasseFormA2(), true);\n}\n"
    "void TFormA::OutraDeSi() {\n    new TFormA(nullptr);\n}\n")
  file(WRITE ${d}/casos/e_registro.cpp
    "void RegistrarOutras() {\n"
    "    RegistrarCadastroModulo(\"ItemB\", [](TDMCadastro& dm, bool f) { AbrirFormCadastro<TFormA>(&dm, f); });\n"
    "    RegistrarTela(\"ItemB\", TTela{&typeid(quarv::TFormB), [](ui::TComponent* d) -> ui::TCustomForm* {\n"
    "        return ui::New<TFormA>(d);\n    }, {}});\n}\n")
  file(WRITE ${d}/casos/f_formas.cpp
    "#define ABRIR_A new TFormA(nullptr)\n"
    "using TApelidoA = quarv::TFormA;\n"
    "void Guardado() {\n    const bool pode = ClasseFormDoMenu(\"ItemA\");\n    new TFormA(nullptr);\n}\n"
    "void GuardadoLido() {\n    const bool pode = ClasseFormDoMenu(\"ItemA\") != nullptr;\n    if (!pode) return;\n"
    "    new TFormA(nullptr);\n}\n"
    "void PeloE() {\n    x && ClasseFormDoMenu(\"ItemA\");\n    new TFormA(nullptr);\n}\n"
    "void PeloEGuarda() {\n    if (x && !ClasseFormDoMenu(\"ItemA\")) return;\n    new TFormA(nullptr);\n}\n"
    "void PeloEDentro() {\n    if (x && ClasseFormDoMenu(\"ItemA\")) new TFormA(nullptr);\n}\n"
    "void PelaMacro() {\n    ABRIR_A;\n}\n"
    "void PeloSinonimo() {\n    new TApelidoA(nullptr);\n}\n"
    "void NoFor() {\n    for (int i = 0; i < n; ++i)\n        if (!ClasseFormDoMenu(\"ItemA\")) return;\n"
    "    new TFormA(nullptr);\n}\n"
    "void NoForComChaves() {\n    for (auto& i : itens) {\n        ExigirTelaDoMenu(\"ItemA\");\n    }\n"
    "    new TFormA(nullptr);\n}\n")
  file(WRITE ${d}/excecoes.txt "casos/b_caminhos.cpp TMenu::ProprioItem  # its own menu\ncasos/b_caminhos.cpp Nenhuma\n")
  add_test(NAME quarv_caminhos_telas_casos COMMAND quarv_caminhos_telas ${d} ${d}/excecoes.txt casos)
  string(CONCAT esperado
    "^casos/b_caminhos\\.cpp:2: TFormA \\(ItemA\\) built in SemCheque without checking its right\n"
    "casos/b_caminhos\\.cpp:6: TFormA \\(ItemA\\) built in OutroItem without checking its right\n"
    "casos/b_caminhos\\.cpp:24: TFormA \\(ItemA\\) built in a lambda in Montar without checking its right\n"
    "casos/b_caminhos\\.cpp:34: TFormA \\(ItemA\\) built in CadastroSemCheque without checking its right\n"
    "casos/d_grafias\\.cpp:3: TFormA \\(ItemA\\) built in Mostrar without checking its right\n"
    "casos/d_grafias\\.cpp:6: TFormA \\(ItemA\\) built in PelaClasse without checking its right\n"
    "casos/d_grafias\\.cpp:9: TFormA \\(ItemA\\) built in PelaFabrica without checking its right\n"
    "casos/d_grafias\\.cpp:13: TelaDoItem\\(ItemA\\) \\(ItemA\\) built in PeloItem without checking its right\n"
    "casos/d_grafias\\.cpp:18: TFormA \\(ItemA\\) built in Ignorado without checking its right\n"
    "casos/d_grafias\\.cpp:24: TFormA \\(ItemA\\) built in NoSe without checking its right\n"
    "casos/e_registro\\.cpp:2: TFormA \\(ItemA\\) built in a lambda in RegistrarOutras without checking its right\n"
    "casos/e_registro\\.cpp:4: TFormA \\(ItemA\\) built in a lambda in RegistrarOutras without checking its right\n"
    "casos/f_formas\\.cpp:5: TFormA \\(ItemA\\) built in Guardado without checking its right\n"
    "casos/f_formas\\.cpp:14: TFormA \\(ItemA\\) built in PeloE without checking its right\n"
    "casos/f_formas\\.cpp:18: TFormA \\(ItemA\\) built in PeloEGuarda without checking its right\n"
    "casos/f_formas\\.cpp:24: TFormA \\(ItemA\\) built in PelaMacro without checking its right\n"
    "casos/f_formas\\.cpp:27: TApelidoA \\(ItemA\\) built in PeloSinonimo without checking its right\n"
    "casos/f_formas\\.cpp:32: TFormA \\(ItemA\\) built in NoFor without checking its right\n"
    "casos/f_formas\\.cpp:38: TFormA \\(ItemA\\) built in NoForComChaves without checking its right\n"
    "[^\n]*excecoes\\.txt: casos/b_caminhos\\.cpp Nenhuma builds no registered screen\n"
    "20 road\\(s\\) to a registered screen without its right, of 28\n$")
  set_tests_properties(quarv_caminhos_telas_casos PROPERTIES PASS_REGULAR_EXPRESSION "${esperado}")
endfunction()

# The long-function test: no function of the system's folders (tests and
# test-only code excepted) runs over 300 lines (quarv_funcoes_longas, the
# tool of cmake/FuncoesLongas.cpp); the tool itself, on a scratch tree of its
# own cases (quarv_funcoes_longas_casos), reports a function of 301 lines, one
# whose declaration spans lines and a member of a class in a namespace, and
# neither one of 300 lines, nor braces in comments, literals and preprocessor
# lines, nor a long table's initializer, nor a test's function.
function(quarv_teste_funcoes_longas)
  add_executable(quarv_funcoes_longas ${PROJECT_SOURCE_DIR}/cmake/FuncoesLongas.cpp)
  add_test(NAME quarv_funcoes_longas
    COMMAND quarv_funcoes_longas 300 ${PROJECT_SOURCE_DIR} ${QUARV_FOLDERS})
  set(d ${PROJECT_BINARY_DIR}/funcoes-longas)
  file(REMOVE_RECURSE ${d})
  string(REPEAT "    x();\n" 297 c297)
  string(REPEAT "    x();\n" 291 c291)
  string(REPEAT "    x();\n" 400 c400)
  file(WRITE ${d}/casos/a_longa.cpp "void longa() {\n    x();\n${c297}    x();\n}\n")
  # Each literal, comment and preprocessor line in it opens a brace that,
  # were it read, would leave the function open to the end of the file.
  file(WRITE ${d}/casos/b_limite.cpp
    "int limite(int a) {\n    const char* s = \"{\";\n    char c = '{';\n    const char* r = R\"x({\n{)x\";\n"
    "    // {\n    /* { */\n#define ABRE {\n${c291}}\n"
    "/* void comentada() {\n${c400}} */\n"
    "int depois() {\n    return 1;\n}\n")
  file(WRITE ${d}/casos/c_assinatura.cpp "int\nassinatura(\n    int a) {\n${c297}}\n")
  file(WRITE ${d}/casos/d_membro.h "namespace n {\nclass C {\n    void metodo() {\n${c297}        y();\n        y();\n    }\n};\n}\n")
  file(WRITE ${d}/casos/e_tabela.cpp "const int tabela[] = {\n${c400}};\nstruct T {\n${c400}};\n")
  file(WRITE ${d}/casos/f_test.cpp "void teste() {\n${c400}}\n")
  file(WRITE ${d}/casos/testing/Falso.cpp "void falso() {\n${c400}}\n")
  add_test(NAME quarv_funcoes_longas_casos COMMAND quarv_funcoes_longas 300 ${d} casos)
  set_tests_properties(quarv_funcoes_longas_casos PROPERTIES PASS_REGULAR_EXPRESSION
    "^casos/a_longa\\.cpp:1: longa has 301 lines \\(at most 300\\)\ncasos/c_assinatura\\.cpp:1: assinatura has 301 lines \\(at most 300\\)\ncasos/d_membro\\.h:3: metodo has 301 lines \\(at most 300\\)\n3 function\\(s\\) longer than 300 lines[^\n]*\n$")
endfunction()
