#pragma once
// The base of every TEF provider. It implements the whole operation set
// over the file exchange of the managers: the request is written under a
// temporary name and renamed, the manager answers with a status file and
// later a reply file, both in the key/value format. What happens to a reply
// afterwards (backup files, the pending list, printing at once, the recovery
// of an earlier run) is here too. Providers with other transports override
// the steps they change.
//
// A provider belongs to the TEF component (TREZoTEFD), which it reaches for
// the host's events, the printer commands, the pending list and the shared
// settings.
#include <functional>
#include <memory>
#include <string>

#include "payments/tef/TEFComum.h"

namespace quarv::tef {

class TREZoTEFD;

class TREZoTEFDClass {
public:
    explicit TREZoTEFDClass(TREZoTEFD& AOwner);
    virtual ~TREZoTEFDClass();
    TREZoTEFDClass(const TREZoTEFDClass&) = delete;
    TREZoTEFDClass& operator=(const TREZoTEFDClass&) = delete;

    TREZoTEFD& Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    TREZoTEFDTipo Tipo() const { return tipo_; }

    std::string ArqLOG;
    const std::string& ArqReq() const { return arqReq_; }
    const std::string& ArqTemp() const { return arqTmp_; }
    const std::string& ArqResp() const { return arqResp_; }
    const std::string& ArqSTS() const { return arqSTS_; }
    const std::string& GPExeName() const { return gpExeName_; }
    void SetArqReq(const std::string& v);
    void SetArqTemp(const std::string& v);
    void SetArqResp(const std::string& v);
    void SetArqSTS(const std::string& v);
    void SetGPExeName(const std::string& v);
    // A provider of the manager file exchange (its files are the component's).
    virtual bool ProvedorArquivo() const { return false; }

    bool AutoAtivarGP = true;
    int EsperaSTS = 7;
    bool Habilitado = false;
    bool LogDebug = false;
    bool Inicializado() const { return inicializado_; }
    void SetInicializado(bool v);

    TREZoTEFDReq& Req() { return req_; }
    TREZoTEFDResp& Resp() { return *resp_; }
    int NumVias() const { return numVias_; }
    virtual void SetNumVias(int v) { numVias_ = v; }
    bool AguardandoResposta() const { return aguardandoResposta_; }

    // The steps of an operation.
    virtual void IniciarRequisicao(const std::string& AHeader, int ID = 0);
    virtual void CompletarRequisicao() {}
    virtual void FinalizarRequisicao();
    virtual bool ConferirResposta();
    virtual void LerRespostaRequisicao();
    virtual void FinalizarResposta(bool ApagarArqResp);
    // After a reply was read: its backup file, printing, the pending list.
    virtual std::string CopiarResposta();
    virtual void ProcessarResposta();
    virtual bool ProcessarRespostaPagamento(const std::string& IndiceFPG_ECF, double Valor);
    virtual void VerificarRequisicaoIniciada();
    virtual void ImprimirRelatorio();
    virtual void ConfirmarRespostasGuardadas();
    virtual void ValidarValorPagamento(double Valor);
    virtual bool HeaderEhPagamento(const std::string& AHeader);
    virtual void Inicializar();
    virtual void DesInicializar();
    virtual void AtivarGP();
    virtual void VerificaAtivo();
    virtual void VerificarTransacoesPendentesClass(bool aVerificarCupom);
    virtual void CancelarTransacoesPendentesClass();
    virtual void ConfirmarTransacoesAnteriores();

    // The operations.
    virtual void ATV();
    virtual bool ADM();
    virtual bool CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado = {},
                     int Moeda = 0);
    virtual bool CDP(const std::string& EntidadeCliente, std::string& Resposta);
    virtual bool CHQ(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado = {},
                     const std::string& CMC7 = {}, char TipoPessoa = ' ', const std::string& DocumentoPessoa = {},
                     rtl::TDateTime DataCheque = 0, const std::string& Banco = {}, const std::string& Agencia = {},
                     const std::string& AgenciaDC = {}, const std::string& Conta = {},
                     const std::string& ContaDC = {}, const std::string& Cheque = {},
                     const std::string& ChequeDC = {}, const std::string& Compensacao = {});
    // The values are taken by copy: the request clears the current reply
    // they often come from.
    virtual void NCN();
    virtual void NCN(std::string Rede, std::string NSU, std::string Finalizacao, double Valor = 0,
                     std::string DocumentoVinculado = {});
    virtual void CNF();
    virtual void CNF(std::string Rede, std::string NSU, std::string Finalizacao, std::string DocumentoVinculado = {});
    virtual bool CNC();
    virtual bool CNC(std::string Rede, std::string NSU, rtl::TDateTime DataHoraTransacao, double Valor,
                     std::string CodigoAutorizacaoTransacao = {});
    virtual bool PRE(double Valor, const std::string& DocumentoVinculado = {}, int Moeda = 0);
    virtual void ExibirMensagemPinPad(const std::string& MsgPinPad);

    // A log line (control characters made visible when Traduz).
    void GravaLog(const std::string& AString, bool Traduz = false);
    // A new reply of the class of a provider kind.
    static std::unique_ptr<TREZoTEFDResp> CriarResposta(TREZoTEFDTipo Tipo);
    void VerificaInicializado();
    // Deletes a file, raising "Erro ao apagar o arquivo:" when it stays.
    static void ApagarArquivoTEF(const std::string& arquivo);
    // Writes into the backup, before its confirmation goes to the library,
    // that one is going: a start after a kill asks the library before it
    // confirms the transaction again (BackupJaConfirmado). False when the
    // backup cannot be written (a folder that refuses it): the confirmation
    // goes all the same, as the sale needs it.
    static bool MarcarConfirmacaoEnviada(const std::string& arquivo);

protected:
    // The component name (log lines, backup files) and the class name.
    void SetName(const std::string& n, const std::string& classe) {
        name_ = n;
        classe_ = classe;
    }
    const std::string& NomeClasse() const { return classe_; }
    void SetTipo(TREZoTEFDTipo t);
    void SetResp(std::unique_ptr<TREZoTEFDResp> r);
    // The current reply printed as a report while a copy of it stands in
    // the pending list (`antes` runs first).
    void ImprimirComoPendente(const std::function<void()>& antes);
    // The backup files of this provider, in the order the folder lists them.
    std::vector<std::string> ArquivosBackup() const;
    // CompletarRequisicao, FinalizarRequisicao, LerRespostaRequisicao, the
    // approval, ProcessarResposta and FinalizarResposta(true).
    bool ConcluirRequisicao();
    // A payment request of this header: the amount checked, the request
    // written and the reply handled as a payment.
    bool RequisitarPagamento(const std::string& AHeader, double Valor, const std::string& IndiceFPG_ECF,
                             const std::string& DocumentoVinculado, int Moeda);
    // Sleeps in the component's rounds, asking the host's wait event, until
    // the file exists or the host interrupts (true when it exists).
    bool AguardarArquivo(const std::string& arquivo, const std::string& nomeEvento);
    // Brings the "ECF" to free: closes a linked coupon or report, cancels an
    // open coupon; "ECF não está LIVRE" when it stays otherwise.
    void LiberarECF(bool cancelarCupom = true);
    // The files a recovery could not settle, raised as one error.
    void FalharArquivos(const std::vector<std::pair<std::string, std::string>>& falhas);

    // The approved reply of a payment: its backup, a copy in the pending
    // list and, with AutoEfetuarPagamento, the payment in the coupon (asking
    // `pergunta` when the printer fails). False when the payment could not
    // be registered and the sale's cards were undone.
    bool GuardarPagamentoAprovado(const std::string& IndiceFPG_ECF, double Valor, const std::string& pergunta);
    // With AutoFinalizarCupom and nothing left to pay: the coupon finished
    // and the receipts printed.
    void FinalizarSeQuitado();
    // Prints receipt lines as copy 1 of a management report until printed
    // or the operator gives up (true when printed). With a message, it stays
    // on the operator's display for at least 4 seconds; with
    // `vazioEhFalha`, no lines count as a printer failure.
    bool ImprimirComprovanteGerencial(const std::vector<std::string>& linhas, const std::string& mensagem,
                                      bool vazioEhFalha);
    // The same, the current reply kept in a backup file while it prints.
    bool ImprimirBackup(const std::vector<std::string>& linhas, const std::string& mensagem, bool vazioEhFalha);
    // Every backup of this provider confirmed and deleted, and the operator
    // asked to print the last coupon again.
    void ConfirmarEReimprimirBackups();
    // A backed-up reply confirmed already (in this run, or by the library
    // before a kill): its file only goes.
    virtual bool BackupJaConfirmado(const TREZoTEFDResp&) const { return false; }
    // An approved payment registered (GuardarPagamentoAprovado) and, when
    // that worked, the coupon finished if nothing is left to pay; true.
    bool RegistrarPagamentoAprovado(const std::string& IndiceFPG_ECF, double Valor, const std::string& pergunta);
    void MarcarInicializado(bool v) { inicializado_ = v; }
    bool aguardandoResposta_ = false;
    int fpIDSeq = 0;
    bool fpSalvarArquivoBackup = true;

private:
    TREZoTEFD& owner_;
    std::string name_, classe_ = "TREZoTEFDClass";
    TREZoTEFDTipo tipo_ = gpNenhum;
    std::string arqReq_, arqTmp_, arqResp_, arqSTS_, gpExeName_;
    bool inicializado_ = false;
    TREZoTEFDReq req_;
    std::unique_ptr<TREZoTEFDResp> resp_;
    int numVias_ = 2;
};

// The base of the providers that use exactly the manager file exchange.
class TREZoTEFDClassTXT : public TREZoTEFDClass {
public:
    explicit TREZoTEFDClassTXT(TREZoTEFD& AOwner);
    bool ProvedorArquivo() const override { return true; }
};

}  // namespace quarv::tef
