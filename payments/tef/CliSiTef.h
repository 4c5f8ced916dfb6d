#pragma once
// The CliSiTef client library and its provider. The library (outside the
// system) runs the card dialogue with the pin pad and the server; the binding
// finds it, resolves its eleven exported functions by name and translates its
// status codes. The provider runs each transaction as the library's
// iterative dialogue, routing its menus and fields to the host's events and
// storing the values it hands back in its reply (TREZoTEFDRespCliSiTef). It
// is one of the TEF component's providers.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "payments/tef/TEFDClass.h"
#include "platform/os/Biblioteca.h"

namespace quarv::tef {

class TREZoTEFCliSiTefAPI {
public:
    static constexpr const char* NomeBiblioteca = "CliSiTef32I.dll";
    TREZoTEFCliSiTefAPI();
    ~TREZoTEFCliSiTefAPI();

    // Folder of the library; empty: the program's folder when the file is
    // there, else the system's search.
    std::string PathDLL;
    // Loads the library and every export; a missing library or export
    // raises "Erro ao carregar a função:<export> de: CliSiTef32I.dll".
    bool Inicializada() const { return inicializada_; }
    void SetInicializada(bool valor);
    // The name the library is opened by.
    std::string NomeCompleto() const;

    int32_t ConfiguraIntSiTefInterativo(const std::string& pEnderecoIP, const std::string& pCodigoLoja,
                                        const std::string& pNumeroTerminal, int16_t ConfiguraResultado,
                                        const std::string& pParametrosAdicionais);
    int32_t IniciaFuncaoSiTefInterativo(int32_t Modalidade, const std::string& pValor,
                                        const std::string& pNumeroCuponFiscal, const std::string& pDataFiscal,
                                        const std::string& pHorario, const std::string& pOperador,
                                        const std::string& pParamAdic);
    // One step: the buffer holds the answer going and the message coming
    // back (bytes of the library's code page).
    int32_t ContinuaFuncaoSiTefInterativo(int16_t& ProximoComando, int32_t& TipoCampo, int16_t& TamanhoMinimo,
                                          int16_t& TamanhoMaximo, char* pBuffer, int32_t TamMaxBuffer,
                                          int32_t ContinuaNavegacao);
    void FinalizaFuncaoSiTefInterativo(int16_t pConfirma, const std::string& pCupomFiscal,
                                       const std::string& pDataFiscal, const std::string& pHoraFiscal,
                                       const std::string& pParamAdic);
    int32_t DefineMensagemPermanentePinPad(const std::string& Mensagem);
    int32_t ObtemQuantidadeTransacoesPendentes(rtl::TDateTime Data, const std::string& CupomFiscal);
    int32_t EnviaRecebeSiTefDireto(int16_t RedeDestino, int16_t FuncaoSiTef, int16_t OffsetCartao,
                                   const std::string& DadosTx, std::string& DadosRx, int16_t& CodigoResposta,
                                   int16_t TempoEsperaRx, const std::string& CupomFiscal, bool Confirmar,
                                   const std::string& Operador);
    int32_t ValidaCampoCodigoEmBarras(const std::string& Dados, int16_t& Tipo);
    bool VerificaPresencaPinPad();
    // 1 CPF, 2 CNPJ, 3 mobile number; empty when not typed.
    std::string ObtemDadoPinPadDiretoEx(int32_t TipoDocumento, const std::string& ChaveAcesso,
                                        const std::string& Identificador);
    std::string LeDigitoPinPad(const std::string& MensagemDisplay);
    // The clock of the direct messages (tests replace it).
    std::function<rtl::TDateTime()> Agora;

    static std::string TraduzirErroInicializacao(int32_t Sts);
    static std::string TraduzirErroTransacao(int32_t Sts);

private:
    void Carregar();
    void Descarregar();
    os::TBibliotecaDinamica biblioteca_;
    std::vector<void*> enderecos_;
    bool inicializada_ = false;
};

// The reply of a CliSiTef dialogue: every value the library hands back is
// kept under its field code (escaped as the exchange files keep bytes) and
// turned into the reply model's properties at the end.
class TREZoTEFDRespCliSiTef : public TREZoTEFDResp {
public:
    // Stores one value. The codes that repeat (141, 142, 600-607, 611-624)
    // take the next free sequence from 1 in arrival order; every other code
    // sequence 0, a new value replacing the old.
    void GravaInformacao(int Identificacao, const std::string& Informacao);
    void ConteudoToProperty() override;
    void Clear() override;
    void Assign(const TREZoTEFResp& Source) override;

private:
    // The next sequence to try for each repeating code, so that a long
    // dialogue does not search from 1 again at every value.
    std::unordered_map<int, int> proximaSequencia_;
};

enum TREZoTEFDCliSiTefOperacaoCampo { tcString, tcDouble, tcCMC7, tcBarCode, tcStringMask };

// The provider's menu and field events (the host's operator prompts).
using TREZoTEFCliSiTefExibeMenu = std::function<void(const std::string& Titulo, const std::vector<std::string>& Opcoes,
                                                     int& ItemSelecionado, bool& VoltarMenu)>;
using TREZoTEFCliSiTefObtemCampo =
    std::function<void(const std::string& Titulo, int TamanhoMinimo, int TamanhoMaximo, int TipoCampo,
                       TREZoTEFDCliSiTefOperacaoCampo Operacao, std::string& Resposta, bool& Digitado,
                       bool& VoltarMenu)>;

class TREZoTEFDCliSiTef : public TREZoTEFDClass {
public:
    explicit TREZoTEFDCliSiTef(TREZoTEFD& dono);

    std::string EnderecoIP;
    std::string CodigoLoja;
    std::string NumeroTerminal;
    std::string Operador;
    std::string PinPadChaveAcesso;
    std::string PinPadIdentificador;
    int PortaPinPad = 0;
    int OperacaoADM = 110, OperacaoATV = 111, OperacaoCHQ = 1, OperacaoCNC = 200, OperacaoCRT = 0,
        OperacaoPRE = 115, OperacaoReImpressao = 112;
    std::string Restricoes;
    std::string CNPJEstabelecimento;
    std::string CNPJSoftwareHouse;
    bool ExibirErroRetorno = false;
    bool UsaUTF8 = false;
    // Off: the initialisation leaves the backed-up transactions of an
    // earlier run for the host to settle (VerificarTransacoesPendentesClass)
    // once it knows what became of them.
    bool VerificarPendentesAoInicializar = true;
    // "Name=value" lines passed to the library at configuration.
    std::vector<std::string> ParametrosAdicionais;
    // Prepared answers: "code=value" lines the dialogue offers for a field.
    std::vector<std::string> Respostas;
    TREZoTEFCliSiTefExibeMenu OnExibeMenu;
    TREZoTEFCliSiTefObtemCampo OnObtemCampo;
    TREZoTEFCliSiTefAPI& API() { return api_; }
    const std::string& PathDLL() const { return api_.PathDLL; }
    void SetPathDLL(const std::string& v) { api_.PathDLL = v; }
    // When empty, the time of the call as "hhmmss".
    std::string DocumentoFiscal() const;
    void SetDocumentoFiscal(const std::string& v) { documentoFiscal_ = v; }
    // When 0, now.
    rtl::TDateTime DataHoraFiscal() const;
    void SetDataHoraFiscal(rtl::TDateTime v) { dataHoraFiscal_ = v; }
    int UltimoSTS() const { return ultimoSTS_; }
    TREZoTEFDRespCliSiTef& RespCliSiTef();

    void Inicializar() override;
    void DesInicializar() override;
    void ExibirMensagemPinPad(const std::string& MsgPinPad) override;
    void AtivarGP() override;
    void VerificaAtivo() override {}
    void VerificarRequisicaoIniciada() override;
    std::string CopiarResposta() override;
    bool ProcessarRespostaPagamento(const std::string& IndiceFPG_ECF, double Valor) override;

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
    bool CNC() override;
    bool CNC(std::string Rede, std::string NSU, rtl::TDateTime DataHoraTransacao, double Valor,
             std::string CodigoAutorizacaoTransacao = {}) override;
    void CNF(std::string Rede, std::string NSU, std::string Finalizacao, std::string DocumentoVinculado = {}) override;
    void NCN(std::string Rede, std::string NSU, std::string Finalizacao, double Valor = 0,
             std::string DocumentoVinculado = {}) override;
    bool PRE(double Valor, const std::string& DocumentoVinculado = {}, int Moeda = 0) override;
    bool CDP(const std::string& EntidadeCliente, std::string& Resposta) override;
    // Whether the library holds no transaction of the backup's coupon still
    // waiting for its confirmation; raises when it cannot tell.
    bool BackupJaConfirmado(const TREZoTEFDResp& r) const override;

    // Confirms (or undoes) the transaction of a document once per dialogue,
    // with the date and time its function was started with.
    void FinalizarTransacao(bool Confirma, const std::string& DocumentoVinculado, const std::string& ParamAdic = {});
    // The internal sequence (of 899) that keeps, in a reply, the date and
    // time its function was started with ("yyyymmddhhnnss").
    static constexpr int DataHoraFiscalDaResposta = 106;

    // The library's other services, each logged first.
    int32_t DefineMensagemPermanentePinPad(const std::string& Mensagem);
    int32_t ObtemQuantidadeTransacoesPendentes(rtl::TDateTime Data, const std::string& CupomFiscal);
    int32_t EnviaRecebeSiTefDireto(int16_t RedeDestino, int16_t FuncaoSiTef, int16_t OffsetCartao,
                                   const std::string& DadosTx, std::string& DadosRx, int16_t& CodigoResposta,
                                   int16_t TempoEsperaRx, const std::string& CupomFiscal, bool Confirmar,
                                   const std::string& Operador);
    int32_t ValidaCampoCodigoEmBarras(const std::string& Dados, int16_t& Tipo);
    bool VerificaPresencaPinPad();
    std::string ObtemDadoPinPadDiretoEx(int32_t TipoDocumento, const std::string& ChaveAcesso,
                                        const std::string& Identificador);

    // The parameter text of the configuration ("[a=1;b=2];[ParmsClient=...]").
    std::string TextoParametros() const;
    // Starts a library function and returns its status (10000: the dialogue follows).
    int IniciarFuncaoIterativa(int Modalidade, const std::string& Nome, std::string Restricoes,
                               std::string Documento, double Valor);
    // The dialogue until the final status.
    int ContinuarFuncaoIterativa();

private:
    bool RegraAutomacaoCielo() const;
    // Starts, runs the dialogue and shows a failure; the final status.
    int Executar(int Modalidade, const std::string& Nome, const std::string& Restricoes, const std::string& Documento,
                 double Valor);
    void MostrarErroTransacao(int Sts);
    void DefinirResposta(const std::string& codigo, const std::string& valor);
    // The start's date and time of the transaction of a document: of the
    // current reply, else of a pending one (0 when none keeps it).
    rtl::TDateTime DataHoraFiscalDoDocumento(const std::string& Documento);
    TREZoTEFCliSiTefAPI api_;
    std::string documentoFiscal_;
    rtl::TDateTime dataHoraFiscal_ = 0;
    std::string documentosProcessados_;
    std::string arqBackUp_;
    bool iniciouRequisicao_ = false, reimpressao_ = false, cancelamento_ = false;
    int ultimoSTS_ = 0;
};

}  // namespace quarv::tef
