/*
 * Exposes a payment provider that stores none of the library's settings itself: its accessors
 * forward to the binding held in api_, so a value set here is the one the binding works with. The
 * Operacao fields pair the component's operations with the library's operation codes. Two private
 * methods take a status and the same five identifiers that the binding uses to finish a
 * transaction or to report a pending one.
 */
#pragma once
// The PayGo Web provider: each operation of the TEF component is one
// transaction of the PayGo Web client library (through TREZoTEFPGWebAPI),
// whose information becomes the reply and then follows the component's
// common handling; confirmations go straight to the library. At start the
// replies an earlier run left in its backup files are settled.
#include <functional>
#include <memory>
#include <string>

#include "payments/tef/TEFDClass.h"
#include "payments/tef/providers/PayGoWebAPI.h"

namespace quarv::tef {

using TREZoTEFDAvaliarTransacaoPendente =
    std::function<void(uint32_t& Status, const std::string& Mensagem, TREZoTEFDResp& Resp)>;

// The accessors that return a non-const reference hand out the binding's own variable or event, so
// a host writes into it with no check. SetPathDLL, SetDiretorioTrabalho, SetCNPJEstabelecimento
// and SetPontoCaptura go through the binding's setters, which may normalise or refuse the value.
class TREZoTEFDPayGoWeb : public TREZoTEFDClass {
public:
    explicit TREZoTEFDPayGoWeb(TREZoTEFD& AOwner);
    ~TREZoTEFDPayGoWeb() override;

    // Status is passed by reference, so a handler answers by changing it; the reply it receives
    // can be changed too.
    TREZoTEFDAvaliarTransacaoPendente OnAvaliarTransacaoPendente;
    // These codes are plain public fields, so a host can assign another library code to an
    // operation without deriving a class.
    uint16_t OperacaoADM = PWOPER_ADMIN;
    uint16_t OperacaoATV = PWOPER_NULL;
    uint16_t OperacaoCHQ = PWOPER_CHECKINQ;
    uint16_t OperacaoCNC = PWOPER_SALEVOID;
    uint16_t OperacaoCRT = PWOPER_SALE;
    uint16_t OperacaoPRE = PWOPER_PREPAID;

    // The reference is valid only while this provider lives, since the provider owns the binding.
    TREZoTEFPGWebAPI& PGWebAPI() { return *api_; }
    // The binding's settings and the host's events, kept in the binding.
    const std::string& PathDLL() const { return api_->PathLib(); }
    // The binding raises an error if the path changes after the library has started, so set it
    // before that.
    void SetPathDLL(const std::string& v) { api_->SetPathLib(v); }
    const std::string& DiretorioTrabalho() const { return api_->DiretorioTrabalho(); }
    // Like the path, this can change only while the library is stopped. If left empty, the binding
    // picks a folder below the data directory when it starts.
    void SetDiretorioTrabalho(const std::string& v) { api_->SetDiretorioTrabalho(v); }
    TREZoTEFParametros& ParametrosAdicionais() { return api_->ParametrosAdicionais(); }
    bool ConfirmarTransacoesPendentes() const { return api_->ConfirmarTransacoesPendentesNoHost; }
    // The binding reads this only when its own pending-transaction event has no handler: true
    // confirms the pending transaction, false reverses it.
    void SetConfirmarTransacoesPendentes(bool v) { api_->ConfirmarTransacoesPendentesNoHost = v; }
    const std::string& CNPJEstabelecimento() const { return api_->CNPJEstabelecimento(); }
    // Punctuation is dropped before the check. Digits that form no valid CNPJ or CPF raise an
    // error, while an empty value clears the setting.
    void SetCNPJEstabelecimento(const std::string& v) { api_->SetCNPJEstabelecimento(v); }
    const std::string& PontoCaptura() const { return api_->PontoCaptura(); }
    void SetPontoCaptura(const std::string& v) { api_->SetPontoCaptura(v); }
    // A negative port makes the binding answer the library that no PIN pad is in use.
    int32_t& PortaPinPad() { return api_->PortaPinPad; }
    bool& SuportaViasDiferenciadas() { return api_->SuportaViasDiferenciadas; }
    bool& UtilizaSaldoTotalVoucher() { return api_->UtilizaSaldoTotalVoucher; }
    bool& PerguntarCartaoDigitadoAposCancelarLeitura() { return api_->PerguntarCartaoDigitadoAposCancelarLeitura; }
    TREZoTEFPGWebAPIExibicaoQRCode& ExibicaoQRCode() { return api_->ExibicaoQRCode; }
    // The four events OnExibeMenu, OnObtemCampo, OnExibeMensagem and OnAguardaPinPad must have
    // handlers, or the binding refuses to start.
    TREZoTEFPGWebAPIExibeMenu& OnExibeMenu() { return api_->OnExibeMenu; }
    TREZoTEFPGWebAPIObtemCampo& OnObtemCampo() { return api_->OnObtemCampo; }
    TREZoTEFPGWebAPIExibeMensagem& OnExibeMensagem() { return api_->OnExibeMensagem; }
    TREZoTEFPGWebAPIAguardaPinPad& OnAguardaPinPad() { return api_->OnAguardaPinPad; }

    void LerRespostaRequisicao() override {}
    void FinalizarResposta(bool) override {}
    void Inicializar() override;
    void DesInicializar() override;
    void AtivarGP() override;
    void VerificaAtivo() override {}
    void VerificarTransacoesPendentesClass(bool aVerificarCupom) override;
    void ATV() override;
    bool ADM() override;
    bool CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado = {},
             int Moeda = 0) override;
    bool CDP(const std::string& EntidadeCliente, std::string& Resposta) override;
    bool CHQ(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado = {},
             const std::string& CMC7 = {}, char TipoPessoa = ' ', const std::string& DocumentoPessoa = {},
             rtl::TDateTime DataCheque = 0, const std::string& Banco = {}, const std::string& Agencia = {},
             const std::string& AgenciaDC = {}, const std::string& Conta = {}, const std::string& ContaDC = {},
             const std::string& Cheque = {}, const std::string& ChequeDC = {},
             const std::string& Compensacao = {}) override;
    void NCN() override;
    void NCN(std::string Rede, std::string NSU, std::string Finalizacao, double Valor = 0,
             std::string DocumentoVinculado = {}) override;
    void CNF() override;
    void CNF(std::string Rede, std::string NSU, std::string Finalizacao, std::string DocumentoVinculado = {}) override;
    bool CNC() override;
    bool CNC(std::string Rede, std::string NSU, rtl::TDateTime DataHoraTransacao, double Valor,
             std::string CodigoAutorizacaoTransacao = {}) override;
    bool PRE(double Valor, const std::string& DocumentoVinculado = {}, int Moeda = 0) override;
    void ExibirMensagemPinPad(const std::string& MsgPinPad) override;

    // The amount in cents as the library takes it.
    static std::string ValorPGWeb(double Valor);

private:
    void FazerRequisicao(uint16_t operacao, const std::string& header, const std::vector<std::string>& parametros,
                         int moeda, std::string documento, double valor);
    bool ContinuarRequisicao();
    void TransferirDadosParaResposta();
    // The reply of the transaction these values name: the current one, else
    // the pending one of this provider (the current reply when none).
    const TREZoTEFDResp& RespostaDaTransacao(const std::string& Rede, const std::string& NSU,
                                             const std::string& Finalizacao);
    void FinalizarTransacaoPGWeb(uint32_t status, const std::string& reqNum, const std::string& locRef,
                                 const std::string& extRef, const std::string& virtMerch, const std::string& authSyst);
    void AvaliarTransacaoPendentePGWeb(uint32_t& status, const std::string& reqNum, const std::string& locRef,
                                       const std::string& extRef, const std::string& virtMerch,
                                       const std::string& authSyst);

    // Sole owner of the binding. The accessors above dereference it without a test, so it must be
    // set before they are called.
    std::unique_ptr<TREZoTEFPGWebAPI> api_;
};

}  // namespace quarv::tef
