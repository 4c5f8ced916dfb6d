#pragma once
// TDMNotasFiscais: the issuing data module of a fiscal note. It holds the
// note (NOTASFISCAIS), its items (ITENS_NOTAFISCAL) and every child table of
// the note in cached data sets saved together, reloads them when the current
// note changes, and owns the NF-e / NFC-e component through which the note
// becomes an electronic document.
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "business/tax/ValorExato.h"
#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/dfe/pcnGerador.h"
#include "common/LeiturasLembradas.h"
#include "framework/DadosMCadastro1xNQUARV.h"
#include "platform/db/CamposPorNome.h"
#include "platform/db/IBCustomDataSet.h"
#include "platform/db/IBQuery.h"
#include "platform/rtl/Currency.h"

namespace rtl {
class TStringList;
}

namespace quarv {

class TREZoNFe;
namespace nfse {
class TREZoNFSeX;
class TNotaFiscal;
class TNFSe;
class TNFSeWebserviceResponse;
}
class TNFe;
class TImposto;
class TDetCollectionItem;
class NotaFiscal;
struct TIBPTaxRegistro;
struct TItemCalculoNota;
struct TNotaCalculo;
struct TServicoCalculoNota;
class TAnexosEmail;
class TImpressaoDANFE;
class TImpressaoDANFSE;
struct TUsuario;
class TParametros;
class TDMPessoas2;
class TDMCidades;
class TDMFuncionarios;
class TDMEndereco;
class TDMCEST;
class TDMNCM;

// What the state service says of a recipient's IE.
struct TSituacaoIE {
    bool Habilitada = true;
    std::string Nome, Situacao;
};
// What a batch settled.
struct TResultadoLote {
    int Autorizadas = 0;
    int Erros = 0;
    bool Interrompido = false;               // 656: the authority asked to wait
    std::vector<std::string> Mensagens;      // the status lines shown
};
// The first answer of an event batch.
struct TRetornoEvento {
    int cStat = 0;
    std::string xMotivo, nProt, XML;
    rtl::TDateTime dhRegEvento = 0;
};

// 0 "Normal" ... 6 "Pendente de cancelamento"; "" for other codes.
std::string NomeSituacaoNotaFiscal(int Situacao);
// A product weight of 1 or more in kilograms becomes tonnes; below 1 it is
// taken as already in tonnes.
double PesoEmToneladas(double Peso);
// The CPF/CNPJ as typed into a note: 14 letters and digits as a CNPJ
// "99.999.999/9999-99", anything else as a CPF of its digits padded to 11;
// "" for an empty text.
std::string FormatarCPFCNPJNota(std::string_view Texto);

// The settings a module reads once at creation (on its connection).
struct TConfiguracaoEmissao {
    std::string UF;                       // the company's state
    bool DadosAtualizando = false;        // "notasfiscais.dados.atualizando"
    // "notasfiscais.tipo_field_valorunit" "0": an item's unit price is kept
    // in four decimals; otherwise as typed.
    bool ValorUnitario4 = true;
    bool QuebrarLinhasInfAdicionais = true;
    bool IncluirTodosEmailsDestinatario = false;
    bool ValidarRegrasNegocio = false;
    int ModoDeterminacaoIdDest = 0;
    bool ValidarIEHabilitada = true;
    std::string ExcecoesTipoVeiculo;
    bool AbaterICMSDesoneradoBaseCalcPISCofins = true;
    bool AbaterICMSBaseCalcPISCofins = true;
    bool CalcularICMSDIFALNaoContribuinte = true;
    int TipoArredondamentoISSQN = 0;
    bool IncluirDadosAdicionaisDiscriminacao = false;
    bool UsarHoraAtualEmissao = false;
    bool GerarRastro = true;
    bool ModoAssincrono = false;          // default on for SP and BA
    bool NFSeConfigurado = false;
    int OrigemTributos = 0;                     // "impostos.origem_tributos"
    std::string SN = "0";                       // "impostos.sn"
    std::string AliquotaDesoneracao = "17,5";   // "tributacoes.aliquota_desoneracao"
    // The web services' environment: production when "nfe.ambiente" is 1,
    // homologation when it is 2 (the default).
    bool Producao = true;
};

class TPaginaTexto;

// The text of an NFS-e service's answer (method, batch, success, errors and
// alerts); DescreverRespostaNFSe raises it when the answer failed or has
// errors, and shows it when it only has alerts.
std::string TextoRespostaNFSe(const nfse::TNFSeWebserviceResponse& Resposta);
void DescreverRespostaNFSe(const nfse::TNFSeWebserviceResponse& Resposta);

// A note sent with no certificate set: says where it is set.
inline constexpr const char* MensagemSemCertificado =
    "Certificado digital não informado. Acesse a opção Manutenção > Parâmetros > Fiscal e selecione o certificado "
    "digital";

class TDMNotasFiscais : public TDMCadastro1xNQUARV {
public:
    explicit TDMNotasFiscais(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                             bool ModoInterno = false);
    ~TDMNotasFiscais() override;

    // ---- Data sets of the note (cached updates, on TRLocal) ----
    db::TIBDataSet dstServicos, dstParcelas, dstPagamentos, dstInfoComplementar, dstObservacoes;
    db::TIBQuery qyInfoComplementar, qyObservacoes;
    db::TIBDataSet dstNFProcessos, dstNFDA, dstNFDF, dstNFCF, dstNFNFe, dstNFECodigo, dstCC, dstAjustesBenInc;
    db::TIBQuery tblAjustesICMS, qyImportacao;
    db::TIBDataSet dstLocalEntrega, dstLocalRetirada, dstTransportador, dstIntermediador, dstRetencao;
    db::TIBDataSet dstRepositorioXML;
    db::TIBDataSet dstItensImportacao, dstItensImportacaoAdicao, dstItensExportacao, dstItensICMSUFDest,
        dstItensTributavel, dstItensICMSMonofasico;
    db::TIBDataSet dstGuiaTransitoAgro, dstDefensivoAgro;
    db::TIBQuery qrySeriacao, qryProduto;
    // The products and serial rows of all the note's stored items, read once
    // per build (the products by the items' codes, see abrirProdutosNota;
    // qryProdutosNota by the note's stored items when they are too many).
    db::TIBQuery qryProdutosNota, qrySeriacoesNota;

    // The NF-e / NFC-e component, configured from the company's settings.
    TREZoNFe& NFE() { return *FNFe; }
    // The NFS-e component, configured from the company's settings when its
    // city has a provider (Config().NFSeConfigurado).
    nfse::TREZoNFSeX& NFSe() { return *FNFSe; }
    // The NFS-e component's configuration folder ("nfse.path_config"): its
    // city table is read from there when the folder holds one.
    const std::string& PathConfigNFSe() const { return FPathConfigNFSe; }
    const TConfiguracaoEmissao& Config() const { return FConfig; }

    // ---- Register ----
    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "NOTASFISCAIS"; }
    void GetDataSets(TADataSets& DataSets) override;
    void AoAlterarBancoDados() override;
    void DataModuleCreate() override;
    void Desistir(bool Manter = false) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaPrincipalBeforeOpen(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;

    // ---- Set-up ----
    void ConfigurarNFe();
    // Raises when the company's city has no IBGE code or no provider;
    // creation swallows it and leaves Config().NFSeConfigurado false.
    void ConfigurarNFSe();
    // The item columns in the order the note's tax regime shows them (CRT
    // 1: the CSOSN, CEST and SN credit next to the classification and the
    // discount; 2 and 3: the ICMS group after the discount and COFINS).
    // OrdenarColunasItens keeps it and tells the screen, which orders its
    // grid; the data set's own field order does not change.
    std::vector<std::string> OrdemColunasItens();
    void OrdenarColunasItens();
    const std::vector<std::string>& OrdemColunasItensAtual() const { return FOrdemColunasItens; }
    std::function<void(const std::vector<std::string>&)> AoOrdenarColunasItens;

    // ---- The NF-e / NFC-e of the note ----
    // By MODELO: "55" the NF-e, "65" the NFC-e (not offline); others nothing.
    void GerarNFe();
    void GerarNFeModelo55();
    void GerarNFCe(bool Offline);
    // The file settings of the component; "Sem permissão de escrita no
    // diretório %s" for a folder that cannot be made.
    void ConfigurarArquivosNFe();
    // The note's NFE_CODIGO row: made once (a random accepted code) when
    // missing, so that every build gives the same key.
    void GarantirCodigoNFe();
    // The FCP tags an item text lists, by CST or CSOSN ("" = any).
    static std::string CamposFCPCST(const std::string& CST);
    static std::string CamposFCPCSOSN(int CSOSN);
    // The FCP values of the current item as "tag:value" pieces.
    static std::string TextoFCPItem(db::TDataSet& Item, const std::string& CRT);

    // ---- Sending and recording (the note in edit; the caller saves) ----
    // Checks the certificate's expiry (and warns every two days near it),
    // then AutorizarNFe with the model's show-messages option.
    void EnviarNFe();
    // IE question, sign, business rules, schema, confirmation (NF-e),
    // synchronous or receipt sending, and the answer on the note.
    void AutorizarNFe();
    TRetornoEvento EnviarEPEC();
    // Sends the stored contingency document of the note and saves the
    // answer; true when authorised.
    bool AtualizarSituacaoNFCe();
    // The protocol query of the stored document; the answer code, -1
    // without a note.
    int ConsultarNFe(bool Visualizar, bool Reconstruir);
    // The stored XML of the note ("" without one); writing needs the note in
    // edit and is saved with it ("Erro ao localizar arquivo XML" when the
    // note points at another row).
    std::string GetXMLNota();
    void SetXMLNota(const std::string& XML);
    void CarregarXMLDeArquivo(const std::string& Arquivo);
    // The batch number of an event: the note's ID followed by the two-digit
    // sequence (note 77, letter 12: 7712), 64 bits wide.
    static int64_t NumeroLoteEvento(int IDNotaFiscal, int Sequencia);
    TRetornoEvento RetornoPrimeiroEvento();
    // Now (UTC), which the certificate's expiry is judged by, here and by
    // whatever signs the module's documents (the system's clock; a test sets
    // another instant).
    std::function<rtl::TDateTime()> Agora = AgoraUTC;
    // The clock the documents of the company's state are written in (the
    // component's time-zone setting), which the notes keep their times in
    // (emission, exit, a contingency's start): now on it, and now on the
    // clock of the authority an event goes to.
    rtl::TDateTime AgoraDoDocumento();
    rtl::TDateTime AgoraParaOrgao(int cOrgao);
    // The recipient's IE at the state service; by default the component's
    // registration query.
    std::function<TSituacaoIE(const std::string& IE, const std::string& UF)> ConsultarIE;
    // True while the note in edit holds an authorisation protocol it has not
    // saved yet (Desistir refuses then), or the sending of its document got
    // no answer and the note was not saved since.
    bool AutorizacaoNaoGravada();
    bool EnvioSemRespostaNaoGravado() const { return FEnvioSemResposta; }
    // Runs once the signed document is committed to the repository, before
    // it is sent (where a test stops the program).
    std::function<void()> AntesDeEnviarDocumento;

    // ---- Correction letter (the current row of dstCC) ----
    TRetornoEvento EnviarCartaCorrecao();
    // Positions dstCC on the authorised letter registered last.
    bool LocalizarUltimaCartaCorrecao();
    // The event XML of that letter into the file (asking before
    // overwriting); false when nothing was written.
    bool SalvarXMLCartaCorrecao(const std::string& Arquivo);
    // Runs inside the letter's update (where a test makes it fail).
    std::function<void()> AntesDeRegistrarCarta;

    // ---- Batches over the module's own list of notes ----
    TResultadoLote TransmitirNFCeOffline();
    TResultadoLote AtualizarSituacaoNFeEmEdicao();

    // ---- Totals of the note in edit ----
    // The header totals from the rows (only in edit, not during a bulk pass).
    void RecalcularTotais();
    // Apportions the header field's value over the items and service rows
    // (quantity × unit price), then recomputes the totals.
    void RateioValor(const char* CampoCabecalho, const char* CampoItem, bool LimitarAoTotal, const char* CampoServico);
    rtl::Currency SomarItens(bool Todos);
    rtl::Currency SomarServicos(bool Todos);
    rtl::Currency TotalParcelas();
    bool ParcelasConferem();
    // A return, complement or adjustment (NFE_FINALIDADE 4, 2, 3): its
    // document carries "90 - Sem pagamento" whatever its payment rows.
    bool FinalidadeSemPagamento();
    // A note in edit with a single payment row: the row takes the note's
    // total (without change) when what it pays differs from it. Several
    // rows are the user's to correct: the sending refuses a document whose
    // payments do not match its total (ConferirPagamentos).
    void AcompanharPagamentos();
    // Raises "Os pagamentos (R$ ...) não conferem com o total da nota (R$ ...)"
    // when the built document's payments, less the change, differ from vNF.
    void ConferirPagamentos();
    void CalcularVolumes();
    void TabelaDetalheAfterPost(db::TDataSet& DataSet) override;
    // Guard flags of bulk work.
    bool FRecalculandoTotais = false, FPassagemItens = false, FRenumerandoItens = false, FRateando = false;
    // The item's total being computed from its unit price, which then
    // stays as typed.
    bool FTotalPeloUnitario = false;
    // Times the header totals were recomputed.
    int FTotaisRecalculados = 0;

    // ---- Editing the items (NotasFiscaisItens.cpp) ----
    // Each setter writes one column of the current item from its formula;
    // the column's change handler then runs the rules that depend on it.
    void AtualizarBaseICMS();
    void AtualizarBaseFCP();
    void AtualizarBaseICMSST();
    void AtualizarBaseFCPST();
    void AtualizarBaseIPI();
    void AtualizarBaseII();
    void AtualizarBasePIS();
    void AtualizarBaseCOFINS();
    void AtualizarBaseFUNRURAL();
    void AtualizarValorCreditoSN();
    void AtualizarValorTotalItem();
    double ValorUnitarioGuardado(double Unitario) const;
    void AtualizarValorUnitarioItem();
    void AtualizarCargaTributaria();
    void DeterminarICMSUFDestino();
    void AtualizarFCPUFDestino();
    void AtualizarPartilhaICMSUFDestino();
    void AtualizarItemDetalhes();
    // The current item and the note as the formulas read them.
    TItemCalculoNota ItemCalculo();
    TNotaCalculo NotaCalculo();
    // The approximate tax rate (%) of a product (TipoItem other than 9) or a
    // service from the IBPT table; 0 unless an exit for final consumption
    // with "impostos.origem_tributos" 2.
    double AliquotaAproximadaTributos(const std::string& Tipo, int Destinacao, const std::string& CodigoServico,
                                      const std::string& NBS, const std::string& EX, const std::string& NCM,
                                      const std::string& CST, int TipoItem);
    // Passes over all items (the progress window from 20 items up).
    void RecalcularBasesICMSItens();
    void RecalcularItensRegime();
    void RecalcularICMSUFDestinoItens();
    void RecalcularDesoneracaoItens();
    // The side rows of the current item, written before it is posted.
    void GravarItemImportacao();
    void GravarItemImportacaoAdicao();
    void AtualizarExportacaoItem();
    void GravarItemICMSUFDest();
    void GravarItemICMSMonofasico();
    bool AbrirProdutoItem();
    bool AbrirSeriacaoItem();
    // The product and serial rows of the current item while a note is built:
    // from the note's rows read at once, or by the item's own query when its
    // code or serial number changed since it was read; null when none.
    db::TDataSet* ProdutoDoItem();
    db::TDataSet* SeriacaoDoItem();
    // The destination state's look-ups (a test replaces them): internal rate
    // with its base reduction and FCP; the FCP rate of a state; the
    // interstate rate; the destination's share.
    std::function<TValorExato(const std::string& Produto, const std::string& UF, TValorExato& Reducao,
                              TValorExato& FCP)>
        AliquotaDestinoItem;
    std::function<TValorExato(const std::string& Produto, const std::string& UF)> AliquotaFCPItem;
    std::function<TValorExato(const std::string& UFOrigem, const std::string& UFDestino, int Origem,
                              rtl::TDateTime Data)>
        AliquotaInterestadualItem;
    std::function<TValorExato(rtl::TDateTime Data)> PartilhaDestinoItem;
    // The pick-list columns' entry: an integer column takes the number before
    // the first "-" (the platform's conversion error when it is none), a text
    // column the text cut to its size.
    static void PickListFieldSetText(db::TField& Campo, const std::string& Texto);
    // Times a pass showed the progress window (for the screen's tests).
    int FPassagensComProgresso = 0;
    void TabelaDetalheAfterDelete(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterScroll(db::TDataSet& DataSet) override;

    // ---- Service rows (NotasFiscaisServicos.cpp) ----
    TServicoCalculoNota ServicoCalculo();
    rtl::Currency BasePISServico();
    rtl::Currency BaseCOFINSServico();
    rtl::Currency ValorPISServico();
    rtl::Currency ValorCOFINSServico();
    rtl::Currency ValorISSServico();
    rtl::Currency ValorINSSServico();
    rtl::Currency ValorIRServico();
    rtl::Currency ValorCSLLServico();
    rtl::Currency BaseISSQNServico();
    rtl::Currency ArredondarISSQN(const TValorExato& Valor);
    rtl::Currency SomarBaseServicos();
    rtl::Currency SomarISSServicos();
    rtl::Currency SomarPISServicos();
    rtl::Currency SomarCOFINSServicos();
    rtl::Currency SomarPISServicosTributados();
    rtl::Currency SomarCOFINSServicosTributados();
    rtl::Currency SomarINSSServicos();
    rtl::Currency SomarIRServicos();
    rtl::Currency SomarCSLLServicos();
    // "Alíquota de ISSQN dos itens não coincidem" / "Tipo de tributação dos
    // itens não coincidem" when the rows differ; 255 without rows.
    double AliquotaISSQNServicos();
    int TipoTributacaoISSQNServicos();
    void AtualizarValorTotalServico();
    void AtualizarValorUnitarioServico();
    void AtualizarCargaTributariaServico();

    // ---- Small operations ----
    void EditarObservacoes();
    bool ModoEdicaoObservacoes() const { return FEditandoObservacoes; }
    int GetIDNotaFiscal();
    void SetDadosAtualizando(bool Valor);
    void SetPermitirEdicao(bool Valor);
    bool PermitirEdicao();
    void AplicarPercentualDesconto(double Percentual);
    void EditarGuiaTransitoAgro();
    void AbrirImportacao();
    // The flag the screen sets when the note's number was typed (the save
    // hooks check the number again).
    bool FVerificarNumero = false;
    // Set by the XML import while it adds items (the screen cannot).
    bool FImportandoXML = false;

    // ---- XML import (NotasFiscaisImportacao.cpp) ----
    // The NF-e / NFC-e of the file (NFe or nfeProc) recorded as a new note;
    // true when saved. False when the register is in edit, the user declined
    // or the file is a duplicate skipped (IgnorarDuplicados); the checks and
    // a failing fill raise, the new note given up.
    bool ImportarXMLNFe(const std::string& FileName, bool CadastrarAutomaticamente, bool IgnorarDuplicados);
    // The NF-e's recipient added to the people register (asked, and shown
    // in the people window, unless CadastrarAutomaticamente); the module's
    // people register positioned on it. False when not saved.
    bool CadastrarDestinatarioNFe(const TNFe& nfe, bool CadastrarAutomaticamente);
    // The NFS-e of the file recorded as a note "3E" (the RPS "3R" of the
    // same series and number becoming it); Provedor 0 reads the file with
    // the company's provider, another value with that provider.
    bool ImportarXMLNFSe(const std::string& FileName, int Provedor);
    bool CadastrarTomadorNFSe(const nfse::TNFSe& NFSe);
    // The ID of the note "3R" of the RPS; 0 for RPS number 0 or none.
    int LocalizarNotaRPS(const std::string& Serie, int Numero);

    // ---- Transporters (NotasFiscaisTransportadores.cpp) ----
    // The note in edit: a transporter of the register into the current
    // transporter row, with the vehicles the user ticks (the first tractor
    // and two trailers; the RNTRC the transporter's, or the owner's for a
    // vehicle of another owner).
    void PesquisarTransportador();
    // The interested transporter's dialog until a row is saved (TIPO_ENVIO
    // 2, the next event sequence) or the dialog is cancelled.
    void IncluirAutorizacaoTransportador();
    // The event "Ator interessado na NF-e" of the current transporter row
    // (TIPO_ENVIO 2); its protocol and XML recorded on the row.
    void EnviarEventoAtorInteressado();

    // ---- Side rows (open for the current note, locate the current item) ----
    void AbrirTransportador();
    void AbrirIntermediador();
    void AbrirLocalEntrega();
    void AbrirLocalRetirada();
    void AbrirRetencao();
    void AbrirGuiaTransitoAgro();
    void AbrirDefensivoAgro();
    void AbrirRepositorioXML();
    void AbrirItensICMSMonofasico();
    void AbrirItensICMSUFDest();
    void AbrirItensTributavel();
    void AbrirItensImportacao();
    void AbrirItensImportacaoAdicao();
    void AbrirItensExportacao();
    void AbrirNFECodigo();
    bool LocalizarItemICMSMonofasico();
    bool LocalizarItemICMSUFDest();
    bool LocalizarItemTributavel();
    bool LocalizarItemImportacao();
    bool LocalizarItemImportacaoAdicao();
    bool LocalizarItemExportacao();

    // ---- Texts, searches and side rows of the note (NotasFiscaisDetalhes.cpp) ----
    // A text code already on the list raises "Informação complementar já está
    // adicionada à lista" / "Observação já está adicionada à lista";
    // otherwise its row is appended and posted (a code not registered raises
    // and adds nothing).
    void AdicionarInfoComplementar(int Texto);
    void AdicionarObservacao(int Texto);
    void ExcluirInfoComplementar();
    void ExcluirObservacao();
    // The registered texts offered (TEXTOS of type 0 / 1), read again.
    void AtualizarListaInfoComplementar();
    void AtualizarListaObservacoes();
    // The register searches of the note in edit; a row chosen fills the note.
    // The recipient goes through CPFCNPJ_DESTINATARIO and its rules.
    void PesquisarDestinatario();
    void PesquisarCEST();
    void PesquisarNCM();
    // The referenced NF-e grid's menu: Tipo 0 searches the fiscal notes
    // ("Emissão Própria"), 1 the purchase entries ("Emissão por Terceiros");
    // the chosen one's access-key digits go into the current referenced key
    // (a new row when there is none). "Não há chave associada à nota
    // selecionada" when the chosen one has no key.
    void AdicionarChaveReferenciada(int Tipo);
    void PesquisarCidadeServico();
    void PesquisarLocalEmbarque();
    void PesquisarEnderecoDestinatario();
    // The addresses of the person of the delivery place's CPF/CNPJ, or of the
    // recipient when no person has it.
    void PesquisarEnderecoEntrega();
    void PesquisarLocalEntrega();
    void PesquisarIntermediador();
    // The key of an issued note (Origem 0) or of a purchase (1) into the
    // current referenced NF-e ("Não há chave associada à nota selecionada"
    // for one without a key).
    void PesquisarChaveReferenciada(int Origem);
    // The note's row of the set in edit, appended when it has none (the
    // note in edit; the withholding row whatever the note's state). The
    // carrier is the row of TIPO_ENVIO 1.
    void PrepararLocalEntrega();
    void PrepararLocalRetirada();
    void PrepararIntermediador();
    void PrepararRetencao();
    void PrepararTransportador();
    void PrepararRepositorioXML();
    // Choice lists of the note screen (the caller owns them).
    static std::unique_ptr<rtl::TStringList> ListaTiposPagamento();
    std::unique_ptr<rtl::TStringList> ListaTiposServicoISSQN();
    std::unique_ptr<rtl::TStringList> ListaEnquadramentosIPI();
    // The code lists of the referenced processes and documents: the index
    // is stored, the text shown.
    static const rtl::TStringList& ListaOrigensProcesso();
    static const rtl::TStringList& ListaEmitentes();
    static const rtl::TStringList& ListaTiposDocumentoFiscal();
    static const rtl::TStringList& ListaCodigosDA();
    void TabelaPrincipalAfterOpen(db::TDataSet& DataSet) override;

    // The highest ITEM of a data set's rows (0 when empty), keeping the
    // current row.
    static int MaiorItem(db::TDataSet& DataSet);
    // Counters of the numbered child rows: raised by every post, reset only
    // when a note is loaded.
    int FMaiorItemPagamento = 0, FMaiorItemDA = 0, FMaiorItemDF = 0, FMaiorItemCF = 0, FMaiorItemAjuste = 0,
        FMaiorItemDefensivo = 0, FMaiorItemServico = 0, FMaiorItemTransportador = 0;
    // The UF-destination base the current item had before its last change.
    rtl::Currency FBaseUFDestAnterior;

    // ---- Print road, e-mail and XML of an issued note (NotasFiscaisAcoes.cpp) ----
    // NF-e / NFC-e only. A note without stored XML is built and sent, then
    // saved whatever the sending did; the stored XML goes to the XML vault
    // and, with "nfe.email.auto" on, by e-mail to the recipient; a note with
    // XML is printed (Opcao: with preview). A sending error is raised after
    // the save, and nothing is printed then.
    void EmitirImprimirNFe(bool Opcao);
    // The same transmission without vault, e-mail or print (the monitor's).
    void EnviarSemXML();
    // The latest authorised correction letter: its event through the DANFE
    // print module, or the report "CartaCorrecao1" when it has no event XML.
    void ImprimirCartaCorrecao();
    void ImprimirEventoTransportador();
    // The recipient's addresses separated by ";".
    void GetEmailDestinatario(std::string& Emails);
    // The files to attach to the note's e-mail, made in a private folder
    // that the returned object removes.
    TAnexosEmail AnexosEmail();
    // Addresses: the recipient, then copies, separated by ";". Only for a
    // note shown and not in edit; "NF-e não foi gerada" without XML.
    void EnviarEmailNFe(const std::string& Enderecos);
    void ExportarXML(const std::string& Arquivo);
    void SalvarXML(const std::string& Arquivo);
    // "E-mail '%s' inválido" for the first invalid text.
    void ValidarEmails(const std::string& Destinatario, const std::vector<std::string>& Extras);
    // Previews of the DANFE of the note (built for checking when not issued).
    void VisualizarDANFE();
    // NFS-e and RPS: an RPS without XML is only announced ("XML da NFSe não
    // está disponível para visualização").
    void VisualizarDANFSe();
    // The DANFE print module of this module's connection, made on first use.
    TImpressaoDANFE& ModuloImpressao();
    // The DANFSe print module of this module's connection, made on first use.
    TImpressaoDANFSE& ModuloImpressaoNFSe();

    // ---- The NFS-e of a service note (NotasFiscaisNFSe.cpp) ----
    // The RPS of the current note into the NFS-e component (its list
    // cleared first); the folders are checked first. Differing service-list
    // codes, CNAEs, rates or taxation types and a recipient city missing from
    // the register raise.
    void GerarNFSe();
    // The component's file settings; "Sem permissão de escrita no diretório
    // %s" for a folder that cannot be made.
    void ConfigurarArquivosNFSe();
    // The common service-list code of the service rows ("" for none).
    std::string ItemListaServico();
    std::string CodigoCNAE();
    // Asks, sends the RPS and records the NFS-e the city authorised on the
    // note in edit (the caller saves); false, shown and logged, when it fails
    // (the batch protocol of a received batch and its RPS stay recorded).
    bool EnviarNFSe();
    // The queries and the cancellation of a note shown and not in edit; their
    // failures are logged and shown, the note unchanged.
    void ConsultarNFSe();
    void ConsultarRPS();
    void CancelarNFSe();
    // The print road of an NFS-e or RPS: sent when it has no XML (saved at
    // once when the city authorised it), the vault, the automatic e-mail
    // ("nfse.email.auto"), the DANFSe.
    void EmitirImprimirNFSe(bool Opcao);
    // Addresses as EnviarEmailNFe takes them; "NFS-e não foi gerada" without XML.
    void EnviarEmailNFSe(const std::string& Enderecos);
    // The approximate-tax warning, once per process: false when the user
    // does not go on.
    static bool AvisoTributosAceito();

    // ---- Header rules and lists (NotasFiscaisCabecalho.cpp) ----
    // FATURA_LIQUIDO := FATURA_SUBTOTAL - FATURA_DESCONTO (bound to both).
    void TabelaPrincipalFATURA_SUBTOTALChange(db::TField& Campo);
    // The note's "delivery elsewhere" mark (TEM_LOCAL_ENTREGA, shown
    // read-only): without it the save drops the delivery and pick-up rows.
    void SetTemLocalEntrega(bool Valor);
    int GetDestinacao();
    bool EhImportacao();
    bool EhOutraUF();
    bool EhModeloServico();
    bool EhServicoUnificado();
    // True without stored XML; with one only for an offline NFC-e not yet
    // authorised whose edition is allowed (PermitirEdicao).
    bool PodeEditarNota();
    std::string MascaraVersaoDF();
    static std::vector<std::string> ListaPresenca(const std::string& Modelo, std::vector<std::string>& Valores);
    static std::vector<std::string> ListaModalidadeBC();
    static std::vector<std::string> ListaModalidadeBCST();
    static std::vector<std::string> ListaMotivoDesoneracao();
    static std::vector<std::string> ListaBandeirasCartao();
    static std::vector<std::string> ListaFormasPagamento();
    std::vector<std::string> ListaAjustesICMS();
    void LimparInformacoesComplementares();
    void LimparObservacoes();

    // ---- Cancellation (NotasFiscaisCancelamento.cpp) ----
    // The screen's "Cancelar NF-e": NF-e and NFC-e by event (the result
    // shown), NFS-e through its provider; other models are refused.
    void CancelarNotaEletronica();
    // An empty justification is asked for and confirmed. A registered
    // event (135, 136, 155) is recorded on the note in one transaction; on
    // a failure to record, the event XML stays in the events folder.
    void CancelarNFe(const std::string& Justificativa, bool MostrarResultado);
    // The NFC-e left pending cancellation (situation 6, no authorisation)
    // queried one by one: cancelled when the authority authorised them,
    // their numbers voided when it does not know them (217); the summary
    // shown at the end (Autorizadas counts the cancelled notes).
    TResultadoLote CancelarNFCesPendentes();
    // The answers that register a cancellation event.
    static bool EventoCancelamentoRegistrado(int cStat);
    // Runs inside the cancellation's transaction (where a test makes it fail).
    std::function<void()> AntesDeRegistrarCancelamento;

    // ---- Number voiding (NotasFiscaisInutilizacao.cpp) ----
    struct TListaInutilizar {
        int Numero = 0;
        std::string Motivo;
    };
    using TListaInutilizarArray = std::vector<TListaInutilizar>;
    // The numbers of a month that no transmitted note holds, in ascending
    // order: from the one after the last note transmitted before the month
    // (or from 1, when the user accepts the numbers before the first note)
    // up to the last note transmitted in the month, leaving out what a
    // voided range holds. A stop in its progress window raises and leaves
    // Lista empty.
    static void ListarNumerosInutilizar(int Ano, int Mes, TListaInutilizarArray& Lista, const std::string& Serie,
                                        const std::string& Modelo, db::TIBDatabase* BancoDados = nullptr);
    // Voids the numbers (ascending) in ranges of consecutive numbers of at
    // most 10,000: each range checked against the notes, sent, and recorded
    // (NFE_INUTILIZACAO, the notes' SITUACAO 2 and the audit row) in one
    // transaction of its own. A range that fails is counted in Falhas and
    // the next one follows. Imprimir prints the result lines on the text
    // printer; VerificarProximo asks before voiding numbers not issued yet.
    void InutilizarNumeros(const TListaInutilizarArray& Lista, int Ano, bool Imprimir, bool VerificarProximo,
                           int& Inutilizadas, int& Falhas, const std::string& Justificativa,
                           const std::string& Serie, const std::string& Modelo);
    // The result lines of the last voiding, one per range handled.
    const std::vector<std::string>& LinhasInutilizacao() const { return FLinhasInutilizacao; }
    // The report of the result lines on 66 × 132 text pages.
    static void MontarRelatorioInutilizacao(TPaginaTexto& Pagina, const std::string& Empresa,
                                            rtl::TDateTime Data, int Ano, const std::string& Modelo,
                                            const std::string& Serie, const std::string& Justificativa,
                                            const std::vector<std::string>& Linhas);
    // Runs inside a range's recording transaction (where a test makes it fail).
    std::function<void()> AntesDeRegistrarInutilizacao;

    // ---- Save hooks and maintenance (NotasFiscaisGravacao.cpp) ----
    void AntesGravar(bool& Cancelar) override;
    void AposGravar() override;
    void AtualizarItens();
    // An item of PIS or COFINS CST 03 without its rate in reais per unit
    // stops the save, naming the item.
    void ExigirAliquotaPorUnidade();
    void ConverterDadosVersao25();
    TResultadoLote AtualizarNCMsNFeEmEdicao();
    TResultadoLote GerarNFCesEmEdicao();
    // The counter sale of a cancelled NFC-e: deleted (as the sale register
    // deletes it) or unlinked, by "nfce.excluir_venda_cancelamento"; errors
    // are shown, never raised. The cancellation runs the questions first and
    // the change inside its own transaction, so that the sale goes only with
    // a recorded cancellation.
    enum class TVinculoVendaPDV { Nenhum, Desvincular, Excluir };
    void RemoverVinculoVendaPDV();
    TVinculoVendaPDV DecidirVinculoVendaPDV();
    // Raises on failure; the caller rolls its transaction (or savepoint) back.
    void AplicarVinculoVendaPDV(TVinculoVendaPDV Acao, db::TIBTransaction& Transacao);
    // Tells the user why the sale was not changed and logs it (a refusal of
    // the database, such as the sale's day closed, as a refusal).
    void InformarErroVinculoVendaPDV(const std::string& Erro, bool Recusa = false);
    // The text the user is told of a failure, and whether the database refused it.
    static std::string TextoErroVinculo(const std::exception& Erro);
    static bool RecusaDoErro(const std::exception& Erro);
    bool PodeExcluirVenda();
    int VendaDaNota();
    // The payments of the note's sale that stay paid when the note is
    // cancelled, one line each for the operator: a confirmed PIX (by the
    // PSP or by hand) and a card or PIX the note declares integrated (its
    // acquirer's CNPJ and authorisation: a TEF transaction). Such a sale is
    // never deleted with its note: it is unlinked until they are refunded.
    std::vector<std::string> PagamentosAEstornar(int Venda);
    void PrepararEdicaoNFCeOffline();
    void AvisarEdicaoNFCeOffline();
    void NovaCartaCorrecao();
    void AlterarCartaCorrecao();
    void RenumerarItens();
    // The supervisor of a sale's deletion (default: the login dialog
    // "Autorização"); false when closed without a user.
    std::function<bool(const std::string& Texto, TUsuario& Autorizador)> PedirSupervisor;
    void SetModoDeterminacaoIdDest(int Modo) { FConfig.ModoDeterminacaoIdDest = Modo; }

    // Whether the payments have the optional CNPJ_RECEBEDOR column.
    bool TemCNPJRecebedor() const { return FTemCNPJRecebedor; }
    // For the document builders: an item's GTIN as the document takes it
    // ("SEM GTIN" for none on the 4.00 layout), the items' PIS and COFINS.
    std::string GTINDocumento(const std::string& GTIN);
    rtl::Currency SomarPISItens();
    rtl::Currency SomarCOFINSItens();

private:
    struct TSomasItens {
        rtl::Currency TotalTributos, BaseServicos, ISS, PISServicos, COFINSServicos, MaiorCreditoSN;
        // The IBPT sums of the approximate-tax text.
        rtl::Currency BaseProdutosIBPT, BaseServicosIBPT, FederalIBPT, EstadualIBPT, MunicipalIBPT;
        bool Exportacao = false;
        bool TemServicos = false;
        int UltimoItem = 0;
    };
    void construir(bool NFCe, bool Offline);
    TSomasItens preencherItens(TNFe& nfe, bool NFCe, const std::string& crt, const std::string& sep);
    void preencherProduto(TDetCollectionItem& det, std::string& info, std::string& codigoANP, bool NFCe);
    static void somarIBPT(TSomasItens& s, bool Servico, const TIBPTaxRegistro* r, rtl::Currency Base, bool Nacional);
    void preencherServicos(TNFe& nfe, bool NFCe, TSomasItens& s);
    struct TCodigosPISCOFINS;
    static void preencherPISCOFINS(TImposto& imp, db::TCamposPorNome& d, const char* basePIS, const char* baseCOFINS,
                                   TCodigosPISCOFINS& Codigos);
    // One build reads the company's settings through one object (each reads
    // the station's file when made).
    void configurarArquivosNFe(TParametros& par);
    void preencherTotais(TNFe& nfe, bool NFCe, const std::string& sep, const TSomasItens& somas, TParametros& par);
    void preencherReferencias(TNFe& nfe);
    void preencherInformacoesAdicionais(TNFe& nfe, bool NFCe, const std::string& sep, const TSomasItens& somas,
                                        TParametros& par);
    void preencherAutorizados(TNFe& nfe);
    void prepararDataSets();
    void prepararRepositorio();
    void reabrirCartas();
    TResultadoLote processarLote(bool Offline);
    void verificarCertificado();
    TSituacaoIE situacaoIE(const std::string& IE, const std::string& UF);
    void registrarAutorizacao(NotaFiscal& nota);
    // The signed document into the note's repository row, committed on a
    // transaction of its own before it goes out; undone when the authority
    // refuses it.
    void guardarAntesDoEnvio(const std::string& XML);
    void desfazerGuardadoAntesDoEnvio();
    // Whether the authority's answer to the sending says it keeps no
    // document of this key (a refusal), so the one stored may go.
    bool envioRecusado(bool Assincrono);
    // After a save that failed: the authorised document of the edit into its
    // repository row (own transaction) and into the NF-e folder.
    void guardarAutorizacaoNaoGravada();
    // Saves the note; on a failure the authorised document stays stored.
    bool gravarAutorizacao();
    // The stored document went out and no protocol came back: asked of the
    // authority first, sent again as stored only when it has none.
    bool reenviarXMLGuardado();
    int registrarOutraVersaoAutorizada(int Resultado, bool Avisar);
    // An offline NFC-e's document as it was before the switch to
    // contingency, asked for by its normal-emission key: recorded as the
    // note's (true) when the authority authorised it, so the contingency one
    // is never sent; false when the authority does not hold it.
    bool registrarEmissaoNormalAutorizada(const std::string& XmlContingencia);
    void reabrirRepositorio();
    bool FGuardadoAntesDoEnvio = false;
    int FRepositorioNovo = 0;           // the row made by the pre-sending store
    std::string FXMLAnteriorEnvio;      // what a row that existed held before it
    bool FEnvioSemResposta = false;
    void lerConfiguracoes();
    void cpfCnpjDestinatarioValidate(db::TField& Campo);
    void cpfCnpjLocalValidate(db::TField& Campo);
    void cpfCnpjTransportadorSetText(db::TField& Campo, const std::string& Texto);
    void abrirPorNota(db::TIBDataSet& DataSet, bool SoQuandoOutraNota);
    // Loading a note reads in one query which of its child tables hold no row
    // for it; while it loads, the data sets of those open without a select.
    void prepararTabelasNota();
    void lerTabelasVazias(int Id);
    void abrirConjunto(db::TIBCustomDataSet& DataSet);
    void reabrirNota(db::TIBCustomDataSet& DataSet, int Id);
    db::TIBQuery qyTabelasNota;
    std::vector<db::TIBCustomDataSet*> FTabelasNota, FTabelasVazias;
    // The item select with the side tables of the items, and without them
    // for a note whose items have no side row (both kept prepared).
    std::string FSQLItens, FSQLItensSemLados;
    void abrirItens(int Id);
    // The products of the items' codes, already in memory: looked up by key
    // in one select whose list of codes has a power of two places (the last
    // code repeated), each size kept prepared; FProdutosNota is the set read.
    void abrirProdutosNota();
    std::map<size_t, std::unique_ptr<db::TIBQuery>> FProdutosPorCodigos;
    db::TIBQuery* FProdutosNota = nullptr;
    bool localizarItem(db::TIBDataSet& DataSet, const char* CampoItem);
    void criarCampoValorUnitario();
    void adicionarCampoCNPJRecebedor();
    void prepararItens();
    void prepararServicos();
    void itemAlterado(db::TField& Campo, const std::function<void()>& Regra);
    void atribuirItem(const char* Campo, rtl::Currency Valor);
    void passagemItens(const std::function<void()>& Passo, bool Marcar, bool Progresso);
    // The per-item side sets: the column holding the item's number and the
    // item's flag of such a row.
    struct TLinhaItem {
        db::TIBDataSet* DataSet;
        const char* Coluna;
        const char* Marca;
    };
    std::vector<TLinhaItem> linhasPorItem();
    void excluirLinhasItem();
    // Carries the current item's side rows from its former number.
    void moverLinhasItem(int De, int Para);
    bool FEmRegraItem = false;

    // The detail sets' rules and defaults (NotasFiscaisDetalhes.cpp).
    void prepararDetalhes();
    // The card operator's (and the receiver's) CNPJ of a payment: kept as
    // typed, "CNPJ inválido" when not a valid CPF or CNPJ.
    static void regraCNPJPagamento(db::TField& Campo);
    void prepararNota();
    void adicionarTexto(db::TIBDataSet& DataSet, int Texto, const char* JaAdicionado);
    void textoValidate(db::TField& Campo);
    void pessoaDFValidate(db::TField& Campo);
    void nomeDFValidate(db::TField& Campo);
    void cpfCnpjIntermediadorValidate(db::TField& Campo);
    void prepararLinha(db::TIBDataSet& DataSet, void (TDMNotasFiscais::*Abrir)());
    // The look-up registers, made on first use.
    TDMPessoas2& pessoas();
    TDMCidades& cidades();
    TDMFuncionarios& funcionarios();
    TDMEndereco& enderecos();
    TDMPessoas2* FDMPessoas = nullptr;
    TDMCidades* FDMCidades = nullptr;
    TDMFuncionarios* FDMFuncionarios = nullptr;
    TDMEndereco* FDMEndereco = nullptr;
    TDMCEST* FDMCEST = nullptr;
    TDMNCM* FDMNCM = nullptr;
    TDMNotasFiscais* FDMNotasReferenciadas = nullptr;   // the searches of AdicionarChaveReferenciada
    TDMCadastro* FDMComprasReferenciadas = nullptr;
    // The name of the referenced document's person, as last set from its code.
    std::string FNomePessoaDF;

    // The import's fill of the new note.
    // Arquivo: the file's bytes, kept as the note's XML.
    void preencherNotaImportada(TNFe& nfe, const std::string& Arquivo, int Destinatario, bool SemDestinatario);
    void importarItem(TDetCollectionItem& det, int Posicao, bool Simples);
    void importarServico(TDetCollectionItem& det, int Posicao);
    // An NFS-e's document (from the file Arquivo, or as fetched when Arquivo
    // is empty) recorded as a note.
    bool importarNFSe(const std::string& Xml, const std::string& Arquivo, int Provedor);
    void preencherNFSeImportada(const nfse::TNFSe& n, const std::string& Arquivo, const std::string& Xml,
                                int Tomador);
    // The NFS-e the city says substituted the current one, fetched from the
    // city and recorded (the user told), or its import asked, naming it.
    void registrarSubstituta(const std::string& Numero);
    // The new note of a failed import given up.
    void desistirImportacao();

    bool transmitirSemXML();
    // The NFS-e number of the city's answer, refused (naming the value)
    // when absent or when it or the verification code is another stored
    // note's NFS-e of the same city and provider.
    int64_t conferirNFSeDaNota(const nfse::TNFSe& n);
    void registrarNFSe(nfse::TNotaFiscal& nota);
    void cancelarNFSeNacional(const std::string& Codigo, const std::string& Justificativa);
    void registrarCancelamentoNFSe(const std::string& Protocolo, rtl::TDateTime Quando);
    // Runs a step of an NFS-e operation; its error is logged by the format
    // given (the note's ID, number and, with ComRPS, RPS number, then the
    // text) and shown, and false returned.
    bool executarNFSe(const char* Formato, bool ComRPS, const nfse::TNFSeWebserviceResponse& r,
                      const std::function<void()>& Passo);
    // The recipient and the copies of a note's e-mail, checked.
    void destinatariosEmail(const std::string& Enderecos, std::string& Destinatario, rtl::TStringList& Copias);
    // Binds the header handlers of NotasFiscaisCabecalho.cpp.
    void LigarRegrasCabecalho();
    void registrarCancelamento(const TRetornoEvento& r, const std::string& Chave, const std::string& Justificativa,
                               TVinculoVendaPDV VendaPDV = TVinculoVendaPDV::Nenhum);
    // An event's XML into the events folder as Nome + "-procEventoNFe.xml";
    // the file's path.
    std::string guardarXMLEvento(const std::string& Nome, const std::string& XML);

    std::vector<std::string> FLinhasInutilizacao;
    std::unique_ptr<TREZoNFe> FNFe;
    std::unique_ptr<nfse::TREZoNFSeX> FNFSe;
    std::string FPathConfigNFSe;
    std::shared_ptr<TImpressaoDANFE> FImpressao;
    std::shared_ptr<TImpressaoDANFSE> FImpressaoNFSe;
    TConfiguracaoEmissao FConfig;
    // The parameters a build reads, kept from build to build until they
    // change in this program (the parameters window saving): made with the
    // connection.
    std::unique_ptr<TParametros> FParametros;
    TParametros& parametrosBuild();
    // The settings and company columns the last build read, on the same
    // rule: the next build reads none of them again.
    TLeiturasGuardadas FLeiturasBuild;
    bool FEditandoObservacoes = false;
    bool FTemCNPJRecebedor = false;
    std::vector<std::string> FOrdemColunasItens;
    // What the order above was worked out from.
    int FCRTOrdemColunas = 0;
    std::vector<db::TField*> FCamposOrdemColunas;
};

}  // namespace quarv
