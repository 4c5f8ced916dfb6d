#pragma once
// The company's boletos (BOLETOS_BANCARIOS) with the receivables each one
// settles (BOLETOS_RECEBER): the register, the nosso-número ranges of the
// wallets (CARTEIRAS_BANCARIAS), the selection of open receivables and the
// generation of boletos from it, their hand-over to a remittance batch, the
// printable boleto and the payer's e-mail addresses.
//
// Generation takes and advances the wallet's next nosso número inside its own
// transaction with the wallet row locked: two stations never hand out one
// number, and a failed run leaves the wallet as it was.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <optional>
#include <vector>

#include "framework/DadosMCadastro1xNQUARV.h"
#include "framework/TentativasConflito.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"

#include "payments/boleto/REZoBoletoConversao.h"

namespace db {
class TIBQuery;
class TIBSQL;
}
namespace quarv::impboleto {
class TImpBoleto;
}
namespace quarv::boleto {
class TREZoBoleto;
struct TContaCobranca;
class TREZoBoletoRetornoWS;
}

namespace quarv {

class TConfiguracaoBoleto;
class TDMEndereco;
class TDMPessoas2;

// "Não registrado", "Registrado" ... "Negativado" (0 to 7; "" for others).
std::string NomeSituacaoBoleto(int Situacao);
// The same states as the duplicate-boleto question names them ("Registro
// pendente" for 0).
std::string NomeSituacaoBoletoVinculado(int Situacao);

// Interest per day and fine of an amount due at a rate in percent (interest
// per month of 30 days): rounded half up to cents when the rate has a second
// decimal, else truncated to cents.
rtl::Currency CalcularMoraDiaria(double Taxa, rtl::Currency Devido);
rtl::Currency CalcularValorMulta(double Taxa, rtl::Currency Devido);

// The main address and the copies of a ";"-separated text; "E-mail '%s'
// inválido" for the first address that is not one.
struct TDestinosEmail {
    std::string Principal;
    std::vector<std::string> Copias;
};
TDestinosEmail SepararEmails(const std::string& Texto);

// The bank's answer checked: a status outside 200 to 207 raises "<code>
// <text>"; the rejections as one text, six labelled lines each, an empty
// line between them.
void VerificarRetornoBoleto(const boleto::TREZoBoletoRetornoWS& Retorno);
std::string TextoRejeicoesBoleto(const boleto::TREZoBoletoRetornoWS& Retorno);
// The document number as the bank's API takes it ("/" becomes "-" for the
// Banco do Brasil API).
std::string FormatarNumeroDocumentoWS(const std::string& Numero, bool BancoDoBrasilAPI);

// A wallet of an account.
struct TCarteiraBoleto {
    int Conta = 0;
    std::string Carteira;
    int Padrao = 0;
    std::string Convenio;
};

// What the selection of receivables asks for (0 / empty: any).
struct TFiltroTitulosBoleto {
    int Devedor = 0;
    std::string Documento;
    int Fatura = 0;
    rtl::TDateTime EmissaoDe = 0, EmissaoAte = 0, VencimentoDe = 0, VencimentoAte = 0;
    std::string Cidade;
    int FormaPagamento = 0;
    bool IncluirVinculados = false;
    bool UsarTaxasPadrao = true;     // each receivable's own fine and interest rates
    double TaxaMulta = 0, TaxaJuros = 0;
    bool UsarDescontoPadrao = true;  // each receivable's promotional discount, up to its due date
    rtl::Currency Desconto;
    int DiasDesconto = 0;
};

// One receivable of the selection.
struct TTituloSelecionado {
    std::string NUMDOC;
    rtl::TDateTime EMISSAO = 0;
    int NOTA_FISCAL = 0;
    int CLIENTE = 0;
    int ENDERECO_ID = 0;
    std::string NOME_CLIENTE;
    rtl::TDateTime VENCIMENTO = 0;
    rtl::Currency VALOR_DEVIDO, MORA_DIARIA, VALOR_MULTA, VALOR_DESCONTO;
    rtl::TDateTime DATA_DESCONTO = 0;
};

class TDMBoleto : public TDMCadastro1xNQUARV {
public:
    explicit TDMBoleto(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                       bool ModoInterno = false);
    ~TDMBoleto() override;

    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "BOLETOS_BANCARIOS"; }
    void DataModuleCreate() override;
    void AntesGravar(bool& Cancelar) override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterScroll(db::TDataSet& DataSet) override;

    void SetModoCadastro(bool Valor) { FModoCadastro = Valor; }
    bool NaoRegistrado();
    // Opens the register on the boletos of a generation: the wallet's
    // (the agreement only when one was used) between the two numbers.
    void AbrirBoletosGerados(const TCarteiraBoleto& Carteira, int64_t Primeiro, int64_t Ultimo);
    // Opens the register on the boletos of these ids.
    void AbrirBoletos(const std::vector<int>& IDs);

    // ---- Wallet ranges ----
    // PROX_NOSSO_NUMERO as stored ("" without a wallet row or an account/
    // wallet); "Nosso número máximo ultrapassado para a conta/carteira."
    // when the next number is past the maximum.
    std::string ProximoNossoNumero(const TCarteiraBoleto& Carteira);
    // MAX_NOSSO_NUMERO (0 none); -1 for account 0 or an empty wallet code.
    int64_t MaximoNossoNumero(const TCarteiraBoleto& Carteira);
    void GravarProximoNossoNumero(const TCarteiraBoleto& Carteira, int64_t Proximo);
    // The names of the wallet standards of the account's bank ("(nenhum)"
    // when the account does not exist).
    std::unique_ptr<rtl::TStringList> PadroesDaConta(int Conta);

    // ---- Selection and generation ----
    void AbrirSelecao();
    // Appends the open receivables the filter finds that are not in the
    // selection yet; "Nenhum registro selecionado" when it finds none.
    // Returns how many were added.
    int SelecionarTitulos(const TFiltroTitulosBoleto& Filtro);
    void SetAgruparPorCliente(bool Valor);
    void SetAgruparPorVencimento(bool Valor);
    const std::vector<TTituloSelecionado>& Selecao() const { return FSelecao; }
    rtl::TDateTime DataServidor() const { return FDataServidor; }
    // One boleto per receivable or per group, numbered from Primeiro (or
    // from the wallet's next number when another station took Primeiro
    // meanwhile). Returns the last nosso número generated, 0 when the run
    // failed: the error was shown and nothing was stored. OrigemDocumento:
    // 0 the receivables' numbers, 1 the invoice numbers, other none.
    int64_t GerarBoletos(const TCarteiraBoleto& Carteira, int64_t Primeiro, const rtl::TStringList& Instrucoes,
                         const std::string& LocalPagamento, int OrigemDocumento, const std::string& Especie);
    // The ids of the last successful generation, in order.
    const std::vector<int>& BoletosGerados() const { return FGerados; }
    // A generation whose commit was sent as the connection broke, the server
    // not reachable to say whether it kept it: the next generation asks it
    // first. The message of each outcome.
    static std::string TextoBoletosNaoConfirmados();
    static std::string TextoBoletosGuardados();
    // The earlier generation's fate, told before a generation of another
    // selection is made (its documents, and whether the server kept it).
    static std::string TextoBoletosAnteriores(const std::string& Documentos, bool Guardados);
    // Online registration when the wallet has a bank API, else a new
    // remittance batch of the boletos just generated (which writes its file).
    void RegistrarBoletos(const TCarteiraBoleto& Carteira);

    // ---- Printout and e-mail ----
    // The printable boleto of the stored boleto of this id.
    std::unique_ptr<impboleto::TImpBoleto> CriarBoletoImpressao(int ID);
    std::string EmailsDoPagador(int Sacado);
    // Mails the current boleto (the register browsing, not empty) to the
    // addresses of the ";"-separated text: the first is the main one, the
    // others copies; "E-mail '%s' inválido" for the first bad one. False
    // when the user declined.
    bool EnviarPorEmail(const std::string& Enderecos);

    // ---- Online operations (wallets with a bank API), on the current row ----
    boleto::TREZoBoleto& BoletoWS();
    void ConfigurarBoletoWS();
    void LimparTitulosWS();
    void PreencherTituloWS();
    // Registered: state 1 and the PIX code the bank gave.
    void RegistrarBoletoOnline();
    // The bank's title consulted and each difference sent as one alteration.
    void AlterarBoletoOnline();
    void EnviarBoletoOnline();
    // The row must be in edit; the caller saves.
    void ConsultarBoletoOnline();
    void BaixarBoletoOnline();

    // ---- The register window ----
    // The standards of the current boleto's account ("(nenhum)" without one).
    std::unique_ptr<rtl::TStringList> PadroesDaContaAtual();
    // What the linked receivables amortize together (the lines as they
    // stand, saved or not; while a line is edited, the total before it).
    rtl::Currency TotalAmortizacao();
    // While the boleto is edited: the payer, the account or the payer's
    // address chosen in their searches, or a new address of the payer.
    void PesquisarSacado();
    void PesquisarConta();
    void PesquisarEndereco();
    void NovoEndereco();
    // The payer's open receivables searched; the chosen one's number goes
    // into the current line of the linked receivables.
    void PesquisarTitulo();
    // The PIX text of the current boleto to the clipboard.
    void CopiarQrCode();

    // The first nosso número the wallet lock found taken (tests and the window).
    int64_t PrimeiroUsado() const { return FPrimeiroUsado; }

private:
    struct TGrupo;
    void validarNossoNumero();
    void proporNossoNumero();
    int64_t gerar(const TCarteiraBoleto& Carteira, int64_t Primeiro, const rtl::TStringList& Instrucoes,
                  const std::string& LocalPagamento, int OrigemDocumento, const std::string& Especie,
                  std::string& Documentos);
    int diasMoraMulta();
    boleto::TREZoBoletoRetornoWS& enviarWS(boleto::TOperacao Operacao, const char* SemTitulo);
    void enviarAlteracao(boleto::TREZoTipoOcorrencia Tipo);
    void gravarSituacao(int Situacao, const std::string& QRCode);
    // Whether the bank's query holds this boleto under its nosso número (then
    // recorded as registered): the same amount and due date, and the same
    // document and payer where the bank gives them. A title of another kind
    // under the number leaves `Divergencia` saying what differs.
    bool registradoNoBanco(std::string& Divergencia);
    bool vazio();
    bool confirmarDuplicado(db::TIBTransaction& tr, const std::string& NumDoc);
    void ordenarSelecao();

    bool FModoCadastro = false;
    bool FGerando = false;
    bool FAgruparPorCliente = false;
    bool FAgruparPorVencimento = false;
    bool FPermitirVencido = false;
    rtl::TDateTime FDataServidor = 0;
    int64_t FPrimeiroUsado = 0;
    std::vector<TTituloSelecionado> FSelecao;
    void recusarCNPJAlfanumerico(const TCarteiraBoleto& Carteira);
    std::vector<int> FGerados;
    // The boletos (id, nosso número) of a generation cut at its commit, while
    // nobody knows whether the server kept them, and the mark of their audit
    // rows (MarcaDeGravacao).
    std::vector<std::pair<int, int64_t>> FNaoConfirmados;
    int64_t FMarcaNaoConfirmada = 0;
    // What that generation was of, and its wallet: the server's answer
    // ends only a generation of the same selection.
    TSelecaoGravada FSelecaoNaoConfirmada;
    TCarteiraBoleto FCarteiraNaoConfirmada;
    TSelecaoGravada selecaoGerada(const TCarteiraBoleto& Carteira) const;
    void anterioresDeOutraSelecao(const std::vector<std::pair<int, int64_t>>& Boletos, bool Guardados,
                                  const TCarteiraBoleto& Carteira);
    std::optional<bool> guardadosNoServidor(const std::vector<std::pair<int, int64_t>>& Boletos, int64_t Marca);
    int64_t concluirGuardados(const std::vector<std::pair<int, int64_t>>& Boletos, int64_t Maximo);
    rtl::Currency FTotalAmortizacao;
    rtl::Currency FAmortizacaoAnterior;   // the current detail row's amortization before its change
    std::unique_ptr<boleto::TREZoBoleto> FBoletoWS;
    std::unique_ptr<TConfiguracaoBoleto> FConfiguracaoWS;   // its certificate files live as long
    // The banks' tokens (in memory only), one per bank, client, scope and
    // environment, reused by the sends that follow while valid.
    struct TTokenWS {
        std::string Token;
        rtl::TDateTime Validade = 0;
    };
    std::map<std::string, TTokenWS> FTokensWS;
    TDMPessoas2* FPessoas = nullptr;     // owned, made on first search
    TDMEndereco* FEnderecos = nullptr;   // owned, made on first search
    std::unique_ptr<db::TIBQuery> FTitulos;   // the receivables' search
};

// The printable boletos' select, every column PreencherBoletoImpressao
// reads, without conditions; and a boleto filled from one of its rows (not
// generated yet: boleto::GerarImpressao with the account it gives).
// A boleto of a wallet whose bank numbers the titles (Inter's 112) is
// refused (`TBoletoAguardaNumero`) until the bank gave its number: the
// return confirming its entry, or its registration online.
std::string SQLBoletosImpressao();
boleto::TContaCobranca PreencherBoletoImpressao(db::TIBSQL& q, impboleto::TImpBoleto& b);
class TBoletoAguardaNumero : public rtl::Exception {
public:
    explicit TBoletoAguardaNumero(const std::string& Documento);
    std::string Documento;
};

// The boletos of a note's receivables as PDFs added to the attachments of
// the note's e-mail (one booklet when "nfe.email.anexar_boletos_vinculados.
// qtd_base_carne" is reached); the NF-e e-mail calls it through its hook.
class TAnexosEmail;
void AnexarBoletosDaNota(db::TIBDatabase* BancoDados, int IDNotaFiscal, TAnexosEmail& Anexos);

}  // namespace quarv
