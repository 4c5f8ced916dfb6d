# The layering check's own cases:
#   cmake -DCHECAGEM=<Camadas.cmake> [-DSCRATCH=<folder>] -P CamadasTeste.cmake
# (SCRATCH defaults to a folder under $TMPDIR, the test's own temporary folder).
#
# Builds a scratch tree of two folders, "baixo" under "alto", and runs the
# check on it, for one library's folder and for the whole tree: an include of
# a lower folder holds; one of a higher folder, written from the root, as an
# angle include, relative to the including file, from the file system's
# root or continued on the next line, fails naming both folders; so does an
# include through a macro, a Qt header outside platform/ui/qt, a data module
# that includes a window's header, a catch that rolls back by hand, a
# money-named double in "business" (the business modules), a transaction
# started by hand and a read of the station's clock in "business";
# comments are skipped and an include with a comment
# inside it is read.
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED SCRATCH)
  if("$ENV{TMPDIR}" STREQUAL "")
    message(FATAL_ERROR "CamadasTeste: give SCRATCH or TMPDIR")
  endif()
  set(SCRATCH "$ENV{TMPDIR}/camadas")
endif()
set(falhas "")

# caso(<name> <expect: ok|falha> <folder of the file> <file text> [text that the error must hold])
function(caso nome esperado pasta texto)
  set(raiz "${SCRATCH}/${nome}")
  file(REMOVE_RECURSE "${raiz}")
  file(WRITE "${raiz}/baixo/Baixo.h" "#pragma once\n")
  file(WRITE "${raiz}/alto/Alto.h" "#pragma once\n#include \"baixo/Baixo.h\"\n")
  file(WRITE "${raiz}/baixo/sub/Sub.h" "#pragma once\n")
  file(WRITE "${raiz}/baixo/JanelaDialog.h" "#pragma once\nclass TdlgJanela : public TdlgModelo {};\n")
  file(WRITE "${raiz}/baixo/OutraForm.h" "#pragma once\nclass TFormOutra final : public ui::TForm {\n};\n")
  file(WRITE "${raiz}/platform/db/Guarda.h" "#pragma once\n")
  file(WRITE "${raiz}/business/Negocio.h" "#pragma once\n")
  if(NOT DEFINED arquivo_caso)
    set(arquivo_caso Caso.cpp)
  endif()
  string(REPLACE "@RAIZ@" "${raiz}" texto "${texto}")
  file(WRITE "${raiz}/${pasta}/${arquivo_caso}" "${texto}\n")
  foreach(modo alvo arvore)
    if(modo STREQUAL "alvo")
      set(args -DALVO=${pasta} -DCARIMBO=${raiz}/carimbo)
    else()
      set(args "")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -DRAIZ=${raiz} "-DPASTAS=platform/db|baixo|alto|business" ${args} -P ${CHECAGEM}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE saida ERROR_VARIABLE saida)
    if(esperado STREQUAL "ok" AND NOT rc EQUAL 0)
      string(APPEND falhas "\n  ${nome} (${modo}): should hold, failed:\n${saida}")
    elseif(esperado STREQUAL "falha")
      if(rc EQUAL 0)
        string(APPEND falhas "\n  ${nome} (${modo}): should fail, held")
      else()
        foreach(trecho IN LISTS ARGN)
          string(FIND "${saida}" "${trecho}" achou)
          if(achou EQUAL -1)
            string(APPEND falhas "\n  ${nome} (${modo}): the error lacks \"${trecho}\":\n${saida}")
          endif()
        endforeach()
      endif()
    endif()
    if(modo STREQUAL "alvo" AND rc EQUAL 0 AND NOT EXISTS "${raiz}/carimbo")
      string(APPEND falhas "\n  ${nome}: the check held and left no stamp")
    endif()
  endforeach()
  set(falhas "${falhas}" PARENT_SCOPE)
endfunction()

caso(desce ok alto "#include \"baixo/Baixo.h\"\n#include \"../baixo/sub/Sub.h\"\n#include <vector>")
caso(mesma_pasta ok baixo "#include \"Baixo.h\"\n#include \"sub/Sub.h\"\n#include \"./Baixo.h\"")
caso(sobe_da_raiz falha baixo "#include \"alto/Alto.h\""
     "baixo/Caso.cpp: includes \"alto/Alto.h\" of alto, a folder above baixo")
caso(sobe_angular falha baixo "#include <alto/Alto.h>" "of alto, a folder above baixo")
caso(sobe_relativo falha baixo "#include \"../alto/Alto.h\""
     "includes \"../alto/Alto.h\" (alto/Alto.h) of alto, a folder above baixo")
caso(sobe_da_subpasta falha baixo/sub "#  include \"../../alto/Alto.h\""
     "baixo/sub/Caso.cpp" "of alto, a folder above baixo")
caso(sobe_por_volta falha baixo "#include \"baixo/../alto/./Alto.h\"" "of alto, a folder above baixo")
caso(sobe_absoluto falha baixo "#include \"@RAIZ@/alto/Alto.h\""
     "(alto/Alto.h) of alto, a folder above baixo")
caso(desce_absoluto ok alto "#include \"@RAIZ@/baixo/../baixo/Baixo.h\"\n#include \"/usr/include/stdio.h\"")
caso(sobe_continuado falha baixo "#include \\\n  \"alto/Alto.h\"" "includes \"alto/Alto.h\" of alto, a folder above baixo")
caso(sobe_continuado_no_meio falha baixo "# inc\\\nlude <alto/\\\nAlto.h>" "of alto, a folder above baixo")
caso(por_macro falha alto "#define CABECALHO \"baixo/Baixo.h\"\n#include CABECALHO"
     "alto/Caso.cpp: includes through the macro CABECALHO")
caso(qt_fora falha baixo "#include <QWidget>" "Qt is used only in platform/ui/qt")
# Failed work is undone by the guard: a catch that rolls back by hand fails,
# at its top or in a block inside it; a rollback that is the work itself, a
# catch around a rollback, the guard's own folder and the tests hold.
caso(rollback_no_catch falha alto
     "void f() {\n  try {\n    t.Commit();\n  } catch (const std::exception& e) {\n    if (t.InTransaction()) t.Rollback();\n    throw;\n  }\n}"
     "alto/Caso.cpp: rolls back by hand in a catch")
caso(rollback_retaining_aninhado falha baixo
     "void f() {\n  try { g(); }\n  catch (...) {\n    mostrar();\n    try {\n      if (x) { y(); }\n      t->RollbackRetaining ();\n    } catch (...) {}\n    throw;\n  }\n}"
     "rolls back by hand in a catch")
caso(rollback_pela_guarda ok alto
     "void f() {\n  try {\n    db::TTransactionGuard guarda(t);\n    guarda.Commit();\n  } catch (...) {\n    mostrar();\n  }\n  t.Rollback();\n  try {\n    t.Rollback();\n  } catch (...) {\n  }\n}")
caso(rollback_na_pasta_da_guarda ok platform/db "void f() {\n  try { g(); } catch (...) { t.Rollback(); throw; }\n}")
set(arquivo_caso Caso_test.cpp)
caso(rollback_no_teste ok alto "void f() {\n  try { g(); } catch (...) { t.Rollback(); throw; }\n}")
unset(arquivo_caso)
# A transaction is started by the guard: a hand-written start fails, however
# it is spelled or split; one marked with its reason on its line or the one
# before holds, as do a start in a comment or a string, the guard's own
# folder and the tests. A mark with no reason, or two lines above, is none.
caso(transacao_a_mao falha alto
     "void f() {\n  tr.StartTransaction();\n  g(tr);\n  tr.Commit();\n}"
     "alto/Caso.cpp: starts a transaction by hand (tr.StartTransaction();)")
caso(transacao_a_mao_partida falha baixo
     "void f() {\n  if (!t->InTransaction()) t->StartTransaction\n      ();\n  v[0] = \"x\";\n}"
     "baixo/Caso.cpp: starts a transaction by hand (if (!t->InTransaction()) t->StartTransaction)")
caso(transacao_marca_sem_motivo falha alto
     "void f() {\n  // transaction by hand:\n  tr.StartTransaction();\n}" "starts a transaction by hand")
caso(transacao_marca_longe falha alto
     "void f() {\n  // transaction by hand: the list's read stays open\n  a();\n  tr.StartTransaction();\n}"
     "starts a transaction by hand")
caso(transacao_marca_em_string falha alto
     "void f() {\n  g(\"// transaction by hand: x\"); tr.StartTransaction();\n}" "starts a transaction by hand")
caso(transacao_marcada ok alto
     "void f() {\n  // transaction by hand: the list's read stays open while it is shown\n  tr.StartTransaction();\n  q.Open();\n  u.StartTransaction();   // transaction by hand: committed before the send\n  /* transaction by hand: as above */ v.StartTransaction();\n}")
caso(transacao_em_comentario ok alto
     "// the caller's tr.StartTransaction() runs first\n/* tr.StartTransaction();\n   tr.Commit(); */\nconst char* s = \"tr.StartTransaction();\";\nconst char* r = R\"(x.StartTransaction(); \"q\" // )\";\nchar c = '\"'; int n = 1'000;\nvoid f() { db::TTransactionGuard guarda(tr); guarda.Commit(); }")
caso(transacao_na_pasta_da_guarda ok platform/db "void f() { tr.StartTransaction(); }")
set(arquivo_caso Caso_test.cpp)
caso(transacao_no_teste ok alto "void f() { tr.StartTransaction(); }")
set(arquivo_caso BancoTeste.h)
caso(transacao_no_apoio_de_teste ok alto "void f() { tr.StartTransaction(); }")
unset(arquivo_caso)
# Comments are no code: an include in a block comment, or after a line
# comment's continued line, is none; one with a comment inside it is one.
caso(include_em_comentario ok baixo
     "/* once:\n#include \"alto/Alto.h\"\n*/\n// #include \"alto/Alto.h\"\nconst char* s = \"/*\";\n#include \"Baixo.h\"\nconst char* e = \"*/\";")
caso(include_com_comentario falha baixo "#include /* the top */ \"alto/Alto.h\""
     "baixo/Caso.cpp: includes \"alto/Alto.h\" of alto, a folder above baixo")
caso(include_apos_comentario falha baixo "/* a\n   b */ #  /* x */ include <alto/Alto.h> // y"
     "includes \"alto/Alto.h\" of alto, a folder above baixo")
caso(include_apos_string_com_comentario falha baixo
     "const char* s = \"/* no comment\";\n#include \"alto/Alto.h\"\nconst char* e = \"*/\";"
     "includes \"alto/Alto.h\" of alto, a folder above baixo")
# A data module takes its connection when made: connecting it in the next
# statement fails, guarded or not; a module moved to another connection
# later, and a window's frame connected after it is made, hold.
caso(modulo_conectado_depois falha alto
     "void f(db::TIBDatabase* bd) {\n  auto* dm = ui::New<TDMCidades>(this, true);\n  dm->SetBancoDados(bd);\n}"
     "alto/Caso.cpp: connects a data module right after making it")
caso(modulo_conectado_se_houver falha baixo
     "void f() {\n  m = ui::New<teste::TDMTeste>(nullptr);\n  if (bd)\n    m.SetBancoDados(bd);\n}"
     "connects a data module right after making it")
caso(modulo_conectado_ao_nascer ok alto
     "void f() {\n  auto* dm = ui::New<TDMCidades>(this, bd, true);\n  dm->Abrir();\n  if (outro) dm->SetBancoDados(outro);\n  auto* q = ui::New<TframeFiltro>(this);\n  q->SetBancoDados(bd);\n}")
# A window may include windows; a data module only what declares none.
caso(janela_inclui_janela ok baixo "#include \"baixo/JanelaDialog.h\"")
set(arquivo_caso CasoDados.cpp)
caso(dados_sem_janela ok alto "#include \"baixo/Baixo.h\"")
caso(dados_inclui_dialogo falha alto "#include \"baixo/JanelaDialog.h\""
     "alto/CasoDados.cpp: a data module, includes \"baixo/JanelaDialog.h\", which declares a window")
caso(dados_inclui_form falha baixo "#include \"OutraForm.h\"" "includes \"OutraForm.h\", which declares a window")
set(arquivo_caso DMCaso.cpp)
caso(dm_inclui_form falha baixo "#include <baixo/OutraForm.h>" "baixo/DMCaso.cpp: a data module")
unset(arquivo_caso)
# Money is Currency in a business module: a money-named double fails as a
# field (one of a list), a function's result, a member defined outside its
# class, a parameter and a local; a rate, a percentage, a quantity, a unit
# value, money as Currency, a money word in a comment, a test and a folder
# that is no business module hold.
caso(dinheiro_em_double falha business
     "struct T {\n  double Quantidade = 0, ValorTotal = 0;\n  double Saldo() const;\n};\ndouble TDM::PrecoMedio(int n) { return n; }\nvoid f(double aliquota,\n       double TotalDesconto) {\n  double juros = 1; g(juros);\n}"
     "business/Caso.cpp: declares the money-named double ValorTotal" "double Saldo;" "double PrecoMedio;"
     "double TotalDesconto;" "double juros;")
caso(dinheiro_em_moeda ok business
     "// double valorTotal = 0;\n/* double saldo,\n   juros */\ndouble AliquotaICMS = 0, PDesconto = 0, QuantidadeVendida = 0, fatorPreco = 1, PercMulta = 0;\ndouble ValorUnitario = 0;\nrtl::Currency ValorTotal, Saldo;\ndouble v = static_cast<double>(x) * taxaJuros;\nstd::string desconto;\ndouble TDM::CargaTributaria() const { return ValorTotal.ToDouble(); }")
caso(dinheiro_em_double_fora_dos_negocios ok alto "double ValorTotal = 0;")
set(arquivo_caso Caso_test.cpp)
caso(dinheiro_em_double_no_teste ok business "double ValorTotal = 0;")
unset(arquivo_caso)
# The business code reads the shop's clock: a read of the station's clock
# fails, however it is spelled; one marked with its reason on its line or
# the one before holds, as do a read in a comment or a string, a method or
# another name of the same words, a folder outside the business code and
# the tests. A mark with no reason is none.
caso(relogio_da_estacao falha business
     "void f() {\n  const auto d = rtl::Date();\n  g(Now ( ));\n  long t = std::time(nullptr);\n  auto a = std::chrono::system_clock::now();\n}"
     "business/Caso.cpp: reads the station's clock (const auto d = rtl::Date();)" "(g(Now ( ));)"
     "(long t = std::time(nullptr);)" "(auto a = std::chrono::system_clock::now();)")
caso(relogio_marca_sem_motivo falha business "void f() {\n  // station's clock:\n  x = rtl::Now();\n}"
     "reads the station's clock")
caso(relogio_marcado ok business
     "void f() {\n  // station's clock: the log's line\n  log(rtl::Now());\n  x = rtl::Date();   // station's clock: a file's name\n  /* station's clock: a time-out */ t = time(nullptr);\n}")
caso(relogio_em_comentario_e_texto ok business
     "// rtl::Date() is the station's\nconst char* s = \"Now()\";\nvoid f() { d = DiaLoja(bd); x = f.Date(); y = p->Now(); z = DateOf(t); w = q::Now(); v = DataHora(); }")
caso(relogio_fora_dos_negocios ok alto "void f() { x = rtl::Date(); }")
set(arquivo_caso Caso_test.cpp)
caso(relogio_no_teste ok business "void f() { x = rtl::Date(); }")
unset(arquivo_caso)
# A date a user types is read by the one rule: another reading fails in a
# folder with windows, however it is spelled (a Def form, a date and time, an
# EncodeDate of numbers cut from the text); one marked with its reason holds,
# as do the rule itself, a reading in a comment or a string, a folder
# without windows and the tests. A mark with no reason is none.
caso(data_por_outra_regra falha business
     "void f(const std::string& t) {\n  rtl::TDateTime d = 0;\n  if (!rtl::TryStrToDate(t, d)) return;\n  d = StrToDateDef(t, 0);\n  d = rtl::StrToDateTime (t);\n  d = rtl::EncodeDate(std::stoi(t.substr(6, 4)), std::stoi(t.substr(3, 2)), 1);\n}"
     "business/Caso.cpp: reads a date from a text by another rule (if (!rtl::TryStrToDate(t, d)) return;)"
     "(d = StrToDateDef(t, 0);)" "(d = rtl::StrToDateTime (t);)" "(d = rtl::EncodeDate(std::stoi(t.substr(6, 4))")
caso(data_marca_sem_motivo falha business "void f() {\n  // not typed:\n  d = rtl::StrToDate(t);\n}"
     "business/Caso.cpp: reads a date from a text by another rule")
caso(data_marcada ok business
     "void f() {\n  // not typed: the table's file\n  d = rtl::StrToDate(t);\n  e = rtl::StrToDateDef(t, 0);   // not typed: a stored setting\n}")
caso(data_pela_regra ok business
     "// rtl::StrToDate(t) reads otherwise\nconst char* s = \"TryStrToDate(\";\nvoid f() { d = rtl::TypedToDate(t, \"Data\"); rtl::TryTypedToDate(t, d); x = MyStrToDate(t); e = rtl::EncodeDate(a, m, 1); }")
caso(data_fora_das_janelas ok alto "void f() { d = rtl::StrToDate(t); }")
set(arquivo_caso Caso_test.cpp)
caso(data_no_teste ok business "void f() { d = rtl::StrToDate(t); }")
unset(arquivo_caso)

if(NOT falhas STREQUAL "")
  message(FATAL_ERROR "Layering check cases failed:${falhas}")
endif()
message(STATUS "Layering check: every case as expected")
