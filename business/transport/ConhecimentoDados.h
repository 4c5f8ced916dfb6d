#pragma once
// TDMConhecimento: the register of the transport documents the company
// issues, CT-e (model "57") and CT-e OS (model "67"). It holds the document
// (CONHECIMENTO) and its thirteen detail tables in cached data sets saved
// together, keeps the details in step with the current document, numbers
// new documents and their detail lines, and owns the CT-e component the
// document is built and sent through.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "business/tax/ValorExato.h"
#include "framework/DadosMCadastro1xNQUARV.h"
#include "platform/db/IBCustomDataSet.h"
#include "platform/rtl/Currency.h"

namespace rtl {
class TStringList;
}
namespace db {
class TIBSQL;
}

namespace quarv {
namespace cte {
class TCTe;
}

class TREZoCTe;
class TDMNotaFiscal;
class TImpressaoDACTE;
class TDMPessoas2;
class TDMCFOP;
class TDMTipoAjusteICMS;
class TDMCidades;
class TDMNotasFiscais;
class TDMTransportadores;
class TDMCompras;

// 0 "Normal" ... 4 "Em edição"; "" for other codes.
std::string NomeSituacaoConhecimento(int Situacao);

class TDMConhecimento : public TDMCadastro1xNQUARV {
public:
    explicit TDMConhecimento(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                             bool ModoInterno = false);
    ~TDMConhecimento() override;

    // ---- Detail data sets (cached updates, on TRLocal; TabelaDetalhe holds
    // the NF-e keys) ----
    db::TIBDataSet dstNF, dstOutros, dstCarga, dstComponente, dstSeguro, dstDocAnterior, dstVeiculos,
        dstMotoristas, dstParcelas, dstPassagem, dstAquaviario, dstBalsa;
    // Read only: the letters of the document, the items of the current
    // letter, the access-key code of the current number.
    db::TIBDataSet dstCC, dstCCItem, dstNFECodigo;

    // The CT-e component, configured from the company's settings.
    TREZoCTe& CTE() { return *FCTe; }
    // "cte.ambiente": 1 production, 2 homologation (the default).
    bool Producao() const { return FProducao; }
    // Which value the field rules fill ("conhecimento.campo_valor").
    int CampoValor() const { return FCampoValor; }

    // ---- Register ----
    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "CONHECIMENTO"; }
    void GetDataSets(TADataSets& DataSets) override;
    void AoAlterarBancoDados() override;
    void DataModuleCreate() override;
    void AntesGravar(bool& Cancelar) override;
    void AntesConfirmar() override;
    void AposGravar() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;

    void ConfigurarCTe();
    // The file settings of the component again and, when files are saved,
    // each folder made ("Sem permissão de escrita no diretório %s").
    void ConfigurarArquivos(bool CriarPastas = true);

    // ---- Building and sending ----
    // The current row and its details into the component's one document,
    // then its XML. Returns without building when the user stops at the
    // question about NF-e keys another authorised CT-e carries.
    void GerarCTe();
    // False when another authorised CT-e of the same type and route carries
    // one of this CT-e's NF-e keys and the user does not go on.
    bool VerificarNFeEmOutroCTe();
    // The NFE_CODIGO row of the current number: made once (a random
    // accepted code) when missing, so that every build gives the same key.
    void GarantirCodigoChave();
    void AbrirCodigoNumerico() { abrirCodigoChave(); }
    // The main row in edit or insert, model "57" or "67": EnviarCTe with the
    // show-messages option of the settings, put back on afterwards.
    void TransmitirCTe();
    // Signs, validates, asks, sends and records the answer on the row.
    void EnviarCTe();
    // The whole issue step: build, send and save whatever happened.
    void EmitirCTe();
    // The additional information for the authority: the typed lines, the
    // approximate taxes when "cte.mostrar_total_tributos" is on, the end-UF
    // values when "cte.mostrar_icms_uf_dest" is on.
    std::string InfAdFisco(const std::string& Linhas, rtl::Currency Prestacao, rtl::Currency Tributos,
                           rtl::Currency ICMSUFDest, rtl::Currency ICMSUFRem, rtl::Currency FCP);
    // Cancels the current authorised CT-e by event (justification asked).
    void CancelarCTe();
    // Sends the correction letter current in dstCC with its corrections;
    // a registered letter takes the protocol, its time and the event's XML.
    void EnviarCartaCorrecao();
    // A new correction letter of the current CT-e written in its dialog: OK
    // saves it, any other close gives it up; the letters are read again.
    void NovaCartaCorrecao();
    // The authority's status of the stored CT-e; a row without key takes
    // the key, protocol and XML the authority confirms.
    void ConsultarSituacaoCTe();
    // The DACTE: of the stored XML, or, without one, of a document built on
    // the spot after a warning; printed from the stored XML (preview on).
    void VisualizarDACTE();
    void ImprimirDACTEAutorizado();
    // The last correction letter of the current CT-e.
    void ImprimirCartaCorrecao();
    // The e-mail of the stored CT-e to the ";"-separated addresses (the
    // first the recipient, the others copies, the accountant's with the
    // setting); "E-mail '%s' inválido" for the first bad one.
    void EnviarEmail(const std::string& Destinos);
    std::vector<std::string> EmailsCopia();
    void ValidarEmails(const std::string& Principal, const std::vector<std::string>& Copias);
    // The CT-e's recipients: the parties' typed addresses and the people
    // register's of the recipient and sender, ";"-separated.
    std::string EmailsCTe();
    // EmailsCTe and the addresses of the other people of the CT-e (sender,
    // taker, delivery and pick-up places, vehicle owners), each once.
    std::string EmailsEnvolvidos();
    // The print set-up module of the register's database (made on first use).
    TImpressaoDACTE& ModuloImpressao();
    // The stored XML written to the file as it is.
    void ExportarXML(const std::string& Arquivo);
    // The current CT-e with its details copied into a new unsaved one.
    void Duplicar();
    // The plate without its separator ("ABC-1234" -> "ABC1234").
    static std::string PlacaSemSeparador(const std::string& Placa);

    // ---- Import ----
    // One CT-e or CT-e OS file (issued here or elsewhere) as a new saved row
    // with its details, each party matched to the people register by
    // CPF/CNPJ or name. False when the user declines a question, when the
    // register is being edited, or when the save fails.
    bool ImportarCTE(const std::string& Arquivo);

    // ---- Search and pick (only while the document is edited, but cities) ----
    void PesquisarRemetente();
    void PesquisarDestinatario();
    void PesquisarTomador();
    void PesquisarExpedidor();
    void PesquisarRecebedor();
    void PesquisarEntrega();
    void PesquisarCFOP();
    void PesquisarBeneficio();
    // A typed operation nature or benefit description opens the search of
    // the CFOP or benefit codes that begin with it; a chosen row sets the
    // CFOP or the benefit code.
    void PesquisarNaturezaOperacao(const std::string& Texto);
    void PesquisarDescricaoBeneficio(const std::string& Texto);
    void PesquisarCidade(const std::string& CampoCidade, const std::string& CampoUF);
    void PesquisarCTeReferenciado();
    void PesquisarCTeSubstituido();
    // By TIPO_DOC_TOMADOR: "XX" the company's CT-e, "55" or "57" the
    // received documents; nothing for paper documents.
    void PesquisarDocumentoTomador();
    // A fiscal note of model 55 into the current NF-e key row.
    void PesquisarNFe();
    // The CT-e's vehicles and drivers replaced by those picked of a carrier.
    void PesquisarTransportador();
    // The module's auxiliary registers (made on first use).
    TDMPessoas2& Pessoas();
    TDMTransportadores& Transportadores();

    // ---- Numbering ----
    // The change handler of SERIE: while a new document is inserted with a
    // model and a series, NUMERO := the next free number.
    void GetProximoNumero(db::TField& Campo);
    // The lowest number at or above Inicio - 1 whose successor is free, plus
    // one; never below Inicio. Read on a transaction of its own, or on the
    // one given.
    int ProximoNumeroLivre(const std::string& Modelo, const std::string& Serie, int Inicio,
                           db::TIBTransaction* Transacao = nullptr);
    // The stored next number of the model and series (1 when none).
    int NumeroConfigurado(const std::string& Modelo, const std::string& Serie);
    // Called once the save holds the next-number row, before it checks the
    // number again (where a test plays another station).
    std::function<void()> AoBloquearNumero;
    // Called once the CT-e to send is kept, before it goes out (where a test
    // stops the program).
    std::function<void()> AntesDeEnviar;

    // ---- State of the current document ----
    int Situacao();
    // The approximate taxes: service value x burden / 100, to cents.
    rtl::Currency ValorTributos();
    bool SemXML();
    // An empty first item, then "M3", "KG", "TON", "UNIDADE", "LITROS",
    // "MMBTU" (unit codes "00" to "05" in that order).
    std::unique_ptr<rtl::TStringList> ListaUnidadesCarga();

    // ---- Details ----
    // The waterway row of the current document in edit (appended when none).
    void PrepararAquaviario();
    void AbrirAquaviario();
    void AbrirBalsas();
    void AbrirMotoristas();
    void AbrirVeiculos();
    // The globalised-document rule: the company itself as recipient (sender
    // pays) or as sender (recipient pays), named "DIVERSOS"; the registered
    // name back when the rule no longer applies.
    void PreencherGlobalizado();

    // ---- Field rules ----
    // Typed text stored punctuated as a CPF or CNPJ; empty text clears.
    static void CPFCNPJSetText(db::TField& Campo, const std::string& Texto);
    // "CPF/CNPJ inválido" for a filled value with wrong check digits.
    static void CPFCNPJValidate(db::TField& Campo);
    void AtualizarBaseICMS();
    void AtualizarAliquotasPartilha();
    void CalcularPartilhaICMS();
    // "Conhecimento já cadastrado ..." when the model, series and number
    // are stored.
    void VerificarNumeroDisponivel();

    // The highest line number in use of a numbered detail.
    int Contador(const db::TIBDataSet& DataSet) const;

private:
    // The steps of ImportarCTE, in order, over what they share.
    struct TImportacaoCTe;
    void importarCTeIdentificacao(TImportacaoCTe& x);
    void importarCTePartes(TImportacaoCTe& x);
    void importarCTeLocais(TImportacaoCTe& x);
    void importarCTeOutrasPartes(TImportacaoCTe& x);
    void importarCTeDocumentos(TImportacaoCTe& x);
    // The cargo's quantities and the service's components, as the document
    // gives them.
    void importarCTeCargaEComponentes(TImportacaoCTe& x);
    void importarCTeICMS(TImportacaoCTe& x);
    void importarCTeDocumentosAnteriores(TImportacaoCTe& x);
    void importarCTeTipo(TImportacaoCTe& x);
    void importarCTeModal(TImportacaoCTe& x);
    // The CT-e the authority authorised onto the row in edit, as an import
    // takes it: its identification, authorisation, values and ICMS, and the
    // document as the XML.
    void tomarDocumentoAutorizado(const cte::TCTe& c, const std::string& XML);
    // Whether the people register holds (and is now on) the person.
    bool pessoaLocalizada(int Codigo);
    // The signed CT-e committed on the row before it goes out
    // (CTE_XML_ENVIO), kept until the authority's answer is recorded: a
    // sending whose answer was lost is settled by it, whatever was edited
    // on the row since.
    void guardarEnvio(const std::string& XML);
    void descartarEnvio();
    std::string envioGuardado();
    // The kept sending settled by the authority's answer for it: authorised
    // (the row takes the authority's document, the user told, true) or not
    // at the authority (discarded, false); any other answer raises, telling
    // the user it still awaits its answer. False when nothing is kept.
    bool retomarEnvio();
    // The situation query; with Retomar, a kept sending is settled first.
    void consultarSituacao(bool Retomar);
    struct TNumerado {
        db::TIBDataSet* DataSet;
        int Contador = 0;
        bool ReduzAoExcluir = true;
    };
    TNumerado* numerado(const db::TIBDataSet& DataSet);
    const TNumerado* numerado(const db::TIBDataSet& DataSet) const;
    void reabrir(db::TIBDataSet& DataSet, const char* Parametro, int Valor);
    void recarregarContador(TNumerado& n);
    void abrirCodigoChave();
    void atualizarValorCarga();
    // Clears what the chosen modal does not use (at save).
    void limparModal();
    // The document's number confirmed on the save's transaction: the
    // next-number row held, a number another station took meanwhile moved to
    // the next free one, the next number advanced past it.
    void confirmarNumero();
    void lerPessoaPorCPFCNPJ(const std::string& CPFCNPJ, const char* Nome);
    TDMNotaFiscal& numeracao();
    void ligarRegras();
    void parteValidarCodigo(db::TField& Campo, const std::string& Parte);
    void parteValidarCPFCNPJ(db::TField& Campo, const std::string& Parte);
    // The value the tax bases follow ("conhecimento.campo_valor").
    TValorExato valorEscolhido();
    void atualizarBases();
    // PIS_BC and COFINS_BC := the value the bases follow.
    void atualizarBasesPISCOFINS();
    void calcularPISCOFINS(const std::string& Imposto);
    // The stored XML loaded into the component, its model set.
    void carregarXMLArmazenado();
    std::string guardarXMLEvento(const std::string& Nome, const std::string& XML);

    void pesquisarPessoa(const char* Campo);
    // The import's look-up of one party: its register code (0 when the
    // document names none).
    int casarPessoa(const std::string& CNPJCPF, const std::string& Nome, int Parte);
    template <class T>
    T& auxiliar(T*& Modulo);

    TDMPessoas2* FPessoas = nullptr;
    TDMCFOP* FCFOP = nullptr;
    TDMTipoAjusteICMS* FTipoAjusteICMS = nullptr;
    TDMCidades* FCidades = nullptr;
    TDMNotasFiscais* FNotasFiscais = nullptr;
    TDMTransportadores* FTransportadores = nullptr;
    std::unique_ptr<TREZoCTe> FCTe;
    // The checks of NF-e keys carried by another CT-e, kept prepared.
    std::unique_ptr<db::TIBSQL> FRotaCTe, FChaveEmOutroCTe;
    std::shared_ptr<TImpressaoDACTE> FImpressao;
    std::unique_ptr<TDMNotaFiscal> FNumeracao;
    std::vector<TNumerado> FNumerados;
    bool FProducao = true;
    int FCampoValor = 0;
    bool FNovoGravando = false;     // the save writes a new document
    int FNumeroCorrigido = 0;
    // An import's save: the document's number kept; the next number moved
    // only by the company's own.
    bool FImportando = false, FImportandoProprio = false;       // the number the save moved the document to
    std::string FNaturezaOperacao, FDescricaoBenef;   // remembered names of the current row
};

}  // namespace quarv
