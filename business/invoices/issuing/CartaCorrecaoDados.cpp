/*
 * Builds the data module for a note's correction letters: its fields, its select and update
 * statements, and the defaults of a new record. SetNotaFiscal must come before a new record is
 * started, because both the note key and the next number are taken from FNotaFiscal. The number is
 * computed from the stored letters on a separate transaction, while the record itself is edited
 * through the module's main table.
 */
#include "business/invoices/issuing/CartaCorrecaoDados.h"

#include <cmath>

#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "fiscal/dfe/pcnGerador.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"

namespace quarv {

using db::TFieldType;

int ProximoNumeroCartaCorrecao(int IDNotaFiscal, db::TIBDatabase* BancoDados) {
    return NaTransacaoPropria(BancoDados, [&](db::TIBSQL& q) {
        // MAX over no rows is null, so COALESCE makes the first letter 0+1 = 1; a note whose
        // highest number is 3 gets 4. Gaps below the highest number are not reused.
        q.SQL().SetText("select COALESCE(MAX(NUMERO), 0)+1 from NF_CC where ID_NOTAFISCAL = :ID_NOTAFISCAL");
        q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(IDNotaFiscal);
        q.ExecQuery();
        return q.Fields(0)->AsInteger();
    });
}

TDMCartaCorrecao::TDMCartaCorrecao(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro(AOwner, BancoDados, ModoInterno) {
    SetName("DMCartaCorrecao");
    AdicionarCampo(TabelaPrincipal, "ID_NOTAFISCAL", TFieldType::ftInteger, 0, "Nota fiscal", 1, true);
    // Part of the key and shown as read-only; its value comes from TabelaPrincipalNewRecord.
    AdicionarCampo(TabelaPrincipal, "NUMERO", TFieldType::ftInteger, 0, "Número", 1, true)->ReadOnly = true;
    AdicionarCampo(TabelaPrincipal, "DATA", TFieldType::ftDate, 0, "Data", 0, true);
    AdicionarCampo(TabelaPrincipal, "TEXTO_CORRECAO", TFieldType::ftMemo, 0, "Correção", 0, true);
    AdicionarCampo(TabelaPrincipal, "TEXTO_ACENTUADO", TFieldType::ftInteger, 0, "Texto acentuado");
    AdicionarCampo(TabelaPrincipal, "VERSAO", TFieldType::ftString, 15, "Versão");
    AdicionarCampo(TabelaPrincipal, "PROTOCOLO_AUTORIZACAO", TFieldType::ftString, 40, "Protocolo")->ReadOnly = true;
    AdicionarCampo(TabelaPrincipal, "DATAHORA_AUTORIZACAO", TFieldType::ftDateTime, 0, "Data/hora do registro")
        ->ReadOnly = true;
    AdicionarCampo(TabelaPrincipal, "CC_XML", TFieldType::ftMemo, 0, "XML");
    // The note and the number together identify the row to update.
    DefinirSQLAtualizacao(TabelaPrincipal, "NF_CC",
                          {"ID_NOTAFISCAL", "NUMERO", "DATA", "TEXTO_CORRECAO", "TEXTO_ACENTUADO", "VERSAO",
                           "PROTOCOLO_AUTORIZACAO", "DATAHORA_AUTORIZACAO", "CC_XML"},
                          {"ID_NOTAFISCAL", "NUMERO"});
    SetDesabilitarLog(true);
}

// The same nine columns as the fields and the update list in the constructor; a new column has to
// be added in all three places.
std::string TDMCartaCorrecao::GetSQLPrincipal() {
    return "select ID_NOTAFISCAL, NUMERO, DATA, TEXTO_CORRECAO, TEXTO_ACENTUADO, VERSAO, PROTOCOLO_AUTORIZACAO, "
           "DATAHORA_AUTORIZACAO, CC_XML from NF_CC";
}

void TDMCartaCorrecao::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro::TabelaPrincipalNewRecord(DataSet);
    DataSet.FieldByName("ID_NOTAFISCAL")->SetAsInteger(FNotaFiscal);
    // NUMERO is a ReadOnly field, so the value goes in through AtribuirCalculado and not by a
    // plain assignment as for its neighbours.
    AtribuirCalculado(*DataSet.FieldByName("NUMERO"), rtl::Variant(ProximoNumeroCartaCorrecao(FNotaFiscal, FBancoDados)));
    // The letter's day is the issuer state's, the clock of its event (a
    // server kept in UTC is already in the next day at 21:00 in Brasília).
    DataSet.FieldByName("DATA")->SetAsDateTime(std::floor(AgoraNoFuso(TParametros(FBancoDados).GetUF(), TTimeZoneConf())));
    // Starts every letter as accented text, stored as the integer 1.
    DataSet.FieldByName("TEXTO_ACENTUADO")->SetAsInteger(1);
    DataSet.FieldByName("VERSAO")->SetAsString("1.00");
}

}  // namespace quarv
