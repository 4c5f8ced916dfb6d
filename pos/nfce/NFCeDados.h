#pragma once
// TDMNFCe: the NFC-e of one counter sale. Made by the sale screen for one
// emission or reprint and freed right after: it turns the recorded sale
// into a model-65 fiscal note (one transaction), fills the NFC-e from that
// note only, tests the connection, signs, validates and sends it through the
// issuing module's component, switches to offline contingency on technical
// failures, records the answer with the XML, hands the authorised XML to the
// vault and prints the DANFCE on the terminal's printer.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace db {
class TIBDatabase;
class TIBTransaction;
class TIBQuery;
class TIBSQL;
class TDataSet;
class EIBError;
}  // namespace db
namespace quarv {
class TREZoNFe;
class TREZoNFeDANFeESCPOS;
class TDMNotasFiscais;
class TParametros;
}  // namespace quarv

namespace quarv::pdv {

struct TDadosClienteCupom;

// The product type of a type code: "00" to "10" are 0 to 10, "99" is 11,
// anything else 0.
int StrToTipoProduto(const std::string& codigo);

// One sale item with its product and the product's tax rule for the
// company's state, as the item source gives it.
struct TItemVendaNFCe {
    std::string PRODUTO;
    int TIPO = 0;               // product type code (0 to 10, 99)
    bool COMBUSTIVEL = false;   // the product has a fuel row
    double QUANTIDADE = 0;
    double FATOR_CONVERSAO = 1;
    rtl::Currency VALOR_TOTAL, VALOR_DESCONTO;
    std::string CSOSN;
    std::string ICMS_CST;       // origin digit + two-digit CST
    std::string INCIDENCIA;     // "1" goods, "2" services, "" no rule
    double ICMS_REDUCAO_BC = 0, ALIQUOTA = 0, FCP = 0, ALIQUOTA_ADREM = 0, ALIQUOTA_ADREM_RET = 0,
           ICMS_DIFERIMENTO = 0;
    std::string PIS_CST, COFINS_CST;
};

// The settings the item values use (read at the module's creation).
struct TConfiguracaoItensNFCe {
    int CFOP_ST[12] = {5405, 5405, 5405, 5405, 5405, 5405, 5405, 5405, 5405, 5405, 5405, 5405};
    std::string CSOSNIsencao = "103";
    std::string CSOSNNaoTributado = "400";
    bool PermitirCSOSNIncompativel = false;
    bool ConverterCST_ST_CF = true;
    bool ConverterCST_ICMS_NC = true;
    bool AbaterICMSBaseCalcPISCofins = true;
    double AliqPIS = 0, AliqCOFINS = 0;
    int CRT = 3;   // 1 and 4 (Simples Nacional, MEI) are not the normal regime
};

// Two decimals, halves away from zero.
rtl::Currency ArredondarNFCe(rtl::Currency v);

class TDMNFCe {
public:
    // On the point of sale's connection (the main one when null).
    explicit TDMNFCe(db::TIBDatabase* bd = nullptr);
    // A failure of the service (its text or code), after which the note
    // goes into contingency, as against the authority's word on the document.
    bool FalhaTecnica(const std::string& texto, int cStat) const;
    ~TDMNFCe();
    TDMNFCe(const TDMNFCe&) = delete;
    TDMNFCe& operator=(const TDMNFCe&) = delete;

    // ---- Emission ----
    // The sale's NFC-e from the note to the printed DANFCE. Raises only for
    // a denied NFC-e (EMsgAlertaItem, after deleting the sale unless
    // "pdv.excluir_venda_nfce_denegada" is off); every other failure is
    // logged, shown and followed by the summary print.
    void EmitirNFCe(int Numero, TREZoNFeDANFeESCPOS* DANFE_ESC, const std::vector<std::string>& Mensagem);
    // The DANFCE of the sale's NFC-e again (with preview).
    void ReemitirNFCe(int Numero);
    // A sale an earlier run left without its NFC-e settled: without a note
    // it is issued as at the counter; a note in edition without XML is
    // built again from its rows (same key, from NFE_CODIGO), asked at the
    // authority and recorded when known there, else sent as at the counter.
    // The line for the operator.
    std::string RetomarNFCe(int Numero, int IDNotaFiscal, TREZoNFeDANFeESCPOS* DANFE_ESC,
                            const std::vector<std::string>& Mensagem);
    // The sales of this station with EMITIUCUPOM "X" and no settled
    // model-65 note: sale number and the note in edition (0 = none);
    // offline, the notes issued in contingency and not yet authorised.
    struct TVendaPendente {
        int Numero = 0, IDNotaFiscal = 0;
        bool Offline = false;
    };
    static std::vector<TVendaPendente> VendasPendentes(db::TIBDatabase& bd);
    // The last query of a key got no answer (the authority out of reach).
    bool SemRespostaDaSEFAZ() const { return FSemResposta; }
    // A contingency note whose document may have reached the authority in
    // normal emission before the switch: asked under that key and, when
    // authorised, recorded with it. The operator's line ("" when still
    // offline).
    std::string RegistrarOfflineAutorizada(int Numero, int IDNotaFiscal, const std::vector<std::string>& Mensagem);
    // The plain summary of the sale's model-65 notes: on the receipt printer
    // when given, else on the graphic printer.
    void ImprimirResumoNFCe(int Numero, TREZoNFeDANFeESCPOS* DANFE_ESC);

    // The receipt's consumer (none: an unidentified consumer).
    const TDadosClienteCupom* ClienteCupom = nullptr;
    // The terminal's local database of approved cards (by default the
    // program's, when connected): a card paid through the TEF goes to the
    // note as integrated, with its acquirer, brand and authorisation.
    db::TIBDatabase* BancoCartoes = nullptr;

    bool ForcarContingenciaOffLine() const { return FForcarContingenciaOffLine; }
    void SetForcarContingenciaOffLine(bool v) { FForcarContingenciaOffLine = v; }
    const std::string& MotivoContingenciaOffline() const { return FMotivoContingenciaOffline; }

    // ---- The steps ----
    // The model-65 note of the sale in one transaction; its ID, or 0 after
    // a failure already logged and shown.
    int GerarNotaFiscal(int Numero);
    // What the operator is told when the note's commit went unanswered and
    // the server cannot be asked whether it kept it.
    static std::string TextoNotaNaoConfirmada(int Numero);
    // The next NFC-e number of the cash number, read on the transaction
    // given (inside the note's own, after locking the key row).
    int ProximoNumeroNFCe(const std::string& NumCaixa, db::TIBTransaction& tr);
    // The sale's items as the item source gives them (company's state).
    std::vector<TItemVendaNFCe> ItensVenda(int Numero);
    // Document 0 of the component from the note only.
    void GerarNFCeXML(int IDNotaFiscal, const std::vector<std::string>& Mensagem);
    int GravarRepositorioXML(const std::string& XML, db::TIBTransaction& tr);
    // Once a day per user: the expiry warning of the signing certificate.
    void VerificarCertificado();
    // Whether the signing certificate is still valid now (a certificate whose
    // end cannot be read counts as valid: signing tells what is wrong).
    bool CertificadoValido();
    void VerificarDiretorios();
    std::string MascaraVersao() const;
    std::string AjustarGTIN(const std::string& GTIN) const;

    // ---- Sale-item tax values (the item given, or the current row) ----
    int CFOPItem(const TItemVendaNFCe& i, const std::string& CSTICMS) const;
    std::string CSOSNPadrao(const TItemVendaNFCe& i) const;
    std::string CSOSNItem(const TItemVendaNFCe& i) const;
    std::string CSTICMSItem(const TItemVendaNFCe& i) const;
    rtl::Currency BaseCalculoICMSItem(const TItemVendaNFCe& i) const;
    rtl::Currency ValorICMSItem(const TItemVendaNFCe& i) const;
    rtl::Currency BaseCalculoFCPItem(const TItemVendaNFCe& i) const;
    rtl::Currency ValorFCPItem(const TItemVendaNFCe& i) const;
    double BaseQtdICMSMonoItem(const TItemVendaNFCe& i) const;
    double BaseQtdICMSMonoRetItem(const TItemVendaNFCe& i) const;
    rtl::Currency ValorICMSMonoOpItem(const TItemVendaNFCe& i) const;
    rtl::Currency ValorICMSMonoDifItem(const TItemVendaNFCe& i) const;
    rtl::Currency ValorICMSMonoRetItem(const TItemVendaNFCe& i) const;
    rtl::Currency BaseCalculoPISItem(const TItemVendaNFCe& i) const;
    double AliquotaPISItem(const TItemVendaNFCe& i);
    rtl::Currency ValorPISItem(const TItemVendaNFCe& i);
    rtl::Currency BaseCalculoCOFINSItem(const TItemVendaNFCe& i) const;
    double AliquotaCOFINSItem(const TItemVendaNFCe& i);
    rtl::Currency ValorCOFINSItem(const TItemVendaNFCe& i);
    double AliquotaPISProduto(const TItemVendaNFCe& i);
    double AliquotaCOFINSProduto(const TItemVendaNFCe& i);
    rtl::Currency BaseCalculoISSItem(const TItemVendaNFCe& i) const;
    rtl::Currency BaseCalculoISSTotalItem(const TItemVendaNFCe& i) const;
    rtl::Currency ValorISSItem(const TItemVendaNFCe& i) const;

    // Totals over the items given (the sale's item source during the note).
    struct TTotaisNFCe {
        rtl::Currency BaseCalculoICMS, ICMS, FCP, ICMSMono, ICMSMonoRet, PIS, COFINS, ISSQN, Desconto, Produtos,
            Servicos;
        double BaseQtdICMSMono = 0, BaseQtdICMSMonoRet = 0;
    };
    TTotaisNFCe Totais(const std::vector<TItemVendaNFCe>& itens);

    TConfiguracaoItensNFCe& ConfigItens() { return FItens; }
    // The issuing module whose component carries the document.
    TDMNotasFiscais& Notas();
    TREZoNFe& NFE();

    // ---- For the tests ----
    // The connectivity test: a TCP connection to the URL's host and port
    // within the time-out.
    std::function<bool(const std::string& url)> TestarConexao;
    // The instant (UTC) of the certificate check (a test moves it).
    std::function<rtl::TDateTime()> Agora;
    // Runs inside the note's transaction before it commits (a test makes it
    // fail) and after the send (a test stops the authority there).
    std::function<void()> AntesDeGravarNota;
    std::function<void(int tentativa)> AntesDeAtualizarNota;

private:
    // Refuses the sale's NFC-e while the certificate is expired: the
    // authority refuses a document signed with it, in contingency too.
    void exigirCertificadoValido(int Numero);
    // A sale's item of PIS or COFINS CST 03 without its rate in reais per
    // unit: the sale's NFC-e is not issued (it waits for the next opening).
    void exigirAliquotaPorUnidade(int Numero);
    struct TEstadoEmissao;
    // The steps of a note's writing, on its transaction.
    struct TGravacaoNFCe;
    void gravarCabecalhoNFCe(TGravacaoNFCe& g);
    void gravarItensNFCe(TGravacaoNFCe& g);
    void gravarPagamentosNFCe(TGravacaoNFCe& g);
    // The note IDNotaFiscal of the sale whose commit lost its answer (Perda),
    // its audit row marked Marca: its ID when the server kept it, else 0
    // after telling the operator.
    int NotaGuardadaAposQueda(int Numero, int IDNotaFiscal, int64_t Marca, const db::EIBError& Perda);
    // The terminal's record of the sale's card approved with that
    // authorisation (Achado false when none).
    struct TCartaoTEF {
        bool Achado = false;
        std::string CNPJ, Bandeira;
    };
    TCartaoTEF CartaoTEF(int Numero, const std::string& Autorizacao);
    // The lines naming each payment of the sale received through a PSP or
    // the TEF (the shared rows, then the terminal's card records none of
    // them names), to refund before the sale can go.
    std::vector<std::string> PagamentosAEstornar(int Numero, int IDNotaFiscal);
    // The sale of a denied note: deleted, or kept with its payments and no
    // longer waiting for an NFC-e when money stays received; the alert's text.
    std::string TratarVendaDenegada(int Numero, int IDNotaFiscal);
    void concluirNFCe(TGravacaoNFCe& g);
    void parametrosPISCOFINS(db::TIBSQL& q, const TItemVendaNFCe& i);
    enum class TRespostaConsulta { Desconhecida, Autorizada, Denegada, AutorizadaOutroConteudo };
    // What the authority knows of document 0's key (AutorizadaOutroConteudo:
    // authorised with another digest); raises when an answer is required
    // and none comes.
    TRespostaConsulta ConsultarChave(int Numero, bool ExigirResposta);
    // The key the authority authorised with another content: its protocol
    // and, when found (the distribution by key, this station's files), its
    // authorised XML are the note's; the operator's text.
    std::string RegistrarOutroConteudo(int Numero, int IDNotaFiscal);
    void ConfigurarNFe();
    void LerConfiguracoes();
    void EmitirNFCePDV(int Numero, bool& Confirmada, const std::vector<std::string>& Mensagem, int& Situacao,
                       int& IDNotaFiscal);
    void SetNFCeOffline(int Numero, const std::string& Motivo);
    // A note the authority rejected for good: its sale no longer waits for
    // it at the terminals (the note stays in edition in the notes' register).
    void DeixarRejeitadaAoEscritorio(int Numero);
    void AtualizarNota(int Numero, int IDNotaFiscal, int Situacao, bool Offline);
    void ImprimirDANFCE(int IDNotaFiscal, bool Preview);
    std::string Configuracao(const std::string& chave, const std::string& padrao);
    void Log(const std::string& texto);

    db::TIBDatabase* FBanco;
    TDMNotasFiscais* FNotas = nullptr;   // internal mode, freed with the module
    std::unique_ptr<TParametros> FParametros;
    TConfiguracaoItensNFCe FItens;
    TREZoNFeDANFeESCPOS* FDANFE_ESC = nullptr;
    std::string FURLVerificacao;
    bool FImprimirVendedorDANFE = true;
    bool FCertificadoValido = true;
    rtl::TDateTime FVencimentoCertificado = 0;   // the certificate's end (UTC); 0: not known
    std::string FNCMGenerico = "99999999";
    bool FNCMGenericoEValido = false;
    bool FForcarContingenciaOffLine = false;
    std::string FMotivoContingenciaOffline;
    bool FRecalcularValorUnitarioNFe = true;
    int FSituacaoEnvio = 0;   // cStat of the last send
    int FRetomarID = 0;       // the note in edition of a resumed sale
    bool FRetomando = false;  // at the start: no summary print
    bool FSemResposta = false;   // the last query got no answer
    std::string FAvisoOutroConteudo;   // the note was recorded with the authority's content
    std::string FAvisoRejeicao;        // what a rejection of the authority made of the note
    bool FSemXMLAutorizado = false;    // ... without its XML: nothing to print
};

// The issuer the sale screen calls (registered at the program's start);
// preparar runs on each new module before the emission (a test points the
// component at its fakes there).
void RegistrarEmissorNFCePDV(std::function<void(TDMNFCe&)> preparar = {});

}  // namespace quarv::pdv
