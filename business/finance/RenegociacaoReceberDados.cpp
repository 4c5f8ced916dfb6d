/*
 * Turns open receivables of one debtor into a new set of instalments and writes a receivable for
 * each of them. Titles are valued as they are added and their renegotiated values run into
 * VALOR_TOTAL, which GerarParcelas splits. On saving, AntesGravar totals, checks and builds the
 * receivables in cached data sets on TRLocal, and AntesConfirmar logs and verifies them there
 * before the commit. Values worked out by the code go through definir, so that the handlers for
 * typed charges leave them alone. A one-row panel in memory holds the payment method and cost
 * centre to be used for the instalments.
 */
#include "business/finance/RenegociacaoReceberDados.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "common/EncargosReceber.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/DadosMCadastroQUARV.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "business/finance/FormaPagamentoDados.h"
#include "business/finance/ReceberDados.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/Interfaces.h"
#include "platform/rtl/IniFile.h"
#include "registers/CentroCustoDados.h"
#include "registers/DadosClientes.h"
#include "registers/GrupoDados.h"

namespace quarv {

using db::TDataSetState;
using db::TFieldType;
using rtl::Currency;
using rtl::TDateTime;

namespace {

constexpr const char* ClasseRN = "TDMRenegociacaoReceber";

// Serves both as the select list and as the list of columns written back to RECEBER. A column
// added here gets its type from its name in prepararReceber, and VALORREC is absent because it is
// only read.
constexpr const char* ColunasReceberRN[] = {
    "NUMDOC", "SITUACAO", "RECEITA", "GRUPO", "CENTRO_CUSTO", "VALOR", "JUROS", "DESCONTO", "PROMOCIONAL",
    "TAXA_COBRANCA", "VALOR_COMISSAO", "VALOR_RENEGOCIADO", "DATAEMISSAO", "DATALANCTO", "CLIENTE", "DATAVENCTO",
    "TAXAJUROS", "TAXAMULTA", "CARENCIA", "TAXA_COBRANCA_ATUAL", "PERC_COMISSAO_ATUAL", "HISTORICO",
    "RENEGOCIACAO_NUMERO", "RENEGOCIACAO_PARCELA", "FORMAPAGTO", "EXCLUIR"};
constexpr const char* ColunasRecebimentoRN[] = {"NUMDOC",         "NUMREC", "DATAREC",       "JUROREC",
                                              "DESCONTO",       "VALORREC", "RESPONSAVEL", "CONTA",
                                              "FORMA_PAGAMENTO", "TAXA_COBRANCA", "VALOR_COMISSAO"};

// Null counts as zero, so sums and comparisons of amounts need no null test of their own.
Currency valorRN(db::TField& f) { return f.IsNull() ? Currency() : f.AsCurrency(); }
Currency valorRN(db::TDataSet& ds, const char* campo) { return valorRN(*ds.FieldByName(campo)); }

// What the receivable row is worth less what was received on it.
Currency devidoSemRecebido(db::TDataSet& r) {
    // VALORREC takes no part in this sum; AtualizarContasAReceber compares the result with it. A
    // value of 100 with interest 5, discount 2 and fee 3 gives 106, however much has been
    // received.
    return valorRN(r, "VALOR") + valorRN(r, "JUROS") - valorRN(r, "DESCONTO") + valorRN(r, "TAXA_COBRANCA") +
           valorRN(r, "VALOR_COMISSAO") - valorRN(r, "VALOR_RENEGOCIADO");
}

// Renegotiation 12, instalment 3 gives "RN00012/03". This text is how a later save finds the
// receivable of an instalment again, so a change of format would make it miss the rows already
// written and append new ones.
std::string numeroParcelaRN(int renegociacao, int parcela) {
    return rtl::Format("RN%5.5d/%2.2d", {renegociacao, parcela});
}

// A receipt amount taken from an instalment that now owes less, with where
// it came from: a receipt moved keeps its own day, account and method.
struct TExcedente {
    TDateTime Data = 0;
    Currency Valor;
    int Conta = 0;
    int Forma = 0;
};

}  // namespace

// Values that the code derives are written through here. FInterno goes along, and
// ajustarRenegociado does nothing while it is set, so a computed charge is not mistaken for one
// the user typed.
void TDMRenegociacaoReceber::definir(db::TField& Campo, const rtl::Variant& Valor) {
    AtribuirCalculado(Campo, Valor, FInterno);
}

TDMRenegociacaoReceber::TDMRenegociacaoReceber(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMRenegociacaoReceber");
    db::TIBDataSet& t = TabelaPrincipal;
    AdicionarCampoOrigem(t, "NUMERO", TFieldType::ftInteger, 0, "Número", "rr.NUMERO", 1, true)->DisplayFormat =
        "00000";
    AdicionarCampoOrigem(t, "DATA", TFieldType::ftDate, 0, "Data", "rr.DATA", 0, true);
    AdicionarCampoOrigem(t, "HORA", TFieldType::ftTime, 0, "Hora", "rr.HORA")->EditMask = "!90:00:00;1;_";
    db::TField* pessoa = AdicionarCampoOrigem(t, "PESSOA", TFieldType::ftInteger, 0, "Devedor", "rr.PESSOA", 0, true);
    pessoa->DisplayFormat = "00000";
    // Also fills in the debtor's name, so assigning PESSOA from code or from a search is enough.
    // An unknown code raises and the value is not accepted.
    pessoa->OnValidate = [this](db::TField& f) {
        if (f.IsNull()) return;
        std::string nome;
        bool existe = false;
        ConsultarLinhas(
            "select NOME_RAZAOSOCIAL from PESSOAS where CODIGO = :CODIGO",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(f.AsInteger()); },
            [&](db::TIBSQL& q) {
                existe = true;
                nome = q.Fields(0)->AsString();
            },
            FBancoDados);
        if (!existe) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), f.AsString()}));
        definir(*TabelaPrincipal.FieldByName("NOME_PESSOA"), nome);
    };
    AdicionarCampoOrigem(t, "NOME_PESSOA", TFieldType::ftString, 120, "Nome do Devedor", "p.NOME_RAZAOSOCIAL", 0,
                         true);
    AdicionarCampoOrigem(t, "QTD_PARCELAS", TFieldType::ftInteger, 0, "Parcelas", "rr.QTD_PARCELAS");
    db::TField* total =
        AdicionarCampoOrigem(t, "VALOR_TOTAL", TFieldType::ftBCD, 4, "Valor Total R$", "rr.VALOR_TOTAL");
    total->DisplayFormat = ",0.00";
    // Closed to typing because it is the sum of the title rows; this class writes it through
    // definir.
    total->ReadOnly = true;
    AdicionarCampoOrigem(t, "OBSERVACOES", TFieldType::ftMemo, 0, "Observações", "rr.OBSERVACOES");
    // NOME_PESSOA is missing from the list because it comes from the join with PESSOAS and is no
    // column of this table.
    DefinirSQLAtualizacao(t, "RENEGOCIACAO_RECEBER",
                          {"NUMERO", "DATA", "HORA", "PESSOA", "QTD_PARCELAS", "VALOR_TOTAL", "OBSERVACOES"},
                          {"NUMERO"});
    // The number is drawn as soon as the record is created, not at the save, because titles and
    // instalments copy it from numero() while they are being entered. A record that is given up
    // leaves a gap in the numbers.
    t.GeneratorField.Generator = "GEN_RENEGOCIACAO_REC_NUMERO";
    t.GeneratorField.Field = "NUMERO";
    t.GeneratorField.ApplyEvent = db::TIBGeneratorApplyEvent::gaeOnNewRecord;
    prepararTitulos();
    prepararParcelas();
    prepararReceber();
    prepararPainel();
}

TDMRenegociacaoReceber::~TDMRenegociacaoReceber() { liberarPainel(); }

void TDMRenegociacaoReceber::DataModuleDestroy() {
    liberarPainel();
    TDMCadastro1xNQUARV::DataModuleDestroy();
}

// Runs from DataModuleDestroy and again from the destructor. Both kinds of release leave a null
// pointer behind, so the second run finds nothing to do. The links go before the modules, since
// they were built on references to them.
void TDMRenegociacaoReceber::liberarPainel() {
    FFormaPainel.reset();
    FCentroCustoPainel.reset();
    ui::FreeAndNil(FDMFormas);
    ui::FreeAndNil(FDMCentrosCusto);
}

// The data set lives in memory and belongs to no table. The fields must be defined before
// CreateDataSet, which builds the structure from them.
void TDMRenegociacaoReceber::prepararPainel() {
    db::TClientDataSet& p = PainelParcelamento;
    p.Name = "PainelParcelamento";
    AdicionarCampo(p, "FORMA_PAGAMENTO", TFieldType::ftInteger, 0, "Forma de Pagto")->DisplayFormat = "00000";
    AdicionarCampo(p, "DESCRICAO_FP", TFieldType::ftString, 60, "Forma de pagamento");
    AdicionarCampo(p, "SIGLA_FP", TFieldType::ftString, 3, "Sigla");
    AdicionarCampo(p, "CENTRO_CUSTO", TFieldType::ftString, 20, "C. Custo");
    AdicionarCampo(p, "DESCRICAO_CCUSTO", TFieldType::ftString, 40, "Centro de custo");
    p.CreateDataSet();
}

// The look-ups are made the first time the panel is filled (a module that
// only saves never asks for them).
void TDMRenegociacaoReceber::ligarPainel() {
    if (FFormaPainel) return;
    // Taken before ModuloPesquisa, as the pointer no longer tells afterwards whether the module
    // was just made. Hiding inactive methods is set once, on the new module.
    const bool nova = !FDMFormas;
    TDMFormaPagamento& formas = ModuloPesquisa(FDMFormas, FBancoDados);
    if (nova) formas.SetMostrarInativos(false);
    db::TDataSet& p = PainelParcelamento;
    FFormaPainel = std::make_unique<TCampoEstrangeiro>(formas, "CODIGO", "DESCRICAO");
    FFormaPainel->Ligar(*p.FieldByName("FORMA_PAGAMENTO"), *p.FieldByName("DESCRICAO_FP"));
    FFormaPainel->CopiarCampo(*p.FieldByName("SIGLA_FP"), "SIGLA");
    FCentroCustoPainel =
        std::make_unique<TCampoEstrangeiro>(ModuloPesquisa(FDMCentrosCusto, FBancoDados), "CODIGO", "DESCRICAO");
    FCentroCustoPainel->Ligar(*p.FieldByName("CENTRO_CUSTO"), *p.FieldByName("DESCRICAO_CCUSTO"));
}

// Keeps the panel to a single row: an empty panel gets one, a filled one is edited in place, and a
// row already being edited is left as it is.
void TDMRenegociacaoReceber::editarPainel() {
    db::TClientDataSet& p = PainelParcelamento;
    if (db::InEditModes(p.State())) return;
    if (p.IsEmpty()) p.Append();
    else p.Edit();
}

// Starts the panel over for a new parcelling: whatever was chosen before is discarded and the
// defaults are put in. The new row is left unposted, and the two reading methods below allow for
// that.
void TDMRenegociacaoReceber::PrepararPainelParcelamento() {
    ligarPainel();
    db::TClientDataSet& p = PainelParcelamento;
    if (db::InEditModes(p.State())) p.Cancel();
    p.EmptyDataSet();
    p.Append();
    // A default that is no longer an active method (or centre) leaves the box
    // empty instead of stopping the edit.
    auto padrao = [](db::TField& campo, const std::function<void()>& definir) {
        try {
            definir();
        } catch (const rtl::Exception&) {
            campo.Clear();
        }
    };
    // Zero means that neither the client nor the parameters name a method, and the box stays
    // empty. A blank cost centre is treated the same way below.
    if (const int forma = FormaPagamentoPadrao(); forma > 0) {
        db::TField& f = *p.FieldByName("FORMA_PAGAMENTO");
        padrao(f, [&] { f.SetAsInteger(forma); });
    }
    if (const std::string centro = rtl::Trim(CentroCustoPadrao()); !centro.empty()) {
        db::TField& f = *p.FieldByName("CENTRO_CUSTO");
        padrao(f, [&] { f.SetAsString(centro); });
    }
}

void TDMRenegociacaoReceber::PesquisarFormaPagamentoPainel() {
    if (!emEdicao()) return;
    ligarPainel();
    editarPainel();
    FFormaPainel->Pesquisar();
}

void TDMRenegociacaoReceber::PesquisarCentroCustoPainel() {
    if (!emEdicao()) return;
    ligarPainel();
    editarPainel();
    FCentroCustoPainel->Pesquisar();
}

// A group without a cost centre of its own leaves the centre already chosen in the panel
// untouched.
void TDMRenegociacaoReceber::GrupoEscolhidoNoPainel(const std::string& Grupo) {
    const std::string centro = rtl::Trim(TDMGrupo::CentroCustoDoGrupo(rtl::Trim(Grupo), FBancoDados));
    if (centro.empty() || !emEdicao()) return;
    ligarPainel();
    editarPainel();
    PainelParcelamento.FieldByName("CENTRO_CUSTO")->SetAsString(centro);
}

int TDMRenegociacaoReceber::FormaPagamentoPainel() const {
    const db::TDataSet& p = PainelParcelamento;
    // A row just appended and not yet posted counts as filled, because PrepararPainelParcelamento
    // leaves the panel in that state. Without the second test the defaults would read as 0.
    if (!p.Active() || (p.IsEmpty() && !db::InEditModes(p.State()))) return 0;
    return p.FieldByName("FORMA_PAGAMENTO")->AsInteger();
}

std::string TDMRenegociacaoReceber::CentroCustoPainel() const {
    const db::TDataSet& p = PainelParcelamento;
    if (!p.Active() || (p.IsEmpty() && !db::InEditModes(p.State()))) return {};
    return rtl::Trim(p.FieldByName("CENTRO_CUSTO")->AsString());
}

void TDMRenegociacaoReceber::prepararTitulos() {
    db::TIBDataSet& d = TabelaDetalhe;
    AdicionarCampo(d, "NUMERO", TFieldType::ftInteger, 0, "Número", 1);
    // Typing or assigning the document number does the whole work of the row. The duplicate test
    // comes first, so a title already in the list is turned down before it is valued.
    AdicionarCampo(d, "NUMDOC_RECEBER", TFieldType::ftString, 11, "Docto. Nº", 1, true)->OnValidate =
        [this](db::TField& f) {
            ValidarDetalheDuplicado(f);
            valorarTitulo(f);
        };
    auto valor = [&](const char* nome, const char* rotulo) {
        db::TField* f = AdicionarCampo(d, nome, TFieldType::ftBCD, 4, rotulo);
        f->DisplayFormat = ",0.00";
        return f;
    };
    // Fine and interest raise the renegotiated value and the discount lowers it, hence the signs 1
    // and -1. Each charge has its own remembered amount, from which the difference is taken.
    valor("VALOR_MULTA", "Multa R$")->OnChange = [this](db::TField& f) { ajustarRenegociado(f, FMultaAnterior, 1); };
    valor("VALOR_JUROS", "Juros R$")->OnChange = [this](db::TField& f) { ajustarRenegociado(f, FJurosAnterior, 1); };
    valor("VALOR_DESCONTO", "Desconto R$")->OnChange = [this](db::TField& f) {
        ajustarRenegociado(f, FDescontoAnterior, -1);
    };
    valor("TAXA_COBRANCA", "Taxa cob. R$");
    valor("VALOR_COMISSAO", "Comissão R$");
    valor("VALOR_RENEGOCIADO", "Valor renegociado R$");
    AdicionarCampo(d, "DATAEMISSAO", TFieldType::ftDate, 0, "Emissão")->ReadOnly = true;
    AdicionarCampo(d, "DATAVENCTO", TFieldType::ftDate, 0, "Vencimento")->ReadOnly = true;
    valor("VALOR", "Valor R$")->ReadOnly = true;
    valor("PROMOCIONAL", "Desc. promocional R$")->ReadOnly = true;
    AdicionarCampo(d, "TAXAJUROS", TFieldType::ftBCD, 3, "Juros %")->ReadOnly = true;
    AdicionarCampo(d, "CARENCIA", TFieldType::ftInteger, 0, "Carência")->ReadOnly = true;
    AdicionarCampo(d, "FPV", TFieldType::ftInteger, 0, "F.P.")->ReadOnly = true;
    AdicionarCampo(d, "SIGLA_FP", TFieldType::ftString, 3, "F.P.")->ReadOnly = true;
    valor("VALOR_ORIG", "Valor calculado R$")->ReadOnly = true;
    // What the renegotiation closes of the title (worked out at the save).
    valor("VALOR_QUITADO", "Valor quitado R$")->Visible = false;
    // VALOR_ORIG is not stored: it is loaded as a second copy of VALOR_RENEGOCIADO. On a saved row
    // the two therefore start out equal, and a later change of a charge moves the renegotiated
    // value along with it.
    d.SelectSQL().SetText(
        "select rrt.NUMERO, rrt.NUMDOC_RECEBER, rrt.VALOR_MULTA, rrt.VALOR_JUROS, rrt.VALOR_DESCONTO,\n"
        "rrt.TAXA_COBRANCA, rrt.VALOR_COMISSAO, rrt.VALOR_RENEGOCIADO, r.DATAEMISSAO, r.DATAVENCTO, r.VALOR,\n"
        "r.PROMOCIONAL, r.TAXAJUROS, r.CARENCIA, r.FORMAPAGTO FPV, fp.SIGLA SIGLA_FP,\n"
        "rrt.VALOR_RENEGOCIADO VALOR_ORIG, rrt.VALOR_QUITADO\n"
        "from RENEGOCIACAO_RECEBER_TITULO rrt\n"
        "left join RECEBER r on (r.NUMDOC = rrt.NUMDOC_RECEBER)\n"
        "left join FORMA_PAGAMENTO fp on (fp.CODIGO = r.FORMAPAGTO)\n"
        "where rrt.NUMERO = :NUMERO\n"
        "order by r.DATAVENCTO, rrt.NUMDOC_RECEBER");
    // Title data such as VALOR, DATAVENCTO or SIGLA_FP are shown from the joins and not written;
    // only the charges and results of the renegotiation belong to this table.
    DefinirSQLAtualizacao(d, "RENEGOCIACAO_RECEBER_TITULO",
                          {"NUMERO", "NUMDOC_RECEBER", "VALOR_MULTA", "VALOR_JUROS", "VALOR_DESCONTO", "TAXA_COBRANCA",
                           "VALOR_COMISSAO", "VALOR_RENEGOCIADO", "VALOR_QUITADO"},
                          {"NUMERO", "NUMDOC_RECEBER"});
    // The row's value leaves the total while the row can still be read, which is why this is done
    // before the deletion. Outside editing, the master record is not touched.
    d.BeforeDelete = [this](db::TDataSet& ds) {
        if (!db::InEditModes(TabelaPrincipal.State())) return;
        definir(*TabelaPrincipal.FieldByName("VALOR_TOTAL"),
                valorRN(TabelaPrincipal, "VALOR_TOTAL") - valorRN(ds, "VALOR_RENEGOCIADO"));
    };
}

void TDMRenegociacaoReceber::prepararParcelas() {
    db::TIBDataSet& p = dstParcelamento;
    p.Name = "dstParcelamento";
    p.SetTransaction(&TRLocal);
    // Changes stay in memory until the save applies them, so the user can regenerate instalments
    // freely without the database seeing the steps in between.
    p.SetCachedUpdates(true);
    AdicionarCampo(p, "NUMERO", TFieldType::ftInteger, 0, "Número", 1);
    AdicionarCampo(p, "PARCELA", TFieldType::ftInteger, 0, "Parcela", 1, true);
    db::TField* forma = AdicionarCampo(p, "FORMA_PAGAMENTO", TFieldType::ftInteger, 0, "Forma de Pagto");
    forma->DisplayFormat = "00000";
    // An active method only; its abbreviation and description come along.
    forma->OnValidate = [this](db::TField& f) {
        rtl::Variant sigla, descricao;
        bool existe = f.IsNull();
        // During GerarParcelas the first instalment looks the method up and the others reuse the
        // answer: twelve instalments cost one query. Outside it FFormaGerada is null and each
        // change asks the database.
        if (!existe && FFormaGerada && FFormaGerada->Codigo == f.AsInteger()) {
            existe = true;
            sigla = FFormaGerada->Sigla;
            descricao = FFormaGerada->Descricao;
        } else if (!existe) {
            ConsultarLinhas(
                "select SIGLA, DESCRICAO from FORMA_PAGAMENTO where CODIGO = :CODIGO and SITUACAO = 1",
                [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(f.AsInteger()); },
                [&](db::TIBSQL& q) {
                    existe = true;
                    sigla = q.Fields(0)->Value();
                    descricao = q.Fields(1)->Value();
                },
                FBancoDados);
            if (existe && FFormaGerada) *FFormaGerada = {f.AsInteger(), sigla, descricao};
        }
        if (!existe) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), f.AsString()}));
        // When the method was cleared both variants are still empty, so abbreviation and
        // description are cleared with it.
        definir(*dstParcelamento.FieldByName("SIGLA_FP"), sigla);
        definir(*dstParcelamento.FieldByName("DESCRICAO_FP"), descricao);
    };
    AdicionarCampo(p, "SIGLA_FP", TFieldType::ftString, 3, "Sigla")->ReadOnly = true;
    AdicionarCampo(p, "DESCRICAO_FP", TFieldType::ftString, 60, "Forma de pagamento")->ReadOnly = true;
    AdicionarCampo(p, "PESSOA", TFieldType::ftInteger, 0, "Destinatário");
    AdicionarCampo(p, "NOME_DESTINATARIO", TFieldType::ftString, 120, "Nome do destinatário")->ReadOnly = true;
    AdicionarCampo(p, "VENCIMENTO", TFieldType::ftDate, 0, "Vencimento", 0, true);
    AdicionarCampo(p, "VALOR", TFieldType::ftBCD, 4, "Valor R$", 0, true)->DisplayFormat = ",0.00";
    AdicionarCampo(p, "RECEITA", TFieldType::ftString, 50, "Receita");
    AdicionarCampo(p, "GRUPO", TFieldType::ftString, 50, "Grupo");
    AdicionarCampo(p, "CENTRO_CUSTO", TFieldType::ftString, 20, "C. Custo");
    AdicionarCampo(p, "DESCRICAO_CCUSTO", TFieldType::ftString, 40, "Centro de custo")->ReadOnly = true;
    p.SelectSQL().SetText(
        "select rrp.NUMERO, rrp.PARCELA, rrp.FORMA_PAGAMENTO, fp.SIGLA SIGLA_FP, fp.DESCRICAO DESCRICAO_FP,\n"
        "rrp.PESSOA, pe.NOME_RAZAOSOCIAL NOME_DESTINATARIO, rrp.VENCIMENTO, rrp.VALOR, rrp.RECEITA, rrp.GRUPO,\n"
        "rrp.CENTRO_CUSTO, cc.DESCRICAO DESCRICAO_CCUSTO\n"
        "from RENEGOCIACAO_RECEBER_PARCELA rrp\n"
        "left join FORMA_PAGAMENTO fp on (fp.CODIGO = rrp.FORMA_PAGAMENTO)\n"
        "left join PESSOAS pe on (pe.CODIGO = rrp.PESSOA)\n"
        "left join CENTRO_CUSTO cc on (cc.CODIGO = rrp.CENTRO_CUSTO)\n"
        "where rrp.NUMERO = :NUMERO\n"
        "order by rrp.NUMERO, rrp.PARCELA");
    DefinirSQLAtualizacao(p, "RENEGOCIACAO_RECEBER_PARCELA",
                          {"NUMERO", "PARCELA", "FORMA_PAGAMENTO", "PESSOA", "VENCIMENTO", "VALOR", "RECEITA", "GRUPO",
                           "CENTRO_CUSTO"},
                          {"NUMERO", "PARCELA"});
    // An instalment number can be deleted and then used again before the save. If the insert were
    // applied first, it would meet the old row with the same NUMERO and PARCELA.
    p.ApplyDeletionsFirst = true;
    p.OnNewRecord = [this](db::TDataSet& ds) {
        ds.FieldByName("NUMERO")->SetAsInteger(numero());
        // Numbers go on from the highest one known. The counter comes from the loaded rows and
        // from AfterPost, so an instalment typed with number 7 makes the next one 8.
        ds.FieldByName("PARCELA")->SetAsInteger(++FUltimaParcela);
        ds.FieldByName("PESSOA")->SetAsVariant(TabelaPrincipal.FieldByName("PESSOA")->Value());
    };
    p.AfterPost = [this](db::TDataSet& ds) {
        FUltimaParcela = std::max(FUltimaParcela, ds.FieldByName("PARCELA")->AsInteger());
    };
    // The receipts of the instalment's receivable go with it: asked first.
    p.BeforeDelete = [this](db::TDataSet& ds) {
        if (!FConfirmarExclusaoParcela) return;
        Currency recebido;
        ConsultarLinhas(
            "select cast(sum(RB.VALORREC) as DM_VALOR)\n"
            "from RECEBIMENTOS RB\n"
            "inner join RECEBER RC on (RC.NUMDOC = RB.NUMDOC)\n"
            "where RC.RENEGOCIACAO_NUMERO = :RENEGOCIACAO_NUMERO and RC.RENEGOCIACAO_PARCELA = :RENEGOCIACAO_PARCELA",
            [&](db::TIBSQL& q) {
                q.ParamByName("RENEGOCIACAO_NUMERO")->SetAsInteger(ds.FieldByName("NUMERO")->AsInteger());
                q.ParamByName("RENEGOCIACAO_PARCELA")->SetAsInteger(ds.FieldByName("PARCELA")->AsInteger());
            },
            [&](db::TIBSQL& q) { recebido = valorRN(*q.Fields(0)); }, FBancoDados);
        if (recebido.IsZero()) return;
        if (ui::MessageDlg(rtl::Format("Há R$ %.2f em recebimentos para esta parcela.\r\nSe você excluí-la, os "
                                       "recebimentos também serão excluídos.\r\nConfirma a exclusão?",
                                       {recebido.ToDouble()}),
                           ui::mtConfirmation, ui::mbYesNo, ui::mbNo) != ui::mrYes)
            rtl::Abort();
    };
}

void TDMRenegociacaoReceber::prepararReceber() {
    db::TIBDataSet& r = TBReceber;
    r.Name = "TBReceber";
    r.SetTransaction(&TRLocal);
    r.SetCachedUpdates(true);
    // The type follows from the name, with an amount of four decimals as the default. A new column
    // that is no amount and does not start with "DATA" needs a branch of its own here.
    for (const char* c : ColunasReceberRN) {
        TFieldType tipo = TFieldType::ftBCD;
        int tamanho = 4;
        const std::string n = c;
        if (n == "NUMDOC") {
            tipo = TFieldType::ftString;
            tamanho = 11;
        } else if (n == "RECEITA" || n == "GRUPO") {
            tipo = TFieldType::ftString;
            tamanho = 50;
        } else if (n == "CENTRO_CUSTO") {
            tipo = TFieldType::ftString;
            tamanho = 20;
        } else if (n == "HISTORICO") {
            tipo = TFieldType::ftString;
            tamanho = 40;
        } else if (n == "EXCLUIR") {
            tipo = TFieldType::ftString;
            tamanho = 1;
        } else if (n.rfind("DATA", 0) == 0) {
            tipo = TFieldType::ftDate;
            tamanho = 0;
        } else if (n == "SITUACAO" || n == "CLIENTE" || n == "CARENCIA" || n == "RENEGOCIACAO_NUMERO" ||
                   n == "RENEGOCIACAO_PARCELA" || n == "FORMAPAGTO") {
            tipo = TFieldType::ftInteger;
            tamanho = 0;
        } else if (n == "TAXAJUROS") {
            tamanho = 3;
        } else if (n == "TAXAMULTA" || n == "PERC_COMISSAO_ATUAL") {
            tipo = TFieldType::ftFloat;
            tamanho = 0;
        }
        AdicionarCampo(r, c, tipo, tamanho, c, n == "NUMDOC" ? 1 : 0);
    }
    // Read with the row but left out of the update list below. AtualizarContasAReceber may assign
    // it to keep the row in memory in step, and that value is not sent to the database by this
    // data set.
    AdicionarCampo(r, "VALORREC", TFieldType::ftBCD, 4, "VALORREC");
    std::string colunas;
    for (const char* c : ColunasReceberRN) colunas += std::string(colunas.empty() ? "" : ", ") + c;
    r.SelectSQL().SetText("select " + colunas +
                          ", VALORREC from RECEBER where RENEGOCIACAO_NUMERO = :NUMERO order by NUMDOC");
    // The received total is the database's, kept from the receipts.
    DefinirSQLAtualizacao(r, "RECEBER", std::vector<std::string>(std::begin(ColunasReceberRN), std::end(ColunasReceberRN)),
                          {"NUMDOC"});

    db::TIBDataSet& b = TBRecebim;
    b.Name = "TBRecebim";
    b.SetTransaction(&TRLocal);
    b.SetCachedUpdates(true);
    AdicionarCampo(b, "NUMDOC", TFieldType::ftString, 11, "NUMDOC", 1);
    AdicionarCampo(b, "NUMREC", TFieldType::ftInteger, 0, "NUMREC", 1);
    AdicionarCampo(b, "DATAREC", TFieldType::ftDate, 0, "DATAREC");
    for (const char* c : {"JUROREC", "DESCONTO", "VALORREC"}) AdicionarCampo(b, c, TFieldType::ftBCD, 4, c);
    for (const char* c : {"RESPONSAVEL", "CONTA", "FORMA_PAGAMENTO"}) AdicionarCampo(b, c, TFieldType::ftInteger, 0, c);
    for (const char* c : {"TAXA_COBRANCA", "VALOR_COMISSAO"}) AdicionarCampo(b, c, TFieldType::ftBCD, 4, c);
    // Loads the receipts of all receivables of the renegotiation at once, sorted by document and
    // receipt number. The distribution of excess in AtualizarContasAReceber relies on that order
    // to cut the latest receipts first.
    b.SelectSQL().SetText(
        "select RB.NUMDOC, RB.NUMREC, RB.DATAREC, RB.JUROREC, RB.DESCONTO, RB.VALORREC, RB.RESPONSAVEL, RB.CONTA,\n"
        "RB.FORMA_PAGAMENTO, RB.TAXA_COBRANCA, RB.VALOR_COMISSAO\n"
        "from RECEBIMENTOS RB\n"
        "inner join RECEBER RC on (RC.NUMDOC = RB.NUMDOC)\n"
        "where RC.RENEGOCIACAO_NUMERO = :NUMERO\n"
        "order by RB.NUMDOC, RB.NUMREC");
    DefinirSQLAtualizacao(b, "RECEBIMENTOS",
                          std::vector<std::string>(std::begin(ColunasRecebimentoRN), std::end(ColunasRecebimentoRN)),
                          {"NUMDOC", "NUMREC"});
}

std::string TDMRenegociacaoReceber::GetSQLPrincipal() {
    return "select rr.NUMERO, rr.DATA, rr.HORA, rr.PESSOA, p.NOME_RAZAOSOCIAL NOME_PESSOA, rr.QTD_PARCELAS,\n"
           "rr.VALOR_TOTAL, rr.OBSERVACOES\n"
           "from RENEGOCIACAO_RECEBER rr\n"
           "left join PESSOAS p on (p.CODIGO = rr.PESSOA)";
}

std::string TDMRenegociacaoReceber::GetTabelaLog() { return "RENEGOCIACAO"; }

void TDMRenegociacaoReceber::AoAlterarBancoDados() {
    TDMCadastro1xNQUARV::AoAlterarBancoDados();
    for (db::TIBDataSet* ds : {&dstParcelamento, &TBReceber, &TBRecebim}) {
        if (ds->Active()) ds->Close();
        ds->SetDatabase(FBancoDados);
        ds->SetTransaction(&TRLocal);
    }
    // The prepared title query was created on the former database, so it is dropped; valorarTitulo
    // makes a new one on the next title.
    FTitulo.reset();
    for (TDMCadastro* m : std::initializer_list<TDMCadastro*>{FDMFormas, FDMCentrosCusto})
        if (m) m->SetBancoDados(FBancoDados);
    // Must outlive the pointer it may back: ParametrosDoModulo can place an object here, and it is
    // released at the end of the method. Without parameters the two switches keep their present
    // values.
    std::unique_ptr<TParametros> temporario;
    if (TParametros* p = ParametrosDoModulo(*this, temporario)) {
        FConcederDesconto = p->GetConcederDescontoRecebimentoAntecipado();
        FCobrarComissaoCliente = p->GetCobrarComissaoCobrancaDoCliente();
    }
}

void TDMRenegociacaoReceber::GetDataSets(TADataSets& DataSets) {
    TDMCadastro1xNQUARV::GetDataSets(DataSets);
    DataSets.push_back(&dstParcelamento);
    DataSets.push_back(&TBReceber);
    DataSets.push_back(&TBRecebim);
}

bool TDMRenegociacaoReceber::emEdicao() const { return db::InEditModes(TabelaPrincipal.State()); }

// Returns 0 without an open or numbered record, and the detail queries are then opened for number
// 0.
int TDMRenegociacaoReceber::numero() const {
    if (!TabelaPrincipal.Active()) return 0;
    db::TField* f = TabelaPrincipal.FieldByName("NUMERO");
    return f->IsNull() ? 0 : f->AsInteger();
}

void TDMRenegociacaoReceber::log(char Nivel, const char* Operacao, const std::string& Mensagem) {
    try {
        quarv::GravarLog(rtl::Format("[%s] %s.%s [%s.%d]: %s", {std::string(1, Nivel), std::string(ClasseRN),
                                                          std::string(Operacao), GetNomeBaseSelecionada(), numero(),
                                                          Mensagem}));
    } catch (const rtl::EInOutError&) {
        // A log that cannot be written stops no renegotiation.
    }
}

void TDMRenegociacaoReceber::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalNewRecord(DataSet);
    const TDateTime agora = AgoraLojaPadrao(FBancoDados);
    // The clock is read once and split, so date and time belong to the same moment even at
    // midnight: 45000.75 gives day 45000 and 0.75, which is 18:00.
    DataSet.FieldByName("DATA")->SetAsDateTime(std::floor(agora));
    DataSet.FieldByName("HORA")->SetAsDateTime(agora - static_cast<int64_t>(agora));
    DataSet.FieldByName("QTD_PARCELAS")->SetAsInteger(0);
    definir(*DataSet.FieldByName("VALOR_TOTAL"), Currency());
}

// Reloads titles and instalments for the current record. Receivables and receipts are only closed
// here; AtualizarContasAReceber opens them when they are needed.
void TDMRenegociacaoReceber::abrirDetalhes() {
    const int n = numero();
    for (db::TIBDataSet* ds : {static_cast<db::TIBDataSet*>(&TabelaDetalhe), &dstParcelamento}) {
        if (ds->Active()) ds->Close();
        if (!ds->Database()) ds->SetDatabase(FBancoDados);
        ds->ParamByName("NUMERO")->SetAsInteger(n);
        ds->Open();
    }
    FUltimaParcela = GetUltimoValor(dstParcelamento, "PARCELA");
    for (db::TIBDataSet* ds : {&TBReceber, &TBRecebim})
        if (ds->Active()) ds->Close();
}

void TDMRenegociacaoReceber::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    // Reopening the details during a save would throw away the instalments still waiting in the
    // cache, so scrolling is ignored while FGravando is set.
    if (FGravando) return;
    abrirDetalhes();
}

// ---- Titles ------------------------------------------------------------------------------

void TDMRenegociacaoReceber::lembrarTitulo() {
    db::TDataSet& d = TabelaDetalhe;
    FRenegociadoAnterior = valorRN(d, "VALOR_RENEGOCIADO");
    FMultaAnterior = valorRN(d, "VALOR_MULTA");
    FJurosAnterior = valorRN(d, "VALOR_JUROS");
    FDescontoAnterior = valorRN(d, "VALOR_DESCONTO");
}

void TDMRenegociacaoReceber::TabelaDetalheNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    DataSet.FieldByName("NUMERO")->SetAsInteger(numero());
    for (const char* c : {"VALOR_MULTA", "VALOR_JUROS", "VALOR_DESCONTO", "TAXA_COBRANCA", "VALOR_COMISSAO",
                          "VALOR_RENEGOCIADO"})
        definir(*DataSet.FieldByName(c), Currency());
    // A new row has added nothing to the total yet. Starting from zero makes the first post add
    // its whole value.
    FRenegociadoAnterior = FMultaAnterior = FJurosAnterior = FDescontoAnterior = Currency();
}

void TDMRenegociacaoReceber::TabelaDetalheAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterScroll(DataSet);
    // Only a row at rest may be remembered. In the middle of an edit the fields already hold new
    // amounts, and the difference due at the post would be lost.
    if (DataSet.State() == TDataSetState::dsBrowse) lembrarTitulo();
}

void TDMRenegociacaoReceber::TabelaDetalheAfterPost(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterPost(DataSet);
    // The total is corrected by the difference and not summed again: with a total of 300 and a row
    // going from 100 to 120, it becomes 300 - 100 + 120 = 320.
    if (emEdicao())
        definir(*TabelaPrincipal.FieldByName("VALOR_TOTAL"), valorRN(TabelaPrincipal, "VALOR_TOTAL") -
                                                                  FRenegociadoAnterior +
                                                                  valorRN(DataSet, "VALOR_RENEGOCIADO"));
    lembrarTitulo();
}

// Carries a typed charge into the renegotiated value. With 110 in both fields, a fine going from 2
// to 5 makes both 113, and a discount going from 0 to 10 then makes both 103. If the user had
// typed 90 against a calculated 110, the 90 would stay.
void TDMRenegociacaoReceber::ajustarRenegociado(db::TField& Campo, Currency& Anterior, int Sinal) {
    if (FInterno) return;
    const Currency novo = valorRN(Campo);
    db::TField& renegociado = *TabelaDetalhe.FieldByName("VALOR_RENEGOCIADO");
    db::TField& original = *TabelaDetalhe.FieldByName("VALOR_ORIG");
    // A renegotiated value typed by the user stays as typed.
    if (valorRN(renegociado) == valorRN(original)) {
        const Currency diferenca = novo - Anterior;
        definir(renegociado, Sinal > 0 ? valorRN(renegociado) + diferenca : valorRN(renegociado) - diferenca);
        definir(original, valorRN(renegociado));
    }
    // Updated even when the value was left as typed, so that the next change is measured from the
    // charge now in the field.
    Anterior = novo;
}

void TDMRenegociacaoReceber::valorarTitulo(db::TField& Campo) {
    // The query is built once and kept for the titles that follow. It finds no settled or lost
    // title (situations 1 and 4), so those are turned down below as not found.
    if (!FTitulo) {
        FTitulo = std::make_unique<db::TIBSQL>(FBancoDados, &TRLocal);
        FTitulo->SQL().SetText(
            "select RC.DATAEMISSAO, RC.DATAVENCTO, RC.VALOR, RC.VALOR_MULTA, RC.JUROS, RC.DESCONTO, RC.PROMOCIONAL,\n"
            "RC.TAXA_COBRANCA, RC.VALOR_COMISSAO, RC.VALORREC, RC.TAXAMULTA, RC.TAXAJUROS, RC.CARENCIA, RC.ULTREC,\n"
            "RC.FORMAPAGTO, FP.SIGLA, RC.SITUACAO, RC.TAXA_COBRANCA_ATUAL, RC.PERC_COMISSAO_ATUAL,\n"
            "RC.VALOR_RENEGOCIADO\n"
            "from RECEBER RC\n"
            "left join FORMA_PAGAMENTO FP on (FP.CODIGO = RC.FORMAPAGTO)\n"
            "where RC.NUMDOC = :NUMDOC and RC.SITUACAO not in (1, 4)");
    }
    db::TIBSQL& q = *FTitulo;
    // The read goes through the same transaction as the save, which may not have been started yet
    // when the first title is entered.
    TRLocal.EnsureStarted();
    q.Close();
    q.ParamByName("NUMDOC")->SetAsString(Campo.AsString());
    q.ExecQuery();
    if (q.Eof()) {
        q.Close();
        throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {Campo.DisplayLabel(), Campo.AsString()}));
    }
    auto m = [&](const char* c) { return valorRN(*q.FieldByName(c)); };
    auto data = [&](const char* c) {
        db::TField* f = q.FieldByName(c);
        return f->IsNull() ? TDateTime(0) : f->AsDateTime();
    };
    TTituloReceber t;
    t.Carencia = q.FieldByName("CARENCIA")->AsInteger();
    t.Quitado = q.FieldByName("SITUACAO")->AsInteger() == 1;
    t.Valor = m("VALOR");
    t.ValorMulta = m("VALOR_MULTA");
    t.Juros = m("JUROS");
    t.Desconto = m("DESCONTO");
    t.Promocional = m("PROMOCIONAL");
    t.TaxaCobranca = m("TAXA_COBRANCA");
    t.ValorComissao = m("VALOR_COMISSAO");
    t.ValorRec = m("VALORREC");
    t.ValorRenegociado = m("VALOR_RENEGOCIADO");
    t.Vencimento = data("DATAVENCTO");
    t.UltimoRecebimento = data("ULTREC");
    t.TaxaMulta = q.FieldByName("TAXAMULTA")->AsFloat();
    t.TaxaJuros = q.FieldByName("TAXAJUROS")->AsFloat();
    const Currency taxa = m("TAXA_COBRANCA_ATUAL");
    // Charges are counted up to the date of the renegotiation and not up to today. A title added
    // to an older, reopened renegotiation is thus valued on the same day as its neighbours.
    const TDateTime referencia = TabelaPrincipal.FieldByName("DATA")->IsNull()
                                     ? DiaLojaPadrao(FBancoDados)
                                     : TabelaPrincipal.FieldByName("DATA")->AsDateTime();
    const TEncargosReceber e = CalcularEncargos(t, referencia, FConcederDesconto, FCobrarComissaoCliente,
                                                q.FieldByName("PERC_COMISSAO_ATUAL")->AsFloat(), taxa);
    db::TDataSet& d = TabelaDetalhe;
    definir(*d.FieldByName("FPV"), q.FieldByName("FORMAPAGTO")->Value());
    definir(*d.FieldByName("SIGLA_FP"), q.FieldByName("SIGLA")->Value());
    definir(*d.FieldByName("DATAEMISSAO"), q.FieldByName("DATAEMISSAO")->Value());
    definir(*d.FieldByName("DATAVENCTO"), q.FieldByName("DATAVENCTO")->Value());
    definir(*d.FieldByName("VALOR"), t.Valor);
    definir(*d.FieldByName("PROMOCIONAL"), t.Promocional);
    definir(*d.FieldByName("TAXAJUROS"), t.TaxaJuros);
    definir(*d.FieldByName("CARENCIA"), t.Carencia);
    // Everything still needed has been copied by now into t, e and taxa; no field of the query may
    // be read after this.
    q.Close();
    definir(*d.FieldByName("VALOR_MULTA"), e.Multa);
    definir(*d.FieldByName("VALOR_JUROS"), e.Juros);
    definir(*d.FieldByName("VALOR_DESCONTO"), e.Desconto);
    definir(*d.FieldByName("TAXA_COBRANCA"), taxa);
    definir(*d.FieldByName("VALOR_COMISSAO"), e.Comissao);
    Currency r = e.Total;
    // The limit is shared by the titles in the order they are added. With 150 to use and titles
    // worth 100 and 80, the first takes 100 and leaves 50, and the second is renegotiated for 50
    // and leaves nothing.
    if (FUsarLimite) {
        if (r > FLimite) r = FLimite;
        FLimite = FLimite - r;
    }
    // Both fields get the same amount, which marks the value as calculated. They part when the
    // user types another one, and from then on ajustarRenegociado leaves it alone.
    definir(*d.FieldByName("VALOR_RENEGOCIADO"), r);
    definir(*d.FieldByName("VALOR_ORIG"), r);
    // Later changes of a charge adjust from the valued amounts.
    FMultaAnterior = e.Multa;
    FJurosAnterior = e.Juros;
    FDescontoAnterior = e.Desconto;
}

// Adding a title that is already in the list does nothing. If valuing or posting fails, the
// unfinished row is cancelled before the error goes on, so no half-filled title is left in the
// grid.
void TDMRenegociacaoReceber::AdicionarTitulo(const std::string& NumDoc) {
    if (!emEdicao()) return;
    if (TabelaDetalhe.Locate("NUMDOC_RECEBER", rtl::Variant(NumDoc))) return;
    TabelaDetalhe.Append();
    try {
        TabelaDetalhe.FieldByName("NUMDOC_RECEBER")->SetAsString(NumDoc);
        TabelaDetalhe.Post();
    } catch (...) {
        TabelaDetalhe.Cancel();
        throw;
    }
}

void TDMRenegociacaoReceber::AdicionarTitulos(int Venda, bool MostrarPerdidas, Currency Limite,
                                              TDateTime EmissaoInicial, TDateTime EmissaoFinal,
                                              TDateTime VencimentoInicial, TDateTime VencimentoFinal) {
    if (!emEdicao()) return;
    db::TField& devedor = *TabelaPrincipal.FieldByName("PESSOA");
    // The debtor is checked up front because 0 would switch off the client condition in the query
    // below and bring in titles of other people.
    if (devedor.IsNull() || devedor.AsInteger() == 0)
        throw rtl::Exception(rtl::Format("Valor do campo '%s' não pode ser nulo", {devedor.DisplayLabel()}));
    bool existe = false;
    ConsultarLinhas(
        "select CODIGO from PESSOAS where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(devedor.AsInteger()); },
        [&](db::TIBSQL&) { existe = true; }, FBancoDados);
    if (!existe)
        throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {devedor.DisplayLabel(), devedor.AsString()}));
    SetLimite(Limite);
    // A limit of zero or less means no limit, and it also switches off one left from an earlier
    // call.
    SetUsarLimite(Limite > Currency());
    std::vector<std::string> titulos;
    // A null bound falls back on the row's own date, so that side of the range matches whatever it
    // is. Titles without a date pass regardless of the bounds. Sorting by due date lets the oldest
    // titles use the limit first.
    ConsultarLinhas(
        "select RC.NUMDOC\n"
        "from RECEBER RC\n"
        "where (RC.CLIENTE = :DEVEDOR or :DEVEDOR = 0)\n"
        "and (RC.DATAVENCTO is null or RC.DATAVENCTO between coalesce(:VENCIMENTO_INICIAL, RC.DATAVENCTO) and "
        "coalesce(:VENCIMENTO_FINAL, RC.DATAVENCTO))\n"
        "and (RC.DATAEMISSAO is null or RC.DATAEMISSAO between coalesce(:EMISSAO_INICIAL, RC.DATAEMISSAO) and "
        "coalesce(:EMISSAO_FINAL, RC.DATAEMISSAO))\n"
        "and (RC.NUMFATURA = :NUMERO or :NUMERO = 0)\n"
        "and (RC.SITUACAO <> 1)\n"
        "and (:MOSTRAR_PERDIDAS = 1 or RC.SITUACAO <> 4)\n"
        "and (RC.VALOR_DEVIDO > 0)\n"
        "order by RC.DATAVENCTO, RC.NUMDOC",
        [&](db::TIBSQL& q) {
            q.ParamByName("DEVEDOR")->SetAsInteger(devedor.AsInteger());
            auto data = [&](const char* p, TDateTime v) {
                if (v > 0) q.ParamByName(p)->SetAsDate(v);
                else q.ParamByName(p)->Clear();
            };
            data("VENCIMENTO_INICIAL", VencimentoInicial);
            data("VENCIMENTO_FINAL", VencimentoFinal);
            data("EMISSAO_INICIAL", EmissaoInicial);
            data("EMISSAO_FINAL", EmissaoFinal);
            q.ParamByName("NUMERO")->SetAsInteger(Venda);
            q.ParamByName("MOSTRAR_PERDIDAS")->SetAsInteger(MostrarPerdidas ? 1 : 0);
        },
        [&](db::TIBSQL& q) { titulos.push_back(q.Fields(0)->AsString()); }, FBancoDados);
    if (titulos.empty()) throw rtl::Exception("Nenhum registro selecionado");
    // The numbers were gathered before any row is added, so the reading is over when valuing
    // starts. The loop ends once the limit is spent; the remaining titles would come in at zero.
    for (const std::string& numdoc : titulos) {
        if (FUsarLimite && FLimite <= Currency()) break;
        AdicionarTitulo(numdoc);
    }
}

// Sums the rows afresh and replaces the running total, which AfterPost and BeforeDelete keep only
// by differences. Walking the rows moves the cursor, so the user's row is restored through a
// bookmark.
void TDMRenegociacaoReceber::RecalcularValorTotal() {
    if (!emEdicao()) return;
    Currency soma;
    TabelaDetalhe.DisableControls();
    const db::TBookmark atual = TabelaDetalhe.GetBookmark();
    for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next())
        soma = soma + valorRN(TabelaDetalhe, "VALOR_RENEGOCIADO");
    if (atual && TabelaDetalhe.BookmarkValid(atual)) TabelaDetalhe.GotoBookmark(atual);
    TabelaDetalhe.EnableControls();
    definir(*TabelaPrincipal.FieldByName("VALOR_TOTAL"), soma);
}

// What each title row closes of its title: the renegotiated value less the
// charges it carries and plus the discount it grants (the database stops it
// at what the title owed).
static Currency QuitacaoTitulo(Currency Renegociado, Currency Multa, Currency Juros, Currency Desconto, Currency Taxa,
                               Currency Comissao, bool ComissaoCobrada) {
    // A renegotiated value of 110 with a fine of 2, interest of 5 and a fee of 3 closes 100 of the
    // title. With a value of 6 and the same charges the result would be -4 and is held at zero.
    Currency q = Renegociado - Multa - Juros + Desconto - Taxa;
    // Commission comes off only when the client pays it, matching the switch that was passed to
    // CalcularEncargos for the title's value.
    if (ComissaoCobrada) q = q - Comissao;
    return q < Currency() ? Currency() : q;
}

void TDMRenegociacaoReceber::CalcularQuitacaoTitulos() {
    db::TDataSet& d = TabelaDetalhe;
    const db::TBookmark atual = d.GetBookmark();
    d.DisableControls();
    for (d.First(); !d.Eof(); d.Next()) {
        const Currency q = QuitacaoTitulo(valorRN(d, "VALOR_RENEGOCIADO"), valorRN(d, "VALOR_MULTA"),
                                          valorRN(d, "VALOR_JUROS"), valorRN(d, "VALOR_DESCONTO"),
                                          valorRN(d, "TAXA_COBRANCA"), valorRN(d, "VALOR_COMISSAO"),
                                          FCobrarComissaoCliente);
        // Rows whose amount is already right are not edited, so they are not marked as changed for
        // the save. The null test is needed because a null reads as zero and would look equal to a
        // true zero.
        if (!d.FieldByName("VALOR_QUITADO")->IsNull() && valorRN(d, "VALOR_QUITADO") == q) continue;
        d.Edit();
        d.FieldByName("VALOR_QUITADO")->SetAsCurrency(q);
        // Posting runs TabelaDetalheAfterPost, which changes nothing in the total: the
        // renegotiated value was remembered on arriving at the row and has not moved since.
        d.Post();
    }
    if (atual && d.BookmarkValid(atual)) d.GotoBookmark(atual);
    d.EnableControls();
}

// ---- Instalments -------------------------------------------------------------------------

void TDMRenegociacaoReceber::GerarParcelas(int FormaPagamento, int Quantidade, const std::string& CentroCusto,
                                           const std::string& Grupo, const std::string& Receita, int Intervalo,
                                           TDateTime PrimeiroVencimento) {
    // Existing instalments are overwritten by number, missing ones appended and surplus ones
    // deleted. Keeping the numbers lets the save find the receivables, and their receipts, that
    // belong to them.
    if (!emEdicao()) return;
    if (Quantidade < 1) throw rtl::Exception("Quantidade de parcelas inválida");
    db::TIBDataSet& p = dstParcelamento;
    if (db::InEditModes(p.State())) p.Post();
    const Currency total = valorRN(TabelaPrincipal, "VALOR_TOTAL");
    // Cutting to cents, not rounding, keeps the parts from exceeding the total: 100 in 3 gives
    // 33.33 each, and the 0.01 left over is added to the first instalment below, making it 33.34.
    const Currency parcela = rtl::TruncCurr(total / static_cast<int64_t>(Quantidade), 2);
    Currency resta = total;
    // Every instalment takes the same method: it is looked up once.
    FFormaGerada = std::make_unique<TFormaGerada>();
    // The destructor drops the remembered method on each way out of the method, exceptions
    // included. Left in place, it would go on answering later edits from memory.
    struct TFimGeracao {
        std::unique_ptr<TFormaGerada>& forma;
        ~TFimGeracao() { forma.reset(); }
    } fimGeracao{FFormaGerada};
    p.DisableControls();
    try {
        for (int i = 1; i <= Quantidade; ++i) {
            if (p.Locate("PARCELA", rtl::Variant(i))) {
                p.Edit();
            } else {
                p.Append();
                // Replaces the number that OnNewRecord has just taken from the counter, which may
                // lie beyond the one wanted here.
                p.FieldByName("PARCELA")->SetAsInteger(i);
            }
            p.FieldByName("NUMERO")->SetAsInteger(numero());
            p.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(FormaPagamento);
            p.FieldByName("PESSOA")->SetAsVariant(TabelaPrincipal.FieldByName("PESSOA")->Value());
            // The first instalment falls on PrimeiroVencimento itself: with an interval of 30, the
            // third is due 60 days later.
            p.FieldByName("VENCIMENTO")->SetAsDateTime(PrimeiroVencimento + static_cast<int64_t>(Intervalo) * (i - 1));
            const Currency valor = std::min(parcela, resta);
            p.FieldByName("VALOR")->SetAsCurrency(valor);
            p.FieldByName("RECEITA")->SetAsString(Receita);
            p.FieldByName("GRUPO")->SetAsString(Grupo);
            if (CentroCusto.empty()) p.FieldByName("CENTRO_CUSTO")->Clear();
            else p.FieldByName("CENTRO_CUSTO")->SetAsString(CentroCusto);
            p.Post();
            resta = resta - valor;
        }
        if (!resta.IsZero() && p.Locate("PARCELA", rtl::Variant(1))) {
            p.Edit();
            p.FieldByName("VALOR")->SetAsCurrency(valorRN(p, "VALOR") + resta);
            p.Post();
        }
        // AfterPost can only raise the counter, so going from 10 instalments to 4 needs this to
        // make the next new one number 5.
        FUltimaParcela = Quantidade;
        // The instalments beyond the count go, each asking about its receipts.
        for (p.First(); !p.Eof();) {
            // After a deletion the cursor already stands on the following row; calling Next as
            // well would skip one.
            if (p.FieldByName("PARCELA")->AsInteger() > Quantidade) p.Delete();
            else p.Next();
        }
    } catch (const rtl::EAbort&) {
        // The user kept an instalment that has receipts. The surplus rows not yet deleted stay,
        // the counter goes back to the highest one present, and ConferirParcelamento will stop the
        // save as long as the sums differ.
        FUltimaParcela = GetUltimoValor(p, "PARCELA");
    } catch (...) {
        if (db::InEditModes(p.State())) p.Cancel();
        p.EnableControls();
        throw;
    }
    p.EnableControls();
}

// The comparison is exact: one cent of difference stops the save. Because an instalment still
// being edited is posted first, its new value takes part in the sum.
void TDMRenegociacaoReceber::ConferirParcelamento() {
    Currency soma;
    db::TIBDataSet& p = dstParcelamento;
    if (p.Active()) {
        if (db::InEditModes(p.State())) p.Post();
        for (p.First(); !p.Eof(); p.Next()) soma = soma + valorRN(p, "VALOR");
    }
    const Currency total = valorRN(TabelaPrincipal, "VALOR_TOTAL");
    if (soma != total)
        throw rtl::Exception(rtl::Format(
            "Valor total do parcelamento é diferente do valor total renegociado\r\rValor das parcelas: %s\rValor "
            "renegociado: %s",
            {rtl::FormatFloat(",0.00##", soma.ToDouble()), rtl::FormatFloat(",0.00##", total.ToDouble())}));
}

// Builds the receivables from the instalments and spreads money already received over them again.
// An existing receivable is found by its document number and changed, otherwise one is appended.
// Everything stays in the cached data sets. The result is the received amount that found no place.
Currency TDMRenegociacaoReceber::AtualizarContasAReceber() {
    log('i', "AtualizarContasAReceber", "Iniciando geração");
    const int n = numero();
    for (db::TIBDataSet* ds : {&TBReceber, &TBRecebim}) {
        if (ds->Active()) ds->Close();
        if (!ds->Database()) ds->SetDatabase(FBancoDados);
        ds->ParamByName("NUMERO")->SetAsInteger(n);
        ds->Open();
    }
    struct TParcela {
        int Parcela = 0, Forma = 0, Pessoa = 0;
        TDateTime Vencimento = 0;
        Currency Valor;
        std::string Receita, Grupo, CentroCusto;
    };
    // A plain copy of the instalments frees the loop below from the cursor of the data set and
    // allows sorting them. The order matters, as money cut from one instalment can only move to
    // those handled after it.
    std::vector<TParcela> parcelas;
    db::TIBDataSet& p = dstParcelamento;
    for (p.First(); !p.Eof(); p.Next()) {
        TParcela x;
        x.Parcela = p.FieldByName("PARCELA")->AsInteger();
        x.Forma = p.FieldByName("FORMA_PAGAMENTO")->AsInteger();
        x.Pessoa = p.FieldByName("PESSOA")->AsInteger();
        x.Vencimento = p.FieldByName("VENCIMENTO")->AsDateTime();
        x.Valor = valorRN(p, "VALOR");
        x.Receita = p.FieldByName("RECEITA")->AsString();
        x.Grupo = p.FieldByName("GRUPO")->AsString();
        x.CentroCusto = p.FieldByName("CENTRO_CUSTO")->AsString();
        parcelas.push_back(std::move(x));
    }
    std::sort(parcelas.begin(), parcelas.end(), [](const TParcela& a, const TParcela& b) { return a.Parcela < b.Parcela; });
    const int quantidade = static_cast<int>(parcelas.size());
    const TDateTime data = TabelaPrincipal.FieldByName("DATA")->AsDateTime();

    // The receipts of each receivable, in NUMREC order, as bookmarks.
    std::vector<std::pair<std::string, db::TBookmark>> recebimentos;
    // Bookmarks let the loop jump to the receipts of a document without searching. They are
    // gathered in query order, which the cutting below depends on.
    for (TBRecebim.First(); !TBRecebim.Eof(); TBRecebim.Next())
        recebimentos.emplace_back(TBRecebim.FieldByName("NUMDOC")->AsString(), TBRecebim.GetBookmark());

    std::vector<TExcedente> excedentes;
    struct TTermos {
        int Pessoa = 0;
        Currency Valor;
        double TaxaJuros = 0;
        Currency TaxaMulta;
        int Carencia = 0;
    };
    std::vector<TTermos> encargos;
    FAuditoria.clear();
    for (const TParcela& x : parcelas) {
        const std::string numdoc = numeroParcelaRN(n, x.Parcela);
        log('i', "AtualizarContasAReceber", "Gerando conta a receber [" + numdoc + "]");
        db::TIBDataSet& r = TBReceber;
        const bool novo = !r.Locate("NUMDOC", rtl::Variant(numdoc));
        if (novo) {
            // The payer's late-payment terms for the amount (a receivable
            // already written keeps its own); alike instalments ask once.
            auto termos = std::find_if(encargos.begin(), encargos.end(), [&](const TTermos& e) {
                return e.Pessoa == x.Pessoa && e.Valor == x.Valor;
            });
            if (termos == encargos.end()) {
                TTermos e;
                e.Pessoa = x.Pessoa;
                e.Valor = x.Valor;
                EncargosAtrasoCliente(x.Pessoa, x.Valor, e.TaxaJuros, e.TaxaMulta, e.Carencia, FBancoDados);
                termos = encargos.insert(encargos.end(), e);
            }
            const double taxaJuros = termos->TaxaJuros;
            const Currency taxaMulta = termos->TaxaMulta;
            const int carencia = termos->Carencia;
            r.Append();
            r.FieldByName("NUMDOC")->SetAsString(numdoc);
            // A new receivable starts with zero in these amounts instead of null. Only VALOR is
            // set again further down.
            for (const char* c : {"JUROS", "DESCONTO", "VALORREC", "TAXA_COBRANCA", "VALOR_COMISSAO", "VALOR",
                                  "VALOR_RENEGOCIADO", "TAXA_COBRANCA_ATUAL"})
                r.FieldByName(c)->SetAsCurrency(Currency());
            r.FieldByName("SITUACAO")->SetAsInteger(0);
            r.FieldByName("TAXAJUROS")->SetAsFloat(taxaJuros);
            r.FieldByName("TAXAMULTA")->SetAsFloat(taxaMulta.ToDouble());
            r.FieldByName("CARENCIA")->SetAsInteger(carencia);
            r.FieldByName("PERC_COMISSAO_ATUAL")->SetAsFloat(0);
        } else {
            r.Edit();
        }
        r.FieldByName("DATAEMISSAO")->SetAsDateTime(data);
        r.FieldByName("DATALANCTO")->SetAsDateTime(data);
        r.FieldByName("CLIENTE")->SetAsInteger(x.Pessoa);
        r.FieldByName("DATAVENCTO")->SetAsDateTime(x.Vencimento);
        r.FieldByName("HISTORICO")->SetAsString(
            rtl::Copy(rtl::Format("RENEGOCIAÇÃO Nº  %5.5d, PARC. %d/%d", {n, x.Parcela, quantidade}), 1, 40));
        r.FieldByName("RECEITA")->SetAsString(x.Receita);
        r.FieldByName("GRUPO")->SetAsString(x.Grupo);
        // Cleared first so that an instalment without a centre leaves null and not an empty text,
        // also when the receivable had a centre before.
        r.FieldByName("CENTRO_CUSTO")->Clear();
        if (!x.CentroCusto.empty()) r.FieldByName("CENTRO_CUSTO")->SetAsString(x.CentroCusto);
        r.FieldByName("VALOR")->SetAsCurrency(x.Valor);
        r.FieldByName("PROMOCIONAL")->SetAsCurrency(Currency());
        r.FieldByName("RENEGOCIACAO_NUMERO")->SetAsInteger(n);
        r.FieldByName("RENEGOCIACAO_PARCELA")->SetAsInteger(x.Parcela);
        r.FieldByName("EXCLUIR")->SetAsString("N");
        r.FieldByName("FORMAPAGTO")->SetAsInteger(x.Forma);

        const Currency devido = devidoSemRecebido(r);
        Currency recebido = valorRN(r, "VALORREC");
        if (recebido > devido) {
            // Received more than it is now worth: the receipts past the
            // amount are cut, the excess kept to move on.
            Currency soma;
            for (const auto& [doc, marca] : recebimentos) {
                if (doc != numdoc) continue;
                TBRecebim.GotoBookmark(marca);
                const Currency v = valorRN(TBRecebim, "VALORREC");
                const Currency antes = soma;
                soma = soma + v;
                if (soma <= devido) continue;
                // The receipt that crosses the amount is cut in part, those after it in full. With
                // 100 due and receipts of 60, 70 and 20, the 60 stays, the 70 becomes 40 with 30
                // set aside, and the 20 becomes 0 with 20 set aside.
                const Currency excesso = antes >= devido ? v : soma - devido;
                excedentes.push_back({TBRecebim.FieldByName("DATAREC")->AsDateTime(), excesso,
                                      TBRecebim.FieldByName("CONTA")->AsInteger(),
                                      TBRecebim.FieldByName("FORMA_PAGAMENTO")->AsInteger()});
                TBRecebim.Edit();
                TBRecebim.FieldByName("VALORREC")->SetAsCurrency(v - excesso);
                TBRecebim.Post();
            }
            // Brings the row in memory to what its receipts now add up to, at most the amount due.
            recebido = std::min(soma, devido);
            r.FieldByName("VALORREC")->SetAsCurrency(recebido);
        } else if (recebido < valorRN(r, "VALOR") && !excedentes.empty()) {
            Currency podeReceber = devido - recebido;
            int maior = 0;
            for (const auto& [doc, marca] : recebimentos) {
                if (doc != numdoc) continue;
                TBRecebim.GotoBookmark(marca);
                // NUMREC is part of the receipt's key, so the receipts moved here must go on from
                // the highest number of this document.
                maior = std::max(maior, TBRecebim.FieldByName("NUMREC")->AsInteger());
            }
            Currency somado;
            for (TExcedente& e : excedentes) {
                if (podeReceber <= Currency()) break;
                if (e.Valor <= Currency()) continue;
                // Takes no more than the instalment can hold. With 50 set aside and room for 30, a
                // receipt of 30 is added and 20 waits for the next instalment.
                const Currency v = std::min(e.Valor, podeReceber);
                TBRecebim.Append();
                TBRecebim.FieldByName("NUMDOC")->SetAsString(numdoc);
                TBRecebim.FieldByName("NUMREC")->SetAsInteger(++maior);
                TBRecebim.FieldByName("DATAREC")->SetAsDateTime(e.Data);
                for (const char* c : {"JUROREC", "DESCONTO", "TAXA_COBRANCA", "VALOR_COMISSAO"})
                    TBRecebim.FieldByName(c)->SetAsCurrency(Currency());
                TBRecebim.FieldByName("VALORREC")->SetAsCurrency(v);
                // The moved receipt is recorded under the current user, while day, account and
                // method come from the receipt it was cut from.
                TBRecebim.FieldByName("RESPONSAVEL")->SetAsInteger(Usuario.Codigo);
                TBRecebim.FieldByName("CONTA")->SetAsInteger(e.Conta);
                TBRecebim.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(e.Forma);
                TBRecebim.Post();
                recebimentos.emplace_back(numdoc, TBRecebim.GetBookmark());
                e.Valor = e.Valor - v;
                podeReceber = podeReceber - v;
                somado = somado + v;
            }
            r.FieldByName("VALORREC")->SetAsCurrency(recebido + somado);
        }
        r.Post();
        // The log lines are not written here: AntesConfirmar writes them later inside the saving
        // transaction, with 'I' for a new receivable and 'A' for a changed one.
        FAuditoria.push_back({novo ? 'I' : 'A', numdoc});
    }
    // What is left after the last instalment could not be placed anywhere, and the user is told
    // the amount. If the total falls from 300 to 200 with 250 received, 50 is reported.
    Currency sobra;
    for (const TExcedente& e : excedentes) sobra = sobra + e.Valor;
    if (sobra > Currency())
        ui::MessageDlg(rtl::Format("Os recebimentos referentes a esta renegociação eram superiores ao valor atual. "
                                   "R$ %f em recebimentos foram excluídos.",
                                   {sobra.ToDouble()}),
                       ui::mtWarning, ui::mbOK);
    log('i', "AtualizarContasAReceber", rtl::Format("Geração finalizada [%d registros gravados]", {quantidade}));
    return sobra;
}

// ---- Saving and deleting -----------------------------------------------------------------

void TDMRenegociacaoReceber::AntesGravar(bool& Cancelar) {
    TDMCadastro1xNQUARV::AntesGravar(Cancelar);
    if (Cancelar || !emEdicao()) return;
    // Rows still being edited are posted first, since the steps below read the data sets. After
    // that the order is fixed: the total must be fresh before the instalments are compared with
    // it, and the receivables are built only from instalments that passed.
    if (db::InEditModes(TabelaDetalhe.State())) TabelaDetalhe.Post();
    if (db::InEditModes(dstParcelamento.State())) dstParcelamento.Post();
    RecalcularValorTotal();
    ConferirParcelamento();
    CalcularQuitacaoTitulos();
    TabelaPrincipal.FieldByName("QTD_PARCELAS")->SetAsInteger(dstParcelamento.RecordCount());
    // The surplus amount it returns is not needed here, as the method has already shown it to the
    // user.
    AtualizarContasAReceber();
}

void TDMRenegociacaoReceber::AntesConfirmar() {
    TDMCadastro1xNQUARV::AntesConfirmar();
    const std::string justificativa = rtl::Format("Renegociação nº %d", {numero()});
    // Written through TRLocal, so the log entries are committed together with the receivables they
    // describe. The list is emptied afterwards so that the next save does not repeat them.
    for (const auto& [tipo, numdoc] : FAuditoria)
        GravarLogTabela(tipo, "RECEBER", rtl::Variant(numdoc), justificativa, &TRLocal);
    FAuditoria.clear();
    // Every instalment has its receivable before anything is committed.
    db::TIBSQL q(FBancoDados, &TRLocal);
    q.SQL().SetText(
        "select rrp.NUMERO from RENEGOCIACAO_RECEBER_PARCELA rrp\n"
        "where rrp.NUMERO = :NUMERO\n"
        "and not exists (\n"
        "  select NUMDOC from RECEBER r\n"
        "  where r.RENEGOCIACAO_NUMERO = rrp.NUMERO\n"
        "  and r.RENEGOCIACAO_PARCELA = rrp.PARCELA\n"
        ")");
    q.ParamByName("NUMERO")->SetAsInteger(numero());
    q.ExecQuery();
    const bool divergente = !q.Eof();
    q.Close();
    if (!divergente) return;
    // Logging is tried first, but a failure to write the log must not hide the exception below,
    // which is what keeps the incomplete renegotiation from being committed.
    try {
        quarv::GravarLog(rtl::Format("[%s] %s.%s [%s:%s] [%s, %s]: Divergência encontrada na geração de contas a receber em "
                              "renegociação",
                              {std::string("E"), std::string(ClasseRN), std::string("AposGravacao"),
                               GetNomeBaseSelecionada(), std::to_string(numero()), Usuario.Nome, NomeComputador()}));
    } catch (const rtl::EInOutError&) {
    }
    throw rtl::Exception(
        "Ocorreu um erro no processamento da renegociação. Por favor, contate o administrador do sistema.");
}

bool TDMRenegociacaoReceber::Excluir() {
    if (TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty()) {
        bool recebida = false;
        // One receipt on any of its receivables is enough to refuse the deletion, so the query
        // stops at the first row. The deletion itself is left to the base class.
        ConsultarLinhas(
            "select first 1 RB.NUMDOC from RECEBIMENTOS RB inner join RECEBER RC on (RC.NUMDOC = RB.NUMDOC)\n"
            "where RC.RENEGOCIACAO_NUMERO = :NUMERO",
            [&](db::TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(numero()); },
            [&](db::TIBSQL&) { recebida = true; }, FBancoDados);
        if (recebida)
            throw rtl::Exception("Renegociação com recebimentos lançados não pode ser excluída. Exclua os "
                                 "recebimentos antes.");
    }
    log('i', "Excluir", "Iniciando exclusão de renegociação");
    const bool excluida = TDMCadastro1xNQUARV::Excluir();
    if (excluida) log('i', "Excluir", "Renegociação excluída com sucesso");
    return excluida;
}

// ---- Panel defaults and helpers ----------------------------------------------------------

int TDMRenegociacaoReceber::FormaPagamentoPadrao() {
    int forma = 0;
    db::TField& devedor = *TabelaPrincipal.FieldByName("PESSOA");
    // The client's own method wins, provided it exists and has TIPO 1. Otherwise the general
    // parameter decides, and 0 means that there is no default at all.
    if (!devedor.IsNull())
        ConsultarLinhas(
            "select c.PADFORMAPAG\n"
            "from CLIENTES c\n"
            "inner join FORMA_PAGAMENTO fp on (fp.CODIGO = c.PADFORMAPAG)\n"
            "where c.CODIGO = :CODIGO\n"
            "and fp.TIPO = :TIPO_FP",
            [&](db::TIBSQL& q) {
                q.ParamByName("CODIGO")->SetAsInteger(devedor.AsInteger());
                q.ParamByName("TIPO_FP")->SetAsInteger(1);
            },
            [&](db::TIBSQL& q) { forma = q.Fields(0)->AsInteger(); }, FBancoDados);
    if (forma > 0) return forma;
    std::unique_ptr<TParametros> temporario;
    TParametros* p = ParametrosDoModulo(*this, temporario);
    return p ? p->GetFormaPagamentoPrazoPadrao() : 0;
}

namespace {
int inteiroConfiguracaoRN(const char* chave, db::TIBDatabase* bd) {
    std::string v;
    LerConfiguracao(chave, "30", false, v, bd);
    try {
        // A setting of "45" gives 45, and "45 dias" also gives 45, because the conversion stops at
        // the first character that is no digit. Text without a leading number, or a number too
        // large, raises and ends as 0.
        return std::stoi(rtl::Trim(v));
    } catch (const std::exception&) {
        return 0;
    }
}
std::string textoConfiguracaoRN(const char* chave, const char* padrao, db::TIBDatabase* bd) {
    std::string v;
    LerConfiguracao(chave, padrao, false, v, bd);
    return v;
}
}  // namespace

TDateTime TDMRenegociacaoReceber::PrimeiroVencimento() {
    db::TField& data = *TabelaPrincipal.FieldByName("DATA");
    const TDateTime base = data.IsNull() ? DiaLojaPadrao(FBancoDados) : data.AsDateTime();
    // Counted from the renegotiation's own date when there is one: a date of March 1 with the
    // fallback of 30 days gives March 31.
    return base + inteiroConfiguracaoRN("receber.renegociacao.dias_vencimento", FBancoDados);
}
int TDMRenegociacaoReceber::DiasIntervalo() {
    return inteiroConfiguracaoRN("receber.renegociacao.dias_intervalo", FBancoDados);
}
std::string TDMRenegociacaoReceber::ReceitaPadrao() {
    return textoConfiguracaoRN("receber.renegociacao.receita_padrao", "RENEGOCIAÇÃO", FBancoDados);
}
std::string TDMRenegociacaoReceber::GrupoPadrao() {
    return textoConfiguracaoRN("receber.renegociacao.grupo_padrao", "", FBancoDados);
}
std::string TDMRenegociacaoReceber::CentroCustoPadrao() {
    return textoConfiguracaoRN("receber.renegociacao.ccusto_padrao", "", FBancoDados);
}

ui::TColor TDMRenegociacaoReceber::CorTitulo() {
    db::TDataSet& d = TabelaDetalhe;
    if (!d.Active() || d.IsEmpty() || d.FieldByName("DATAVENCTO")->IsNull()) return ui::clWindowText;
    const TDateTime data = TabelaPrincipal.FieldByName("DATA")->IsNull()
                               ? DiaLojaPadrao(FBancoDados)
                               : TabelaPrincipal.FieldByName("DATA")->AsDateTime();
    const TDateTime vencimento = d.FieldByName("DATAVENCTO")->AsDateTime();
    // The last day of grace still counts as within it: due on the 10th with 5 days of grace, a
    // title turns red on the 16th. This test comes before the promotional one, so a title past its
    // grace is red even if it has a discount.
    if (data > vencimento + d.FieldByName("CARENCIA")->AsInteger()) return ui::clRed;
    if (valorRN(d, "PROMOCIONAL") > Currency()) return ui::clPurple;
    if (data <= vencimento) return ui::clGreen;
    return ui::clOlive;
}

void TDMRenegociacaoReceber::ImprimirDuplicatasRenegociacao() {
    // Printing works from the number of a record that is not being edited, so nothing happens
    // while changes are still open.
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty() || emEdicao()) return;
    const TImpressoesReceber& impressoes = ImpressoesReceber();
    if (!impressoes.DuplicatasRenegociacao) ServicoIndisponivel("Duplicata");
    rtl::TIniFile usuario(ArquivoIniUsuario());
    rtl::TIniFile comum(ArquivoIniComum());
    impressoes.DuplicatasRenegociacao(
        usuario.ReadInteger("Duplicata", "TipoImpressao", comum.ReadInteger("Duplicata", "TipoImpressao", 0)),
        usuario.ReadString("Duplicata", "Layout", comum.ReadString("Duplicata", "Layout", "")), numero(), FBancoDados);
}

// Assigning PESSOA runs its validation, which also brings in the name. The search module belongs
// to this method and is released on both ways out, after an error as well as after a cancelled
// search.
void TDMRenegociacaoReceber::PesquisarDevedor() {
    if (!PodeAlterarDevedor()) return;
    auto* pessoas = ui::New<TDMClientes>(nullptr, FBancoDados, true);
    try {
        if (pessoas->Pesquisar() && ModuloTemRegistro(pessoas))
            TabelaPrincipal.FieldByName("PESSOA")->SetAsVariant(
                pessoas->TabelaPrincipal.FieldByName("CODIGO")->AsVariant());
    } catch (...) {
        ui::Free(pessoas);
        throw;
    }
    ui::Free(pessoas);
}

// The debtor is fixed once there are titles or instalments, because the titles were chosen for
// that person and the instalments carry a copy of the code.
bool TDMRenegociacaoReceber::PodeAlterarDevedor() {
    return emEdicao() && (!TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty()) &&
           (!dstParcelamento.Active() || dstParcelamento.IsEmpty());
}

std::vector<std::string> TDMRenegociacaoReceber::ValoresDistintos(const std::string& Campo,
                                                                  const std::string& Tabela) {
    // Only the pick lists of the instalment grid: a name from elsewhere is
    // never put into the statement.
    static const std::array<std::pair<const char*, const char*>, 2> permitidos = {
        {{"DESPESA", "DESPESA"}, {"GRUPO", "GRUPO"}}};
    // Column and table must match as a pair, regardless of case. Names cannot be passed as query
    // parameters, so they become part of the statement; after this test their uppercase form
    // equals one of the constants above.
    const bool permitido = std::any_of(permitidos.begin(), permitidos.end(), [&](const auto& p) {
        return rtl::UpperCase(Campo) == p.first && rtl::UpperCase(Tabela) == p.second;
    });
    if (!permitido) throw rtl::Exception(rtl::Format("Coluna '%s' de '%s' não permitida", {Campo, Tabela}));
    std::vector<std::string> valores;
    ConsultarLinhas(
        rtl::Format("select distinct %s from %s", {rtl::UpperCase(Campo), rtl::UpperCase(Tabela)}),
        [](db::TIBSQL&) {}, [&](db::TIBSQL& q) { valores.push_back(q.Fields(0)->AsString()); }, FBancoDados);
    return valores;
}

}  // namespace quarv
