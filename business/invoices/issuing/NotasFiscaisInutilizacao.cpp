// Voiding of NF-e and NFC-e numbers that will never be authorised: the gaps
// of a month, and the voiding of a list of numbers range by range, each
// recorded with its notes in one transaction once the authority voided it.
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "business/invoices/NotaFiscalDados.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/Progresso.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeConfiguracoes.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/REZoNFeWebServices.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "framework/CadastrosBasicos.h"
#include "framework/PaginaTexto.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

// The last (or first) transmitted note of the model and series on one side
// of the month's start; 0 when there is none.
int numeroTransmitido(db::TIBDatabase* bd, const std::string& condicao, const std::string& ordem,
                      const std::string& Modelo, const std::string& Serie, rtl::TDateTime Inicio,
                      rtl::TDateTime Fim = 0) {
    int numero = 0;
    // condicao and ordem are spliced into the statement, so they pick the side and the direction
    // of the search; values go in as parameters. No row leaves numero at 0.
    ConsultarLinhas(
        "select first 1 NUMERO from NOTASFISCAIS where MODELO = :MODELO and SERIE = :SERIE and " + condicao +
            " and REPOSITORIO_ID is not null order by " + ordem,
        [&](db::TIBSQL& q) {
            q.ParamByName("MODELO")->SetAsString(Modelo);
            q.ParamByName("SERIE")->SetAsString(Serie);
            q.ParamByName("INICIO")->SetAsDate(Inicio);
            // A condition that names :FIM needs Fim passed as well. With the default 0 the
            // parameter is not touched, as the other conditions do not have it.
            if (Fim > 0) q.ParamByName("FIM")->SetAsDate(Fim);
        },
        [&](db::TIBSQL& q) { numero = q.Fields(0)->AsInteger(); }, bd);
    return numero;
}

// The voided ranges of the model and series that touch [Inicial, Final].
std::vector<std::pair<int, int>> faixasInutilizadas(db::TIBDatabase* bd, const std::string& Modelo,
                                                    const std::string& Serie, int Inicial, int Final) {
    std::vector<std::pair<int, int>> faixas;
    // Two ranges overlap when each starts no later than the other ends: 97-98 touches 91-99
    // because 97 <= 99 and 98 >= 91. A range that sticks out on either side comes back whole, not
    // clipped.
    ConsultarLinhas(
        "select NUMERO_INICIAL, NUMERO_FINAL from NFE_INUTILIZACAO where MODELO = :MODELO and SERIE = :SERIE "
        "and NUMERO_INICIAL <= :NUMERO_FINAL and NUMERO_FINAL >= :NUMERO_INICIAL",
        [&](db::TIBSQL& q) {
            q.ParamByName("MODELO")->SetAsString(Modelo);
            q.ParamByName("SERIE")->SetAsString(Serie);
            q.ParamByName("NUMERO_INICIAL")->SetAsInteger(Inicial);
            q.ParamByName("NUMERO_FINAL")->SetAsInteger(Final);
        },
        [&](db::TIBSQL& q) { faixas.emplace_back(q.Fields(0)->AsInteger(), q.Fields(1)->AsInteger()); }, bd);
    return faixas;
}

// The titles start at columns 1, 13, 23, 34 and 54, where the row format in InutilizarNumeros
// places its fields. Change the two together.
const char* const ColunasResultado = "Inicial     Final     Retorno    Data/Hora           Protocolo / Mensagem";

}  // namespace

// Examines the numbers from the one after the last note transmitted before the month up to the one
// before the month's last transmitted note. With 90 before December and 100 as December's last,
// that is 91 to 99. Notes and voided ranges are each read with one query, then the numbers are
// judged in memory.
void TDMNotasFiscais::ListarNumerosInutilizar(int Ano, int Mes, TListaInutilizarArray& Lista,
                                              const std::string& Serie, const std::string& Modelo,
                                              db::TIBDatabase* BancoDados) {
    // Cleared before the month is checked, so an invalid month or an early return leaves the
    // caller with an empty list and not the previous result.
    Lista.clear();
    if (Mes < 1 || Mes > 12) throw rtl::Exception("Mês inválido");
    const rtl::TDateTime inicio = rtl::EncodeDate(Ano, Mes, 1);
    // The first day of the next month minus one day gives the last day of this one, whatever its
    // length or the turn of the year.
    const rtl::TDateTime fim = rtl::IncMonth(inicio, 1) - 1;

    // Ordered by date and time before number: this is the note issued last, which need not be the
    // highest number.
    int inicial = numeroTransmitido(BancoDados, "DATAEMISSAO < :INICIO",
                                    "DATAEMISSAO desc, HORAEMISSAO desc, NUMERO desc", Modelo, Serie, inicio);
    if (inicial > 0) {
        // That note's own number is used, so the scan starts at the next one.
        ++inicial;
    } else {
        // Nothing was transmitted before the month, so the lowest number transmitted from its
        // start onwards is the starting point. There is no upper date here, so a note of a later
        // month can bring up the question too. With a first number of 40, yes starts the scan at 1
        // and no at 40, which is transmitted and so never listed.
        inicial = numeroTransmitido(BancoDados, "DATAEMISSAO >= :INICIO", "NUMERO", Modelo, Serie, inicio);
        if (inicial > 1 &&
            Confirmar(rtl::Format("Há numeração anterior de documento fiscal inexistente no QUARV:\r\n\r\nModelo: "
                                  "%s\r\nSérie: %s\r\nNúmeros: %d a %d\r\n\r\nIncluir a numeração na lista a "
                                  "inutilizar?",
                                  {Modelo, Serie, 1, inicial - 1})))
            inicial = 1;
    }
    const int final_ = numeroTransmitido(BancoDados, "DATAEMISSAO >= :INICIO and DATAEMISSAO <= :FIM",
                                         "DATAEMISSAO desc, HORAEMISSAO desc, NUMERO desc", Modelo, Serie, inicio,
                                         fim);
    // This also covers inicial still being 0: when nothing was transmitted from the month's start
    // onwards, nothing was within the month either. Below this line inicial is at least 1.
    if (final_ == 0) return;
    // The month's last transmitted number is used itself, and the numbers above it are not
    // examined.
    const int ultimo = final_ - 1;
    // No gap: with 90 before the month and 91 as its last, inicial is 91 and ultimo 90. Leaving
    // here also keeps the size of the vector below from going negative.
    if (ultimo < inicial) return;

    // The notes of the range: whether each number has a note and whether
    // it was transmitted (0 none, 1 not sent, 2 transmitted).
    std::vector<unsigned char> situacao(static_cast<size_t>(ultimo - inicial + 1), 0);
    ConsultarLinhas(
        "select NUMERO, IIF(REPOSITORIO_ID is null, 0, 1) XML_ARMAZENADO from NOTASFISCAIS where MODELO = :MODELO "
        "and SERIE = :SERIE and NUMERO between :NUMERO_INICIAL and :NUMERO_FINAL",
        [&](db::TIBSQL& q) {
            q.ParamByName("MODELO")->SetAsString(Modelo);
            q.ParamByName("SERIE")->SetAsString(Serie);
            q.ParamByName("NUMERO_INICIAL")->SetAsInteger(inicial);
            q.ParamByName("NUMERO_FINAL")->SetAsInteger(ultimo);
        },
        [&](db::TIBSQL& q) {
            // The BETWEEN of the query keeps this index within the vector. Should a number have
            // several rows, the maximum lets a transmitted one win whatever the order they arrive
            // in.
            unsigned char& s = situacao[static_cast<size_t>(q.Fields(0)->AsInteger() - inicial)];
            s = std::max<unsigned char>(s, q.Fields(1)->AsInteger() == 1 ? 2 : 1);
        },
        BancoDados);
    // Read once for the whole span, so the loop below needs no query per number.
    const auto faixas = faixasInutilizadas(BancoDados, Modelo, Serie, inicial, ultimo);
    auto inutilizada = [&](int n) {
        return std::any_of(faixas.begin(), faixas.end(),
                           [n](const auto& f) { return n >= f.first && n <= f.second; });
    };

    std::unique_ptr<TFProgresso> progresso;
    if (ultimo - inicial > 100)
        progresso.reset(TFProgresso::Inicializar("Verificando numerações a inutilizar", ultimo - inicial, true));
    TListaInutilizarArray lista;
    for (int n = inicial; n <= ultimo; ++n) {
        const unsigned char s = situacao[static_cast<size_t>(n - inicial)];
        // An unsent note does not protect its number: it is listed with its own reason.
        // Transmitted numbers and those inside a voided range are left out.
        if (s != 2 && !inutilizada(n))
            lista.push_back({n, s == 1 ? "Nota Fiscal não enviada" : "Nota Fiscal não gerada ou excluída"});
        if (progresso) progresso->SetProgresso(n - inicial + 1);
    }
    Lista = std::move(lista);
}

// Splits the list into runs of consecutive numbers and handles each by itself: confirm, check for
// use, send, record, add a result line. A failure inside a range is counted and logged, and the
// next range still goes ahead. The list should come in ascending order, since a number that does
// not follow its predecessor by exactly one starts a new range.
void TDMNotasFiscais::InutilizarNumeros(const TListaInutilizarArray& Lista, int Ano, bool Imprimir,
                                        bool VerificarProximo, int& Inutilizadas, int& Falhas,
                                        const std::string& Justificativa, const std::string& Serie,
                                        const std::string& Modelo) {
    Inutilizadas = 0;
    Falhas = 0;
    FLinhasInutilizacao.clear();
    const bool bloquearNFCe =
        LerConfiguracaoBool("notasfiscais.bloquear_inutilizacao_nfce_edicao", false, true, FBancoDados);
    TREZoNFe& comp = *FNFe;
    TConfiguracoesNFe& conf = comp.Configuracoes();
    // Puts Visualizar back when the method is left, by return or by exception, because the
    // component outlives this call.
    struct TRestaurarMensagens {
        TConfiguracoesNFe& c;
        bool antes;
        ~TRestaurarMensagens() { c.WebServices().Visualizar = antes; }
    } restaurar{conf, conf.WebServices().Visualizar};
    conf.WebServices().Visualizar = false;

    // Read on first use and kept for the remaining ranges. With VerificarProximo false it is never
    // read.
    std::optional<int> proximo;
    auto proximoNumero = [&] {
        if (!proximo) {
            TDMNotaFiscal nf(nullptr, FBancoDados);
            proximo = nf.LerConfiguracaoNumero(Modelo, Serie, 1);
        }
        return *proximo;
    };
    TParametros par(FBancoDados);
    const std::string cnpj = rtl::SomenteNumeros(par.GetCNPJCPF());

    for (size_t i = 0; i < Lista.size();) {
        size_t j = i + 1;
        // 5, 6, 7, 9 gives 5-7 and 9-9. A difference of at most 9999 from the first number caps a
        // range at 10,000 numbers, so 1000 to 25999 goes as 1000-10999, 11000-20999 and
        // 21000-25999.
        while (j < Lista.size() && Lista[j].Numero == Lista[j - 1].Numero + 1 &&
               Lista[j].Numero - Lista[i].Numero <= 9999)
            ++j;
        const int inicial = Lista[i].Numero, final_ = Lista[j - 1].Numero;
        const int tamanho = static_cast<int>(j - i);
        // Advanced before any work on the range: the continue after a declined confirmation would
        // otherwise meet the same range again forever.
        i = j;

        // The shop's time stands in the result line of a range that fails. After a voiding, the
        // authority's time of receipt replaces it when there is one.
        rtl::TDateTime momento = AgoraLojaPadrao(FBancoDados);
        // Testing the end of the range is enough, as it is its highest number: 49-50 with 50 next
        // asks. A declined range adds no result line and counts neither as voided nor as failed.
        if (VerificarProximo && final_ >= proximoNumero() &&
            !Confirmar(rtl::Format("ATENÇÃO\r\n\r\nIntervalo de numeração a inutilizar contém número ainda não "
                                   "gerado no QUARV\r\n\r\nNúmero inicial: %d\r\nNúmero final: %d\r\nPróximo "
                                   "número a gerar: %d\r\n\r\nConfirma a inutilização?",
                                   {inicial, final_, proximoNumero()})))
            continue;
        comp.Configuracoes().Geral().SetModeloDF(Modelo == "65" ? moNFCe : moNFe);
        comp.NotasFiscais().Clear();

        std::string retorno, texto, arquivoGuardado;
        try {
            // A note whose document went out counts as used, but for an NFC-e
            // left pending cancellation without authorisation: its number is
            // the one to void once the authority says it does not know it.
            const bool usada = NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
                // Selecting from RDB$DATABASE, which has a single row, always yields one row
                // holding 1 or 0. The second arm of the OR applies to model 65 with the setting
                // on: then any existing note in the range blocks it, even one pending cancellation
                // without a protocol.
                q.SQL().SetText(
                    "select iif(exists(select n.ID_NOTAFISCAL from NOTASFISCAIS n where n.MODELO = :MODELO "
                    "and n.SERIE = :SERIE and n.NUMERO between :NUMERO_INICIAL and :NUMERO_FINAL and "
                    "((n.REPOSITORIO_ID is not null and not (n.SITUACAO = 6 and n.NFE_PROTOCOLO_AUTORIZACAO is "
                    "null)) or (n.MODELO = :MODELO_NFCE and :BLOQUEAR_INUTILIZACAO_NFCE_EDICAO = 1))), 1, 0) "
                    "EXISTE_NF from RDB$DATABASE");
                q.ParamByName("MODELO")->SetAsString(Modelo);
                q.ParamByName("SERIE")->SetAsString(Serie);
                q.ParamByName("NUMERO_INICIAL")->SetAsInteger(inicial);
                q.ParamByName("NUMERO_FINAL")->SetAsInteger(final_);
                q.ParamByName("MODELO_NFCE")->SetAsString("65");
                q.ParamByName("BLOQUEAR_INUTILIZACAO_NFCE_EDICAO")->SetAsInteger(bloquearNFCe ? 1 : 0);
                q.ExecQuery();
                return q.Fields(0)->AsInteger() == 1;
            });
            // Thrown before anything is sent, and caught by the outer handler of this range, so
            // all its numbers count as failed.
            if (usada) throw rtl::Exception("Faixa a inutilizar contém numeração já utilizada no QUARV");

            TNFeInutilizacao& inut = comp.WebServices().Inutilizacao;
            try {
                comp.WebServices().Inutiliza(cnpj, Justificativa, Ano, rtl::StrToInt(Modelo), rtl::StrToInt(Serie),
                                             inicial, final_);
            } catch (const std::exception&) {
                // 563: the authority voided this range before (a retry of one
                // whose recording failed); its answer stands for the voiding.
                if (inut.cStat != 563 || inut.XML_ProcInutNFe.empty()) throw;
            }
            const std::string protocolo = inut.Protocolo;
            const std::string xml = inut.XML_ProcInutNFe;
            if (inut.dhRecbto > 0) momento = inut.dhRecbto;
            try {
                // The range, the state of its notes and the log entry share one transaction, so an
                // exception in any of these steps leaves none of them recorded.
                NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
                    db::TIBTransaction& tr = *q.Transaction();
                    const int id = GenID("GEN_NFE_INUTILIZACAO_ID", 1, FBancoDados);
                    q.SQL().SetText(
                        "insert into NFE_INUTILIZACAO (ID, ANO, MODELO, SERIE, JUSTIFICATIVA, NUMERO_INICIAL, "
                        "NUMERO_FINAL, PROTOCOLO, DATAHORA_INUTILIZACAO, XML) values (:ID, :ANO, :MODELO, :SERIE, "
                        ":JUSTIFICATIVA, :NUMERO_INICIAL, :NUMERO_FINAL, :PROTOCOLO, :DATAHORA, :XML)");
                    q.ParamByName("ID")->SetAsInteger(id);
                    q.ParamByName("ANO")->SetAsInteger(Ano);
                    q.ParamByName("MODELO")->SetAsString(Modelo);
                    q.ParamByName("SERIE")->SetAsString(Serie);
                    q.ParamByName("JUSTIFICATIVA")->SetAsString(Justificativa);
                    q.ParamByName("NUMERO_INICIAL")->SetAsInteger(inicial);
                    q.ParamByName("NUMERO_FINAL")->SetAsInteger(final_);
                    q.ParamByName("PROTOCOLO")->SetAsString(protocolo);
                    q.ParamByName("DATAHORA")->SetAsDateTime(momento);
                    q.ParamByName("XML")->SetAsString(xml);
                    q.ExecQuery();
                    q.Close();
                    // Notes that exist without having been used take state 2 along with the range,
                    // as an unsent 6 does within 5-7. Numbers without a note have nothing to
                    // update.
                    q.SQL().SetText(
                        "update NOTASFISCAIS set SITUACAO = :SITUACAO where MODELO = :MODELO and SERIE = :SERIE "
                        "and NUMERO between :NUMERO_INICIAL and :NUMERO_FINAL");
                    q.ParamByName("SITUACAO")->SetAsInteger(2);
                    q.ParamByName("MODELO")->SetAsString(Modelo);
                    q.ParamByName("SERIE")->SetAsString(Serie);
                    q.ParamByName("NUMERO_INICIAL")->SetAsInteger(inicial);
                    q.ParamByName("NUMERO_FINAL")->SetAsInteger(final_);
                    q.ExecQuery();
                    q.Close();
                    // Called when set, after both statements and inside the transaction, so an
                    // exception from it undoes them.
                    if (AntesDeRegistrarInutilizacao) AntesDeRegistrarInutilizacao();
                    // Given the same transaction, so the log entry stands or falls with the range.
                    GravarLogTabela('I', "NFE_INUTILIZACAO", rtl::Variant(id), {}, &tr);
                });
            } catch (const std::exception& e) {
                // Voided at the authority: its processed document must
                // outlive the failed recording, and a retry (answered 563)
                // records the range.
                std::string arquivo = inut.NomeArquivo;
                // The component's own file is used if it is on disk; otherwise the document is
                // written to the voiding folder, named by the digits of its ID.
                if (arquivo.empty() || !rtl::FileExists(arquivo)) {
                    arquivo = rtl::IncludeTrailingPathDelimiter(comp.Configuracoes().Arquivos().GetPathInu()) +
                              rtl::SomenteNumeros(inut.ID) + "-procInutNFe.xml";
                    rtl::ForceDirectories(rtl::ExtractFileDir(arquivo));
                    rtl::WriteFileBytes(arquivo, xml, true);
                }
                // The numbers are voided at the authority, so they count here, and the exception
                // below makes the outer handler add them to Falhas too. A failed recording of
                // 70-71 gives 2 and 2, so the totals can add up to more than the list.
                Inutilizadas += tamanho;
                arquivoGuardado = arquivo;
                throw rtl::Exception(rtl::Format("Inutilizada na SEFAZ (protocolo %s) mas não gravada no QUARV: %s. "
                                                 "XML salvo em %s",
                                                 {protocolo, std::string(e.what()), arquivo}));
            }
            Inutilizadas += tamanho;
            retorno = "Homologada";
            texto = protocolo;
        } catch (const std::exception& e) {
            const std::string msg = e.what();
            // The log gets the whole message, which the result line may cut.
            quarv::GravarLog(rtl::Format("%s [%d-%s-%s %d-%d] : %s",
                                  {"InutilizarNFes", Ano, Modelo, Serie, inicial, final_, msg}));
            Falhas += tamanho;
            // The text starts at column 54, so 76 characters and three dots end at column 132, the
            // width given to the page below.
            retorno = "Falha";
            // The file of a range voided but not recorded is named whole.
            texto = !arquivoGuardado.empty() ? "Não gravada; XML em " + arquivoGuardado
                    : rtl::Length(msg) > 76  ? rtl::Copy(msg, 1, 76) + "..."
                                             : msg;
        }
        FLinhasInutilizacao.push_back(rtl::Format("%9.9d a %9.9d %-10.10s %-19.19s %s",
                                                  {inicial, final_, retorno,
                                                   rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", momento), texto}));
    }

    // Failures are printed as well, since each has its line in the list.
    if (Imprimir) {
        TPaginaTexto pagina(66, 132, 17, 6);
        MontarRelatorioInutilizacao(pagina, par.GetNome(), DiaLojaPadrao(FBancoDados), Ano, Modelo, Serie, Justificativa,
                                    FLinhasInutilizacao);
        ImprimirPaginaTexto(pagina, "Inutilização de NF-e", true);
    }
}

void TDMNotasFiscais::MontarRelatorioInutilizacao(TPaginaTexto& Pagina, const std::string& Empresa,
                                                  rtl::TDateTime Data, int Ano, const std::string& Modelo,
                                                  const std::string& Serie, const std::string& Justificativa,
                                                  const std::vector<std::string>& Linhas) {
    const int largura = Pagina.Colunas();
    const std::string traco(static_cast<size_t>(largura), '-');
    int numeroPagina = 0, linha = 0;
    // Starts a page and leaves linha on the last row of its heading, so the caller goes on writing
    // from there. The year, model, series and justification appear on the first page alone, which
    // is why its heading takes 8 rows and the later ones 5.
    auto cabecalho = [&] {
        if (numeroPagina > 0) Pagina.NovaPagina();
        ++numeroPagina;
        Pagina.Escrever(1, 1, rtl::PadRight(rtl::Copy(Empresa, 1, 50), 50));
        Pagina.Escrever(1, 51, Centralizar("INUTILIZAÇÃO DE NF-e", 32));
        // "Pág. 001" has eight characters: on a 132-column page it runs from column 124 to 131.
        Pagina.Escrever(1, largura - 8, rtl::Format("Pág. %3.3d", {numeroPagina}));
        Pagina.Escrever(2, 1, Centralizar("DATA: " + rtl::FormatDateTime("dd/mm/yyyy", Data), largura));
        Pagina.Escrever(3, 1, traco);
        if (numeroPagina == 1) {
            Pagina.Escrever(4, 1, "Ano  Modelo Série Justificativa");
            // A model or series that is not a number prints as 0 and does not stop the report; the
            // justification is cut at 100 characters.
            Pagina.Escrever(5, 1, rtl::Format("%4.4d %-6d %1.1d     %-100.100s",
                                              {Ano, rtl::StrToIntDef(Modelo, 0), rtl::StrToIntDef(Serie, 0),
                                               Justificativa}));
            Pagina.Escrever(6, 1, traco);
            Pagina.Escrever(7, 1, ColunasResultado);
            Pagina.Escrever(8, 1, traco);
            linha = 8;
        } else {
            Pagina.Escrever(4, 1, ColunasResultado);
            Pagina.Escrever(5, 1, traco);
            linha = 5;
        }
    };
    // Called before the loop, so a report without result lines still has its heading.
    cabecalho();
    for (const std::string& l : Linhas) {
        // linha is the last row written, so the bottom row is still used. With 66 rows the first
        // page holds 58 result lines and each later one 61.
        if (linha + 1 > Pagina.Linhas()) cabecalho();
        Pagina.Escrever(++linha, 1, l);
    }
}

}  // namespace quarv
