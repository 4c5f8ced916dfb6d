/*
 * Builds in memory a list of payables to settle, splits each into payment lines and keeps totals
 * by creditor, then writes the whole settlement in one transaction. Field events drive it: a new
 * ID is validated and loaded, the row's amounts become its payment line, and edited payment lines
 * are summed back into the row. FSincronizacaoSuspensa stops the first direction and
 * FTotaisSuspensos the second, so that they do not set each other off. Posting a row moves the
 * totals of its creditor, whose credit limit may then be checked. Quitar locks the payables,
 * compares them with the list, writes payments and cheques, and remembers a commit that got no
 * answer so that it can be checked before the next settlement.
 */
#include "business/banking/QuitacaoPagarDados.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "business/finance/AutorizacaoFinanceiro.h"
#include "business/finance/FormaPagamentoDados.h"
#include "business/finance/PagarDados.h"
#include "business/banking/ValoresBanco.h"
#include "common/ErrosFirebird.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/Bloqueios.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/TentativasConflito.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBError.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FlagGuard.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "registers/Pessoas2Dados.h"

namespace quarv {

using db::TDataSetState;
using db::TFieldType;
using rtl::Currency;
using rtl::TDateTime;

namespace {

// Who holds a payable this settlement could not take, in the user's words.
std::string ContaEmUso(const db::EIBError& Erro, db::TIBDatabase* BancoDados) {
    // The database error alone says just that a row is held; who holds it decides the text. For an
    // edit, the description of the lock is added so that the user knows whom to wait for.
    switch (DonoDoBloqueio(Erro, BancoDados)) {
        case TDonoBloqueio::Quitacao:
            return "A conta está sendo paga por outra estação. Tente novamente em instantes.";
        case TDonoBloqueio::Edicao:
            return "A conta está em edição em outra estação. Tente novamente quando ela gravar ou desistir da "
                   "edição.\r\n" +
                   DescreverBloqueio(Erro, BancoDados);
        default: return "A conta estava sendo gravada por outra estação ao mesmo tempo. Tente novamente.";
    }
}

// The living modules, built on first use, so it does not depend on the order in which static
// objects of different files are initialized. The constructor adds to it and the destructor
// removes.
std::vector<TDMQuitacaoPagar*>& instancias() {
    static std::vector<TDMQuitacaoPagar*> v;
    return v;
}

// The current row restored after walking the rows.
class TPreservarLinha {
public:
    // Zero stands for no bookmark, when the dataset is closed or empty. Controls are disabled here
    // and enabled in the destructor, so a return or an exception in the middle of a walk leaves
    // them paired.
    explicit TPreservarLinha(db::TDataSet& d) : d_(d), marca_(d.Active() && !d.IsEmpty() ? d.GetBookmark() : 0) {
        d_.DisableControls();
    }
    ~TPreservarLinha() {
        // The marked row may have been deleted during the walk, so the bookmark is tested before
        // going back to it.
        if (marca_ && d_.BookmarkValid(marca_)) d_.GotoBookmark(marca_);
        d_.EnableControls();
    }

private:
    db::TDataSet& d_;
    db::TBookmark marca_;
};

}  // namespace

// Holds the one progress callback shared by the program; it stays empty until
// RegistrarProgressoQuitacao fills it.
TMostrarProgresso& mostrarProgresso() {
    static TMostrarProgresso f;
    return f;
}

void RegistrarProgressoQuitacao(TMostrarProgresso Mostrar) { mostrarProgresso() = std::move(Mostrar); }

// Returns the creditor's balance, with a progress notice around the calculation when a date is
// given and a callback is registered. The callback returns the function that closes the notice,
// which may itself be empty and is therefore tested before each call.
Currency SaldoCredor(TDMPessoas2& Pessoas, TDateTime Data) {
    if (Data == 0 || !mostrarProgresso()) return Pessoas.SaldoEm(Data);
    const std::function<void()> fechar = mostrarProgresso()("Calculando saldo...");
    Currency saldo;
    try {
        saldo = Pessoas.SaldoEm(Data);
    } catch (...) {
        // The notice is closed on the error path too, or it would stay on the screen after the
        // exception.
        if (fechar) fechar();
        throw;
    }
    if (fechar) fechar();
    return saldo;
}

const std::vector<TDMQuitacaoPagar*>& TDMQuitacaoPagar::Instancias() { return instancias(); }

// Creates the three helper modules with this one as owner, then the in-memory datasets. The user
// is read once here, so audit rows carry who opened the settlement.
TDMQuitacaoPagar::TDMQuitacaoPagar(ui::TComponent* AOwner, db::TIBDatabase* BancoDados)
    : ui::TComponent(AOwner), FBancoDados(BancoDados ? BancoDados : GetBancoDados()) {
    SetName("DMQuitacaoPagar");
    FUsuario = quarv::Usuario.Codigo;
    FDataQuitacao = DiaLojaPadrao(FBancoDados);
    FDMPessoas = ui::New<TDMPessoas2>(this, FBancoDados, true);
    FDMFormaPagamento = ui::New<TDMFormaPagamento>(this, FBancoDados, true);
    FDMFormaPagamento->SetMostrarInativos(false);
    FDMFormaPagamento->SetFiltroTipo(4);
    FDMPagar = ui::New<TDMPagar>(this, FBancoDados, true);
    criarConjuntos();
    // Added last, once construction can no longer fail: the destructor does not run for a
    // half-built object, and its pointer would remain in the list.
    instancias().push_back(this);
}

TDMQuitacaoPagar::~TDMQuitacaoPagar() {
    auto& v = instancias();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// Defines the three datasets and ties their events together: cdsSelecao has a row per payable,
// cdsPagamentos one or more payment lines per payable, linked by ID, and cdsTotalCredor a row per
// creditor. The fields must exist before CreateDataSet and before handlers are attached to them.
void TDMQuitacaoPagar::criarConjuntos() {
    db::TClientDataSet& s = cdsSelecao;
    AdicionarCampo(s, "ID", TFieldType::ftInteger, 0, "ID", 0, true);
    AdicionarCampo(s, "NUMERO_DOCUMENTO", TFieldType::ftString, 30, "Nº Documento");
    AdicionarCampo(s, "NOTA_FISCAL", TFieldType::ftInteger, 0, "Nota Fiscal")->DisplayFormat = "000000;-";
    AdicionarCampo(s, "DATA_VENCIMENTO", TFieldType::ftDate, 0, "Vencimento");
    AdicionarCampo(s, "VALOR_DEVIDO", TFieldType::ftCurrency, 0, "Valor Devido");
    AdicionarCampo(s, "JUROS", TFieldType::ftCurrency, 0, "Juros");
    AdicionarCampo(s, "DESCONTO", TFieldType::ftCurrency, 0, "Desconto");
    AdicionarCampo(s, "VALOR_PAGO", TFieldType::ftCurrency, 0, "Valor Pago");
    s.AddField("VALOR_RESTANTE", TFieldType::ftCurrency, 0, db::TFieldKind::fkCalculated)->SetDisplayLabel("Restante");
    AdicionarCampo(s, "NOME_CREDOR", TFieldType::ftString, 120, "Credor");
    AdicionarCampo(s, "FORNECEDOR", TFieldType::ftInteger, 0, "Fornecedor");
    AdicionarCampo(s, "FORMA_PAGAMENTO", TFieldType::ftInteger, 0, "Forma de pagamento");
    AdicionarCampo(s, "SIGLA_FP", TFieldType::ftString, 3, "F.P.");
    s.CreateDataSet();
    for (db::TField* f : s.Fields())
        if (f->DataType() == TFieldType::ftCurrency) f->DisplayFormat = ",0.00";
    // What is left is due + interest - discount - paid. With 100 due, 5 of interest, 2 of discount
    // and 103 paid, nothing is left.
    s.OnCalcFields = [](db::TDataSet& d) {
        d.FieldByName("VALOR_RESTANTE")->SetAsCurrency(
            Moeda(*d.FieldByName("VALOR_DEVIDO")) + Moeda(*d.FieldByName("JUROS")) -
            Moeda(*d.FieldByName("DESCONTO")) - Moeda(*d.FieldByName("VALOR_PAGO")));
    };
    // A new row has added nothing to its creditor's totals yet, so the remembered amounts go back
    // to zero; selecaoPostada will then add the row's full values.
    s.OnNewRecord = [this](db::TDataSet& d) {
        for (const char* c : {"VALOR_PAGO", "JUROS", "DESCONTO"}) AtribuirSemOnChange(*d.FieldByName(c), Currency());
        FRef = FAoEntrar = {};
        FIdCarregado = 0;
    };
    s.FieldByName("ID")->OnValidate = [this](db::TField& f) { validarID(f); };
    s.FieldByName("ID")->OnChange = [this](db::TField& f) { carregarConta(f); };
    // The ceiling is due + interest - discount: with 100, 5 and 2, a payment of 103 passes and
    // 103.01 is refused.
    s.FieldByName("VALOR_PAGO")->OnValidate = [](db::TField& f) {
        db::TDataSet& d = f.DataSet();
        if (Moeda(f) > Moeda(*d.FieldByName("JUROS")) + Moeda(*d.FieldByName("VALOR_DEVIDO")) -
                           Moeda(*d.FieldByName("DESCONTO")))
            throw rtl::Exception("Valor pago não pode ser superior ao valor da conta");
    };
    s.FieldByName("VALOR_PAGO")->OnChange = [this](db::TField&) { sincronizarPagamentos(); };
    s.FieldByName("JUROS")->OnChange = [this](db::TField& f) { alterarJuros(f); };
    s.FieldByName("DESCONTO")->OnChange = [this](db::TField& f) { alterarDesconto(f); };
    s.FieldByName("FORMA_PAGAMENTO")->OnValidate = [this](db::TField& f) { validarFormaPagamento(f); };
    s.FieldByName("FORMA_PAGAMENTO")->OnChange = [this](db::TField& f) { alterarFormaPagamento(f); };
    // Typed text is not stored as it is; siglaDigitada turns it into a method code, and validating
    // that code writes the acronym.
    s.FieldByName("SIGLA_FP")->OnSetText = [this](db::TField& f, const std::string& t) { siglaDigitada(f, t); };
    s.AfterPost = [this](db::TDataSet&) { selecaoPostada(); };
    // On arriving at a row its amounts are remembered twice: FRef is what interest and discount
    // edits are compared with, FAoEntrar what the creditor's totals already include. FIdCarregado
    // is the payable whose payment lines belong to the row.
    s.AfterScroll = [this](db::TDataSet&) {
        FRef = FAoEntrar = valoresSelecao();
        FIdCarregado = cdsSelecao.FieldByName("ID")->IsNull() ? 0 : cdsSelecao.FieldByName("ID")->AsInteger();
    };
    // Payments and totals are corrected before the deletion, while the row's ID and creditor can
    // still be read; observers are told after it, when the row is gone.
    s.BeforeDelete = [this](db::TDataSet&) { antesExcluirSelecao(); };
    s.AfterDelete = [this](db::TDataSet&) { NotificarObservadores(); };
    // Loading an ID creates a payment line at once, so giving up a new row must remove its lines,
    // or they would be left without a payable. Cancelling the edit of an existing row does not
    // delete its lines.
    s.BeforeCancel = [this](db::TDataSet& d) {
        if (d.State() == TDataSetState::dsInsert && !d.FieldByName("ID")->IsNull()) {
            const int id = d.FieldByName("ID")->AsInteger();
            // Keeps the AfterDelete of the payments from writing sums into the row being
            // cancelled.
            rtl::TFlagGuard m(FTotaisSuspensos);
            for (bool achou = cdsPagamentos.Locate("ID", id); achou; achou = cdsPagamentos.Locate("ID", id))
                cdsPagamentos.Delete();
        }
    };
    // A second cursor over the same data: it can search and walk the posted rows without moving
    // cdsSelecao or ending the edit in progress there.
    cdsClone.CloneCursor(cdsSelecao, true);

    db::TClientDataSet& p = cdsPagamentos;
    AdicionarCampo(p, "ID", TFieldType::ftInteger, 0, "ID");
    AdicionarCampo(p, "NUMERO_DOCUMENTO", TFieldType::ftString, 30, "Nº Documento");
    AdicionarCampo(p, "JUROS", TFieldType::ftCurrency, 0, "Juros");
    AdicionarCampo(p, "DESCONTO", TFieldType::ftCurrency, 0, "Desconto");
    AdicionarCampo(p, "VALOR_PAGO", TFieldType::ftCurrency, 0, "Valor Pago");
    AdicionarCampo(p, "FORMA_PAGAMENTO", TFieldType::ftInteger, 0, "Forma de pagamento");
    AdicionarCampo(p, "SIGLA_FP", TFieldType::ftString, 3, "F.P.");
    p.CreateDataSet();
    for (db::TField* f : p.Fields())
        if (f->DataType() == TFieldType::ftCurrency) f->DisplayFormat = ",0.00";
    // An unknown code makes siglaForma throw, so the field refuses the value; a known one fills
    // the acronym.
    p.FieldByName("FORMA_PAGAMENTO")->OnValidate = [this](db::TField& f) {
        f.DataSet().FieldByName("SIGLA_FP")->SetAsString(siglaForma(f.AsInteger(), f));
    };
    // A posted or deleted payment line is summed back into the list row, unless FTotaisSuspensos
    // is on.
    p.AfterPost = [this](db::TDataSet&) { pagamentosParaSelecao(); };
    p.AfterDelete = [this](db::TDataSet&) { pagamentosParaSelecao(); };

    db::TClientDataSet& c = cdsTotalCredor;
    AdicionarCampo(c, "CODIGO", TFieldType::ftInteger, 0, "Código")->DisplayFormat = "00000";
    AdicionarCampo(c, "NOME", TFieldType::ftString, 120, "Credor");
    AdicionarCampo(c, "JUROS", TFieldType::ftCurrency, 0, "Juros");
    AdicionarCampo(c, "DESCONTO", TFieldType::ftCurrency, 0, "Desconto");
    AdicionarCampo(c, "VALOR_PAGO", TFieldType::ftCurrency, 0, "Valor Pago");
    AdicionarCampo(c, "ATENCAO", TFieldType::ftBoolean, 0, "#");
    c.CreateDataSet();
    for (db::TField* f : c.Fields())
        if (f->DataType() == TFieldType::ftCurrency) f->DisplayFormat = ",0.00";
    // Remembers the creditor's amounts on arrival, which credorAntesPostar compares with those
    // about to be posted.
    c.AfterScroll = [this](db::TDataSet& d) {
        FCredorAoEntrar = {Moeda(*d.FieldByName("JUROS")), Moeda(*d.FieldByName("DESCONTO")),
                           Moeda(*d.FieldByName("VALOR_PAGO"))};
    };
    c.BeforePost = [this](db::TDataSet&) { credorAntesPostar(); };
}

// ---- Observers ----------------------------------------------------------------------------

void TDMQuitacaoPagar::RegistrarObservador(IObservadorQuitacao* Observador) {
    // A null observer and one already registered are ignored, so each is notified once per round.
    if (Observador && std::find(FObservadores.begin(), FObservadores.end(), Observador) == FObservadores.end())
        FObservadores.push_back(Observador);
}

void TDMQuitacaoPagar::RemoverObservador(IObservadorQuitacao* Observador) {
    FObservadores.erase(std::remove(FObservadores.begin(), FObservadores.end(), Observador), FObservadores.end());
}

void TDMQuitacaoPagar::NotificarObservadores() {
    // Goes over a copy, since an observer may register or remove one from inside Atualizar, which
    // would upset a walk over FObservadores itself.
    const std::vector<IObservadorQuitacao*> lista = FObservadores;
    for (IObservadorQuitacao* o : lista) o->Atualizar();
}

// ---- The list ------------------------------------------------------------------------------

void TDMQuitacaoPagar::NovaQuitacao() {
    // With both flags on, emptying the datasets does not start the exchange between rows and
    // payments.
    rtl::TFlagGuard t(FTotaisSuspensos), s(FSincronizacaoSuspensa);
    cdsSelecao.Cancel();
    cdsPagamentos.Cancel();
    // A filter left from viewing split payments would hide lines of the next list.
    cdsPagamentos.SetFiltered(false);
    cdsSelecao.EmptyDataSet();
    cdsPagamentos.EmptyDataSet();
    cdsTotalCredor.EmptyDataSet();
    FRef = FAoEntrar = FCredorAoEntrar = {};
    FIdCarregado = 0;
    // Only the result of the last settlement is cleared. FNaoConfirmados is kept, because an
    // unanswered commit still has to be asked about, even when a new list is started.
    FItensQuitados.clear();
    NotificarObservadores();
}

// The clone shows posted rows only, so a row still being inserted does not make the list
// non-empty.
bool TDMQuitacaoPagar::SelecaoVazia() { return !cdsSelecao.Active() || cdsClone.IsEmpty(); }

TDMQuitacaoPagar::TValores TDMQuitacaoPagar::valoresSelecao() {
    db::TDataSet& s = cdsSelecao;
    // An empty list in browse mode has no row to read and gives zeros. While a first row is being
    // inserted, its values are read.
    if (!s.Active() || (s.IsEmpty() && s.State() == TDataSetState::dsBrowse)) return {};
    return {Moeda(*s.FieldByName("JUROS")), Moeda(*s.FieldByName("DESCONTO")), Moeda(*s.FieldByName("VALOR_PAGO"))};
}

// Refuses a payable already in the list or not found in PAGAR. A null ID passes, as the row may be
// cleared to choose another.
void TDMQuitacaoPagar::validarID(db::TField& Campo) {
    if (Campo.IsNull()) return;
    const int id = Campo.AsInteger();
    // The row's own payable is left out of the search: typing 15 again on the row that holds 15 is
    // accepted, while 15 on another row is a duplicate.
    if (id != FIdCarregado && cdsClone.Locate("ID", id))
        throw rtl::Exception(rtl::Format("Documento #%d já lançado", {id}));
    bool achou = false;
    ConsultarLinhas(
        "select PG.ID from PAGAR PG where PG.ID = :ID", [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(id); },
        [&](db::TIBSQL&) { achou = true; }, FBancoDados);
    if (!achou) throw rtl::Exception(rtl::Format(MsgNaoEncontrado, {Campo.DisplayLabel(), Campo.AsString()}));
}

// Runs after validarID has accepted the ID. Removes the lines of the previous payable, fills the
// row from PAGAR and proposes paying all that is due, then creates the payment line with a single
// synchronization at the end.
void TDMQuitacaoPagar::carregarConta(db::TField& Campo) {
    db::TDataSet& s = cdsSelecao;
    // The payments of the payable the row held before go with it.
    if (FIdCarregado != 0) {
        rtl::TFlagGuard t(FTotaisSuspensos);
        for (bool achou = cdsPagamentos.Locate("ID", FIdCarregado); achou;
             achou = cdsPagamentos.Locate("ID", FIdCarregado))
            cdsPagamentos.Delete();
    }
    // A cleared ID leaves the row with no payable and no payment lines.
    if (Campo.IsNull()) {
        FIdCarregado = 0;
        return;
    }
    const int id = Campo.AsInteger();
    // What is due already counts interest, discount and payments recorded before: 500 + 10 - 0 -
    // 200 gives 310. The row's own JUROS and DESCONTO start at zero, being additions made by this
    // settlement.
    ConsultarLinhas(
        "select PG.DATAVENCTO, (PG.VALOR + PG.JUROS - PG.DESCONTO - PG.VALORPAGO) as DEVIDO, PG.NOME_CREDOR,\n"
        "PG.FORNECEDOR, PG.NUMERO_DOCUMENTO, CP.NOTAFISCAL NOTA_FISCAL\n"
        "from PAGAR PG\n"
        "left join COMPRAS CP on (CP.NUMPEDIDO = PG.COMPRA)\n"
        "where PG.ID = :ID",
        [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(id); },
        [&](db::TIBSQL& q) {
            // Without it, setting VALOR_PAGO below would synchronize a payment from a half-filled
            // row.
            rtl::TFlagGuard sinc(FSincronizacaoSuspensa);
            auto copiar = [&](const char* destino, const char* origem) {
                db::TField* o = q.FieldByName(origem);
                if (o->IsNull()) s.FieldByName(destino)->Clear();
                else s.FieldByName(destino)->SetAsVariant(o->AsVariant());
            };
            copiar("NOTA_FISCAL", "NOTA_FISCAL");
            copiar("NUMERO_DOCUMENTO", "NUMERO_DOCUMENTO");
            copiar("DATA_VENCIMENTO", "DATAVENCTO");
            const Currency devido = q.FieldByName("DEVIDO")->AsCurrency();
            s.FieldByName("VALOR_DEVIDO")->SetAsCurrency(devido);
            // Set without OnChange, or alterarJuros and alterarDesconto would adjust a paid amount
            // that belongs to the previous contents of the row.
            AtribuirSemOnChange(*s.FieldByName("JUROS"), Currency());
            AtribuirSemOnChange(*s.FieldByName("DESCONTO"), Currency());
            copiar("FORNECEDOR", "FORNECEDOR");
            copiar("NOME_CREDOR", "NOME_CREDOR");
            // Comes after VALOR_DEVIDO, JUROS and DESCONTO because its validation measures it
            // against those three.
            s.FieldByName("VALOR_PAGO")->SetAsCurrency(devido);
            // Method 1 is just the default; a method already chosen on the row is kept.
            if (s.FieldByName("FORMA_PAGAMENTO")->IsNull()) s.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(1);
        },
        FBancoDados);
    FIdCarregado = id;
    // FAoEntrar is left alone here: it must go on saying what the creditor's totals contain until
    // the row is posted.
    FRef = valoresSelecao();
    sincronizarPagamentos();
}

// Added interest raises the paid amount by the same difference, so that the row stays fully paid:
// with 100 paid, interest going from 0 to 5 makes it 105, and from 5 to 3 makes it 103.
void TDMQuitacaoPagar::alterarJuros(db::TField& Campo) {
    const Currency novo = Moeda(Campo);
    if (novo == FRef.Juros) return;
    db::TField& pago = *cdsSelecao.FieldByName("VALOR_PAGO");
    // A paid amount that no longer matches the reference was typed by the user, for instance a
    // partial 60, and is respected: only the reference is renewed.
    if (Moeda(pago) != FRef.Pago) {
        FRef = valoresSelecao();
        return;
    }
    const Currency antigo = FRef.Juros;
    {
        // The paid amount is changed quietly and the payments are brought up to date once, after
        // the new reference is taken.
        rtl::TFlagGuard s(FSincronizacaoSuspensa);
        AtribuirSemOnChange(pago, Moeda(pago) - antigo + novo);
    }
    FRef = valoresSelecao();
    sincronizarPagamentos();
}

// The mirror of alterarJuros with the sign turned: with 105 paid, a discount going from 0 to 2
// makes it 103. A paid amount typed by the user is likewise left as it is.
void TDMQuitacaoPagar::alterarDesconto(db::TField& Campo) {
    const Currency novo = Moeda(Campo);
    if (novo == FRef.Desconto) return;
    db::TField& pago = *cdsSelecao.FieldByName("VALOR_PAGO");
    if (Moeda(pago) != FRef.Pago) {
        FRef = valoresSelecao();
        return;
    }
    const Currency antigo = FRef.Desconto;
    {
        rtl::TFlagGuard s(FSincronizacaoSuspensa);
        AtribuirSemOnChange(pago, Moeda(pago) + antigo - novo);
    }
    FRef = valoresSelecao();
    sincronizarPagamentos();
}

// What is typed on the row becomes its one payment.
void TDMQuitacaoPagar::sincronizarPagamentos() {
    db::TDataSet& s = cdsSelecao;
    // Nothing to do while a caller is filling several fields, or while the row has no payable to
    // attach a payment to.
    if (FSincronizacaoSuspensa || s.FieldByName("ID")->IsNull()) return;
    // The posts and deletes below must not be summed back into the row they come from.
    rtl::TFlagGuard t(FTotaisSuspensos);
    const int id = s.FieldByName("ID")->AsInteger();
    // The filter in use, such as the one of FiltrarPagamentos, is saved and put back at the end.
    const bool filtrado = cdsPagamentos.Filtered();
    const std::string filtro = cdsPagamentos.Filter();
    // With the filter on this payable, IsEmpty, Last and RecordCount below refer to its lines
    // alone.
    cdsPagamentos.SetFilter("ID = " + std::to_string(id));
    cdsPagamentos.SetFiltered(true);
    cdsPagamentos.First();
    if (cdsPagamentos.IsEmpty()) {
        cdsPagamentos.Append();
        cdsPagamentos.FieldByName("ID")->SetAsInteger(id);
    } else {
        cdsPagamentos.Edit();
    }
    db::TDataSet& p = cdsPagamentos;
    p.FieldByName("NUMERO_DOCUMENTO")->SetAsString(s.FieldByName("NUMERO_DOCUMENTO")->AsString());
    for (const char* c : {"JUROS", "DESCONTO", "VALOR_PAGO"}) p.FieldByName(c)->SetAsCurrency(Moeda(*s.FieldByName(c)));
    // Codes of 0 and -1 are not methods (-1 means that the lines differ), so the line keeps the
    // one it has.
    if (s.FieldByName("FORMA_PAGAMENTO")->AsInteger() > 0)
        p.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(s.FieldByName("FORMA_PAGAMENTO")->AsInteger());
    p.Post();
    // The first line now carries the whole amount, so the others go: lines of 60 and 40 with 90
    // typed on the row leave one line of 90.
    while (p.RecordCount() > 1) {
        p.Last();
        p.Delete();
    }
    cdsPagamentos.SetFilter(filtro);
    cdsPagamentos.SetFiltered(filtrado);
}

// Finds the method by code in the helper module and returns its trimmed acronym. Throws when the
// code is unknown, naming the field by its label, which is why validations can rely on it to
// refuse a value.
std::string TDMQuitacaoPagar::siglaForma(int Codigo, const db::TField& Campo) {
    if (!FDMFormaPagamento->Localizar("CODIGO", std::to_string(Codigo)) ||
        FDMFormaPagamento->TabelaPrincipal.IsEmpty())
        throw rtl::Exception(rtl::Format("%s '%s' não cadastrado", {Campo.DisplayLabel(), std::to_string(Codigo)}));
    return rtl::Trim(FDMFormaPagamento->TabelaPrincipal.FieldByName("SIGLA")->AsString());
}

void TDMQuitacaoPagar::validarFormaPagamento(db::TField& Campo) {
    db::TField& sigla = *Campo.DataSet().FieldByName("SIGLA_FP");
    // The dash is set first and stays for null, 0 and -1, so a row whose payments use different
    // methods shows "-".
    AtribuirSemOnChange(sigla, std::string("-"));
    if (Campo.IsNull() || Campo.AsInteger() <= 0) return;
    AtribuirSemOnChange(sigla, siglaForma(Campo.AsInteger(), Campo));
}

// Passes a method chosen on the row to all of its payment lines. The -1 written by
// pagamentosParaSelecao is ignored, or it would erase the different methods it stands for.
void TDMQuitacaoPagar::alterarFormaPagamento(db::TField& Campo) {
    if (FSincronizacaoSuspensa || cdsSelecao.FieldByName("ID")->IsNull() || Campo.IsNull() || Campo.AsInteger() <= 0)
        return;
    // The amounts do not change here, so the posts need not be summed back into the row.
    rtl::TFlagGuard t(FTotaisSuspensos);
    const int id = cdsSelecao.FieldByName("ID")->AsInteger();
    TPreservarLinha linha(cdsPagamentos);
    for (cdsPagamentos.First(); !cdsPagamentos.Eof(); cdsPagamentos.Next()) {
        if (cdsPagamentos.FieldByName("ID")->AsInteger() != id) continue;
        cdsPagamentos.Edit();
        cdsPagamentos.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(Campo.AsInteger());
        cdsPagamentos.Post();
    }
}

void TDMQuitacaoPagar::siglaDigitada(db::TField& Campo, const std::string& Texto) {
    const std::string t = rtl::Trim(Texto);
    // The same acronym in other letter case is no change; going on would give the row's method to
    // split lines for nothing.
    if (rtl::UpperCase(t) == rtl::UpperCase(rtl::Trim(Campo.AsString()))) return;
    db::TField& forma = *cdsSelecao.FieldByName("FORMA_PAGAMENTO");
    int numero = 0;
    // A number is taken as the method's code, other text as its acronym. Either way
    // FORMA_PAGAMENTO is set, and its events validate it, write the acronym and update the
    // payments.
    if (rtl::TryStrToInt(t, numero)) {
        forma.SetAsInteger(numero);
        return;
    }
    if (!FDMFormaPagamento->Localizar("SIGLA", t) || FDMFormaPagamento->TabelaPrincipal.IsEmpty())
        throw rtl::Exception(rtl::Format("%s '%s' não encontrada", {"Forma de pagamento", t}));
    forma.SetAsInteger(FDMFormaPagamento->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

// The row's amounts are the sums of its payments; its method the one they
// share (-1 when they differ).
void TDMQuitacaoPagar::pagamentosParaSelecao() {
    if (FTotaisSuspensos) return;
    db::TDataSet& s = cdsSelecao;
    if (s.FieldByName("ID")->IsNull()) return;
    // Setting FORMA_PAGAMENTO below fires alterarFormaPagamento, which would otherwise write back
    // to the lines just read.
    rtl::TFlagGuard sinc(FSincronizacaoSuspensa);
    const int id = s.FieldByName("ID")->AsInteger();
    TValores soma;
    int forma = 0;
    bool primeira = true;
    {
        TPreservarLinha linha(cdsPagamentos);
        for (cdsPagamentos.First(); !cdsPagamentos.Eof(); cdsPagamentos.Next()) {
            if (cdsPagamentos.FieldByName("ID")->AsInteger() != id) continue;
            soma.Juros += Moeda(*cdsPagamentos.FieldByName("JUROS"));
            soma.Desconto += Moeda(*cdsPagamentos.FieldByName("DESCONTO"));
            soma.Pago += Moeda(*cdsPagamentos.FieldByName("VALOR_PAGO"));
            const int f = cdsPagamentos.FieldByName("FORMA_PAGAMENTO")->AsInteger();
            // Lines with methods 1 and 1 give 1; 1, 2 and 1 give -1, which sticks once two differ.
            // With no line left it stays 0.
            forma = primeira ? f : (forma == f ? forma : -1);
            primeira = false;
        }
    }
    // The row is left in edit mode; the creditor's totals follow when it is posted.
    if (!db::InEditModes(s.State())) s.Edit();
    // Set without OnChange, as alterarJuros would move a paid amount that is already the right
    // sum.
    AtribuirSemOnChange(*s.FieldByName("JUROS"), soma.Juros);
    AtribuirSemOnChange(*s.FieldByName("DESCONTO"), soma.Desconto);
    AtribuirSemOnChange(*s.FieldByName("VALOR_PAGO"), soma.Pago);
    s.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(forma);
    FRef = valoresSelecao();
}

// ---- Creditor totals ----------------------------------------------------------------------

void TDMQuitacaoPagar::selecaoPostada() {
    db::TDataSet& s = cdsSelecao;
    // The creditor's totals are kept by difference: the row's new amounts come in and those
    // counted before, in FAoEntrar, go out.
    const TValores novo = valoresSelecao();
    const rtl::Variant codigo = s.FieldByName("FORNECEDOR")->AsVariant();
    const std::string nome = s.FieldByName("NOME_CREDOR")->AsString();
    db::TClientDataSet& c = cdsTotalCredor;
    bool achou = false;
    // Code and name together identify the creditor, so two names under one code have separate
    // totals.
    for (c.First(); !c.Eof(); c.Next())
        if (c.FieldByName("CODIGO")->AsVariant() == codigo && c.FieldByName("NOME")->AsString() == nome) {
            achou = true;
            break;
        }
    if (achou) {
        c.Edit();
    } else {
        c.Append();
        c.FieldByName("CODIGO")->SetAsVariant(codigo);
        c.FieldByName("NOME")->SetAsString(nome);
        c.FieldByName("ATENCAO")->SetAsBoolean(false);
        for (const char* f : {"JUROS", "DESCONTO", "VALOR_PAGO"}) c.FieldByName(f)->SetAsCurrency(Currency());
        // A creditor row just created had no amounts before, so credorAntesPostar will see all of
        // its value as an increase.
        FCredorAoEntrar = {};
    }
    // With a total of 300 that included 100 from this row, posting the row again with 80 gives 300
    // + 80 - 100 = 280.
    c.FieldByName("JUROS")->SetAsCurrency(Moeda(*c.FieldByName("JUROS")) + novo.Juros - FAoEntrar.Juros);
    c.FieldByName("DESCONTO")->SetAsCurrency(Moeda(*c.FieldByName("DESCONTO")) + novo.Desconto - FAoEntrar.Desconto);
    c.FieldByName("VALOR_PAGO")->SetAsCurrency(Moeda(*c.FieldByName("VALOR_PAGO")) + novo.Pago - FAoEntrar.Pago);
    c.Post();
    // A creditor with all three amounts at zero has nothing to show and leaves the totals.
    if (Moeda(*c.FieldByName("JUROS")).IsZero() && Moeda(*c.FieldByName("DESCONTO")).IsZero() &&
        Moeda(*c.FieldByName("VALOR_PAGO")).IsZero())
        c.Delete();
    // From now on the totals include these amounts; without this, posting the same row twice would
    // count it twice.
    FRef = FAoEntrar = novo;
    FIdCarregado = s.FieldByName("ID")->IsNull() ? 0 : s.FieldByName("ID")->AsInteger();
    NotificarObservadores();
}

// Undoes what the row contributed: its payment lines and its share of the creditor's totals,
// before the row itself is deleted.
void TDMQuitacaoPagar::antesExcluirSelecao() {
    db::TDataSet& s = cdsSelecao;
    const int id = s.FieldByName("ID")->AsInteger();
    {
        rtl::TFlagGuard t(FTotaisSuspensos);
        for (bool achou = cdsPagamentos.Locate("ID", id); achou; achou = cdsPagamentos.Locate("ID", id))
            cdsPagamentos.Delete();
    }
    const rtl::Variant codigo = s.FieldByName("FORNECEDOR")->AsVariant();
    const std::string nome = s.FieldByName("NOME_CREDOR")->AsString();
    db::TClientDataSet& c = cdsTotalCredor;
    for (c.First(); !c.Eof(); c.Next()) {
        if (c.FieldByName("CODIGO")->AsVariant() != codigo || c.FieldByName("NOME")->AsString() != nome) continue;
        c.Edit();
        // Subtracts FAoEntrar, the amounts counted at the last post, and not the fields, which may
        // hold an edit that never reached the totals.
        c.FieldByName("JUROS")->SetAsCurrency(Moeda(*c.FieldByName("JUROS")) - FAoEntrar.Juros);
        c.FieldByName("DESCONTO")->SetAsCurrency(Moeda(*c.FieldByName("DESCONTO")) - FAoEntrar.Desconto);
        c.FieldByName("VALOR_PAGO")->SetAsCurrency(Moeda(*c.FieldByName("VALOR_PAGO")) - FAoEntrar.Pago);
        c.Post();
        if (Moeda(*c.FieldByName("JUROS")).IsZero() && Moeda(*c.FieldByName("DESCONTO")).IsZero() &&
            Moeda(*c.FieldByName("VALOR_PAGO")).IsZero())
            c.Delete();
        // A creditor has a single row for its code and name, so the search ends here; it also must
        // not go on after a possible Delete.
        break;
    }
}

// Decides just before a creditor row is saved whether its limit must be checked again, so that the
// new flag goes in the same post.
void TDMQuitacaoPagar::credorAntesPostar() {
    // While AdicionarContas runs, one check per payable would repeat the balance calculation;
    // verificarCredores does it once per creditor at the end.
    if (FAdicionando) return;
    db::TDataSet& c = cdsTotalCredor;
    // What counts against the limit is paid - interest + discount, the part that reduces the debt:
    // 103 - 5 + 2 = 100.
    const Currency antigo = FCredorAoEntrar.Pago - FCredorAoEntrar.Juros + FCredorAoEntrar.Desconto;
    const Currency novo =
        Moeda(*c.FieldByName("VALOR_PAGO")) - Moeda(*c.FieldByName("JUROS")) + Moeda(*c.FieldByName("DESCONTO"));
    const bool atencao = c.FieldByName("ATENCAO")->AsBoolean();
    // The check is costly, so it is made only when the answer can change: the amount grew and
    // there was no warning, or it fell and there was one.
    if ((novo > antigo && !atencao) || (novo < antigo && atencao))
        c.FieldByName("ATENCAO")->SetAsBoolean(!VerificarLimiteCredito());
}

// Returns true when the current creditor is within the limit. A creditor without a code, or whose
// limit is missing or zero, has no limit to exceed.
bool TDMQuitacaoPagar::VerificarLimiteCredito() {
    db::TDataSet& c = cdsTotalCredor;
    if (c.FieldByName("CODIGO")->IsNull()) return true;
    const int codigo = c.FieldByName("CODIGO")->AsInteger();
    const Currency liquido =
        Moeda(*c.FieldByName("VALOR_PAGO")) - Moeda(*c.FieldByName("JUROS")) + Moeda(*c.FieldByName("DESCONTO"));
    Currency limite;
    ConsultarLinhas(
        "select LIMITE from CLIENTES where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(codigo); },
        [&](db::TIBSQL& q) { limite = Moeda(*q.Fields(0)); }, FBancoDados);
    if (limite.IsZero()) return true;
    if (!FDMPessoas->Localizar("CODIGO", std::to_string(codigo)) || FDMPessoas->TabelaPrincipal.IsEmpty())
        throw rtl::Exception(rtl::Format(MsgNaoEncontrado, {"Fornecedor", std::to_string(codigo)}));
    Currency saldo;
    // A parameter of 0 takes the balance on the settlement date; other values pass date 0, for
    // which SaldoCredor shows no progress notice.
    saldo = SaldoCredor(*FDMPessoas,
                        TParametros(FBancoDados).GetValorBaseLimiteCreditoPagamento() == 0 ? FDataQuitacao : 0);
    // The balance may go down to minus the limit, that value included. With a limit of 1000 and a
    // balance of -700, paying 200 gives -900 and passes; paying 400 gives -1100 and does not.
    return !(-limite > saldo - liquido);
}

// Sets the warning of each creditor anew. The amounts are not touched, so credorAntesPostar finds
// no difference and does not repeat the check at Post.
void TDMQuitacaoPagar::verificarCredores() {
    db::TClientDataSet& c = cdsTotalCredor;
    TPreservarLinha linha(c);
    for (c.First(); !c.Eof(); c.Next()) {
        c.Edit();
        c.FieldByName("ATENCAO")->SetAsBoolean(!VerificarLimiteCredito());
        c.Post();
    }
    NotificarObservadores();
}

bool TDMQuitacaoPagar::CredorComAtencao() {
    db::TClientDataSet& c = cdsTotalCredor;
    if (!c.Active()) return false;
    // Restores the row on leaving, including by the return inside the loop.
    TPreservarLinha linha(c);
    for (c.First(); !c.Eof(); c.Next())
        if (c.FieldByName("ATENCAO")->AsBoolean()) return true;
    return false;
}

// ---- Adding -------------------------------------------------------------------------------

void TDMQuitacaoPagar::AdicionarContas(const std::string& Despesa, const std::string& Grupo, bool NaoCooperado,
                                       bool Cooperado, int FormaPagamento, ui::TProgressBar* Barra,
                                       ui::TLabel* Rotulo, int Credor, Currency Limite, int NumPedido,
                                       const std::string& NomeCredor, TDateTime DataFinal, TDateTime DataInicial) {
    // The IDs are gathered first and the rows appended after the query has ended, since loading
    // each payable runs queries of its own.
    std::vector<int> ids;
    // An unused filter is turned off by its flag or by zero. COOPERADO = 0 leaves out creditors
    // found in COOPERADOS, NAO_COOPERADO = 0 leaves out the others; with both at 1 the distinction
    // disappears, and with both at 0 nothing passes.
    ConsultarLinhas(
        "select PG.ID\n"
        ", PG.NUMERO_DOCUMENTO\n"
        ", PG.DATAVENCTO\n"
        ", PG.VALOR\n"
        ", PG.JUROS\n"
        ", PG.DESCONTO\n"
        ", PG.VALORPAGO\n"
        "from PAGAR PG\n"
        "left join COOPERADOS CO on (CO.CODIGO = PG.FORNECEDOR)\n"
        "where (PG.DATAVENCTO between coalesce(:DATAINI, PG.DATAVENCTO) and coalesce(:DATAFIN, PG.DATAVENCTO))\n"
        "and (PG.QUITADO = 'N')\n"
        "and (PG.DESPESA = :DESPESA or :temDESPESA = 0)\n"
        "and (:temGRUPO = 0 or PG.GRUPO = :GRUPO)\n"
        "and (PG.NOME_CREDOR = :NOME_CREDOR or :temNOME_CREDOR = 0)\n"
        "and (PG.FORNECEDOR = :CREDOR or :CREDOR = 0)\n"
        "and (:NUMPEDIDO = 0 or PG.COMPRA = :NUMPEDIDO)\n"
        "and (:COOPERADO = 1 or CO.CODIGO is null)\n"
        "and (:NAO_COOPERADO = 1 or CO.CODIGO is not null)\n"
        "order by PG.DATAVENCTO, PG.NUMERO_DOCUMENTO, PG.ID",
        [&](db::TIBSQL& q) {
            // A null limit makes the query compare the due date with itself, so that side is open.
            // The time of day is dropped from a given date.
            if (DataInicial > 0) q.ParamByName("DATAINI")->SetAsDate(std::floor(DataInicial));
            else q.ParamByName("DATAINI")->Clear();
            if (DataFinal > 0) q.ParamByName("DATAFIN")->SetAsDate(std::floor(DataFinal));
            else q.ParamByName("DATAFIN")->Clear();
            q.ParamByName("DESPESA")->SetAsString(Despesa);
            q.ParamByName("temDESPESA")->SetAsInteger(Despesa.empty() ? 0 : 1);
            q.ParamByName("GRUPO")->SetAsString(Grupo);
            q.ParamByName("temGRUPO")->SetAsInteger(Grupo.empty() ? 0 : 1);
            q.ParamByName("NOME_CREDOR")->SetAsString(NomeCredor);
            q.ParamByName("temNOME_CREDOR")->SetAsInteger(NomeCredor.empty() ? 0 : 1);
            q.ParamByName("CREDOR")->SetAsInteger(Credor);
            q.ParamByName("NUMPEDIDO")->SetAsInteger(NumPedido);
            q.ParamByName("COOPERADO")->SetAsInteger(Cooperado ? 1 : 0);
            q.ParamByName("NAO_COOPERADO")->SetAsInteger(NaoCooperado ? 1 : 0);
        },
        [&](db::TIBSQL& q) { ids.push_back(q.FieldByName("ID")->AsInteger()); }, FBancoDados);

    if (Rotulo) Rotulo->SetVisible(true);
    if (Barra) {
        Barra->SetPosition(0);
        Barra->SetMax(static_cast<int>(ids.size()));
        Barra->SetVisible(true);
    }
    // Posts a row still being edited, so that cdsClone finds it when looking for duplicates.
    cdsSelecao.CheckBrowseMode();
    Currency restante = Limite;
    {
        // Delays the limit checks until verificarCredores, which is called after this block has
        // ended and the flag is off again.
        rtl::TFlagGuard adicionando(FAdicionando);
        cdsSelecao.DisableControls();
        try {
            for (int id : ids) {
                // A payable already listed is skipped quietly, but the bar still advances so that
                // it reaches its end.
                if (cdsClone.Locate("ID", id)) {
                    if (Barra) Barra->StepBy(1);
                    continue;
                }
                cdsSelecao.Append();
                try {
                    cdsSelecao.FieldByName("ID")->SetAsInteger(id);
                    // Comes after the ID, whose loading creates the payment line; the change of
                    // method is then passed on to that line.
                    cdsSelecao.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(FormaPagamento);
                } catch (...) {
                    // Cancelling also removes the payment line already created, through
                    // BeforeCancel. Rows posted earlier stay in the list.
                    cdsSelecao.Cancel();
                    throw;
                }
                bool parar = false;
                // A limit of zero means none. With 250 to spend and three payables of 100, the
                // rows pay 100, 100 and 50, and the loop ends when nothing remains.
                if (Limite > Currency()) {
                    db::TField& pago = *cdsSelecao.FieldByName("VALOR_PAGO");
                    // Lowering the paid amount fires its OnChange, so the payment line is reduced
                    // too.
                    if (Moeda(pago) > restante) pago.SetAsCurrency(restante);
                    restante -= Moeda(pago);
                    parar = restante.IsZero();
                }
                cdsSelecao.Post();
                if (Barra) Barra->StepBy(1);
                ui::Application().ProcessMessages();
                // Tested after Post, so that the last payable, perhaps paid in part, is kept.
                if (parar) break;
            }
        } catch (...) {
            cdsSelecao.EnableControls();
            if (Rotulo) Rotulo->SetVisible(false);
            if (Barra) Barra->SetVisible(false);
            throw;
        }
        cdsSelecao.EnableControls();
    }
    // Checks the limits once, now that the totals are complete, and notifies the observers.
    verificarCredores();
    if (Rotulo) Rotulo->SetVisible(false);
    if (Barra) Barra->SetVisible(false);
}

void TDMQuitacaoPagar::PesquisarContas() {
    if (!FDMPagar->Pesquisar(true) || FDMPagar->TabelaPrincipal.IsEmpty()) return;
    db::TIBDataSet& p = FDMPagar->TabelaPrincipal;
    std::vector<int> ids;
    // The IDs are copied out of the search result before the list is touched.
    for (p.First(); !p.Eof(); p.Next()) ids.push_back(p.FieldByName("ID")->AsInteger());
    // A single result goes into the current row, which stays in edit for the user to complete.
    // Several are appended and posted one after another.
    if (ids.size() == 1) {
        if (!db::InEditModes(cdsSelecao.State())) {
            if (cdsSelecao.IsEmpty()) cdsSelecao.Append();
            else cdsSelecao.Edit();
        }
        cdsSelecao.FieldByName("ID")->SetAsInteger(ids.front());
        return;
    }
    // A new row with no ID yet is dropped, or CheckBrowseMode might try to post it blank.
    if (cdsSelecao.State() == TDataSetState::dsInsert && cdsSelecao.FieldByName("ID")->IsNull()) cdsSelecao.Cancel();
    cdsSelecao.CheckBrowseMode();
    for (int id : ids) {
        // Duplicates are skipped here; with a single result validarID refuses them with a message
        // instead.
        if (cdsClone.Locate("ID", id)) continue;
        cdsSelecao.Append();
        try {
            cdsSelecao.FieldByName("ID")->SetAsInteger(id);
        } catch (...) {
            cdsSelecao.Cancel();
            throw;
        }
        cdsSelecao.Post();
    }
}

Currency TDMQuitacaoPagar::TotalQuitacao() {
    Currency t;
    if (!cdsSelecao.Active()) return t;
    // The clone sees posted rows only, so a pending edit is posted first. TotalDesconto and
    // TotalJuros do not do this and add up what has been posted so far.
    cdsSelecao.CheckBrowseMode();
    // Walking the clone leaves the current row of cdsSelecao where it is.
    TPreservarLinha linha(cdsClone);
    for (cdsClone.First(); !cdsClone.Eof(); cdsClone.Next()) t += Moeda(*cdsClone.FieldByName("VALOR_PAGO"));
    return t;
}

Currency TDMQuitacaoPagar::TotalDesconto() {
    Currency t;
    if (!cdsSelecao.Active()) return t;
    TPreservarLinha linha(cdsClone);
    for (cdsClone.First(); !cdsClone.Eof(); cdsClone.Next()) t += Moeda(*cdsClone.FieldByName("DESCONTO"));
    return t;
}

Currency TDMQuitacaoPagar::TotalJuros() {
    Currency t;
    if (!cdsSelecao.Active()) return t;
    TPreservarLinha linha(cdsClone);
    for (cdsClone.First(); !cdsClone.Eof(); cdsClone.Next()) t += Moeda(*cdsClone.FieldByName("JUROS"));
    return t;
}

// This date goes to the payments and to the cheques issued, and to the creditor's balance when the
// limit parameter is 0.
void TDMQuitacaoPagar::SetDataQuitacao(TDateTime Data) { FDataQuitacao = Data; }

void TDMQuitacaoPagar::SetOrdenarSelecao(bool Ordenar) {
    FOrdenada = Ordenar;
    // ID comes last to give payables of the same date and creditor a fixed order.
    cdsSelecao.SetIndexFieldNames(Ordenar ? "DATA_VENCIMENTO;NOME_CREDOR;ID" : "");
}

// One more than the highest cheque number of the account: after 702 comes 703. An account with no
// cheques gives null, which leaves 0 and returns 1.
int TDMQuitacaoPagar::ProximoNumeroCheque(int Conta) {
    int numero = 0;
    ConsultarLinhas(
        "select MAX(NUMCHEQUE) from CHEQUES where CONTA = :CONTA",
        [&](db::TIBSQL& q) { q.ParamByName("CONTA")->SetAsInteger(Conta); },
        [&](db::TIBSQL& q) {
            if (!q.Fields(0)->IsNull()) numero = rtl::StrToIntDef(rtl::Copy(q.Fields(0)->AsString(), 1, 6), 0);
        },
        FBancoDados);
    return numero + 1;
}

// ---- Split payments ----------------------------------------------------------------------

void TDMQuitacaoPagar::FiltrarPagamentos() {
    const std::string id = cdsSelecao.FieldByName("ID")->AsString();
    // A row without an ID filters on 0, so that the filter expression is still complete.
    cdsPagamentos.SetFilter("ID = " + (id.empty() ? std::string("0") : id));
    cdsPagamentos.SetFiltered(true);
}

void TDMQuitacaoPagar::CancelarFiltroPagamentos() {
    if (cdsPagamentos.Filtered()) cdsPagamentos.SetFiltered(false);
}

// FModo tells ConfirmarPagamento what to do: 1 adds a payment line, 2 changes the current one. In
// another mode it does nothing.
void TDMQuitacaoPagar::NovoPagamento() { FModo = 1; }

bool TDMQuitacaoPagar::AlterarPagamento() {
    // With no line to change, the mode is left as it was and the caller is told by false.
    if (!cdsPagamentos.Active() || cdsPagamentos.IsEmpty()) return false;
    FModo = 2;
    return true;
}

void TDMQuitacaoPagar::RemoverPagamento() {
    // The deletion fires AfterDelete, which sums the remaining lines back into the row.
    if (cdsPagamentos.Active() && !cdsPagamentos.IsEmpty()) cdsPagamentos.Delete();
}

// Checks that the payment fits in what is left of the payable, then adds or changes the line
// according to FModo. Posting it makes pagamentosParaSelecao update the row.
void TDMQuitacaoPagar::ConfirmarPagamento(int FormaPagamento, Currency Desconto, Currency Juros, Currency Valor) {
    if (FModo != 1 && FModo != 2) return;
    db::TDataSet& s = cdsSelecao;
    db::TDataSet& p = cdsPagamentos;
    // Interest is paid on top of the debt and a discount reduces it without money, so 45 paid with
    // 5 of interest takes 40 off what is left.
    Currency abatido = Valor - Juros + Desconto;
    // VALOR_RESTANTE already counts the line being changed, so its old effect is taken out. With
    // nothing left, changing 60 to 50 gives 50 - 60 = -10 and passes, while 60 to 70 gives 10 and
    // is refused.
    if (FModo == 2 && !p.IsEmpty())
        abatido -= Moeda(*p.FieldByName("VALOR_PAGO")) - Moeda(*p.FieldByName("JUROS")) +
                   Moeda(*p.FieldByName("DESCONTO"));
    if (Moeda(*s.FieldByName("VALOR_RESTANTE")) < abatido)
        throw rtl::Exception("Valor pago não pode ser superior ao valor da conta");
    if (FModo == 1) {
        p.Append();
        p.FieldByName("ID")->SetAsInteger(s.FieldByName("ID")->AsInteger());
    } else {
        p.Edit();
    }
    try {
        p.FieldByName("NUMERO_DOCUMENTO")->SetAsString(s.FieldByName("NUMERO_DOCUMENTO")->AsString());
        p.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(FormaPagamento);
        p.FieldByName("JUROS")->SetAsCurrency(Juros);
        p.FieldByName("DESCONTO")->SetAsCurrency(Desconto);
        p.FieldByName("VALOR_PAGO")->SetAsCurrency(Valor);
        p.Post();
    } catch (...) {
        // Gives up the new line or restores the changed one, so a refused method leaves no
        // half-filled payment.
        p.Cancel();
        throw;
    }
}

// This and the three below read the payment line under the cursor, not the sums shown on the list
// row.
int TDMQuitacaoPagar::FormaPagamentoAtual() { return cdsPagamentos.FieldByName("FORMA_PAGAMENTO")->AsInteger(); }
Currency TDMQuitacaoPagar::JurosAtual() { return Moeda(*cdsPagamentos.FieldByName("JUROS")); }
Currency TDMQuitacaoPagar::DescontoAtual() { return Moeda(*cdsPagamentos.FieldByName("DESCONTO")); }
Currency TDMQuitacaoPagar::ValorAtual() { return Moeda(*cdsPagamentos.FieldByName("VALOR_PAGO")); }

// ---- PIX ----------------------------------------------------------------------------------

namespace {
void pagarComPIX(const rtl::Variant& Credor, const std::string& Nome, Currency Valor, const std::string& Documento,
                 db::TIBDatabase* BancoDados) {
    TPagamentoPIX p;
    // A creditor with no code has no registered keys to offer. The keys come joined by semicolons,
    // and empty pieces are dropped.
    if (!Credor.IsNull())
        for (const std::string& chave : rtl::SplitString(TDMPessoas::ChavesPIXPessoa(Credor.AsInteger(), BancoDados), ";"))
            if (!chave.empty()) p.Chaves.push_back(chave);
    p.Favorecido = Nome;
    p.Documento = Documento;
    p.Valor = Valor;
    // Only presents the payment: nothing here marks the payable as paid, which is left to Quitar.
    MostrarPagamentoPIX(p);
}
}  // namespace

void TDMQuitacaoPagar::PagarComPIXSelecao() {
    db::TDataSet& s = cdsSelecao;
    if (s.IsEmpty()) return;
    pagarComPIX(s.FieldByName("FORNECEDOR")->AsVariant(), s.FieldByName("NOME_CREDOR")->AsString(),
                Moeda(*s.FieldByName("VALOR_PAGO")), s.FieldByName("NUMERO_DOCUMENTO")->AsString(), FBancoDados);
}

void TDMQuitacaoPagar::PagarComPIXCredor() {
    db::TDataSet& c = cdsTotalCredor;
    if (c.IsEmpty()) return;
    // The amount covers the creditor's payables in the list taken together, so no single document
    // number is given.
    pagarComPIX(c.FieldByName("CODIGO")->AsVariant(), c.FieldByName("NOME")->AsString(),
                Moeda(*c.FieldByName("VALOR_PAGO")), std::string(), FBancoDados);
}

void TDMQuitacaoPagar::PagarComPIXPagamento() {
    db::TDataSet& p = cdsPagamentos;
    if (p.IsEmpty()) return;
    // Payment lines do not hold the creditor, so it is taken from the current row of the list,
    // while the amount is that of this line alone.
    pagarComPIX(cdsSelecao.FieldByName("FORNECEDOR")->AsVariant(), cdsSelecao.FieldByName("NOME_CREDOR")->AsString(),
                Moeda(*p.FieldByName("VALOR_PAGO")), p.FieldByName("NUMERO_DOCUMENTO")->AsString(), FBancoDados);
}

// ---- Settlement ----------------------------------------------------------------------------

void TDMQuitacaoPagar::log(db::TIBTransaction& Transacao, const std::string& Tabela, const std::string& Chave,
                           const char* Tipo) {
    // The audit row is written in the settlement's transaction with its mark, which is what
    // pagamentosGuardados later looks for on the server. FSupervisor is the user who authorized
    // going over a credit limit, or 0.
    GravarLogTabela(Transacao, Tabela, Chave, Tipo, FUsuario, FSupervisor, "", FMarcaQuitacao);
}

// Records a cheque for one payment and links the two. With PorCredor, payments to the same payee
// share a cheque: 100 and 50 give one cheque of 150, and the number advances once. Otherwise each
// payment has its own.
void TDMQuitacaoPagar::emitirCheque(db::TIBTransaction& Transacao, int& Cheque, bool PorCredor, int Conta, int Id,
                                    int NumPag, const std::string& NomeCredor, Currency Valor) {
    // Cut before the search, so that long names compare equal to the cut name stored in FCheques.
    const std::string favorecido = rtl::Copy(NomeCredor, 1, 120);
    TChequeEmitido* emitido = nullptr;
    if (PorCredor)
        for (TChequeEmitido& c : FCheques)
            if (c.Favorecido == favorecido) emitido = &c;
    if (!emitido) {
        TChequeEmitido novo;
        // Generators work outside transactions, so an attempt undone by a conflict leaves a gap
        // and the next one takes new numbers.
        novo.NumLancto = GenID("GEN_CHEQUES_NUMLANCTO", 1, FBancoDados);
        novo.Favorecido = favorecido;
        db::TIBSQL q(FBancoDados, &Transacao);
        q.SQL().SetText(
            "insert into CHEQUES (NUMLANCTO, TIPO, DATAEMISSAO, DATAVENCTO, NUMCHEQUE, CONTA, VALOR, JUROS, DESCONTO,\n"
            "FAVORECIDO, SITUACAO)\n"
            "values (:NUMLANCTO, 'E', :DATA, :DATA, :NUMCHEQUE, :CONTA, 0, 0, 0, :FAVORECIDO, 0)");
        q.ParamByName("NUMLANCTO")->SetAsInteger(novo.NumLancto);
        q.ParamByName("DATA")->SetAsDate(std::floor(FDataQuitacao));
        q.ParamByName("NUMCHEQUE")->SetAsInteger(Cheque);
        q.ParamByName("CONTA")->SetAsInteger(Conta);
        q.ParamByName("FAVORECIDO")->SetAsString(favorecido);
        q.ExecQuery();
        ++Cheque;
        FCheques.push_back(novo);
        // Points to the stored element, since novo goes out of scope at the end of this block.
        emitido = &FCheques.back();
    }
    db::TIBSQL valor(FBancoDados, &Transacao);
    // The cheque was inserted with value 0, so the same addition serves both its first payment and
    // the later ones.
    valor.SQL().SetText("update CHEQUES set VALOR = VALOR + :VALOR where NUMLANCTO = :NUMLANCTO");
    valor.ParamByName("VALOR")->SetAsCurrency(Valor);
    valor.ParamByName("NUMLANCTO")->SetAsInteger(emitido->NumLancto);
    valor.ExecQuery();
    // One link per payment, so that a cheque shared by several payables can be traced to each of
    // them.
    db::TIBSQL ligacao(FBancoDados, &Transacao);
    ligacao.SQL().SetText(
        "insert into CHEQUE_PAGAMENTO (CHEQUE_NUMLANCTO, PAGAR_ID, PAGAMENTO_NUMPAG) values (:CHEQUE, :ID, :NUMPAG)");
    ligacao.ParamByName("CHEQUE")->SetAsInteger(emitido->NumLancto);
    ligacao.ParamByName("ID")->SetAsInteger(Id);
    ligacao.ParamByName("NUMPAG")->SetAsInteger(NumPag);
    ligacao.ExecQuery();
    log(Transacao, "CHEQUES", std::to_string(emitido->NumLancto), "I");
}

// The payments of one payable of the list, once it is seen as the list
// valued it: another station that paid it meanwhile (or changed what is
// due) makes it fail, with nothing written.
void TDMQuitacaoPagar::pagarConta(db::TIBTransaction& Transacao, db::TIBSQL& Titulo, db::TIBSQL& Proximo,
                                  db::TIBSQL& Pagamento, int Id, const std::string& Credor, Currency DevidoNaSelecao,
                                  int Conta, int Responsavel, bool EmitirCheques, bool PorCredor, int& Cheque,
                                  TItemDocumentoArray& Escritos) {
    // Reads what is due now, in the transaction that already holds the payable's lock, so the
    // amount cannot change between this comparison and the payments.
    Titulo.ParamByName("ID")->SetAsInteger(Id);
    Titulo.ExecQuery();
    const bool existe = !Titulo.Eof();
    const Currency devido = existe ? Titulo.Fields(0)->AsCurrency() : Currency();
    Titulo.Close();
    if (!existe) throw rtl::Exception("A conta não existe mais: foi excluída por outra estação.");
    // With 100 in the list, 0 due now means that it was paid elsewhere and gets this message; 60
    // due falls to the next check, as changed.
    if (devido <= Currency() && DevidoNaSelecao > Currency())
        throw rtl::Exception("A conta foi paga por outra estação enquanto esta quitação era feita. Nada foi gravado.");
    if (devido != DevidoNaSelecao)
        throw rtl::Exception("A conta foi alterada por outra estação depois de adicionada à quitação. "
                             "Adicione-a novamente.");
    Proximo.ParamByName("ID")->SetAsInteger(Id);
    Proximo.ExecQuery();
    // The maximum is null for a payable without payments, so numbering starts at 1. The lock on
    // the payable keeps another settlement from taking the same numbers meanwhile.
    const int numero = Proximo.Eof() || Proximo.Fields(0)->IsNull() ? 1 : std::max(1, Proximo.Fields(0)->AsInteger());
    Proximo.Close();
    int i = 0;
    for (cdsPagamentos.First(); !cdsPagamentos.Eof(); cdsPagamentos.Next()) {
        if (cdsPagamentos.FieldByName("ID")->AsInteger() != Id) continue;
        // With payments 1 and 2 already recorded, two lines of this payable become 3 and 4.
        const int numpag = numero + i++;
        const Currency valor = Moeda(*cdsPagamentos.FieldByName("VALOR_PAGO"));
        Pagamento.ParamByName("ID")->SetAsInteger(Id);
        Pagamento.ParamByName("NUMPAG")->SetAsInteger(numpag);
        Pagamento.ParamByName("JUROPAGO")->SetAsCurrency(Moeda(*cdsPagamentos.FieldByName("JUROS")));
        Pagamento.ParamByName("DESCONTO")->SetAsCurrency(Moeda(*cdsPagamentos.FieldByName("DESCONTO")));
        Pagamento.ParamByName("DATAPAGTO")->SetAsDate(std::floor(FDataQuitacao));
        Pagamento.ParamByName("VALORPAGO")->SetAsCurrency(valor);
        Pagamento.ParamByName("CONTA")->SetAsInteger(Conta);
        Pagamento.ParamByName("RESPONSAVEL")->SetAsInteger(Responsavel);
        const int forma = cdsPagamentos.FieldByName("FORMA_PAGAMENTO")->AsInteger();
        // Codes that are not a method, such as 0, are recorded as null.
        if (forma > 0) Pagamento.ParamByName("FORMA_PAGAMENTO")->SetAsInteger(forma);
        else Pagamento.ParamByName("FORMA_PAGAMENTO")->Clear();
        Pagamento.ExecQuery();
        log(Transacao, "PAGAR", std::to_string(Id), "A");
        // The payable's ID and the payment number are what identify the payment on the server if
        // the answer to the commit is lost.
        Escritos.push_back({std::to_string(Id), numpag});
        if (EmitirCheques) emitirCheque(Transacao, Cheque, PorCredor, Conta, Id, numpag, Credor, valor);
    }
}

namespace {
// Its payments by their own numbers, by whom they were written, with the
// audit row of each payable they moved, marked by the settlement (another
// settlement of the same payable may have written the same numbers once this
// one was lost): they commit together.
TGuardadaNoServidor pagamentosGuardados(const TItemDocumentoArray& Escritos, int Responsavel, int64_t Marca) {
    // The values are captured by copy, so the check still works after the caller moves or clears
    // its own list.
    return [Escritos, Responsavel, Marca](db::TIBSQL& q) {
        q.SQL().SetText("select count(*) from PAGAMENTOS P where P.ID = :ID and P.NUMPAG = :NUMPAG and P.RESPONSAVEL = "
                        ":RESPONSAVEL and exists (select 1 from LOG_TABELAS L where L.TABELA = 'PAGAR' and L.CHAVE = "
                        ":CHAVE and L.TIPO = 'A' and L.MARCA = :MARCA)");
        for (const TItemDocumento& e : Escritos) {
            q.ParamByName("ID")->SetAsInteger(rtl::StrToInt(e.Documento));
            q.ParamByName("NUMPAG")->SetAsInteger(e.Numero);
            q.ParamByName("RESPONSAVEL")->SetAsInteger(Responsavel);
            q.ParamByName("CHAVE")->SetAsString(e.Documento);
            q.ParamByName("MARCA")->SetAsLargeInt(Marca);
            q.ExecQuery();
            const bool achado = q.Fields(0)->AsInteger() > 0;
            q.Close();
            // The settlement was written in one transaction, so one payment missing means that
            // this settlement was not kept.
            if (!achado) return false;
        }
        // With no payment written there is nothing to recognize the settlement by, so the answer
        // is no.
        return !Escritos.empty();
    };
}

constexpr const char* TextoPagamentoNaoConfirmado =
    "A conexão com o servidor do banco de dados caiu enquanto a quitação era gravada, e ainda não se sabe se o "
    "servidor a guardou. Quite de novo assim que o servidor voltar: a quitação é conferida no servidor antes, e nunca "
    "gravada duas vezes.";
constexpr const char* TextoPagamentoGuardado =
    "A conexão com o servidor do banco de dados caiu no fim da gravação da quitação, mas o servidor a guardou: a "
    "quitação está gravada.";
}  // namespace

// What a settlement writes: each payable with what the list says is due
// and its payment lines, and the settlement's choices.
TSelecaoGravada TDMQuitacaoPagar::selecaoQuitada(bool PorCredor, bool EmitirCheques, int Responsavel, int Conta) {
    TSelecaoGravada s;
    if (cdsSelecao.Active()) {
        // Both walks restore the row they started from.
        TPreservarLinha linha(cdsSelecao);
        for (cdsSelecao.First(); !cdsSelecao.Eof(); cdsSelecao.Next()) {
            const int id = cdsSelecao.FieldByName("ID")->AsInteger();
            // The ID and the amount due go with the document number, so equal document numbers of
            // different payables are told apart.
            s.Titulo(cdsSelecao.FieldByName("NUMERO_DOCUMENTO")->AsString(),
                     {Currency(id), Moeda(*cdsSelecao.FieldByName("VALOR_DEVIDO"))});
            if (!cdsPagamentos.Active()) continue;
            TPreservarLinha pagamento(cdsPagamentos);
            for (cdsPagamentos.First(); !cdsPagamentos.Eof(); cdsPagamentos.Next()) {
                if (cdsPagamentos.FieldByName("ID")->AsInteger() != id) continue;
                s.Valor(Moeda(*cdsPagamentos.FieldByName("VALOR_PAGO")))
                    .Valor(Moeda(*cdsPagamentos.FieldByName("JUROS")))
                    .Valor(Moeda(*cdsPagamentos.FieldByName("DESCONTO")))
                    .Valor(Currency(cdsPagamentos.FieldByName("FORMA_PAGAMENTO")->AsInteger()));
            }
        }
    }
    // The choices are part of the comparison: the same payables paid from another account make
    // another settlement.
    s.Escolha(PorCredor).Escolha(EmitirCheques).Escolha(Responsavel).Escolha(Conta);
    // The date is reduced to its day, so a different time of day does not make it look like
    // another settlement.
    s.Escolha(rtl::FormatDateTime("yyyy-mm-dd", FDataQuitacao));
    return s;
}

// Resolves a previous unanswered commit, asks for authorization if a creditor is over the limit,
// then writes everything in one transaction that is repeated on conflicts. Cheque comes in as the
// first number to use and on success goes out as the last one used; on failure it keeps its value.
// Returns true when the settlement is on the server, leaving the payments in FItensQuitados; false
// after a message, or when the authorization is refused.
bool TDMQuitacaoPagar::Quitar(ui::TProgressBar* Barra, ui::TLabel* Rotulo, bool PorCredor, int& Cheque,
                              bool EmitirCheques, int Responsavel, int Conta) {
    cdsSelecao.CheckBrowseMode();
    // The settlement whose commit went unanswered is asked first, so that
    // what the server kept is never paid twice. Its answer ends this
    // settlement only when this is that one again (the same payables,
    // payments and choices); of another selection, the user is told what
    // became of it and this one is made.
    if (!FNaoConfirmados.empty()) {
        // Compared before asking the server, while the remembered selection and the current one
        // are both at hand.
        const bool mesma = FSelecaoNaoConfirmada == selecaoQuitada(PorCredor, EmitirCheques, Responsavel, Conta);
        const std::optional<bool> guardada =
            GuardadaNoServidor(FBancoDados,
                               pagamentosGuardados(FNaoConfirmados, FResponsavelNaoConfirmado, FMarcaNaoConfirmada));
        // No value means that the server could not answer, so nothing new is written and the
        // question stays pending for the next call.
        if (!guardada) {
            ui::MessageDlg(TextoPagamentoNaoConfirmado, ui::mtWarning, ui::mbOK);
            return false;
        }
        // The answer is known now, so it is taken off the pending state and will not be asked
        // again.
        TItemDocumentoArray pendentes = std::move(FNaoConfirmados);
        FNaoConfirmados.clear();
        if (!mesma) {
            const std::string documentos = FSelecaoNaoConfirmada.Documentos();
            quarv::GravarLog(rtl::Format("%s.%s: quitação anterior (documento(s) %s) %s pelo servidor, a resposta da confirmação "
                                  "perdida; quitando outra seleção",
                                  {Name(), "Quitar", documentos, std::string(*guardada ? "gravada" : "não gravada")}));
            ui::MessageDlg(TDMQuitacaoReceber::TextoQuitacaoAnterior(documentos, *guardada),
                           *guardada ? ui::mtInformation : ui::mtWarning, ui::mbOK);
        } else if (*guardada) {
            // The same settlement is already on the server: it ends as a success, with the cheque
            // number and payments of that attempt. If the server had not kept it, the code goes on
            // and writes it again.
            ui::MessageDlg(TextoPagamentoGuardado, ui::mtInformation, ui::mbOK);
            Cheque = FChequeNaoConfirmado;
            FSupervisor = 0;
            FItensQuitados = std::move(pendentes);
            return true;
        }
    }
    // Needed only when a creditor is flagged and the user has no right to release payments; an
    // authorizer with that right must then be named.
    if (CredorComAtencao() && !quarv::Usuario.Master && !quarv::Usuario.LiberarPagamento) {
        const int autorizador = AutorizarOperacao(
            Owner(), FBancoDados,
            [](const TUsuario& u) { return u.Master || u.LiberarPagamento; },
            "Liberar pagamento: Limite de crédito ultrapassado.");
        if (autorizador <= 0) return false;
        // Goes into the audit rows written by log and is cleared once the settlement succeeds.
        FSupervisor = autorizador;
    }
    FItensQuitados.clear();
    FCheques.clear();
    if (Barra) {
        Barra->SetMax(cdsSelecao.RecordCount());
        Barra->SetPosition(0);
        Barra->SetVisible(true);
    }
    if (Rotulo) Rotulo->SetVisible(true);
    auto esconder = [&] {
        if (Rotulo) Rotulo->SetVisible(false);
        if (Barra) Barra->SetVisible(false);
    };
    // Kept so that a repeated attempt starts from the same number and a failure gives the caller
    // back its own.
    const int chequeInicial = Cheque;
    TItemDocumentoArray escritos;
    int id = 0;
    std::string documento;
    // Tells an error of the commit from an error on a payable, so that the message below names a
    // payable only when one was being handled.
    bool confirmando = false;
    TPreservarLinha linha(cdsSelecao);
    // The payables in one order, the same at every station (their ids):
    // stations paying some of the same payables, each in the order of its
    // own list, take the first of them first, so that one waits for the
    // other instead of each holding a payable the other waits for.
    std::map<int, std::string> ordem;   // id -> document
    // The map sorts by ID whatever order the list is shown in; the locks below are taken in that
    // order.
    for (cdsSelecao.First(); !cdsSelecao.Eof(); cdsSelecao.Next())
        ordem.emplace(cdsSelecao.FieldByName("ID")->AsInteger(), cdsSelecao.FieldByName("NUMERO_DOCUMENTO")->AsString());
    // Another station writing a payable of this list (or a row its payments
    // move) at the same moment undoes the whole settlement, letting go of
    // every payable it held, and it is written again from the first once
    // that station ended.
    TFimGravacao fim = TFimGravacao::Confirmada;
    try {
        // One mark for the whole settlement, the same in repeated attempts, since an attempt
        // undone leaves no audit rows behind.
        FMarcaQuitacao = MarcaDeGravacao();
        // Refers to escritos itself, so when it is called it asks about the payments of the latest
        // attempt.
        const auto guardados = [&](db::TIBSQL& q) { return pagamentosGuardados(escritos, Responsavel, FMarcaQuitacao)(q); };
        fim = RepetirTransacaoEmConflito(FBancoDados, [&](db::TIBTransaction& transacao) {
            // This body can run more than once, so whatever an undone attempt left in memory is
            // reset first; otherwise payments and cheques would be counted twice.
            escritos.clear();
            FCheques.clear();
            Cheque = chequeInicial;
            confirmando = false;
            if (Barra) Barra->SetPosition(0);
            MarcarQuitacao(transacao, FBancoDados);
            db::TIBSQL trava(FBancoDados, &transacao);
            // In Firebird "with lock" holds the row until the transaction ends, as an update
            // would, without changing it.
            trava.SQL().SetText("select ID from PAGAR where ID = :ID with lock");
            for (const auto& [n, doc] : ordem) {
                // Kept outside the body so that the error message can name the payable on which
                // the lock failed.
                id = n;
                documento = doc;
                trava.ParamByName("ID")->SetAsInteger(n);
                trava.ExecQuery();
                trava.Close();
            }
            // The three statements are created once and executed again for each payable with new
            // parameters.
            db::TIBSQL titulo(FBancoDados, &transacao);
            titulo.SQL().SetText("select (VALOR + JUROS - DESCONTO - VALORPAGO) from PAGAR where ID = :ID");
            db::TIBSQL proximo(FBancoDados, &transacao);
            proximo.SQL().SetText("select MAX(NUMPAG)+1 as NUMPAG from PAGAMENTOS PM where PM.ID = :ID");
            db::TIBSQL pagamento(FBancoDados, &transacao);
            pagamento.SQL().SetText(
                "insert into PAGAMENTOS (ID, NUMPAG, JUROPAGO, DESCONTO, DATAPAGTO, VALORPAGO, CONTA, RESPONSAVEL,\n"
                "FORMA_PAGAMENTO)\n"
                "values (:ID, :NUMPAG, :JUROPAGO, :DESCONTO, :DATAPAGTO, :VALORPAGO, :CONTA, :RESPONSAVEL, "
                ":FORMA_PAGAMENTO)");
            // The writing follows the order of the list, and so do the cheque numbers; with the
            // payables already locked, this order no longer matters to other stations.
            for (cdsSelecao.First(); !cdsSelecao.Eof(); cdsSelecao.Next()) {
                id = cdsSelecao.FieldByName("ID")->AsInteger();
                documento = cdsSelecao.FieldByName("NUMERO_DOCUMENTO")->AsString();
                pagarConta(transacao, titulo, proximo, pagamento, id, cdsSelecao.FieldByName("NOME_CREDOR")->AsString(),
                           Moeda(*cdsSelecao.FieldByName("VALOR_DEVIDO")), Conta, Responsavel, EmitirCheques,
                           PorCredor, Cheque, escritos);
                if (Barra) Barra->StepBy(1);
                ui::Application().ProcessMessages();
            }
            // Everything is written and only the commit remains.
            confirmando = true;
        }, guardados, TextoPagamentoNaoConfirmado);
    } catch (const EGravacaoNaoConfirmada& e) {
        // Its payments are asked of the server before the next write.
        FNaoConfirmados = std::move(escritos);
        FResponsavelNaoConfirmado = Responsavel;
        // The mark is saved because the next settlement replaces FMarcaQuitacao, while the check
        // must look for this one.
        FMarcaNaoConfirmada = FMarcaQuitacao;
        FSelecaoNaoConfirmada = selecaoQuitada(PorCredor, EmitirCheques, Responsavel, Conta);
        // Cheque is now the next free number, so the last one used is one less. It is what the
        // caller gets if the server turns out to have kept the settlement.
        FChequeNaoConfirmado = Cheque - 1;
        Cheque = chequeInicial;
        FCheques.clear();
        esconder();
        ui::MessageDlg(e.Message(), ui::mtWarning, ui::mbOK);
        return false;
    } catch (const std::exception& e) {
        Cheque = chequeInicial;
        FCheques.clear();
        esconder();
        // Database errors are put in the user's words, and a conflict that outlasted the repeated
        // attempts says who holds the payable. Other exceptions, such as those of pagarConta,
        // already carry a readable text.
        const auto* ib = dynamic_cast<const db::EIBError*>(&e);
        std::string mensagem = ib ? TextoErroFirebird(*ib) : std::string(e.what());
        if (ib && ib->IsUpdateConflict()) mensagem = ContaEmUso(*ib, FBancoDados);
        if (confirmando)
            ui::MessageDlg(rtl::Format("Erro na quitação. Mensagem: %s", {mensagem}), ui::mtError, ui::mbOK);
        else
            ui::MessageDlg(rtl::Format("Erro na baixa da conta\r\n\r\nID: %d\r\nNº documento: %s.\r\n\r\nMensagem: %s",
                                       {id, documento, mensagem}),
                           ui::mtError, ui::mbOK);
        return false;
    }
    // The connection fell at the commit but the check found the payments on the server, so it ends
    // as a success and the user is told.
    if (fim == TFimGravacao::GuardadaAposQueda) ui::MessageDlg(TextoPagamentoGuardado, ui::mtInformation, ui::mbOK);
    // Goes back from the next free number to the last one used: starting at 101, three cheques
    // leave 104, which becomes 103.
    --Cheque;
    FSupervisor = 0;
    FItensQuitados = std::move(escritos);
    esconder();
    return true;
}

}  // namespace quarv
