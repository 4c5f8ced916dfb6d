/*
 * Keeps a CFOP's main row in step with its three child data sets: the natures, the observation
 * link and the accounting row. Moving to a CFOP opens the children for its number, editing it also
 * opens the accounting row for change, and field validation looks up texts, tax rules and accounts
 * and fills in their descriptions. FTitulo, FClassificacao and FDescricaoTributacao hold the last
 * accepted descriptions, and FAjustando marks values the module writes itself, so that paired
 * handlers do not answer each other. Before a save, AntesGravar brings the children to the final
 * number.
 */
#include "business/invoices/CFOPDados.h"

#include <algorithm>

#include "business/tax/TributacoesDados.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/JanelasCadastro.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "registers/PequenosCadastrosDados.h"

namespace quarv {

using db::TDataSet;
using db::TField;
using db::TFieldType;

namespace {

void reabrirCFOP(db::TIBDataSet& d, int cfop) {
    // The parameter is read on Open, so the set has to be closed first for another number to take
    // effect.
    d.Close();
    d.ParamByName("CFOP")->SetAsInteger(cfop);
    d.Open();
}

// The CFOP of every row of a detail data set follows the register's.
void seguirCFOP(db::TIBDataSet& d, int cfop) {
    if (!d.Active()) return;
    for (d.First(); !d.Eof(); d.Next()) {
        // Rows that already carry the number are passed over, so they are not marked as changed
        // for nothing. The loop leaves the set at its end.
        if (d.FieldByName("CFOP")->AsInteger() == cfop) continue;
        d.Edit();
        d.FieldByName("CFOP")->SetAsInteger(cfop);
        d.Post();
    }
}

}  // namespace

TDMCFOP::TDMCFOP(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xN(AOwner, BancoDados, ModoInterno) {
    SetName("DMCFOP");
    TField* f = AdicionarCampo(TabelaPrincipal, "CFOP", TFieldType::ftInteger, 0, "", 1, true);
    f->DisplayFormat = "0,000";
    f->Origin = "CFOP.CFOP";
    f->OnValidate = [this](TField& c) { cfopValidate(c); };
    f->OnChange = [this](TField& c) { cfopChange(c); };
    AdicionarCampo(TabelaPrincipal, "NATUREZA_OPERACAO", TFieldType::ftString, 120, "Natureza de operação")->Origin =
        "CFOP.NATUREZA_OPERACAO";
    f = AdicionarCampo(TabelaPrincipal, "TEXTO", TFieldType::ftInteger, 0, "Cód. observação fiscal");
    f->Origin = "CO.TEXTO";
    f->OnValidate = [this](TField& c) { textoValidate(c); };
    f = AdicionarCampo(TabelaPrincipal, "TITULO", TFieldType::ftString, 40, "Observação fiscal");
    f->Origin = "TE.TITULO";
    f->OnValidate = [this](TField& c) { tituloValidate(c); };
    f->OnChange = [this](TField& c) { tituloChange(c); };
    f = AdicionarCampo(TabelaPrincipal, "TRIBUTACAO", TFieldType::ftInteger, 0, "Tributação");
    f->DisplayFormat = "00000";
    f->Origin = "CFOP.TRIBUTACAO";
    f->OnValidate = [this](TField& c) { tributacaoValidate(c); };
    f = AdicionarCampo(TabelaPrincipal, "DESCRICAO_TRIBUTACAO", TFieldType::ftString, 48, "Descrição da tributação");
    f->Origin = "TCF.DESCRICAO";
    f->ReadOnly = true;
    // A where clause is appended to GetSQLPrincipal here, so that text must not end in a where or
    // order clause of its own.
    DefinirSQLAtualizacao(TabelaPrincipal, "CFOP", {"CFOP", "NATUREZA_OPERACAO", "TRIBUTACAO"}, {"CFOP"},
                          GetSQLPrincipal() + "\nwhere CFOP.CFOP = :CFOP");
    TabelaPrincipal.AfterEdit = [this](TDataSet&) { entrarEdicao(); };

    // The children of a CFOP follow it when its number changes (the database
    // moves the stored rows, the data sets their own): they are found by
    // either number.
    AdicionarCampo(TabelaDetalhe, "CFOP", TFieldType::ftInteger, 0, "CFOP")->Visible = false;
    AdicionarCampo(TabelaDetalhe, "ITEM", TFieldType::ftInteger, 0, "#");
    AdicionarCampo(TabelaDetalhe, "NATUREZA", TFieldType::ftString, 120, "Natureza");
    TabelaDetalhe.SelectSQL().SetText("select CFOP, ITEM, NATUREZA from CFOP_NATUREZA where CFOP = :CFOP order by ITEM");
    DefinirSQLAtualizacao(TabelaDetalhe, "CFOP_NATUREZA", {"CFOP", "ITEM", "NATUREZA"}, {"CFOP", "ITEM"});

    dstObsFiscal.Name = "dstObsFiscal";
    dstObsFiscal.SetTransaction(&TRLocal);
    dstObsFiscal.SetCachedUpdates(true);
    AdicionarCampo(dstObsFiscal, "CFOP", TFieldType::ftInteger, 0, "CFOP");
    AdicionarCampo(dstObsFiscal, "TEXTO", TFieldType::ftInteger, 0, "Texto");
    dstObsFiscal.SelectSQL().SetText("select CFOP, TEXTO from CFOP_OBSFISCAL where CFOP = :CFOP");
    // Both columns form the key, so replacing a text finds the stored row by its old TEXTO.
    DefinirSQLAtualizacao(dstObsFiscal, "CFOP_OBSFISCAL", {"CFOP", "TEXTO"}, {"CFOP", "TEXTO"});
    dstObsFiscal.BeforePost = [this](TDataSet& d) {
        d.FieldByName("CFOP")->SetAsInteger(TabelaPrincipal.FieldByName("CFOP")->AsInteger());
    };

    dstContabilidade.Name = "dstContabilidade";
    dstContabilidade.SetTransaction(&TRLocal);
    dstContabilidade.SetCachedUpdates(true);
    AdicionarCampo(dstContabilidade, "CFOP", TFieldType::ftInteger, 0, "CFOP");
    f = AdicionarCampo(dstContabilidade, "CONTA_CONTABIL_EFD_CONTRIB", TFieldType::ftInteger, 0, "");
    f->OnValidate = [this](TField& c) { contaValidate(c); };
    AdicionarCampo(dstContabilidade, "DESCRICAO_CC_EFD_CONTRIB", TFieldType::ftString, 120, "Descrição");
    f = AdicionarCampo(dstContabilidade, "CLASSIFICACAO_CC_EFD_CONTRIB", TFieldType::ftString, 30, "Classificação");
    f->OnValidate = [this](TField& c) { classificacaoValidate(c); };
    f->OnChange = [this](TField& c) { classificacaoChange(c); };
    dstContabilidade.SelectSQL().SetText(
        "select CC.CFOP, CC.CONTA_CONTABIL_EFD_CONTRIB, CT.DESCRICAO DESCRICAO_CC_EFD_CONTRIB, "
        "CT.CLASSIFICACAO CLASSIFICACAO_CC_EFD_CONTRIB from CFOP_CONTABIL CC "
        "left join CONTAS CT on (CT.CODIGO = CC.CONTA_CONTABIL_EFD_CONTRIB) where CC.CFOP = :CFOP");
    DefinirSQLAtualizacao(dstContabilidade, "CFOP_CONTABIL", {"CFOP", "CONTA_CONTABIL_EFD_CONTRIB"}, {"CFOP"});
    dstContabilidade.RefreshSQL().Clear();
    dstContabilidade.OnNewRecord = [this](TDataSet& d) {
        d.FieldByName("CFOP")->SetAsInteger(TabelaPrincipal.FieldByName("CFOP")->AsInteger());
        FClassificacao.clear();
    };
    dstContabilidade.AfterPost = [this](TDataSet& d) {
        FClassificacao = d.FieldByName("CLASSIFICACAO_CC_EFD_CONTRIB")->AsString();
    };
    // FClassificacao follows the current row both on posting and on moving, so classificacaoChange
    // can tell a typed value from the one already accepted. The handler is taken from the
    // assignment above, so the order of the two counts.
    dstContabilidade.AfterScroll = dstContabilidade.AfterPost;

    qryContasContabeis.Name = "qryContasContabeis";
    qryContasContabeis.SetTransaction(&TRLocal);
}

TDMCFOP::~TDMCFOP() = default;

std::string TDMCFOP::GetSQLPrincipal() {
    // Left joins keep a CFOP that has no observation, text or tax rule. Two rows in CFOP_OBSFISCAL
    // would list the same CFOP twice, so the one-row rule kept by textoValidate matters here too.
    return "select CFOP.CFOP\n, CFOP.NATUREZA_OPERACAO\n, CO.TEXTO\n, TE.TITULO\n, CFOP.TRIBUTACAO\n"
           ", TCF.DESCRICAO DESCRICAO_TRIBUTACAO\nfrom CFOP\n"
           "left join CFOP_OBSFISCAL CO on (CO.CFOP = CFOP.CFOP)\n"
           "left join TEXTOS TE on (TE.CODIGO = CO.TEXTO)\n"
           "left join TRIBUTACOES TCF on (TCF.CODIGO = CFOP.TRIBUTACAO)";
}

void TDMCFOP::AoAlterarBancoDados() {
    TDMCadastro1xN::AoAlterarBancoDados();
    for (db::TIBCustomDataSet* d :
         std::initializer_list<db::TIBCustomDataSet*>{&dstObsFiscal, &dstContabilidade, &qryContasContabeis}) {
        if (d->Active()) d->Close();
        d->SetDatabase(TabelaPrincipal.Database());
    }
    if (FDMTextos) FDMTextos->SetBancoDados(FBancoDados);
    if (FDMTributacoes) FDMTributacoes->SetBancoDados(FBancoDados);
}

void TDMCFOP::GetDataSets(TADataSets& DataSets) {
    DataSets = {&TabelaPrincipal, &TabelaDetalhe, &dstObsFiscal, &dstContabilidade};
}

void TDMCFOP::AntesGravar(bool& Cancelar) {
    // The inherited step goes first and may cancel, in which case nothing is renumbered. The
    // accounting row is not passed to seguirCFOP, because cfopChange has already given it the
    // number.
    TDMCadastro1xN::AntesGravar(Cancelar);
    if (Cancelar) return;
    const int cfop = TabelaPrincipal.FieldByName("CFOP")->AsInteger();
    seguirCFOP(TabelaDetalhe, cfop);
    seguirCFOP(dstObsFiscal, cfop);
    // The database moves the children of a renumbered CFOP before they are
    // written: each is found under its old number or under the new one (the
    // number the program holds, written as such).
    const std::string novo = std::to_string(cfop);
    // With 5990 changed to 5991, the clause reads CFOP in (:OLD_CFOP, 5991) with 5990 as the old
    // number, and so matches the row whether or not it has been moved. Without a change both
    // numbers are the same. The statements hold the number as text, so they have to be rebuilt at
    // each save.
    TabelaDetalhe.ModifySQL().SetText("update CFOP_NATUREZA set CFOP = :CFOP, ITEM = :ITEM, NATUREZA = :NATUREZA "
                                      "where CFOP in (:OLD_CFOP, " + novo + ") and ITEM = :OLD_ITEM");
    TabelaDetalhe.DeleteSQL().SetText("delete from CFOP_NATUREZA where CFOP in (:OLD_CFOP, " + novo +
                                      ") and ITEM = :OLD_ITEM");
    dstObsFiscal.ModifySQL().SetText("update CFOP_OBSFISCAL set CFOP = :CFOP, TEXTO = :TEXTO where CFOP in (:OLD_CFOP, " +
                                     novo + ") and TEXTO = :OLD_TEXTO");
    dstObsFiscal.DeleteSQL().SetText("delete from CFOP_OBSFISCAL where CFOP in (:OLD_CFOP, " + novo +
                                     ") and TEXTO = :OLD_TEXTO");
    dstContabilidade.ModifySQL().SetText(
        "update CFOP_CONTABIL set CFOP = :CFOP, CONTA_CONTABIL_EFD_CONTRIB = :CONTA_CONTABIL_EFD_CONTRIB "
        "where CFOP in (:OLD_CFOP, " + novo + ")");
    dstContabilidade.DeleteSQL().SetText("delete from CFOP_CONTABIL where CFOP in (:OLD_CFOP, " + novo + ")");
}

void TDMCFOP::abrirDetalhes(bool Sempre) {
    const int cfop = TabelaPrincipal.FieldByName("CFOP")->AsInteger();
    // The observation link is reread at each call. The accounting row and the natures are reopened
    // only for another number or on request, so a scroll event on the same CFOP leaves their rows
    // as they are.
    reabrirCFOP(dstObsFiscal, cfop);
    auto outro = [cfop](db::TIBDataSet& d) {
        return !d.Active() || d.ParamByName("CFOP")->AsInteger() != cfop;
    };
    if (Sempre || outro(dstContabilidade)) reabrirCFOP(dstContabilidade, cfop);
    if (Sempre || outro(TabelaDetalhe)) {
        reabrirCFOP(TabelaDetalhe, cfop);
        lerUltimoItem();
        TabelaDetalhe.First();
    }
}

void TDMCFOP::lerUltimoItem() { FUltimoItem = GetUltimoValor(TabelaDetalhe, "ITEM"); }

void TDMCFOP::TabelaDetalheNewRecord(TDataSet& DataSet) {
    TDMCadastro1xN::TabelaDetalheNewRecord(DataSet);
    DataSet.FieldByName("CFOP")->SetAsInteger(TabelaPrincipal.FieldByName("CFOP")->AsInteger());
    // Numbers go on from the last one: with items 1 to 3, the new row gets 4. FUltimoItem must
    // therefore be up to date before a row is appended.
    DataSet.FieldByName("ITEM")->SetAsInteger(FUltimoItem + 1);
}

void TDMCFOP::TabelaDetalheAfterPost(TDataSet& DataSet) {
    TDMCadastro1xN::TabelaDetalheAfterPost(DataSet);
    // The maximum keeps the counter from falling when an earlier row is edited: posting item 1
    // after item 3 leaves 3.
    FUltimoItem = std::max(FUltimoItem, DataSet.FieldByName("ITEM")->AsInteger());
}

void TDMCFOP::TabelaDetalheAfterDelete(TDataSet& DataSet) {
    TDMCadastro1xN::TabelaDetalheAfterDelete(DataSet);
    // Deleting the last row frees its number. With 1, 2 and 3, removing 3 makes the next item 3
    // again, while removing 2 makes it 4.
    lerUltimoItem();
}

void TDMCFOP::TabelaPrincipalAfterScroll(TDataSet& DataSet) {
    TDMCadastro1xN::TabelaPrincipalAfterScroll(DataSet);
    // The accepted descriptions are renewed even when the method stops early below, as
    // tituloValidate and tituloChange compare against FTitulo.
    FTitulo = DataSet.FieldByName("TITULO")->AsString();
    FDescricaoTributacao = DataSet.FieldByName("DESCRICAO_TRIBUTACAO")->AsString();
    // Reopening the children during a save could lose changes still waiting to be written. In
    // internal mode they are not loaded from here.
    if (FGravando || FModoInterno) return;
    abrirDetalhes(false);
}

void TDMCFOP::TabelaPrincipalNewRecord(TDataSet& DataSet) {
    TDMCadastro1xN::TabelaPrincipalNewRecord(DataSet);
    FTitulo.clear();
    FDescricaoTributacao.clear();
    abrirDetalhes(true);
    // Inserting does not raise AfterEdit, so the accounting row has to be opened by a direct call.
    entrarEdicao();
}

// Every save also writes the CFOP's accounting row.
void TDMCFOP::entrarEdicao() {
    // Leaves dstContabilidade in insert state when the CFOP has no accounting row and in edit
    // state otherwise. cfopChange and the account search write to it and count on that state.
    const int cfop = TabelaPrincipal.FieldByName("CFOP")->AsInteger();
    if (!dstContabilidade.Active() || dstContabilidade.ParamByName("CFOP")->AsInteger() != cfop)
        reabrirCFOP(dstContabilidade, cfop);
    if (dstContabilidade.IsEmpty())
        dstContabilidade.Append();
    else
        dstContabilidade.Edit();
}

void TDMCFOP::cfopValidate(TField& f) {
    if (!ChavePrincipalDisponivel())
        throw rtl::Exception(rtl::Format("%s '%s' já está cadastrado", {f.FieldName(), f.AsString()}));
}

void TDMCFOP::cfopChange(TField& f) {
    if (dstContabilidade.State() == db::TDataSetState::dsEdit ||
        dstContabilidade.State() == db::TDataSetState::dsInsert)
        dstContabilidade.FieldByName("CFOP")->SetAsInteger(f.AsInteger());
}

void TDMCFOP::textoValidate(TField& f) {
    if (!dstObsFiscal.Active()) reabrirCFOP(dstObsFiscal, TabelaPrincipal.FieldByName("CFOP")->AsInteger());
    if (f.IsNull()) {
        // Clearing the code also removes the link, so that no row stays behind for the former
        // text.
        FTitulo.clear();
        while (!dstObsFiscal.IsEmpty()) dstObsFiscal.Delete();
    } else {
        bool achou = false;
        ConsultarLinhas(
            "select TITULO from TEXTOS where CODIGO = :CODIGO and SITUACAO = 1",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(f.AsInteger()); },
            [&](db::TIBSQL& q) {
                achou = true;
                FTitulo = q.Fields(0)->AsString();
            },
            FBancoDados);
        // Raised before dstObsFiscal is changed, so an unknown or inactive text leaves the old
        // link as it was.
        if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), f.AsString()}));
        // Reusing the existing row keeps the register at one observation per CFOP. BeforePost
        // fills in the number.
        if (dstObsFiscal.IsEmpty())
            dstObsFiscal.Append();
        else
            dstObsFiscal.Edit();
        dstObsFiscal.FieldByName("TEXTO")->SetAsInteger(f.AsInteger());
        dstObsFiscal.Post();
    }
    // The flag stops tituloValidate from searching for the title and setting TEXTO again from
    // within its own validation.
    FAjustando = true;
    TabelaPrincipal.FieldByName("TITULO")->SetAsString(FTitulo);
    FAjustando = false;
}

void TDMCFOP::tituloValidate(TField& f) {
    // Case is ignored here but not in tituloChange. Typing "icms diferido" over "ICMS DIFERIDO"
    // therefore starts no search, and the change handler puts back the stored spelling.
    if (FAjustando || rtl::SameText(f.AsString(), FTitulo)) return;
    const std::string digitado = f.AsString();
    if (dmTextos().Localizar("TITULO", digitado, 2, true)) {
        const int codigo = dmTextos().TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
        // Setting TEXTO runs textoValidate, which renews FTitulo. When the search finds nothing
        // FTitulo stays, and tituloChange then restores the former title over what was typed.
        TabelaPrincipal.FieldByName("TEXTO")->SetAsInteger(codigo);
    }
}

// The title only shows the chosen text.
void TDMCFOP::tituloChange(TField& f) {
    if (FAjustando || f.AsString() == FTitulo) return;
    FAjustando = true;
    f.SetAsString(FTitulo);
    FAjustando = false;
}

void TDMCFOP::tributacaoValidate(TField& f) {
    if (f.IsNull()) {
        FDescricaoTributacao.clear();
    } else {
        bool achou = false;
        ConsultarLinhas(
            "select DESCRICAO from TRIBUTACOES where CODIGO = :CODIGO",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(f.AsInteger()); },
            [&](db::TIBSQL& q) {
                achou = true;
                FDescricaoTributacao = q.Fields(0)->AsString();
            },
            FBancoDados);
        if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrada", {f.DisplayLabel(), f.AsString()}));
    }
    AtribuirCalculado(*TabelaPrincipal.FieldByName("DESCRICAO_TRIBUTACAO"), rtl::Variant(FDescricaoTributacao));
}

void TDMCFOP::contaValidate(TField& f) {
    std::string descricao;
    if (f.IsNull()) {
        FClassificacao.clear();
    } else {
        rtl::Variant classificacao, texto;
        if (!ContaPorCodigo(f.AsInteger(), classificacao, texto, FBancoDados))
            throw rtl::Exception(rtl::Format("%s '%s' não encontrada", {f.FieldName(), f.AsString()}));
        FClassificacao = classificacao.AsString();
        descricao = texto.AsString();
    }
    // FClassificacao is renewed first and the flag is on during the writes. Without them
    // classificacaoChange would look the account up again, and an account with a blank
    // classification could be cleared by classificacaoValidate.
    FAjustando = true;
    TField* classificacao = dstContabilidade.FieldByName("CLASSIFICACAO_CC_EFD_CONTRIB");
    if (classificacao->AsString() != FClassificacao) classificacao->SetAsString(FClassificacao);
    dstContabilidade.FieldByName("DESCRICAO_CC_EFD_CONTRIB")->SetAsString(descricao);
    FAjustando = false;
}

void TDMCFOP::classificacaoChange(TField& f) {
    // An empty classification has already cleared the account in classificacaoValidate, which
    // emptied FClassificacao through contaValidate, so the handler stops here.
    if (FAjustando || rtl::SameText(f.AsString(), FClassificacao)) return;
    dstContabilidade.FieldByName("DESCRICAO_CC_EFD_CONTRIB")->Clear();
    int codigo = 0;
    rtl::Variant descricao;
    // Setting the code runs contaValidate, which writes the stored classification and the
    // description.
    if (ContaPorClassificacao(f.AsString(), codigo, descricao, FBancoDados) && codigo)
        dstContabilidade.FieldByName("CONTA_CONTABIL_EFD_CONTRIB")->SetAsInteger(codigo);
}

void TDMCFOP::classificacaoValidate(TField& f) {
    if (!FAjustando && rtl::Trim(f.AsString()).empty())
        dstContabilidade.FieldByName("CONTA_CONTABIL_EFD_CONTRIB")->Clear();
}

TDMTextos& TDMCFOP::dmTextos() {
    if (!FDMTextos) {
        FDMTextos = ui::New<TDMTextos>(this, FBancoDados);
        // Goes with the SITUACAO = 1 condition of textoValidate, which would refuse an inactive
        // text picked in the search.
        FDMTextos->SetMostrarInativos(false);
    }
    return *FDMTextos;
}

TDMTributacoes& TDMCFOP::dmTributacoes() {
    if (!FDMTributacoes) {
        FDMTributacoes = ui::New<TDMTributacoes>(this, FBancoDados);
    }
    return *FDMTributacoes;
}

static bool emEdicao(const TDataSet& d) {
    return d.State() == db::TDataSetState::dsEdit || d.State() == db::TDataSetState::dsInsert;
}

void TDMCFOP::PesquisarObsFiscal() {
    if (!emEdicao(TabelaPrincipal)) return;
    dmTextos().Pesquisar();
    // Assigning TEXTO goes through textoValidate, so the chosen text is checked and linked like a
    // typed one.
    if (dmTextos().TabelaPrincipal.Active() && !dmTextos().TabelaPrincipal.IsEmpty())
        TabelaPrincipal.FieldByName("TEXTO")->SetAsInteger(dmTextos().TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

void TDMCFOP::PesquisarTributacao() {
    if (!emEdicao(TabelaPrincipal)) return;
    dmTributacoes().Pesquisar();
    if (dmTributacoes().TabelaPrincipal.Active() && !dmTributacoes().TabelaPrincipal.IsEmpty())
        TabelaPrincipal.FieldByName("TRIBUTACAO")
            ->SetAsInteger(dmTributacoes().TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

void TDMCFOP::PesquisarContaContabil() {
    // The main row's state is tested although the account goes to dstContabilidade, because
    // entrarEdicao opens that row together with the main one. A code of 0 means that there is no
    // account to assign.
    if (!emEdicao(TabelaPrincipal)) return;
    const int codigo = SelecionarContaContabil(*this, qryContasContabeis);
    if (codigo != 0) dstContabilidade.FieldByName("CONTA_CONTABIL_EFD_CONTRIB")->SetAsInteger(codigo);
}

std::unique_ptr<rtl::TStringList> TDMCFOP::Naturezas(int CFOP, db::TIBDatabase* BancoDados) {
    // A CFOP without natures gives an empty list, not a null pointer.
    auto lista = std::make_unique<rtl::TStringList>();
    ConsultarLinhas(
        "select NATUREZA from CFOP_NATUREZA where CFOP = :CFOP",
        [&](db::TIBSQL& q) { q.ParamByName("CFOP")->SetAsInteger(CFOP); },
        [&](db::TIBSQL& q) { lista->Add(q.Fields(0)->AsString()); }, BancoDados);
    return lista;
}

int TDMCFOP::TextoObservacao5929(db::TIBDatabase* BancoDados) {
    int codigo = 0;
    // RDB$DATABASE has exactly one row, so the query answers once even when neither text exists
    // and coalesce gives 0. The first subquery has no row limit, so no more than one text may
    // carry the flag.
    ConsultarLinhas(
        "select coalesce((select CODIGO from TEXTOS where CFOP_5929 = 1), "
        "(select first 1 TEXTO from CFOP_OBSFISCAL where CFOP = 5929), 0) from RDB$DATABASE",
        nullptr, [&](db::TIBSQL& q) { codigo = q.Fields(0)->AsInteger(); }, BancoDados);
    return codigo;
}

}  // namespace quarv
