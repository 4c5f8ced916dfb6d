/*
 * Collects open receivable titles in an in-memory list, values them for the settlement date and
 * writes their receipts in one transaction. Setting NUMDOC on a row validates the number and runs
 * calcularTitulo, which fills the rest. Later changes to charges, date or rates are compared with
 * the last accepted value and may need authorisation. Executar deals with the PIX charge, then
 * locks, checks again and writes the titles; FLancados keeps what was written for the printed
 * receipts and for asking the server after an unanswered commit. Agendar uses the same list to set
 * a collection date.
 */
#include "business/finance/QuitacaoReceberDados.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <unordered_set>

#include "common/EncargosReceber.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "business/finance/AutorizacaoFinanceiro.h"
#include "business/finance/ImpressaoRecibo.h"
#include "common/ContasIntegracao.h"
#include "business/finance/ReceberDados.h"
#include "framework/AbrirCadastro.h"
#include "framework/Bloqueios.h"
#include "framework/CadastrosBasicos.h"
#include "framework/Interfaces.h"
#include "framework/InterfacesFinanceiro.h"
#include "framework/InterfacesVendas.h"
#include "payments/pix/IntegracaoPIXDados.h"
#include "payments/pix/JanelaCobrancaPIX.h"
#include "framework/PaginaTexto.h"
#include "framework/TentativasConflito.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBCustomDataSet.h"
#include "platform/db/IBError.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

using db::TFieldType;
using rtl::Currency;
using rtl::TDateTime;

namespace {

// A failure of a title's own update, told as it is.
class EQuitacaoTitulo : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// Who holds a title this settlement could not take, in the user's words.
std::string TituloEmUso(const db::EIBError& Erro, db::TIBDatabase* BancoDados) {
    // Executar comes here once a write conflict has reached it as an error. The holder decides the
    // advice: another settlement should end in moments, while an open edit lasts until that user
    // saves or gives up. The name of who settles is added when QuemQuita finds one.
    switch (DonoDoBloqueio(Erro, BancoDados)) {
        case TDonoBloqueio::Quitacao: {
            const std::string quem = QuemQuita(Erro, BancoDados);
            return "O documento está sendo quitado por outra estação. Tente novamente em instantes." +
                   (quem.empty() ? std::string() : "\r" + quem);
        }
        case TDonoBloqueio::Edicao:
            return "O documento está em edição em outra estação. Tente novamente quando ela gravar ou desistir da "
                   "edição.\r" +
                   DescreverBloqueio(Erro, BancoDados);
        default: return "O documento estava sendo gravado por outra estação ao mesmo tempo. Tente novamente.";
    }
}

// FCampo holds the field pointers in this order and is read through the indices cValorRecebido,
// cValororig and the rest, so the names and the indices have to change together. A name moved here
// alone would make a handler read another column.
constexpr const char* kCamposRapidos[] = {"VALOR_RECEBIDO", "VALORORIG",  "VALOR_COMISSAO", "TAXA_COBRANCA", "PERC_COMISSAO",
                                          "NUMDOC",         "VALOR_MULTA", "JUROS",          "DESCONTO"};

constexpr const char* kSemPermissao = "Autorizador sem permissões suficientes";

// The rights are plain functions because autorizar takes one as a pointer: it tests the logged-in
// user with it and, failing that, hands the same test to AutorizarOperacao.
bool podeAlterarEncargos(const TUsuario& u) { return u.AlterarJurosDescRec; }
bool podeQuitarDataAnterior(const TUsuario& u) { return u.QtDataAnt; }

// A null amount counts as zero, so sums and comparisons need no test of their own for empty
// columns.
Currency moeda(const db::TField& f) { return f.IsNull() ? Currency() : f.AsCurrency(); }

// A discount, fine or interest is never negative: it would change what the
// customer pays the other way, past the authorisation its change asks.
void RecusarEncargoNegativo(const std::string& campo, Currency valor) {
    if (valor < Currency())
        throw rtl::Exception("O campo '" + ui::CampoDoRotulo(campo) + "' não aceita valor negativo (" +
                             rtl::FormatCurr(",0.00", valor) + ")");
}
// A null date becomes 0, which this code reads as no date: UltimoRecebimento returns it when there
// are no receipts, and ValidarDataQuitacao then has nothing to compare with.
TDateTime data(const db::TField& f) { return f.IsNull() ? TDateTime(0) : f.AsDateTime(); }
// The whole day of a date that carries a time: 45000.75 gives 45000.
int dia(TDateTime d) { return static_cast<int>(std::floor(d)); }

// "%2.2f" of the authorisation texts.
std::string valorTexto(Currency v) { return rtl::Format("%2.2f", {v.ToDouble()}); }

// The current row restored after walking the rows.
class TPreservarLinha {
public:
    // The bookmark is taken when there is a current row; 0 stands for none, so an empty or closed
    // dataset can be passed. Controls stay disabled for the life of the object, so the walk is not
    // drawn row by row.
    explicit TPreservarLinha(db::TDataSet& d) : d_(d), marca_(d.Active() && !d.IsEmpty() ? d.GetBookmark() : 0) {
        d_.DisableControls();
    }
    ~TPreservarLinha() {
        // A row deleted during the walk has no valid bookmark, and the dataset then stays where
        // the walk ended. The controls are enabled again in either case.
        if (marca_ && d_.BookmarkValid(marca_)) d_.GotoBookmark(marca_);
        d_.EnableControls();
    }

private:
    db::TDataSet& d_;
    db::TBookmark marca_;
};

}  // namespace

bool ExisteAgendaCobrancaHoje(db::TIBDatabase* BancoDados) {
    bool existe = false;
    // The schedule carries a time, so the day is tested as a half-open range: from its first
    // instant up to, but not including, the next day. Titles in situation 1 or 4 do not count.
    ConsultarLinhas(
        "select first 1 1 from RECEBER where AGENDA_COBRANCA >= DIA_LOJA() and AGENDA_COBRANCA < DIA_LOJA() + 1\n"
        "and SITUACAO not in (1, 4)",
        [](db::TIBSQL&) {}, [&](db::TIBSQL&) { existe = true; }, BancoDados ? BancoDados : GetBancoDados());
    return existe;
}

// True when no condition would narrow the query, which makes AdicionarTitulos ask before it loads
// everything. A limit of zero or less counts as no limit. Cobranca is not looked at, since it
// belongs to the other mode of loading.
bool TFiltroQuitacao::Vazio() const {
    return VencimentoInicial == 0 && VencimentoFinal == 0 && EmissaoInicial == 0 && EmissaoFinal == 0 &&
           Cliente == 0 && Cidade.empty() && Limite <= Currency() && Venda == 0 && Lote == 0 &&
           FormaPagamento == 0 && NumeroAutorizacao.empty();
}

// criarSelecao comes before the dates and settings because lembrarReferencias, called last, reads
// the list. Both the current and the accepted values of date and discount start equal, so the
// first real change is the first one that can ask for authorisation.
TDMQuitacaoReceber::TDMQuitacaoReceber(ui::TComponent* AOwner, db::TIBDatabase* BancoDados)
    : ui::TComponent(AOwner), FBancoDados(BancoDados ? BancoDados : GetBancoDados()) {
    SetName("DMQuitacaoReceber");
    TRLocal = NovaTransacao(FBancoDados);
    criarSelecao();
    FUsuario = Usuario.Codigo;
    FDataQuitacao = FUltimaDataAceita = DiaLojaPadrao(FBancoDados);
    TParametros p(FBancoDados);
    FConcederDesconto = FConcederDescontoAceito = p.GetConcederDescontoRecebimentoAntecipado();
    lembrarReferencias();
}

// The two queries run in TRLocal, so they are released before it is rolled back. That transaction
// only reads; rolling it back loses nothing.
TDMQuitacaoReceber::~TDMQuitacaoReceber() {
    QyREC.reset();
    QyItemCobranca.reset();
    if (TRLocal) db::RollbackQuietly(*TRLocal);
}

// Builds the list in memory and wires its events. The order of events carries the logic: a typed
// NUMDOC is validated, then calcularTitulo fills the row, and later edits of a charge, the
// received amount or the percentage go to their own handlers.
void TDMQuitacaoReceber::criarSelecao() {
    db::TClientDataSet& s = cdsSelecao;
    AdicionarCampo(s, "SIGLA_FP", TFieldType::ftString, 3, "");
    AdicionarCampo(s, "CARENCIA", TFieldType::ftInteger, 0, "Carencia");
    AdicionarCampo(s, "VALOR_PROMOCIONAL", TFieldType::ftCurrency, 0, "Valor Promocional");
    AdicionarCampo(s, "TOTAL_RECEBIDO", TFieldType::ftCurrency, 0, "Total Recebido");
    AdicionarCampo(s, "VALORORIG", TFieldType::ftCurrency, 0, "Valor Original");
    AdicionarCampo(s, "COBRADOR", TFieldType::ftInteger, 0, "");
    AdicionarCampo(s, "NUMDOC", TFieldType::ftString, 11, "Nº Docto.");
    AdicionarCampo(s, "FPV", TFieldType::ftSmallint, 0, "");
    AdicionarCampo(s, "DATA_EMISSAO", TFieldType::ftDate, 0, "Emissão");
    AdicionarCampo(s, "DATA_VENCIMENTO", TFieldType::ftDate, 0, "Vencimento");
    AdicionarCampo(s, "VALOR", TFieldType::ftCurrency, 0, "Valor");
    AdicionarCampo(s, "VALOR_DEVIDO", TFieldType::ftCurrency, 0, "Valor Devido");
    AdicionarCampo(s, "VALOR_MULTA", TFieldType::ftCurrency, 0, "Multa R$");
    AdicionarCampo(s, "JUROS", TFieldType::ftCurrency, 0, "Juros");
    AdicionarCampo(s, "DESCONTO", TFieldType::ftCurrency, 0, "Desconto");
    AdicionarCampo(s, "TAXA_COBRANCA", TFieldType::ftCurrency, 0, "Taxa Cob.");
    AdicionarCampo(s, "PERC_COMISSAO", TFieldType::ftFloat, 0, "Com. %");
    AdicionarCampo(s, "VALOR_COMISSAO", TFieldType::ftCurrency, 0, "Comissão");
    AdicionarCampo(s, "VALOR_RECEBIDO", TFieldType::ftCurrency, 0, "Valor Recebido");
    AdicionarCampo(s, "TAXA_CUSTODIA", TFieldType::ftCurrency, 0, "Custódia");
    AdicionarCampo(s, "NOME_CLIENTE", TFieldType::ftString, 120, "Cliente");
    AdicionarCampo(s, "NOME_COBRADOR", TFieldType::ftString, 120, "Cobrador");
    AdicionarCampo(s, "CPFCNPJ", TFieldType::ftString, 18, "");
    AdicionarCampo(s, "ENDERECO", TFieldType::ftString, 120, "");
    AdicionarCampo(s, "CODIGO_CLIENTE", TFieldType::ftInteger, 0, "");
    AdicionarCampo(s, "NUMERO_AUTORIZACAO", TFieldType::ftString, 20, "Nº Autorização");
    s.AutoCalcFields = false;
    s.CreateDataSet();
    for (db::TField* f : s.Fields())
        if (f->DataType() == TFieldType::ftCurrency) f->DisplayFormat = ",0.00";
    s.FieldByName("PERC_COMISSAO")->DisplayFormat = "##0.#%";
    // The pointers are taken after CreateDataSet and used by the handlers, which run for each
    // title and each keystroke's result, instead of looking the names up again.
    for (int i = 0; i < cQuantosCampos; ++i) FCampo[i] = s.FieldByName(kCamposRapidos[i]);
    // The zeros are set without OnChange. The references still belong to the previous row at this
    // point: with a fine of 5.00 there, a zero here would look like the removal of that fine and
    // ask for authorisation.
    s.OnNewRecord = [](db::TDataSet& d) {
        for (const char* c : {"VALOR_RECEBIDO", "VALORORIG", "VALOR_MULTA", "JUROS", "DESCONTO", "TAXA_COBRANCA",
                              "VALOR_COMISSAO", "TAXA_CUSTODIA"})
            AtribuirSemOnChange(*d.FieldByName(c), Currency());
        AtribuirSemOnChange(*d.FieldByName("PERC_COMISSAO"), 0.0);
    };
    s.FieldByName("NUMDOC")->OnValidate = [this](db::TField& f) { validarNumDoc(f); };
    s.FieldByName("NUMDOC")->OnChange = [this](db::TField& f) { calcularTitulo(f); };
    for (const char* c : {"VALOR_MULTA", "JUROS", "DESCONTO"}) {
        s.FieldByName(c)->OnChange = [this](db::TField& f) { alterarEncargo(f); };
        // A negative discount would charge the customer more, a negative
        // fine or interest give an unauthorised discount.
        s.FieldByName(c)->OnValidate = [](db::TField& f) { RecusarEncargoNegativo(f.DisplayLabel(), moeda(f)); };
    }
    s.FieldByName("VALOR_RECEBIDO")->OnChange = [this](db::TField& f) { alterarRecebido(f); };
    s.FieldByName("PERC_COMISSAO")->OnChange = [this](db::TField& f) { alterarPercentual(f); };
    // A posted row's charges become the accepted ones, against which the next edit is compared.
    // While a total is being spread the observers are left alone, and RatearValor tells them once
    // at the end.
    s.AfterPost = [this](db::TDataSet&) {
        lembrarReferencias();
        if (!FRateando) NotificarObservadores();
    };
    // The references describe the current row, so they are taken again whenever the cursor moves;
    // otherwise an edit would be compared with another title's charges.
    s.AfterScroll = [this](db::TDataSet&) { lembrarReferencias(); };
    s.AfterDelete = [this](db::TDataSet&) { NotificarObservadores(); };
    // The clone shares the rows but has a cursor of its own. jaLancado and soma walk it, so they
    // neither move the user's row nor fire the list's scroll event.
    cdsClone.CloneCursor(cdsSelecao, true);
}

// ---- Observers --------------------------------------------------------------------------

void TDMQuitacaoReceber::RegistrarObservador(IObservadorQuitacao* Observador) {
    // A null or an observer already in the list is ignored, so one registered twice is still told
    // once.
    if (Observador && std::find(FObservadores.begin(), FObservadores.end(), Observador) == FObservadores.end())
        FObservadores.push_back(Observador);
}

void TDMQuitacaoReceber::RemoverObservador(IObservadorQuitacao* Observador) {
    FObservadores.erase(std::remove(FObservadores.begin(), FObservadores.end(), Observador), FObservadores.end());
}

void TDMQuitacaoReceber::NotificarObservadores() {
    // The walk goes over a copy, because an observer may register or remove itself inside
    // Atualizar, which would invalidate the iterators of FObservadores. One removed during the
    // round is still called in that round.
    const std::vector<IObservadorQuitacao*> lista = FObservadores;
    for (IObservadorQuitacao* o : lista) o->Atualizar();
}

// ---- Adding titles ------------------------------------------------------------------------

std::string TDMQuitacaoReceber::GetSQLSelecao() const {
    // Each condition switches itself off by its parameter: 0 for the codes, day zero (30-DEC-1899)
    // for the dates. City and authorisation number have a separate flag, since an empty text is no
    // reliable mark in a comparison. The join with LOTE_VENDA can return a title more than once
    // when its sale is in several lots; AdicionarTitulos drops the repeats. The order by due date
    // decides which titles a limited amount reaches first.
    return "select RC.NUMDOC\n"
           "from RECEBER RC\n"
           "left join PESSOAS PE on (PE.CODIGO = RC.CLIENTE)\n"
           "left join CLIENTES CL on (CL.CODIGO = PE.CODIGO)\n"
           "left join VENDAS VD on (VD.NUMERO = RC.NUMFATURA)\n"
           "left join LOTE_VENDA LV on (LV.VENDA = VD.NUMERO)\n"
           "left join ENDERECOS EN on (EN.ID = PE.ENDERECO)\n"
           "left join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n"
           "left join PCVENDA PCV on (PCV.NUMERO = RC.NUMFATURA and PCV.PARCELA = RC.NUMPARCELA)\n"
           "where (RC.CLIENTE = :CLIENTE or :CLIENTE = 0)\n"
           "and (RC.DATAVENCTO >= :VENCIMENTO_INICIAL or :VENCIMENTO_INICIAL = cast('30-DEC-1899' as DATE))\n"
           "and (RC.DATAVENCTO <= :VENCIMENTO_FINAL or :VENCIMENTO_FINAL = cast('30-DEC-1899' as DATE))\n"
           "and (RC.DATAEMISSAO >= :EMISSAO_INICIAL or :EMISSAO_INICIAL = cast('30-DEC-1899' as DATE))\n"
           "and (RC.DATAEMISSAO <= :EMISSAO_FINAL or :EMISSAO_FINAL = cast('30-DEC-1899' as DATE))\n"
           "and not (RC.SITUACAO in (1,4))\n"
           "and (RC.VALOR_DEVIDO > 0)\n"
           "and (RC.FORMAPAGTO = :FORMAPAGTO or :FORMAPAGTO = 0)\n"
           "and (VD.NUMERO = :NUMERO or :NUMERO = 0)\n"
           "and (LV.LOTE = :LOTE or :LOTE = 0)\n"
           "and (CI.CIDADE = :CIDADE or :temCIDADE = 0)\n"
           "and (:temNUMERO_AUTORIZACAO = 0 or PCV.NUMERO_AUTORIZACAO = :NUMERO_AUTORIZACAO)\n"
           "order by RC.DATAVENCTO, RC.NUMDOC";
}

std::string TDMQuitacaoReceber::GetSQLTitulo() {
    // Situations 1 and 4 are left out, so a title settled or lost since it was listed returns no
    // row and calcularTitulo leaves its fields alone.
    return "select RC.DATAEMISSAO, RC.DATAVENCTO, RC.VALOR, RC.JUROS, RC.DESCONTO, RC.PROMOCIONAL, RC.TAXA_COBRANCA,\n"
        "RC.VALOR_COMISSAO, RC.VALORREC, RC.VALOR_RENEGOCIADO, RC.TAXAMULTA, RC.VALOR_MULTA, RC.TAXAJUROS,\n"
        "RC.CARENCIA, RC.ULTREC, RC.FORMAPAGTO, FP.SIGLA SIGLA_FP, RC.CLIENTE, PE.NOME_RAZAOSOCIAL NOME_CLIENTE,\n"
        "EN.ENDERECO ENDERECO_CLIENTE, EN.BAIRRO BAIRRO_CLIENTE, PE.CPF_CNPJ, RC.SITUACAO,\n"
        "RC.TAXA_COBRANCA_ATUAL, RC.PERC_COMISSAO_ATUAL, RC.COBRADOR, FU.NOME_RAZAOSOCIAL NOME_COBRADOR,\n"
        "PCV.NUMERO_AUTORIZACAO\n"
        "from RECEBER RC\n"
        "left join VENDAS VD on (VD.NUMERO = RC.NUMFATURA)\n"
        "left join PCVENDA PCV on (PCV.NUMERO = RC.NUMFATURA and PCV.PARCELA = RC.NUMPARCELA)\n"
        "left join PESSOAS PE on (PE.CODIGO = RC.CLIENTE)\n"
        "left join CLIENTES CL on (CL.CODIGO = PE.CODIGO)\n"
        "left join PESSOAS FU on (FU.CODIGO = RC.COBRADOR)\n"
        "left join ENDERECOS EN on (EN.ID = PE.ENDERECO)\n"
        "left join FORMA_PAGAMENTO FP on (FP.CODIGO = RC.FORMAPAGTO)\n"
        "where RC.NUMDOC = :NUMDOC\n"
        "and not RC.SITUACAO in (1,4)";
}

std::string TDMQuitacaoReceber::GetSQLCobranca() { return "select NUMDOC from ITCOBRANCA where NUMERO = :NUMERO"; }

bool TDMQuitacaoReceber::jaLancado(const std::string& NumDoc) {
    // Looks for the number among the posted rows. When an existing row is being edited, that same
    // row is skipped, or a title would count as a duplicate of itself. A row being inserted is not
    // skipped: whatever matches it is another row.
    if (!cdsClone.Active()) return false;
    for (cdsClone.First(); !cdsClone.Eof(); cdsClone.Next())
        if (cdsClone.FieldByName("NUMDOC")->AsString() == NumDoc &&
            !(db::InEditModes(cdsSelecao.State()) && cdsSelecao.State() != db::TDataSetState::dsInsert &&
              cdsClone.GetBookmark() == cdsSelecao.GetBookmark()))
            return true;
    return false;
}

std::string TDMQuitacaoReceber::RecusaTitulo(const std::string& NumDoc) {
    // Returns an empty text when the title can be received, otherwise the reason. The initial -1
    // survives when the query finds no row, which tells an unknown number from a title whose
    // SITUACAO is null; null is read as 0 and accepted.
    int situacao = -1;
    ConsultarLinhas(
        "select SITUACAO from RECEBER where NUMDOC = :NUMDOC",
        [&](db::TIBSQL& q) { q.ParamByName("NUMDOC")->SetAsString(NumDoc); },
        [&](db::TIBSQL& q) { situacao = q.Fields(0)->IsNull() ? 0 : q.Fields(0)->AsInteger(); }, FBancoDados);
    if (situacao == -1) return rtl::Format("Documento '%s' não encontrado", {NumDoc});
    if (situacao == 1) return rtl::Format("O documento '%s' já está quitado: não há o que receber.", {NumDoc});
    if (situacao == 4)
        return rtl::Format("O documento '%s' está na situação \"Perdida\": volte-o a outra situação em Contas a "
                           "receber para recebê-lo.",
                           {NumDoc});
    return {};
}

void TDMQuitacaoReceber::validarNumDoc(db::TField& Campo) {
    // Runs as OnValidate, so throwing here keeps the number out of the field and calcularTitulo is
    // not reached. With FFiltrando set the checks are skipped, because AdicionarTitulos has made
    // them already and each would cost a walk of the list and a query.
    const std::string numdoc = Campo.AsString();
    if (numdoc.empty() || FFiltrando) return;
    if (jaLancado(numdoc)) throw rtl::Exception(rtl::Format("Documento '%s' já lançado", {numdoc}));
    // A title settled or lost is no part of a settlement: refused as it is
    // typed, not found wanting when the batch runs.
    const std::string recusa = RecusaTitulo(numdoc);
    if (!recusa.empty()) throw rtl::Exception(recusa);
}

void TDMQuitacaoReceber::AdicionarTitulo(const std::string& NumDoc) {
    // Setting NUMDOC does the real work through the field's events. If they throw, the row is
    // cancelled before the error goes on, so no half-filled title stays in the list.
    cdsSelecao.Append();
    try {
        cdsSelecao.FieldByName("NUMDOC")->SetAsString(NumDoc);
        cdsSelecao.Post();
    } catch (...) {
        cdsSelecao.Cancel();
        throw;
    }
}

// Modo 0 loads by the filter and any other mode loads the titles of a collection. FModo,
// FCobranca, FRatear and FValorRatear pass the choice to calcularTitulo, which has no parameters
// for it; limpar resets them on both ways out, so that a title typed later is valued normally.
void TDMQuitacaoReceber::AdicionarTitulos(int Modo, const TFiltroQuitacao& Filtro, ui::TProgressBar* Barra,
                                          ui::TLabel* Rotulo) {
    if (Modo == 0 && Filtro.Vazio() &&
        ui::MessageDlg("Você está prestes a adicionar TODAS as contas a receber! Confirma?", ui::mtConfirmation,
                       ui::mbYesNo, ui::mbNo) != ui::mrYes)
        return;
    FModo = Modo;
    FCobranca = Filtro.Cobranca;
    // The limit is the money to hand out. Each title added takes its part from FValorRatear: with
    // 250.00 and three titles of 100.00, they receive 100.00, 100.00 and 50.00.
    FValorRatear = Modo == 0 ? Filtro.Limite : Currency();
    FRatear = FValorRatear > Currency();
    auto tr = NovaTransacao(FBancoDados);
    db::TIBSQL q(FBancoDados, tr.get());
    auto limpar = [&] {
        q.Close();
        if (Rotulo) Rotulo->SetVisible(false);
        if (Barra) Barra->SetVisible(false);
        FValorRatear = Currency();
        FRatear = false;
        FModo = 0;
        FCobranca = 0;
    };
    try {
        if (Modo == 0) {
            q.SQL().SetText(GetSQLSelecao());
            // The time is cut off, so the limits are whole days; an empty date stays 0 and reaches
            // the query as the day that switches its condition off.
            auto dataParam = [&](const char* p, TDateTime d) { q.ParamByName(p)->SetAsDateTime(dia(d)); };
            q.ParamByName("CLIENTE")->SetAsInteger(Filtro.Cliente);
            dataParam("VENCIMENTO_INICIAL", Filtro.VencimentoInicial);
            dataParam("VENCIMENTO_FINAL", Filtro.VencimentoFinal);
            dataParam("EMISSAO_INICIAL", Filtro.EmissaoInicial);
            dataParam("EMISSAO_FINAL", Filtro.EmissaoFinal);
            q.ParamByName("FORMAPAGTO")->SetAsInteger(Filtro.FormaPagamento);
            q.ParamByName("NUMERO")->SetAsInteger(Filtro.Venda);
            q.ParamByName("LOTE")->SetAsInteger(Filtro.Lote);
            q.ParamByName("CIDADE")->SetAsString(Filtro.Cidade);
            q.ParamByName("temCIDADE")->SetAsInteger(Filtro.Cidade.empty() ? 0 : 1);
            q.ParamByName("NUMERO_AUTORIZACAO")->SetAsString(Filtro.NumeroAutorizacao);
            q.ParamByName("temNUMERO_AUTORIZACAO")->SetAsInteger(Filtro.NumeroAutorizacao.empty() ? 0 : 1);
        } else {
            q.SQL().SetText(GetSQLCobranca());
            q.ParamByName("NUMERO")->SetAsInteger(Filtro.Cobranca);
        }
        db::TTransactionGuard leitura(*tr);
        q.ExecQuery();
        std::vector<std::string> numeros;
        // The numbers are read into memory and the query closed before the first row is added,
        // because adding a title runs queries of its own and the loop lets the interface handle
        // messages.
        for (; !q.Eof(); q.Next()) numeros.push_back(q.FieldByName("NUMDOC")->AsString());
        q.Close();
        if (Rotulo) Rotulo->SetVisible(true);
        if (Barra) {
            Barra->SetMax(static_cast<int>(numeros.size()));
            Barra->SetPosition(0);
            Barra->SetVisible(true);
        }
        int passo = 0;
        // A set of the numbers already listed replaces a walk of the clone for each title. Numbers
        // are inserted as they come, so a number the query returns twice is added once.
        std::unordered_set<std::string> presentes;
        for (cdsClone.First(); !cdsClone.Eof(); cdsClone.Next())
            presentes.insert(cdsClone.FieldByName("NUMDOC")->AsString());
        cdsSelecao.DisableControls();
        try {
            for (const std::string& numdoc : numeros) {
                // With a limit, loading stops as soon as the money is used up; the remaining
                // titles are not listed with a zero receipt.
                if (FRatear && FValorRatear <= Currency()) break;
                // A collection keeps the titles settled or lost since it
                // was made: they are left out (the filters' query leaves
                // them out already).
                if (presentes.insert(numdoc).second && (Modo == 0 || RecusaTitulo(numdoc).empty())) {
                    // Checked against the list just above.
                    FFiltrando = true;
                    try {
                        AdicionarTitulo(numdoc);
                    } catch (...) {
                        // The flag is put back on failure as well. Left set, it would let a number
                        // typed later into the list without any check.
                        FFiltrando = false;
                        throw;
                    }
                    FFiltrando = false;
                }
                if (Barra) Barra->StepBy(1);
                // Messages are handled every fifty titles, enough to keep the window and the bar
                // alive without slowing a long load.
                if (++passo % 50 == 0) ui::Application().ProcessMessages();
            }
        } catch (...) {
            cdsSelecao.EnableControls();
            throw;
        }
        cdsSelecao.EnableControls();
        leitura.Commit();
    } catch (...) {
        limpar();
        throw;
    }
    limpar();
}

// ---- Computing a title -------------------------------------------------------------------

void TDMQuitacaoReceber::calcularTitulo(db::TField& Campo) {
    // Fills the current row from the title named by Campo: the balance on FDataQuitacao, the
    // charges, the customer's data and the amount to receive. It is called by the OnChange of
    // NUMDOC and by Recalcular, in both cases with the row in edit mode. The query is prepared
    // once and kept, with its transaction started again if needed.
    if (!QyREC) {
        QyREC = std::make_unique<db::TIBSQL>(FBancoDados, TRLocal.get());
        FColunasTitulo.clear();
        QyREC->SQL().SetText(GetSQLTitulo());
    }
    db::TIBSQL& q = *QyREC;
    TRLocal->EnsureStarted();
    q.Close();
    q.ParamByName("NUMDOC")->SetAsString(Campo.AsString());
    q.ExecQuery();
    // A title no longer open leaves the row as it is. For one already in the list the old values
    // remain, and gravarRecebimento refuses it when it is written.
    if (q.Eof()) {
        q.Close();
        return;
    }
    // Columns and fields by position, looked up once: a filter adds
    // thousands of titles.
    auto coluna = [&](const char* c) -> db::TField* {
        // The position of a column is looked up the first time it is asked for and then taken from
        // the map. The map is cleared when the query is created, since positions belong to its
        // text.
        auto i = FColunasTitulo.find(c);
        if (i == FColunasTitulo.end()) i = FColunasTitulo.emplace(c, q.FieldByName(c)->Index()).first;
        return q.Fields(i->second);
    };
    auto m = [&](const char* c) { return moeda(*coluna(c)); };
    // The title's own grace is kept whatever rates are in use: the balance and the CARENCIA field
    // take it. The other variable, carencia, follows FUsarTaxasTitulo and goes into the fine and
    // the interest.
    const int carenciaTitulo = coluna("CARENCIA")->AsInteger();
    const double taxaMulta = FUsarTaxasTitulo ? coluna("TAXAMULTA")->AsFloat() : FTaxaMulta;
    const double taxaJuros = FUsarTaxasTitulo ? coluna("TAXAJUROS")->AsFloat() : FTaxaJuros;
    const int carencia = FUsarTaxasTitulo ? carenciaTitulo : FCarencia;
    const TDateTime vencimento = data(*coluna("DATAVENCTO"));
    const Currency valor = m("VALOR");
    const Currency devido = CalcularSaldoAtualizado(
        carenciaTitulo, false, valor, m("VALOR_MULTA"), m("JUROS"), m("DESCONTO"), m("PROMOCIONAL"),
        m("TAXA_COBRANCA"), m("VALOR_COMISSAO"), m("VALORREC"), m("VALOR_RENEGOCIADO"), vencimento, FDataQuitacao);
    Currency multa, juros, desconto, taxa, comissao;
    double percentual = 0;
    bool lido = false;
    // While a collection is being loaded, the charges recorded in it are taken instead of computed
    // ones. A title without its row there falls through to the calculation. FModo is back at 0
    // after the load, so a later Recalcular replaces these values with computed ones.
    if (FModo == 1) {
        if (!QyItemCobranca) {
            QyItemCobranca = std::make_unique<db::TIBSQL>(FBancoDados, TRLocal.get());
            QyItemCobranca->SQL().SetText(
                "select MULTA, JUROS, DESCONTO, TAXA_COBRANCA, PERC_COMISSAO, VALOR_COMISSAO from ITCOBRANCA where "
                "NUMERO = :NUMERO and NUMDOC = :NUMDOC");
        }
        db::TIBSQL& i = *QyItemCobranca;
        i.Close();
        i.ParamByName("NUMERO")->SetAsInteger(FCobranca);
        i.ParamByName("NUMDOC")->SetAsString(Campo.AsString());
        i.ExecQuery();
        if (!i.Eof()) {
            multa = moeda(*i.FieldByName("MULTA"));
            juros = moeda(*i.FieldByName("JUROS"));
            desconto = moeda(*i.FieldByName("DESCONTO"));
            taxa = moeda(*i.FieldByName("TAXA_COBRANCA"));
            percentual = i.FieldByName("PERC_COMISSAO")->AsFloat();
            comissao = moeda(*i.FieldByName("VALOR_COMISSAO"));
            lido = true;
        }
        i.Close();
    }
    if (!lido) {
        // The order matters: the commission comes last because it is worked out from the balance
        // together with the fine, interest and discount found just before.
        multa = CalcularMulta(carencia, valor, devido, vencimento, FDataQuitacao, taxaMulta, m("VALOR_MULTA"));
        juros = CalcularJuros(carencia, devido, FDataQuitacao, vencimento, data(*coluna("ULTREC")), taxaJuros);
        desconto = CalcularDescontoAntecipacao(FConcederDesconto, devido, FDataQuitacao, vencimento, taxaJuros);
        taxa = m("TAXA_COBRANCA_ATUAL");
        percentual = coluna("PERC_COMISSAO_ATUAL")->AsFloat();
        comissao = CalcularPercentualSaldo(FCobrarComissaoCliente, devido, multa, juros, desconto, percentual);
    }
    db::TDataSet& s = cdsSelecao;
    auto f = [&](const char* c) -> db::TField& {
        auto i = FCamposSelecao.find(c);
        if (i == FCamposSelecao.end()) i = FCamposSelecao.emplace(c, s.FieldByName(c)).first;
        return *i->second;
    };
    f("FPV").SetValue(coluna("FORMAPAGTO")->Value());
    f("SIGLA_FP").SetValue(coluna("SIGLA_FP")->Value());
    f("DATA_EMISSAO").SetValue(coluna("DATAEMISSAO")->Value());
    f("DATA_VENCIMENTO").SetValue(coluna("DATAVENCTO")->Value());
    f("VALOR_DEVIDO").SetAsCurrency(devido);
    // The reference is set before the field. alterarEncargo then finds the new value equal to the
    // accepted one, so it asks for no authorisation and does not move the received amount. The
    // same pairing is needed for interest and discount below.
    FMultaRef = multa;
    f("VALOR_MULTA").SetAsCurrency(multa);
    FJurosRef = juros;
    f("JUROS").SetAsCurrency(juros);
    FDescontoRef = desconto;
    f("DESCONTO").SetAsCurrency(desconto);
    f("TAXA_COBRANCA").SetAsCurrency(taxa);
    // Set without OnChange, because alterarPercentual would compute a commission from the received
    // amount the row had before this calculation.
    AtribuirSemOnChange(f("PERC_COMISSAO"), percentual);
    f("VALOR_COMISSAO").SetAsCurrency(comissao);
    f("NOME_CLIENTE").SetValue(coluna("NOME_CLIENTE")->Value());
    f("CODIGO_CLIENTE").SetValue(coluna("CLIENTE")->Value());
    f("ENDERECO").SetAsString(rtl::Trim(coluna("ENDERECO_CLIENTE")->AsString() + " " +
                                        coluna("BAIRRO_CLIENTE")->AsString()));
    f("CPFCNPJ").SetAsString(FormatarCPFCNPJ(coluna("CPF_CNPJ")->AsString()));
    if (!coluna("COBRADOR")->IsNull()) f("COBRADOR").SetAsInteger(coluna("COBRADOR")->AsInteger());
    f("NOME_COBRADOR").SetValue(coluna("NOME_COBRADOR")->Value());
    f("CARENCIA").SetAsInteger(carenciaTitulo);
    f("VALOR_PROMOCIONAL").SetAsCurrency(m("PROMOCIONAL"));
    f("VALOR").SetAsCurrency(valor);
    f("TOTAL_RECEBIDO").SetAsCurrency(m("VALORREC"));
    f("NUMERO_AUTORIZACAO").SetValue(coluna("NUMERO_AUTORIZACAO")->Value());
    q.Close();
    // A balance of 100.00 with a fine of 2.00, interest of 3.00, a discount of 5.00 and a fee of
    // 1.00 gives 101.00. The commission is added when the customer bears it.
    Currency recebido = devido + multa + juros - desconto + taxa + (FCobrarComissaoCliente ? comissao : Currency());
    // The last title reached by a limited amount gets what is left of it, which makes it a partial
    // receipt.
    if (FRatear && recebido > FValorRatear) recebido = FValorRatear;
    // This assignment runs alterarRecebido, which computes the commission again from the amount
    // really received; that is why it comes after the percentage and the fee. VALORORIG gets the
    // same value: as long as the two are equal, the received amount is the computed one.
    f("VALOR_RECEBIDO").SetAsCurrency(recebido);
    f("VALORORIG").SetAsCurrency(recebido);
    if (FRatear) FValorRatear -= recebido;
}

void TDMQuitacaoReceber::lembrarReferencias() {
    // Takes the current row and options as accepted. With an empty list the charge references keep
    // their last values, and the date and options are recorded all the same.
    if (cdsSelecao.Active() && !cdsSelecao.IsEmpty()) {
        FMultaRef = moeda(*FCampo[cValorMulta]);
        FJurosRef = moeda(*FCampo[cJuros]);
        FDescontoRef = moeda(*FCampo[cDesconto]);
    }
    FUltimaDataAceita = FDataQuitacao;
    FUsarTaxasTituloAceito = FUsarTaxasTitulo;
    FConcederDescontoAceito = FConcederDesconto;
}

bool TDMQuitacaoReceber::autorizar(const std::string& Mensagem, bool (*Direito)(const TUsuario&)) {
    // A master user or one holding the right passes at once. Otherwise AutorizarOperacao asks for
    // someone who has it, and a code below 1 means refusal. The code is kept in FSupervisor, goes
    // into the audit rows Executar writes and stays until LimparSelecao.
    if (Usuario.Master || Direito(Usuario)) return true;
    const int codigo = AutorizarOperacao(Owner(), FBancoDados, Direito, Mensagem);
    if (codigo < 1) return false;
    FSupervisor = codigo;
    return true;
}

// ---- Change handlers -----------------------------------------------------------------------

void TDMQuitacaoReceber::alterarEncargo(db::TField& Campo) {
    const std::string nome = Campo.FieldName();
    const bool desconto = nome == "DESCONTO";
    // A reference to the member itself, so the assignment at the end of the method updates the
    // right one of the three.
    Currency& referencia = desconto ? FDescontoRef : nome == "JUROS" ? FJurosRef : FMultaRef;
    const Currency novo = moeda(Campo);
    // While a total is being spread no question is asked per title: definirTotal has asked once
    // for the whole amount.
    if (!FRateando) {
        // What needs the right is a change in the customer's favour: a higher discount, or lower
        // interest or fine. Raising interest from 3.00 to 5.00 passes; lowering it to 2.00 asks.
        const bool reduz = desconto ? novo > referencia : novo < referencia;
        if (reduz) {
            const char* texto = desconto            ? "Inclusão de desconto na quitação, de R$ %s para R$ %s. Documento: %s"
                                : nome == "JUROS" ? "Remoção de juros na quitação, de R$ %s para R$ %s. Documento: %s"
                                                  : "Remoção de multa na quitação, de R$ %s para R$ %s. Documento: %s";
            const std::string msg = rtl::Format(
                texto, {valorTexto(referencia), valorTexto(novo), FCampo[cNumdoc]->AsString()});
            if (!autorizar(msg, podeAlterarEncargos)) {
                // The accepted value is put back without OnChange, so the handler does not run
                // again for its own correction.
                AtribuirSemOnChange(Campo, referencia);
                return;
            }
        }
    }
    db::TField& recebido = *FCampo[cValorRecebido];
    db::TField& original = *FCampo[cValororig];
    // Equal amounts mean the received amount is still the computed one, and it follows the charge:
    // interest from 5.00 to 3.00 takes 105.00 to 103.00. Once the user has typed another amount,
    // say 50.00, the two differ and it is left alone.
    if (novo != referencia && moeda(original) == moeda(recebido)) {
        const Currency diferenca = desconto ? referencia - novo : novo - referencia;
        if (FCobrarComissaoCliente) {
            // When the customer bears the commission, it is a share of the final amount, so it
            // cannot simply be added to the difference. At 10%, with 100.00 received of which
            // 10.00 is commission and interest up by 9.00, the base is 99.00, the addition 99.00 *
            // 10 / 90 = 11.00 and the new amount 110.00, of which 11.00 is again 10%.
            const double perc = FCampo[cPercComissao]->AsFloat();
            const Currency base = moeda(recebido) - moeda(*FCampo[cValorComissao]) + diferenca;
            Currency acrescimo;
            // From 100% on the division would be by zero or turn negative, so nothing is added
            // then.
            if (perc < 100) acrescimo = rtl::RoundCurrHalfUp(base * (perc / (100 - perc)), 2);
            recebido.SetAsCurrency(base + acrescimo);
        } else {
            recebido.SetAsCurrency(moeda(recebido) + diferenca);
        }
        // Kept equal to the received amount, so that the next change of a charge is followed too.
        // It is read back from the field, after its own handler ran.
        original.SetAsCurrency(moeda(recebido));
    }
    referencia = novo;
}

void TDMQuitacaoReceber::alterarRecebido(db::TField& Campo) {
    // The commission follows the received amount, not the balance, so a partial receipt carries
    // the commission of its part.
    const Currency comissao = CalcularPercentualDiferenca(
        moeda(Campo), moeda(*FCampo[cTaxaCobranca]), FCampo[cPercComissao]->AsFloat());
    FCampo[cValorComissao]->SetAsCurrency(comissao);
}

void TDMQuitacaoReceber::alterarPercentual(db::TField& Campo) {
    const Currency comissao = CalcularPercentualDiferenca(moeda(*FCampo[cValorRecebido]),
                                                          moeda(*FCampo[cTaxaCobranca]),
                                                          Campo.AsFloat());
    db::TField& c = *FCampo[cValorComissao];
    // Assigned when it differs, which spares the field a change event for the same value.
    if (moeda(c) != comissao) c.SetAsCurrency(comissao);
}

// ---- The list ------------------------------------------------------------------------------

void TDMQuitacaoReceber::NovaQuitacao() {
    // The list is emptied first, so that the new date and rates have no old title to recompute.
    // The options are then set directly instead of through their setters, which would ask for
    // authorisation, and lembrarReferencias records them as accepted. The PIX data goes last, so
    // the next settlement starts without the former charge.
    LimparSelecao();
    FUsarTaxasTitulo = true;
    FTaxaMulta = FTaxaJuros = 0;
    FCarencia = 0;
    TParametros p(FBancoDados);
    FConcederDesconto = p.GetConcederDescontoRecebimentoAntecipado();
    FCobrarComissaoCliente = p.GetCobrarComissaoCobrancaDoCliente();
    ValidarDataQuitacao(DiaLojaPadrao(FBancoDados));
    lembrarReferencias();
    LimparFluxoPIX();
}

void TDMQuitacaoReceber::LimparSelecao() {
    // The supervisor's code belongs to the changes authorised for this list and must not appear in
    // the audit of the next one. The accepted date goes to 0 so that the next ValidarDataQuitacao
    // examines its date again, even if it is the same day.
    FSupervisor = 0;
    FUltimaDataAceita = 0;
    cdsSelecao.DisableControls();
    cdsSelecao.EmptyDataSet();
    cdsSelecao.EnableControls();
    NotificarObservadores();
}

void TDMQuitacaoReceber::RemoverItem() {
    if (cdsSelecao.Active() && !cdsSelecao.IsEmpty()) cdsSelecao.Delete();
}

void TDMQuitacaoReceber::RemoverTodos() {
    if (!cdsSelecao.Active()) return;
    cdsSelecao.EmptyDataSet();
    NotificarObservadores();
}

// Values the listed titles again after the date or a rate changed. Charges and received amounts
// typed by the user are replaced by computed ones. Nothing is authorised here; the callers that
// need a right ask before calling.
void TDMQuitacaoReceber::Recalcular() {
    if (cdsSelecao.IsEmpty()) return;
    TPreservarLinha linha(cdsSelecao);
    for (cdsSelecao.First(); !cdsSelecao.Eof(); cdsSelecao.Next()) {
        cdsSelecao.Edit();
        // Called directly, because NUMDOC itself does not change and its events are not run.
        calcularTitulo(*cdsSelecao.FieldByName("NUMDOC"));
        cdsSelecao.Post();
    }
}

void TDMQuitacaoReceber::ValidarDataQuitacao(TDateTime Data) {
    FHoraAgenda = Data - std::floor(Data);
    FDataQuitacao = dia(Data);
    if (FDataQuitacao == FUltimaDataAceita) return;
    // A day before the latest receipt in the table needs the right; with no receipts the value is
    // 0 and no question arises. A refusal brings the last accepted date back and leaves the list
    // as it was, since the recalculation comes after the question.
    const TDateTime ultimo = UltimoRecebimento();
    if (ultimo != 0 && FDataQuitacao < ultimo &&
        !autorizar("Data de quitação anterior ao último recebimento", podeQuitarDataAnterior)) {
        FDataQuitacao = FUltimaDataAceita;
        return;
    }
    if (FDataQuitacao != FUltimaDataAceita) {
        Recalcular();
        FUltimaDataAceita = FDataQuitacao;
    }
}

void TDMQuitacaoReceber::SetUsarTaxasTitulo(bool Usar) {
    // The new choice is stored first and compared with the accepted one, so setting the same value
    // again neither asks nor recomputes. A refusal restores the accepted choice before any title
    // has been touched.
    FUsarTaxasTitulo = Usar;
    if (Usar == FUsarTaxasTituloAceito) return;
    if (!autorizar("Alteração de taxa de juros e carência na quitação", podeAlterarEncargos)) {
        FUsarTaxasTitulo = FUsarTaxasTituloAceito;
        return;
    }
    Recalcular();
    FUsarTaxasTituloAceito = Usar;
}

void TDMQuitacaoReceber::SetConcederDescontoAntecipado(bool Conceder) {
    // Works like SetUsarTaxasTitulo, but asks in both directions: the change itself needs the
    // right, whether the discount is being granted or withdrawn.
    FConcederDesconto = Conceder;
    if (Conceder == FConcederDescontoAceito) return;
    if (!autorizar(std::string("Conceder desconto antecipado na quitação de conta a receber: ") +
                       (Conceder ? "Sim" : "Não"),
                   podeAlterarEncargos)) {
        FConcederDesconto = FConcederDescontoAceito;
        return;
    }
    Recalcular();
    FConcederDescontoAceito = Conceder;
}

void TDMQuitacaoReceber::SetTaxas(bool UsarTaxasTitulo, int Carencia, double TaxaMulta, double TaxaJuros) {
    // The fine rate is stored before SetTaxaJuros, whose recalculation already uses it;
    // SetCarencia then recomputes with the grace as well. The three typed values count in
    // calcularTitulo while FUsarTaxasTitulo is false.
    SetUsarTaxasTitulo(UsarTaxasTitulo);
    SetTaxaMulta(TaxaMulta);
    SetTaxaJuros(TaxaJuros);
    SetCarencia(Carencia);
}

void TDMQuitacaoReceber::SetCarencia(int Dias) {
    FCarencia = Dias;
    Recalcular();
}

void TDMQuitacaoReceber::SetTaxaJuros(double Taxa) {
    FTaxaJuros = Taxa;
    Recalcular();
}

void TDMQuitacaoReceber::SetTaxaMulta(double Taxa) { FTaxaMulta = Taxa; }

// Spreads Total over the titles in proportion to their balances. The balances are collected in a
// first walk and the parts written in a second, both in the list's order, so that part i belongs
// to row i. The row the user was on is restored after each walk.
void TDMQuitacaoReceber::RatearValor(const std::string& Campo, Currency Total) {
    if (cdsSelecao.IsEmpty()) return;
    db::TField& campo = *cdsSelecao.FieldByName(Campo);
    std::vector<Currency> devidos;
    {
        TPreservarLinha linha(cdsSelecao);
        for (cdsSelecao.First(); !cdsSelecao.Eof(); cdsSelecao.Next())
            devidos.push_back(moeda(*cdsSelecao.FieldByName("VALOR_DEVIDO")));
    }
    const std::vector<Currency> partes = RatearProporcional(Total, devidos);
    // While this is set, alterarEncargo asks for no authorisation and AfterPost tells no observer.
    // It has to be cleared on failure too, or later edits by hand would pass without a question.
    FRateando = true;
    try {
        TPreservarLinha linha(cdsSelecao);
        size_t i = 0;
        for (cdsSelecao.First(); !cdsSelecao.Eof() && i < partes.size(); cdsSelecao.Next(), ++i) {
            cdsSelecao.Edit();
            campo.SetAsCurrency(partes[i]);
            cdsSelecao.Post();
        }
    } catch (...) {
        // A row left half-edited by the error is cancelled, while those already posted keep their
        // new parts; the observers are told so that they show that state.
        if (db::InEditModes(cdsSelecao.State())) cdsSelecao.Cancel();
        FRateando = false;
        NotificarObservadores();
        throw;
    }
    FRateando = false;
    NotificarObservadores();
}

// Maior says which direction needs the right: true for the discount, where more favours the
// customer, false for interest and fine, where less does. With a discount total of 10.00, changing
// it to 15.00 asks and to 5.00 does not.
void TDMQuitacaoReceber::definirTotal(const char* Campo, Currency Total, bool Maior, const char* Mensagem) {
    RecusarEncargoNegativo(cdsSelecao.FieldByName(Campo)->DisplayLabel(), Total);
    // soma posts a pending edit first, so the total compared is the one the user sees.
    const Currency atual = soma(Campo);
    if ((Maior ? Total > atual : Total < atual) &&
        !autorizar(rtl::Format(Mensagem, {valorTexto(atual), valorTexto(Total)}), podeAlterarEncargos))
        return;
    RatearValor(Campo, Total);
}

void TDMQuitacaoReceber::DefinirDescontoTotal(Currency Total) {
    definirTotal("DESCONTO", Total, true, "Alteração de desconto total na quitação, de R$ %s para R$ %s");
}

void TDMQuitacaoReceber::DefinirJurosTotal(Currency Total) {
    definirTotal("JUROS", Total, false, "Alteração de juros totaisna quitação, de R$ %s para R$ %s");
}

void TDMQuitacaoReceber::DefinirMultaTotal(Currency Total) {
    definirTotal("VALOR_MULTA", Total, false, "Alteração de multa total na quitação, de R$ %s para R$ %s");
}

// Works on the current row and leaves it in edit mode; the value is posted by a later Post or
// CheckBrowseMode. The field's own handlers run, so a charge set this way asks for authorisation
// like a typed one.
void TDMQuitacaoReceber::AplicarPercentual(const std::string& Campo, double Percentual) {
    db::TField* f = cdsSelecao.FindField(Campo);
    if (!f) throw rtl::Exception(rtl::Format("FieldName %s não encontrado", {Campo}));
    if (!db::InEditModes(cdsSelecao.State())) cdsSelecao.Edit();
    // The percentage is taken of the balance and rounded half up to cents: 2.5% of 199.90 is
    // 4.9975 and becomes 5.00.
    f->SetAsCurrency(
        rtl::RoundCurrHalfUp(moeda(*cdsSelecao.FieldByName("VALOR_DEVIDO")) * (Percentual / 100.0), 2));
}

// The walk uses the clone and leaves the user's row in place. The pending edit is posted before
// it, since the total has to include the row being typed. A closed list sums to zero.
Currency TDMQuitacaoReceber::soma(const char* Campo) {
    Currency t;
    if (!cdsSelecao.Active()) return t;
    cdsSelecao.CheckBrowseMode();
    for (cdsClone.First(); !cdsClone.Eof(); cdsClone.Next()) t += moeda(*cdsClone.FieldByName(Campo));
    return t;
}

Currency TDMQuitacaoReceber::TotalDevido() { return soma("VALOR_DEVIDO"); }
Currency TDMQuitacaoReceber::TotalMulta() { return soma("VALOR_MULTA"); }
Currency TDMQuitacaoReceber::TotalJuros() { return soma("JUROS"); }
Currency TDMQuitacaoReceber::TotalDesconto() { return soma("DESCONTO"); }
Currency TDMQuitacaoReceber::TotalTaxaCobranca() { return soma("TAXA_COBRANCA"); }
Currency TDMQuitacaoReceber::TotalComissao() { return soma("VALOR_COMISSAO"); }
Currency TDMQuitacaoReceber::TotalRecebido() { return soma("VALOR_RECEBIDO"); }

ui::TColor TDMQuitacaoReceber::CorTitulo() {
    // The tests go from the strongest to the weakest. With a due date on the 10th and a grace of 5
    // days, a settlement on the 16th is past the grace and red, even for a promotional title. On
    // the 12th the title is olive, or purple if it has a promotional value, and up to the 10th it
    // is green unless promotional.
    if (!cdsSelecao.Active() || cdsSelecao.IsEmpty()) return ui::clWindowText;
    const TDateTime vencimento = data(*cdsSelecao.FieldByName("DATA_VENCIMENTO"));
    const int carencia = FUsarTaxasTitulo ? cdsSelecao.FieldByName("CARENCIA")->AsInteger() : FCarencia;
    if (vencimento + carencia < FDataQuitacao) return ui::clRed;
    if (moeda(*cdsSelecao.FieldByName("VALOR_PROMOCIONAL")) > Currency()) return ui::clPurple;
    if (vencimento >= FDataQuitacao) return ui::clGreen;
    return ui::clOlive;
}

TDateTime TDMQuitacaoReceber::UltimoRecebimento() {
    // max over an empty table still returns a row, with a null date, which data turns into 0.
    TDateTime d = 0;
    ConsultarLinhas(
        "select max(DATAREC) ULTQUIT from RECEBIMENTOS", [](db::TIBSQL&) {},
        [&](db::TIBSQL& q) { d = data(*q.FieldByName("ULTQUIT")); }, FBancoDados);
    return d;
}

// ---- Opening the title or its sale ---------------------------------------------------------

namespace {

// A register module of the program positioned on Campo = Valor, in internal
// mode again once found; freed with its guard.
struct TModuloPosicionado {
    TDMCadastro* DM = nullptr;
    ~TModuloPosicionado() { ui::Free(DM); }
    bool Localizar(const std::string& Campo, const std::string& Valor) {
        // Internal mode is off during the search and on again before the caller uses the module,
        // whether or not the record was found. If the search throws, the module is freed by the
        // destructor and its mode no longer matters.
        DM->SetModoInterno(false);
        const bool achou = DM->Localizar(Campo, Valor, 0, false);
        DM->SetModoInterno(true);
        return achou;
    }
};

}  // namespace

void TDMQuitacaoReceber::MostrarTitulo() {
    // With no form class registered there is nothing to open, and the user is told it is a matter
    // of permission. This is tested before the module is created.
    if (!ClasseFormReceber()) throw rtl::Exception("Usuário sem permissão para esta operação");
    if (!cdsSelecao.Active() || cdsSelecao.IsEmpty()) return;
    db::TField& numdoc = *cdsSelecao.FieldByName("NUMDOC");
    TModuloPosicionado m;
    m.DM = ui::New<TDMReceber>(nullptr, FBancoDados, true);
    if (!m.Localizar("NUMDOC", numdoc.AsString()))
        throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {numdoc.DisplayLabel(), numdoc.AsString()}));
    AbrirCadastroModal("Lanamento2", *m.DM, true);
}

void TDMQuitacaoReceber::MostrarVenda() {
    if (!cdsSelecao.Active() || cdsSelecao.IsEmpty()) return;
    if (!ClasseFormVendas()) throw rtl::Exception("Usuário sem permissão para esta operação");
    db::TField& numdoc = *cdsSelecao.FieldByName("NUMDOC");
    // The title is located first because the list has no sale number; it is read from NUMFATURA. A
    // null there means a title made without a sale.
    TModuloPosicionado titulo;
    titulo.DM = ui::New<TDMReceber>(nullptr, FBancoDados, true);
    if (!titulo.Localizar("NUMDOC", numdoc.AsString()))
        throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {numdoc.DisplayLabel(), numdoc.AsString()}));
    db::TField* fatura = titulo.DM->TabelaPrincipal.FindField("NUMFATURA");
    if (!fatura || fatura->IsNull()) throw rtl::Exception("Não há venda associada a este documento. Título avulso.");
    // Declared after titulo, so it is freed before it. The field fatura belongs to the title's
    // module and is still read below, so that module has to outlive the search for the sale.
    TModuloPosicionado venda;
    venda.DM = ServicosVendas().CriarDMVendas(nullptr, FBancoDados, true);
    if (!venda.Localizar("NUMERO", fatura->AsString())) {
        db::TField* numero = venda.DM->TabelaPrincipal.FindField("NUMERO");
        throw rtl::Exception(rtl::Format("%s '%s' não encontrada",
                                         {numero ? numero->DisplayLabel() : std::string("NUMERO"), fatura->AsString()}));
    }
    AbrirCadastroModal("SadasVendas1", *venda.DM, true);
}

// ---- Posting -------------------------------------------------------------------------------

namespace {

// What a receipt and the PIX step need of a payment method, read once for the whole settlement.
// Achou stays false when no row came, which lerForma turns into an error.
struct TFormaQuitacao {
    bool Achou = false;
    std::string TipoNFCe;
    double TaxaAdm = 0;
    int DiasCredito = 0;
    bool ProximoDiaUtil = false;
};

// The active payment method of the code.
TFormaQuitacao lerForma(db::TIBDatabase* bd, int Codigo) {
    // A null SITUACAO counts as active. An inactive or unknown method throws, so callers need not
    // test Achou.
    TFormaQuitacao f;
    ConsultarLinhas(
        "select TIPO_NFCE, TAXA_ADM, DIAS_CREDITO, DATA_CREDITO_PROXIMO_DIA_UTIL from FORMA_PAGAMENTO\n"
        "where CODIGO = :CODIGO and coalesce(SITUACAO, 1) = 1",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Codigo); },
        [&](db::TIBSQL& q) {
            f.Achou = true;
            f.TipoNFCe = rtl::Trim(q.FieldByName("TIPO_NFCE")->AsString());
            f.TaxaAdm = q.FieldByName("TAXA_ADM")->AsFloat();
            f.DiasCredito = q.FieldByName("DIAS_CREDITO")->AsInteger();
            f.ProximoDiaUtil = q.FieldByName("DATA_CREDITO_PROXIMO_DIA_UTIL")->AsInteger() != 0;
        },
        bd);
    if (!f.Achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrada", {std::string("Código"), std::to_string(Codigo)}));
    return f;
}

}  // namespace

int TDMQuitacaoReceber::diasCredito(int Dias, bool ProximoDiaUtil) const {
    // The receipt stores a number of days, not a date, so the credit date is worked out first and
    // the distance to it returned. A credit moved to the third day after the settlement gives 3,
    // even if Dias was 1.
    return static_cast<int>(DataCredito(FDataQuitacao, Dias, ProximoDiaUtil) - rtl::DateOf(FDataQuitacao));
}

void TDMQuitacaoReceber::log(const std::string& NumDoc, const std::string& Mensagem) {
    try {
        GravarLog(rtl::Format("[%s] %s.Executar [%s]: %s", {std::string("E"), Name(), NumDoc, Mensagem}));
    } catch (const rtl::Exception&) {
        // A log that cannot be written changes nothing of the settlement.
    }
}

// Writes one receipt for the list's current row. Executar calls it inside its transaction after
// locking the titles, and passes the prepared statements so that they are reused from title to
// title. The checks come before the insert; any refusal thrown here undoes the whole settlement.
void TDMQuitacaoReceber::gravarRecebimento(db::TIBSQL& Insercao, db::TIBSQL& Titulo, db::TIBSQL& Numero, int FormaPagamento, int Conta,
                                           int Responsavel, const std::string& Carteira, double TaxaAdm,
                                           int DiasCredito) {
    db::TDataSet& s = cdsSelecao;
    auto f = [&](const char* c) -> db::TField& { return *s.FieldByName(c); };
    const std::string numdoc = f("NUMDOC").AsString();
    // The title as this settlement valued it: another station that received
    // it meanwhile (or still holds it) makes this receipt fail.
    Titulo.ParamByName("NUMDOC")->SetAsString(numdoc);
    Titulo.ExecQuery();
    // -1 stands for a title that no longer exists, which the last of the three checks refuses
    // along with a lost one. The situation is tested before the amounts, because a settled title
    // deserves its own message.
    const int situacao = Titulo.Eof() ? -1 : Titulo.FieldByName("SITUACAO")->AsInteger();
    const bool aberto = situacao != -1 && situacao != 1 && situacao != 4;
    const Currency recebidoAntes = aberto ? moeda(*Titulo.FieldByName("VALORREC")) : Currency();
    Titulo.Close();
    if (situacao == 1)
        throw rtl::Exception(rtl::Format("O documento '%s' foi quitado por outra estação enquanto esta quitação era "
                                         "feita. Nada foi gravado.",
                                         {numdoc}));
    // TOTAL_RECEBIDO is what the title had received when it was valued. If it had 50.00 then and
    // has 70.00 now, its balance and charges were computed from an outdated figure, and the title
    // must be added again.
    if (aberto && recebidoAntes != moeda(f("TOTAL_RECEBIDO")))
        throw rtl::Exception(rtl::Format("O documento '%s' recebeu um pagamento em outra estação depois de adicionado "
                                         "à quitação. Adicione-o novamente.",
                                         {numdoc}));
    if (!aberto)
        throw rtl::Exception(rtl::Format("O documento '%s' foi alterado por outra estação depois de adicionado à "
                                         "quitação. Adicione-o novamente.",
                                         {numdoc}));
    Numero.ParamByName("NUMDOC")->SetAsString(numdoc);
    Numero.ExecQuery();
    // For a first receipt MAX is null and the sum with it, read as 0 and raised to 1. After
    // receipts 1 and 2 it gives 3. The lock on the title keeps a second settlement of it from
    // getting the same number.
    const int numrec = std::max(1, Numero.FieldByName("NUMREC")->AsInteger());
    Numero.Close();
    const std::string carteira = rtl::Trim(Carteira);
    // A receipt without a wallet is confirmed at once, with the settlement date as confirmation
    // date. One with a wallet is written unconfirmed and without that date. The text is trimmed
    // first, so blanks count as none.
    const bool confirmado = carteira.empty();
    auto p = [&](const char* c) -> db::TParam& { return *Insercao.ParamByName(c); };
    if (carteira.empty()) p("CARTEIRA").Clear(); else p("CARTEIRA").SetAsString(carteira);
    // A collector code of zero is written as null, since zero is no person's code here.
    if (f("COBRADOR").AsInteger() > 0) p("COBRADOR").SetAsInteger(f("COBRADOR").AsInteger()); else p("COBRADOR").Clear();
    p("CONFIRMADO").SetAsInteger(confirmado ? 1 : 0);
    p("CONTA").SetAsInteger(Conta);
    if (confirmado) p("DATA_CONFIRMACAO").SetAsDateTime(FDataQuitacao); else p("DATA_CONFIRMACAO").Clear();
    p("DATAREC").SetAsDateTime(FDataQuitacao);
    p("DESCONTO").SetAsCurrency(moeda(f("DESCONTO")));
    p("FORMA_PAGAMENTO").SetAsInteger(FormaPagamento);
    p("JUROREC").SetAsCurrency(moeda(f("JUROS")));
    p("NUMDOC").SetAsString(numdoc);
    p("NUMREC").SetAsInteger(numrec);
    p("PERC_COMISSAO").SetAsFloat(f("PERC_COMISSAO").AsFloat());
    p("RESPONSAVEL").SetAsInteger(Responsavel);
    p("TAXA_CUSTODIA").SetAsCurrency(moeda(f("TAXA_CUSTODIA")));
    p("TAXA_COBRANCA").SetAsCurrency(moeda(f("TAXA_COBRANCA")));
    p("VALOR_COMISSAO").SetAsCurrency(moeda(f("VALOR_COMISSAO")));
    p("VALORREC").SetAsCurrency(moeda(f("VALOR_RECEBIDO")));
    p("TAXA_ADM").SetAsFloat(TaxaAdm);
    p("DIAS_CREDITO").SetAsInteger(DiasCredito);
    p("REPASSAR_VALOR_COMISSAO").SetAsInteger(FCobrarComissaoCliente ? 1 : 0);
    p("MULTAREC").SetAsCurrency(moeda(f("VALOR_MULTA")));
    // The charge covers the whole list, so the same PIX data goes into the receipt of each title.
    p("PIX_SITUACAO").SetAsInteger(FFluxoPIX.Situacao);
    p("PIX_TXID").SetAsString(FFluxoPIX.TxId);
    p("PIX_E2E").SetAsString(FFluxoPIX.E2EId);
    p("PIX_QRCODE").SetAsString(FFluxoPIX.QRCode);
    Insercao.ExecQuery();
    // Recorded after the insert succeeded. The number and the title identify the receipt for the
    // printing and for the question to the server.
    FLancados.push_back({numdoc, numrec});
}

namespace {
// Its receipts by their own numbers, by whom they were written, with the
// audit row of each title they moved, marked by the settlement (another
// settlement of the same title may have written the same numbers once this
// one was lost): they commit together.
TGuardadaNoServidor recebimentosGuardados(const std::vector<TRecebimentoLancado>& Lancados, int Responsavel,
                                          int64_t Marca) {
    // The returned function owns copies of its arguments, since it may run when FLancados has
    // already been moved or cleared. It stops at the first receipt it cannot find: they were
    // written in one transaction, so one missing means the settlement was not kept.
    return [Lancados, Responsavel, Marca](db::TIBSQL& q) {
        q.SQL().SetText("select count(*) from RECEBIMENTOS R where R.NUMDOC = :NUMDOC and R.NUMREC = :NUMREC and "
                        "R.RESPONSAVEL = :RESPONSAVEL and exists (select 1 from LOG_TABELAS L where L.TABELA = "
                        "'RECEBER' and L.CHAVE = R.NUMDOC and L.TIPO = 'A' and L.MARCA = :MARCA)");
        for (const TRecebimentoLancado& l : Lancados) {
            q.ParamByName("NUMDOC")->SetAsString(l.NumDoc);
            q.ParamByName("NUMREC")->SetAsInteger(l.NumRec);
            q.ParamByName("RESPONSAVEL")->SetAsInteger(Responsavel);
            q.ParamByName("MARCA")->SetAsLargeInt(Marca);
            q.ExecQuery();
            const bool achado = q.Fields(0)->AsInteger() > 0;
            q.Close();
            if (!achado) return false;
        }
        // With no receipts to look for the answer is no; an empty list is no proof of a kept
        // settlement.
        return !Lancados.empty();
    };
}
}  // namespace

std::string TDMQuitacaoReceber::TextoQuitacaoNaoConfirmada() {
    return "A conexão com o servidor do banco de dados caiu enquanto a quitação era gravada, e ainda não se sabe se o "
           "servidor a guardou. Quite de novo assim que o servidor voltar: a quitação é conferida no servidor antes, "
           "e nunca gravada duas vezes.";
}

// The settlement counts as done, so after telling the user it ends like any other: the charge is
// closed and the lists are printed from FLancados, which has to hold its receipts by now.
void TDMQuitacaoReceber::guardadaAposQueda(bool ImprimirLista, bool ImprimirRecibo) {
    log("", "gravada pelo servidor, a resposta da confirmação perdida");
    ui::MessageDlg("A conexão com o servidor do banco de dados caiu no fim da gravação da quitação, mas o servidor a "
                   "guardou: a quitação está gravada.",
                   ui::mtInformation, ui::mbOK);
    concluir(ImprimirLista, ImprimirRecibo);
}

void TDMQuitacaoReceber::Executar(int FormaPagamento, int Conta, int Responsavel, const std::string& Carteira,
                                  bool ImprimirLista, bool ImprimirRecibo, ui::TProgressBar* Barra,
                                  ui::TLabel* Rotulo) {
    // The settlement whose commit went unanswered is asked first, so that
    // what the server kept is never booked twice. Its answer ends this
    // settlement only when this is that one again (the same titles, amounts
    // and choices); of another selection, the user is told what became of
    // it and this one is made.
    if (!FNaoConfirmados.empty()) {
        // A pending edit is posted before the comparison, so that an amount just typed counts as a
        // difference.
        cdsSelecao.CheckBrowseMode();
        const bool mesma = FSelecaoNaoConfirmada == selecaoQuitada(FormaPagamento, Conta, Responsavel, Carteira);
        const std::optional<bool> guardada =
            GuardadaNoServidor(FBancoDados,
                               recebimentosGuardados(FNaoConfirmados, FResponsavelNaoConfirmado, FMarcaNaoConfirmada));
        // Still no answer: the pending receipts stay recorded and nothing new is written, so the
        // next attempt asks the same question again.
        if (!guardada) throw EGravacaoNaoConfirmada(TextoQuitacaoNaoConfirmada());
        // The pending list is taken out and cleared before going on, so that the answer is used
        // once and an error further down does not ask it again.
        std::vector<TRecebimentoLancado> pendentes = std::move(FNaoConfirmados);
        FNaoConfirmados.clear();
        // The same settlement, already kept by the server: finishing here is what prevents a
        // second set of receipts. If the server did not keep it, the same selection simply goes on
        // and is written below.
        if (*guardada && mesma) {
            FLancados = std::move(pendentes);
            guardadaAposQueda(ImprimirLista, ImprimirRecibo);
            return;
        }
        if (!mesma) anteriorDeOutraSelecao(std::move(pendentes), *guardada, ImprimirRecibo);
    }
    // The method, the date and the list are checked before any charge is made, so a settlement
    // that cannot be written does not ask the customer for money.
    const TFormaQuitacao forma = lerForma(FBancoDados, FormaPagamento);
    if (FDataQuitacao == 0) throw rtl::Exception("Data de quitação inválida");
    if (!cdsSelecao.Active() || cdsSelecao.IsEmpty()) throw rtl::Exception("Seleção vazia");
    cdsSelecao.CheckBrowseMode();
    // The PIX step waits for a person, so it comes before the transaction and no title is locked
    // meanwhile. An unconfirmed payment goes on if the user insists; otherwise the exception ends
    // the settlement with nothing written.
    if (!ReceberPIX(FormaPagamento, Conta, TotalRecebido()) &&
        ui::MessageDlg("Pagamento PIX não confirmado. Continuar mesmo assim?", ui::mtConfirmation, ui::mbYesNo,
                       ui::mbNo) != ui::mrYes)
        throw rtl::Exception("Operação cancelada pelo usuário");
    const int dias = diasCredito(forma.DiasCredito, forma.ProximoDiaUtil);

    // The titles in one order, the same at every station (their numbers):
    // stations settling some of the same titles, each in the order of its
    // own list, take the first of them first, so that one waits for the
    // other instead of each holding a title the other waits for.
    TPreservarLinha linha(cdsSelecao);
    std::vector<std::string> ordem;
    for (cdsSelecao.First(); !cdsSelecao.Eof(); cdsSelecao.Next())
        ordem.push_back(cdsSelecao.FieldByName("NUMDOC")->AsString());
    std::sort(ordem.begin(), ordem.end());
    ordem.erase(std::unique(ordem.begin(), ordem.end()), ordem.end());

    if (Barra) {
        // The length is the number of titles. The position is reset at the start of each attempt,
        // since a repeated transaction writes them all again.
        Barra->SetMax(cdsSelecao.RecordCount());
        Barra->SetVisible(true);
    }
    if (Rotulo) Rotulo->SetVisible(true);
    auto esconder = [&] {
        if (Rotulo) Rotulo->SetVisible(false);
        if (Barra) Barra->SetVisible(false);
    };
    FLancados.clear();
    std::string numdoc;   // the title being written: a failure names it
    TFimGravacao fim = TFimGravacao::Confirmada;
    const int64_t marca = MarcaDeGravacao();   // of its audit rows
    try {
        // Another station writing a title of this list (or a row its receipts
        // move) at the same moment undoes the whole settlement, letting go of
        // every title it held, and it is written again from the first once
        // that station ended.
        const auto guardados = [&](db::TIBSQL& q) { return recebimentosGuardados(FLancados, Responsavel, marca)(q); };
        // guardados reads FLancados at the moment it is asked, not when it is created, so the
        // check covers the receipts of the latest attempt. The mark was drawn outside and is the
        // same in every attempt.
        fim = RepetirTransacaoEmConflito(FBancoDados, [&](db::TIBTransaction& TRBaixa) {
            // Receipts of an undone attempt have to leave the list; their numbers were rolled back
            // and may be given out again.
            FLancados.clear();
            if (Barra) Barra->SetPosition(0);
            // The transaction is marked as a settlement before the first title is locked, so that
            // no title is held by it unmarked.
            MarcarQuitacao(TRBaixa, FBancoDados);
            db::TIBSQL trava(FBancoDados, &TRBaixa);
            // The lock lasts until the transaction ends. The titles are locked before the first
            // receipt is written, so a title another station holds is met before any work is done.
            // numdoc follows the loop so that an error names the title that caused it.
            trava.SQL().SetText("select NUMDOC from RECEBER where NUMDOC = :NUMDOC with lock");
            for (const std::string& n : ordem) {
                numdoc = n;
                trava.ParamByName("NUMDOC")->SetAsString(n);
                trava.ExecQuery();
                trava.Close();
            }
            db::TIBSQL QyRecebimentos(FBancoDados, &TRBaixa);
            QyRecebimentos.SQL().SetText(
                "insert into RECEBIMENTOS (CARTEIRA, COBRADOR, CONFIRMADO, CONTA, DATA_CONFIRMACAO, DATAREC, DESCONTO,\n"
                "FORMA_PAGAMENTO, JUROREC, NUMDOC, NUMREC, PERC_COMISSAO, RESPONSAVEL, TAXA_CUSTODIA, TAXA_COBRANCA,\n"
                "VALOR_COMISSAO, VALORREC, TAXA_ADM, DIAS_CREDITO, REPASSAR_VALOR_COMISSAO, MULTAREC, PIX_SITUACAO,\n"
                "PIX_TXID, PIX_E2E, PIX_QRCODE)\n"
                "values (:CARTEIRA, :COBRADOR, :CONFIRMADO, :CONTA, :DATA_CONFIRMACAO, :DATAREC, :DESCONTO,\n"
                ":FORMA_PAGAMENTO, :JUROREC, :NUMDOC, :NUMREC, :PERC_COMISSAO, :RESPONSAVEL, :TAXA_CUSTODIA, "
                ":TAXA_COBRANCA,\n"
                ":VALOR_COMISSAO, :VALORREC, :TAXA_ADM, :DIAS_CREDITO, :REPASSAR_VALOR_COMISSAO, :MULTAREC, "
                ":PIX_SITUACAO,\n"
                ":PIX_TXID, :PIX_E2E, :PIX_QRCODE)");
            db::TIBSQL QyReceber(FBancoDados, &TRBaixa);
            // The collector and the current fee and percentage are cleared after the receipt has
            // taken them. calcularTitulo proposes its values from these columns, so a remaining
            // balance would otherwise be charged the same fee again.
            QyReceber.SQL().SetText("update RECEBER set COBRADOR = null, TAXA_COBRANCA_ATUAL = 0, "
                                    "PERC_COMISSAO_ATUAL = 0 where NUMDOC = :NUMDOC");
            db::TIBSQL titulo(FBancoDados, &TRBaixa);
            titulo.SQL().SetText("select SITUACAO, coalesce(VALORREC, 0) VALORREC from RECEBER where NUMDOC = :NUMDOC");
            db::TIBSQL numero(FBancoDados, &TRBaixa);
            numero.SQL().SetText("select MAX(NUMREC)+1 as NUMREC from RECEBIMENTOS RB where RB.NUMDOC = :NUMDOC");
            // The receipts follow the list's own order. That does no harm to the locking order,
            // since the locks are already held.
            for (cdsSelecao.First(); !cdsSelecao.Eof(); cdsSelecao.Next()) {
                numdoc = cdsSelecao.FieldByName("NUMDOC")->AsString();
                gravarRecebimento(QyRecebimentos, titulo, numero, FormaPagamento, Conta, Responsavel, Carteira,
                                  forma.TaxaAdm, dias);
                try {
                    QyReceber.ParamByName("NUMDOC")->SetAsString(numdoc);
                    QyReceber.ExecQuery();
                    GravarLogTabela(TRBaixa, "RECEBER", numdoc, "A", FUsuario, FSupervisor, "", marca);
                } catch (const db::EIBError& e) {
                    // A conflict has to leave this block unchanged, because the repetition
                    // recognises it by its type; wrapped, it would end the settlement instead of
                    // starting it again. Other database errors are given the title's number here.
                    if (e.IsUpdateConflict()) throw;
                    throw EQuitacaoTitulo(rtl::Format("Erro na quitação do documento Nº %s. Mensagem: %s",
                                                      {numdoc, e.Message()}));
                }
                if (Barra) Barra->StepBy(1);
                ui::Application().ProcessMessages();
            }
        }, guardados, TextoQuitacaoNaoConfirmada());
    } catch (const EGravacaoNaoConfirmada& e) {
        // Its receipts are asked of the server before the next write.
        FNaoConfirmados = std::move(FLancados);
        // What is needed to ask later is kept together: the receipts, who wrote them, the mark and
        // the selection. This handler stands before the general one, which would throw the
        // receipts away.
        FResponsavelNaoConfirmado = Responsavel;
        FMarcaNaoConfirmada = marca;
        FSelecaoNaoConfirmada = selecaoQuitada(FormaPagamento, Conta, Responsavel, Carteira);
        FLancados.clear();
        esconder();
        log(numdoc, e.Message());
        throw;
    } catch (const rtl::Exception& e) {
        // Nothing of this settlement stays; the PIX charge and the list are
        // kept, so that trying again reuses a paid charge.
        FLancados.clear();
        esconder();
        log(numdoc, e.Message());
        // This error already names its title, so it goes on without a second heading.
        if (dynamic_cast<const EQuitacaoTitulo*>(&e)) throw;
        // Three kinds of failure are told apart: a conflict becomes a sentence about who holds the
        // title, a refusal of this code is shown as written, and any other database error is
        // introduced as the original message.
        const auto* banco = dynamic_cast<const db::EIBError*>(&e);
        if (banco && banco->IsUpdateConflict())
            throw rtl::Exception(rtl::Format("Erro na baixa do documento Nº '%s'.\r\r%s",
                                             {numdoc, TituloEmUso(*banco, FBancoDados)}));
        // The engine's text is named as such; this settlement's own
        // refusal (settled or changed meanwhile) is said as it is.
        if (!banco) throw rtl::Exception(rtl::Format("Erro na baixa do documento Nº '%s'.\r\r%s", {numdoc, e.Message()}));
        throw rtl::Exception(rtl::Format("Erro na baixa do documento Nº '%s'.\r\rMensagem original:\r%s",
                                         {numdoc, e.Message()}));
    } catch (...) {
        esconder();
        throw;
    }
    esconder();
    // Both ways end with the charge closed and the printing done; the first also tells the user
    // that the connection dropped.
    if (fim == TFimGravacao::GuardadaAposQueda) guardadaAposQueda(ImprimirLista, ImprimirRecibo);
    else concluir(ImprimirLista, ImprimirRecibo);
}

std::string TDMQuitacaoReceber::TextoQuitacaoAnterior(const std::string& Documentos, bool Guardada) {
    return Guardada ? "A conexão com o servidor do banco de dados caiu no fim da gravação da quitação anterior "
                      "(documento(s) " + Documentos + "), mas o servidor a guardou: ela está gravada. A quitação dos "
                      "títulos selecionados agora é feita em seguida."
                    : "A conexão com o servidor do banco de dados caiu durante a gravação da quitação anterior "
                      "(documento(s) " + Documentos + "), e o servidor não a guardou: ela não foi gravada. A "
                      "quitação dos títulos selecionados agora é feita em seguida.";
}

TSelecaoGravada TDMQuitacaoReceber::selecaoQuitada(int FormaPagamento, int Conta, int Responsavel,
                                                   const std::string& Carteira) {
    // A picture of the settlement to recognise it by: the titles with their amounts, the method,
    // the account, the person responsible, the wallet and the date. If the user changes any of
    // these before trying again, it counts as another settlement.
    TSelecaoGravada s;
    if (cdsSelecao.Active()) {
        TPreservarLinha linha(cdsSelecao);
        auto f = [&](const char* c) { return moeda(*cdsSelecao.FieldByName(c)); };
        for (cdsSelecao.First(); !cdsSelecao.Eof(); cdsSelecao.Next())
            s.Titulo(cdsSelecao.FieldByName("NUMDOC")->AsString(),
                     {f("VALOR_RECEBIDO"), f("JUROS"), f("DESCONTO"), f("VALOR_MULTA")});
    }
    // The wallet is trimmed as gravarRecebimento does, so a stray blank does not make the same
    // settlement look different.
    s.Escolha(FormaPagamento).Escolha(Conta).Escolha(Responsavel).Escolha(rtl::Trim(Carteira));
    s.Escolha(rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", FDataQuitacao));
    return s;
}

// The earlier settlement, cut at its commit, was of another selection than
// this one: the user is told whether the server kept it; kept, its PIX
// charge is its own and its receipts are printed.
void TDMQuitacaoReceber::anteriorDeOutraSelecao(std::vector<TRecebimentoLancado> Lancados, bool Guardada,
                                                bool ImprimirRecibo) {
    const std::string documentos = FSelecaoNaoConfirmada.Documentos();
    log("", rtl::Format("quitação anterior (documento(s) %s) %s pelo servidor, a resposta da confirmação perdida; "
                        "quitando outra seleção",
                        {documentos, std::string(Guardada ? "gravada" : "não gravada")}));
    ui::MessageDlg(TextoQuitacaoAnterior(documentos, Guardada), Guardada ? ui::mtInformation : ui::mtWarning,
                   ui::mbOK);
    // If the server kept nothing, the charge stays in FFluxoPIX and no receipt is printed.
    if (!Guardada) return;
    // ImprimirRecibos reads FLancados, so the earlier receipts are placed there for the printing
    // and removed at the end, before this settlement fills the list.
    FLancados = std::move(Lancados);
    // The order counts: closing needs the TxId, which the next line erases. After that the new
    // settlement cannot take over a charge that paid for the earlier one.
    encerrarCobrancaPIX();
    FFluxoPIX = TFluxoPIX();
    if (ImprimirRecibo) {
        try {
            ImprimirRecibos();
        } catch (const rtl::Exception& e) {
            ui::MessageDlg("Ocorreu um erro na impressão do recibo\r\rMensagem: " + e.Message(), ui::mtError,
                           ui::mbOK);
        }
    }
    FLancados.clear();
}

// Posted with its charge: the charge is the settlement's now.
void TDMQuitacaoReceber::encerrarCobrancaPIX() {
    // A settlement without a charge has no TxId and nothing to close. By now the receipts are
    // written, so a failure here is logged and does not interrupt what follows.
    if (rtl::Trim(FFluxoPIX.TxId).empty()) return;
    try {
        EncerrarCobrancaPIXQuitacao(FBancoDados, FFluxoPIX.TxId);
    } catch (const std::exception& e) {
        log("", std::string("EncerrarCobrancaPIXQuitacao: ") + e.what());   // the list skips a posted charge
    }
}

void TDMQuitacaoReceber::concluir(bool ImprimirLista, bool ImprimirRecibo) {
    // Runs after the commit, and nothing here can undo the settlement. An error in printing the
    // receipts is therefore shown as a message; passed on, it would look as if the settlement had
    // failed.
    encerrarCobrancaPIX();
    if (ImprimirLista) ImprimirListagem();
    if (ImprimirRecibo) {
        try {
            ImprimirRecibos();
        } catch (const rtl::Exception& e) {
            ui::MessageDlg("Ocorreu um erro na impressão do recibo\r\rMensagem: " + e.Message(), ui::mtError,
                           ui::mbOK);
        }
    }
}

// ---- Scheduling ----------------------------------------------------------------------------

std::vector<std::string> TDMQuitacaoReceber::Agendar(const std::string& Observacoes, ui::TLabel* Rotulo,
                                                      ui::TProgressBar* Barra) {
    // Sets the collection date of the listed titles and returns the numbers of those that failed.
    // A pending edit is posted first, so that the row being typed is included.
    cdsSelecao.CheckBrowseMode();
    const TDateTime agenda = DataHoraAgenda();
    std::vector<std::string> falhas;
    // A set, because the notes are kept per customer and day: a customer with three titles in the
    // list gets one note.
    std::set<int> devedores;
    auto tr = NovaTransacao(FBancoDados);
    db::TIBSQL q(FBancoDados, tr.get());
    q.SQL().SetText("update RECEBER set AGENDA_COBRANCA = :AGENDA_COBRANCA where NUMDOC = :NUMDOC");
    if (Rotulo) Rotulo->SetVisible(true);
    if (Barra) {
        Barra->SetMax(cdsSelecao.RecordCount());
        Barra->SetPosition(0);
        Barra->SetVisible(true);
    }
    auto esconder = [&] {
        if (Rotulo) Rotulo->SetVisible(false);
        if (Barra) Barra->SetVisible(false);
    };
    try {
        db::TTransactionGuard guarda(*tr);
        {
            TPreservarLinha linha(cdsSelecao);
            for (cdsSelecao.First(); !cdsSelecao.Eof(); cdsSelecao.Next()) {
                const std::string numdoc = FCampo[cNumdoc]->AsString();
                // A title that fails leaves the others scheduled.
                db::TIBSavepoint ponto(FBancoDados, tr.get(), "AGENDAR_TITULO");
                try {
                    // A zero date removes the title from the schedule by writing null.
                    if (agenda == 0) q.ParamByName("AGENDA_COBRANCA")->Clear();
                    else q.ParamByName("AGENDA_COBRANCA")->SetAsDateTime(agenda);
                    q.ParamByName("NUMDOC")->SetAsString(numdoc);
                    q.ExecQuery();
                    ponto.Release();
                    // Taken after the update succeeded, so a customer whose titles all failed gets
                    // no note.
                    devedores.insert(cdsSelecao.FieldByName("CODIGO_CLIENTE")->AsInteger());
                } catch (const rtl::Exception& e) {
                    // Goes back to the state before this title, while the earlier updates of the
                    // transaction stay. The number is recorded for the message at the end.
                    ponto.Undo();
                    falhas.push_back(numdoc);
                    // Line breaks are replaced so that the failure takes one line of the log.
                    // Failing to write that line is ignored, and the remaining titles go on.
                    std::string texto = rtl::StringReplace(e.Message(), "\n", " ", rtl::rfReplaceAll);
                    texto = rtl::StringReplace(texto, "\r", " / ", rtl::rfReplaceAll);
                    try {
                        GravarLog(rtl::Format("%s.Agendar [%s,%s]: %s",
                                              {Name(), numdoc, rtl::FormatDateTime("dd/mm/yyyy", agenda), texto}));
                    } catch (const rtl::Exception&) {
                    }
                }
                if (Barra) Barra->StepBy(1);
            }
        }
        guarda.Commit();
    } catch (...) {
        esconder();
        throw;
    }
    esconder();
    const std::string diaAgenda = rtl::FormatDateTime("yyyymmdd", agenda);
    // The notes are written after the commit, so they refer to titles really scheduled. For
    // customer 502 the key is receber.agenda_cobranca.502, then the day as yyyymmdd, then
    // observacoes. An empty text deletes an earlier note of that day instead of storing a blank
    // one.
    for (int devedor : devedores) {
        const std::string chave = rtl::Format("receber.agenda_cobranca.%d.%s.observacoes", {devedor, diaAgenda});
        if (Observacoes.empty()) ExcluirConfiguracao(chave, FBancoDados);
        else GravarConfiguracao(chave, 4, rtl::Variant(Observacoes), FBancoDados);
    }
    GerarEvento(EventoModAgenda, FBancoDados);
    if (!falhas.empty())
        ui::MessageDlg("Não foi possível agendar os títulos: " + rtl::JoinStrings(falhas, ", ") +
                           ". Os demais foram agendados.",
                       ui::mtWarning, ui::mbOK);
    return falhas;
}

// ---- PIX -----------------------------------------------------------------------------------

void TDMQuitacaoReceber::LimparFluxoPIX() { FFluxoPIX = TFluxoPIX(); }

// Returns true when the settlement may go on without a question: the method is not a PIX one, no
// provider is set for the account, the charge is paid or was confirmed by hand, or the user chose
// to go on without a charge. False makes Executar ask. FFluxoPIX keeps the charge between calls,
// so a settlement tried again finds it.
bool TDMQuitacaoReceber::ReceberPIX(int FormaPagamento, int Conta, Currency Valor) {
    const TFormaQuitacao forma = lerForma(FBancoDados, FormaPagamento);
    // A charge already recorded as paid is not asked again, so repeating a settlement that failed
    // while being written does not open the window a second time.
    if (forma.TipoNFCe != "17" || FFluxoPIX.Situacao == 2) return true;
    std::unique_ptr<TConfiguracaoPIX> cfg = GetConfiguracaoPIX(Conta, FBancoDados);
    if (!cfg || cfg->PSP == pspNenhum) return true;
    TDMIntegracaoPIX& pix = DMIntegracaoPIX(FBancoDados);
    // The settlement's charge asked first: one still open is shown again,
    // and one already paid is recorded, never charged anew.
    const TCobrancaAnteriorPIX anterior = pix.CobrancaAnterior(*cfg, FFluxoPIX.TxId);
    // The earlier charge can be shown again if it is still active and its code is at hand; without
    // the code there is nothing to show, and a new one is made unless it was paid.
    const bool reusar = anterior.Ativa && !FFluxoPIX.QRCode.empty();
    if (!reusar && !anterior.Paga) {
        pix.AtualizarConfiguracaoPIX_PSP(*cfg);
        TREZoPSP& psp = *pix.GetPIX().PSP();
        TREZoPixEndPointCob& cob = psp.epCob();
        for (;;) {
            // The request is filled from the start on each attempt, so nothing of a refused one
            // remains in it.
            cob.CobSolicitada.Clear();
            TREZoPIXCobSolicitada& c = cob.CobSolicitada;
            if (!psp.ChavePIX().empty()) c.Setchave(psp.ChavePIX());
            c.calendario.expiracao = cfg->Expiracao;
            PreencherDevedorPIX(c, "", "");
            c.valor.original = Valor;
            if (cob.CriarCobrancaImediata()) break;
            // 5 marks the failed creation while the user decides. Yes tries again, Cancel ends the
            // settlement through the exception, and No returns the state to 0 and lets the
            // settlement go on without PIX.
            FFluxoPIX.Situacao = 5;
            const ui::TModalResult r = ui::MessageDlg(
                "Erro ao criar cobrança: \r\n" + cob.Problema().AsJSON() + "\r\nTentar novamente?", ui::mtError,
                ui::mbYesNoCancel);
            if (r == ui::mrYes) continue;
            if (r == ui::mrCancel) throw rtl::Exception("Operação cancelada pelo usuário");
            FFluxoPIX.Situacao = 0;
            return true;
        }
        const std::string txid = cob.CobGerada.txId();
        // Kept before anyone can pay it, so that a settlement given up
        // leaves it in the list of open charges; one that cannot be kept is
        // cancelled at its PSP and never shown.
        try {
            RegistrarCobrancaPIXQuitacao(FBancoDados, txid, FormaPagamento, Conta, Valor);
        } catch (const std::exception& e) {
            cob.CobRevisada.Clear();
            cob.CobRevisada.status = TREZoPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR;
            (void)cob.RevisarCobrancaImediata(txid);
            FFluxoPIX.Situacao = 0;
            throw rtl::Exception("Não foi possível guardar a cobrança PIX e ela foi cancelada.\r\n" +
                                 std::string(e.what()));
        }
        // The state, the TxId and the code are set after the charge has been registered. From here
        // on a new call finds it through CobrancaAnterior.
        FFluxoPIX.Situacao = 1;
        FFluxoPIX.TxId = txid;
        FFluxoPIX.QRCode = pix.QRCodeCobrancaGerada();
    }
    TREZoPSP& psp = *pix.GetPIX().PSP();
    bool manual = false;
    // A charge found paid needs no window, and manual stays false. Otherwise the window tells by
    // its result whether the user confirmed the payment by hand.
    if (!anterior.Paga) {
        manual = MostrarJanelaCobrancaPIX(pix.JanelaCobranca(FFluxoPIX.TxId, FFluxoPIX.QRCode, Valor,
                                                             TParametros(FBancoDados).GetRazaoSocial(), FBancoDados));
    }
    // A reference, not a copy: the status and the payments read below are those left there by the
    // last exchange with the provider, including the check that follows.
    TREZoPIXCobCompleta& completa = psp.epCob().CobCompleta;
    // The PSP's last answer is taken only for this charge and its amount,
    // what was paid beyond it given back.
    if (!manual && completa.status != TREZoPIXStatusCobranca::stcNENHUM)
        pix.ConferirCobrancaPaga(*cfg, FFluxoPIX.TxId, Valor);
    if (completa.pix.Count() > 0) FFluxoPIX.E2EId = completa.pix[0].endToEndId();
    // 6 records a confirmation by hand; without one the state comes from the provider's status.
    FFluxoPIX.Situacao = manual ? 6 : SituacaoPIXDoStatus(completa.status);
    if (manual) {
        // Taken off the PSP, so that the customer cannot pay it as well.
        const TRetiradaCobrancaPIX r = RetirarCobrancaConfirmadaManualmente(*cfg, FFluxoPIX.TxId, Valor, FBancoDados);
        // The provider may turn out to have the payment after all. It then counts as paid, with
        // the payment's own identification, rather than as confirmed by hand.
        if (r.Paga) {
            FFluxoPIX.Situacao = 2;
            if (!r.E2E.empty()) FFluxoPIX.E2EId = r.E2E;
        }
        if (!r.Aviso.empty()) ui::ShowMessage(r.Aviso);
    }
    // In this state the charge is closed in the register and forgotten, so the next attempt
    // creates another. In the other unpaid states the TxId stays and the same charge is asked
    // about first.
    if (FFluxoPIX.Situacao == 3) {
        EncerrarCobrancaPIXQuitacao(FBancoDados, FFluxoPIX.TxId);
        FFluxoPIX.TxId.clear();
        FFluxoPIX.QRCode.clear();
    }
    return FFluxoPIX.Situacao == 2 || FFluxoPIX.Situacao == 6;
}

// ---- Printouts -----------------------------------------------------------------------------

TPaginaTexto TDMQuitacaoReceber::Listagem() {
    TPaginaTexto pg(66, 132, 17, 6);
    const std::string traco(132, '-');
    auto moedaTexto = [](Currency v) { return rtl::FormatCurr(",0.00", v); };
    TParametros parametros(FBancoDados);
    pg.Escrever(1, 1, CompletarDireita(parametros.GetNome(), 50));
    pg.Escrever(1, 51, Centralizar("QUITAÇÃO DE CONTAS A RECEBER", 32));
    pg.Escrever(1, 124, "Pág. " + rtl::FormatFloat("000", 1));
    pg.Escrever(2, 1, Centralizar("DATA: " + rtl::FormatDateTime("dd/mm/yyyy", FDataQuitacao), 132));
    pg.Escrever(3, 1, traco);
    pg.Escrever(4, 1,
                "Nº DOC.     FPV CLIENTE                         EMISSÃO    VENCTO.         DEVIDO R$   MULTA R$   "
                "JUROS R$   DESC. R$  VALOR REC. R$");
    pg.Escrever(5, 1, traco);
    int l = 6;
    auto linha = [&](const std::string& texto) {
        if (l > 66) {
            pg.NovaPagina();
            l = 1;
        }
        pg.Escrever(l++, 1, texto);
    };
    {
        TPreservarLinha preservar(cdsSelecao);
        // Posts a pending edit before the walk, so that the line printed for that title agrees
        // with the totals below.
        cdsSelecao.CheckBrowseMode();
        for (cdsSelecao.First(); !cdsSelecao.Eof(); cdsSelecao.Next()) {
            auto f = [&](const char* c) -> db::TField& { return *cdsSelecao.FieldByName(c); };
            auto dt = [&](const char* c) {
                return f(c).IsNull() ? std::string() : rtl::FormatDateTime("dd/mm/yyyy", f(c).AsDateTime());
            };
            // The widths have to match the heading written above: 12, 4, 31, 11, 11, 15, 11, 11,
            // 11 and 14 make 131 of the 132 columns. Amounts are aligned to the right one column
            // short of their width, which leaves a blank between them.
            linha(CompletarDireita(f("NUMDOC").AsString(), 12) + CompletarDireita(f("SIGLA_FP").AsString(), 4) +
                  CompletarDireita(f("NOME_CLIENTE").AsString(), 31) + CompletarDireita(dt("DATA_EMISSAO"), 11) +
                  CompletarDireita(dt("DATA_VENCIMENTO"), 11) +
                  CompletarDireita(AlinharDireita(moedaTexto(moeda(f("VALOR_DEVIDO"))), 14), 15) +
                  CompletarDireita(AlinharDireita(moedaTexto(moeda(f("VALOR_MULTA"))), 10), 11) +
                  CompletarDireita(AlinharDireita(moedaTexto(moeda(f("JUROS"))), 10), 11) +
                  CompletarDireita(AlinharDireita(moedaTexto(moeda(f("DESCONTO"))), 10), 11) +
                  AlinharDireita(moedaTexto(moeda(f("VALOR_RECEBIDO"))), 14));
        }
    }
    linha(traco);
    if (66 - l + 1 < 7) {
        pg.NovaPagina();
        l = 1;
    }
    const std::pair<const char*, Currency> totais[] = {{"Total Multa... R$: ", TotalMulta()},
                                                       {"Total Juros... R$: ", TotalJuros()},
                                                       {"Total Desconto R$: ", TotalDesconto()},
                                                       {"Total Recebido R$: ", TotalRecebido()}};
    for (const auto& [rotulo, valor] : totais) linha(AlinharDireita(rotulo + AlinharDireita(moedaTexto(valor), 14), 132));
    linha(traco);
    const std::string dataHora = "Data/Hora: " + rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", DataHoraServidor(FBancoDados));
    const std::string usuario = "Usuário: " + Usuario.Nome;
    // The date takes the columns the user's name leaves: after a name part of 12, it is aligned to
    // the right in the remaining 120.
    linha(usuario + AlinharDireita(dataHora, 132 - static_cast<int>(rtl::Length(usuario))));
    return pg;
}

void TDMQuitacaoReceber::ImprimirListagem() { ImprimirPaginaTexto(Listagem(), "Quitação", true); }

void TDMQuitacaoReceber::ImprimirRecibos() {
    std::vector<TItemDocumento> itens;
    // Prints what the last settlement wrote, by title and receipt number. After a failure
    // FLancados is empty and nothing is printed, so the call needs no test of its own.
    for (const TRecebimentoLancado& r : FLancados) itens.push_back({r.NumDoc, r.NumRec});
    if (itens.empty()) return;
    ImprimirReciboPagamentoItens(trRecebimento, itens, 0, true, 0, 0, "", FBancoDados);
}

}  // namespace quarv
