#include "framework/Interfaces.h"

#include "common/MenuPrincipal.h"
#include "framework/InterfacesCobranca.h"
#include "framework/InterfacesCompras.h"
#include "framework/InterfacesFinanceiro.h"
#include "framework/InterfacesNotasFiscais.h"
#include "framework/InterfacesProdutos.h"
#include "framework/JanelasRelatorio.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

namespace quarv {

void ServicoIndisponivel(std::string_view servico) {
    throw EServicoIndisponivel(std::string(servico) + ": não disponível nesta versão.");
}

// Nothing is cached: the visibility test runs on each call, so the answer follows the current
// user. It comes before the screen lookup, so a registered screen behind a hidden item still gives
// null.
const TTela* ClasseFormDoMenu(std::string_view item) {
    ui::TCustomForm* principal = ui::Application().MainForm();
    if (!principal) return nullptr;
    TMenuPrincipal* menu = TMenuPrincipal::De(*principal);
    if (!menu || !ItemVisivelAoUsuario(menu->Item(item))) return nullptr;
    const TTela* tela = TelaDoItem(item);
    // An entry without a Criar function cannot be opened and counts as no screen.
    return tela && tela->Criar ? tela : nullptr;
}

// Null covers several cases, so a missing main form or an unregistered screen raises the same
// no-permission message as a hidden item.
void ExigirTelaDoMenu(std::string_view item) {
    if (!ClasseFormDoMenu(item)) throw rtl::Exception(MsgSemPermissao);
}

namespace {

constexpr const char* kProdutos = "Produtos e estoque";
constexpr const char* kCompras = "Compras";
constexpr const char* kFinanceiro = "Contas a pagar, a receber e caixa";
constexpr const char* kCobranca = "Cobrança";

// Stands in until a product service is registered. Operations that would have to return or change
// a module throw, since there is no neutral result to give.
class TProdutosIndisponiveis : public IServicosProdutos {
public:
    TDMCadastro* CriarDMProdutos(ui::TComponent*, db::TIBDatabase*, bool) override { ServicoIndisponivel(kProdutos); }
    void SetMostrarInativos(TDMCadastro&, bool) override { ServicoIndisponivel(kProdutos); }
    void AplicarMascarasCusto() override {}   // no product module can be open
    ui::TFrame* CriarFrameFiltroSecao(ui::TComponent*, int*) override { ServicoIndisponivel(kProdutos); }
    void LimparFiltroSecao(ui::TFrame&) override { ServicoIndisponivel(kProdutos); }
    // Names the register itself instead of the subsystem, so the message reads "Tributações: não
    // disponível nesta versão."
    int PesquisarTributacao(TDMCadastro&) override { ServicoIndisponivel("Tributações"); }
};
using TRegistroProdutos = TRegistroServico<IServicosProdutos, TProdutosIndisponiveis>;

class TComprasIndisponiveis : public IServicosCompras {
public:
    void ConsultarDocumentosDestinados(TDocumentoDestinado, db::TIBDatabase&) override {
        ServicoIndisponivel(kCompras);
    }
    void AvisarDocumentosNaoManifestados() override {}   // nothing was received
    TDMCadastro* CriarDMCompras(ui::TComponent*, db::TIBDatabase*) override { ServicoIndisponivel(kCompras); }
    ui::TFrame* CriarFrameFiltroFornecedor(ui::TComponent*, int*) override { ServicoIndisponivel(kCompras); }
    void LimparFiltroFornecedor(ui::TFrame&) override { ServicoIndisponivel(kCompras); }
};
using TRegistroCompras = TRegistroServico<IServicosCompras, TComprasIndisponiveis>;

// Mixes two kinds of answer: creating or configuring a module throws, while the availability
// queries return false so that callers can ask without handling an exception.
class TFinanceiroIndisponivel : public IServicosFinanceiro {
public:
    TDMCadastro* CriarDMFormaPagamento(ui::TComponent*, db::TIBDatabase*, bool) override {
        ServicoIndisponivel(kFinanceiro);
    }
    void SetFiltroTipo(TDMCadastro&, uint8_t) override { ServicoIndisponivel(kFinanceiro); }
    void SetMostrarInativos(TDMCadastro&, bool) override { ServicoIndisponivel(kFinanceiro); }
    TDMCadastro* CriarDMContas(ui::TComponent*, db::TIBDatabase*) override { ServicoIndisponivel(kFinanceiro); }
    TDMCadastro* CriarDMFichaPessoa(ui::TComponent*, db::TIBDatabase*) override { ServicoIndisponivel(kFinanceiro); }
    void SetPessoa(TDMCadastro&, int) override { ServicoIndisponivel(kFinanceiro); }
    ui::TCustomForm* CriarFormFichaPessoa(ui::TComponent*, TDMCadastro&) override {
        ServicoIndisponivel(kFinanceiro);
    }
    bool FichaPessoaDisponivel() const override { return false; }
    TDMCadastro* CriarDMPagar(ui::TComponent*, db::TIBDatabase*) override { ServicoIndisponivel(kFinanceiro); }
    TDMCadastro* CriarDMReceber(ui::TComponent*, db::TIBDatabase*) override { ServicoIndisponivel(kFinanceiro); }
    ui::TCustomForm* CriarFormHistoricoCli(TDMCadastro&) override { ServicoIndisponivel(kFinanceiro); }
    bool HistoricoCliDisponivel() const override { return false; }
    // Runs after every login, so it must stay silent; throwing here would make a login fail
    // wherever the financial subsystem is not registered.
    void AplicarNovoUsuario() override {}
    ui::TCustomForm* FormAbertoPorModo(int) override { ServicoIndisponivel(kFinanceiro); }
};
using TRegistroFinanceiro = TRegistroServico<IServicosFinanceiro, TFinanceiroIndisponivel>;

// Only creating the register module throws. The main window's routine calls get neutral answers:
// no collection scheduled, no notice shown.
class TCobrancaIndisponivel : public IServicosCobranca {
public:
    bool ExisteAgendaCobrancaHoje() override { return false; }
    void AvisarVencimentos(bool, bool, bool, bool) override {}
    void AplicarNovoUsuario() override {}
    TDMCadastro* CriarDMCobranca(ui::TComponent*, db::TIBDatabase*, bool) override { ServicoIndisponivel(kCobranca); }
};
using TRegistroCobranca = TRegistroServico<IServicosCobranca, TCobrancaIndisponivel>;

class TJanelasRelatorioIndisponiveis : public IJanelasRelatorio {
public:
    void Visualizar(const TPedidoVisualizacao&) override { ServicoIndisponivel("Visualização de relatórios"); }
    bool EscolherImpressora(report::TPrintJob&) override { ServicoIndisponivel("Configuração de impressão"); }
};
using TRegistroJanelasRelatorio = TRegistroServico<IJanelasRelatorio, TJanelasRelatorioIndisponiveis>;

}  // namespace

void RegistrarJanelasRelatorio(IJanelasRelatorio* j) { TRegistroJanelasRelatorio::Registrar(j); }
IJanelasRelatorio& JanelasRelatorio() { return TRegistroJanelasRelatorio::Atual(); }

void RegistrarServicosProdutos(IServicosProdutos* s) { TRegistroProdutos::Registrar(s); }
IServicosProdutos& ServicosProdutos() { return TRegistroProdutos::Atual(); }
bool ServicosProdutosDisponiveis() { return TRegistroProdutos::Disponivel(); }
// The string is the lookup key of the menu item, not display text; changing its spelling would
// look up a different item.
const TTela* ClasseFormTributacoes() { return ClasseFormDoMenu("Tributaes1"); }

void RegistrarServicosCompras(IServicosCompras* s) { TRegistroCompras::Registrar(s); }
IServicosCompras& ServicosCompras() { return TRegistroCompras::Atual(); }
bool ServicosComprasDisponiveis() { return TRegistroCompras::Disponivel(); }
const TTela* ClasseFormCompras() { return ClasseFormDoMenu("EntradasCompras1"); }

void RegistrarServicosFinanceiro(IServicosFinanceiro* s) { TRegistroFinanceiro::Registrar(s); }
IServicosFinanceiro& ServicosFinanceiro() { return TRegistroFinanceiro::Atual(); }
bool ServicosFinanceiroDisponiveis() { return TRegistroFinanceiro::Disponivel(); }
// Needs both a registered subsystem and its own yes, because a registered service may still lack
// this register.
bool FichaPessoaDisponivel() { return ServicosFinanceiroDisponiveis() && ServicosFinanceiro().FichaPessoaDisponivel(); }
bool HistoricoCliDisponivel() { return ServicosFinanceiroDisponiveis() && ServicosFinanceiro().HistoricoCliDisponivel(); }
const TTela* ClasseFormFormaPagamento() { return ClasseFormDoMenu("FormasdePagamento1"); }
const TTela* ClasseFormClassesCli() { return ClasseFormDoMenu("ClassesdeClientes1"); }
const TTela* ClasseFormFichaPessoa() { return ClasseFormDoMenu("LanamentoemFicha1"); }
const TTela* ClasseFormPagar() { return ClasseFormDoMenu("Lanamento1"); }
const TTela* ClasseFormReceber() { return ClasseFormDoMenu("Lanamento2"); }

const TTela* ClasseFormCFOP() { return ClasseFormDoMenu("CFOP1"); }
const TTela* ClasseFormNotasFiscais() { return ClasseFormDoMenu("NotasFiscais1"); }

namespace {
struct TListasCSTRegistradas {
    TListaCST PIS, COFINS;
    TListaCSOSN CSOSN;
};
// A function-local static is built on first use, so registration works even from another source
// file's static initialisation.
TListasCSTRegistradas& listasCST() {
    static TListasCSTRegistradas l;
    return l;
}
std::function<std::string(const std::string&)>& nomeTipoEntrada() {
    static std::function<std::string(const std::string&)> f;
    return f;
}
}  // namespace

// Replaces the three callbacks together; one passed empty makes its list come back empty, even if
// an earlier registration had supplied it.
void RegistrarListasCST(TListaCST PIS, TListaCST COFINS, TListaCSOSN CSOSN) {
    listasCST() = {std::move(PIS), std::move(COFINS), std::move(CSOSN)};
}
std::vector<std::string> ListaCSTPISNotas(bool IncluirEntradas, bool SoCodigos) {
    // Calling an empty std::function would throw std::bad_function_call, so the test turns "not
    // registered" into an empty list.
    return listasCST().PIS ? listasCST().PIS(IncluirEntradas, SoCodigos) : std::vector<std::string>();
}
std::vector<std::string> ListaCSTCOFINSNotas(bool IncluirEntradas, bool SoCodigos) {
    return listasCST().COFINS ? listasCST().COFINS(IncluirEntradas, SoCodigos) : std::vector<std::string>();
}
std::vector<std::string> ListaCSOSNNotas(bool SoCodigos) {
    return listasCST().CSOSN ? listasCST().CSOSN(SoCodigos) : std::vector<std::string>();
}

void RegistrarNomeTipoEntrada(std::function<std::string(const std::string& Codigo)> Nome) {
    nomeTipoEntrada() = std::move(Nome);
}
// The same empty string results from an absent callback and from a code the callback does not
// know.
std::string NomeTipoEntrada(const std::string& Codigo) {
    return nomeTipoEntrada() ? nomeTipoEntrada()(Codigo) : std::string();
}

void RegistrarServicosCobranca(IServicosCobranca* s) { TRegistroCobranca::Registrar(s); }
IServicosCobranca& ServicosCobranca() { return TRegistroCobranca::Atual(); }
bool ServicosCobrancaDisponiveis() { return TRegistroCobranca::Disponivel(); }

namespace {

// Held by shared_ptr, unlike the services above: the registration itself keeps the object alive
// until it is replaced or the program ends.
std::shared_ptr<TGeracaoNotaVenda>& geracao() {
    static std::shared_ptr<TGeracaoNotaVenda> g;
    return g;
}

}  // namespace

void RegistrarGeracaoNotaVenda(std::shared_ptr<TGeracaoNotaVenda> Geracao) { geracao() = std::move(Geracao); }

// Throws before touching Nota when nothing is registered, which keeps that case apart from false,
// the user's cancel.
bool GerarNotaOrigem(int Numero, int TipoOrigem, TNotaGeradaVenda& Nota) {
    if (!geracao()) throw rtl::Exception("Esta tela não está disponível nesta versão.");
    return geracao()->GerarNota(Numero, TipoOrigem, Nota);
}

// Returns quietly without a registered generator, since no note can have come from GerarNotaOrigem
// then.
void AbrirNotaGerada(const TNotaGeradaVenda& Nota) {
    if (!geracao()) return;
    // Types 0 and 2 give -1, which leaves the configured mode in force; any other type, such as 1
    // or 3, gives 1.
    const int modo = Nota.TipoOperacao == 0 || Nota.TipoOperacao == 2 ? -1 : 1;
    geracao()->AbrirNota(Nota.IDNotaFiscal, modo);
}

}  // namespace quarv
