/*
 * Keeps the laboratory analysis of a weighed lot on its ENTRADA row, and works out its dry weight
 * and contained tin. The constructor sets up the fields and the statements that write them, and
 * hooks the events: an edit of moisture or grade leads to Calcular, and a post marks the lot as
 * analysed. A lot can be changed only while its SITUACAO is 0 or 1. That rule is held in the where
 * clauses and tested again before an edit, a delete and after a post, since another station may
 * bill the lot meanwhile.
 */
#include "ore/AnaliseDados.h"

#include <cmath>

#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "ore/Parametro.h"
#include "ore/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv::vovozez {

using db::TFieldType;

// The dry weight comes first because the contained tin is a share of it. With 1000 wet, 10 %
// moisture and 50 % tin: (100 - 10) * 1000 / 100 = 900 dry, then 50 * 900 / 100 = 450 contained.
// With Calcular at 0 both weights stay as the lot brought them. TDMAnalise::Calcular applies the
// same formulas to the fields on screen, so the two must change together.
void CalcularAnalise(TLote& l) {
    if (l.Calcular == 0) return;
    l.PesoSeco = (100 - l.PercUmidade) * l.PesoUmido / 100;
    l.EstanhoContido = l.TeorEstanho * l.PesoSeco / 100;
}

namespace {
// The columns an analysis writes (never the weighing's).
const std::vector<std::string>& ColunasAnalise() {
    // Built once, on first use. Each name serves as both column and parameter in the update, so it
    // needs a field of the same name in the constructor.
    static const std::vector<std::string> c = [] {
        std::vector<std::string> r = {"ESTANHO_CONTIDO", "PERC_UMIDADE", "PESO_SECO",  "SITUACAO",
                                      "TEOR_ESTANHO",    "TEOR_FERRO",   "CALCULAR", "DATA_ANALISE"};
        for (const char* x : Impurezas) r.push_back(std::string("TEOR_") + x);
        return r;
    }();
    return c;
}
}  // namespace

TDMAnalise::TDMAnalise(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMLacre(AOwner, BancoDados, ModoInterno, "ENTRADA_LACRE", "ENTRADA_ID", "Entrada #") {
    SetName("DMAnalise");
    // The origin is the column name behind "EN.", the alias GetSQLPrincipal gives ENTRADA; the two
    // must agree.
    auto campo = [this](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, const char* formato = "",
                        bool obrigatorio = false) {
        db::TField* f = AdicionarCampoOrigem(TabelaPrincipal, nome, tipo, tamanho, rotulo, std::string("EN.") + nome, 0,
                                             obrigatorio);
        f->DisplayFormat = formato;
        // Typed without the percent sign and the thousands separator.
        if (std::string(formato).find('%') != std::string::npos)
            f->EditFormat = rtl::StringReplace(formato, "%", "", rtl::rfReplaceAll);
        return f;
    };
    campo("ID", TFieldType::ftInteger, 0, "ID", "00000")->Tag = 1;
    campo("NUMERO_LOTE", TFieldType::ftInteger, 0, "Lote", "00000");
    db::TField* situacao = campo("SITUACAO", TFieldType::ftInteger, 0, "Situação");
    // A null status shows as blank and not as 0, which would read as a lot waiting for analysis.
    situacao->OnGetText = [](db::TField& f, std::string& texto, bool) {
        texto = f.IsNull() ? std::string() : (f.AsInteger() == 0 ? "0-A Analisar" : std::to_string(f.AsInteger()) + "-" +
                                                                                      TextoSituacao(f.AsInteger()));
    };
    campo("DATA", TFieldType::ftDate, 0, "Data");
    db::TField* dataAnalise = campo("DATA_ANALISE", TFieldType::ftDate, 0, "Análise", "", true);
    campo("PRODUTO", TFieldType::ftString, 16, "Produto", "", true);
    campo("CALCULAR", TFieldType::ftInteger, 0, "Calcular", "", true);
    campo("TEOR_FERRO", TFieldType::ftFloat, 0, "% Teor Ferro", "##0.####%", true);
    campo("PESO_UMIDO", TFieldType::ftFloat, 0, "Peso Úmido", ",0.####");
    campo("PERC_UMIDADE", TFieldType::ftFloat, 0, "% Umidade", "##0.##%", true);
    campo("PESO_SECO", TFieldType::ftFloat, 0, "Peso Seco", ",0.####");
    // Paired by position with Impurezas: a change of order or length there must be made here and
    // in the loop's bound too, or a grade gets another element's label.
    static const char* const nomes[7] = {"Arsênio", "Zinco", "Enxofre", "Cobre", "Flúor", "Bismuto", "Antimônio"};
    for (int i = 0; i < 7; ++i)
        campo((std::string("TEOR_") + Impurezas[i]).c_str(), TFieldType::ftFloat, 0,
              (std::string("% Teor ") + nomes[i]).c_str(), "##0.####%", true);
    campo("TEOR_ESTANHO", TFieldType::ftFloat, 0, "% Sn", "##0.####%", true);
    campo("ESTANHO_CONTIDO", TFieldType::ftFloat, 0, "Sn Contido", ",0.####");
    campo("DESTINATARIO", TFieldType::ftInteger, 0, "# Dest.", "00000")->ReadOnly = true;
    campo("NOME_DESTINATARIO", TFieldType::ftString, 120, "Destinatário")->ReadOnly = true;
    for (const char* nome : {"PERC_UMIDADE", "TEOR_ESTANHO", "TEOR_FERRO"})
        TabelaPrincipal.FieldByName(nome)->OnChange = [this](db::TField&) { Calcular(); };
    // Only whole days are compared: a lot weighed at 45000.75 may be analysed at 45000.25, as both
    // floor to 45000. A date still missing on either side passes here.
    dataAnalise->OnValidate = [this](db::TField& f) {
        db::TField* data = TabelaPrincipal.FieldByName("DATA");
        if (!f.IsNull() && !data->IsNull() && std::floor(data->AsDateTime()) > std::floor(f.AsDateTime()))
            throw rtl::Exception(MsgDataAnalise);
    };
    // Billed meanwhile at another station (the lock notwithstanding) the
    // row is left alone, and the save refused below.
    std::string alterar = "update ENTRADA set ";
    // Gives "ESTANHO_CONTIDO = :ESTANHO_CONTIDO, PERC_UMIDADE = :PERC_UMIDADE" and so on, with the
    // comma before every item but the first.
    for (size_t i = 0; i < ColunasAnalise().size(); ++i)
        alterar += (i ? ", " : "") + ColunasAnalise()[i] + " = :" + ColunasAnalise()[i];
    TabelaPrincipal.ModifySQL().SetText(alterar + " where ID = :OLD_ID and SITUACAO in (0, 1)");
    // "Excluir" takes the lot back to weighed: the results zeroed, the
    // analysis date and CALCULAR kept.
    std::string voltar = "update ENTRADA set SITUACAO = 0, ESTANHO_CONTIDO = 0, PERC_UMIDADE = 0, PESO_SECO = 0, "
                         "TEOR_ESTANHO = 0, TEOR_FERRO = 0";
    for (const char* x : Impurezas) voltar += std::string(", TEOR_") + x + " = 0";
    TabelaPrincipal.DeleteSQL().SetText(voltar + " where ID = :OLD_ID and SITUACAO in (0, 1)");
    // The status condition is found by its exact text, so it must match GetSQLPrincipal letter for
    // letter; otherwise the refresh would select the whole list and not one row. Replacing it also
    // lets a lot whose status has moved past 1 still be read back.
    TabelaPrincipal.RefreshSQL().SetText(rtl::StringReplace(GetSQLPrincipal(), "(EN.SITUACAO = 0 or EN.SITUACAO = 1)",
                                                            "EN.ID = :ID", rtl::rfReplaceAll));
    TabelaPrincipal.BeforePost = [](db::TDataSet& ds) { ds.FieldByName("SITUACAO")->SetAsInteger(slAnalisado); };
    TabelaPrincipal.AfterEdit = [this](db::TDataSet& ds) {
        // A weighed lot starts its analysis now; the moisture typed before stays.
        if (ds.FieldByName("SITUACAO")->AsInteger() != slPesado) return;
        // Runs only for a lot still at slPesado, so reopening an analysed lot keeps its date and
        // grades.
        ds.FieldByName("DATA_ANALISE")->SetAsDateTime(DataHoraServidor());
        for (const char* c : {"TEOR_FERRO", "TEOR_ESTANHO"}) ds.FieldByName(c)->SetAsFloat(0);
        for (const char* x : Impurezas) ds.FieldByName(std::string("TEOR_") + x)->SetAsFloat(0);
        // With moisture 8 on 500 wet this leaves 460 dry and, the tin grade being zero by now, 0
        // contained.
        Calcular();
    };
}

// The columns listed here are the ones the constructor declares as fields, so a new one goes in
// both places. The parentheses hold the "or" together should another condition be joined with
// "and".
std::string TDMAnalise::GetSQLPrincipal() {
    std::string sql = "select EN.ID, EN.NUMERO_LOTE, EN.SITUACAO, EN.DATA, EN.DATA_ANALISE, EN.PRODUTO, EN.CALCULAR, "
                      "EN.TEOR_FERRO, EN.PESO_UMIDO, EN.PERC_UMIDADE, EN.PESO_SECO";
    for (const char* x : Impurezas) sql += std::string(", EN.TEOR_") + x;
    return sql + ", EN.TEOR_ESTANHO, EN.ESTANHO_CONTIDO, EN.DESTINATARIO, EN.NOME_DESTINATARIO\nfrom ENTRADA EN\n"
                 "where (EN.SITUACAO = 0 or EN.SITUACAO = 1)";
}

void TDMAnalise::DataModuleCreate() {
    TDMLacre::DataModuleCreate();
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(0), ui::clRed, "A Analisar");
}

// The row is refreshed before its status is tested, so that the decision does not rest on what the
// list showed when it was opened.
void TDMAnalise::ConferirAlteracao() {
    Atualizar();
    if (TabelaPrincipal.FieldByName("SITUACAO")->AsInteger() > slAnalisado) throw rtl::Exception(MsgLoteFaturado);
}

// A billed lot is answered with a message and false, where ConferirAlteracao throws. With the
// table closed or empty there is no status to test and the base class decides. The row itself
// survives, because DeleteSQL is an update.
bool TDMAnalise::Excluir() {
    if (TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty()) {
        Atualizar();
        if (TabelaPrincipal.FieldByName("SITUACAO")->AsInteger() > slAnalisado) {
            ui::MessageDlg(MsgLoteFaturado, ui::mtError, ui::mbOK);
            return false;
        }
    }
    return TDMLacre::Excluir();
}

void TDMAnalise::PostarDataSets() {
    TDMLacre::PostarDataSets();
    // Billed since it was put in edit (the lock notwithstanding); a change
    // between this read and the update is refused by the update itself.
    const std::string situacao = NaTransacaoPropria(FBancoDados, [this](db::TIBSQL& q) {
        q.SQL().SetText("select SITUACAO from ENTRADA where ID = :ID");
        q.ParamByName("ID")->SetAsInteger(IdRegistro());
        q.ExecQuery();
        return q.Eof() ? std::string() : q.Fields(0)->AsString();
    });
    // Tested before the conversion, because std::stoi throws its own error on an empty string.
    if (situacao.empty()) throw rtl::Exception(MsgEntradaNaoEncontrada);
    if (std::stoi(situacao) > slAnalisado) throw rtl::Exception(MsgLoteFaturado);
}

void TDMAnalise::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMLacre::TabelaPrincipalNewRecord(DataSet);
    // A new record starts with the calculation on; at 0, Calcular would return without touching
    // the weights.
    DataSet.FieldByName("CALCULAR")->SetAsInteger(1);
    DataSet.FieldByName("DATA_ANALISE")->SetAsDateTime(DiaLojaPadrao(FBancoDados));
}

// Does nothing outside an edit or with CALCULAR at 0, which leaves the weights as they stand. The
// flag makes a call that arrives while the fields are being set return at once.
void TDMAnalise::Calcular() {
    if (calculando_ || !EmEdicao() || TabelaPrincipal.FieldByName("CALCULAR")->AsInteger() == 0) return;
    calculando_ = true;
    try {
        db::TField* seco = TabelaPrincipal.FieldByName("PESO_SECO");
        seco->SetAsFloat((100 - TabelaPrincipal.FieldByName("PERC_UMIDADE")->AsFloat()) *
                         TabelaPrincipal.FieldByName("PESO_UMIDO")->AsFloat() / 100);
        // Uses the dry weight just stored, so it has to follow that assignment.
        TabelaPrincipal.FieldByName("ESTANHO_CONTIDO")
            ->SetAsFloat(TabelaPrincipal.FieldByName("TEOR_ESTANHO")->AsFloat() * seco->AsFloat() / 100);
    } catch (...) {
        // Cleared before the error goes on; left set, it would make every later call return at the
        // first line and the weights would no longer follow the edits.
        calculando_ = false;
        throw;
    }
    calculando_ = false;
}

}  // namespace quarv::vovozez
