/*
 * Edits the Z reductions of the fiscal printers as a master table, with the totalisers of each one
 * as its detail table. The constructor declares the fields of both tables and attaches the
 * validators; a new printer or day goes through ValidarChave, which refuses a pair already stored.
 * FImpFiscalLido and FDataLida hold the key as last loaded or posted, so that only a changed key
 * is checked. Starting a record or scrolling to one resets that state and reopens the totalisers
 * through abrirTotais.
 */
#include "business/declarations/ReducaoZDados.h"

#include "business/tax/ImpFiscaisDados.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using db::TDataSet;
using db::TField;
using db::TFieldType;

TDMReducaoZ::TDMReducaoZ(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xN(AOwner, BancoDados, ModoInterno) {
    SetName("DMReducaoZ");
    db::TIBDataSet& t = TabelaPrincipal;
    TField* f = AdicionarCampoOrigem(t, "IMPFISCAL_ID", TFieldType::ftInteger, 0, "ECF #", "RZ.IMPFISCAL_ID", 1, true);
    // Looks the printer up by its id and copies its description, serial number and numbers into
    // the display columns. An empty field passes; an unknown id raises before the key is checked.
    f->OnValidate = [this](TField& c) {
        if (c.IsNull()) return;
        bool achou = false;
        ConsultarLinhas(
            "select DESCRICAO, NR_SERIE, NR_CAIXA, NUM_USUARIO from IMPFISCAIS where IMPFISCAL_ID = :ID",
            [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(c.AsInteger()); },
            [&](db::TIBSQL& q) {
                achou = true;
                // Set before DESCRICAO_ECF is written below, so that the validator of that field
                // sees the same text and returns at once.
                FDescricaoECF = q.Fields(0)->AsString();
                for (const char* n : {"DESCRICAO_ECF", "NR_SERIE", "NR_CAIXA", "NUM_USUARIO"})
                    AtribuirCalculado(*TabelaPrincipal.FieldByName(n),
                                      q.FieldByName(std::string(n) == "DESCRICAO_ECF" ? "DESCRICAO" : n)->AsVariant());
            },
            FBancoDados);
        if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {c.DisplayLabel(), c.AsString()}));
        // A saved reduction would find its own row in REDUCAOZ, so the check is made only when the
        // printer differs from the one loaded.
        if (c.AsInteger() != FImpFiscalLido) ValidarChave(c.AsInteger(), TabelaPrincipal.FieldByName("DATA")->AsDateTime());
    };
    f = AdicionarCampoOrigem(t, "DATA", TFieldType::ftDate, 0, "Data", "RZ.DATA", 1, true);
    f->OnValidate = [this](TField& c) {
        // The cast drops the time of day: 45000.75 and 45000.0 are both day 45000 and count as
        // unchanged.
        if (static_cast<int>(c.AsDateTime()) != static_cast<int>(FDataLida))
            ValidarChave(TabelaPrincipal.FieldByName("IMPFISCAL_ID")->AsInteger(), c.AsDateTime());
    };
    for (const char* n : {"COO", "CRZ", "CRO", "GNF"})
        AdicionarCampo(t, n, TFieldType::ftInteger, 0, n)->DisplayFormat = "000000";
    AdicionarCampo(t, "VENDA_BRUTA", TFieldType::ftBCD, 2, "Venda Bruta R$")->DisplayFormat = ",0.00";
    AdicionarCampo(t, "GRANDE_TOTAL", TFieldType::ftBCD, 2, "Grande Total R$")->DisplayFormat = ",0.00";
    AdicionarCampo(t, "DATAHORA_EMISSAO", TFieldType::ftDateTime, 0, "Emissão")->EditMask = "!99/99/9999 99:99:99;1;_";
    f = AdicionarCampoOrigem(t, "DESCRICAO_ECF", TFieldType::ftString, 40, "Descrição ECF", "ECF.DESCRICAO", 0, true);
    f->OnValidate = [this](TField& c) {
        // A description typed by hand selects a printer. The id found goes into IMPFISCAL_ID,
        // whose validator fills in the rest; an id of 0 means no choice, and the former
        // description is put back, or null when there was none.
        if (rtl::SameText(c.AsString(), FDescricaoECF)) return;
        if (const int id = EscolherECFPorDescricao(impFiscais(), c.AsString()))
            TabelaPrincipal.FieldByName("IMPFISCAL_ID")->SetAsInteger(id);
        else
            AtribuirCalculado(c, FDescricaoECF.empty() ? rtl::Variant() : rtl::Variant(FDescricaoECF));
    };
    AdicionarCampoOrigem(t, "NR_SERIE", TFieldType::ftString, 40, "Nº Fabricação", "ECF.NR_SERIE");
    AdicionarCampoOrigem(t, "NR_CAIXA", TFieldType::ftInteger, 0, "Nº ECF", "ECF.NR_CAIXA");
    AdicionarCampoOrigem(t, "NUM_USUARIO", TFieldType::ftInteger, 0, "Nº Usuário", "ECF.NUM_USUARIO");
    // The ECF columns are left out because they come from the join with IMPFISCAIS and are not
    // stored in REDUCAOZ. The last list is the key that finds the row.
    DefinirSQLAtualizacao(t, "REDUCAOZ",
                          {"IMPFISCAL_ID", "DATA", "COO", "CRO", "CRZ", "GRANDE_TOTAL", "VENDA_BRUTA", "GNF",
                           "DATAHORA_EMISSAO"},
                          {"IMPFISCAL_ID", "DATA"});

    db::TIBDataSet& d = TabelaDetalhe;
    AdicionarCampo(d, "IMPFISCAL_ID", TFieldType::ftInteger, 0, "ECF #", 0, true);
    AdicionarCampo(d, "DATA", TFieldType::ftDate, 0, "Data", 0, true);
    AdicionarCampo(d, "CODIGO_TOTALIZADOR", TFieldType::ftFixedChar, 7, "Código", 1, true);
    AdicionarCampo(d, "VALOR", TFieldType::ftBCD, 2, "Valor R$")->DisplayFormat = ",0.00";
    AdicionarCampo(d, "NUMERO_TOTALIZADOR", TFieldType::ftInteger, 0, "Número");
    AdicionarCampo(d, "DESCRICAO_TOTALIZADOR", TFieldType::ftString, 40, "Descrição");
    d.SelectSQL().SetText(
        "select IMPFISCAL_ID, DATA, CODIGO_TOTALIZADOR, VALOR, NUMERO_TOTALIZADOR, DESCRICAO_TOTALIZADOR from "
        "REDUCAOZ_TOTAIS where IMPFISCAL_ID = :IMPFISCAL_ID and DATA = :DATA");
    DefinirSQLAtualizacao(d, "REDUCAOZ_TOTAIS",
                          {"IMPFISCAL_ID", "DATA", "CODIGO_TOTALIZADOR", "VALOR", "NUMERO_TOTALIZADOR",
                           "DESCRICAO_TOTALIZADOR"},
                          {"CODIGO_TOTALIZADOR", "DATA", "IMPFISCAL_ID"});
    // The totalisers go with the reduction's printer and day as saved.
    d.BeforePost = [this](TDataSet& ds) {
        // Taken again at each post, since the printer or day may have changed after
        // TabelaDetalheNewRecord filled the row.
        ds.FieldByName("IMPFISCAL_ID")->SetAsInteger(TabelaPrincipal.FieldByName("IMPFISCAL_ID")->AsInteger());
        ds.FieldByName("DATA")->SetAsDateTime(TabelaPrincipal.FieldByName("DATA")->AsDateTime());
    };
    t.AfterPost = [this](TDataSet& ds) {
        // The posted key becomes the stored one; otherwise the next edit would be compared with
        // the key from before the save.
        FImpFiscalLido = ds.FieldByName("IMPFISCAL_ID")->AsInteger();
        FDataLida = ds.FieldByName("DATA")->AsDateTime();
    };
}

TDMReducaoZ::~TDMReducaoZ() { ui::Free(FImpFiscais); }

// The search module is held in FImpFiscais, which starts null, and is freed by the destructor.
TDMImpFiscais& TDMReducaoZ::impFiscais() { return ModuloPesquisa(FImpFiscais, FBancoDados); }

std::string TDMReducaoZ::GetSQLPrincipal() {
    // The inner join hides a reduction whose printer is not in IMPFISCAIS. The aliases RZ and ECF
    // must stay in step with the origins given to AdicionarCampoOrigem in the constructor.
    return "select RZ.IMPFISCAL_ID, RZ.DATA, RZ.COO, RZ.CRZ, RZ.CRO, RZ.GNF, RZ.VENDA_BRUTA, RZ.GRANDE_TOTAL, "
           "RZ.DATAHORA_EMISSAO, ECF.DESCRICAO DESCRICAO_ECF, ECF.NR_SERIE, ECF.NR_CAIXA, ECF.NUM_USUARIO "
           "from REDUCAOZ RZ inner join IMPFISCAIS ECF on (ECF.IMPFISCAL_ID = RZ.IMPFISCAL_ID)";
}

void TDMReducaoZ::ValidarChave(int ImpFiscal, rtl::TDateTime Data, int CRZ) {
    // An incomplete key cannot collide, so a new record can be filled in one field at a time.
    if (ImpFiscal == 0 || Data == 0) return;
    bool existe = false;
    ConsultarLinhas(
        "select 1 from REDUCAOZ where IMPFISCAL_ID = :ID and DATA = :DATA and (:CRZ < 0 or CRZ is distinct from :CRZ)",
        [&](db::TIBSQL& q) {
            q.ParamByName("ID")->SetAsInteger(ImpFiscal);
            // With -1 the first condition holds and a row for the pair counts whatever its CRZ.
            // With 120 a row whose CRZ is 120 is let through, while one with 121 or null still
            // counts.
            q.ParamByName("CRZ")->SetAsInteger(CRZ);
            q.ParamByName("DATA")->SetAsDate(Data);
        },
        [&](db::TIBSQL&) { existe = true; }, FBancoDados);
    if (existe)
        throw rtl::Exception(rtl::Format("Redução Z já lançada para esta combinação ECF (%d) / Data (%s)",
                                         {ImpFiscal, rtl::FormatDateTime("dd/mm/yyyy", Data)}));
}

void TDMReducaoZ::abrirTotais() {
    // Closed first so that the query runs again with the new printer and day.
    TabelaDetalhe.Close();
    TabelaDetalhe.ParamByName("IMPFISCAL_ID")->SetAsInteger(TabelaPrincipal.FieldByName("IMPFISCAL_ID")->AsInteger());
    TabelaDetalhe.ParamByName("DATA")->SetAsDate(TabelaPrincipal.FieldByName("DATA")->AsDateTime());
    TabelaDetalhe.Open();
}

void TDMReducaoZ::TabelaPrincipalNewRecord(TDataSet& DataSet) {
    TDMCadastro1xN::TabelaPrincipalNewRecord(DataSet);
    // With the stored key at zero, whichever printer and day are entered count as changed and are
    // checked.
    FImpFiscalLido = 0;
    FDataLida = 0;
    FDescricaoECF.clear();
    DataSet.FieldByName("DATA")->SetAsDateTime(DiaLojaPadrao(FBancoDados));
    DataSet.FieldByName("VENDA_BRUTA")->SetAsCurrency(rtl::Currency());
    DataSet.FieldByName("GRANDE_TOTAL")->SetAsCurrency(rtl::Currency());
    abrirTotais();
}

void TDMReducaoZ::TabelaPrincipalAfterScroll(TDataSet& DataSet) {
    TDMCadastro1xN::TabelaPrincipalAfterScroll(DataSet);
    // During a save the totalisers are not reopened and the remembered key stays as it was.
    if (FGravando) return;
    abrirTotais();
    FImpFiscalLido = DataSet.FieldByName("IMPFISCAL_ID")->AsInteger();
    FDataLida = DataSet.FieldByName("DATA")->AsDateTime();
    FDescricaoECF = DataSet.FieldByName("DESCRICAO_ECF")->AsString();
}

void TDMReducaoZ::TabelaDetalheNewRecord(TDataSet& DataSet) {
    TDMCadastro1xN::TabelaDetalheNewRecord(DataSet);
    DataSet.FieldByName("IMPFISCAL_ID")->SetAsInteger(TabelaPrincipal.FieldByName("IMPFISCAL_ID")->AsInteger());
    DataSet.FieldByName("DATA")->SetAsDateTime(TabelaPrincipal.FieldByName("DATA")->AsDateTime());
    DataSet.FieldByName("VALOR")->SetAsCurrency(rtl::Currency());
}

void TDMReducaoZ::PesquisarECF() {
    TDMImpFiscais& e = impFiscais();
    // Writing the id runs the validator of IMPFISCAL_ID, so the printer's columns and the key
    // check follow from this one assignment. A cancelled search leaves the record as it was.
    if (e.Pesquisar() && ModuloTemRegistro(&e))
        TabelaPrincipal.FieldByName("IMPFISCAL_ID")->SetAsInteger(e.TabelaPrincipal.FieldByName("IMPFISCAL_ID")->AsInteger());
}

}  // namespace quarv
