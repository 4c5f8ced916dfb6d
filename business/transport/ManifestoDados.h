#pragma once
// TDMManifesto: the register of the electronic cargo manifests the company
// issues (MDF-e, model "58"). It holds the manifest (MANIFESTO) and its
// detail tables in cached data sets saved together in one transaction,
// keeps them on the current manifest, numbers new manifests (checked again
// at save against other stations) and their detail lines, and clears at
// save what the chosen mode of transport does not use.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/DadosMCadastro1xNQUARV.h"
#include "platform/db/DBClient.h"
#include "platform/db/IBCustomDataSet.h"
#include "platform/rtl/DateTime.h"

namespace rtl {
class Exception;
class TStringList;
}

namespace quarv::mdfe {
class TMDFe;
}

namespace quarv {

class TDMNotaFiscal;
class TDMTransportadores;
class TDMBancos;
class TDMCidades;
class TDMNCM;
class TDMProdutos;
class TREZoMDFe;
class TImpressaoDAMDFE;

class TDMManifesto : public TDMCadastro1xNQUARV {
public:
    explicit TDMManifesto(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                          bool ModoInterno = false);
    ~TDMManifesto() override;

    // ---- Detail data sets (TabelaDetalhe holds the documents carried) ----
    db::TIBDataSet dstCarregamento, dstDescarregamento, dstVeiculos, dstMotoristas, dstLacres, dstPercurso,
        dstValePedagio, dstSeguro, dstAverbacao, dstCIOT, dstContratantes, dstPagamento, dstComponentePagamento,
        dstParcelasPagamento, dstBancoPagamento, dstAquaviario;
    // Read only: the access-key code of the current number.
    db::TIBDataSet dstNFECodigo;
    // In memory: the documents to include by event, and the payment typed
    // for the payment event with its components, instalments and bank data
    // (their columns labelled, formatted and masked as their twins').
    db::TClientDataSet cdsInclusaoDFe, cdsPagamento, cdsComponentePagamento, cdsParcelaPagamento, cdsBancoPagamento;

    // ---- Register ----
    std::string GetSQLPrincipal() override;
    void GetDataSets(TADataSets& DataSets) override;
    void AoAlterarBancoDados() override;
    void DataModuleCreate() override;
    void AntesGravar(bool& Cancelar) override;
    void AntesConfirmar() override;
    void AposGravar() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterScroll(db::TDataSet& DataSet) override;

    // ---- Numbering ----
    // The change handler of MODELO and SERIE: while a new manifest is
    // inserted with both, NUMERO := the next free number.
    void GetProximoNumero(db::TField& Campo);
    // The lowest number at or above Inicio - 1 whose successor is free, plus
    // one; never below Inicio.
    int BuscarProximoNumero(const std::string& Modelo, const std::string& Serie, int Inicio);
    // The stored next number of the model and series (1 when none).
    int NumeroConfigurado(const std::string& Modelo, const std::string& Serie);
    // Runs once the save holds the next-number row (where a test plays
    // another station).
    std::function<void()> AoBloquearNumero;

    // ---- Details ----
    // The value of the column in the data set's last row (0 when none).
    int LerUltimoItem(db::TDataSet& DataSet, const std::string& Coluna);
    void AbrirAquaviario();
    // The waterway row of the current manifest in edit (appended when none).
    void PrepararAquaviario();
    // The line counter of a numbered list.
    int Contador(const db::TDataSet& DataSet) const;
    // The data source's set in edit while the manifest is edited.
    void EditarDetalhe(db::TDataSource& Fonte);
    void EditarSeguro();
    // The data source's current row deleted (with SoEditando, only while the
    // manifest is edited).
    void ExcluirDetalhe(db::TDataSource& Fonte, bool SoEditando);
    void ExcluirSeguro();

    // ---- Copy ----
    // The current manifest copied, after the question, into a new unsaved
    // one (its number from the numbering rule; keys, XML, protocols, events
    // and the waterway row left out).
    void DuplicarMDFe();
    // An MDF-e file written as a new saved manifest (cities it names made on
    // request); false when the register was in edit, a question was
    // declined or the save failed.
    bool ImportarMDFe(const std::string& Arquivo);
    // The cities register the look-ups and the import use.
    TDMCidades& RegistroCidades();

    // Editing an issued manifest: only one without XML, or one signed in
    // contingency that has no authorisation yet (the edit drops its XML, so
    // the next issue signs a new one, after a warning).
    void Alterar() override;
    bool PodeAlterar();
    void AvisarEdicaoContingencia();
    // The stored XML of the current manifest written to the file.
    void SalvarXML(const std::string& Arquivo);

    // ---- Issuing ----
    TREZoMDFe& MDFe() { return *FMDFe; }
    // The print set-up module of this register (made on first use).
    TImpressaoDAMDFE& ModuloImpressao();
    // The component set up from the company's settings.
    void ConfigurarMDFe();
    // The MDF-e of the current manifest built in the component, its XML
    // generated (the number's key code made first when it has none).
    void GerarMDFe();
    void LocalizarCodigoChave();
    // Signs, validates and sends (or, in contingency, keeps signed) the
    // document held by the component, while the manifest is edited.
    void EnviarMDFe();
    void AssinarEnviar();
    // "Imprimir": issues a manifest without XML, saves it whatever
    // happened, then prints its DAMDFE.
    void EmitirEImprimir();
    // "Visualizar": the stored DAMDFE, or one built from the rows as they
    // are, for checking only.
    void VisualizarDAMDFE();
    void ImprimirInclusaoCondutor();
    void ImprimirInclusaoDFe();
    void ImprimirPagamento();
    // A manifest sent whose answer was not recorded (the program stopped,
    // the connection fell): its key is asked at the authority; an
    // authorisation is recorded, a manifest the authority does not know is
    // left to be sent again. True when the manifest is authorised now.
    bool RetomarEnvio(int Id);
    // Every such manifest of the database; the number settled.
    int RetomarEnviosPendentes();
    // Runs once the document to send is stored, before it goes out (where
    // a test stops the program).
    std::function<void()> AntesDeEnviar;

    // ---- Events ----
    // The authority's status of the stored manifest, written on the row;
    // -1 when there is no row. With CorrigirTipoEmissao, a key the
    // authority holds under the other emission type is rebuilt once.
    int ConsultarSituacaoMDFe(bool Visualizar, bool CorrigirTipoEmissao);
    // Sends a manifest signed in contingency and records the answer.
    void TransmitirMDFeContingencia();
    // Every manifest sent without a recorded answer settled, then every
    // contingency manifest without authorisation queried and sent.
    void AutorizarMDFePendentes();
    void CancelarMDFe();
    void EncerrarMDFe();
    // The record steps: a driver, documents or a payment typed in their
    // dialogs stored on the manifest, to be sent by event.
    void IncluirCondutor();
    void IncluirDFe();
    void GerarPagamentoMDFe();
    db::TIBDatabase* Banco() const { return FBancoDados; }
    // The send steps of a driver, the documents of one inclusion and the
    // payment recorded for sending by event.
    void EnviarInclusaoCondutor();
    void EnviarInclusaoDFe();
    void EnviarPagamentoMDFe();
    // The copies of the DAMDFE e-mail (the accountant's, when set).
    std::unique_ptr<rtl::TStringList> EmailsMDFe();
    void EnviarEmailMDFe(const std::string& Destinatarios);

    // ---- Field rules ----
    // "CPF inválido" for a driver's CPF that is not 11 digits with right
    // check digits (empty accepted).
    static void CPFValidate(db::TField& Campo);
    // Typed text stored as its digits; empty text clears.
    static void CNPJSetText(db::TField& Campo, const std::string& Texto);
    // "CNPJ inválido" for a value that is not 14 digits with right check
    // digits (empty accepted).
    static void CNPJValidate(db::TField& Campo);
    // The key of a carried document: valid ("Chave '%s' inválida!"), its
    // model taken from it, agreeing with the issuer type.
    void DFeChaveValidate(db::TField& Campo);
    // The issuer types as the pick list shows them ("1 - ..."; the two
    // others for a manifest issued from 1 June 2017), the caller owns the
    // list.
    std::unique_ptr<rtl::TStringList> TiposEmitente();
    static std::unique_ptr<rtl::TStringList> TiposComponentePagamento();
    // The manifest's vehicles and drivers replaced by those picked of a
    // carrier (only while the manifest is edited).
    void ImportarTransportador();
    // A bank picked in the banks register into the data source's row (with
    // SoEditando, only while the manifest is edited).
    void PesquisarBanco(db::TDataSource& Fonte, bool SoEditando);
    // The NCM code, and the predominant product with its GTIN and NCM,
    // picked in their registers (only while the manifest is edited).
    void PesquisarNCM();
    void PesquisarProdutoPredominante();
    // A document of the kind picked in its register into the current
    // document line (0 received documents, 1 the company's fiscal notes, 2
    // its CT-e, 3 its manifests), with its recipient's city for 1 and 2.
    void PesquisarDocumento(int Tipo);
    // A city picked in the cities register into the DF-e inclusion line.
    void PesquisarMunicipioInclusao();
    // The description of an issuer type (values other than 2 and 3 are 1).
    static std::string DescricaoTipoEmitente(int Tipo);

private:
    // A loading (Tipo 0) or unloading (1) city typed by its code: its name
    // and state, the manifest's state of that side agreeing or taken.
    void cidadeValidate(db::TField& Campo, int Tipo);
    // A document's unloading city by its code (with the unloading list
    // offered to take it while the manifest is being edited).
    void cidadeDocumentoValidate(db::TField& Campo);
    void ligarRegras();
    struct TNumerado {
        db::TIBDataSet* DataSet;
        const char* Coluna;
        int Contador = 0;
    };
    TNumerado* numerado(const db::TDataSet& DataSet);
    const TNumerado* numerado(const db::TDataSet& DataSet) const;
    void recarregar(TNumerado& n);
    void reabrir(db::TIBDataSet& DataSet, int Id);
    void filtrarSeguro();
    void filtrarPagamento();
    void filtrarPagamentoMemoria();
    void criarMemoria();
    // What a mode other than road does not use, and the waterway row of
    // another mode (at save).
    void limparModal();
    TDMNotaFiscal& numeracao();

    // The sent document kept, on a transaction of its own, until its answer
    // is recorded; the authorisation recorded the same way as it arrives.
    void guardarEnvio(const std::string& XML);
    void descartarEnvio(int Id);
    // The kept sending of the manifest settled by the authority's answer
    // for it: authorised (recorded), not at the authority (the row given
    // back to the user, its document as sent dropped) or still unsettled
    // (Falha telling why); Nenhum when nothing is kept.
    enum class TEnvioRetomado { Nenhum, Autorizado, Ausente, Pendente };
    TEnvioRetomado retomarEnvio(int Id, std::string& Falha);
    void devolverAoUsuario(int Id);
    // The current manifest's kept sending settled, the user told how (true);
    // false when it has none; raises while the authority's answer is still
    // unknown, nothing sent.
    bool resolverEnvioGuardado();
    rtl::Exception envioPendente(int Id, const std::string& Falha);
    void gravarAutorizacao(int Id, const std::string& XML, const std::string& Chave, const std::string& Protocolo,
                           rtl::TDateTime DataHora);
    void mostrarAutorizacao(const std::string& XML, const std::string& Chave, const std::string& Protocolo,
                            rtl::TDateTime DataHora);

    void carregarXMLArmazenado();
    // The cities an imported manifest names that the register lacks, each
    // asked about before anything is written: a No refuses the manifest with
    // no city registered; those answered Yes are registered as its rows are
    // written (cidadeImportada), and removed again when it is not saved.
    void perguntarCidades(const mdfe::TMDFe& d);
    int cidadeImportada(const std::string& Nome, const std::string& UF, int IBGE);
    void apagarCidadesCriadas();
    // The imported manifest saved, its number kept (the next one moved by
    // the company's own alone); its new cities removed when it is not.
    bool gravarImportacao(bool Propria);
    std::set<std::string> FCidadesAceitas;
    std::vector<int> FCidadesCriadas;
    // The row in edit without the contingency warning of the user's edit.
    void editarLinha();
    // The one event of the component sent; its first result.
    struct TResultadoEvento;
    TResultadoEvento enviarEvento(int64_t Lote);
    // The event's answer written on the row by Gravar; registered at the
    // authority but not saved: its XML kept in the events folder, and the
    // error says where.
    void gravarEvento(const TResultadoEvento& r, const std::string& Nome, const std::function<void()>& Escrever);
    // The event's XML into the repository and the update, on a transaction
    // of their own.
    void gravarEventoDetalhe(const TResultadoEvento& r, const std::string& Nome, const std::string& SQL, int Id,
                             const int* Sequencial);
    int64_t loteInclusao(int Sequencial);

    std::unique_ptr<TREZoMDFe> FMDFe;
    std::shared_ptr<TImpressaoDAMDFE> FImpressao;
    TDMTransportadores* FTransportadores = nullptr;
    TDMBancos* FBancos = nullptr;
    TDMNCM* FNCM = nullptr;
    TDMProdutos* FProdutos = nullptr;
    std::string FNomeBanco;   // the bank pair's last valid name
    // The last valid names of the city pairs: loading, unloading, the
    // document line's, the inclusion line's.
    std::string FNomeCarregamento, FNomeDescarregamento, FNomeCidadeDocumento, FNomeInclusao;
    TDMCidades* FCidades = nullptr;
    std::string& nomeLembrado(const db::TDataSet& DataSet);
    void nomeCidadeValidate(db::TField& Campo);
    void nomeCidadeChange(db::TField& Campo);
    void numBancoValidate(db::TField& Campo);
    void nomeBancoValidate(db::TField& Campo);
    std::vector<TNumerado> FNumerados;
    std::unique_ptr<TDMNotaFiscal> FNumeracao;
    bool FNovoGravando = false;
    int FNumeroCorrigido = 0;
    // An import's save: the document's number kept; the next number moved
    // only by the company's own.
    bool FImportando = false, FImportandoProprio = false;
};

}  // namespace quarv
