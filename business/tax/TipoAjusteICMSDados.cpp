#include "business/tax/TipoAjusteICMSDados.h"

#include "framework/CadastrosBasicos.h"

namespace quarv {

using db::TFieldType;

TDMTipoAjusteICMS::TDMTipoAjusteICMS(ui::TComponent* AOwner, bool ModoInterno, bool Reservado)
    : TDMCadastro(AOwner, ModoInterno, Reservado) {
    SetName("DMTipoAjusteICMS");
    AdicionarCampo(TabelaPrincipal, "CODIGO", TFieldType::ftFixedChar, 10, "Código", 1, true);
    AdicionarCampo(TabelaPrincipal, "DESCRICAO", TFieldType::ftString, 340, "Descrição");
    AdicionarCampo(TabelaPrincipal, "UF", TFieldType::ftFixedChar, 2, "UF");
    AdicionarCampo(TabelaPrincipal, "DATA_INICIAL", TFieldType::ftDate, 0, "Data inicial");
    AdicionarCampo(TabelaPrincipal, "DATA_FINAL", TFieldType::ftDate, 0, "Data final");
    DefinirSQLAtualizacao(TabelaPrincipal, "TIPO_AJUSTE_ICMS", {"CODIGO", "DESCRICAO", "UF", "DATA_INICIAL", "DATA_FINAL"},
                          {"CODIGO"});
}

std::string TDMTipoAjusteICMS::GetSQLPrincipal() {
    return "select CODIGO, DESCRICAO, UF, DATA_INICIAL, DATA_FINAL from TIPO_AJUSTE_ICMS";
}

}  // namespace quarv
