/*
 * Describes TIPO_DF to the register framework: the constructor declares the fields and the update
 * statement, and GetSQLPrincipal reads the same four columns, so a new column has to be added in
 * all three places.
 */
#include "business/tax/ModeloDFDados.h"

#include "framework/CadastrosBasicos.h"

namespace quarv {

using db::TFieldType;

TDMModeloDF::TDMModeloDF(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro(AOwner, BancoDados, ModoInterno) {
    SetName("DMModeloDF");
    AdicionarCampo(TabelaPrincipal, "CODIGO", TFieldType::ftFixedChar, 2, "Código", 1, true);
    AdicionarCampo(TabelaPrincipal, "MODELO", TFieldType::ftString, 4, "Modelo");
    AdicionarCampo(TabelaPrincipal, "DESCRICAO", TFieldType::ftString, 120, "Descrição");
    AdicionarCampo(TabelaPrincipal, "CODIGO_DOMINIO", TFieldType::ftInteger, 0, "Cód. Domínio");
    // CODIGO is both a written column and the key that finds the row.
    DefinirSQLAtualizacao(TabelaPrincipal, "TIPO_DF", {"CODIGO", "MODELO", "DESCRICAO", "CODIGO_DOMINIO"}, {"CODIGO"});
}

std::string TDMModeloDF::GetSQLPrincipal() { return "select CODIGO, MODELO, DESCRICAO, CODIGO_DOMINIO from TIPO_DF"; }

}  // namespace quarv
