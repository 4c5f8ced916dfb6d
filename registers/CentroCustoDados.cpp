#include "registers/CentroCustoDados.h"

#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

using db::TFieldType;

TDMCentroCusto::TDMCentroCusto(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastroQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMCentroCusto");
    AdicionarCampo(TabelaPrincipal, "CODIGO", TFieldType::ftString, 20, "Código", 1, true);
    AdicionarCampo(TabelaPrincipal, "DESCRICAO", TFieldType::ftString, 40, "Descrição");
    AdicionarCampo(TabelaPrincipal, "DATA_INCLUSAO", TFieldType::ftDate, 0, "Data de inclusão/alteração");
    DefinirSQLAtualizacao(TabelaPrincipal, "CENTRO_CUSTO", {"CODIGO", "DESCRICAO", "DATA_INCLUSAO"}, {"CODIGO"});
}

std::string TDMCentroCusto::GetSQLPrincipal() { return "select CODIGO, DESCRICAO, DATA_INCLUSAO from CENTRO_CUSTO"; }

void TDMCentroCusto::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastroQUARV::TabelaPrincipalNewRecord(DataSet);
    DataSet.FieldByName("DATA_INCLUSAO")->SetAsDateTime(DiaLojaPadrao(FBancoDados));
}

}  // namespace quarv
