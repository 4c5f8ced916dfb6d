/*
 * Describes the INDICES table to the generic register module and looks up the value of an index on
 * a date. The constructor sets the fields, the update SQL and the key generator, and its columns
 * must agree with those GetSQLPrincipal selects.
 */
#include "registers/IndicesDados.h"

#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"

namespace quarv {

using db::TFieldType;

TDMIndices::TDMIndices(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro(AOwner, BancoDados, ModoInterno) {
    SetName("DMIndices");
    db::TIBDataSet& t = TabelaPrincipal;
    AdicionarCampo(t, "ID", TFieldType::ftInteger, 0, "Id", 1)->DisplayFormat = "00000";
    AdicionarCampo(t, "SIGLA", TFieldType::ftFixedChar, 3, "Sigla");
    AdicionarCampo(t, "INDICE", TFieldType::ftString, 10, "Índice");
    DefinirSQLAtualizacao(t, "INDICES", {"ID", "SIGLA", "INDICE"}, {"ID"});
    t.GeneratorField.Generator = "GEN_INDICES_ID";
    t.GeneratorField.Field = "ID";
}

std::string TDMIndices::GetSQLPrincipal() { return "select ID, SIGLA, INDICE from INDICES"; }

double TDMIndices::ValorIndice(int IndiceID, rtl::TDateTime Data) {
    if (IndiceID == 0 || Data == 0) return 0;
    double valor = 0;
    db::TIBSQL q;
    // The lookup has its own transaction, apart from any edit in progress; Commit is reached only
    // if the query did not raise.
    db::TTransactionGuard guarda(*CriarTransacaoBD(q, TabelaPrincipal.Database()));
    // Of several values on one date the one entered last (highest ID) holds.
    q.SQL().SetText(
        "select first 1 VALOR\nfrom VARIACAO_INDICES VI\nwhere VI.INDICE_ID = :INDICE_ID\nand VI.DATA <= :DATA\n"
        "order by DATA desc, ID desc");
    q.ParamByName("INDICE_ID")->SetAsInteger(IndiceID);
    q.ParamByName("DATA")->SetAsDate(Data);
    q.ExecQuery();
    // No row and a null VALOR both give 0. With 1.10 recorded on 01/03 and 1.20 on 01/05, 15/04
    // gives 1.10 and 28/02 gives 0.
    if (!q.Eof() && !q.Fields(0)->IsNull()) valor = q.Fields(0)->AsFloat();
    q.Close();
    guarda.Commit();
    return valor;
}

}  // namespace quarv
