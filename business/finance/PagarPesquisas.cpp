// The look-ups of the payables: the creditor and the cost centre of a
// payable, the method and the responsible of a payment, each found by its
// code or by a typed name (the register's search on that text), and their
// search windows; the classification that an expense and a group bring; the
// warning about a document number already used for the same creditor.
#include "business/finance/ContasDados.h"
#include "business/finance/FormaPagamentoDados.h"
#include "business/finance/PagarDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "registers/CentroCustoDados.h"
#include "registers/DespesaDados.h"
#include "registers/FuncionariosDados.h"
#include "registers/GrupoDados.h"
#include "registers/Pessoas2Dados.h"

namespace quarv {

using db::TDataSetState;

namespace {

// The module's own-change counter raised for a scope.
class TEscritaInterna {
public:
    explicit TEscritaInterna(int& Contador) : contador_(Contador) { ++contador_; }
    ~TEscritaInterna() { --contador_; }
    TEscritaInterna(const TEscritaInterna&) = delete;
    TEscritaInterna& operator=(const TEscritaInterna&) = delete;

private:
    int& contador_;
};

}  // namespace

void TDMPagar::criarPesquisas() {
    FDMPessoas = ui::New<TDMPessoas2>(this, FBancoDados, true);
    FDMPessoas->SetMostrarInativos(false);
    FDMContas = ui::New<TDMContas>(this, FBancoDados, 1);
    FDMContas->SetModoInterno(true);
    FDMContas->SetMostrarSaldos(false);
    FDMFuncionarios = ui::New<TDMFuncionarios>(this, FBancoDados, true);
    FDMFormaPagamento = ui::New<TDMFormaPagamento>(this, FBancoDados, true);
    FDMFormaPagamento->SetFiltroTipo(4);   // PAGAR_CONTA = 1
    FDMCentroCusto = ui::New<TDMCentroCusto>(this, FBancoDados, true);
}

void TDMPagar::suspenderInterno(db::TField& Campo) {
    if (db::TFieldNotifyEvent v = Campo.OnValidate)
        Campo.OnValidate = [this, v](db::TField& f) {
            if (!FInterno) v(f);
        };
    if (db::TFieldNotifyEvent c = Campo.OnChange)
        Campo.OnChange = [this, c](db::TField& f) {
            if (!FInterno) c(f);
        };
}

void TDMPagar::ligarPesquisas() {
    db::TIBDataSet& t = TabelaPrincipal;
    db::TIBDataSet& d = TabelaDetalhe;
    // A look-up on a code and a name field; Depois runs once the code was
    // validated. The module's own assignments pass both fields by.
    auto ligar = [this](TCampoEstrangeiro& l, db::TField& codigo, db::TField& nome,
                        std::function<void(db::TField&)> depois = {}) {
        l.Ligar(codigo, nome);
        if (depois)
            codigo.OnValidate = [ligado = codigo.OnValidate, depois = std::move(depois)](db::TField& f) {
                ligado(f);
                depois(f);
            };
        suspenderInterno(codigo);
        suspenderInterno(nome);
    };

    // The creditor: its name is the free-text creditor's too.
    FCredor = std::make_unique<TCampoEstrangeiro>(*FDMPessoas, "CODIGO", "NOME_RAZAOSOCIAL", "%s '%s' não cadastrado");
    ligar(*FCredor, *t.FieldByName("FORNECEDOR"), *t.FieldByName("NOME_FORNECEDOR"), [this](db::TField& f) {
        if (!f.IsNull())
            definir(*TabelaPrincipal.FieldByName("NOME_CREDOR"),
                    TabelaPrincipal.FieldByName("NOME_FORNECEDOR")->AsVariant());
        ValidarDocumentoDuplicado();
    });

    db::TField& centro = *t.FieldByName("CENTRO_CUSTO");
    centro.OnSetText = [](db::TField& f, const std::string& texto) {
        if (rtl::Trim(texto).empty()) f.Clear();
        else f.SetAsString(texto);
    };
    FCentroCusto = std::make_unique<TCampoEstrangeiro>(*FDMCentroCusto, "CODIGO", "DESCRICAO", MsgNaoEncontrado);
    ligar(*FCentroCusto, centro, *t.FieldByName("DESCRICAO_CCUSTO"));

    LigarClassificacao(t, "DESPESA", FBancoDados);
    suspenderInterno(*t.FieldByName("DESPESA"));
    suspenderInterno(*t.FieldByName("GRUPO"));

    FResponsavel =
        std::make_unique<TCampoEstrangeiro>(*FDMFuncionarios, "CODIGO", "NOME_RAZAOSOCIAL", MsgNaoEncontrado);
    ligar(*FResponsavel, *d.FieldByName("RESPONSAVEL"), *d.FieldByName("NOME_RESPONSAVEL"));

    // The method: its acronym is written here (the acronym's own rule then
    // passes it by), and its account, when it has one, becomes the payment's.
    FFormaPagamento =
        std::make_unique<TCampoEstrangeiro>(*FDMFormaPagamento, "CODIGO", "DESCRICAO", "%s '%s' não encontrada");
    ligar(*FFormaPagamento, *d.FieldByName("FORMA_PAGAMENTO"), *d.FieldByName("DESCRICAO_FP"),
          [this](db::TField& f) {
              db::TField& sigla = *TabelaDetalhe.FieldByName("SIGLA_FP");
              if (f.IsNull()) {
                  definir(sigla, rtl::Variant());
                  return;
              }
              const db::TField& forma = *FDMFormaPagamento->TabelaPrincipal.FieldByName("SIGLA");
              definir(sigla, forma.AsVariant());
              const db::TField& conta = *FDMFormaPagamento->TabelaPrincipal.FieldByName("CONTA");
              if (!conta.IsNull()) TabelaDetalhe.FieldByName("CONTA")->SetAsVariant(conta.AsVariant());
          });
}

void TDMPagar::siglaDigitada(db::TField& Campo) {
    if (FInterno) return;
    db::TField& forma = *TabelaDetalhe.FieldByName("FORMA_PAGAMENTO");
    const std::string texto = rtl::Trim(Campo.AsString());
    if (texto.empty()) {
        forma.Clear();
        return;
    }
    rtl::Variant codigo;
    int numero = 0;
    if (rtl::TryStrToInt(texto, numero)) {
        codigo = numero;
    } else {
        if (!FDMFormaPagamento->Localizar("SIGLA", texto) || !ModuloTemRegistro(FDMFormaPagamento))
            throw rtl::Exception(rtl::Format("%s '%s' não encontrada", {std::string("Forma de Pagamento"), texto}));
        codigo = FDMFormaPagamento->TabelaPrincipal.FieldByName("CODIGO")->AsVariant();
    }
    if (forma.IsNull() || forma.AsVariant() != codigo) {
        forma.SetAsVariant(codigo);   // its rules write the acronym and the description
        return;
    }
    // The same method typed again (a number, other letters' case): its own acronym back.
    FFormaPagamento->ValidarCodigo();
    definir(Campo, FDMFormaPagamento->TabelaPrincipal.FieldByName("SIGLA")->AsVariant());
}

void TDMPagar::responsavelPadrao(db::TDataSet& Pagamento) {
    if (FNomeUsuario.first != Usuario.Codigo) {
        rtl::Variant nome;
        ConsultarLinhas(
            "select NOME_RAZAOSOCIAL from PESSOAS where CODIGO = :CODIGO",
            [](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Usuario.Codigo); },
            [&](db::TIBSQL& q) { nome = q.Fields(0)->AsVariant(); }, FBancoDados);
        FNomeUsuario = {Usuario.Codigo, nome};
    }
    definir(*Pagamento.FieldByName("RESPONSAVEL"), Usuario.Codigo);
    definir(*Pagamento.FieldByName("NOME_RESPONSAVEL"), FNomeUsuario.second);
}

void TDMPagar::ValidarDocumentoDuplicado() {
    db::TIBDataSet& t = TabelaPrincipal;
    if (rtl::Trim(t.FieldByName("NUMERO_DOCUMENTO")->AsString()).empty() ||
        rtl::Trim(t.FieldByName("NOME_CREDOR")->AsString()).empty())
        return;
    if (RegistroNaoExiste({"NUMERO_DOCUMENTO", "FORNECEDOR", "NOME_CREDOR"}, true)) return;
    const db::TField& fornecedor = *t.FieldByName("FORNECEDOR");
    const std::string credor =
        fornecedor.IsNull()
            ? t.FieldByName("NOME_CREDOR")->AsString()
            : rtl::Format("%5.5d - %s", {fornecedor.AsInteger(), t.FieldByName("NOME_FORNECEDOR")->AsString()});
    ui::MessageDlg(rtl::Format("Documento com mesma numeração já lançado!\r\n\r\nCredor: %s\r\nNº documento: %s",
                               {credor, t.FieldByName("NUMERO_DOCUMENTO")->AsString()}),
                   ui::mtWarning, ui::mbOK);
}

// ---- Searches ----

void TDMPagar::PesquisarCentroCusto() { FCentroCusto->Pesquisar(); }
void TDMPagar::PesquisarCredor() { FCredor->Pesquisar(); }
void TDMPagar::PesquisarResponsavel() { FResponsavel->Pesquisar(); }

void TDMPagar::PesquisarFormaPagamento() {
    if (!db::InEditModes(TabelaPrincipal.State()) || !TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty()) return;
    TDMFormaPagamento& m = *FDMFormaPagamento;
    if (!PesquisarComAjuste(m, &TDMFormaPagamento::SetMostrarInativos, false, m.FMostrarInativos)) return;
    const rtl::Variant codigo = m.TabelaPrincipal.FieldByName("CODIGO")->AsVariant();
    if (TabelaDetalhe.State() == TDataSetState::dsBrowse) TabelaDetalhe.Edit();
    TabelaDetalhe.FieldByName("FORMA_PAGAMENTO")->SetAsVariant(codigo);
}

}  // namespace quarv
