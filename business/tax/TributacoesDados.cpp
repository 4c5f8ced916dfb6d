/*
 * Maintains the tax rules of TRIBUTACOES together with two dependent sets: the link to a fiscal
 * note text and the rule's index in each fiscal printer. One column table drives the fields, the
 * update statement and both selects. Moving to a record or starting a new one reopens the
 * dependent sets for its CODIGO, and validating TEXTO on the main record carries the choice into
 * the link set. The dependent sets use cached updates, so their edits stay in memory until
 * applied. A separate list offers the adjustment codes that are valid for the state.
 */
#include "business/tax/TributacoesDados.h"

#include "common/Parametro.h"
#include "framework/CadastrosBasicos.h"
#include "registers/PequenosCadastrosDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using db::TDataSet;
using db::TField;
using db::TFieldType;

namespace {

// One column of the rule: name, field type, size and label, in the order AdicionarCampo takes
// them.
struct TColunaRegra {
    const char* Nome;
    TFieldType Tipo;
    int Tamanho;
    const char* Rotulo;
};

// The rule's columns in the order of the main select; DESCRICAO, ST and
// ICMS_CST are kept by the database.
const TColunaRegra ColunasRegra[] = {
    {"CODIGO", TFieldType::ftInteger, 0, "Código"},
    {"INCIDENCIA", TFieldType::ftFixedChar, 1, "Imposto"},
    {"ICMS_ORIGEM", TFieldType::ftFixedChar, 1, "Origem da mercadoria"},
    {"ICMS_TIPO", TFieldType::ftFixedChar, 2, "Tipo de tributação"},
    {"DESCRICAO", TFieldType::ftString, 48, "Descrição"},
    {"ICMS_MODALIDADE_BC", TFieldType::ftInteger, 0, "Modalidade da base de cálculo"},
    {"ALIQUOTA", TFieldType::ftBCD, 4, "Alíquota (%)"},
    {"FCP", TFieldType::ftBCD, 4, "FCP (%)"},
    {"ICMS_REDUCAO_BC", TFieldType::ftFloat, 0, "Redução (%)"},
    {"ICMS_DIFERIMENTO", TFieldType::ftFloat, 0, "Diferimento (%)"},
    {"ICMS_DIFERIMENTO_FCP", TFieldType::ftFloat, 0, "Diferimento FCP (%)"},
    {"ICMS_MODALIDADE_BC_ST", TFieldType::ftInteger, 0, "Modalidade da base de cálculo ST"},
    {"ALIQUOTA_ST", TFieldType::ftBCD, 4, "Alíquota ST (%)"},
    {"FCP_ST", TFieldType::ftBCD, 4, "FCP ST (%)"},
    {"ICMS_REDUCAO_BC_ST", TFieldType::ftFloat, 0, "Redução ST (%)"},
    {"ICMS_MARGEM_ST", TFieldType::ftFloat, 0, "Margem ST (%)"},
    {"ST", TFieldType::ftString, 1, "ST"},
    {"ICMS_CST", TFieldType::ftString, 3, "CST"},
    {"MOTIVO_DESON_ICMS", TFieldType::ftInteger, 0, "Motivo da desoneração do ICMS"},
    {"ALIQUOTA_DESON_ICMS", TFieldType::ftBCD, 4, "Alíquota de desoneração do ICMS"},
    {"MOTIVO_DESON_ICMS_ST", TFieldType::ftInteger, 0, "Motivo da desoneração do ICMS-ST"},
    {"ALIQUOTA_DESON_ICMS_ST", TFieldType::ftBCD, 4, "Alíquota deson. ST (%)"},
    {"ALIQUOTA_ADREM", TFieldType::ftBCD, 4, "Alíquota \"ad rem\" do ICMS monofásico"},
    {"ICMS_RED_ALIQ_ADREM", TFieldType::ftFloat, 0,
     "Percentual de redução da alíquota \"ad rem\" do ICMS monofásico"},
    {"ICMS_MOTIVO_RED_ALIQ_ADREM", TFieldType::ftInteger, 0,
     "Motivo da redução da alíquota \"ad rem\" do ICMS monofásico"},
    {"ALIQUOTA_ADREM_RET", TFieldType::ftBCD, 4,
     "Alíquota \"ad rem\" do ICMS monofásico sujeita a retenção ou retida anteriormente"},
    {"COD_AJUSTE", TFieldType::ftFixedChar, 10, "Cód. Ajuste ICMS"},
};

// Columns named here are still declared and selected, but left out of the written list, so an
// update never sends a value for them.
bool mantidaPeloBanco(const std::string& n) { return n == "DESCRICAO" || n == "ST" || n == "ICMS_CST"; }

}  // namespace

TDMTributacoes::TDMTributacoes(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro(AOwner, BancoDados, ModoInterno) {
    SetName("DMTributacoes");
    std::vector<std::string> gravadas;
    for (const TColunaRegra& c : ColunasRegra) {
        TField* f = AdicionarCampo(TabelaPrincipal, c.Nome, c.Tipo, c.Tamanho, c.Rotulo, c.Nome == std::string("CODIGO"));
        // Both T and TE have a CODIGO in the joined select, so the origin carries the alias to
        // keep the column unambiguous.
        f->Origin = std::string("T.") + c.Nome;
        if (!mantidaPeloBanco(c.Nome)) gravadas.push_back(c.Nome);
    }
    TabelaPrincipal.FieldByName("CODIGO")->Required = true;
    TabelaPrincipal.FieldByName("ALIQUOTA")->DisplayFormat = "##0.####%";
    TabelaPrincipal.FieldByName("FCP")->DisplayFormat = "##0.###%";
    TField* texto = AdicionarCampo(TabelaPrincipal, "TEXTO", TFieldType::ftInteger, 0, "Código de observação fiscal");
    texto->Origin = "TRO.TEXTO";
    // TEXTO lives in another table and is absent from the written columns; its validation is what
    // moves the value into dstObsFiscal.
    texto->OnValidate = [this](TField& f) { textoValidate(f); };
    AdicionarCampo(TabelaPrincipal, "TITULO", TFieldType::ftString, 40, "Observação fiscal")->Origin = "TE.TITULO";
    std::string lista;
    for (const TColunaRegra& c : ColunasRegra) lista += std::string(lista.empty() ? "" : ", ") + "T." + c.Nome;
    // The last argument is the main select narrowed to one CODIGO. It must return the same columns
    // as GetSQLPrincipal, joined ones included, or a reread row would lack them.
    DefinirSQLAtualizacao(TabelaPrincipal, "TRIBUTACOES", gravadas, {"CODIGO"},
                          "select " + lista +
                              ", TRO.TEXTO, TE.TITULO from TRIBUTACOES T left join TRIBUTACOES_OBSFISCAL TRO on "
                              "(TRO.CODIGO = T.CODIGO) left join TEXTOS TE on (TE.CODIGO = TRO.TEXTO) where T.CODIGO "
                              "= :CODIGO");
    TabelaPrincipal.GeneratorField.Generator = "GEN_TRIBUTACOES_CODIGO";
    TabelaPrincipal.GeneratorField.Field = "CODIGO";
    // The code is drawn when the record starts, not when it is posted, because the dependent sets
    // need it while the rule is still being typed.
    TabelaPrincipal.GeneratorField.ApplyEvent = db::TIBGeneratorApplyEvent::gaeOnNewRecord;

    dstObsFiscal.Name = "dstObsFiscal";
    dstObsFiscal.SetTransaction(&TRLocal);
    dstObsFiscal.SetCachedUpdates(true);
    AdicionarCampo(dstObsFiscal, "CODIGO", TFieldType::ftInteger, 0, "Código", 1);
    AdicionarCampo(dstObsFiscal, "TEXTO", TFieldType::ftInteger, 0, "Texto", 1);
    dstObsFiscal.SelectSQL().SetText("select CODIGO, TEXTO from TRIBUTACOES_OBSFISCAL where CODIGO = :CODIGO");
    // TEXTO is part of the key as well as written, so choosing another text for a rule changes the
    // key of its link row.
    DefinirSQLAtualizacao(dstObsFiscal, "TRIBUTACOES_OBSFISCAL", {"CODIGO", "TEXTO"}, {"CODIGO", "TEXTO"});
    // textoValidate fills only TEXTO; the rule's code is added here, just before the row is
    // stored.
    dstObsFiscal.BeforePost = [this](TDataSet& d) {
        d.FieldByName("CODIGO")->SetAsInteger(TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
    };

    TabelaDetalhe.Name = "TabelaDetalhe";
    TabelaDetalhe.SetTransaction(&TRLocal);
    TabelaDetalhe.SetCachedUpdates(true);
    AdicionarCampo(TabelaDetalhe, "TRIBUTACAO", TFieldType::ftInteger, 0, "Cód. Tributação", 1);
    TField* ecf = AdicionarCampo(TabelaDetalhe, "IMPFISCAL_ID", TFieldType::ftInteger, 0, "# ECF", 1, true);
    // Typing a printer id looks the printer up and fills the three descriptive columns. An unknown
    // id raises, so the value is refused.
    ecf->OnValidate = [this](TField& f) {
        bool achou = false;
        ConsultarLinhas(
            "select DESCRICAO, NR_SERIE, NR_CAIXA from IMPFISCAIS where IMPFISCAL_ID = :ID",
            [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(f.AsInteger()); },
            [&](db::TIBSQL& q) {
                achou = true;
                TabelaDetalhe.FieldByName("DESCRICAO")->SetAsString(q.Fields(0)->AsString());
                TabelaDetalhe.FieldByName("NR_SERIE")->SetAsString(q.Fields(1)->AsString());
                TabelaDetalhe.FieldByName("NR_CAIXA")->SetAsInteger(q.Fields(2)->AsInteger());
            },
            FBancoDados);
        if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), f.AsString()}));
    };
    AdicionarCampo(TabelaDetalhe, "DESCRICAO", TFieldType::ftString, 40, "Descrição");
    AdicionarCampo(TabelaDetalhe, "NR_SERIE", TFieldType::ftString, 40, "Núm. Fabricação");
    AdicionarCampo(TabelaDetalhe, "NR_CAIXA", TFieldType::ftInteger, 0, "Núm. ECF")->DisplayFormat = "0000";
    AdicionarCampo(TabelaDetalhe, "SEQUENCIA", TFieldType::ftInteger, 0, "Seq / Índice", 0, true);
    TabelaDetalhe.SelectSQL().SetText(
        "select IFT.TRIBUTACAO, IFT.IMPFISCAL_ID, ECF.DESCRICAO, ECF.NR_SERIE, ECF.NR_CAIXA, IFT.SEQUENCIA from "
        "IMPFISCAL_TRIBUTACOES IFT join IMPFISCAIS ECF on ECF.IMPFISCAL_ID = IFT.IMPFISCAL_ID where IFT.TRIBUTACAO = "
        ":TRIBUTACAO order by IFT.IMPFISCAL_ID");
    // DESCRICAO, NR_SERIE and NR_CAIXA come from the join with IMPFISCAIS and are for display, so
    // they are not written.
    DefinirSQLAtualizacao(TabelaDetalhe, "IMPFISCAL_TRIBUTACOES", {"IMPFISCAL_ID", "TRIBUTACAO", "SEQUENCIA"},
                          {"IMPFISCAL_ID", "TRIBUTACAO"});
    TabelaDetalhe.OnNewRecord = [this](TDataSet& d) {
        d.FieldByName("TRIBUTACAO")->SetAsInteger(TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
    };
    TabelaDetalhe.AfterOpen = [this](TDataSet& d) {
        // Opening the details of an existing rule shows just what is stored; the filling below is
        // for a main record still being inserted.
        if (TabelaPrincipal.State() != db::TDataSetState::dsInsert) return;
        // A new rule: index 1 in every printer.
        std::vector<int> impressoras;
        // The ids are collected before any row is added, since each assignment of IMPFISCAL_ID
        // below runs a lookup of its own. With printers 3 and 7 the new rule gets two rows, both
        // with SEQUENCIA 1.
        ConsultarLinhas(
            "select IMPFISCAL_ID from IMPFISCAIS order by IMPFISCAL_ID", [](db::TIBSQL&) {},
            [&](db::TIBSQL& q) { impressoras.push_back(q.Fields(0)->AsInteger()); }, FBancoDados);
        for (int i : impressoras) {
            d.Append();
            d.FieldByName("IMPFISCAL_ID")->SetAsInteger(i);
            d.FieldByName("SEQUENCIA")->SetAsInteger(1);
            d.Post();
        }
    };

    tblAjustesICMS.Name = "tblAjustesICMS";
    tblAjustesICMS.SetTransaction(&TRLocal);
    AdicionarCampo(tblAjustesICMS, "CODIGO", TFieldType::ftFixedChar, 10, "Código");
    AdicionarCampo(tblAjustesICMS, "DESCRICAO", TFieldType::ftString, 340, "Descrição");
    // A missing start or end date is replaced by the shop's day and so passes its test: a code
    // with no DATA_FINAL never expires. The rule's own COD_AJUSTE is let through whatever its
    // dates, so an old rule can still show its code. The state applies in both cases.
    tblAjustesICMS.SelectSQL().SetText(
        "select CODIGO, DESCRICAO from TIPO_AJUSTE_ICMS where UF = :UF and (CODIGO = :COD_AJUSTE or "
        "((coalesce(DATA_INICIAL, DIA_LOJA()) <= DIA_LOJA()) and (coalesce(DATA_FINAL, DIA_LOJA()) >= "
        "DIA_LOJA()))) order by CODIGO");
}

// Reruns the adjustment list for the current record. The parameters are set while the set is
// closed, as they take effect on the next Open.
void TDMTributacoes::FiltrarAjustesICMS() {
    tblAjustesICMS.Close();
    TParametros parametros(FBancoDados);
    tblAjustesICMS.ParamByName("UF")->SetAsString(parametros.GetUF());
    // COD_AJUSTE is a fixed-width field of 10, so padding blanks are trimmed before the
    // comparison.
    tblAjustesICMS.ParamByName("COD_AJUSTE")->SetAsString(
        TabelaPrincipal.Active() ? rtl::Trim(TabelaPrincipal.FieldByName("COD_AJUSTE")->AsString()) : std::string());
    tblAjustesICMS.Open();
}

void TDMTributacoes::PesquisarObservacaoFiscal() {
    // The search module is created on first use, owned by this module and kept for later searches.
    if (!FTextos) {
        FTextos = ui::New<TDMTextos>(this, FBancoDados, true);
        FTextos->FMostrarInativos = false;
    }
    FTextos->Pesquisar();
    if (!FTextos->TabelaPrincipal.Active() || FTextos->TabelaPrincipal.IsEmpty()) return;
    // The search can be run while merely browsing; then the chosen text is dropped, as assigning a
    // field needs the record in insert or edit state.
    if (!db::InEditModes(TabelaPrincipal.State())) return;
    // The assignment fires textoValidate, which updates the link row and the title.
    TabelaPrincipal.FieldByName("TEXTO")->SetAsInteger(FTextos->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

// Points both dependent sets at one rule. Closing them discards cached changes not yet applied, so
// this must not run between editing and saving. Opening TabelaDetalhe fires its AfterOpen, which
// fills in the printers for a new rule.
void TDMTributacoes::abrirDetalhes(int Codigo) {
    dstObsFiscal.Close();
    dstObsFiscal.ParamByName("CODIGO")->SetAsInteger(Codigo);
    dstObsFiscal.Open();
    TabelaDetalhe.Close();
    TabelaDetalhe.ParamByName("TRIBUTACAO")->SetAsInteger(Codigo);
    TabelaDetalhe.Open();
}

std::string TDMTributacoes::GetSQLPrincipal() {
    std::string lista;
    // Same columns and order as the select in the constructor, without the where clause.
    for (const TColunaRegra& c : ColunasRegra) lista += std::string(lista.empty() ? "" : "\n, ") + "T." + c.Nome;
    return "select " + lista +
           "\n, TRO.TEXTO\n, TE.TITULO\nfrom TRIBUTACOES T\n"
           "left join TRIBUTACOES_OBSFISCAL TRO on (TRO.CODIGO = T.CODIGO)\n"
           "left join TEXTOS TE on (TE.CODIGO = TRO.TEXTO)";
}

void TDMTributacoes::GetDataSets(TADataSets& DataSets) {
    // The rule comes first, then the two sets that carry its CODIGO. tblAjustesICMS is left out:
    // it is a pick list with no update statement.
    DataSets = {&TabelaPrincipal, &dstObsFiscal, &TabelaDetalhe};
}

void TDMTributacoes::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro::TabelaPrincipalNewRecord(DataSet);
    DataSet.FieldByName("INCIDENCIA")->SetAsString("1");
    DataSet.FieldByName("ICMS_ORIGEM")->SetAsString("0");
    DataSet.FieldByName("ICMS_TIPO")->SetAsString("00");
    DataSet.FieldByName("ICMS_MODALIDADE_BC")->SetAsInteger(3);
    DataSet.FieldByName("ICMS_MODALIDADE_BC_ST")->SetAsInteger(4);
    // Every rate and percentage starts at zero instead of null. The integer columns are not
    // touched by this loop, which is why the reduction motive is set separately below.
    for (const TColunaRegra& c : ColunasRegra) {
        const std::string n = c.Nome;
        if (c.Tipo == TFieldType::ftBCD || c.Tipo == TFieldType::ftFloat) DataSet.FieldByName(n)->SetAsFloat(0);
    }
    DataSet.FieldByName("ICMS_MOTIVO_RED_ALIQ_ADREM")->SetAsInteger(0);
    FTitulo.clear();
    // Runs last, with CODIGO already needed and the main table in insert state, so that AfterOpen
    // adds the printer rows.
    abrirDetalhes(DataSet.FieldByName("CODIGO")->AsInteger());
}

void TDMTributacoes::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro::TabelaPrincipalAfterScroll(DataSet);
    // While FGravando is set the dependent sets stay as they are; reopening them would throw away
    // their pending rows.
    if (FGravando) return;
    abrirDetalhes(DataSet.FieldByName("CODIGO")->AsInteger());
    FTitulo = DataSet.FieldByName("TITULO")->AsString();
    FiltrarAjustesICMS();
}

// Keeps the link set in step with TEXTO. Null removes the link; a known text creates or changes
// it; an unknown one raises before the link row or FTitulo is altered.
void TDMTributacoes::textoValidate(db::TField& Campo) {
    if (!dstObsFiscal.Active()) {
        dstObsFiscal.ParamByName("CODIGO")->SetAsInteger(TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
        dstObsFiscal.Open();
    }
    if (Campo.IsNull()) {
        FTitulo.clear();
        while (!dstObsFiscal.IsEmpty()) dstObsFiscal.Delete();
    } else {
        bool achou = false;
        ConsultarLinhas(
            "select TITULO from TEXTOS where CODIGO = :CODIGO",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Campo.AsInteger()); },
            [&](db::TIBSQL& q) {
                achou = true;
                FTitulo = q.Fields(0)->AsString();
            },
            FBancoDados);
        if (!achou)
            throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {Campo.DisplayLabel(), Campo.AsString()}));
        // An existing row is edited rather than joined by a second one, so picking text 5 and then
        // 8 leaves one row, holding 8.
        if (dstObsFiscal.IsEmpty())
            dstObsFiscal.Append();
        else
            dstObsFiscal.Edit();
        dstObsFiscal.FieldByName("TEXTO")->SetAsInteger(Campo.AsInteger());
        dstObsFiscal.Post();
    }
    // TITULO belongs to TEXTOS and is only shown; it is set here so the screen follows the new
    // code without a reread.
    TabelaPrincipal.FieldByName("TITULO")->SetAsString(FTitulo);
}

TTipoImposto TDMTributacoes::GetTipoImposto() {
    // Blanks around the value are ignored, and anything but 1 or 2, an unfilled field included,
    // raises instead of falling back to a default tax.
    const std::string incidencia = rtl::Trim(TabelaPrincipal.FieldByName("INCIDENCIA")->AsString());
    if (incidencia == "1") return tiICMS;
    if (incidencia == "2") return tiISS;
    throw rtl::Exception("Tipo do Imposto inválido");
}

}  // namespace quarv
