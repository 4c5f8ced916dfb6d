#pragma once
// The company's copy of its queue at the national distribution of fiscal
// documents: what is new since the last NSU held is asked for, each document
// becomes a row of DFE_DESTINADOS (update or insert on company and key), the
// cancellations mark their rows, and per model (NF-e; CT-e and CT-e OS; MDF-e)
// the last NSU, the last answer code and message and the time of the last
// query are kept in CONFIGURACAO. A row is committed before the NSU that
// carried it is stored: a run cut short at any point asks again from the last
// NSU stored, and the rows it stores again are the same rows.
//
// It works on one connection (the purchase module's, or the background
// task's own) and serves the purchase module, the received-document window
// and the background task alike.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnConversaoEvento.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace db {
class TIBDatabase;
class TIBSQL;
}  // namespace db

namespace quarv {

class TREZoNFe;
class TREZoCTe;
class TREZoMDFe;
class TRetDistDFeInt;
class TdocZipCollectionItem;
template <class T>
class TREZoObjectList;
using TdocZipCollection = TREZoObjectList<TdocZipCollectionItem>;
enum class TDocumentoDestinado;

// One row of DFE_DESTINADOS as a package gives it.
struct TDFeDestinado {
    std::string Chave;
    std::string CNPJ;
    std::string Nome;
    std::string IE;
    rtl::TDateTime Emissao = 0;
    TpcnTipoNFe Tipo = tnSaida;
    rtl::Currency ValorTotal;
    TSituacaoDFe Situacao = snAutorizado;
    int64_t NSU = 0;
    std::string XML;
    bool XMLCompleto = false;   // the full document (else the summary)
    int TipoInteresse = 0;      // 0 addressed to the company, 1 named in another role
};

// The recipient's manifestations; the value is the situation the row keeps
// (SITUACAO_MANIFESTACAO).
enum class TManifestacaoDFe {
    Nenhuma = 0, Ciencia = 1, Confirmacao = 2, Desconhecimento = 3, NaoRealizada = 4, Desacordo = 5,
    CancelamentoDesacordo = 6
};

class TDFeDestinados {
public:
    explicit TDFeDestinados(db::TIBDatabase* bd);
    ~TDFeDestinados();
    TDFeDestinados(const TDFeDestinados&) = delete;
    TDFeDestinados& operator=(const TDFeDestinados&) = delete;

    // Called on every NF-e component this class sets up, after the company's
    // settings (a station's own services table or authority file; tests).
    static std::function<void(TREZoNFe&)> AoConfigurarNFe;
    static std::function<void(TREZoCTe&)> AoConfigurarCTe;
    static std::function<void(TREZoMDFe&)> AoConfigurarMDFe;
    // The waits of the catch-up after an undue use (milliseconds; tests run
    // a clock of their own).
    static std::function<void(int)> Aguardar;

    // The NF-e component set up for the received documents (first use).
    TREZoNFe& NFE();
    void ConfigurarNFe();
    // The CT-e component set up for the received documents (first use).
    TREZoCTe& CTE();
    void ConfigurarCTe();
    // The MDF-e component set up for the received documents (first use).
    TREZoMDFe& MDFE();
    void ConfigurarMDFe();

    // One distribution query of the model: 55 NF-e, 57 or 67 CT-e and CT-e
    // OS (one queue), 58 MDF-e; any other model asks nothing.
    // Interactive shows the answers in dialogs and the catch-up's progress.
    void DistribuicaoDFe(int Modelo, bool Interativo);
    // One NF-e by its access key, stored as it comes.
    void DistribuicaoDFePorChave(const std::string& Chave, bool Interativo);
    // The packages of an NF-e answer, in order; false when a row or an event
    // could not be written (logged; the rest is still stored). A full
    // document that its one reading refuses (VerificarDocumentoRecebido: a
    // second NFe, a processing instruction, a protocol of another signature,
    // a signature that does not verify) is logged with its key and NSU and
    // not stored; it can still be fetched by its key.
    bool ProcessarDocZip(const TdocZipCollection& Pacotes, const std::string& CNPJ);
    // The row, on a transaction of its own; false when it failed (logged).
    bool SalvarDFeDestinado(const TDFeDestinado& D);
    // A cancellation marks the key's row; other events are only logged.
    // False when the write failed.
    bool IncluirEventoDFe(const std::string& Chave, TpcnTpEvento Tipo, int64_t NSU, rtl::TDateTime Momento);

    // The full XML of the key's row (the row then "Baixado"); a failure is
    // logged and rolled back.
    void AtualizarXMLDFeDestinado(const std::string& Chave, const std::string& XML);
    // One NF-e by key whose full document comes first in the answer, stored
    // with the row; false with the answer's code and message otherwise.
    bool BaixarNFe(const std::string& Chave, int& CStat, std::string& Motivo);

    // A distribution answer saved to a file: its packages stored as they
    // would have been when it came (the company's CNPJ); a full document
    // whose signature does not hold is kept as a summary only, the file not
    // being the service's own word. A file that is not such an answer, or
    // whose packages cannot be read, stores nothing.
    void ProcessarArquivoDistribuicao(const std::string& Arquivo);

    // ---- Manifestation ----
    // One event of the kind for the row of the key, sent to the national
    // environment with the row's NSU as batch number; the event's cStat.
    // A definitive kind over another definitive one asks first (No ends it,
    // answering 0). With a protocol the manifestation is recorded; without
    // one the answer is shown (Mostrar, and Forcar or not 573); a 573 brings
    // the row to the kind (a Ciência only fills an empty situation).
    int ManifestarDFe(const std::string& Chave, TManifestacaoDFe Tipo, const std::string& Texto, bool Forcar,
                      bool Mostrar);
    // A CT-e taker's event (service in disagreement, with the taker's
    // observations, or its cancellation) for the row of the key, sent to the
    // state of the key; a 573 brings the row to situation 5 or 6.
    int EnviarManifestacaoCTe(const std::string& Chave, TManifestacaoDFe Tipo, const std::string& Texto, bool Forcar);
    // The accepted event's row in MANIFESTACAO_DFE and the document's
    // situation, together; a failure is logged and rolled back.
    void IncluirManifestacao(const std::string& Chave, TManifestacaoDFe Tipo, const std::string& Protocolo,
                             rtl::TDateTime Registro);
    // The situation (and its inclusion situation) of the key's row, where it
    // differs; raises after logging a failure.
    void AtualizarSituacaoDFeDestinada(const std::string& Chave, TManifestacaoDFe Situacao);
    // "Ciência da operação" for the NF-e of that NSU, when there is one;
    // errors are logged only.
    void EnviarCienciaAutomatica(int64_t NSU);

    // The distribution state of a model (55; 57 and 67 share one; 58).
    int64_t GetUltimoNSU(int Modelo);
    void SetUltimoNSU(int Modelo, int64_t NSU);
    int GetUltimoCStat(int Modelo);
    std::string GetUltimoCStatMsg(int Modelo);
    rtl::TDateTime GetDataHoraUltimaPesquisa(int Modelo);
    // The answer of a query: code, message and the server's time now.
    void GravarResultado(int Modelo, int CStat, const std::string& Mensagem);

    // The requesting state (IBGE code of the company's city / 100000) and
    // the company's CNPJ (letters and digits), as every query sends them.
    int CodigoUFAutor();
    std::string CNPJEmpresa();

    // The text a last-query time is stored in, and its reading (this form,
    // else the station's date and time; 0 when neither).
    static std::string TextoDataHora(rtl::TDateTime Momento);
    static rtl::TDateTime LerDataHora(const std::string& Texto);

private:
    db::TIBDatabase* FBancoDados;
    std::unique_ptr<TREZoNFe> FNFe;
    std::unique_ptr<TREZoCTe> FCTe;
    std::unique_ptr<TREZoMDFe> FMDFe;
    std::unique_ptr<db::TIBSQL> FGravarCompleto, FGravarResumo, FEvento;
    bool FConsumoIndevido = true, FInterromperNaoLocalizado = true;

    void distribuicaoNFe(bool Interativo);
    void distribuicaoCTe(bool Interativo);
    void distribuicaoMDFe(bool Interativo);
    // The rows and events of a CT-e or MDF-e answer; false when one could not
    // be written.
    bool processarTransporte(const TRetDistDFeInt& r, const std::string& CNPJ, bool MDFe);
    // Whether the package's full document passes its reading's checks
    // (logged when not).
    // A package its reading refused (TdocZipCollectionItem::Recusa): logged
    // with its NSU, false.
    bool documentoLido(const TdocZipCollectionItem& Pacote, int64_t NSU);
    bool documentoAceito(const TdocZipCollectionItem& Pacote, int64_t NSU);
    // A 137: stored, logged and, interactive, told.
    void nadaEncontrado(int Modelo, const std::string& CNPJ, const std::string& Motivo, bool Interativo);
    // The catch-up by NSU after a 656, from Primeiro to at most Primeiro + 19.
    void recuperarNSUs(int64_t Primeiro, int64_t Ultimo, bool Interativo);
    db::TIBSQL& comando(std::unique_ptr<db::TIBSQL>& q, const char* SQL);
    // The row's situation where it differs, on the statement's transaction.
    void atualizarSituacao(db::TIBSQL& q, const std::string& Chave, int Situacao);
};

// The start-up notice of NF-e addressed to the company, authorised, still
// without a definitive manifestation and issued between the two day settings
// ago (none when the maximum is below the minimum).
void NotificarDFeNaoManifestados(db::TIBDatabase* bd = nullptr);

// The background check of one kind on the task's connection: the model's
// switch, the spacing after 137 (hours setting) and 656 (two hours) and the
// minimum minutes between queries, then one query.
void ConsultarDFeDestinados(TDocumentoDestinado Tipo, db::TIBDatabase& bd);
// Whether the company deals with the transport document (CT-e or MDF-e) by
// its registers: it issues them, enters the freight it receives (CT-e), or
// the distribution brought it one before.
bool TrataDocumentoTransporte(TDocumentoDestinado Tipo, db::TIBDatabase& bd);

}  // namespace quarv
