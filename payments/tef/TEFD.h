#pragma once
// The TEF component: the one object through which the point of sale pays by
// card. It owns one instance of every provider and forwards each operation
// to the current one (GPAtual), keeps the approved payments of the open sale
// that are still pending, registers them in the sale, prints their receipts
// and confirms them, or undoes them when anything fails. It prints and shows
// nothing itself: the host answers its events, which speak the language of a
// fiscal printer ("ECF": a sale state letter, payments by method index,
// receipts in a linked coupon or a management report).
//
// The provider not in this version (PayGo Web) answers that it is not
// available.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "payments/tef/TEFComum.h"
#include "payments/tef/TEFTipos.h"

namespace quarv::tef {

class TREZoTEFDClass;
class TREZoTEFDCliSiTef;
class TREZoTEFDPayGo;
class TREZoTEFDDial;
class TREZoTEFDAuttar;
class TREZoTEFDDisc;
class TREZoTEFDHiper;
class TREZoTEFDGpu;
class TREZoTEFDBanese;
class TREZoTEFDGoodCard;
class TREZoTEFDFoxWin;
class TREZoTEFDPetroCard;
class TREZoTEFDCrediShop;
class TREZoTEFDTicketCar;
class TREZoTEFDConvCard;
class TREZoTEFDCappta;
class TREZoTEFDCliSitefModular;
class TREZoTEFDDirecao;
class TREZoTEFDDialScopeGetcard;
class TREZoTEFDElgin;
class TREZoTEFDVeSPague;
class TREZoTEFDCliDTEF;
class TREZoTEFDPayGoWeb;

// The application as the providers announce it (each value trimmed).
class TREZoTEFDIdentificacao {
public:
    const std::string& NomeAplicacao() const { return nomeAplicacao_; }
    const std::string& VersaoAplicacao() const { return versaoAplicacao_; }
    const std::string& SoftwareHouse() const { return softwareHouse_; }
    const std::string& RazaoSocial() const { return razaoSocial_; }
    const std::string& RegistroCertificacao() const { return registroCertificacao_; }
    void SetNomeAplicacao(const std::string& v);
    void SetVersaoAplicacao(const std::string& v);
    void SetSoftwareHouse(const std::string& v);
    void SetRazaoSocial(const std::string& v);
    void SetRegistroCertificacao(const std::string& v);

private:
    std::string nomeAplicacao_, versaoAplicacao_, softwareHouse_, razaoSocial_, registroCertificacao_;
};

// A group of pending replies: one payment method at one place in the coupon.
struct TREZoTEFDGrupoRespostasPendentes {
    std::string IndiceFPG_ECF;
    int OrdemPagamento = 0;
    double Total = 0;
};
using TREZoTEFDArrayGrupoRespostasPendentes = std::vector<TREZoTEFDGrupoRespostasPendentes>;

class TREZoTEFD {
public:
    TREZoTEFD();
    ~TREZoTEFD();
    TREZoTEFD(const TREZoTEFD&) = delete;
    TREZoTEFD& operator=(const TREZoTEFD&) = delete;

    TREZoTEFDIdentificacao Identificacao;

    // Settings; those with rules have setters.
    bool MultiplosCartoes() const { return multiplosCartoes_; }
    void SetMultiplosCartoes(bool v);
    int NumeroMaximoCartoes() const { return numeroMaximoCartoes_; }
    void SetNumeroMaximoCartoes(int v) { numeroMaximoCartoes_ = v < 0 ? 0 : v; }
    bool AutoAtivarGP() const { return autoAtivarGP_; }
    void SetAutoAtivarGP(bool v);
    bool ExibirMsgAutenticacao = true;
    bool AutoEfetuarPagamento() const { return autoEfetuarPagamento_; }
    void SetAutoEfetuarPagamento(bool v);
    bool AutoFinalizarCupom() const { return autoFinalizarCupom_; }
    void SetAutoFinalizarCupom(bool v);
    int NumVias() const { return numVias_; }
    void SetNumVias(int v);
    bool ImprimirViaClienteReduzida = false;
    int EsperaSTS() const { return esperaSTS_; }
    void SetEsperaSTS(int v);
    int EsperaSleep() const { return esperaSleep_; }
    void SetEsperaSleep(int v);
    int EsperaMinimaMensagemFinal = 5;
    const std::string& PathBackup() const { return pathBackup_; }
    void SetPathBackup(const std::string& v);
    const std::string& ArqLOG() const { return arqLOG_; }
    void SetArqLOG(const std::string& v);
    bool CHQEmGerencial = false;
    double TrocoMaximo = 0;
    bool SuportaSaque = true;
    bool SuportaDesconto = true;
    bool ConfirmarAntesDosComprovantes = false;

    // The clock and the sleep of every wait (tests replace them).
    std::function<rtl::TDateTime()> Agora;
    std::function<void(int ms)> Dormir;
    // Keeps the windows alive during the waits (the user interface's loop by default).
    std::function<void()> ProcessarMensagens;

    // The host's events.
    std::function<void(TREZoTEFDOperacaoMensagem Operacao, const std::string& Mensagem, int& AModalResult)> OnExibeMsg;
    std::function<void(const std::string& Arquivo, int SegundosTimeOut, bool& Interromper)> OnAguardaResp;
    std::function<void(const std::string& Dados)> OnExibeQRCode;
    std::function<void(bool Bloqueia, bool& Tratado)> OnBloqueiaMouseTeclado;
    std::function<void(bool& Tratado)> OnRestauraFocoAplicacao;
    std::function<void(bool& Tratado)> OnLimpaTeclado;
    std::function<void(TREZoTEFDOperacaoECF Operacao, TREZoTEFDResp& Resp, int& RetornoECF)> OnComandaECF;
    std::function<void(double DescAcre, int& RetornoECF)> OnComandaECFSubtotaliza;
    std::function<void(const std::string& IndiceECF, double Valor, int& RetornoECF)> OnComandaECFPagamento;
    std::function<void(const std::string& COO, const std::string& IndiceECF, double Valor, int& RetornoECF)>
        OnComandaECFAbreVinculado;
    std::function<void(TREZoTEFDTipoRelatorio TipoRelatorio, int Via, const std::string& ImagemComprovante,
                       int& RetornoECF)>
        OnComandaECFImprimeVia;
    std::function<void(TREZoTEFDInfoECF Operacao, std::string& RetornoECF)> OnInfoECF;
    std::function<void(TREZoTEFDReq& Req)> OnAntesFinalizarRequisicao;
    std::function<void(TREZoTEFRespostas& RespostasPendentes)> OnDepoisConfirmarTransacoes;
    std::function<void(TREZoTEFDResp& RespostaPendente)> OnAntesCancelarTransacao;
    std::function<void(TREZoTEFRespostas& RespostasPendentes)> OnDepoisCancelarTransacoes;
    std::function<void(TREZoTEFDReqEstado EstadoReq)> OnMudaEstadoReq;
    std::function<void(TREZoTEFDRespEstado EstadoResp)> OnMudaEstadoResp;
    std::function<void(TREZoTEFDTipo GP, const std::string& ALogLine, bool& Tratado)> OnGravarLog;

    // The current provider kind and provider. Setting gpNenhum keeps the
    // provider and only records the kind.
    TREZoTEFDTipo GPAtual() const { return gpAtual_; }
    void SetGPAtual(TREZoTEFDTipo gp);
    TREZoTEFDClass& TEF() const { return *tef_; }
    TREZoTEFDClass& Provedor(TREZoTEFDTipo gp) const;
    const std::vector<std::unique_ptr<TREZoTEFDClass>>& Provedores() const { return provedores_; }
    TREZoTEFDReq& Req() const;
    TREZoTEFDResp& Resp() const;
    bool AguardandoResposta() const;
    // The current provider's files when it is a file-exchange provider.
    std::string ArqTemp() const;
    std::string ArqReq() const;
    std::string ArqSTS() const;
    std::string ArqResp() const;
    std::string GPExeName() const;

    TREZoTEFDPayGo& TEFPayGo() const;
    TREZoTEFDDial& TEFDial() const;
    TREZoTEFDAuttar& TEFAuttar() const;
    TREZoTEFDDisc& TEFDisc() const;
    TREZoTEFDHiper& TEFHiper() const;
    TREZoTEFDCliSiTef& TEFCliSiTef() const;
    TREZoTEFDVeSPague& TEFVeSPague() const;
    TREZoTEFDCliDTEF& TEFCliDTEF() const;
    TREZoTEFDPayGoWeb& TEFPayGoWeb() const;
    TREZoTEFDGpu& TEFGPU() const;
    TREZoTEFDBanese& TEFBanese() const;
    TREZoTEFDGoodCard& TEFGood() const;
    TREZoTEFDFoxWin& TEFFoxWin() const;
    TREZoTEFDPetroCard& TEFPetrocard() const;
    TREZoTEFDCrediShop& TEFCrediShop() const;
    TREZoTEFDTicketCar& TEFTicketCar() const;
    TREZoTEFDConvCard& TEFConvCard() const;
    TREZoTEFDCappta& TEFCappta() const;
    TREZoTEFDCliSitefModular& TEFCliSiTefModular() const;
    TREZoTEFDDirecao& TEFDirecao() const;
    TREZoTEFDDialScopeGetcard& TEFDialScopeGetcard() const;
    TREZoTEFDElgin& TEFElgin() const;

    TREZoTEFDRespostasPendentes& RespostasPendentes() { return pendentes_; }
    TREZoTEFDReqEstado EstadoReq() const { return estadoReq_; }
    void SetEstadoReq(TREZoTEFDReqEstado e);
    TREZoTEFDRespEstado EstadoResp() const { return estadoResp_; }
    void SetEstadoResp(TREZoTEFDRespEstado e);
    bool TecladoBloqueado() const { return tecladoBloqueado_; }

    // Set-up: the given provider, or every enabled one for gpNenhum.
    void Inicializar(TREZoTEFDTipo GP = gpNenhum);
    void DesInicializar(TREZoTEFDTipo GP = gpNenhum);
    bool Inicializado(TREZoTEFDTipo GP = gpNenhum);
    void AtivarGP(TREZoTEFDTipo GP = gpNenhum);

    // Operations of the current provider (of GP when given).
    void ATV(TREZoTEFDTipo GP = gpNenhum);
    bool ADM(TREZoTEFDTipo GP = gpNenhum);
    bool CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado = {}, int Moeda = 0);
    bool CHQ(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado = {},
             const std::string& CMC7 = {}, char TipoPessoa = ' ', const std::string& DocumentoPessoa = {},
             rtl::TDateTime DataCheque = 0, const std::string& Banco = {}, const std::string& Agencia = {},
             const std::string& AgenciaDC = {}, const std::string& Conta = {}, const std::string& ContaDC = {},
             const std::string& Cheque = {}, const std::string& ChequeDC = {}, const std::string& Compensacao = {});
    bool CNC(const std::string& Rede, const std::string& NSU, rtl::TDateTime DataHoraTransacao, double Valor,
             const std::string& CodigoAutorizacaoTransacao = {});
    void CNF(const std::string& Rede, const std::string& NSU, const std::string& Finalizacao,
             const std::string& DocumentoVinculado = {});
    void NCN(const std::string& Rede, const std::string& NSU, const std::string& Finalizacao, double Valor = 0,
             const std::string& DocumentoVinculado = {});
    virtual bool PRE(double Valor, const std::string& DocumentoVinculado = {}, int Moeda = 0);
    bool CDP(const std::string& EntidadeCliente, std::string& Resposta);
    void ExibirMensagemPinPad(const std::string& MsgPinPad);

    // The pending payments of the sale.
    void FinalizarCupom(bool DesbloquearMouseTecladoNoTermino = true);
    void ImprimirTransacoesPendentes();
    void ConfirmarTransacoesPendentes(bool ApagarRespostasPendentes = true);
    void CancelarTransacoesPendentes();
    void ApagarRespostasPendentes();
    void AgruparRespostasPendentes(TREZoTEFDArrayGrupoRespostasPendentes& Grupo);

    // Services of the providers, open to the host.
    char EstadoECF();
    std::string InfoECFAsString(TREZoTEFDInfoECF Operacao);
    double InfoECFAsDouble(TREZoTEFDInfoECF Operacao, double DefaultValue = 0);
    int DoExibeMsg(TREZoTEFDOperacaoMensagem Operacao, const std::string& Mensagem, bool ManterTempoMinimo = false);
    void DoExibeQRCode(const std::string& Dados);
    int ComandarECF(TREZoTEFDOperacaoECF Operacao);
    int ECFSubtotaliza(double DescAcres);
    int ECFPagamento(const std::string& Indice, double Valor);
    int ECFAbreVinculado(const std::string& COO, const std::string& Indice, double Valor);
    int ECFImprimeVia(TREZoTEFDTipoRelatorio TipoRelatorio, int Via, const std::string& ImagemComprovante);
    void BloquearMouseTeclado(bool Bloqueia = true);
    void LimparTeclado();
    void RestaurarFocoAplicacao();
    void AguardarTempoMinimoDeExibicao(rtl::TDateTime inicio);

    // A log line of the component (the host's event, else the log file).
    void GravarLog(TREZoTEFDTipo gp, const std::string& linha, const std::string& arquivo);
    void GravaLog(const std::string& linha);

private:
    void VerificarEventos(TREZoTEFDTipo gp) const;
    void ImprimirResposta(TREZoTEFDResp& r, TREZoTEFDTipoRelatorio tipo, bool ultima, bool& aberto,
                          const std::function<void()>& abrir, std::string& autenticacao);
    template <class T> T& Prov(TREZoTEFDTipo gp) const;

    std::vector<std::unique_ptr<TREZoTEFDClass>> provedores_;
    TREZoTEFDClass* tef_ = nullptr;
    TREZoTEFDTipo gpAtual_ = gpNenhum;
    TREZoTEFDRespostasPendentes pendentes_;
    TREZoTEFDReqEstado estadoReq_ = reqNenhum;
    TREZoTEFDRespEstado estadoResp_ = respNenhum;
    bool tecladoBloqueado_ = false;
    bool multiplosCartoes_ = false, autoAtivarGP_ = true, autoEfetuarPagamento_ = false, autoFinalizarCupom_ = true;
    int numeroMaximoCartoes_ = 0, numVias_ = 2, esperaSTS_ = 7, esperaSleep_ = 250;
    std::string pathBackup_, arqLOG_;
    rtl::TDateTime tempoMsgOperador_ = 0, tempoMsgCliente_ = 0;
};

}  // namespace quarv::tef
