# The layering check:
#   cmake -DRAIZ=<source root> -DPASTAS="a|b|c" -P Camadas.cmake
#       checks the whole tree (the test quarv_camadas);
#   cmake -DRAIZ=<root> -DPASTAS="a|b|c" -DALVO=<folder> -DCARIMBO=<file> -P Camadas.cmake
#       checks the sources of one library's folder (its subfolders that are
#       libraries of their own excepted) and, when they hold, touches CARIMBO.
#       Each library runs it before it compiles, so a wrong include fails the
#       build of the library that has it.
#
# PASTAS is QUARV_FOLDERS, lowest layer first. A file belongs to the longest
# folder of the list that holds it (platform/ui/qt, not platform/ui); a
# folder may include headers of its own and of the folders before it, never
# of one after it, by whatever spelling: "x/Y.h", <x/Y.h>, a path relative
# to the including file ("../../x/Y.h"), one from the file system's root and
# one continued over lines all name x; an include through a macro is
# refused. Qt headers are included only under platform/ui/qt, and only its
# CMakeLists.txt names the Qt packages. No system source rolls back a
# transaction by hand in a catch (the guard does). No business module
# declares a money-named double (money is rtl::Currency). No source of the
# business code reads the station's clock unmarked, nor reads a date from
# text by a rule other than the typed dates' unmarked.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" pastas "${PASTAS}")
set(qt_pasta "platform/ui/qt")

# The position of each folder, looked up by name.
set(i 0)
foreach(p IN LISTS pastas)
  set("posicao_${p}" ${i})
  math(EXPR i "${i} + 1")
endforeach()

# The folder of the list that owns a path relative to the root (its longest
# leading part that is a folder of the list), in `out`; "" when none does.
function(dono caminho out)
  set(d "${caminho}")
  while(NOT d STREQUAL "")
    if(DEFINED "posicao_${d}")
      set(${out} "${d}" PARENT_SCOPE)
      return()
    endif()
    string(FIND "${d}" "/" barra REVERSE)
    if(barra EQUAL -1)
      break()
    endif()
    string(SUBSTRING "${d}" 0 ${barra} d)
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

# The path, relative to the root, that an include of a file names, as the
# compiler finds it: a quoted name is first the file beside the includer,
# then (as an angle one) the name from the root, or from the generated
# headers, which mirror the tree. A header found nowhere is taken beside the
# includer when its name climbs ("../x/Y.h"), else from the root. `out` is
# "" when the include leaves the tree.
function(alvo_include arquivo h angular out)
  # A path written from the file system's root names the file of the tree
  # it reaches (the tree's own path, or one that leads to it by a link).
  if(IS_ABSOLUTE "${h}")
    file(REAL_PATH "${h}" real)
    file(REAL_PATH "${RAIZ}" raiz_real)
    cmake_path(IS_PREFIX raiz_real "${real}" NORMALIZE dentro)
    set(c "")
    if(dentro)
      file(RELATIVE_PATH c "${raiz_real}" "${real}")
    endif()
    set(${out} "${c}" PARENT_SCOPE)
    return()
  endif()
  get_filename_component(dir_arquivo "${arquivo}" DIRECTORY)
  cmake_path(SET ao_lado NORMALIZE "${dir_arquivo}/${h}")
  cmake_path(SET da_raiz NORMALIZE "${h}")
  if(NOT angular AND EXISTS "${RAIZ}/${ao_lado}")
    set(c "${ao_lado}")
  elseif(EXISTS "${RAIZ}/${da_raiz}")
    set(c "${da_raiz}")
  elseif(h MATCHES "^\\.\\.?/")
    set(c "${ao_lado}")
  else()
    set(c "${da_raiz}")
  endif()
  if(c MATCHES "^\\.\\.(/|$)" OR IS_ABSOLUTE "${c}")
    set(c "")
  endif()
  set(${out} "${c}" PARENT_SCOPE)
endfunction()

set(erros "")

# A data module (a source whose name holds "Dados", or begins or ends with
# "DM") reaches windows only through the interfaces the framework declares:
# it includes no header that declares a window (a class derived from a form
# or a dialog of the program), the toolkit's own headers (platform/ui)
# excepted. A source that is itself a window (its header declares one) is
# no data module. The sources that still do are listed, one a line, in
# cmake/janelas-em-dados.txt, a list that only shrinks.
if(EXISTS "${CMAKE_CURRENT_LIST_DIR}/janelas-em-dados.txt")
  file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/janelas-em-dados.txt" janelas_em_dados REGEX "^[^#]")
else()
  set(janelas_em_dados "")
endif()
set(regex_janela
    "class[ \t]+[A-Za-z0-9_]+([ \t]+final)?[ \t]*:[ \t]*public[ \t]+(ui::)?(T(Custom)?Form(M[A-Za-z0-9_]*)?|Tdlg[A-Za-z0-9_]*)([^A-Za-z0-9_]|$)")

# Whether the header (relative to the root) declares a window, in `out`.
function(declara_janela h out)
  if(DEFINED "janela_${h}")
    set(${out} ${janela_${h}} PARENT_SCOPE)
    return()
  endif()
  set(r OFF)
  if(NOT h MATCHES "^platform/ui/" AND EXISTS "${RAIZ}/${h}" AND h MATCHES "\\.h$")
    file(STRINGS "${RAIZ}/${h}" linhas REGEX "${regex_janela}")
    if(linhas)
      set(r ON)
    endif()
  endif()
  set("janela_${h}" ${r} PARENT_SCOPE)
  set(${out} ${r} PARENT_SCOPE)
endfunction()

# Whether the source is a data module that is not itself a window, in `out`.
function(modulo_de_dados f out)
  get_filename_component(nome "${f}" NAME_WE)
  set(r OFF)
  if((nome MATCHES "Dados" OR nome MATCHES "^DM[A-Z]" OR nome MATCHES "[a-z]DM$")
     AND NOT nome MATCHES "(_test|Teste)$" AND NOT f MATCHES "/testing/")
    string(REGEX REPLACE "\\.[a-z]+$" ".h" h "${f}")
    declara_janela("${h}" propria)
    if(NOT propria)
      set(r ON)
    endif()
  endif()
  set(${out} ${r} PARENT_SCOPE)
endfunction()

# Failed work is undone by the transaction guard (db::TTransactionGuard, or
# NaTransacaoPropria built on it), which never lets a rollback that fails
# hide the error that caused it: outside the folder of the guard itself
# (platform/db) no source of the system rolls back by hand in a catch (a
# Rollback or RollbackRetaining call in a handler's block, or in a block
# inside it). Tests are no system code.
set(pasta_guarda "platform/db")
set(regex_rollback_manual
    "(^|[^A-Za-z0-9_])catch[ \t\r\n]*\\([^)]*\\)[ \t\r\n]*{([^{}]|{[^{}]*})*({([^{}]|{[^{}]*})*)?Rollback(Retaining)?[ \t\r\n]*\\(")

# `texto` holds the file's text.
macro(verificar_rollback f pasta)
  if(NOT "${pasta}" STREQUAL pasta_guarda AND NOT "${pasta}" MATCHES "^${pasta_guarda}/" AND f MATCHES "\\.(cpp|h)$"
     AND NOT f MATCHES "(_test\\.cpp|Teste\\.h)$" AND NOT f MATCHES "/testing/")
    if(texto MATCHES "Rollback" AND texto MATCHES "${regex_rollback_manual}")
      string(APPEND erros "\n  ${f}: rolls back by hand in a catch; failed work is undone by the transaction "
             "guard (db::TTransactionGuard or NaTransacaoPropria), which keeps the first error")
    endif()
  endif()
endmacro()

# A transaction is started by the guard (db::TTransactionGuard, or
# NaTransacaoPropria built on it), so that a reader sees at once which work
# rolls back on an error: outside the guard's folder (platform/db) no source
# of the system calls StartTransaction by hand. A place where the start is
# the work itself (a read that stays open for a window's data sets, a commit
# that must fall at a given point between two outside calls) says so in a
# comment on the line of the call or the one before it:
#   // transaction by hand: <why>
# Tests are no system code. Calls in comments and strings are none.
set(marca_transacao "transaction by hand:")
string(ASCII 1 marca_transacao_vista)
set(regex_transacao "StartTransaction[ \t\r]*(\\(|$)")

# Each line of `codigo_sem_textos` (the file's code with no comments nor
# strings, see codigo_de) that matches the regular expression held by the
# variable `regex` and carries, neither on it nor on the line before, the
# sign of a marked comment `vista`, is an error of the file:
# "<f>: <o_que> (<the line>); <porque>".
macro(linhas_sem_marca f regex vista o_que porque)
  string(REPLACE "\n" ";" linhas_codigo "${codigo_sem_textos}")
  set(anterior "")
  foreach(linha IN LISTS linhas_codigo)
    if(linha MATCHES "${${regex}}" AND NOT linha MATCHES "${vista}" AND NOT anterior MATCHES "${vista}")
      string(STRIP "${linha}" l)
      string(ASCII 2 pv)
      string(ASCII 3 ca)
      string(ASCII 4 cf)
      string(REPLACE "${pv}" ";" l "${l}")
      string(REPLACE "${ca}" "[" l "${l}")
      string(REPLACE "${cf}" "]" l "${l}")
      string(APPEND erros "\n  ${f}: ${o_que} (${l}); ${porque}")
    endif()
    set(anterior "${linha}")
  endforeach()
endmacro()

# `codigo_sem_textos` holds the file's code with no comments nor strings
# (see codigo_de).
macro(verificar_transacao f pasta)
  if(NOT "${pasta}" STREQUAL pasta_guarda AND NOT "${pasta}" MATCHES "^${pasta_guarda}/" AND f MATCHES "\\.(cpp|h)$"
     AND NOT f MATCHES "(_test\\.cpp|Teste[A-Za-z0-9]*\\.h)$" AND NOT f MATCHES "/testing/"
     AND codigo_sem_textos MATCHES "StartTransaction[ \t\r\n]*\\(")
    linhas_sem_marca("${f}" regex_transacao "${marca_transacao_vista}"
      "starts a transaction by hand" "work on a transaction of its own goes through the transaction guard \
(db::TTransactionGuard or NaTransacaoPropria), and a start that is the work itself says why in a \
\"// ${marca_transacao} ...\" comment on its line or the one before")
  endif()
endmacro()

# The shop's day: money, tax and every date a user reads are on the shop's
# clock (DiaLoja, AgoraLoja; DIA_LOJA() in SQL), never the station's. No
# source of the business code (the folders of `pastas_relogio`) reads the
# station's clock (rtl::Date(), rtl::Now(), rtl::Time(), time(nullptr),
# std::chrono::system_clock::now()) but where the station's own clock is
# meant (a time-out or an elapsed time, a log's line or a file's name, a
# station's own record, a document's clock of its own), saying why in a
# comment on the line of the read or the one before:
#   // station's clock: <why>
# Tests are no system code. Reads in comments and strings are none.
set(pastas_relogio "^(business|erp|pos|ore|backup|registers|common|framework)(/|$)")
set(marca_relogio "station's clock:")
string(ASCII 5 marca_relogio_vista)
set(regex_relogio
    "((^|[^A-Za-z0-9_.>:])|rtl::)(Date|Now|Time)[ \t]*\\([ \t]*\\)|((^|[^A-Za-z0-9_.>:])|std::)time[ \t]*\\([ \t]*(nullptr|NULL|0)?[ \t]*\\)|system_clock[ \t]*::[ \t]*now")

# `codigo_sem_textos` holds the file's code with no comments nor strings
# (see codigo_de); `ler_relogio` whether the file is one to check.
macro(verificar_relogio f pasta)
  if(ler_relogio)
    linhas_sem_marca("${f}" regex_relogio "${marca_relogio_vista}" "reads the station's clock"
      "money, tax and the dates a user reads are on the shop's day (DiaLoja, AgoraLoja), and a read meant of the \
station's own clock says why in a \"// ${marca_relogio} ...\" comment on its line or the one before")
  endif()
endmacro()

# A date a user types or pastes is read by one rule (rtl::TryTypedToDate,
# TypedToDate, TryTypedToDateTime; platform/rtl/TypedDate.h), in every box,
# question, filter and grid: no source of the code that has windows (the
# folders of `pastas_data_digitada`) reads a date from a text by another
# function (TryStrToDate, StrToDate, StrToDateTime and their Def forms) or
# by hand (EncodeDate of numbers cut from a text), but where the text is no
# user's (a file's layout, a stored setting, a template's field) or is no
# date (a month and year), saying why in a comment on the line of the read
# or the one before:
#   // not typed: <why>
# Tests are no system code. Reads in comments and strings are none.
set(pastas_data_digitada "^(business|erp|pos|ore|backup|registers|common|framework)(/|$)")
set(marca_data "not typed:")
string(ASCII 6 marca_data_vista)
set(regex_data
    "(^|[^A-Za-z0-9_])(TryStrToDate|StrToDate)(Time)?(Def)?[ \t]*\\(|EncodeDate[ \t]*\\([^;]*(stoi|atoi|StrToInt)")

# `codigo_sem_textos` holds the file's code with no comments nor strings
# (see codigo_de); `ler_data` whether the file is one to check.
macro(verificar_data f)
  if(ler_data)
    linhas_sem_marca("${f}" regex_data "${marca_data_vista}" "reads a date from a text by another rule"
      "a date a user types is read by rtl::TryTypedToDate (platform/rtl/TypedDate.h), and a text that is no \
user's says why in a \"// ${marca_data} ...\" comment on its line or the one before")
  endif()
endmacro()

# The code of a text as the compiler reads it, in `out`: lines continued by
# a backslash joined, and each comment made one space (a comment that holds
# the mark of a transaction started by hand, with its reason, the mark's
# sign), strings and character literals kept as they are; in
# `<out>_sem_textos` the same with each string and character literal made
# an empty string. Semicolons come out as the character 2, and brackets as
# 3 and 4 where the pass ran (the text goes through CMake lists); only a
# text with a block comment or a transaction's start needs the pass, and any
# other comes out joined only.
function(codigo_de texto out)
  string(REGEX REPLACE "\\\\\r?\n" "" t "${texto}")
  string(ASCII 2 pv)
  string(ASCII 3 ca)
  string(ASCII 4 cf)
  string(REPLACE ";" "${pv}" t "${t}")
  if(t MATCHES "/\\*" OR t MATCHES "StartTransaction" OR ler_relogio OR ler_data)
    string(REPLACE "[" "${ca}" t "${t}")
    string(REPLACE "]" "${cf}" t "${t}")
    string(REGEX MATCHALL
      "[^\"'/R]+|R\"\\(([^)]|\\)+[^)\"])*\\)+\"|R\"[A-Za-z0-9_]+\\(([^)]|\\)+[^)A-Za-z0-9_])*\\)+[A-Za-z0-9_]+\"|\"([^\"\\\\\n]|\\\\.)*\"|'([^'\\\\\n]|\\\\.)*'|//[^\n]*|/\\*([^*]|\\*+[^*/])*\\*+/|."
      pedacos "${t}")
    set(t "")
    set(s "")
    foreach(p IN LISTS pedacos)
      if(p MATCHES "^/[/*]")
        if(p MATCHES "${marca_transacao}[ \t]*[^ \t\r\n*]")
          string(APPEND t " ${marca_transacao_vista} ")
          string(APPEND s " ${marca_transacao_vista} ")
        elseif(p MATCHES "${marca_relogio}[ \t]*[^ \t\r\n*]")
          string(APPEND t " ${marca_relogio_vista} ")
          string(APPEND s " ${marca_relogio_vista} ")
        elseif(p MATCHES "${marca_data}[ \t]*[^ \t\r\n*]")
          string(APPEND t " ${marca_data_vista} ")
          string(APPEND s " ${marca_data_vista} ")
        else()
          string(APPEND t " ")
          string(APPEND s " ")
        endif()
      elseif(p MATCHES "^(R?\"|')")
        string(APPEND t "${p}")
        string(APPEND s "\"\"")
      else()
        string(APPEND t "${p}")
        string(APPEND s "${p}")
      endif()
    endforeach()
  else()
    set(s "${t}")
  endif()
  set(${out} "${t}" PARENT_SCOPE)
  set(${out}_sem_textos "${s}" PARENT_SCOPE)
endfunction()

# A data module is whole once made: it takes its connection in its
# constructor (ui::New<TDMX>(owner, BancoDados, ...)), so no statement right
# after making one connects a module (SetBancoDados, guarded by an `if` or
# not). The setter stays for a module that outlives one connection.
set(regex_conectado_depois
    "ui::New<([A-Za-z0-9_]+::)*TDM[^;]*;[ \t\r\n]*(if[ \t]*\\([^;{}]*\\)[ \t\r\n]*)?[A-Za-z_][A-Za-z0-9_]*(->|\\.)SetBancoDados[ \t]*\\(")

# `texto` holds the file's text.
macro(verificar_conexao f)
  if(f MATCHES "\\.(cpp|h)$" AND texto MATCHES "SetBancoDados" AND texto MATCHES "${regex_conectado_depois}")
    string(APPEND erros "\n  ${f}: connects a data module right after making it; the module takes its connection "
           "in its constructor (ui::New<TDMX>(owner, BancoDados, ...))")
  endif()
endmacro()

# Money is rtl::Currency from the database to the file: no business module
# (business/ and its subfolders) declares a money-named double, as a
# variable, a field, a parameter or what a function returns. A name is money
# when, whatever its case, it holds one of the words of `palavras_moeda`; it
# is a rate, a quantity or a ratio (kept double) when it also holds one of
# `palavras_nao_moeda`: a leading P before a discount, a commission, an
# addition or a credit is a percent (PDesconto, PComissao, the columns'
# own names); so are the product's CUSTO_VARIAVEL, DESP_OPERACIONAIS and
# OUTRAS_DESPESAS, and MLC, MLV and MLL are margins; a unit value keeps the
# decimals of its document (ten in a note's item, the sale decimals after a
# unit's factor). Commission alone is no money word: COMISSAO is a rate in
# the products, the sellers and the sale items (the amount is
# VALOR_COMISSAO). Tests are no system code; comments say nothing.
set(pasta_moeda "business")
set(palavras_moeda
    "valor|vl_|total|preco|saldo|desconto|juros|multa|custo|troco|pago|dinheiro|credito|debito|acrescimo|frete|seguro|despesa|imposto|tributo|liquido|bruto|receita|lucro|contribuicao|moeda")
set(palavras_nao_moeda
    "aliq|perc|taxa|quant|qtd|peso|fator|margem|indice|participacao|residuo|fracao|proporcao|mlc|mlv|mll|unit|pdesc|pcomiss|pacresc|pcred|custovariavel|despoperac|outrasdespesas|casas|decimais|tolerancia|escala")

# `texto` holds the file's text.
macro(verificar_moeda f pasta)
  if(("${pasta}" STREQUAL pasta_moeda OR "${pasta}" MATCHES "^${pasta_moeda}/") AND f MATCHES "\\.(cpp|h)$"
     AND NOT f MATCHES "(_test\\.cpp|Teste[A-Za-z0-9]*\\.h)$" AND NOT f MATCHES "/testing/" AND texto MATCHES "double")
    string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " sem_comentarios "${texto}")
    string(REGEX REPLACE "//[^\n]*" "" sem_comentarios "${sem_comentarios}")
    # A declaration ends at its semicolon, or at a bracket (a function's
    # name, a parameter list's end); CMake's lists want neither ";" nor "[".
    string(REGEX REPLACE "[][;]" ")" sem_comentarios "${sem_comentarios}")
    string(REGEX MATCHALL "(^|[^A-Za-z0-9_])double[ \t\r\n&*]+[A-Za-z_][^(){}]*" declaracoes "${sem_comentarios}")
    foreach(d IN LISTS declaracoes)
      string(REGEX REPLACE "^[^d]*double[ \t\r\n&*]+" "" d "${d}")
      string(REPLACE "," ";" partes "${d}")
      foreach(parte IN LISTS partes)
        # A member defined outside its class is named by its last part.
        if(parte MATCHES "^[ \t\r\n&*]*([A-Za-z_][A-Za-z0-9_]*::)*([A-Za-z_][A-Za-z0-9_]*)")
          set(nome "${CMAKE_MATCH_2}")
          string(TOLOWER "${nome}" minusculo)
          if(minusculo MATCHES "${palavras_moeda}" AND NOT minusculo MATCHES "${palavras_nao_moeda}")
            string(APPEND erros "\n  ${f}: declares the money-named double ${nome}; money is rtl::Currency "
                   "(a rate, a quantity or a ratio says so in its name)")
          endif()
        endif()
      endforeach()
    endforeach()
  endif()
endmacro()

# Whether the file `f` of `pasta` (with the text `texto`) is system code of
# the folders the variable named `pastas` matches, holding a match of the
# regular expression the variable named `regex` holds, in `out`.
function(a_ler out pastas regex)
  set(r OFF)
  if("${pasta}" MATCHES "${${pastas}}" AND f MATCHES "\\.(cpp|h)$"
     AND NOT f MATCHES "(_test\\.cpp|Teste[A-Za-z0-9]*\\.(h|cpp))$" AND NOT f MATCHES "/testing/"
     AND texto MATCHES "${${regex}}")
    set(r ON)
  endif()
  set(${out} ${r} PARENT_SCOPE)
endfunction()

# Checks the include lines of one file owned by `pasta`.
# The include lines are read as the compiler reads them: a line that ends
# in a backslash goes on in the next ("#include \" and the name below it).
# An include through a macro ("#include CABECALHO") names what the check
# cannot see, and is refused: the header's own path is written instead.
macro(verificar_fonte f pasta)
  file(READ "${RAIZ}/${f}" texto)
  verificar_rollback("${f}" "${pasta}")
  verificar_conexao("${f}")
  verificar_moeda("${f}" "${pasta}")
  a_ler(ler_relogio pastas_relogio regex_relogio)
  a_ler(ler_data pastas_data_digitada regex_data)
  codigo_de("${texto}" codigo)
  verificar_transacao("${f}" "${pasta}")
  verificar_relogio("${f}" "${pasta}")
  verificar_data("${f}")
  string(REGEX MATCHALL "\n[ \t]*#[ \t]*include[^\n]*" linhas "\n${codigo}")
  modulo_de_dados("${f}" dados)
  if(dados AND "${f}" IN_LIST janelas_em_dados)
    set(dados OFF)
  endif()
  foreach(linha IN LISTS linhas)
    if(NOT linha MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      if(linha MATCHES "#[ \t]*include[ \t]*([A-Za-z_][A-Za-z0-9_]*)")
        string(APPEND erros "\n  ${f}: includes through the macro ${CMAKE_MATCH_1}, whose header the layers "
               "cannot check; include the header by its path")
      endif()
      continue()
    endif()
    set(h "${CMAKE_MATCH_2}")
    set(angular OFF)
    if(CMAKE_MATCH_1 STREQUAL "<")
      set(angular ON)
    endif()
    if(h MATCHES "^Q[A-Za-z]*(/|$)" OR h MATCHES "^Qt")
      if(NOT "${pasta}" STREQUAL qt_pasta)
        string(APPEND erros "\n  ${f}: includes <${h}>; Qt is used only in ${qt_pasta}")
      endif()
      continue()
    endif()
    alvo_include("${f}" "${h}" ${angular} c)
    if(c STREQUAL "")
      continue()
    endif()
    if(dados)
      declara_janela("${c}" janela)
      if(janela)
        string(APPEND erros "\n  ${f}: a data module, includes \"${h}\", which declares a window; "
               "a data module reaches windows through an interface of the framework")
      endif()
    endif()
    get_filename_component(dir "${c}" DIRECTORY)
    dono("${dir}" pasta_alvo)
    if(pasta_alvo STREQUAL "")
      continue()
    endif()
    if(${posicao_${pasta_alvo}} GREATER ${posicao_${pasta}})
      if(c STREQUAL h)
        string(APPEND erros "\n  ${f}: includes \"${h}\" of ${pasta_alvo}, a folder above ${pasta}")
      else()
        string(APPEND erros
          "\n  ${f}: includes \"${h}\" (${c}) of ${pasta_alvo}, a folder above ${pasta}")
      endif()
    endif()
  endforeach()
endmacro()

# Only platform/ui/qt names the Qt packages.
macro(verificar_lista f pasta)
  if(NOT "${pasta}" STREQUAL qt_pasta)
    file(STRINGS "${RAIZ}/${f}" linhas_qt REGEX "Qt6::|Qt6 |Qt6\\)")
    if(linhas_qt)
      string(APPEND erros "\n  ${f}: names the Qt packages; only ${qt_pasta} may")
    endif()
  endif()
endmacro()

# Checks the files under `dir` that `pasta` owns: with `por_biblioteca`, those
# outside its subfolders that have a CMakeLists.txt of their own (libraries
# checked by themselves); without, those no longer folder of the list owns (a
# subfolder listed on its own is checked once).
macro(verificar_pasta dir pasta por_biblioteca)
  file(GLOB_RECURSE arquivos RELATIVE "${RAIZ}" "${RAIZ}/${dir}/*.h" "${RAIZ}/${dir}/*.cpp"
       "${RAIZ}/${dir}/*.def" "${RAIZ}/${dir}/*.inc" "${RAIZ}/${dir}/CMakeLists.txt" "${RAIZ}/${dir}/*.cmake")
  foreach(f IN LISTS arquivos)
    get_filename_component(d "${f}" DIRECTORY)
    set(proprio ON)
    if(${por_biblioteca})
      while(NOT d STREQUAL "${dir}")
        if(EXISTS "${RAIZ}/${d}/CMakeLists.txt")
          set(proprio OFF)
          break()
        endif()
        get_filename_component(d "${d}" DIRECTORY)
      endwhile()
    else()
      dono("${d}" pasta_dono)
      if(NOT pasta_dono STREQUAL "${pasta}")
        set(proprio OFF)
      endif()
    endif()
    if(NOT proprio)
      continue()
    endif()
    if(f MATCHES "(CMakeLists\\.txt|\\.cmake)$")
      verificar_lista("${f}" "${pasta}")
    else()
      verificar_fonte("${f}" "${pasta}")
    endif()
  endforeach()
endmacro()

if(DEFINED ALVO)
  dono("${ALVO}" pasta)
  if(pasta STREQUAL "")
    message(FATAL_ERROR "Layering: ${ALVO} is in no folder of QUARV_FOLDERS")
  endif()
  verificar_pasta("${ALVO}" "${pasta}" ON)
  if(NOT erros STREQUAL "")
    message(FATAL_ERROR "Layering broken in ${ALVO}:${erros}")
  endif()
  file(TOUCH "${CARIMBO}")
  return()
endif()

foreach(pasta IN LISTS pastas)
  if(IS_DIRECTORY "${RAIZ}/${pasta}")
    verificar_pasta("${pasta}" "${pasta}" OFF)
  else()
    string(APPEND erros "\n  ${pasta}: folder listed in QUARV_FOLDERS does not exist")
  endif()
endforeach()

if(NOT erros STREQUAL "")
  message(FATAL_ERROR "Layering broken:${erros}")
endif()
list(LENGTH pastas n)
message(STATUS "Layering holds over ${n} folders")
