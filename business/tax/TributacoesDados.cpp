#include "business/tax/TributacoesDados.h"

#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using db::TDataSet;
using db::TField;
using db::TFieldType;

namespace {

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

bool mantidaPeloBanco(const std::string& n) { return n == "DESCRICAO" || n == "ST" || n == "ICMS_CST"; }

}  // namespace

TDMTributacoes::TDMTributacoes(ui::TComponent* AOwner, bool ModoInterno, bool Reservado)
    : TDMCadastro(AOwner, ModoInterno, Reservado) {
    SetName("DMTributacoes");
    std::vector<std::string> gravadas;
    for (const TColunaRegra& c : ColunasRegra) {
        TField* f = AdicionarCampo(TabelaPrincipal, c.Nome, c.Tipo, c.Tamanho, c.Rotulo, c.Nome == std::string("CODIGO"));
        f->Origin = std::string("T.") + c.Nome;
        if (!mantidaPeloBanco(c.Nome)) gravadas.push_back(c.Nome);
    }
    TabelaPrincipal.FieldByName("CODIGO")->Required = true;
    TabelaPrincipal.FieldByName("ALIQUOTA")->DisplayFormat = "##0.####%";
    TabelaPrincipal.FieldByName("FCP")->DisplayFormat = "##0.###%";
    TField* texto = AdicionarCampo(TabelaPrincipal, "TEXTO", TFieldType::ftInteger, 0, "Código de observação fiscal");
    texto->Origin = "TRO.TEXTO";
    texto->OnValidate = [this](TField& f) { textoValidate(f); };
    AdicionarCampo(TabelaPrincipal, "TITULO", TFieldType::ftString, 40, "Observação fiscal")->Origin = "TE.TITULO";
    std::string lista;
    for (const TColunaRegra& c : ColunasRegra) lista += std::string(lista.empty() ? "" : ", ") + "T." + c.Nome;
    DefinirSQLAtualizacao(TabelaPrincipal, "TRIBUTACOES", gravadas, {"CODIGO"},
                          "select " + lista +
                              ", TRO.TEXTO, TE.TITULO from TRIBUTACOES T left join TRIBUTACOES_OBSFISCAL TRO on "
                              "(TRO.CODIGO = T.CODIGO) left join TEXTOS TE on (TE.CODIGO = TRO.TEXTO) where T.CODIGO "
                              "= :CODIGO");
    TabelaPrincipal.GeneratorField.Generator = "GEN_TRIBUTACOES_CODIGO";
    TabelaPrincipal.GeneratorField.Field = "CODIGO";
    TabelaPrincipal.GeneratorField.ApplyEvent = db::TIBGeneratorApplyEvent::gaeOnNewRecord;

    dstObsFiscal.Name = "dstObsFiscal";
    dstObsFiscal.SetTransaction(&TRLocal);
    dstObsFiscal.SetCachedUpdates(true);
    AdicionarCampo(dstObsFiscal, "CODIGO", TFieldType::ftInteger, 0, "Código", 1);
    AdicionarCampo(dstObsFiscal, "TEXTO", TFieldType::ftInteger, 0, "Texto", 1);
    dstObsFiscal.SelectSQL().SetText("select CODIGO, TEXTO from TRIBUTACOES_OBSFISCAL where CODIGO = :CODIGO");
    DefinirSQLAtualizacao(dstObsFiscal, "TRIBUTACOES_OBSFISCAL", {"CODIGO", "TEXTO"}, {"CODIGO", "TEXTO"});
    dstObsFiscal.BeforePost = [this](TDataSet& d) {
        d.FieldByName("CODIGO")->SetAsInteger(TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
    };
}

std::string TDMTributacoes::GetSQLPrincipal() {
    std::string lista;
    for (const TColunaRegra& c : ColunasRegra) lista += std::string(lista.empty() ? "" : "\n, ") + "T." + c.Nome;
    return "select " + lista +
           "\n, TRO.TEXTO\n, TE.TITULO\nfrom TRIBUTACOES T\n"
           "left join TRIBUTACOES_OBSFISCAL TRO on (TRO.CODIGO = T.CODIGO)\n"
           "left join TEXTOS TE on (TE.CODIGO = TRO.TEXTO)";
}

void TDMTributacoes::GetDataSets(TADataSets& DataSets) { DataSets = {&TabelaPrincipal, &dstObsFiscal}; }

void TDMTributacoes::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro::TabelaPrincipalNewRecord(DataSet);
    DataSet.FieldByName("INCIDENCIA")->SetAsString("1");
    DataSet.FieldByName("ICMS_ORIGEM")->SetAsString("0");
    DataSet.FieldByName("ICMS_TIPO")->SetAsString("00");
    DataSet.FieldByName("ICMS_MODALIDADE_BC")->SetAsInteger(3);
    DataSet.FieldByName("ICMS_MODALIDADE_BC_ST")->SetAsInteger(4);
    for (const TColunaRegra& c : ColunasRegra) {
        const std::string n = c.Nome;
        if (c.Tipo == TFieldType::ftBCD || c.Tipo == TFieldType::ftFloat) DataSet.FieldByName(n)->SetAsFloat(0);
    }
    DataSet.FieldByName("ICMS_MOTIVO_RED_ALIQ_ADREM")->SetAsInteger(0);
    FTitulo.clear();
    dstObsFiscal.Close();
    dstObsFiscal.ParamByName("CODIGO")->SetAsInteger(DataSet.FieldByName("CODIGO")->AsInteger());
    dstObsFiscal.Open();
}

void TDMTributacoes::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro::TabelaPrincipalAfterScroll(DataSet);
    if (FGravando) return;
    dstObsFiscal.Close();
    dstObsFiscal.ParamByName("CODIGO")->SetAsInteger(DataSet.FieldByName("CODIGO")->AsInteger());
    dstObsFiscal.Open();
    FTitulo = DataSet.FieldByName("TITULO")->AsString();
}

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
        if (dstObsFiscal.IsEmpty())
            dstObsFiscal.Append();
        else
            dstObsFiscal.Edit();
        dstObsFiscal.FieldByName("TEXTO")->SetAsInteger(Campo.AsInteger());
        dstObsFiscal.Post();
    }
    TabelaPrincipal.FieldByName("TITULO")->SetAsString(FTitulo);
}

TTipoImposto TDMTributacoes::GetTipoImposto() {
    const std::string incidencia = rtl::Trim(TabelaPrincipal.FieldByName("INCIDENCIA")->AsString());
    if (incidencia == "1") return tiICMS;
    if (incidencia == "2") return tiISS;
    throw rtl::Exception("Tipo do Imposto inválido");
}

}  // namespace quarv
