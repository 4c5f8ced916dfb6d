// The fiscal documents export for the accountant.
#include <algorithm>
#include <memory>

#include "business/declarations/ExportarDados.h"
#include "common/ContasIntegracao.h"
#include "common/Funcoes.h"
#include "platform/net/Smtp.h"
#include "common/Parametro.h"
#include "common/Progresso.h"
#include "common/UnitDados.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/nfse/printouts/ImpressaoDANFSEDados.h"
#include "fiscal/printouts/ImpressaoDACTEDados.h"
#include "fiscal/printouts/ImpressaoDAMDFEDados.h"
#include "fiscal/printouts/ImpressaoDANFEDados.h"
#include "fiscal/printouts/REZoMail.h"
#include "framework/RelatorioDados.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Zip.h"
#include "platform/ui/Dialogs.h"
#include "platform/xml/Xml.h"

using namespace rtl;

namespace quarv {

namespace {

// Text of the exception thrown when the user answers no to one of the checks. It leaves Executar
// altogether, so the kinds still to come are not exported, while files already written stay on
// disk.
const char* const interrompido = "Processo interrompido pelo usuário";
// Condition shared by the two queries on DFE_DESTINADOS. That table has no person code to compare,
// so the person's document is stripped of punctuation and matched as text: "12.345.678/0001-95"
// becomes "12345678000195". A code of 0 makes the first half true and lets every issuer through.
const char* const filtroPessoaCNPJ =
    "(:CODIGO_DESTINATARIO = 0 or CNPJ in (select REPLACE(REPLACE(REPLACE(CPF_CNPJ, '.', ''), '/', ''), '-', '') "
    "from PESSOAS where CODIGO = :CODIGO_DESTINATARIO))";

// An empty text is refused explicitly, because all_of is true over an empty range.
bool SoDigitos(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A stored document (its bytes, as kept or as an outside party sent them)
// as UTF-8 text, read in the encoding it carries; "" for none, or for one
// that cannot be read, which is then left out like a document without XML.
std::string DocumentoDoCampo(const db::TField* Campo) {
    // Only the XML error is turned into "". Any other exception, such as one from the database,
    // still goes up and ends the run.
    try {
        return xml::TextoXmlEmUtf8(TextoDoCampo(Campo));
    } catch (const xml::EXmlError&) {
        return std::string();
    }
}

// An access key that may become a file name: 44 digits, or the sound key of
// an issuer of an alphanumeric CNPJ (its capital letters where the CNPJ's
// base stands).
bool ChaveValida(const std::string& Chave) {
    // The length is tested first, then the cheap digits test. A key of 44 digits passes on that
    // alone, without its check digit being verified; ValidarChaveAcesso runs only for a key with
    // other characters, which must also come back unchanged from CaracteresChave. A key of 43
    // digits fails, and its document is counted in FIgnorados.
    return Chave.size() == 44 && (SoDigitos(Chave) || (CaracteresChave(Chave) == Chave && ValidarChaveAcesso(Chave)));
}

// Drops punctuation so that the company's document can be part of a file name:
// "12.345.678/0001-95" gives "12345678000195". The slash matters most, since it would otherwise be
// read as a folder separator.
std::string LetrasEDigitos(const std::string& Texto) {
    std::string r;
    for (char c : Texto)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) r += c;
    return r;
}

// Letters, digits, "_" and "-" only.
std::string NomeSeguro(const std::string& Texto) {
    // Characters outside the set are dropped, not replaced, so "12/A" gives "12A" and a text made
    // only of other characters gives "". The caller has to test for that empty result.
    std::string r;
    for (char c : Texto)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-')
            r += c;
    return r;
}

// One export run, used once and then destroyed. Each Exportar method works the same way: read all
// rows into a vector, return if there are none, set up the progress, create the sub-folder, then
// write one XML for each usable document and, if asked, its PDF. They share FArquivos, which later
// feeds the zip and the final count, and FIgnorados, which counts the documents left out. Executar
// must be the entry point, because it creates the progress window the others use without testing
// for null.
class TExportacaoDFe {
public:
    // The trailing delimiter is added here once, because CriarPastaDestino appends the sub-folder
    // directly to FPasta and the zip entry names are cut at its length.
    TExportacaoDFe(db::TIBDatabase* Banco, const std::string& Pasta, TDateTime DataInicial, TDateTime DataFinal,
                   const TOpcoesExportarDFe& Opcoes)
        : FBanco(Banco), FPasta(IncludeTrailingPathDelimiter(Pasta)), FDataInicial(DataInicial),
          FDataFinal(DataFinal), FOpcoes(Opcoes) {}
    // Frees the window on every way out, including an exception thrown in the middle of an export.
    // It is null if Executar never got as far as creating it.
    ~TExportacaoDFe() {
        if (FProgresso) ui::Free(FProgresso);
    }

    void Executar();

private:
    // A select on a transaction of its own, every row read.
    template <class F>
    void Consultar(const std::string& SQL, bool ComPessoa, const std::vector<std::pair<std::string, std::string>>& Textos,
                   F&& Linha, bool BancoPrincipal = false);
    void VerificarNotasPendentes(const std::string& Modelo);
    void VerificarDestinadosSemXML();
    void ExportarNotasDFe(const std::string& Modelo, const std::string& SubPasta, const std::string& Status);
    void ExportarEventosNFe(const std::string& Modelo, const std::string& SubPasta, const std::string& Status);
    void ExportarCTeDFe();
    void ExportarMDFeDFe();
    void ExportarNFSeDFe(const std::string& SubPasta, const std::string& Status);
    void ExportarDFeDestinados(const std::string& SubPasta, const std::string& Status);
    void EnviarEmailContador(const std::string& Destinatarios);

    std::string CriarPastaDestino(const std::string& SubPasta);
    bool ConfirmarSemProgresso(const std::string& Texto);
    std::string SubstituirMarcadoresEmail(const std::string& Texto);
    void Iniciar(int Quantidade, const std::string& Status);
    void Avancar(const std::string& Status);
    // Writes the XML under the sub-folder; false when the name would leave it.
    void GravarXML(const std::string& Pasta, const std::string& Nome, const std::string& XML);
    // Counts the PDF beside the XML when the printout wrote it.
    void ContarPDF(const std::string& Pasta, const std::string& NomeXML);

    // Not owned: the caller's connection has to outlive the run.
    db::TIBDatabase* FBanco;
    std::string FPasta;
    TDateTime FDataInicial, FDataFinal;
    // Destinatario in these options is a person's code, with 0 meaning no filter; the SQL texts
    // test for that 0 themselves.
    TOpcoesExportarDFe FOpcoes;
    TFProgresso* FProgresso = nullptr;
    // Full paths of the XML and PDF files, in the order written. The zip is built from this list
    // and not from the folder's content, so other files already in the destination are not mailed.
    std::vector<std::string> FArquivos;
    // Documents read but not written, for a key or name that fails its test or for an empty XML.
    // Rows that a query's own conditions exclude never reach this count.
    int FIgnorados = 0;
};

// The period is bound on every call, so each SQL passed here has to name :DATA_INICIAL and
// :DATA_FINAL. ComPessoa must be true exactly when the SQL names :CODIGO_DESTINATARIO. The
// callers' row functions only copy values, so the transaction is over before files are written,
// PDFs are made or the user is asked anything.
template <class F>
void TExportacaoDFe::Consultar(const std::string& SQL, bool ComPessoa,
                               const std::vector<std::pair<std::string, std::string>>& Textos, F&& Linha,
                               bool BancoPrincipal) {
    db::TIBSQL q;
    // BancoPrincipal chooses between CriarTransacao and a transaction on FBanco. The two checks,
    // CT-e, MDF-e and the accountant's address pass true; notes, events, NFS-e and received
    // documents keep the default and read from FBanco. The guard is declared after the query, so
    // it is destroyed before it.
    db::TTransactionGuard guarda(BancoPrincipal ? *CriarTransacao(q) : *CriarTransacaoBD(q, FBanco));
    q.SQL().SetText(SQL);
    q.ParamByName("DATA_INICIAL")->SetAsDateTime(FDataInicial);
    q.ParamByName("DATA_FINAL")->SetAsDateTime(FDataFinal);
    if (ComPessoa) q.ParamByName("CODIGO_DESTINATARIO")->SetAsInteger(FOpcoes.Destinatario);
    for (const auto& [nome, valor] : Textos) q.ParamByName(nome)->SetAsString(valor);
    // Linha runs once for each row, and not at all for an empty result, so a caller's variable
    // keeps its initial value then. If Linha throws, Commit is not reached.
    for (q.ExecQuery(); !q.Eof(); q.Next()) Linha(q);
    q.Close();
    guarda.Commit();
}

// Called only once there is something to export, so a kind without documents leaves no empty
// folder behind. The message shows the root chosen by the user, not the sub-folder.
std::string TExportacaoDFe::CriarPastaDestino(const std::string& SubPasta) {
    const std::string p = FPasta + SubPasta;
    if (!ForceDirectories(p))
        throw Exception(Format("Não foi possível criar arquivos no destino '%s'. Verifique se o diretório existe e "
                               "as permissões do usuário",
                               {FPasta}));
    return p;
}

// The progress window is hidden while the question is open and shown again only if it was visible
// before. The mail step asks after the window has been hidden, and it then stays hidden.
bool TExportacaoDFe::ConfirmarSemProgresso(const std::string& Texto) {
    const bool visivel = FProgresso && FProgresso->Visible();
    if (visivel) FProgresso->Hide();
    const bool r = Confirmar(Texto, true);
    if (visivel) FProgresso->Show();
    return r;
}

// Restarts the bar for a new batch. An empty Status keeps the text shown so far; the CT-e and
// MDF-e exports use that and set their text with the first Avancar.
void TExportacaoDFe::Iniciar(int Quantidade, const std::string& Status) {
    FProgresso->SetMaxValue(Quantidade);
    FProgresso->SetProgresso(0);
    if (!Status.empty()) FProgresso->SetStatus(Status);
}

// The bar moves first, and the text is then built from its new value: the third of ten documents
// shows "[3 de 10]". The loops call this for skipped documents too, otherwise the count would stop
// short of the total.
void TExportacaoDFe::Avancar(const std::string& Status) {
    FProgresso->SetProgresso(FProgresso->Progresso() + 1);
    FProgresso->SetStatus(Status + Format(" [%d de %d]", {FProgresso->Progresso(), FProgresso->MaxValue()}));
}

// The path is listed only after the write, so a write that throws leaves no entry for a file that
// may not exist. The folder must have been created before.
void TExportacaoDFe::GravarXML(const std::string& Pasta, const std::string& Nome, const std::string& XML) {
    const std::string arquivo = Pasta + "/" + Nome;
    WriteFileBytes(arquivo, XML);
    FArquivos.push_back(arquivo);
}

// The printout classes choose the PDF's name themselves, and this looks for it under the XML's
// name with another extension: "123A-nfse.xml" gives "123A-nfse.pdf". When there is no such file
// nothing is added and no error is raised, so the XML still counts alone.
void TExportacaoDFe::ContarPDF(const std::string& Pasta, const std::string& NomeXML) {
    const std::string pdf = ChangeFileExt(Pasta + "/" + NomeXML, ".pdf");
    if (FileExists(pdf)) FArquivos.push_back(pdf);
}

// Runs before the export of a model, so that the user can stop before its files are written. The
// count uses the same date rule and person filter as the export, but the situations 4, 5 and 6,
// which the export does not select.
void TExportacaoDFe::VerificarNotasPendentes(const std::string& Modelo) {
    int n = 0;
    Consultar(
        "select count(n.ID_NOTAFISCAL) from NOTASFISCAIS n where n.MODELO = :MODELO and coalesce(n.DATASAIDA, "
        "n.DATAEMISSAO) between :DATA_INICIAL and :DATA_FINAL and (:CODIGO_DESTINATARIO = 0 or "
        "n.CODIGO_DESTINATARIO = :CODIGO_DESTINATARIO) and n.SITUACAO in (4, 5, 6)",
        true, {{"MODELO", Modelo}}, [&n](db::TIBSQL& q) { n = q.Fields(0)->AsInteger(); }, true);
    if (n != 0 &&
        !ConfirmarSemProgresso(Format("Há %d notas fiscais em edição ou pendentes para o modelo %s no período "
                                      "informado\r\nContinuar mesmo assim?",
                                      {n, Modelo})))
        throw Exception(interrompido);
}

// Counts received documents of the period whose XML is null. The export query excludes those rows,
// so they would not show in FIgnorados and this question is the only notice of them.
void TExportacaoDFe::VerificarDestinadosSemXML() {
    int n = 0;
    Consultar(std::string("select count(d.CHAVE_DFE) from DFE_DESTINADOS d where d.EMPRESA_ID = 1 and "
                          "d.DATA_EMISSAO between :DATA_INICIAL and :DATA_FINAL and ") +
                  filtroPessoaCNPJ + " and d.XML_DFE is null",
              true, {}, [&n](db::TIBSQL& q) { n = q.Fields(0)->AsInteger(); }, true);
    if (n != 0 && !ConfirmarSemProgresso(Format("Há %d notas fiscais destinadas sem arquivo XML disponível.\r\n"
                                                "Continuar mesmo assim?",
                                                {n})))
        throw Exception(interrompido);
}

void TExportacaoDFe::ExportarNotasDFe(const std::string& Modelo, const std::string& SubPasta,
                                      const std::string& Status) {
    VerificarNotasPendentes(Modelo);
    struct TNota {
        int Id, Situacao;
        std::string Chave, XML, ProtAut, ProtCanc;
        TDateTime DataHora;
    };
    std::vector<TNota> notas;
    // The exit date decides the period and the issue date only stands in when it is null: a note
    // issued on 31 January that left on 1 February belongs to February. The inner join means that
    // a note without a repository row is not read at all, and so is not counted as ignored either.
    Consultar(
        "select n.ID_NOTAFISCAL, n.MODELO, n.SERIE, n.NUMERO, n.SITUACAO, n.NFE_CHAVE, r.ARQUIVO_XML, "
        "n.NFE_PROTOCOLO_AUTORIZACAO, n.NFE_PROTOCOLO_CANCELAMENTO, n.NFE_DATAHORA_AUTORIZACAO from NOTASFISCAIS n "
        "inner join REPOSITORIO_XML r on (r.ID = n.REPOSITORIO_ID) where n.MODELO = :MODELO and "
        "coalesce(n.DATASAIDA, n.DATAEMISSAO) between :DATA_INICIAL and :DATA_FINAL and (:CODIGO_DESTINATARIO = 0 "
        "or n.CODIGO_DESTINATARIO = :CODIGO_DESTINATARIO) and n.SITUACAO in (0, 1, 3) order by n.MODELO, n.SERIE, "
        "n.NUMERO",
        true, {{"MODELO", Modelo}}, [&notas](db::TIBSQL& q) {
            // The values follow the order of TNota's fields, with ProtAut before ProtCanc. Both
            // are strings, so swapping them would still compile. A null authorization time becomes
            // 0, the value passed on for "no date".
            notas.push_back({q.FieldByName("ID_NOTAFISCAL")->AsInteger(), q.FieldByName("SITUACAO")->AsInteger(),
                             Trim(TextoDoCampo(q.FieldByName("NFE_CHAVE"))), DocumentoDoCampo(q.FieldByName("ARQUIVO_XML")),
                             TextoDoCampo(q.FieldByName("NFE_PROTOCOLO_AUTORIZACAO")),
                             TextoDoCampo(q.FieldByName("NFE_PROTOCOLO_CANCELAMENTO")),
                             q.FieldByName("NFE_DATAHORA_AUTORIZACAO")->IsNull()
                                 ? 0
                                 : q.FieldByName("NFE_DATAHORA_AUTORIZACAO")->AsDateTime()});
        });
    if (notas.empty()) return;
    Iniciar(static_cast<int>(notas.size()), Status);
    const std::string pasta = CriarPastaDestino(SubPasta);
    for (const TNota& n : notas) {
        if (!ChaveValida(n.Chave) || n.XML.empty()) {   // nothing to hand over without its XML
            ++FIgnorados;
        } else {
            const std::string nome = n.Chave + "-nfe.xml";
            GravarXML(pasta, nome, n.XML);
            if (FOpcoes.PDF) {
                // The EPEC protocol is kept as a setting named after the note's id, such as
                // "notasfiscais.123.protocolo_epec", and is read from the same database as the
                // note. The variable is declared inside the loop so that one note's protocol
                // cannot carry over to the next.
                std::string epec;
                LerConfiguracao("notasfiscais." + std::to_string(n.Id) + ".protocolo_epec", "", false, epec, FBanco);
                // The order of the protocols differs between the printouts: here and for the DACTE
                // the cancellation comes before the authorization, while the DAMDFE takes the
                // authorization first. The compiler cannot tell these strings apart.
                ImpressaoDANFE().GerarPDF(n.XML, n.Situacao, pasta, n.DataHora, epec, n.ProtCanc, n.ProtAut);
                ContarPDF(pasta, nome);
            }
        }
        Avancar(Status);
    }
}

void TExportacaoDFe::ExportarEventosNFe(const std::string& Modelo, const std::string& SubPasta,
                                        const std::string& Status) {
    VerificarNotasPendentes(Modelo);
    // These columns open all three parts of the union, because a union needs the same number of
    // columns in the same order in each part. Adding one here shifts the later positions, and the
    // final "order by 2, 3, 4" (model, series, number) counts on these places.
    const std::string colunas =
        "n.ID_NOTAFISCAL, n.MODELO, n.SERIE, n.NUMERO, n.SITUACAO, n.NFE_CHAVE, rn.ARQUIVO_XML ARQUIVO_XML_NFE, "
        "n.NFE_PROTOCOLO_AUTORIZACAO, n.NFE_DATAHORA_AUTORIZACAO, ";
    // Appended to each of the three parts, since a condition on one part of a union does not reach
    // the others.
    const std::string pessoa =
        " and n.MODELO = :MODELO and (:CODIGO_DESTINATARIO = 0 or n.CODIGO_DESTINATARIO = :CODIGO_DESTINATARIO)";
    // Each event goes to the month of the day the authority registered it,
    // on the state's clock (a letter's record date, written by a server in
    // another zone, can be the next day).
    const std::string sql =
        "select " + colunas +
        "rc.ARQUIVO_XML ARQUIVO_XML_EVENTO, n.NFE_PROTOCOLO_CANCELAMENTO PROTOCOLO_EVENTO, "
        "n.NFE_DATAHORA_CANCELAMENTO DATAHORA_EVENTO, cast(:TP_EVENTO_CANCELAMENTO as char(6)) TP_EVENTO, 1 SEQ_EVENTO "
        "from NOTASFISCAIS n left join REPOSITORIO_XML rn on (rn.ID = n.REPOSITORIO_ID) "
        "left join REPOSITORIO_XML rc on (rc.ID = n.NFE_CANCELAMENTO_XML_ID) "
        "where n.NFE_CANCELAMENTO_XML_ID is not null and cast(n.NFE_DATAHORA_CANCELAMENTO as DM_DATA) between "
        ":DATA_INICIAL and :DATA_FINAL" + pessoa +
        " union all select " + colunas +
        "re.ARQUIVO_XML, n.NFE_PROTOCOLO_EPEC, n.NFE_DATAHORA_EPEC, cast(:TP_EVENTO_EPEC_NFE as char(6)), 1 "
        "from NOTASFISCAIS n left join REPOSITORIO_XML rn on (rn.ID = n.REPOSITORIO_ID) "
        "left join REPOSITORIO_XML re on (re.ID = n.NFE_EPEC_XML_ID) "
        "where n.NFE_EPEC_XML_ID is not null and cast(n.NFE_DATAHORA_EPEC as DM_DATA) between :DATA_INICIAL and "
        ":DATA_FINAL" + pessoa +
        " union all select " + colunas +
        "cast(cast(cc.CC_XML as blob sub_type text character set UTF8) as blob sub_type binary), cc.PROTOCOLO_AUTORIZACAO, cc.DATAHORA_AUTORIZACAO, cast(:TP_EVENTO_CCE as char(6)), cc.NUMERO "
        "from NF_CC cc inner join NOTASFISCAIS n on (n.ID_NOTAFISCAL = cc.ID_NOTAFISCAL) "
        "inner join REPOSITORIO_XML rn on (rn.ID = n.REPOSITORIO_ID) "
        "where coalesce(cast(cc.DATAHORA_AUTORIZACAO as DM_DATA), cc.DATA) between :DATA_INICIAL and :DATA_FINAL and "
        "cc.PROTOCOLO_AUTORIZACAO is not null and "
        "cc.CC_XML is not null" + pessoa + " order by 2, 3, 4";
    // Holds one event, not one note: a note with two correction letters and a cancellation gives
    // three entries, and so three files.
    struct TEvento {
        std::string Chave, Tipo, XMLNota, XMLEvento;
        int Sequencia;
    };
    std::vector<TEvento> eventos;
    // The three event codes go in as parameters and come back as the TP_EVENTO column, which tells
    // the rows of the union apart. Cancellation and EPEC have a fixed sequence of 1, while a
    // letter carries its own number.
    Consultar(sql, true,
              {{"MODELO", Modelo},
               {"TP_EVENTO_CANCELAMENTO", "110111"},
               {"TP_EVENTO_EPEC_NFE", "110140"},
               {"TP_EVENTO_CCE", "110110"}},
              [&eventos](db::TIBSQL& q) {
                  // Fields are read by the names given in the first part of the union, which name
                  // the columns of the whole result. The note's XML can be "" for a cancellation
                  // or an EPEC, as those parts use left joins.
                  eventos.push_back({Trim(TextoDoCampo(q.FieldByName("NFE_CHAVE"))), Trim(TextoDoCampo(q.FieldByName("TP_EVENTO"))),
                                     DocumentoDoCampo(q.FieldByName("ARQUIVO_XML_NFE")),
                                     DocumentoDoCampo(q.FieldByName("ARQUIVO_XML_EVENTO")),
                                     q.FieldByName("SEQ_EVENTO")->AsInteger()});
              });
    if (eventos.empty()) return;
    Iniciar(static_cast<int>(eventos.size()), Status);
    const std::string pasta = CriarPastaDestino(SubPasta);
    for (const TEvento& e : eventos) {
        // Only the event's own XML is required. An event whose note has no XML is still exported,
        // and the printout then receives an empty note.
        if (!ChaveValida(e.Chave) || !SoDigitos(e.Tipo) || e.XMLEvento.empty()) {
            ++FIgnorados;
        } else {
            // Type, key and sequence together keep the events of one note apart. The second
            // correction letter gives "110110", the 44 characters of the key, "02" and the suffix;
            // without the sequence it would overwrite the first.
            const std::string nome = e.Tipo + e.Chave + FormatFloat("00", e.Sequencia) + "-procEventoNFe.xml";
            GravarXML(pasta, nome, e.XMLEvento);
            if (FOpcoes.PDF) {
                // This printout returns the path it wrote, so that path is listed directly and
                // ContarPDF is not used. Both an empty path and a missing file mean that there is
                // no PDF to count.
                const std::string pdf = ImpressaoDANFE().GerarPDFEvento(e.XMLNota, e.XMLEvento, pasta);
                if (!pdf.empty() && FileExists(pdf)) FArquivos.push_back(pdf);
            }
        }
        Avancar(Status);
    }
}

void TExportacaoDFe::ExportarCTeDFe() {
    struct TCTe {
        int Situacao;
        std::string Chave, XML, ProtAut, ProtCanc;
        TDateTime DataHora;
    };
    std::vector<TCTe> ctes;
    // The issue time is cut to its date before the comparison. Otherwise a document issued at
    // 18:00 on the last day would fall after a final date that stands at midnight. The person
    // filter accepts the code in any of five roles, so a CT-e is found for its sender as well as
    // for its recipient.
    Consultar(
        "select c.ID, c.MODELO, c.SERIE, c.NUMERO, c.SITUACAO, c.CTE_CHAVE, c.CTE_XML, c.CTE_PROTOCOLO_AUTORIZACAO, "
        "c.CTE_PROTOCOLO_CANCELAMENTO, c.CTE_DATAHORA_AUTORIZACAO from CONHECIMENTO c where c.MODELO in "
        "(:MODELO_CTE, :MODELO_CTE_OS) and cast(c.EMISSAO as DATE) between :DATA_INICIAL and :DATA_FINAL and "
        "c.SITUACAO in (0, 1, 3) and (:CODIGO_DESTINATARIO = 0 or :CODIGO_DESTINATARIO in (c.CODIGO_DESTINATARIO, "
        "c.CODIGO_EXPEDIDOR, c.CODIGO_REMETENTE, c.CODIGO_RECEBEDOR, c.CODIGO_TOMADOR)) order by MODELO, SERIE, NUMERO",
        true, {{"MODELO_CTE", "57"}, {"MODELO_CTE_OS", "67"}},
        [&ctes](db::TIBSQL& q) {
            // CTE_XML is taken as the text of the field, without the conversion by
            // DocumentoDoCampo used for the XML of notes and events.
            ctes.push_back({q.FieldByName("SITUACAO")->AsInteger(), Trim(TextoDoCampo(q.FieldByName("CTE_CHAVE"))),
                            TextoDoCampo(q.FieldByName("CTE_XML")), TextoDoCampo(q.FieldByName("CTE_PROTOCOLO_AUTORIZACAO")),
                            TextoDoCampo(q.FieldByName("CTE_PROTOCOLO_CANCELAMENTO")),
                            q.FieldByName("CTE_DATAHORA_AUTORIZACAO")->IsNull()
                                ? 0
                                : q.FieldByName("CTE_DATAHORA_AUTORIZACAO")->AsDateTime()});
        },
        true);
    if (ctes.empty()) return;
    Iniciar(static_cast<int>(ctes.size()), "");
    const std::string pasta = CriarPastaDestino("CTe");
    for (const TCTe& c : ctes) {
        if (!ChaveValida(c.Chave) || c.XML.empty()) {
            ++FIgnorados;
        } else {
            const std::string nome = c.Chave + "-cte.xml";
            GravarXML(pasta, nome, c.XML);
            if (FOpcoes.PDF) {
                ImpressaoDACTE().GerarPDF(c.XML, c.Situacao, pasta, c.DataHora, c.ProtCanc, c.ProtAut);
                ContarPDF(pasta, nome);
            }
        }
        Avancar("Exportar CT-e");
    }
}

void TExportacaoDFe::ExportarMDFeDFe() {
    struct TMDFe {
        int Situacao;
        std::string Chave, XML, ProtAut, ProtCanc;
        TDateTime DataHora;
    };
    std::vector<TMDFe> mdfes;
    // No person filter here: the SQL does not name the parameter and ComPessoa is false, so a
    // chosen person does not narrow the manifests. Situation 5 is included as well as the 0, 1 and
    // 3 of the other kinds.
    Consultar(
        "select m.ID, m.MODELO, m.SERIE, m.NUMERO, m.SITUACAO, m.MDFE_CHAVE, m.MDFE_XML, m.MDFE_PROTOCOLO_AUTORIZACAO, "
        "m.MDFE_PROTOCOLO_CANCELAMENTO, m.MDFE_DATAHORA_AUTORIZACAO from MANIFESTO m where m.MODELO = :MODELO and "
        "cast(m.DATAHORA_EMISSAO as DATE) between :DATA_INICIAL and :DATA_FINAL and m.SITUACAO in (0, 1, 3, 5) "
        "order by MODELO, SERIE, NUMERO",
        false, {{"MODELO", "58"}},
        [&mdfes](db::TIBSQL& q) {
            mdfes.push_back({q.FieldByName("SITUACAO")->AsInteger(), Trim(TextoDoCampo(q.FieldByName("MDFE_CHAVE"))),
                             TextoDoCampo(q.FieldByName("MDFE_XML")), TextoDoCampo(q.FieldByName("MDFE_PROTOCOLO_AUTORIZACAO")),
                             TextoDoCampo(q.FieldByName("MDFE_PROTOCOLO_CANCELAMENTO")),
                             q.FieldByName("MDFE_DATAHORA_AUTORIZACAO")->IsNull()
                                 ? 0
                                 : q.FieldByName("MDFE_DATAHORA_AUTORIZACAO")->AsDateTime()});
        },
        true);
    if (mdfes.empty()) return;
    Iniciar(static_cast<int>(mdfes.size()), "");
    const std::string pasta = CriarPastaDestino("MDFe");
    for (const TMDFe& m : mdfes) {
        if (!ChaveValida(m.Chave) || m.XML.empty()) {
            ++FIgnorados;
        } else {
            const std::string nome = m.Chave + "-mdfe.xml";
            GravarXML(pasta, nome, m.XML);
            if (FOpcoes.PDF) {
                // The argument order is particular to this printout: authorization, cancellation,
                // date and then the folder last, where the DACTE takes the folder third.
                ImpressaoDAMDFE().GerarPDF(m.XML, m.Situacao, m.ProtAut, m.ProtCanc, m.DataHora, pasta);
                ContarPDF(pasta, nome);
            }
        }
        Avancar("Exportar MDFe-e");
    }
}

void TExportacaoDFe::ExportarNFSeDFe(const std::string& SubPasta, const std::string& Status) {
    struct TNFSe {
        int Situacao;
        std::string Nome, XML;
    };
    std::vector<TNFSe> notas;
    // The left join keeps notes without a repository row. They arrive with an empty XML and are
    // counted in FIgnorados, so the closing message mentions them.
    Consultar(
        "select n.ID_NOTAFISCAL, n.SERIE, n.NUMERO, n.SITUACAO, r.ARQUIVO_XML from NOTASFISCAIS n "
        "left join REPOSITORIO_XML r on (r.ID = n.REPOSITORIO_ID) where n.MODELO = :MODELO and "
        "coalesce(n.DATASAIDA, n.DATAEMISSAO) between :DATA_INICIAL and :DATA_FINAL and (:CODIGO_DESTINATARIO = 0 "
        "or n.CODIGO_DESTINATARIO = :CODIGO_DESTINATARIO) and n.SITUACAO in (0, 1, 3) order by n.MODELO, n.SERIE, "
        "n.NUMERO",
        true, {{"MODELO", "3E"}}, [&notas](db::TIBSQL& q) {
            // This query reads no access key, so the file is named by number and series, cleaned
            // by NomeSeguro: number "123" and series "A" give "123A-nfse.xml".
            notas.push_back({q.FieldByName("SITUACAO")->AsInteger(),
                             NomeSeguro(Trim(TextoDoCampo(q.FieldByName("NUMERO"))) + Trim(TextoDoCampo(q.FieldByName("SERIE")))),
                             DocumentoDoCampo(q.FieldByName("ARQUIVO_XML"))});
        });
    if (notas.empty()) return;
    Iniciar(static_cast<int>(notas.size()), Status);
    const std::string pasta = CriarPastaDestino(SubPasta);
    for (const TNFSe& n : notas) {
        // A note without stored XML has nothing to hand over.
        if (n.Nome.empty() || n.XML.empty()) {
            ++FIgnorados;
        } else {
            const std::string nome = n.Nome + "-nfse.xml";
            GravarXML(pasta, nome, n.XML);
            if (FOpcoes.PDF) {
                ImpressaoDANFSE().GerarPDF(n.XML, n.Situacao, pasta);
                ContarPDF(pasta, nome);
            }
        }
        Avancar(Status);
    }
}

void TExportacaoDFe::ExportarDFeDestinados(const std::string& SubPasta, const std::string& Status) {
    VerificarDestinadosSemXML();
    struct TDFe {
        int Situacao;
        std::string Chave, XML;
    };
    std::vector<TDFe> dfes;
    // The null test in the SQL does not make the later test for "" redundant: a stored document
    // that cannot be read as XML also arrives empty, and is counted as ignored there.
    Consultar(std::string("select EMPRESA_ID, CHAVE_DFE, SITUACAO_DFE, XML_DFE from DFE_DESTINADOS where "
                          "EMPRESA_ID = 1 and DATA_EMISSAO between :DATA_INICIAL and :DATA_FINAL and SITUACAO_DFE in "
                          "(0, 1, 3) and ") +
                  filtroPessoaCNPJ + " and XML_DFE is not null order by CHAVE_DFE",
              true, {}, [&dfes](db::TIBSQL& q) {
                  dfes.push_back({q.FieldByName("SITUACAO_DFE")->AsInteger(), Trim(TextoDoCampo(q.FieldByName("CHAVE_DFE"))),
                                  DocumentoDoCampo(q.FieldByName("XML_DFE"))});
              });
    if (dfes.empty()) return;
    Iniciar(static_cast<int>(dfes.size()), Status);
    const std::string pasta = CriarPastaDestino(SubPasta);
    for (const TDFe& d : dfes) {
        if (!ChaveValida(d.Chave) || d.XML.empty()) {
            ++FIgnorados;
        } else {
            const std::string nome = d.Chave + "-nfe.xml";
            GravarXML(pasta, nome, d.XML);
            if (FOpcoes.PDF) {
                // The table mixes several kinds of document, so the model taken from the key
                // chooses the printout. A model outside these four, such as 65, still gets its XML
                // but no PDF. The query brings no protocols or authorization time, so the
                // printouts receive empty texts and a date of 0.
                const std::string modelo = ExtrairModeloChave(d.Chave);
                if (modelo == "55") ImpressaoDANFE().GerarPDF(d.XML, d.Situacao, pasta, 0, "", "", "");
                else if (modelo == "57" || modelo == "67") ImpressaoDACTE().GerarPDF(d.XML, d.Situacao, pasta, 0, "", "");
                else if (modelo == "58") ImpressaoDAMDFE().GerarPDF(d.XML, d.Situacao, "", "", 0, pasta);
                ContarPDF(pasta, nome);
            }
        }
        Avancar(Status);
    }
}

std::string TExportacaoDFe::SubstituirMarcadoresEmail(const std::string& Texto) {
    TParametros& p = Parametros();
    std::string r = Texto;
    // Markers match in any letter case, so "%datainicial%" works too. They are replaced one after
    // the other over the whole text, so an inserted value is itself searched for the markers that
    // follow; the company name comes last and is not searched again.
    const std::pair<const char*, std::string> marcadores[] = {
        {"%DataInicial%", FormatDateTime("dd/mm/yyyy", FDataInicial)},
        {"%DataFinal%", FormatDateTime("dd/mm/yyyy", FDataFinal)},
        {"%CNPJ%", p.GetCNPJCPF()},
        {"%CPF%", p.GetCNPJCPF()},
        {"%RazaoSocial%", p.GetRazaoSocial()}};
    for (const auto& [m, v] : marcadores) r = StringReplace(r, m, v, rfReplaceAll | rfIgnoreCase);
    return r;
}

void TExportacaoDFe::EnviarEmailContador(const std::string& Destinatarios) {
    auto [principal, copias] = net::SepararDestinatarios(Destinatarios);
    // All addresses, copies included, are checked before the user is asked to confirm, and one
    // invalid address stops the sending. The lambda returns a vector by value, which the loop
    // keeps alive until it ends.
    for (const std::string& e : [&] {
             std::vector<std::string> todos{principal};
             todos.insert(todos.end(), copias.begin(), copias.end());
             return todos;
         }())
        if (!EmailValido(e)) throw Exception(Format("E-mail '%s' inválido", {e}));
    std::string pergunta = "Destinatários do e-mail:\r\r" + principal;
    for (const std::string& c : copias) pergunta += "\r" + c;
    // Refusing here, or giving no password below, only skips the mail. The method returns normally
    // and Executar still shows its closing message.
    if (!ConfirmarSemProgresso(pergunta + "\r\rConfirma o envio?")) return;

    const int indice = LerConfiguracaoInt("exportar_dados.dfe.conta_email", 0, true);
    TContaEmail* conta = GetContasEmail(indice);
    if (!conta) throw Exception("Conta de e-mail não configurada");
    // A copy, so a password typed by the user serves this sending and is not written into the
    // account. It is asked for only when the account has none, and an empty answer counts as
    // giving up.
    std::string senha = conta->SenhaSMTP;
    if (senha.empty() && (!ui::PasswordQuery("Enviar e-mail", "Senha do SMTP", senha) || senha.empty())) return;

    TParametros& p = Parametros();
    // A header keeps no line break of the setting.
    std::string assunto = SubstituirMarcadoresEmail(p.GetTituloEmailExportarDFe());
    // Done after the markers are replaced, so that a line break in an inserted value, such as the
    // company name, is removed as well.
    std::erase(assunto, '\r');
    std::erase(assunto, '\n');
    const std::string corpo = SubstituirMarcadoresEmail(p.GetCorpoEmailExportarDFe());
    // Plain-text version of the body, made by leaving out everything from "<" to the next ">":
    // "<b>Total</b> 5" becomes "Total 5". A "<" with no ">" after it is kept as a character.
    // Entities such as "&amp;" are not decoded.
    std::string simples;
    for (size_t i = 0; i < corpo.size(); ++i) {
        if (corpo[i] == '<') {
            const size_t f = corpo.find('>', i);
            if (f != std::string::npos) {
                i = f;
                continue;
            }
        }
        simples += corpo[i];
    }

    // The pack holds the clients' documents: it is made in a folder of this
    // user's alone and goes with it once mailed (or at the next run, when
    // this one is killed).
    os::TPrivateTempFolder pasta("contador");
    // The name carries company and period, for example
    // "DFeXML_12345678000195_20240101_20240131.zip".
    const std::string zip = pasta.File(Format("DFeXML_%s_%s_%s.zip", {LetrasEDigitos(p.GetCNPJCPF()),
                                                                      FormatDateTime("yyyymmdd", FDataInicial),
                                                                      FormatDateTime("yyyymmdd", FDataFinal)}));
    {
        // The inner block ends the writer's life before the file is measured and attached, as a
        // zip is complete only once its closing directory is written. Entry names are the paths
        // with FPasta cut off, such as "NFe/" and the file name, so every listed path has to begin
        // with FPasta.
        TZipWriter z(zip);
        for (const std::string& a : FArquivos) z.AddFile(a, a.substr(FPasta.size()));
        z.Close();
    }
    // The limit is applied to the finished zip, before any connection is made.
    ExigirLimiteUpload(FileSize(zip), conta->LimiteUpload);
    TREZoMail mail;
    mail.Host = conta->ServidorSMTP;
    mail.Port = conta->PortaSMTP;
    mail.Username = conta->NomeUsuarioSMTP;
    mail.Password = senha;
    mail.From = conta->Email;
    // The sender's name also goes into a header, so its line breaks are removed like those of the
    // subject.
    mail.FromName = StringReplace(StringReplace(conta->Nome, "\r", "", rfReplaceAll), "\n", "", rfReplaceAll);
    mail.SetSSL = conta->UsarSSL;
    mail.SetTLS = conta->UsarTLS;
    mail.TimeoutMs = conta->Timeout;
    mail.ReadingConfirmation = false;
    for (const std::string& r : net::SepararEnderecos(conta->ReplyTo)) mail.AddReplyTo(r);
    mail.AddAddress(principal);
    for (const std::string& c : copias) mail.AddCC(c);
    mail.SetSubject(assunto);
    mail.SetBody(corpo);
    mail.SetAltBody(simples);
    mail.AddAttachmentFile(zip);
    // The window was hidden before the questions, so it is set up again and shown for the sending.
    // If Send throws, the Hide below is skipped and the destructor removes the window.
    FProgresso->SetCaption("Enviando e-mail. Aguarde...");
    FProgresso->SetMaxValue(1);
    FProgresso->SetProgresso(0);
    FProgresso->Show();
    // Sent here, in the run, so that a failure reaches the user.
    mail.Send();
    FProgresso->Hide();
}

void TExportacaoDFe::Executar() {
    // Has to come first: Iniciar and Avancar use FProgresso without testing it.
    FProgresso = TFProgresso::Inicializar("Exportando...", 100, true);
    if (FOpcoes.NFe) ExportarNotasDFe("55", "NFe", "Exportando NF-e");
    if (FOpcoes.NFCe) ExportarNotasDFe("65", "NFCe", "Exportando NFC-e");
    if (FOpcoes.CTe) {
        ExportarCTeDFe();
        LiberarImpressaoDACTE();
    }
    if (FOpcoes.MDFe) {
        ExportarMDFeDFe();
        LiberarImpressaoDAMDFE();
    }
    if (FOpcoes.NFSe) ExportarNFSeDFe("NFSe", "Exportando NFS-e");
    if (FOpcoes.DFeDestinados) ExportarDFeDestinados("DFeDestinados", "Exportando DF-e destinados");
    // Events are exported only together with their model: choosing events without NF-e or NFC-e
    // exports none.
    if (FOpcoes.Eventos && FOpcoes.NFe) ExportarEventosNFe("55", "EventoNFe", "Exportando eventos de NFe");
    if (FOpcoes.Eventos && FOpcoes.NFCe) ExportarEventosNFe("65", "EventoNFCe", "Exportando eventos de NFCe");
    // Hidden before the dialogs that follow, so that it does not stay over them.
    FProgresso->Hide();
    // With no file written there is nothing to attach, so the mail step is passed over without a
    // question.
    if (FOpcoes.Email && !FArquivos.empty()) {
        std::string destinatarios;
        // The accountant of the company.
        Consultar("select first 1 PE.EMAIL from PESSOAS PE inner join CONTABILISTA CB on (CB.CODIGO = PE.CODIGO) "
                  "where CB.EMPRESA = 1 and cast(:DATA_INICIAL as date) <= cast(:DATA_FINAL as date)",
                  false, {}, [&destinatarios](db::TIBSQL& q) { destinatarios = TextoDoCampo(q.Fields(0)); }, true);
        // The accountant's address is only a suggestion that the user may change, and it is empty
        // when none is registered. Its query compares the two dates just to use the parameters
        // that Consultar always binds. Cancelling leaves at once, before the closing message, and
        // the exported files stay in place.
        if (!ui::InputQuery("Enviar e-mail", "Informe os destinatários dos e-mails separados por ;", destinatarios))
            return;
        EnviarEmailContador(destinatarios);
    }
    // The total counts files, not documents: one note exported with its PDF adds two.
    std::string mensagem = Format("Exportação de documentos fiscais eletrônicos concluída!\r\n\r\n%d arquivos "
                                  "exportados\r\nDestino: %s",
                                  {static_cast<int>(FArquivos.size()), FPasta});
    if (FIgnorados)
        mensagem += Format("\r\n%d documentos sem arquivo XML ou com nome inválido não foram exportados", {FIgnorados});
    ui::MessageDlg(mensagem, ui::mtInformation, ui::mbOK);
}

}  // namespace

void TDMExportar::ExportarDFe(db::TIBDatabase* Database, const std::string& Pasta, TDateTime DataInicial,
                              TDateTime DataFinal, const TOpcoesExportarDFe& Opcoes) {
    // The object lives only for this call, so the lists and counts start empty each time.
    // Exceptions from the run pass through to the caller after its destructor has freed the
    // progress window.
    TExportacaoDFe e(Database, Pasta, DataInicial, DataFinal, Opcoes);
    e.Executar();
}

}  // namespace quarv
