// The person's account statement (TabelaDetalhe of TDMPessoas): the
// movements of SP_HISTORICO_PESSOA with a running balance, the balance at a
// date, and the typed entries through the statement-entry register.
#include "common/Funcoes.h"
#include "common/UnitAcesso.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/InterfacesFinanceiro.h"
#include "framework/UnitMCadastro.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "registers/PessoasDados.h"

using db::TDataSet;
using db::TField;
using db::TFieldType;
using rtl::Currency;

namespace quarv {

namespace {

// The sort goes by column position: 4 is DATA, 3 is NUMLANCTO and 8 is DC. Descending DC puts "D"
// before "C" when date and number tie. Moving a column in the list changes the sort, and with it
// the running balance that calcularSaldos builds and the date order SaldoEm relies on. SALDO comes
// as a zero placeholder to be filled in memory.
constexpr const char* kSelectHistorico =
    "select PESSOA, NOME_RAZAOSOCIAL, NUMLANCTO, DATA, NUMDOC, DESPESA, HISTORICO, DC, VALOR, VALOR_DC, "
    "cast(0 as NUMERIC(15,2)) SALDO, TIPO_PR, NUMDOC_PR\n"
    "from SP_HISTORICO_PESSOA (:DATA_INICIAL, :DATA_FINAL, :CODIGO) HP\n"
    "order by 4, 3, 8 desc";

// Either flag is enough. It is a plain function so that AbrirHistorico can test the current user
// with it and also pass it to SolicitarSupervisor for the authoriser.
bool podeVerHistorico(const TUsuario& u) { return u.Master != 0 || u.VisualizarHistoricoFinanceiro != 0; }

// Lets a unique_ptr release the module through ui::Free instead of delete, on early returns and
// exceptions too.
struct TLiberarCadastro {
    void operator()(TDMCadastro* d) const { ui::Free(d); }
};
using TModuloFicha = std::unique_ptr<TDMCadastro, TLiberarCadastro>;

}  // namespace

// Builds the payment label. The type is trimmed first, so a blank-padded one still matches "CMP".
// "CHQ" with "123" gives "CHQ #000123", while "CMP" keeps its number as typed: "CMP #45". An empty
// type gives an empty text, and an empty number leaves just "CHQ #".
std::string DocumentoPR(const std::string& Tipo, const std::string& Numero) {
    const std::string tipo = rtl::Trim(Tipo);
    if (tipo.empty()) return {};
    if (tipo == "CMP" || Numero.empty()) return tipo + " #" + Numero;
    const int n = rtl::StrToIntDef(Numero, 0);
    return tipo + " #" + rtl::Format("%.6d", {n});
}

void TDMPessoas::definirHistorico() {
    db::TIBDataSet& h = TabelaDetalhe;
    AdicionarCampo(h, "PESSOA", TFieldType::ftInteger, 0, "Código")->DisplayFormat = "00000";
    AdicionarCampo(h, "NOME_RAZAOSOCIAL", TFieldType::ftString, 120, "Nome/Razão Social")->ReadOnly = true;
    AdicionarCampo(h, "NUMLANCTO", TFieldType::ftInteger, 0, "Nº Lancto.")->DisplayFormat = "0000000";
    AdicionarCampo(h, "DATA", TFieldType::ftDate, 0, "Data", 0, true);
    AdicionarCampo(h, "NUMDOC", TFieldType::ftString, 30, "Documento");
    AdicionarCampo(h, "DESPESA", TFieldType::ftString, 50, "Despesa")->ReadOnly = true;
    AdicionarCampo(h, "HISTORICO", TFieldType::ftString, 65, "Histórico");
    TField* dc = AdicionarCampo(h, "DC", TFieldType::ftFixedChar, 1, "D/C", 0, true);
    // Only an exact upper-case "D" or "C" passes; an empty text or "d" raises the exception with
    // the field's label in it.
    dc->OnValidate = [](TField& f) {
        const std::string v = f.AsString();
        if (v != "D" && v != "C")
            throw rtl::Exception(rtl::Format("\"%s\" não é um valor válido para %s", {v, f.DisplayLabel()}));
    };
    AdicionarCampo(h, "VALOR", TFieldType::ftBCD, 2, "Valor R$")->DisplayFormat = ",0.00";
    TField* vdc = AdicionarCampo(h, "VALOR_DC", TFieldType::ftBCD, 2, "Valor D/C R$");
    vdc->ReadOnly = true;
    vdc->DisplayFormat = ",0.00";
    AdicionarCampo(h, "SALDO", TFieldType::ftBCD, 2, "Saldo R$")->DisplayFormat = ",0.00";
    AdicionarCampo(h, "TIPO_PR", TFieldType::ftFixedChar, 3, "Tipo")->ReadOnly = true;
    AdicionarCampo(h, "NUMDOC_PR", TFieldType::ftInteger, 0, "Nº")->ReadOnly = true;
    TField* cvalor = h.AddField("CVALOR", TFieldType::ftBCD, 2, db::TFieldKind::fkCalculated);
    cvalor->SetDisplayLabel("Valor R$");
    cvalor->DisplayFormat = ",0.00";
    // Eleven characters hold a three-letter type, " #" and six digits, as in "CHQ #000123".
    h.AddField("DOC_PR", TFieldType::ftString, 11, db::TFieldKind::fkCalculated)->SetDisplayLabel("Pagamento");
    // CVALOR takes its sign from DC alone. The absolute value comes first, so a debit stored as 70
    // or as -70 shows -70 both times. A null NUMDOC_PR goes to DocumentoPR as an empty text, which
    // keeps it from showing as number 000000.
    h.OnCalcFields = [](TDataSet& d) {
        const Currency v = d.FieldByName("VALOR")->AsCurrency();
        const Currency absoluto = v < Currency() ? -v : v;
        d.FieldByName("CVALOR")->SetAsCurrency(d.FieldByName("DC")->AsString() == "D" ? -absoluto : absoluto);
        const TField* numero = d.FieldByName("NUMDOC_PR");
        d.FieldByName("DOC_PR")->SetAsString(
            DocumentoPR(d.FieldByName("TIPO_PR")->AsString(), numero->IsNull() ? std::string() : numero->AsString()));
    };
    h.OnNewRecord = [this](TDataSet& d) {
        d.FieldByName("PESSOA")->SetAsInteger(codigoPessoa());
        d.FieldByName("DATA")->SetAsDateTime(DiaLojaPadrao(FBancoDados));
        d.FieldByName("DC")->SetAsString("D");
        d.FieldByName("VALOR")->SetAsCurrency(Currency());
    };
    h.SelectSQL().SetText(kSelectHistorico);
}

// Returns the authoriser's code, or 0 when the dialog is cancelled, no user was identified or
// Suficiente refuses the one who was. The form writes into the local autorizador through a
// pointer, so that variable must outlive the form; it is read only after the form is freed.
int TDMPessoas::SolicitarSupervisor(const std::string& Info, bool (*Suficiente)(const TUsuario&)) {
    TUsuario autorizador;
    auto* f = ui::New<TFormAcesso>(nullptr, FBancoDados);
    f->SetCaption(CaptionAutorizacao);
    f->Info = Info;
    f->SetCapturaTela(CapturarTelaDono());
    f->SetUsuario(&autorizador);
    const bool ok = f->ShowModal() == ui::mrOk;
    ui::Free(f);
    if (!ok || autorizador.Codigo < 1 || !Suficiente(autorizador)) return 0;
    return autorizador.Codigo;
}

void TDMPessoas::AbrirHistorico(bool PedirAutorizacao) {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return;
    const int codigo = codigoPessoa();
    db::TIBDataSet& h = TabelaDetalhe;
    // Rows already loaded for this person are kept, with no new query and no new request for
    // authorisation. An empty statement does not count as loaded and is queried again on each
    // call. Whoever needs fresh rows must close the dataset first, as ReabrirHistorico does.
    if (h.Active() && !h.IsEmpty() && h.FieldByName("PESSOA")->AsInteger() == codigo) return;
    if (PedirAutorizacao && !podeVerHistorico(Usuario)) {
        const std::string nome = TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL")->AsString();
        if (SolicitarSupervisor(rtl::Format("Visualizar histórico financeiro: %5.5d:%s", {codigo, nome}),
                                podeVerHistorico) < 1) {
            ui::MessageDlg("Autorizador sem permissões suficientes", ui::mtError, ui::mbOK);
            return;
        }
    }
    h.Close();
    h.SelectSQL().SetText(kSelectHistorico);
    // The period is as wide as possible because the running balance starts from zero: leaving out
    // older movements would shift each later balance.
    h.ParamByName("DATA_INICIAL")->SetAsDateTime(rtl::EncodeDate(100, 1, 1));
    h.ParamByName("DATA_FINAL")->SetAsDateTime(rtl::EncodeDate(9999, 12, 31) + rtl::EncodeTime(23, 59, 59, 999));
    h.ParamByName("CODIGO")->SetAsInteger(codigo);
    h.Open();
    calcularSaldos();
}

// Adds up VALOR_DC, the signed value, in the order the query delivered the rows. Movements of 100,
// -30 and -70 give balances of 100, 70 and 0.
void TDMPessoas::calcularSaldos() {
    db::TIBDataSet& h = TabelaDetalhe;
    // The balance lives in the loaded rows only: written in memory and then
    // taken out of the change log, so no save ever tries to write it.
    h.DisableControls();
    // The destructor enables the controls again even when a row fails to post, so the grid does
    // not stay frozen.
    struct THabilitar {
        db::TIBDataSet& d;
        ~THabilitar() { d.EnableControls(); }
    } habilitar{h};
    TField* saldo = h.FieldByName("SALDO");
    const TField* valor = h.FieldByName("VALOR_DC");
    Currency corrente;
    const bool somenteLeitura = saldo->ReadOnly;
    saldo->ReadOnly = false;
    for (h.First(); !h.Eof(); h.Next()) {
        corrente += valor->AsCurrency();
        h.Edit();
        saldo->SetAsCurrency(corrente);
        h.Post();
    }
    saldo->ReadOnly = somenteLeitura;
    h.CommitUpdates();
    // Leaves the cursor on the first row, which is where ReabrirHistorico starts counting from.
    h.First();
}

// Reloads the statement and goes back to the same row position, not to the same movement. RecNo
// counts from 1, so row 2 needs a single Next. If fewer rows come back, the walk stops at the end.
void TDMPessoas::ReabrirHistorico() {
    db::TIBDataSet& h = TabelaDetalhe;
    const bool aberto = h.Active() && !h.IsEmpty();
    const int linha = aberto ? h.RecNo() : 0;
    h.DisableControls();
    struct THabilitar {
        db::TIBDataSet& d;
        ~THabilitar() { d.EnableControls(); }
    } habilitar{h};
    // Without this Close, AbrirHistorico would find the person's rows loaded and return without
    // querying.
    h.Close();
    AbrirHistorico(false);
    if (linha > 1 && h.Active())
        for (int i = 1; i < linha && !h.Eof(); ++i) h.Next();
}

// Copies the balance stored in the database into the record being edited, so the form shows the
// effect of an entry just made. Outside editing it does nothing.
void TDMPessoas::AtualizarSaldo() {
    if (!editando(TabelaPrincipal)) return;
    Currency saldo;
    ConsultarLinhas(
        "select SALDO from PESSOAS where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(codigoPessoa()); },
        [&](db::TIBSQL& q) { saldo = q.Fields(0)->AsCurrency(); }, FBancoDados);
    AtribuirCalculado(*TabelaPrincipal.FieldByName("SALDO"), rtl::Variant(saldo));
}

// Date zero means the stored balance; another date means the balance at the end of that day, with
// the time of day ignored. With movements on the 10th, 12th and 20th, asking for the 15th gives
// the balance after the last row of the 12th. A date before the first movement, or no current
// person, gives zero.
Currency TDMPessoas::SaldoEm(rtl::TDateTime Data) {
    if (Data == 0) {
        if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return Currency();
        // Refreshes to pick up balances the database changed since the record was read; a record
        // being edited is left as it is.
        if (!editando(TabelaPrincipal)) TabelaPrincipal.Refresh();
        return TabelaPrincipal.FieldByName("SALDO")->AsCurrency();
    }
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return Currency();
    AbrirHistorico(false);
    db::TIBDataSet& h = TabelaDetalhe;
    const rtl::TDateTime dia = rtl::DateOf(Data);
    Currency saldo;
    for (h.First(); !h.Eof(); h.Next()) {
        // Stopping at the first later day is correct only because the rows come sorted by date.
        if (rtl::DateOf(h.FieldByName("DATA")->AsDateTime()) > dia) break;
        saldo = h.FieldByName("SALDO")->AsCurrency();
    }
    h.First();
    return saldo;
}

// ---- Typed entries ----

namespace {
constexpr const char* kSemPermissaoOperacao = "Usuário sem permissão para esta operação";

// The statement-entry register on the person's own connection.
TModuloFicha moduloFicha(db::TIBDatabase* bd) {
    return TModuloFicha(ServicosFinanceiro().CriarDMFichaPessoa(nullptr, bd));
}

// The form is freed when this function returns, while the module belongs to the caller, so the
// form goes before the data it shows.
void mostrarFicha(TDMCadastro& ficha) {
    ui::TCustomForm* form = ServicosFinanceiro().CriarFormFichaPessoa(nullptr, ficha);
    struct TLiberar {
        ui::TCustomForm* f;
        ~TLiberar() { ui::Free(f); }
    } liberar{form};
    if (auto* cadastro = dynamic_cast<TFormMCadastro*>(form)) cadastro->SetFecharAoGravar(true);
    form->ShowModal();
}
}  // namespace

// The person is set before Novo starts the entry. The statement and the balance are reloaded even
// if the user gives up, since mostrarFicha does not report how the window closed.
void TDMPessoas::NovoLancamentoFicha() {
    if (!TabelaDetalhe.Active()) return;
    TModuloFicha ficha = moduloFicha(FBancoDados);
    ServicosFinanceiro().SetPessoa(*ficha, codigoPessoa());
    ficha->Novo();
    mostrarFicha(*ficha);
    ReabrirHistorico();
    AtualizarSaldo();
}

void TDMPessoas::AlterarLancamentoFicha() {
    db::TIBDataSet& h = TabelaDetalhe;
    // Rows without NUMLANCTO have no typed entry to open, so the request is ignored.
    if (!h.Active() || h.IsEmpty() || h.FieldByName("NUMLANCTO")->IsNull()) return;
    if (!ClasseFormFichaPessoa()) throw rtl::Exception(kSemPermissaoOperacao);
    TModuloFicha ficha = moduloFicha(FBancoDados);
    // The entry may be gone since the statement was loaded; then nothing opens.
    if (!ficha->Localizar("NUMLANCTO", h.FieldByName("NUMLANCTO")->AsString(), 0, false)) return;
    ficha->Alterar();
    mostrarFicha(*ficha);
    ReabrirHistorico();
    AtualizarSaldo();
}

void TDMPessoas::ExcluirLancamentoFicha() {
    db::TIBDataSet& h = TabelaDetalhe;
    if (!h.Active() || h.IsEmpty()) return;
    if (!Confirmar("ATENÇÃO!\r\rEsta operação é definitiva.\rConfirma a operação do ítem?", true)) return;
    if (h.FieldByName("NUMLANCTO")->IsNull()) return;
    TModuloFicha ficha = moduloFicha(FBancoDados);
    if (!ficha->Localizar("NUMLANCTO", h.FieldByName("NUMLANCTO")->AsString(), 0, false)) return;
    ficha->Excluir();
    ReabrirHistorico();
    AtualizarSaldo();
}

// "0000077/02" gives 77, "12A" gives 12 and "A123" gives 0. Seven digits at most keep the number
// within an int, so std::stoi cannot overflow.
int NumeroDocumentoHistorico(const std::string& NumDoc) {
    // The document's leading digits among its first seven characters; a
    // text that starts with anything else names no document.
    const std::string inicio = rtl::Copy(NumDoc, 1, 7);
    std::string digitos;
    for (char c : inicio) {
        if (c < '0' || c > '9') break;
        digitos += c;
    }
    return digitos.empty() ? 0 : std::stoi(digitos);
}

}  // namespace quarv
