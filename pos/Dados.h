#pragma once
// The point of sale's data module: the connection to the company's shared
// database (off-line when it cannot be reached, opened again on demand), the
// embedded local database of payments beside the program, the settings read
// at start, the terminal's log, audit rows, events, the operator's rights and
// the schema-version check.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/Usuario.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Component.h"

namespace dev {
class TREZoPosPrinter;
}
namespace ui {
class TComboBox;
}
namespace db {
class EIBError;
class TField;
class TIBSQL;
class TIBTransaction;
}  // namespace db

namespace quarv::pdv {

// The message of a refused guarded command.
inline constexpr const char* MsgSemPermissao = "Usuário sem permissões suficientes para esta operação";
// What the local file's GERAL.NOME_MODULO must hold.
inline constexpr const char* NomeModuloLocal = "PDVQUARV";

// A failing point-of-sale data operation names what it was doing.
class TDMDados : public ui::TComponent {
public:
    // Connects the shared database (a failure is shown and the module stays
    // off-line) and the local one (a failure is shown and Terminar() becomes
    // true: the program must end), then reads the start-up settings.
    explicit TDMDados(ui::TComponent* AOwner = nullptr);
    ~TDMDados() override;

    db::TIBDatabase ConexaoQUARV;
    db::TIBDatabase ConexaoLOCAL;
    db::TIBDatabase& BDDados() { return ConexaoQUARV; }

    // Whether the shared database is connected; false closes it (the idle
    // disconnection). Reconectar opens it again when closed (or found lost:
    // the server stopped, the network dropped it): false, with the error
    // kept in UltimoErro, when it cannot. ExigirConexao raises that error
    // (the engine's own, when it was one) instead of false.
    bool Conectado() const;
    void SetConectado(bool conectado);
    bool Reconectar();
    void ExigirConexao();
    const std::string& UltimoErro() const { return ultimoErro_; }
    // The local database failed at start: the program ends.
    bool Terminar() const { return terminar_; }
    // Runs after every connect and disconnect of the shared database (the
    // sale screen's on-line mode).
    std::function<void()> AoMudarConexao;

    // The server's date and time (reconnecting when needed).
    rtl::TDateTime DataAtual();
    // A CONFIGURACAO text key, created with the default when missing.
    std::string GetConfiguracao(const std::string& nome, const std::string& padrao);
    // "A versão do banco de dados é incompatível ..." (and the connection
    // closed) unless the database is at the program's level: one behind it
    // is brought up to it when the account may (every connection does so
    // when it opens), one ahead of it (a newer release's) is refused and
    // never written.
    void ValidarVersao();
    std::string LerVersaoBanco();
    // Who holds the lock of a lock-conflict error; empty when unknown.
    std::string DescreverBloqueio(const db::EIBError& erro);

    // One line of the terminal's log. Never raises: a line that cannot be
    // written goes to the standard error.
    void GravarLog(const std::string& texto);
    // The log file of today (its folder made), as GravarLog writes it.
    std::string CaminhoArquivoLog();
    // One audit row through SP_GERALOG; a second "I" row of the same table
    // and key is refused. False (after a log line) when refused or failed.
    bool GerarLog(const std::string& tabela, const std::string& tipo, const std::string& chave, int usuario,
                  int supervisor, const std::string& terminal, const std::string& justificativa);
    // Posts the database event; errors are raised.
    void GerarEvento(const std::string& evento);
    // The user's identity and the rights of the user's groups (the highest
    // of each); code 0 changes nothing.
    void CarregarPermissoes(TUsuario& usuario, int codigo);

    // At the end of the sale screen's creation: the refusal message when
    // the check is on and the issuer's state registration is not enabled.
    void ValidarIEHabilitada();

    // The operator's cash (account 99999). The entries are committed; a
    // failure is logged ("LancarSangria: ", "LancarSuprimento: ") and raised.
    void LancarSangria(const std::string& NumDoc, const std::string& Despesa, const std::string& Grupo,
                       const std::string& CCusto, const std::string& Discriminacao, rtl::Currency Valor,
                       int Responsavel);
    void LancarSuprimento(const std::string& NumDoc, const std::string& Despesa, const std::string& Grupo,
                          const std::string& CCusto, const std::string& Discriminacao, rtl::Currency Valor,
                          int Responsavel);
    // Their receipts, on the receipt printer, or plain on the report printer
    // when there is none (the graphic model). The payment method is not printed.
    void ImprimirSangria(dev::TREZoPosPrinter* Impressora, rtl::Currency Valor, const std::string& FormaPagamento,
                         const std::string& Historico, bool IgnorarFormatacao);
    void ImprimirSuprimento(dev::TREZoPosPrinter* Impressora, rtl::Currency Valor, const std::string& FormaPagamento,
                            const std::string& Historico, bool IgnorarFormatacao);
    // The operator's movement report of the day (0: today), the same way.
    void ImprimirMovimento(dev::TREZoPosPrinter* Impressora, rtl::TDateTime Data);
    // Closes or reopens the operator's day of today and prints its report
    // when that happened. Permissao decides who may reopen (false or a raise
    // refuses); without it the business program's rule applies.
    void FecharMovimento(dev::TREZoPosPrinter* Impressora);
    void ReabrirMovimento(dev::TREZoPosPrinter* Impressora, std::function<bool()> Permissao = {});
    // The list gets the distinct values of a column; only the expense and
    // group registers may be named ("DESPESA" of DESPESA, "GRUPO" of GRUPO),
    // anything else is refused.
    void PopularComboBox(ui::TComboBox& Lista, const std::string& Campo, const std::string& Tabela);

    // The settings read at start.
    int FFormaCalculoValorTotal = 1;
    bool FAtualizarVendedorAoCarregarPedido = false;
    rtl::Currency FValorMaximoNFCeConsumidorNaoIdentificado = rtl::Currency(10000);
    int FFormaPagamentoVistaPadrao = 1;
    int FFormaPagamentoPrazoPadrao = 5;
    int FPrazoPadraoVendaPDV = 0;
    bool FPermitirPIXNaoConfirmado = true;
    bool FValidarIEHabilitada = false;
    bool FIEHabilitada = false;
    std::string FRazaoIE, FSituacaoIE;
    int FPrecoAtual = 0;

private:
    // The first start of the program for this user (see the .cpp).
    void PrepararPrimeiroInicio();
    void ConectarBancoDados();
    void ConectarBancoLocal();
    void ValidarEstruturaBancoLocal();
    void LerConfiguracoesIniciais();
    void ConexaoAfterConnect();
    // The shared database's level once it is open (see ValidarVersao);
    // false, the connection closed and the refusal kept, when the program
    // may not work on it.
    bool ConferirNivelEsquema();
    std::string ultimoErro_, versaoRecusada_;
    bool conferindoNivel_ = false;
    // On-demand reconnection held off while the database is refused.
    bool sobDemandaSuspensa_ = false;
    std::optional<db::EIBError> ultimoErroBanco_;
    bool terminar_ = false;
};

// A log line's text: each line feed a blank, then each carriage return " / ".
std::string DobrarQuebras(const std::string& texto);

// The field's text written as text lines in 8 bits (Windows-1252) into the
// file, which it replaces whole: a failed write leaves the old file.
void SalvarCampoEmArquivo(const db::TField& Campo, const std::string& NomeArquivo);

// The one instance (null before creation and after freeing).
extern TDMDados* DMDados;

// The permission query over the user's groups (parameter FUNCIONARIO).
extern const char* const SQLPermissoes;

// The guarded command: passes when the operator (Usuario) is Master or has
// the right; otherwise a supervisor (asked through pedirSupervisor, which
// returns the code of whoever identified, 0 when cancelled) must have one of
// them, else MsgSemPermissao is raised. Returns the supervisor's code (0 when
// the operator passed alone).
int VerificarPermissao(bool TUsuario::*direito, const std::string& motivo,
                       const std::function<int(const std::string& motivo)>& pedirSupervisor);

// The state-registration check of the issuer (only for RO; the service's
// host is the setting "notasfiscais.validar_ie_habilitada.url"): true when
// enabled or when the service cannot be reached (logged).
bool IEHabilitada(const std::string& uf, const std::string& ie, std::string& razao, std::string& situacao);

}  // namespace quarv::pdv
