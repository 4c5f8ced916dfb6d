#pragma once
// Test helper: an approximate-tax table in force from yesterday for a month,
// with one row (rice, NCM 10063021: federal 4.20 national / 6.80 imported,
// state 18.00), loaded into the database the way the user loads the file.
// Include only from *_test.cpp files.
#include <string>

#include "framework/CadastroTeste.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/ui/UiTest.h"
#include "registers/IBPTDados.h"

namespace quarv::teste {

inline void CarregarTabelaIBPTArroz(db::TIBDatabase& bd, const std::string& arquivo,
                                    ui::TScriptedInteraction& dialogs) {
    const std::string de = rtl::DateToStr(rtl::Date() - 1), ate = rtl::DateToStr(rtl::Date() + 30);
    rtl::WriteFileBytes(arquivo, "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;"
                                 "vigenciainicio;vigenciafim;chave;versao;fonte\r\n10063021;;0;Arroz;4.20;6.80;18.00;"
                                 "0.00;" + de + ";" + ate + ";K1;24.1.A;IBPT\r\n");
    Executar(bd, {"delete from TABELA_IBPT"});
    DMIbpt().SetDatabase(&bd);
    dialogs.ExpectMessage("carregado", ui::mrOk);
    DMIbpt().CarregarArquivo(arquivo);
    DMIbpt().Atualizar();
}

}  // namespace quarv::teste
