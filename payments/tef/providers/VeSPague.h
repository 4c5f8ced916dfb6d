#pragma once
// The V&SPague TEF client's messages: an outside program on a TCP port that
// speaks in named parameters, one line each ("name" = the value in double
// quotes). The command object with its typed readers and writers, the text
// of a message on the wire both ways (texts here are UTF-8; the bytes on the
// wire are Windows-1252, the transport converts), the lists and dates inside
// values, and the reply of a finished transaction mapped onto the common
// reply model.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "payments/tef/TEFComum.h"
#include "payments/tef/TEFDClass.h"
#include "platform/rtl/DateTime.h"

namespace net {
class TClienteTCP;
}

namespace quarv::tef {

// What ends every message, both ways.
inline constexpr std::string_view TerminadorVeSPague = "\r\n\t\t\r\n\t\t\t\r\n\t\t\r\n\t";

class TREZoTEFDVeSPagueCmd {
public:
    // Empties the parameters; the sequence cache goes back to 0 and the
    // message is no collection step.
    void Clear();

    bool IsColeta() const { return isColeta_; }
    void SetIsColeta(bool v) { isColeta_ = v; }
    // The parameter lines, name=value with the value quoted (bytes outside
    // 32..127 of received values as "\xHH").
    const std::vector<std::string>& Params() const { return params_; }
    // The frame as a log shows it: the card's number, expiry, security code,
    // track data and passwords hidden, and the operator's answer too when
    // ocultarResposta (a typed field).
    std::string FrameParaLog(bool ocultarResposta) const;

    std::string Servico() const { return GetParamString("servico"); }
    // A new service request: no parameters but the next sequence number,
    // status 1 and the service's name.
    void SetServico(const std::string& nome);
    // The status: "automacao_coleta_retorno" in a collection step, else
    // "retorno".
    int64_t Retorno() const;
    void SetRetorno(int64_t n);
    // The sequence number ("automacao_coleta_sequencial" in a collection
    // step, else "sequencial"), read once and cached.
    int Sequencial();
    void SetSequencial(int n);
    int SequencialServico() const { return sequencialServico_; }

    // The message as sent: the lines, each followed by CR LF, with every
    // escape turned back into its character (the terminator is not in it).
    std::string FrameEnvio() const;
    // A received message (terminator removed) as the parameters: a value may
    // hold line breaks; it ends only at a quote followed by a line break.
    void SetFrameEnvio(std::string_view frame);

    // The value, trimmed, without one leading and one trailing quote, its
    // escapes decoded.
    std::string GetParamString(std::string_view nome) const;
    int64_t GetParamInteger(std::string_view nome) const;
    // "," or "." as the decimal separator; 0 when not a number.
    double GetParamDouble(std::string_view nome) const;
    rtl::TDateTime GetParamDateTime(std::string_view nome) const;
    std::vector<std::string> GetParamStrings(std::string_view nome) const;

    void AddParamString(std::string_view nome, std::string_view texto);
    void AddParamInteger(std::string_view nome, int64_t v);
    void AddParamDouble(std::string_view nome, double v);
    // Tipo 'D' "yyyy-mm-dd", 'H' or 'T' "hh:nn:ss.zzz", else both.
    void AddParamDateTime(std::string_view nome, rtl::TDateTime v, char Tipo = 'D');
    void AddParamStrings(std::string_view nome, const std::vector<std::string>& lista);
    // Parameter lines in the exchange files' form ("name = value", one a
    // line, the value quoted or not), each added under its name.
    void AddParamLinhas(std::string_view texto);

private:
    int Indice(std::string_view nome) const;
    const std::string* Valor(std::string_view nome) const;
    const char* NomeSequencial() const { return isColeta_ ? "automacao_coleta_sequencial" : "sequencial"; }
    const char* NomeRetorno() const { return isColeta_ ? "automacao_coleta_retorno" : "retorno"; }

    bool isColeta_ = false;
    std::vector<std::string> params_;
    struct TEntradaIndice {
        size_t Hash = 0;
        uint32_t Tamanho = 0;
        int Linha = -1;   // -1: free
    };
    mutable std::vector<TEntradaIndice> indice_;   // the lines by name (see Indice)
    int sequencial_ = 0;
    int sequencialServico_ = 0;
};

// The readers' conversions of a value's text.
// The text trimmed, one leading and one trailing quote removed, escapes decoded.
std::string TextoParamVeSPague(std::string_view valor);
// "yyyy-mm-dd" or "dd/mm/yyyy" and/or "hh:nn:ss.zzz"; 0 when it is neither.
rtl::TDateTime DataHoraVeSPague(std::string_view texto);
// A number with "," or "." as the decimal separator; 0 when it is none.
double NumeroVeSPague(std::string_view texto);
// The items of a list value ("a";"b";"c", already unquoted once).
std::vector<std::string> ListaVeSPague(std::string_view valor);

// The reply of a V&SPague transaction: lines "name = value" keyed by the
// parameter names, the values stored escaped; always approved.
class TREZoTEFDRespVeSPague : public TREZoTEFDResp {
public:
    bool TransacaoAprovada() const override { return true; }
    void ConteudoToProperty() override;
    // The parameter's value (as received, quotes and escapes decoded) stored
    // escaped under its name.
    void GravaInformacao(std::string_view PalavraChave, std::string_view Informacao);
};

// The host's prompts of the collection steps: a menu (ItemSelecionado
// comes in -1, or the number of options for the administrative list) and a
// typed field (Digitado comes in false).
using TREZoTEFDVeSPagueExibeMenu = std::function<void(const std::string& Titulo, const std::vector<std::string>& Opcoes,
                                                      const std::vector<std::string>& Memo, int& ItemSelecionado)>;
using TREZoTEFDVeSPagueObtemCampo = std::function<void(const std::string& Titulo, const std::string& Mascara, char Tipo,
                                                       std::string& Resposta, bool& Digitado)>;

// The provider of the V&SPague client. Every exchange is one message each
// way over the client's TCP port: a conversation is opened ("iniciar"), a
// named transaction executed ("executar"), the client's collection steps
// answered through the host's prompts, the final reply turned into the
// common reply, and the transaction confirmed or undone later by its name
// and sequence number (the reply's Finalizacao, "transacao|sequencial").
class TREZoTEFDVeSPague : public TREZoTEFDClass {
public:
    explicit TREZoTEFDVeSPague(TREZoTEFD& AOwner);
    ~TREZoTEFDVeSPague() override;

    std::string Aplicacao, AplicacaoVersao, AplicacaoTela, Terminal;
    std::string ComputadorEndereco, ComputadorNome, Estabelecimento, Loja;   // not sent
    // The next pending-transaction handling confirms instead of undoing.
    bool TemPendencias = false;
    // The client program's arguments (the program is GPExeName).
    std::string GPExeParams;
    std::string Terminador = std::string(TerminadorVeSPague);
    std::string EnderecoIP = "localhost";
    std::string Porta = "60906";
    // Milliseconds of each wait for a reply; below 100 is refused.
    int TimeOut() const { return timeOut_; }
    void SetTimeOut(int ms);

    std::string TransacaoADM;
    std::string TransacaoCHQ = "Cheque Consultar";
    std::string TransacaoCNC = "Administracao Cancelar";
    std::string TransacaoCRT = "Cartao Vender";
    std::string TransacaoOpcao;
    std::string TransacaoPendente = "Administracao Pendente";
    std::string TransacaoReImpressao = "Administracao Reimprimir";
    // "digital pagar" (any case): card payments go as "Digital Pagar".
    std::string TransacaoPix;

    TREZoTEFDVeSPagueExibeMenu OnExibeMenu;
    TREZoTEFDVeSPagueObtemCampo OnObtemCampo;

    net::TClienteTCP* Socket() const { return socket_.get(); }
    TREZoTEFDVeSPagueCmd& ReqVS() { return reqVS_; }
    TREZoTEFDVeSPagueCmd& RespVS() { return respVS_; }
    // How often the conversation's start is tried while the client does not
    // answer it with status 1.
    int TentativasSessao = 3;

    void SetNumVias(int) override { TREZoTEFDClass::SetNumVias(2); }
    void FinalizarRequisicao() override;
    void ProcessarResposta() override;
    bool ProcessarRespostaPagamento(const std::string& IndiceFPG_ECF, double Valor) override;
    void Inicializar() override;
    void DesInicializar() override;
    void AtivarGP() override;
    void VerificaAtivo() override;
    void VerificarTransacoesPendentesClass(bool aVerificarCupom) override;
    void ATV() override;
    bool ADM() override;
    bool CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado = {},
             int Moeda = 0) override;
    bool CHQ(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado = {},
             const std::string& CMC7 = {}, char TipoPessoa = ' ', const std::string& DocumentoPessoa = {},
             rtl::TDateTime DataCheque = 0, const std::string& Banco = {}, const std::string& Agencia = {},
             const std::string& AgenciaDC = {}, const std::string& Conta = {}, const std::string& ContaDC = {},
             const std::string& Cheque = {}, const std::string& ChequeDC = {},
             const std::string& Compensacao = {}) override;
    using TREZoTEFDClass::CNC;
    using TREZoTEFDClass::CNF;
    using TREZoTEFDClass::NCN;
    void NCN(std::string Rede, std::string NSU, std::string Finalizacao, double Valor = 0,
             std::string DocumentoVinculado = {}) override;
    void CNF(std::string Rede, std::string NSU, std::string Finalizacao, std::string DocumentoVinculado = {}) override;
    bool CNC(std::string Rede, std::string NSU, rtl::TDateTime DataHoraTransacao, double Valor,
             std::string CodigoAutorizacaoTransacao = {}) override;
    // A document typed on the pin pad (the client's "coletar" and "perguntar").
    std::string ObtemDadosPinPad(const std::string& pTipoDocumento);

private:
    int AbrirConexao();
    int FecharConexao();
    void IniciarSessao();
    void FinalizarSessao();
    void TransmitirRequisicao();
    void EnviarComando();
    void EnviarAbortar();
    void AvaliarRetorno();
    int SolicitarTransacao(const std::string& Transacao, const std::string& Nome, const std::string& Extras,
                           const std::string& Documento, double Valor);
    int ObterResposta();
    void ProcessarColeta();
    void TratarPendencia(const std::string& NSU, double Valor);
    // The host's parameter lines in the base request, taken out of it.
    std::string ExtrasDaRequisicao();
    // The error text of a socket failure, with the address, port and code.
    std::string ErroSocket(const std::string& titulo) const;
    void LiberarEntrada(const std::function<void()>& f);

    std::unique_ptr<net::TClienteTCP> socket_;
    TREZoTEFDVeSPagueCmd reqVS_, respVS_;
    int timeOut_ = 1000;
    bool cancelandoTransacao_ = false;
    bool finalizado_ = true;
    // The answer going out was typed by the operator: kept out of the log.
    bool respostaDigitada_ = false;
};

}  // namespace quarv::tef
