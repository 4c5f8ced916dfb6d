/*
 * Checks the boleto web service clients by driving them against a fake bank that records each
 * request and answers in the bank's own form. The first tests take the pieces alone: result model,
 * front with its pauses, log and table of clients, then the value readers, the unpacking of
 * answers and the JWT signer. The ClienteWS fixture then carries the per-bank tests, in which a
 * title is built, sent through the component for one operation, and compared with the recorded
 * requests, the result left on the title and the log. Table-wide tests walk the readers the front
 * can choose, feeding them truncated, empty, incomplete and unreadable answers. The last one
 * reuses the bank fixtures outside their own tests, so a change to a fixture's SetUp reaches it
 * too.
 */
#include "payments/boleto/webservices/REZoBoletoWS.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>

#include "payments/boleto/banks/BancoTeste.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "payments/boleto/webservices/LeituraJSON.h"
#include "payments/boleto/webservices/REZoBoletoWBancoBrasilAPI.h"
#include "payments/boleto/webservices/REZoBoletoWSicoobV3.h"
#include "payments/boleto/webservices/REZoBoletoWBradesco.h"
#include "payments/boleto/webservices/REZoBoletoWCredisis.h"
#include "payments/boleto/webservices/REZoBoletoWBancoBrasilSOAP.h"
#include "payments/boleto/webservices/REZoBoletoWCaixa.h"
#include "payments/boleto/webservices/REZoBoletoWCora.h"
#include "payments/boleto/webservices/REZoBoletoWInterAPI.h"
#include "payments/boleto/webservices/REZoBoletoWItauAPI.h"
#include "payments/boleto/webservices/REZoBoletoWKobana.h"
#include "payments/boleto/webservices/REZoBoletoWSantanderAPI.h"
#include "payments/boleto/webservices/testing/BancoFalso.h"
#include "payments/boleto/ImpressaoBoletoData.h"
#include "platform/report/Render.h"
#include "platform/json/Json.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Compress.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TempFolderTest.h"
#include "platform/rtl/testing/Amostras.h"

using namespace quarv;
using namespace quarv::boleto;
using net::teste::TRespostaTeste;

namespace {

// Shared by the fixture, which saves the requests of a send, and by the tests that build a body
// without sending it, so both kinds of sample land in the same area.
constexpr const char* kAmostrasBB = "boleto/ws/bancobrasil";

// A file that was never written reads as empty text instead of raising. The log tests lean on
// this: with the level at none and no handler there may be no file at all, and a search in the
// empty text then simply finds nothing.
std::string lerArquivo(const std::string& p) { return rtl::FileExists(p) ? rtl::ReadFileBytes(p) : std::string(); }

// CRC16-CCITT (initial FFFF) of a BR Code up to its CRC field's value.
std::string crcBRCode(std::string_view texto) {
    // The bytes go in from the top of a 16-bit register with polynomial 1021 and no reflection,
    // and nothing is inverted at the end. The usual check text "123456789" gives 29B1 with these
    // settings, which is a quick way to verify a change here.
    unsigned crc = 0xFFFF;
    for (unsigned char c : texto) {
        crc ^= static_cast<unsigned>(c) << 8;
        for (int i = 0; i < 8; ++i) crc = (crc & 0x8000) ? ((crc << 1) ^ 0x1021) : (crc << 1);
        // The register is a plain unsigned, wider than 16 bits, so the eight shifts leave bits
        // above the sixteenth. They are cut after each byte; left in place they would end up in
        // the printed value, which must be exactly four digits.
        crc &= 0xFFFF;
    }
    // Four upper-case digits with leading zeros: a CRC of 00A3 prints as "00A3", not "A3". The
    // callers compare this with the last four characters of the PIX text, so a shorter form would
    // fail on any CRC that starts with zero.
    char b[8];
    std::snprintf(b, sizeof b, "%04X", crc);
    return b;
}

// Makes an answer for the fake bank to give instead of its own, through Proxima. Several can be
// queued, one for each coming request, which is how the tests of a refused token prepare two
// refusals in a row.
TRespostaTeste respostaJSON(int status, std::string corpo) {
    TRespostaTeste r;
    r.Status = status;
    r.Corpo = std::move(corpo);
    r.ContentType = "application/json";
    return r;
}

// ---- Result model ----------------------------------------------------------------------

TEST(ResultadoWS, NovoVazioEAssignAcrescentaRejeicoes) {
    // A new result must start blank, since a reader fills only what its answer carries and the
    // callers take an empty list of rejections for success. A zero date and a zero status are the
    // marks of nothing read.
    TREZoBoletoRetornoWS r;
    EXPECT_EQ(r.HTTPResultCode, 0);
    EXPECT_TRUE(r.ListaRejeicao.empty());
    EXPECT_FALSE(r.IndicadorContinuidade);
    EXPECT_EQ(r.DadosRet.TituloRet.DataBaixa, 0);
    r.Header.SetAgencia("1234");
    // Setting an empty agency keeps the one already held, so after "1234" and then "" the header
    // still says "1234". The copy further down keeps the account "999" in the same way, its origin
    // having none.
    r.Header.SetAgencia("");
    EXPECT_EQ(r.Header.Agencia(), "1234");

    TREZoBoletoRetornoWS origem;
    // Each rejection is made inside the origin's list and filled through the returned reference,
    // with the same text in its six fields, so a field lost or swapped by Assign would show as a
    // wrong text in the destination.
    for (const char* c : {"A1", "B2"}) {
        TREZoBoletoRejeicao& j = origem.CriarRejeicaoLista();
        j.Campo = j.Mensagem = j.Valor = j.Codigo = j.Versao = j.Ocorrencia = c;
    }
    origem.DadosRet.TituloRet.Mensagem.Add("linha 1");
    origem.HTTPResultCode = 201;
    TREZoBoletoRetornoWS destino;
    // The destination starts with one rejection of its own. Assign adds the origin's two behind
    // it: position 0 stays "própria", 1 is "A1" and 2 is "B2", three in all. The status, by
    // contrast, is replaced and becomes 201.
    destino.CriarRejeicaoLista().Codigo = "própria";
    destino.Header.SetConta("999");
    destino.Assign(origem);
    ASSERT_EQ(destino.ListaRejeicao.size(), 3u);
    EXPECT_EQ(destino.ListaRejeicao[0].Codigo, "própria");
    EXPECT_EQ(destino.ListaRejeicao[2].Ocorrencia, "B2");
    EXPECT_EQ(destino.ListaRejeicao[2].Campo, "B2");
    EXPECT_EQ(destino.Header.Conta(), "999");
    EXPECT_EQ(destino.HTTPResultCode, 201);
    // Adding a line to the origin after the copy must not reach the destination, which still
    // counts one message. This catches a list that is shared between two results instead of
    // copied.
    origem.DadosRet.TituloRet.Mensagem.Add("linha 2");
    EXPECT_EQ(destino.DadosRet.TituloRet.Mensagem.Count(), 1);
}

// ---- Front: dispatch, pauses, log -------------------------------------------------------------

TEST(FrenteWS, VersaoDasConfiguracoes) {
    // Zero is the reading of any text outside the accepted forms. "02" is taken as 2, yet "V02"
    // and "2.0" give 0, and so does "4". The table of clients depends on this split: the same bank
    // gets its second API for "02" and its older service for "V02".
    const struct {
        const char* texto;
        int versao;
    } casos[] = {{"V2", 2}, {"v2", 2}, {"2", 2}, {"02", 2}, {"V02", 0}, {"2.0", 0}, {"", 0},
                 {"V3", 3}, {"3", 3},  {"1", 1}, {"V1", 1}, {"4", 0},   {"x", 0}};
    for (const auto& c : casos) EXPECT_EQ(VersaoWS(c.texto), c.versao) << c.texto;
}

// A client that answers every title at once, counting what it is asked.
class TClienteContador : public TBoletoWSClass {
public:
    using TBoletoWSClass::TBoletoWSClass;
    // A fixed body and an answer wrapped in spaces make the path of both visible: the reader below
    // joins them, and the test expects "corpo|ok", so the answer must have been trimmed between
    // the client and the reader.
    std::string GerarRemessa() override { return "corpo"; }
    bool Enviar() override {
        RetornoWS = "  ok  ";
        return true;
    }
};
class TLeitorContador : public TRetornoEnvioClass {
public:
    using TRetornoEnvioClass::TRetornoEnvioClass;
    // Writes into the title at the given position what was sent and what came back. The index is
    // the title's place in the component's list, so a reading done for the wrong title, or before
    // the answer is handed over, shows in the text.
    bool RetornoEnvio(int indice) override {
        REZoBoleto->ListadeBoletos[static_cast<size_t>(indice)]->RetornoWeb().DadosEnviados = DadosEnviados + "|" + RetWS;
        return true;
    }
};

class Frente : public rtl::test::TempFolderTest {
protected:
    // The base's SetUp comes first, as Path names files inside its temporary folder. The log path
    // is a folder within a folder that does not exist yet, so a test that finds its log there also
    // shows that the folder was made.
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBancoCora);
        teste::PreencherBeneficiario(b.Cedente, "1234", "5", "98765", "0");
        b.Configuracoes.Arquivos.PathGravarRegistro = Path("log/novo");
        b.Configuracoes.Arquivos.LogNivel = logParanoico;
    }
    TREZoBoleto b;
};

TEST_F(Frente, PausaDepoisDeCadaLoteDeTitulos) {
    // A bank without a client of its own lends its place in the table.
    b.Banco.SetTipoCobranca(cobBancoAilos);
    // The registration is global to the program and not part of this component, so it outlives the
    // test unless undone. The function receives the version already turned into a number, 0 for an
    // empty setting.
    RegistrarClientesWS(cobBancoAilos, [](TBoletoWS& f, int versao) {
        TParClientesWS p;
        p.Requisicao = std::make_unique<TClienteContador>(&f);
        // Two requests to a batch when no version is set, and zero, meaning no batches and so no
        // pause, for any other version. The second half of the test turns on this line alone.
        p.Requisicao->LoteRequisicoes = versao == 0 ? 2 : 0;
        p.Requisicao->IntervaloLote = 1000;
        p.Retorno = std::make_unique<TLeitorContador>(f.REZoBoleto);
        return p;
    });
    // Five titles in batches of two: the pauses fall after the second and the fourth, and the
    // fifth ends the send with none after it. Hence the two entries expected below, not three.
    for (int i = 0; i < 5; ++i) teste::TituloComSacado(b, "1", std::to_string(i + 1), "10,00");
    TBoletoWS front(b);
    std::vector<std::string> eventos;
    // Replaces the wait by a note of its length, so the test checks the pauses without sleeping
    // through two seconds of them.
    front.Pausar = [&](int ms) { eventos.push_back("pausa " + std::to_string(ms)); };
    // Each title's answer is read before the pause that follows it.
    for (auto& t : b.ListadeBoletos) t->RetornoWeb().DadosEnviados.clear();
    EXPECT_TRUE(front.Enviar());
    EXPECT_EQ(eventos, (std::vector<std::string>{"pausa 1000", "pausa 1000"}));
    // The last title stands after the second pause and still has its own answer, so the batches
    // neither skip nor repeat a reading.
    EXPECT_EQ(b.ListadeBoletos[4]->RetornoWeb().DadosEnviados, "corpo|ok");
    // Version 1 asks for no pause.
    b.Configuracoes.WebService.VersaoDF = "V1";
    // The version changes before this front is made. "V1" reads as 1, the function above then
    // answers with a batch of zero, and the same five titles go through with no pause noted.
    TBoletoWS outra(b);
    eventos.clear();
    outra.Pausar = [&](int) { eventos.push_back("pausa"); };
    outra.Enviar();
    EXPECT_TRUE(eventos.empty());
    // Takes the borrowed entry out again. Without this the next tests would find the counting
    // client for this bank, and the one that expects an unimplemented client would see a
    // successful send instead.
    RegistrarClientesWS(cobBancoAilos, nullptr);
}

TEST_F(Frente, TipoSemClienteNaoImplementado) {
    // Registers the real clients first, so that the lack of one for this collection type is a
    // property of the table and not of an empty registry.
    RegistrarServicosWebBoleto();
    teste::TituloComSacado(b, "1", "1", "10,00");
    b.Banco.SetTipoCobranca(cobBancoAilos);
    try {
        b.Enviar();
        FAIL();
    } catch (const EREZoBoleto& e) {
        // The class name runs straight into the message with no space between them, and the
        // component puts "Erro: " in front. The log line below has the same text without that
        // prefix, so the two must be compared apart.
        EXPECT_EQ(e.Message(), "Erro: TBoletoWSClassMetodo Gerar Remessa nao Implementado ");
    }
    const std::string log = lerArquivo(Path("log/novo/ArqBoletoWS.log"));
    EXPECT_NE(log.find(" - Falha Envio: TBoletoWSClassMetodo Gerar Remessa nao Implementado "), std::string::npos) << log;
    EXPECT_EQ(b.Configuracoes.Arquivos.NomeArquivoLog, "ArqBoletoWS.log");
    // An empty list with another operation than the list query is refused by the engine.
    b.ListadeBoletos.clear();
    // With no titles left the operation still is not the list query, so the send raises instead of
    // returning as if there had been nothing to do.
    EXPECT_THROW(b.Enviar(), EREZoBoleto);
}

TEST_F(Frente, NiveisDoLogEMascaraDeCredenciais) {
    // The secret is also configured on the beneficiary, so that the masking can be checked for a
    // value known from the settings and not only for the ones recognised by the name in front of
    // them.
    b.Cedente.CedenteWS.ClientSecret = "segredo-do-cliente";
    struct Caso {
        TNivelLog nivel;
        bool tratar;
        // Whether the file is to hold the line of level 1 and the line of level 4. With the level
        // at none and a handler that sets its flag, both are written; with the flag left off, the
        // level alone decides.
        bool nivel1, nivel4;
    } casos[] = {{logNenhum, false, false, false},
                 {logSimples, false, true, false},
                 {logParanoico, false, true, true},
                 {logNenhum, true, true, true}};
    int n = 0;
    for (const Caso& c : casos) {
        b.Configuracoes.Arquivos.LogNivel = c.nivel;
        b.Configuracoes.Arquivos.PathGravarRegistro = Path("niveis");
        // A file for each case, so that the lines of one level cannot be found in the log of the
        // next.
        b.Configuracoes.Arquivos.NomeArquivoLog = "caso" + std::to_string(++n) + ".log";
        std::vector<std::string> vistas;
        // The handler is given the text already masked, and before the level is considered: it
        // sees two lines in each of the four cases, even where the file gets none. What it leaves
        // in the flag then decides whether the level is passed over.
        b.Configuracoes.Arquivos.OnGravarLog = [&](const std::string& l, bool& tratado) {
            vistas.push_back(l);
            tratado = c.tratar;
        };
        rtl::ForceDirectories(Path("niveis"));
        TBoletoWS front(b);
        front.GravarLog("linha um", 1);
        // Three secrets in one entry, each recognised differently: a bearer token after its header
        // name, two values by their form keys, and the configured client secret standing alone in
        // the text. The expected line below shows the four places masked and the rest kept.
        front.GravarLog("Authorization: Bearer abc.def\r\nbody client_secret=xyz&password=p1 segredo-do-cliente", 4);
        front.GravarLog("nada", 0);
        const std::string log = lerArquivo(front.ArquivoLog());
        EXPECT_EQ(log.find("linha um") != std::string::npos, c.nivel1) << n;
        EXPECT_EQ(log.find("Authorization") != std::string::npos, c.nivel4) << n;
        EXPECT_EQ(log.find("nada"), std::string::npos);
        // The third entry has level 0 and goes nowhere: it is in neither the handler's list nor
        // the file, so the count is two and not three.
        ASSERT_EQ(vistas.size(), 2u);
        EXPECT_EQ(vistas[1], "Authorization: Bearer ********\r\nbody client_secret=********&password=******** ********");
        // With the level at none and the flag off nothing was written, and the checks of the
        // file's mode and layout have nothing to look at.
        if (!log.empty()) {
            struct stat st{};
            ASSERT_EQ(::stat(front.ArquivoLog().c_str(), &st), 0);
            // Readable and writable by the owner alone, since the most detailed level stores whole
            // requests and answers with the payer's data in them.
            EXPECT_EQ(st.st_mode & 0777, 0600u);
            // "dd/mm/yy hh:nn:ss:zzz -03:00 - text"
            EXPECT_EQ(log[2], '/');
            // The positions follow from the layout: "dd/mm/yy hh:nn:ss:zzz" takes 21 characters,
            // so position 21 is the space before the offset. "-03:00" fills 22 to 27 and the
            // separator starts at 28.
            EXPECT_EQ(log.substr(21, 1), " ");
            EXPECT_EQ(log.substr(28, 3), " - ");
        }
    }
}

TEST_F(Frente, TabelaDeClientesPorCobrancaEVersao) {
    // The rows pair the settings with the class names the front must choose. Version texts go
    // through the same reading as above, so "1.2" counts as no version and leads to the older
    // service. The integrator wins over the bank: with it set, two different banks both give the
    // same client.
    RegistrarServicosWebBoleto();
    const struct {
        TREZoTipoCobranca tipo;
        const char* versao;
        TREZoIntegradoraBoleto integradora;
        const char* requisicao;
        const char* retorno;
    } casos[] = {
        {cobBancoDoBrasilAPI, "V3", tibNenhum, "TBoletoW_BancoBrasil_API", "TRetornoEnvio_BancoBrasil_API"},
        {cobBancoob, "V3", tibNenhum, "TBoletoW_Sicoob_V3", "TRetornoEnvio_Sicoob_V3"},
        {cobBancoSicoob, "3", tibNenhum, "TBoletoW_Sicoob_V3", "TRetornoEnvio_Sicoob_V3"},
        {cobBancoob, "V2", tibNenhum, "TBoletoW_Sicoob", "TRetornoEnvio_Sicoob"},
        {cobBancoSicoob, "", tibNenhum, "TBoletoW_Sicoob", "TRetornoEnvio_Sicoob"},
        {cobSicred, "v2", tibNenhum, "TBoletoW_Sicredi_APIV2", "TRetornoEnvio_Sicredi_APIV2"},
        {cobSicred, "02", tibNenhum, "TBoletoW_Sicredi_APIV2", "TRetornoEnvio_Sicredi_APIV2"},
        {cobSicred, "V02", tibNenhum, "TBoletoW_Sicredi_APIECOMM", "TRetornoEnvio_Sicredi_APIECOMM"},
        {cobSicred, "2.0", tibNenhum, "TBoletoW_Sicredi_APIECOMM", "TRetornoEnvio_Sicredi_APIECOMM"},
        {cobBradesco, "", tibNenhum, "TBoletoW_Bradesco", "TRetornoEnvio_Bradesco"},
        {cobCrediSIS, "", tibNenhum, "TBoletoW_Credisis", "TRetornoEnvio_Credisis"},
        {cobItau, "V2", tibNenhum, "TBoletoW_Itau_API", "TRetornoEnvio_Itau_API"},
        {cobItau, "2", tibNenhum, "TBoletoW_Itau_API", "TRetornoEnvio_Itau_API"},
        {cobItau, "1", tibNenhum, "TBoletoW_Itau", "TRetornoEnvio_Itau"},
        {cobItau, "", tibNenhum, "TBoletoW_Itau", "TRetornoEnvio_Itau"},
        {cobCaixaEconomica, "", tibNenhum, "TBoletoW_Caixa", "TRetornoEnvio_Caixa"},
        {cobBancoInter, "V2", tibNenhum, "TBoletoW_Inter_API", "TRetornoEnvio_Inter_API"},
        {cobSantander, "V1", tibNenhum, "TBoletoW_Santander_API", "TRetornoEnvio_Santander_API"},
        {cobSantander, "1", tibNenhum, "TBoletoW_Santander_API", "TRetornoEnvio_Santander_API"},
        {cobSantander, "V2", tibNenhum, "TBoletoW_Santander", "TRetornoEnvio_Santander"},
        {cobSantander, "", tibNenhum, "TBoletoW_Santander", "TRetornoEnvio_Santander"},
        {cobSantander, "1.2", tibNenhum, "TBoletoW_Santander", "TRetornoEnvio_Santander"},
        {cobItau, "V2", tibKobana, "TBoletoW_Kobana", "TRetornoEnvio_Kobana"},
        {cobBancoDoBrasilWS, "", tibNenhum, "TBoletoW_BancoBrasil", "TRetornoEnvio_BancoBrasil"},
        {cobBancoCora, "", tibNenhum, "TBoletoW_Cora", "TRetornoEnvio_Cora"},
        {cobBancoCresol, "", tibNenhum, "TBoletoW_Cresol", "TRetornoEnvio_Cresol"},
        {cobBancoSafra, "", tibNenhum, "TBoletoW_Safra", "TRetornoEnvio_Safra"},
        {cobBancoC6, "", tibNenhum, "TBoletoW_C6", "TRetornoEnvio_C6"},
        {cobBanrisul, "", tibNenhum, "TBoletoW_Banrisul", "TRetornoEnvio_Banrisul"},
        {cobPenseBankAPI, "", tibNenhum, "TBoletoW_PenseBank_API", "TRetornoEnvio_PenseBank_API"},
        {cobBancoAilos, "", tibNenhum, "TBoletoWSClass", "TRetornoEnvioClass"},
        {cobBancoDoBrasilAPI, "", tibKobana, "TBoletoW_Kobana", "TRetornoEnvio_Kobana"},
    };
    for (const auto& c : casos) {
        // The version and the integrator are written to the component before the front is made,
        // and a new front is made for each row, so no choice is carried over from the row before.
        b.Configuracoes.WebService.VersaoDF = c.versao;
        b.Cedente.IntegradoraBoleto = c.integradora;
        TBoletoWS front(b);
        front.DefinirClasseWS(c.tipo);
        // Request class and answer class are checked as a pair. A client matched with another
        // bank's reader would send well and then misread the answer.
        EXPECT_EQ(front.BancoWS->NomeClasse(), c.requisicao) << c.tipo << " " << c.versao;
        EXPECT_EQ(front.RetornoBancoWS->NomeClasse(), c.retorno) << c.tipo << " " << c.versao;
    }
    b.Cedente.IntegradoraBoleto = tibNenhum;
}

// The reader classes of the front's table, each with the settings that
// choose it (the first that does): every collection type, version and
// integrator.
struct TLeitorDaFrente {
    TREZoTipoCobranca Tipo;
    std::string Versao;
    TREZoIntegradoraBoleto Integradora;
    // The front of these settings, its reader made.
    std::unique_ptr<TBoletoWS> Frente(TREZoBoleto& b) const {
        // Writes the version and the integrator into the component and leaves them there. A caller
        // that needs the former settings must put them back itself, as LeitoresDaFrente does.
        b.Configuracoes.WebService.VersaoDF = Versao;
        b.Cedente.IntegradoraBoleto = Integradora;
        // The caller owns the front, and the front owns its client and its reader. A reference to
        // the reader is therefore good only while the returned pointer is kept, which is why the
        // tests hold the front in a variable of its own.
        auto f = std::make_unique<TBoletoWS>(b);
        f->DefinirClasseWS(Tipo);
        return f;
    }
};
// The reader's reading of this answer: the refusal it raised, or empty.
std::string LerRespostaWS(TREZoBoleto& b, TRetornoEnvioClass& leitor, int status, const std::string& texto) {
    // Both places a reading may write to are emptied first: the list of results and the first
    // title's result. The latter is assigned over and not replaced, so a reference a test took to
    // it before stays valid and shows the new reading.
    b.ListaRetornoWeb.clear();
    if (!b.ListadeBoletos.empty()) b.ListadeBoletos.front()->RetornoWeb() = TREZoBoletoRetornoWS();
    leitor.HTTPResultCode = status;
    leitor.SetRetWS(texto);
    try {
        // Index 0 is the one title the callers set up. Only the web service exception is turned
        // into text; any other kind passes through and fails the test, so a parser error that
        // escapes its wrapping is noticed.
        leitor.LerResposta(0);
    } catch (const EREZoBoletoWSException& e) {
        return std::string(e.what());
    }
    return std::string();
}

std::map<std::string, TLeitorDaFrente> LeitoresDaFrente(TREZoBoleto& b) {
    // Without the registration the table would give the base classes for each type, and the map
    // would come back empty.
    RegistrarServicosWebBoleto();
    std::map<std::string, TLeitorDaFrente> leitores;
    const std::string versaoAntes = b.Configuracoes.WebService.VersaoDF;
    const TREZoIntegradoraBoleto integradoraAntes = b.Cedente.IntegradoraBoleto;
    // Walks collection types by four version texts by two integrators. Since the map keeps the
    // first entry for a name, a reader reached in several ways is stored with the earliest
    // settings that lead to it, the empty version being tried first.
    for (int tipo = 0; tipo < QuantidadeTiposCobranca; ++tipo)
        for (const char* versao : {"", "V1", "V2", "V3"})
            for (const TREZoIntegradoraBoleto integradora : {tibNenhum, tibKobana}) {
                const TLeitorDaFrente l{static_cast<TREZoTipoCobranca>(tipo), versao, integradora};
                const auto front = l.Frente(b);
                // A type with no client gives the base reader, which reads nothing. Leaving it out
                // keeps the tests that walk the map to classes with a reading of their own.
                if (front->RetornoBancoWS && front->RetornoBancoWS->NomeClasse() != "TRetornoEnvioClass")
                    leitores.emplace(front->RetornoBancoWS->NomeClasse(), l);
            }
    // Making the fronts has overwritten these two settings many times over; the component goes
    // back to the caller as it came.
    b.Configuracoes.WebService.VersaoDF = versaoAntes;
    b.Cedente.IntegradoraBoleto = integradoraAntes;
    return leitores;
}

// An answer of success that does not read is no success, for every reader
// of the table (each collection type, version and integrator): it raises,
// naming the status and the failure; an error status still tells its own.
TEST_F(Frente, UmaRespostaDeSucessoQueNaoSeLeEhRecusada) {
    const auto leitores = LeitoresDaFrente(b);
    for (const auto& [nome, configuracao] : leitores) {
        const auto front = configuracao.Frente(b);
        TRetornoEnvioClass& leitor = *front->RetornoBancoWS;
        // Five operations for each reader. The refusal is expected of the common path that parses
        // the answer, so it must not depend on which operation was asked.
        for (const TOperacao op : {tpInclui, tpAltera, tpBaixa, tpConsultaDetalhe, tpConsulta}) {
            SCOPED_TRACE(nome + " " + TipoOperacaoToStr(op));
            b.Configuracoes.WebService.Operacao = op;
            b.ListadeBoletos.clear();
            b.ListaRetornoWeb.clear();
            // The list query has no title: its results go to the component's list. The other
            // operations write to a title, which must exist at position 0 before the reading.
            if (op != tpConsulta) teste::TituloComSacado(b, "1", "1", "10,00");
            for (const int status : {200, 201, 400}) {
                leitor.HTTPResultCode = status;
                // Starts like JSON and breaks off in something that is neither JSON nor XML, so it
                // fails to parse whichever form the reader expects.
                leitor.SetRetWS("{\"valor\": 10.0, <truncado");
                std::string erro;
                try {
                    leitor.LerResposta(0);
                } catch (const EREZoBoletoWSException& e) {
                    erro = e.what();
                }
                // The reader says it has no such operation whatever the status, so the remaining
                // statuses of this operation have nothing to tell, and the loop goes on to the
                // next operation.
                if (erro.find("nao Implementado") != std::string::npos) break;   // an operation it has not
                if (status == 400) EXPECT_EQ(erro, "");
                else EXPECT_EQ(erro.rfind("Resposta do banco não pôde ser lida (HTTP " + std::to_string(status) + "): ", 0),
                               0u)
                    << erro;
            }
        }
    }
    b.Cedente.IntegradoraBoleto = tibNenhum;
    // A floor on the number of readers walked. If the registration broke and the map came back
    // almost empty, the loops above would pass without checking anything.
    EXPECT_GE(leitores.size(), 20u);
}

// Every reader of the table on the answers of success a bank may send: a
// byte-order mark in front changes nothing; an empty answer (a 204) to a
// registration or a title's query is refused as such, or taken as the
// bank's refusal, never as a title with nothing in it, and to a write-off is
// taken; an answer of JSON without the value the operation's answer
// requires is refused naming it, and so is one whose value is of another
// type (an object for a text, a text for a group).
TEST_F(Frente, RespostasDeSucessoComBOMVaziasOuSemOValorExigido) {
    const auto leitores = LeitoresDaFrente(b);
    // Puts the three outcomes into one text: the refusal raised, "rejeitado" when the reading left
    // a rejection on the title, or empty when the answer was taken. The comparisons below then
    // need to look at one value only.
    const auto ler = [&](TRetornoEnvioClass& leitor, int status, const std::string& texto) {
        if (std::string erro = LerRespostaWS(b, leitor, status, texto); !erro.empty()) return erro;
        const bool rejeitado = !b.ListadeBoletos.empty() && !b.ListadeBoletos.front()->RetornoWeb().ListaRejeicao.empty();
        return rejeitado ? std::string("rejeitado") : std::string();
    };
    int json = 0;
    for (const auto& [nome, configuracao] : leitores) {
        const auto front = configuracao.Frente(b);
        TRetornoEnvioClass& leitor = *front->RetornoBancoWS;
        for (const TOperacao op : {tpInclui, tpConsultaDetalhe, tpBaixa}) {
            SCOPED_TRACE(nome + " " + TipoOperacaoToStr(op));
            b.Configuracoes.WebService.Operacao = op;
            b.ListadeBoletos.clear();
            teste::TituloComSacado(b, "1", "1", "10,00");
            // An answer of 204 with no body, the usual way for a service to say done with nothing
            // to show. For a write-off that is enough; a registration or a query promised data,
            // and silence must not pass for a title without values.
            const std::string vazio = ler(leitor, 204, "");
            if (vazio.find("nao Implementado") != std::string::npos) continue;   // an operation it has not
            if (op == tpBaixa) {
                EXPECT_EQ(vazio, "");
                continue;
            }
            EXPECT_TRUE(vazio == "rejeitado" ||
                        vazio.find("(HTTP 204): sem conteúdo, e a operação " + TipoOperacaoToStr(op)) != std::string::npos)
                << vazio;
            // The clients that send XML have their own test with whole SOAP answers. What follows
            // builds JSON bodies and would only be refused by them as unreadable.
            if (front->BancoWS->FormatoArquivo != "json") continue;
            // The readers that take nothing of that answer but its rejections.
            if ((nome == "TRetornoEnvio_Bradesco" || nome == "TRetornoEnvio_Safra") && op == tpConsultaDetalhe) continue;
            ++json;
            // The answer's empty object, or its list of one (the readers of a list).
            std::string vazia = "{}";
            // An object with no members parses well, so a refusal here can only come from the
            // reader missing a value it needs, not from the parser.
            std::string semValor = ler(leitor, 200, vazia);
            // Some readers expect a list and say so. They are asked again with a list of one empty
            // object, and the assignment inside the call changes the probe itself, so the steps
            // below go on with the form this reader takes.
            if (semValor.find("era esperada uma lista") != std::string::npos) semValor = ler(leitor, 200, vazia = "[{}]");
            // The same answer with the three bytes EF BB BF in front must give the very same
            // outcome, whether that was a refusal or a rejection.
            EXPECT_EQ(ler(leitor, 200, "\xEF\xBB\xBF" + vazia), semValor) << "the byte-order mark";
            if (semValor == "rejeitado") continue;   // the bank's own "nothing found"
            // The part of the refusal that follows "Campo" or "Grupo". What comes after it, up to
            // the end of the message, is the key's name, which the next steps cut out and use to
            // build another answer.
            const std::string marca = " obrigatório ausente na resposta do banco: ";
            const size_t p = semValor.find(marca);
            if (p == std::string::npos) {
                // An empty object that was taken in silence is the case this test exists to catch,
                // so it is reported with what the reading said, and the loop moves on to the next
                // operation.
                ADD_FAILURE() << vazia << " read as: '" << semValor << "'";
                continue;
            }
            const std::string chave = semValor.substr(p + marca.size());
            // Tells from the word before the mark whether a group or a plain value was missing,
            // because the wrong type to try next is the opposite one.
            const bool grupo = semValor.rfind("Grupo", p) != std::string::npos;
            // Gives the key the reader asked for, but with another type. A missing group "content"
            // becomes {"content": "x"}, a text where an object or list belongs; a missing value
            // "id" becomes {"id": {"x": 1}}, an object where a text belongs. The result is wrapped
            // in a list for the readers that take one.
            std::string tipoErrado = "{\"" + chave + "\": " + (grupo ? "\"x\"" : "{\"x\": 1}") + "}";
            tipoErrado = ler(leitor, 200, vazia == "{}" ? tipoErrado : "[" + tipoErrado + "]");
            // The refusal must still name the key and carry the status, so that whoever reads the
            // log can tell which value of the answer was wrong, and not merely that something was.
            EXPECT_NE(tipoErrado.find(chave), std::string::npos) << tipoErrado;
            EXPECT_NE(tipoErrado.find("não pôde ser lida (HTTP 200)"), std::string::npos) << tipoErrado;
        }
    }
    // Counts the pairs of reader and operation that reached the JSON part. It keeps the two ways
    // of leaving the loop early from quietly emptying the test.
    EXPECT_GE(json, 20);
}

namespace {

// An element of this local name (any prefix) taken out of an answer, or its
// text blanked: the first one after the anchor text.
std::string SemElemento(const std::string& texto, const std::string& nome, const std::string& depois, bool vazio) {
    // The search starts at the anchor text, or at the beginning when there is none. The anchor is
    // needed where a name occurs twice: COD_RETORNO stands once in the outer answer and once
    // inside CONTROLE_NEGOCIAL, and only the second is the one to take out.
    const size_t inicio = depois.empty() ? 0 : texto.find(depois);
    // Empty text is this function's way of saying it changed nothing: the anchor, the element or
    // its closing tag was not found. The caller asserts on it, so a table row that names a wrong
    // element fails instead of testing the sound answer again.
    if (inicio == std::string::npos) return {};
    // Group 1 is the optional prefix, group 2 the attributes and group 3 the slash of an element
    // closed in its own tag. The name must be followed by a space, a slash or the closing bracket,
    // so "VALOR" does not match "VALOR_PAGO".
    const std::regex abre("<([A-Za-z_][\\w.-]*:)?" + nome + "(\\s[^<>]*)?(/?)>");
    std::smatch m;
    const std::string resto = texto.substr(inicio);
    if (!std::regex_search(resto, m, abre)) return {};
    // The match was made on the rest of the text, so its position is moved back by where that rest
    // began. Both cut points are then places in the whole answer.
    const size_t a = inicio + static_cast<size_t>(m.position(0));
    const size_t fimAbre = a + static_cast<size_t>(m.length(0));
    // An element closed in its own tag has no text to blank, which gives empty text; taking it out
    // cuts just that tag.
    if (m[3].length() > 0) return vazio ? std::string() : texto.substr(0, a) + texto.substr(fimAbre);
    // The closing tag is built with the prefix found in the opening one, so "<ns0:linhaDigitavel>"
    // is closed by "</ns0:linhaDigitavel>" whatever prefix the bank uses.
    const std::string fecha = "</" + m[1].str() + nome + ">";
    const size_t f = texto.find(fecha, fimAbre);
    if (f == std::string::npos) return {};
    // Leaves the tags and puts one space between them, which also asks the reader to trim before
    // it judges a value empty. From "<a><x>1</x></a>" with the name "x" this gives "<a><x>
    // </x></a>"; taken out, "<a></a>".
    if (vazio) return texto.substr(0, fimAbre) + " " + texto.substr(f);
    return texto.substr(0, a) + texto.substr(f + fecha.size());
}

// The envelope used for the answers whose own prefix does not matter. Those of two banks are
// written with another prefix elsewhere in the test, so the readers are not tied to this one.
std::string EnvelopeSOAP(const std::string& corpo) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
           "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>" +
           corpo + "</soapenv:Body></soapenv:Envelope>";
}

std::string SaidaCaixa(const std::string& operacao, const std::string& codigo, const std::string& mensagem,
                       const std::string& dados) {
    // Two return codes live in such an answer: the one given here, outside DADOS, and the one
    // ControleCaixa puts inside. The header's unit "0123" and its fourteen-digit time stamp are
    // read too, the unit as the agency.
    return EnvelopeSOAP(
        "<manutencaocobrancabancaria:SERVICO_SAIDA xmlns:manutencaocobrancabancaria=\"http://caixa.gov.br/sibar/"
        "manutencao_cobranca_bancaria/boleto/externo\" xmlns:sibar_base=\"http://caixa.gov.br/sibar\"><sibar_base:HEADER>"
        "<VERSAO>3.2</VERSAO><OPERACAO>" + operacao + "</OPERACAO><SISTEMA_ORIGEM>SIGCB</SISTEMA_ORIGEM><UNIDADE>0123"
        "</UNIDADE><DATA_HORA>20240510101112</DATA_HORA></sibar_base:HEADER><COD_RETORNO>" + codigo +
        "</COD_RETORNO><ORIGEM_RETORNO>SIGCB</ORIGEM_RETORNO><MSG_RETORNO>" + mensagem + "</MSG_RETORNO><DADOS>" + dados +
        "</DADOS></manutencaocobrancabancaria:SERVICO_SAIDA>");
}

// The bank's refusal told by its code is the result's one rejection, with
// that code and text, so that no caller takes it for the operation done.
void RecusaDoBanco(const TREZoBoletoRetornoWS& r, const std::string& codigo, const std::string& mensagem) {
    // Stops this helper when the count is not one, so the first rejection is not touched in an
    // empty list. The test that called goes on, since an assertion ends only the function it
    // stands in.
    ASSERT_EQ(r.ListaRejeicao.size(), 1u);
    EXPECT_EQ(r.ListaRejeicao.front().Codigo, codigo);
    EXPECT_EQ(r.ListaRejeicao.front().Mensagem, mensagem);
}

std::string ControleCaixa(const std::string& codigo, const std::string& mensagem) {
    // The inner code and its text. A sound answer gives "0" here while the outer one says "00",
    // and both count as success since they are made of zeros alone.
    return "<CONTROLE_NEGOCIAL><ORIGEM_RETORNO>SIGCB</ORIGEM_RETORNO><COD_RETORNO>" + codigo +
           "</COD_RETORNO><MENSAGENS><RETORNO>" + mensagem + "</RETORNO></MENSAGENS></CONTROLE_NEGOCIAL>";
}

// A value the operation requires: its element, the text it follows in the
// sound answer, and the key its refusal names.
struct TExigidoSOAP {
    // Depois is the anchor handed to SemElemento, empty when the element's first occurrence is the
    // right one. Chave is written as the refusal names it, with the group and a slash in front for
    // a value and alone for a group.
    std::string Elemento, Depois, Chave;
    // A group is tested only by taking it out whole. Blanking its text would remove its children
    // as well, which is another case than an empty value.
    bool Grupo = false;
};

struct TCasoSOAP {
    // The key into the map of readers, and so the class name. A name the table does not give stops
    // the test at the assertion that looks it up.
    std::string Leitor;
    TOperacao Operacao;
    // Switches the PIX indicator on for the case. In the one case that sets it, the QR code text
    // becomes one of the values the registration must bring.
    bool Pix;
    std::string Resposta;
    // Run right after each reading of the sound answer, with the title's result. It runs twice for
    // a case, once with the byte-order mark, so it must not change anything.
    std::function<void(const TREZoBoletoRetornoWS&)> Lido;
    std::vector<TExigidoSOAP> Exigidos;
    // The bank's own refusal, and what of it is kept for the caller.
    std::string Recusa;
    // Checks what the caller still finds after a refusal told by the bank's code: code, text and
    // the single rejection, next to the fields the refused answer did not fill.
    std::function<void(const TREZoBoletoRetornoWS&)> Recusado;
};

}  // namespace

// The readers of the SOAP services (every reader of the front's table whose
// request is XML), each operation on its bank's answer forms: a sound answer
// is read value by value, a byte-order mark in front changes nothing; each
// value the operation requires taken out or left empty is refused naming it,
// never read as empty or zero; the bank's own error stays its refusal, kept
// in the result as before and a rejection with its code and text; a SOAP
// fault in an answer of success is refused as the bank's; an empty answer of
// success to a registration is refused as such.
TEST_F(Frente, LeitoresSOAPExigemOsValoresDaOperacao) {
    const std::string barras = "1049" + std::string(40, '1'), linha = "10490" + std::string(42, '2');
    const std::string incluiCaixa =
        "<INCLUI_BOLETO><CODIGO_BARRAS>" + barras + "</CODIGO_BARRAS><LINHA_DIGITAVEL>" + linha +
        "</LINHA_DIGITAVEL><NOSSO_NUMERO>14000000000000123</NOSSO_NUMERO><URL>https://boletoonline.caixa.gov.br/x</URL>"
        "<QRCODE>00020101021226</QRCODE></INCLUI_BOLETO>";
    // The title is settled, and that is why the amount paid and the time of payment stand among
    // the required values below. The same status gives the code "06" expected from the reading.
    const std::string tituloCaixa =
        "<CONSULTA_BOLETO><TITULO><NUMERO_DOCUMENTO>NF123</NUMERO_DOCUMENTO><DATA_VENCIMENTO>2024-05-20"
        "</DATA_VENCIMENTO><VALOR>150.25</VALOR><TIPO_ESPECIE>02</TIPO_ESPECIE><CODIGO_BARRAS>" + barras +
        "</CODIGO_BARRAS><SITUACAO>LIQUIDADO</SITUACAO><VALOR_PAGO>150.25</VALOR_PAGO><DATA_HORA_PAGAMENTO>"
        "2024-05-21 09:30:15</DATA_HORA_PAGAMENTO></TITULO></CONSULTA_BOLETO>";
    const std::string ns0 = "xmlns:ns0=\"http://www.tibco.com/schemas/bws_registro_cbr/Recursos/XSD/Schema.xsd\"";
    // Wraps the given elements in the answer's own namespace, so that the sound answer and the
    // refusal differ in their contents alone.
    auto respostaBB = [&](const std::string& dentro) {
        return "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
               "<ns0:resposta " + ns0 + ">" + dentro + "</ns0:resposta></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    };
    auto respostaCredisis = [](const std::string& dentro) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/"
               "soap/envelope/\" xmlns:ns1=\"urn:CredisisBoletoInterface-CredisisWebService\"><SOAP-ENV:Body>"
               "<ns1:gerarBoletosResponse>" + dentro + "</ns1:gerarBoletosResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    };
    auto santander = [](const std::string& dentro) {
        return EnvelopeSOAP("<ns2:registraTituloResponse xmlns:ns2=\"http://impl.webservice.v3.ymb.app.bsbr.altec.com/\">"
                            "<return>" + dentro + "</return></ns2:registraTituloResponse>");
    };
    auto ticket = [](const std::string& dentro) {
        return EnvelopeSOAP("<ns2:createResponse xmlns:ns2=\"http://impl.webservice.dl.app.bsbr.altec.com/\">"
                            "<TicketResponse>" + dentro + "</TicketResponse></ns2:createResponse>");
    };
    // What the three operations of this bank's reader ask for in common. The write-off needs
    // nothing more; the registration and the query add their own values to this list.
    const std::vector<TExigidoSOAP> controleCaixa = {
        {"SERVICO_SAIDA", "", "SERVICO_SAIDA", true},
        {"DADOS", "", "DADOS", true},
        {"CONTROLE_NEGOCIAL", "", "CONTROLE_NEGOCIAL", true},
        {"COD_RETORNO", "<CONTROLE_NEGOCIAL>", "CONTROLE_NEGOCIAL/COD_RETORNO"},
    };
    // The first list comes by value, so the shared one is extended in a copy and stays as it is
    // for the next case.
    auto mais = [](std::vector<TExigidoSOAP> a, const std::vector<TExigidoSOAP>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<TCasoSOAP> casos = {
        {"TRetornoEnvio_Caixa", tpInclui, true,
         SaidaCaixa("INCLUI_BOLETO", "00", "SUCESSO", ControleCaixa("0", "(0) OPERACAO EFETUADA") + incluiCaixa),
         [&](const TREZoBoletoRetornoWS& r) {
             // The outer code is kept as it came, "00", and the inner one as "0". The reader must
             // not mix the two, which is easy since the elements have the same name.
             EXPECT_EQ(r.CodRetorno, "00");
             EXPECT_EQ(r.DadosRet.ControleNegocial.CodRetorno, "0");
             EXPECT_EQ(r.DadosRet.IDBoleto.CodBarras, barras);
             EXPECT_EQ(r.DadosRet.IDBoleto.LinhaDig, linha);
             EXPECT_EQ(r.DadosRet.IDBoleto.NossoNum, "14000000000000123");
             EXPECT_EQ(r.DadosRet.TituloRet.EMV, "00020101021226");
             // The header gave the unit as "0123" and the agency reads "123", so the leading zero
             // is dropped on the way.
             EXPECT_EQ(r.Header.Agencia(), "123");
         },
         mais(controleCaixa, {{"INCLUI_BOLETO", "", "INCLUI_BOLETO", true},
                              {"CODIGO_BARRAS", "", "INCLUI_BOLETO/CODIGO_BARRAS"},
                              {"LINHA_DIGITAVEL", "", "INCLUI_BOLETO/LINHA_DIGITAVEL"},
                              {"NOSSO_NUMERO", "", "INCLUI_BOLETO/NOSSO_NUMERO"},
                              {"QRCODE", "", "INCLUI_BOLETO/QRCODE"}}),
         SaidaCaixa("INCLUI_BOLETO", "1", "(47) NOSSO NUMERO JA CADASTRADO",
                    ControleCaixa("1", "(47) NOSSO NUMERO JA CADASTRADO")),
         [](const TREZoBoletoRetornoWS& r) {
             EXPECT_EQ(r.CodRetorno, "1");
             RecusaDoBanco(r, "1", "(47) NOSSO NUMERO JA CADASTRADO");
             EXPECT_EQ(r.DadosRet.ControleNegocial.Retorno, "(47) NOSSO NUMERO JA CADASTRADO");
             // The typed line of the sound answer read just before is gone: each reading starts on
             // a cleared result, and the refusal brought no line of its own.
             EXPECT_EQ(r.DadosRet.IDBoleto.LinhaDig, "");
         }},
        {"TRetornoEnvio_Caixa", tpConsultaDetalhe, false,
         SaidaCaixa("CONSULTA_BOLETO", "00", "SUCESSO", ControleCaixa("0", "(0) OPERACAO EFETUADA") + tituloCaixa),
         [&](const TREZoBoletoRetornoWS& r) {
             const TREZoBoletoTituloRet& t = r.DadosRet.TituloRet;
             // The word LIQUIDADO in the answer becomes the code "06". The code is worked out from
             // the text of the situation; the answer itself carries no such number.
             EXPECT_EQ(t.CodigoEstadoTituloCobranca, "06");
             EXPECT_EQ(t.NumeroDocumento, "NF123");
             EXPECT_EQ(t.Vencimento, rtl::EncodeDate(2024, 5, 20));
             EXPECT_EQ(t.ValorDocumento, rtl::Currency::FromDouble(150.25));
             EXPECT_EQ(t.ValorPago, rtl::Currency::FromDouble(150.25));
             EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", t.DataBaixa), "2024-05-21 09:30:15");
             EXPECT_EQ(t.CodBarras, barras);
         },
         mais(controleCaixa, {{"CONSULTA_BOLETO", "", "CONSULTA_BOLETO", true},
                              {"TITULO", "", "TITULO", true},
                              {"SITUACAO", "", "TITULO/SITUACAO"},
                              {"NUMERO_DOCUMENTO", "", "TITULO/NUMERO_DOCUMENTO"},
                              {"DATA_VENCIMENTO", "", "TITULO/DATA_VENCIMENTO"},
                              {"VALOR", "<TITULO>", "TITULO/VALOR"},
                              {"VALOR_PAGO", "", "TITULO/VALOR_PAGO"},
                              {"DATA_HORA_PAGAMENTO", "", "TITULO/DATA_HORA_PAGAMENTO"}}),
         // The bus's refusal, with the exception of the business.
         SaidaCaixa("CONSULTA_BOLETO", "X5", "(X5) AUTENTICACAO INVALIDA", "<EXCECAO>AUTENTICACAO INVALIDA</EXCECAO>"),
         [](const TREZoBoletoRetornoWS& r) {
             // Here the refusal comes from the outer code, with no inner group at all. The reader
             // must judge that code before it asks for CONTROLE_NEGOCIAL, or the bank's message
             // would be lost behind a missing group.
             EXPECT_EQ(r.CodRetorno, "X5");
             RecusaDoBanco(r, "X5", "(X5) AUTENTICACAO INVALIDA");
             EXPECT_EQ(r.MsgRetorno, "(X5) AUTENTICACAO INVALIDA");
             EXPECT_EQ(r.DadosRet.Excecao, "AUTENTICACAO INVALIDA");
             EXPECT_EQ(r.DadosRet.TituloRet.CodigoEstadoTituloCobranca, "");
         }},
        {"TRetornoEnvio_Caixa", tpBaixa, false,
         SaidaCaixa("BAIXA_BOLETO", "00", "SUCESSO", ControleCaixa("0", "(0) OPERACAO EFETUADA") + "<BAIXA_BOLETO/>"),
         [](const TREZoBoletoRetornoWS& r) { EXPECT_EQ(r.DadosRet.ControleNegocial.Retorno, "(0) OPERACAO EFETUADA"); },
         controleCaixa,
         SaidaCaixa("BAIXA_BOLETO", "1", "(48) NOSSO NUMERO NAO CADASTRADO",
                    ControleCaixa("1", "(48) NOSSO NUMERO NAO CADASTRADO")),
         [](const TREZoBoletoRetornoWS& r) {
             EXPECT_EQ(r.DadosRet.ControleNegocial.CodRetorno, "1");
             RecusaDoBanco(r, "1", "(48) NOSSO NUMERO NAO CADASTRADO");
         }},
        {"TRetornoEnvio_BancoBrasil", tpInclui, false,
         respostaBB("<ns0:siglaSistemaMensagem/><ns0:codigoRetornoPrograma>0</ns0:codigoRetornoPrograma>"
                    "<ns0:nomeProgramaErro/><ns0:textoMensagemErro/><ns0:numeroPosicaoErroPrograma>0"
                    "</ns0:numeroPosicaoErroPrograma><ns0:textoNumeroTITULOCobrancaBb>00012345670000000123"
                    "</ns0:textoNumeroTITULOCobrancaBb><ns0:codigoCliente>704950054</ns0:codigoCliente>"
                    "<ns0:linhaDigitavel>" + std::string(47, '1') + "</ns0:linhaDigitavel><ns0:codigoBarraNumerico>0019" +
                    std::string(40, '0') + "</ns0:codigoBarraNumerico><ns0:numeroContratoCobranca>19581316"
                    "</ns0:numeroContratoCobranca>"),
         [](const TREZoBoletoRetornoWS& r) {
             // The empty elements of this answer, such as the error's program name, are not among
             // the values required, and the reading takes them without complaint.
             EXPECT_EQ(r.CodRetorno, "0");
             EXPECT_EQ(r.DadosRet.IDBoleto.NossoNum, "00012345670000000123");
             EXPECT_EQ(r.DadosRet.IDBoleto.LinhaDig, std::string(47, '1'));
             EXPECT_EQ(r.DadosRet.IDBoleto.CodBarras, "0019" + std::string(40, '0'));
             EXPECT_EQ(r.DadosRet.ControleNegocial.CodRetorno, "19581316");
         },
         {{"resposta", "", "resposta", true},
          {"codigoRetornoPrograma", "", "resposta/codigoRetornoPrograma"},
          {"textoNumeroTITULOCobrancaBb", "", "resposta/textoNumeroTITULOCobrancaBb"},
          {"linhaDigitavel", "", "resposta/linhaDigitavel"},
          {"codigoBarraNumerico", "", "resposta/codigoBarraNumerico"}},
         respostaBB("<ns0:codigoRetornoPrograma>92</ns0:codigoRetornoPrograma><ns0:textoMensagemErro>Titulo ja "
                    "registrado</ns0:textoMensagemErro>"),
         [](const TREZoBoletoRetornoWS& r) {
             EXPECT_EQ(r.CodRetorno, "92");
             EXPECT_EQ(r.MsgRetorno, "Titulo ja registrado");
             RecusaDoBanco(r, "92", "Titulo ja registrado");
         }},
        {"TRetornoEnvio_Credisis", tpInclui, false,
         respostaCredisis("<retorno>&lt;dados&gt;&lt;idWeb&gt;WEB000077&lt;/idWeb&gt;&lt;numeroSequencial&gt;3"
                          "&lt;/numeroSequencial&gt;&lt;/dados&gt;</retorno><nossonumero>09780012000345000077"
                          "</nossonumero><linhaDigitavel>09790" + std::string(42, '5') + "</linhaDigitavel><codigoBarras>"
                          "0979" + std::string(40, '6') + "</codigoBarras><dataLimitePagamento>2024-05-20"
                          "</dataLimitePagamento><code>0</code><message>Boleto registrado</message>"),
         [](const TREZoBoletoRetornoWS& r) {
             // The first two values stand inside escaped XML: the text of "retorno" is itself a
             // small document, which has to be parsed before idWeb and numeroSequencial can be
             // found in it.
             EXPECT_EQ(r.CodRetorno, "0");
             EXPECT_EQ(r.DadosRet.ControleNegocial.OrigemRetorno, "WEB000077");
             EXPECT_EQ(r.DadosRet.ControleNegocial.NSU, "3");
             EXPECT_EQ(r.DadosRet.IDBoleto.NossoNum, "09780012000345000077");
             EXPECT_EQ(r.DadosRet.IDBoleto.LinhaDig, "09790" + std::string(42, '5'));
             EXPECT_EQ(r.DadosRet.IDBoleto.CodBarras, "0979" + std::string(40, '6'));
             EXPECT_EQ(r.DadosRet.TituloRet.DataLimitePagto, rtl::EncodeDate(2024, 5, 20));
             EXPECT_EQ(r.DadosRet.Excecao, "Boleto registrado");
         },
         {{"gerarBoletosResponse", "", "gerarBoletosResponse", true},
          {"code", "", "gerarBoletosResponse/code"},
          {"nossonumero", "", "gerarBoletosResponse/nossonumero"},
          {"linhaDigitavel", "", "gerarBoletosResponse/linhaDigitavel"},
          {"codigoBarras", "", "gerarBoletosResponse/codigoBarras"}},
         respostaCredisis("<code>12</code><message>Pagador sem endereço</message>"),
         [](const TREZoBoletoRetornoWS& r) {
             EXPECT_EQ(r.CodRetorno, "12");
             EXPECT_EQ(r.DadosRet.Excecao, "Pagador sem endereço");
             RecusaDoBanco(r, "12", "Pagador sem endereço");
         }},
        {"TRetornoEnvio_Santander", tpInclui, false,
         santander("<codcede>123</codcede><descricaoErro>00000 - Titulo registrado com sucesso</descricaoErro><NSU>"
                   "NF1230</NSU><nossoNumero>0000000001234</nossoNumero><linDig>03399" + std::string(42, '6') +
                   "</linDig><cdBarra>0339" + std::string(40, '7') + "</cdBarra>"),
         [](const TREZoBoletoRetornoWS& r) {
             // This service gives no separate code. Success is told by the digits that open the
             // description, "00000", and the number the bank assigned and the two codes are read
             // from their own elements.
             EXPECT_EQ(r.DadosRet.ControleNegocial.NSU, "NF1230");
             EXPECT_EQ(r.DadosRet.IDBoleto.NossoNum, "0000000001234");
             EXPECT_EQ(r.DadosRet.IDBoleto.LinhaDig, "03399" + std::string(42, '6'));
             EXPECT_EQ(r.DadosRet.IDBoleto.CodBarras, "0339" + std::string(40, '7'));
         },
         {{"registraTituloResponse", "", "registraTituloResponse", true},
          {"descricaoErro", "", "registraTituloResponse/descricaoErro"},
          {"nossoNumero", "", "registraTituloResponse/nossoNumero"},
          {"linDig", "", "registraTituloResponse/linDig"},
          {"cdBarra", "", "registraTituloResponse/cdBarra"}},
         santander("<codcede>123</codcede><descricaoErro>00075 - TICKET INVALIDO</descricaoErro>"),
         [](const TREZoBoletoRetornoWS& r) {
             // The code "00075" is cut from the front of the description, and the whole
             // description stays as the rejection's text. The zeros in front do not make it a
             // success, since the digits after them are not zero.
             EXPECT_EQ(r.DadosRet.Excecao, "00075 - TICKET INVALIDO");
             RecusaDoBanco(r, "00075", "00075 - TICKET INVALIDO");
         }},
        {"TRetornoEnvio_Santander", tpTicket, false, ticket("<message/><retCode>0</retCode><ticket>TK7</ticket>"),
         [](const TREZoBoletoRetornoWS& r) {
             // A ticket answer has no boleto in it. The ticket is kept as the text of the control
             // group, where the registration test of this service later picks it up.
             EXPECT_EQ(r.CodRetorno, "0");
             EXPECT_EQ(r.DadosRet.ControleNegocial.Retorno, "TK7");
         },
         {{"TicketResponse", "", "TicketResponse", true},
          {"retCode", "", "TicketResponse/retCode"},
          {"ticket", "", "TicketResponse/ticket"}},
         ticket("<message>Estacao invalida</message><retCode>2</retCode>"),
         [](const TREZoBoletoRetornoWS& r) {
             EXPECT_EQ(r.CodRetorno, "2");
             RecusaDoBanco(r, "2", "Estacao invalida");
         }},
    };

    // One front is made from the settings stored with each reader's name. The set next to it
    // collects the names that had a case, for the check at the end.
    const auto leitores = LeitoresDaFrente(b);
    std::set<std::string> cobertos;
    const auto ler = [&](TRetornoEnvioClass& leitor, int status, const std::string& texto) {
        return LerRespostaWS(b, leitor, status, texto);
    };
    // Each case goes through the same steps on one title: the sound answer with and without a
    // byte-order mark, each required value missing or blank, the bank's refusal, a SOAP fault and
    // an empty body.
    for (const TCasoSOAP& c : casos) {
        SCOPED_TRACE(c.Leitor + " " + TipoOperacaoToStr(c.Operacao));
        const auto l = leitores.find(c.Leitor);
        ASSERT_NE(l, leitores.end());
        const auto front = l->second.Frente(b);
        ASSERT_EQ(front->BancoWS->FormatoArquivo, "xml");
        cobertos.insert(c.Leitor);
        TRetornoEnvioClass& leitor = *front->RetornoBancoWS;
        b.Configuracoes.WebService.Operacao = c.Operacao;
        b.Cedente.CedenteWS.IndicadorPix = c.Pix;
        b.ListadeBoletos.clear();
        teste::TituloComSacado(b, "1", "123", "150,25");
        // Taken once for the whole case. It stays good through the many readings below because
        // LerRespostaWS assigns over the title's result and does not put another title in its
        // place.
        const TREZoBoletoRetornoWS& r = b.ListadeBoletos.front()->RetornoWeb();
        for (const std::string& bom : {std::string(), std::string("\xEF\xBB\xBF")}) {
            EXPECT_EQ(ler(leitor, 200, bom + c.Resposta), "") << (bom.empty() ? "" : "with a byte-order mark");
            EXPECT_EQ(r.HTTPResultCode, 200);
            // The values are checked only after the reading has raised nothing, so a failure says
            // first that the sound answer was refused and then what is missing.
            c.Lido(r);
            EXPECT_TRUE(r.ListaRejeicao.empty()) << "a sound answer is no refusal";
        }
        for (const TExigidoSOAP& x : c.Exigidos)
            for (const bool vazio : {false, true}) {
                if (vazio && x.Grupo) continue;
                // The answer with one element gone or blank, the others untouched. A refusal can
                // then only come from that element, and the text compared below must name it.
                const std::string sem = SemElemento(c.Resposta, x.Elemento, x.Depois, vazio);
                ASSERT_FALSE(sem.empty()) << x.Elemento;
                // The whole message is compared, status and key included. A reader that noticed
                // the lack later, under another key, would fail here as well.
                EXPECT_EQ(ler(leitor, 200, sem), "Resposta do banco não pôde ser lida (HTTP 200): " +
                                                      std::string(x.Grupo ? "Grupo" : "Campo") +
                                                      " obrigatório ausente na resposta do banco: " + x.Chave)
                    << (vazio ? "empty " : "without ") << x.Elemento;
            }
        // The bank's own refusal is its answer, with no value asked of it.
        EXPECT_EQ(ler(leitor, 200, c.Recusa), "");
        // Follows the reading of the refusal one line above. That reading raised nothing: a
        // refusal in a well-formed answer is a result to be kept, not a failure to read.
        c.Recusado(r);
        // A SOAP fault: in an answer of success refused as the bank's; with
        // an error status read as before (nothing asked of it).
        const std::string falha = EnvelopeSOAP("<soapenv:Fault><faultcode>soapenv:Server</faultcode><faultstring>"
                                               "Servico indisponivel</faultstring></soapenv:Fault>");
        EXPECT_EQ(ler(leitor, 200, falha),
                  "Resposta do banco não pôde ser lida (HTTP 200): Falha SOAP do banco: soapenv:Server - Servico indisponivel");
        // The fault's text is in the result even though the reading raised, so it must have been
        // written there before the exception left the reader.
        EXPECT_EQ(r.MsgRetorno, "Servico indisponivel");
        EXPECT_EQ(ler(leitor, 500, falha), "");
        // An answer of success without a body.
        const std::string vazio = ler(leitor, 200, "");
        // Registration and query promise the data of a title and refuse an empty body. The
        // write-off and the ticket take it, the one because nothing is expected back and the other
        // as it stands in this test.
        if (c.Operacao == tpInclui || c.Operacao == tpConsultaDetalhe)
            EXPECT_EQ(vazio, "Resposta do banco não pôde ser lida (HTTP 200): sem conteúdo, e a operação " +
                                 TipoOperacaoToStr(c.Operacao) + " exige os dados do título");
        else
            EXPECT_EQ(vazio, "");
    }
    b.Cedente.CedenteWS.IndicadorPix = false;
    // Every SOAP reader of the table has its cases.
    for (const auto& [nome, configuracao] : leitores) {
        if (configuracao.Frente(b)->BancoWS->FormatoArquivo == "xml") {
            EXPECT_TRUE(cobertos.count(nome)) << nome;
        }
    }
    // The number of distinct readers with a case, not of cases. Two of the readers have more than
    // one operation in the table above.
    EXPECT_EQ(cobertos.size(), 4u);
}

// Amounts and dates of the banks' answers by their form: what is there and
// does not read is refused naming its key, never read as zero.
TEST(LeituraJSONWS, ValoresEDatasPelaForma) {
    // What a key's JSON value reads as, by the reader given, or its refusal.
    auto lido = [](const char* chave, const std::string& json, const std::function<std::string(const json::TJSONObject&)>& ler) {
        // Builds an object with the one member under test and gives back either the value as text
        // or the refusal, so that a single column of the tables can hold both kinds of outcome.
        try {
            return ler(json::TJSONObject::Parse(std::string("{\"") + chave + "\":" + json + "}"));
        } catch (const EREZoBoletoWSException& e) {
            return std::string(e.what());
        }
    };
    // Two decimals at least and four at most, with a comma: 0.015 shows as "0,015", which would be
    // hidden by a format of two places. The date next to it is shown without its time.
    const auto valor = [](const json::TJSONObject& o) { return rtl::FormatCurr("0.00##", ws::Valor(o, "valor")); };
    const auto data = [](const json::TJSONObject& o) { return rtl::FormatDateTime("dd/mm/yyyy", ws::Data(o, "data")); };
    // Accepted amounts are digits with a point or a comma and up to four decimals, outer spaces
    // allowed. A sign, an exponent, a thousands separator or a fifth decimal is refused. A null is
    // zero, but an empty text is not; for a date both count as no date, shown as 30/12/1899, the
    // day of the zero value.
    const struct {
        // Picks the reader and the key. The amount is stored under "Valor" and asked for as
        // "valor", so each such row also checks that keys match without regard to case, while the
        // refusal uses the name asked for.
        bool ehValor;
        const char* json;
        const char* lido;   // as read, or the refusal
    } casos[] = {{true, "150", "150,00"},
                 {true, "150.5", "150,50"},
                 {true, "\"150.50\"", "150,50"},
                 {true, "\"150,50\"", "150,50"},
                 {true, "\" 7.0500 \"", "7,05"},
                 {true, "0.015", "0,015"},
                 {true, "\"00000000000015000\"", "15000,00"},
                 {true, "null", "0,00"},
                 {true, "\"abc\"", "Valor inválido em valor: 'abc'"},
                 {true, "\"1.234,56\"", "Valor inválido em valor: '1.234,56'"},
                 {true, "\"-150.00\"", "Valor inválido em valor: '-150.00'"},
                 {true, "-150.00", "Valor inválido em valor: '-150.00'"},
                 {true, "1e2", "Valor inválido em valor: '1e2'"},
                 {true, "\"1e2\"", "Valor inválido em valor: '1e2'"},
                 {true, "\"\"", "Valor inválido em valor: ''"},
                 {true, "\"12.\"", "Valor inválido em valor: '12.'"},
                 {true, "10.12345", "Valor inválido em valor: '10.12345'"},
                 {true, "true", "Valor inválido em valor: 'true'"},
                 {true, "{}", "Valor inválido em valor: '{}'"},
                 {false, "\"2024-05-31\"", "31/05/2024"},
                 {false, "\"2024-05-31T10:11:12-03:00\"", "31/05/2024"},
                 {false, "\"\"", "30/12/1899"},
                 {false, "null", "30/12/1899"},
                 {false, "\"2024-02-30\"", "Data inválida em data: '2024-02-30'"},
                 {false, "\"31/05/2024\"", "Data inválida em data: '31/05/2024'"},
                 {false, "\"20240531\"", "Data inválida em data: '20240531'"},
                 {false, "\"amanhã\"", "Data inválida em data: 'amanhã'"},
                 {false, "20240531", "Data inválida em data: '20240531'"}};
    for (const auto& c : casos)
        EXPECT_EQ(c.ehValor ? lido("Valor", c.json, valor) : lido("data", c.json, data), c.lido) << c.json;
    // A key that is not there at all gives zero without a refusal. Whether a value must be present
    // is decided by the reader of the answer, not by the conversion.
    EXPECT_EQ(ws::Valor(json::TJSONObject::Parse("{}"), "valor"), rtl::Currency());

    // Each bank's date form, and whole numbers.
    using F = ws::TFormaDataWS;
    // Fixes the form of the date and shows the result down to the milliseconds, so that a time
    // kept where it should be dropped, or the other way round, is visible.
    auto dataDe = [](F forma) {
        return [forma](const json::TJSONObject& o) {
            return rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss.zzz", ws::Data(o, "data", forma));
        };
    };
    // Whole numbers may come as a JSON number or as text, with a sign or with zeros in front. A
    // fraction, a letter or a boolean is refused instead of being cut to what reads.
    const auto inteiro = [](const json::TJSONObject& o) { return std::to_string(ws::Inteiro(o, "n")); };
    // BR wants two-digit parts with the same separator twice. ISO drops the time but still checks
    // it, so T25:00:00 is refused. ISOHora keeps the time and leaves the offset aside:
    // 09:30:15-03:00 stays 09:30:15. Compacta takes eight digits or fourteen and nothing between,
    // so "2024051010" is refused.
    const struct {
        std::function<std::string(const json::TJSONObject&)> ler;
        const char* chave;
        const char* json;
        const char* lido;
    } formas[] = {
        {dataDe(F::BR), "data", "\"31.05.2024\"", "31/05/2024 00:00:00.000"},
        {dataDe(F::BR), "data", "\"31/05/2024\"", "31/05/2024 00:00:00.000"},
        {dataDe(F::BR), "data", "\"\"", "30/12/1899 00:00:00.000"},
        {dataDe(F::BR), "data", "\"31.05/2024\"", "Data inválida em data: '31.05/2024'"},
        {dataDe(F::BR), "data", "\"1.5.2024\"", "Data inválida em data: '1.5.2024'"},
        {dataDe(F::BR), "data", "\"31.02.2024\"", "Data inválida em data: '31.02.2024'"},
        {dataDe(F::BR), "data", "\"2024-05-31\"", "Data inválida em data: '2024-05-31'"},
        {dataDe(F::BR), "data", "20240531", "Data inválida em data: '20240531'"},
        {dataDe(F::ISO), "data", "\"2024-05-31 10:11:12\"", "31/05/2024 00:00:00.000"},
        {dataDe(F::ISO), "data", "\"2024-05-31Z\"", "31/05/2024 00:00:00.000"},
        {dataDe(F::ISO), "data", "\"2024-05-31T25:00:00\"", "Data inválida em data: '2024-05-31T25:00:00'"},
        {dataDe(F::ISO), "data", "\"2024-05-31xyz\"", "Data inválida em data: '2024-05-31xyz'"},
        {dataDe(F::ISO), "data", "\"2024-5-31\"", "Data inválida em data: '2024-5-31'"},
        {dataDe(F::ISOHora), "data", "\"2024-05-21T09:30:15.250\"", "21/05/2024 09:30:15.250"},
        {dataDe(F::ISOHora), "data", "\"2024-05-21T09:30:15-03:00\"", "21/05/2024 09:30:15.000"},
        {dataDe(F::ISOHora), "data", "\"2024-05-21 09:30\"", "21/05/2024 09:30:00.000"},
        {dataDe(F::ISOHora), "data", "\"2024-05-21T9:30\"", "Data inválida em data: '2024-05-21T9:30'"},
        {dataDe(F::ISOHora), "data", "\"2024-05-21T09:30:15.\"", "Data inválida em data: '2024-05-21T09:30:15.'"},
        {dataDe(F::ISOHora), "data", "\"2024-05-21T09:30:15+3\"", "Data inválida em data: '2024-05-21T09:30:15+3'"},
        {dataDe(F::Compacta), "data", "\"20240510101112\"", "10/05/2024 10:11:12.000"},
        {dataDe(F::Compacta), "data", "\"20240510\"", "10/05/2024 00:00:00.000"},
        {dataDe(F::Compacta), "data", "\"2024051010\"", "Data inválida em data: '2024051010'"},
        {dataDe(F::Compacta), "data", "\"20240510256000\"", "Data inválida em data: '20240510256000'"},
        {inteiro, "n", "35", "35"},
        {inteiro, "n", "\"035\"", "35"},
        {inteiro, "n", "\"-2\"", "-2"},
        {inteiro, "n", "\"\"", "0"},
        {inteiro, "n", "null", "0"},
        {inteiro, "n", "\"x9\"", "Número inválido em n: 'x9'"},
        {inteiro, "n", "\"3a\"", "Número inválido em n: '3a'"},
        {inteiro, "n", "1.5", "Número inválido em n: '1.5'"},
        {inteiro, "n", "true", "Número inválido em n: 'true'"},
        {inteiro, "n", "99999999999", "Número inválido em n: '99999999999'"},
    };
    // Runs the table through the same helper as the first one. The text in the failure message is
    // the JSON value, which tells the rows apart.
    for (const auto& c : formas) EXPECT_EQ(lido(c.chave, c.json, c.ler), c.lido) << c.json;
    // The XML answers' texts by the same forms.
    EXPECT_EQ(ws::ValorTexto(" 150.00 ", "VALOR"), rtl::Currency(150));
    // An empty text is zero in this entry, unlike the JSON reader above, which refuses it. In XML
    // an element left empty is the common way to give no amount; where one is needed, the reader
    // asks for it as required.
    EXPECT_EQ(ws::ValorTexto("", "VALOR"), rtl::Currency());
    EXPECT_THROW(ws::ValorTexto("1.234,56", "VALOR"), EREZoBoletoWSException);
    // The zero in front does not turn the number into octal: "030" is thirty.
    EXPECT_EQ(ws::InteiroTexto("030", "NUMERO_DIAS"), 30);
}

TEST_F(Frente, PastaDoLogCriadaSoComNivel) {
    // With the level at none the front neither makes the folder nor puts it in front of the file's
    // name, which falls back to the default because the setting is empty.
    b.Configuracoes.Arquivos.LogNivel = logNenhum;
    b.Configuracoes.Arquivos.PathGravarRegistro = Path("naocriada");
    b.Configuracoes.Arquivos.NomeArquivoLog = "";
    TBoletoWS a(b);
    EXPECT_FALSE(rtl::DirectoryExists(Path("naocriada")));
    EXPECT_EQ(a.ArquivoLog(), "ArqBoletoWS.log");
    b.Configuracoes.Arquivos.LogNivel = logSimples;
    // The second front is made after the level was raised, and the folder appears with it. The
    // same empty name now gives the full path, so the change of path comes from the level and from
    // nothing else.
    TBoletoWS c(b);
    EXPECT_TRUE(rtl::DirectoryExists(Path("naocriada")));
    EXPECT_EQ(c.ArquivoLog(), Path("naocriada") + "/ArqBoletoWS.log");
}

TEST(RespostaWS, CompactadaDentroDoLimite) {
    // Compressed bodies are recognised by what they contain, gzip and zlib alike, and a plain text
    // comes back as it was. No header is passed in, so the function has nothing else to go by.
    EXPECT_EQ(DescompactarRespostaWS(rtl::GzipCompress("{\"a\":1}")), "{\"a\":1}");
    EXPECT_EQ(DescompactarRespostaWS(rtl::Deflate("texto", rtl::TZFormat::Zlib)), "texto");
    EXPECT_EQ(DescompactarRespostaWS("texto simples"), "texto simples");
    // Starts like a gzip stream and goes on with bytes that are not one. It comes back unchanged
    // instead of raising, which leaves the judgement to whoever parses the answer.
    const std::string quebrado = std::string("\x1f\x8b\x08", 3) + "lixo";
    EXPECT_EQ(DescompactarRespostaWS(quebrado), quebrado);
    // One byte over the limit once unpacked, yet a very small body as sent, since it is a single
    // digit repeated. The limit must therefore hold for the unpacked size and be checked while
    // inflating, not on the bytes received.
    const std::string bomba = rtl::GzipCompress(std::string(kLimiteRespostaBoletoWS + 1, '0'), 9);
    EXPECT_THROW(DescompactarRespostaWS(bomba), EREZoBoletoWSException);
}

// PyJWT's check of a token signed with the test client's key, for an audience and subject.
bool JWTValidoNoPyJWT(const std::string& jwt, const std::string& aud, const std::string& sub) {
    const std::string pasta = rtl::teste::PastaAmostras("boleto/ws/jwt");
    // Each stream is a temporary and closes at the end of its statement, so the files are complete
    // on disk before the command below reads them.
    std::ofstream(pasta + "/cert.pem") << testews::TBancoFalso::CertificadoCliente().CertPem;
    std::ofstream(pasta + "/token.jwt") << jwt;
    // The script takes the certificate, the token, the audience and the subject as arguments. The
    // library checks signature and audience and raises when they are wrong, which ends Python with
    // a code other than 0; a different subject ends it with 3.
    std::ofstream(pasta + "/verificar.py")
        << "import jwt,sys\n"
           "from cryptography.x509 import load_pem_x509_certificate\n"
           "c=load_pem_x509_certificate(open(sys.argv[1],'rb').read())\n"
           "d=jwt.decode(open(sys.argv[2]).read(),c.public_key(),algorithms=['RS256'],audience=sys.argv[3])\n"
           "sys.exit(0 if d['sub']==sys.argv[4] else 3)\n";
    // The arguments go through a shell between single quotes, so a quote inside the audience or
    // the subject would break the command. The values the tests pass are addresses and client ids
    // without any.
    const std::string cmd = "/usr/bin/python3 '" + pasta + "/verificar.py' '" + pasta + "/cert.pem' '" + pasta +
                            "/token.jwt' '" + aud + "' '" + sub + "'";
    return std::system(cmd.c_str()) == 0;
}

// openssl's check of an RS256 signature (base64url) of a text with the test client's key.
bool AssinaturaValidaNoOpenSSL(const std::string& texto, const std::string& assinatura, const std::string& pasta) {
    std::ofstream(pasta + "/cert.pem") << testews::TBancoFalso::CertificadoCliente().CertPem;
    std::ofstream(pasta + "/canonico.txt", std::ios::binary) << texto;
    // The signature travels as base64url text, but openssl reads it as raw bytes, so it is decoded
    // first and written in binary.
    std::ofstream(pasta + "/assinatura.bin", std::ios::binary) << rtl::Base64UrlDecode(assinatura);
    // The public key is taken out of the certificate and then used to verify. The commands are
    // chained, so a certificate that cannot be read also gives a result other than 0 and counts as
    // an invalid signature.
    const std::string cmd = "cd '" + pasta + "' && openssl x509 -pubkey -noout -in cert.pem > pub.pem && "
                            "openssl dgst -sha256 -verify pub.pem -signature assinatura.bin canonico.txt > /dev/null";
    return std::system(cmd.c_str()) == 0;
}

// ---- JWT -----------------------------------------------------------------------------------------------

TEST(AssinadorJWT, TokenVerificadoPeloPyJWTEAssinaturaDeterministica) {
    // The same key is given twice, once with line ends of CR LF, as a file edited on Windows has
    // them. Both must sign alike, and RS256 has no random part, so the two tokens can be compared
    // as text.
    const auto& cert = testews::TBancoFalso::CertificadoCliente();
    std::string crlf = rtl::StringReplace(cert.KeyPem, "\n", "\r\n", rtl::rfReplaceAll);
    TREZoJWTAuth a(cert.KeyPem), b(crlf);
    // The token has no expiry and was issued in the past, so the check by PyJWT does not depend on
    // the day the test is run.
    const std::string claims = R"({"aud":"https://banco.exemplo/token","sub":"cliente","iat":1700000000,"jti":"x1"})";
    const std::string jwt = a.GerarJWT(claims);
    EXPECT_EQ(jwt, b.GerarJWT(claims));
    const std::vector<std::string> partes = rtl::SplitString(jwt, ".");
    ASSERT_EQ(partes.size(), 3u);
    // The header is compared in its exact bytes, with the space after each colon. Another spacing
    // would be just as valid JSON but would give another first part and another signature.
    EXPECT_EQ(partes[0], TREZoJWTAuth::Base64URL(R"({"alg": "RS256","typ": "JWT"})", true));
    // Padding, plus signs, slashes and line breaks belong to ordinary Base64 and would be damaged
    // in a form or a header. "ab" shows the difference: "YWI=" in the ordinary form, "YWI" here.
    EXPECT_EQ(jwt.find_first_of("=+/ \r\n"), std::string::npos);
    EXPECT_EQ(TREZoJWTAuth::Base64URL("ab", true), "YWI");
    // A text that is not a key is refused when it comes to signing, with an exception and not with
    // an empty signature.
    EXPECT_THROW(TREZoJWTAuth("não é chave").Assinar("x"), rtl::Exception);

    EXPECT_TRUE(JWTValidoNoPyJWT(jwt, "https://banco.exemplo/token", "cliente"));
}

// ---- Banco do Brasil -------------------------------------------------------------------------------------

// A client against the fake bank: the component, the log at its most
// detailed level, titles of a carteira, one send per operation, and the
// requests and the log kept as samples of the bank's area.
class ClienteWS : public rtl::test::TempFolderTest {
protected:
    // The fake bank is built first with its options, then the area for the samples and the
    // carteira that Titulo gives to each title. A bank's fixture passes these three and sets the
    // rest in its own SetUp.
    ClienteWS(std::string area, std::string carteira, testews::TOpcoesBancoFalso opcoes = {})
        : banco(opcoes), area_(std::move(area)), carteira_(std::move(carteira)) {}
    void SetUp() override {
        TempFolderTest::SetUp();
        // Layouts and web clients are registered globally, so repeating it for each test has to be
        // harmless. The bank's fixture can then choose its collection type right after calling
        // this SetUp.
        RegistrarLayoutsBoleto();
        RegistrarServicosWebBoleto();
        b.Configuracoes.Arquivos.PathGravarRegistro = Path("log");
        b.Configuracoes.Arquivos.NomeArquivoLog = "ws.log";
        // The most detailed level writes whole requests and answers. It makes the search for
        // secrets at the end of each test mean something; at a lower level there would be little
        // to find them in.
        b.Configuracoes.Arquivos.LogNivel = logParanoico;
    }
    TREZoTitulo& Titulo(const std::string& nn) {
        // Every title starts from the same sample payer, due date and amount of 150,00, so the
        // expected bodies below differ only in what their test sets. The title belongs to the
        // component's list, and the reference stays good while others are added, as the list holds
        // pointers.
        TREZoTitulo& t = teste::TituloComSacado(b, carteira_, nn, "150,00");
        t.EspecieDoc = "DM";
        return t;
    }
    bool Enviar(TOperacao op) {
        // The operation is a setting of the component and stays after the send. A test that builds
        // a body by hand must set it itself, since nothing puts it back.
        b.Configuracoes.WebService.Operacao = op;
        return b.Enviar();
    }
    std::string Log() const { return lerArquivo(Path("log/ws.log")); }
    // Whatever a test did, its log holds no secret of the beneficiary in any
    // form a request or an answer carries it.
    void TearDown() override {
        // Read before the base's TearDown, as the file lies in the temporary folder that it looks
        // after.
        const std::string log = Log();
        for (const std::string& segredo : {b.Cedente.CedenteWS.ClientSecret, b.Cedente.CedenteWS.KeyUser}) {
            // Empty or very short values are passed over: a search for a few characters would hit
            // by chance in a log full of numbers. A fixture that wants its secret checked needs
            // one of six characters or more.
            if (segredo.size() < 6) continue;
            // The same secret looks different depending on where it travels, so it is rebuilt in
            // each form. A mask that knew the plain text only would miss, for instance, "a&b"
            // written as "a&amp;b" in an XML body.
            std::string xml, json, url;
            for (char c : segredo) {
                // The four characters that are escaped in element and attribute text; any other
                // stays as it is.
                xml += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '"' ? "&quot;" : std::string(1, c);
                // Quotes and backslashes get a backslash in front, as in a JSON text.
                json += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
                char h[4];
                // Percent and two upper-case hexadecimal digits for a byte. The cast to unsigned
                // keeps a letter with an accent from being printed as a negative number of eight
                // digits.
                std::snprintf(h, sizeof h, "%%%02X", static_cast<unsigned char>(c));
                url += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' ? std::string(1, c)
                                                                                                      : std::string(h);
            }
            // The search is for the secret alone. The Basic header encodes the client id and the
            // secret together, which gives another text; the test with two titles looks for that
            // one.
            for (const std::string& forma : {segredo, xml, json, url, rtl::Base64Encode(segredo)})
                EXPECT_EQ(log.find(forma), std::string::npos) << "secret in the log: " << forma;
        }
        TempFolderTest::TearDown();
    }
    // One numbered file for each call to the bank, with method and path, an empty line and the
    // body, and then the log. They are samples to look at; the test's verdict does not depend on
    // them.
    void GuardarCorpos(const std::string& nome) {
        int i = 0;
        for (const auto& r : banco.Chamadas())
            rtl::teste::GuardarAmostra(area_, nome + "-" + std::to_string(++i) + ".txt",
                                       r.Metodo + " " + r.Caminho + "\n\n" + r.Corpo);
        rtl::teste::GuardarAmostra(area_, nome + ".log", Log());
    }
    // The title through the boleto printout with the PIX text the bank
    // returned: the PDF kept, and the page's QR code read back to that text.
    void ImprimirComPIX(TREZoTitulo& t, const std::string& banco, const std::string& nome) {
        // Copied before anything else, since it is both what is printed and what the picture must
        // give back at the end.
        const std::string emv = t.RetornoWeb().DadosRet.TituloRet.EMV;
        impboleto::RegistrarBancosImpressao();
        impboleto::TImpBoleto p;
        p.Cedente.Nome = b.Cedente.Nome;
        p.Cedente.Cnpj = b.Cedente.GetCNPJCPF();
        p.Cedente.CodigoBanco = banco;
        p.Cedente.Agencia = b.Cedente.GetAgencia();
        p.Cedente.ContaCorrente = b.Cedente.GetConta();
        // The printout keeps the digit as one character, with a null character for none. Taking
        // the first character of an empty text is avoided that way.
        p.Cedente.DigitoContaCorrente = b.Cedente.ContaDigito.empty() ? '\0' : b.Cedente.ContaDigito[0];
        p.Cedente.CodigoCedente = b.Cedente.CodigoCedente;
        p.Carteira = t.GetCarteira();
        p.NossoNumero = t.GetNossoNumero();
        p.Vencimento = t.GetVencimento();
        p.DataDocumento = p.DataProcessamento = t.DataDocumento;
        p.Valor = t.GetValorDocumento();
        p.Documento = t.NumeroDocumento;
        p.EspecieDoc = "DM";
        p.LocalPagamento = "Pagável em qualquer banco até o vencimento";
        p.Sacado.Nome = t.Sacado().NomeSacado;
        p.Sacado.CNPJ_CPF = t.Sacado().CNPJCPF;
        p.Sacado.Cidade = t.Sacado().Cidade;
        p.Sacado.Estado = t.Sacado().UF;
        p.Sacado.Cep = t.Sacado().CEP;
        p.QrCodePIX = emv;
        if (banco == "104") {   // a registered title of Caixa's SIGCB scheme
            p.Cedente.Banco104.PadraoCobranca = impboleto::cefSIGCB;
            p.Carteira = "1";
        }
        p.GerarDados();
        impboleto::TImpressaoBoleto m;
        // The list is given the address of a local object and does not own it. The boleto is
        // declared before the printer, so it is still alive when the printer is destroyed.
        m.Boletos().Add(&p);
        const std::string pasta = rtl::teste::PastaAmostras(area_);
        m.ExportarPDF(0, pasta + "/" + nome + "-pix.pdf");
        const report::TPreparedReport paginas = m.Preparar(0);
        // Only the first page is turned into a picture. A second page would mean that the form had
        // broken apart, and the code might then be on a page that nobody looks at.
        ASSERT_EQ(paginas.Pages.size(), 1u);
        const std::string png = Path(nome + "-pix.png");
        report::SavePng(paginas.Pages[0], png, 200);
        // A missing tool fails the test instead of skipping it, so that a machine without it
        // cannot report the code as read.
        if (std::system("command -v zbarimg > /dev/null") != 0) GTEST_FAIL() << "zbarimg (zbar-tools) ausente";
        std::string lido;
        // Reading of the other kinds of code is switched off, so the boleto's own barcode on the
        // same page does not come into the output. The raw option leaves just the contents,
        // without the name of the code in front.
        if (FILE* f = ::popen(("zbarimg -q --raw -Sdisable -Sqrcode.enable '" + png + "' 2>/dev/null").c_str(), "r")) {
            char buf[1024];
            while (std::fgets(buf, sizeof buf, f)) lido += buf;
            ::pclose(f);
        }
        // The trim takes off the line end the tool adds. The comparison is with the text from the
        // bank, so a code printed too small or with one wrong character fails here.
        EXPECT_EQ(rtl::Trim(lido), emv);
    }
    testews::TBancoFalso banco;
    TREZoBoleto b;

private:
    std::string area_, carteira_;
};

class BancoBrasilAPI : public ClienteWS {
protected:
    // The carteira "17" is the one the expected bodies show as a number.
    BancoBrasilAPI() : ClienteWS(kAmostrasBB, "17") {}
    void SetUp() override {
        ClienteWS::SetUp();
        b.Banco.SetTipoCobranca(cobBancoDoBrasilAPI);
        teste::PreencherBeneficiario(b.Cedente, "1234", "5", "98765", "0");
        b.Cedente.Convenio = "1234567";
        b.Cedente.Modalidade = "35";
        b.Cedente.Cidade = "São Paulo";
        b.Cedente.CEP = "01310-100";
        b.Cedente.CedenteWS.IndicadorPix = true;
        // Called near the end because it points the component at the fake bank's address and
        // credentials; what the bank's table or the beneficiary needs was set before.
        banco.ConfigurarBancoBrasil(b);
        b.Configuracoes.WebService.TimeOut = 20000;
    }
};

TEST_F(BancoBrasilAPI, CorpoDoRegistroIgualAoEsperado) {
    TREZoTitulo& t = Titulo("1");
    t.CodigoMoraJuros = VALOR_POR_DIA;
    t.ValorMoraJuros = rtl::Currency::FromDouble(0.5);
    // Dates are counted from the sample due date, 20/05/2024: the fine starts on 21.05 and the
    // discount ends on 15.05, as the body below shows.
    t.DataMulta = t.GetVencimento() + 1;
    t.PercentualMulta = rtl::Currency::FromDouble(2);
    // With the flag off the 2 is a percentage and the body has "tipo":2 with "porcentagem". The
    // test of the changes sets it on and gets kind 1 with an amount.
    t.MultaValorFixo = false;
    t.TipoDesconto = 1;
    t.ValorDesconto = rtl::StrToCurr("5,25");
    t.DataDesconto = t.GetVencimento() - 5;
    // One text, cleaned in two ways. The field for the beneficiary's use loses the slash and the
    // accented letter, "NF123-", while the title number keeps them in upper case, "NF/123-Ç".
    t.NumeroDocumento = "nf/123-ç";
    // With no number of its own the title falls back on the document's number, which is why
    // "NF/123-Ç" appears as the beneficiary's title number.
    t.SeuNumero.clear();
    TBoletoWS front(b);
    b.Configuracoes.WebService.Operacao = tpInclui;
    front.DefinirClasseWS(cobBancoDoBrasilAPI);
    // The body is made without a send, so the client must be told which title it works on; during
    // a send the front does this for each title.
    front.BancoWS->Titulo = &t;
    const std::string corpo = front.BancoWS->GerarRemessa();
    rtl::teste::GuardarAmostra(kAmostrasBB, "registro.json", corpo);
    // The text is compared whole, order of keys included. The title's number for the bank is built
    // from three zeros, the agreement 1234567 and the number in ten digits: 00012345670000000001.
    EXPECT_EQ(corpo,
              R"({"numeroConvenio":1234567,"numeroCarteira":17,"numeroVariacaoCarteira":35,"codigoModalidade":1,)"
              R"("dataEmissao":"01.05.2024","dataVencimento":"20.05.2024","valorOriginal":150,"valorAbatimento":0,)"
              R"("quantidadeDiasProtesto":0,"codigoAceite":"N","codigoTipoTitulo":2,"descricaoTipoTitulo":"DM",)"
              R"("indicadorPermissaoRecebimentoParcial":"S","campoUtilizacaoBeneficiario":"NF123-",)"
              R"("numeroTituloBeneficiario":"NF/123-Ç","numeroTituloCliente":"00012345670000000001",)"
              R"("mensagemBloquetoOcorrencia":"","desconto":{"tipo":1,"dataExpiracao":"15.05.2024","valor":5.25},)"
              R"("jurosMora":{"tipo":1,"valor":0.5},"multa":{"tipo":2,"data":"21.05.2024","porcentagem":2},)"
              R"("pagador":{"tipoInscricao":1,"numeroInscricao":12345678909,"nome":"José da Silva",)"
              R"("endereco":"Rua A 10","cep":88000100,"cidade":"Florianópolis","bairro":"Centro","uf":"SC"},)"
              R"("indicadorPix":"S"})");
}

TEST_F(BancoBrasilAPI, CorposDasAlteracoesPorTipo) {
    TREZoTitulo& t = Titulo("1");
    t.ValorMoraJuros = rtl::Currency::FromDouble(1.5);
    t.DataMulta = t.GetVencimento() + 1;
    t.PercentualMulta = rtl::Currency::FromDouble(3.2);
    // A fixed amount this time: the row of the fine gives "tipoMulta":1 and "valorMulta":3.2 and
    // no percentage.
    t.MultaValorFixo = true;
    TBoletoWS front(b);
    b.Configuracoes.WebService.Operacao = tpAltera;
    front.DefinirClasseWS(cobBancoDoBrasilAPI);
    front.BancoWS->Titulo = &t;
    // The kind of occurrence decides which indicator and which group the body has. The agreement's
    // number is always in front, and it stands alone for 64, a kind that this body has nothing to
    // add for. Kind 54 gives its indicator without an amount, since the title has none.
    const struct {
        TREZoTipoOcorrencia tipo;
        const char* corpo;
    } casos[] = {
        {7, R"({"numeroConvenio":1234567,"indicadorNovaDataVencimento":"S","alteracaoData":{"novaDataVencimento":"20.05.2024"}})"},
        {37, R"({"numeroConvenio":1234567,"indicadorCobrarJuros":"S","juros":{"tipoJuros":3}})"},
        {50, R"({"numeroConvenio":1234567,"indicadorCobrarMulta":"S","multa":{"tipoMulta":1,"dataInicioMulta":"21.05.2024","valorMulta":3.2}})"},
        {18, R"({"numeroConvenio":1234567,"indicadorAlterarSeuNumero":"S","alteracaoSeuNumero":{"codigoSeuNumero":"SEU-1"}})"},
        {54, R"({"numeroConvenio":1234567,"indicadorAlterarAbatimento":"S"})"},
        {64, R"({"numeroConvenio":1234567})"},
        {52, R"({"numeroConvenio":1234567,"indicadorAlterarDesconto":"S","alteracaoDesconto":{"tipoPrimeiroDesconto":2,)"
             R"("novoPercentualPrimeiroDesconto":3,"novaDataLimitePrimeiroDesconto":"18.05.2024"}})"},
    };
    for (const auto& c : casos) {
        // The discount is set only for the last row, so the rows before it run on a title without
        // one. Two days before the due date is 18.05.2024, and kind 2 makes the 3 a percentage.
        if (c.tipo == 52) {
            t.TipoDesconto = 2;
            t.ValorDesconto = rtl::Currency(3);
            t.DataDesconto = t.GetVencimento() - 2;
        }
        t.OcorrenciaOriginal.Tipo = c.tipo;
        const std::string corpo = front.BancoWS->GerarRemessa();
        EXPECT_EQ(corpo, c.corpo) << c.tipo;
        rtl::teste::GuardarAmostra(kAmostrasBB, "alteracao-" + std::to_string(c.tipo) + ".json", corpo);
    }
    b.Configuracoes.WebService.Operacao = tpCancelar;
    try {
        // The operation is refused while the body is made, so nothing can have gone out. The class
        // name and the text run together, and the operation appears under its text name.
        front.BancoWS->GerarRemessa();
        FAIL();
    } catch (const EREZoBoletoWSException& e) {
        EXPECT_EQ(e.Message(), "TBoletoW_BancoBrasil_APIOperação CANCELAR_BOLETO nao Implementado para este Banco");
    }
}

TEST_F(BancoBrasilAPI, DoisBoletosComUmTokenEPIX) {
    // Goes out as a header of its own on the calls below; the beneficiary's credentials are
    // separate from it.
    b.KeySoftwareHouse = "12345678000199";
    Titulo("1");
    Titulo("2");
    EXPECT_TRUE(Enviar(tpInclui));
    // Chamadas leaves out the request for the OAuth token, which Recebidas keeps as its first
    // entry. Counting the wrong one of the two is an easy slip in these tests.
    const auto chamadas = banco.Chamadas();
    ASSERT_EQ(chamadas.size(), 2u);
    for (const auto& c : chamadas) {
        EXPECT_EQ(c.Metodo, "POST");
        EXPECT_EQ(c.Caminho, "/cobrancas/v2/boletos");
        EXPECT_EQ(c.Parametro("gw-dev-app-key"), "chave-app-bb-3141");
        EXPECT_EQ(c.Cabecalho("x-bb-portal-devx-cnpj-parceiro"), "12345678000199");
        EXPECT_EQ(c.Cabecalho("Accept"), "application/json");
    }
    // The same header on both calls shows that one token served both titles; with a token for each
    // the two texts would differ.
    EXPECT_EQ(chamadas[0].Cabecalho("Authorization"), chamadas[1].Cabecalho("Authorization"));
    // One connection for the token and both titles.
    EXPECT_EQ(chamadas[0].PortaCliente, chamadas[1].PortaCliente);
    // The port on the client's side identifies the connection. Token request and first title share
    // it, and so do the two titles, so no new TLS handshake was made in between.
    EXPECT_EQ(banco.Recebidas()[0].PortaCliente, chamadas[0].PortaCliente);
    for (int i = 0; i < 2; ++i) {
        TREZoTitulo& t = *b.ListadeBoletos[static_cast<size_t>(i)];
        const TREZoBoletoRetornoWS& r = t.RetornoWeb();
        EXPECT_EQ(r.HTTPResultCode, 201);
        EXPECT_TRUE(r.ListaRejeicao.empty());
        // Three zeros, the agreement in seven digits and the title's number in ten:
        // 00012345670000000001 for the first and ...02 for the second. Results attached to the
        // wrong title would show here.
        EXPECT_EQ(r.DadosRet.TituloRet.NossoNumero, "0001234567000000000" + std::to_string(i + 1));
        EXPECT_EQ(r.DadosRet.TituloRet.IdTituloBanco, std::to_string(i + 1));
        EXPECT_EQ(r.DadosRet.TituloRet.Contrato, "19581316");
        EXPECT_EQ(r.Header.Operacao, tpInclui);
        // What the result keeps as sent is, byte for byte, what the bank received, so the record
        // can be used when a registration is disputed.
        EXPECT_EQ(r.DadosEnviados, chamadas[static_cast<size_t>(i)].Corpo);
        // The BR Code's CRC checks out and the title carries it.
        const std::string& emv = r.DadosRet.TituloRet.EMV;
        // Guards the two cuts from the end below: with fewer than eight characters the subtraction
        // would wrap round and raise instead of failing with a clear message.
        ASSERT_GT(emv.size(), 8u);
        // The text ends in the field 63 of length 04 followed by the CRC. The CRC is taken over
        // all that comes before its four digits, so "6304" itself is included.
        EXPECT_EQ(emv.substr(emv.size() - 8, 4), "6304");
        EXPECT_EQ(emv.substr(emv.size() - 4), crcBRCode(emv.substr(0, emv.size() - 4)));
        EXPECT_EQ(t.GetQrCode().EMV(), emv);
    }
    GuardarCorpos("registro-dois");
    const std::string log = Log();
    // The secret, the application key, the token and the id with the secret as the Basic header
    // encodes them. The last one is a text of its own that a mask for the bare secret would not
    // catch.
    const std::vector<std::string> segredos = {banco.ClientSecret, banco.ChaveApp, "tokbb-1-x9f3k2",
                                               rtl::Base64Encode(banco.ClientID + ":" + banco.ClientSecret)};
    for (const std::string& s : segredos)
        EXPECT_EQ(log.find(s), std::string::npos) << s;
    EXPECT_NE(log.find("Authorization: Bearer ********"), std::string::npos);
    // The payer's name does stay in the log at this level. Masking is for credentials, and the
    // line also shows that the body was written and not simply left out.
    EXPECT_NE(log.find("José da Silva"), std::string::npos);
}

// A token that expires within the renewal margin is not sent again: each
// title asks for a new one; one well within its validity serves both.
TEST_F(BancoBrasilAPI, TokenRenovadoUmaMargemAntesDeExpirar) {
    // Half the margin: the token is still valid but already too near its end to be used again.
    banco.ExpiresIn = TOAuth::MargemRenovacaoSegundos / 2;
    Titulo("1");
    Titulo("2");
    EXPECT_TRUE(Enviar(tpInclui));
    const auto chamadas = banco.Chamadas();
    ASSERT_EQ(chamadas.size(), 2u);
    // Two tokens and two titles. With the token kept there would be three requests.
    EXPECT_EQ(banco.Recebidas().size(), 4u) << "a token for each title";
    EXPECT_NE(chamadas[0].Cabecalho("Authorization"), chamadas[1].Cabecalho("Authorization"));
}

// A token the bank issued and then refuses (HTTP 401) while the host still
// keeps it: dropped from the keeping, a new one asked once and the request
// sent once more; a second refusal ends the send (no loop of tokens).
TEST_F(BancoBrasilAPI, TokenRecusadoRenovadoUmaVez) {
    // These two variables play the host that keeps the token between sends. The component asks for
    // them before it authenticates and hands over the new ones after, so the test can see which
    // token is current.
    std::string guardado;
    rtl::TDateTime validade = 0;
    b.OnAntesAutenticar = [&](std::string& t, rtl::TDateTime& v) {
        t = guardado;
        v = validade;
    };
    b.OnDepoisAutenticar = [&](const std::string& t, rtl::TDateTime v) {
        guardado = t;
        validade = v;
    };
    Titulo("1");
    ASSERT_TRUE(Enviar(tpInclui));
    const std::string primeiro = guardado;
    ASSERT_FALSE(primeiro.empty());
    // The fake bank forgets its tokens while the host still holds the old one with a good expiry
    // date. From the client's side nothing looks wrong until the bank answers 401.
    banco.RevogarTokens();
    b.ListadeBoletos.clear();
    Titulo("2");
    EXPECT_TRUE(Enviar(tpInclui));
    // One token for the first send and one after the refusal. The second send started with the
    // kept token and asked for none until it was turned down.
    EXPECT_EQ(banco.TokensEmitidos(), 2);
    EXPECT_NE(guardado, primeiro);
    // The first title, the second title refused, and the second title again. The last call carries
    // the new token, the one the host now keeps.
    ASSERT_EQ(banco.Chamadas().size(), 3u);
    EXPECT_EQ(banco.Chamadas()[2].Cabecalho("Authorization"), "Bearer " + guardado);
    EXPECT_EQ(banco.Boletos().count("00012345670000000002"), 1u);

    // Refused again with the new token: one renewal only, then the refusal.
    banco.RevogarTokens();
    // Two refusals in a row: the first meets the kept token and the second the renewed one. A
    // client that renewed each time it was refused would go on and reach the fake's normal answer.
    for (int i = 0; i < 2; ++i) banco.Proxima(respostaJSON(401, R"({"error":"invalid_token"})"));
    b.ListadeBoletos.clear();
    Titulo("3");
    // The send may end by returning false or by raising; both are accepted here. What counts is
    // that it does not claim a registration.
    bool registrado = false;
    try {
        registrado = Enviar(tpInclui);
    } catch (const EREZoBoleto&) {
    }
    EXPECT_FALSE(registrado);
    // One more token and two more calls than before, which makes three and five. A sixth call
    // would be a second renewal.
    EXPECT_EQ(banco.TokensEmitidos(), 3);
    EXPECT_EQ(banco.Chamadas().size(), 5u);
    EXPECT_EQ(banco.Boletos().count("00012345670000000003"), 0u);
}

TEST_F(BancoBrasilAPI, AlteracaoConsultaEBaixa) {
    Titulo("7");
    ASSERT_TRUE(Enviar(tpInclui));
    TREZoTitulo& t = *b.ListadeBoletos[0];
    // Ten days on from 20/05/2024, so the bank must hold 30.05.2024 after the change. The
    // occurrence kind 7 is what makes the body one of a new due date.
    t.SetVencimento(t.GetVencimento() + 10);
    t.OcorrenciaOriginal.Tipo = 7;
    ASSERT_TRUE(Enviar(tpAltera));
    EXPECT_EQ(banco.Boletos().at("00012345670000000007").Vencimento, "30.05.2024");
    EXPECT_GT(t.RetornoWeb().DadosRet.Comprovante.Data, 0);
    const std::string id = "00012345670000000007";
    // Changes the title at the bank behind the component's back, so that the query has something
    // to report that the component could not know.
    banco.AlterarBoleto(id, 6, 31);
    ASSERT_TRUE(Enviar(tpConsultaDetalhe));
    // A reference into the title's result, which the next send writes over. The checks on it
    // therefore come before the state is changed again.
    const TREZoBoletoTituloRet& r = t.RetornoWeb().DadosRet.TituloRet;
    EXPECT_EQ(r.CodigoEstadoTituloCobranca, "6");
    EXPECT_EQ(r.EstadoTituloCobranca, "LIQUIDADO ANTERIORMENTE");
    EXPECT_EQ(r.ValorDocumento, rtl::Currency(150));
    EXPECT_EQ(r.CodigoMulta, 2);
    EXPECT_GT(r.DataBaixa, 0);
    // Back to the first state, as the write-off that follows is for a title that is still open.
    banco.AlterarBoleto(id, 1, 0);
    ASSERT_TRUE(Enviar(tpBaixa));
    EXPECT_GT(t.RetornoWeb().DadosRet.TituloRet.DataBaixa, 0);
    EXPECT_EQ(t.RetornoWeb().DadosRet.TituloRet.HoraBaixa, "10:11:12");
    EXPECT_EQ(banco.Boletos().at(id).Estado, 7);
    const auto chamadas = banco.Chamadas();
    ASSERT_EQ(chamadas.size(), 4u);
    // The four calls in the order of the sends: registration, change, query, write-off. The query
    // has its parameter in the address and no body, and the write-off is a path below the title
    // with the agreement alone in its body.
    EXPECT_EQ(chamadas[1].Metodo, "PATCH");
    EXPECT_EQ(chamadas[1].Caminho, "/cobrancas/v2/boletos/" + id);
    EXPECT_EQ(chamadas[2].Metodo, "GET");
    EXPECT_EQ(chamadas[2].Parametro("numeroConvenio"), "1234567");
    EXPECT_TRUE(chamadas[2].Corpo.empty());
    EXPECT_EQ(chamadas[3].Corpo, R"({"numeroConvenio":1234567})");
    EXPECT_EQ(chamadas[3].Caminho, "/cobrancas/v2/boletos/" + id + "/baixar");
    // Each send asks for a token of its own.
    EXPECT_EQ(banco.TokensEmitidos(), 4);
    GuardarCorpos("alteracao-consulta-baixa");
}

// The PIX charge of a registered boleto: made, consulted and cancelled.
TEST_F(BancoBrasilAPI, PIXDoBoleto) {
    // The title is registered without PIX, so that a code found later can only come from the
    // operation that creates it.
    b.Cedente.CedenteWS.IndicadorPix = false;
    TREZoTitulo& t = Titulo("3");
    ASSERT_TRUE(Enviar(tpInclui));
    EXPECT_TRUE(t.RetornoWeb().DadosRet.TituloRet.EMV.empty());
    const std::string id = "00012345670000000003";
    // Three operations on the same number, each with its own path. The query alone is a GET, with
    // the agreement in the address and not in the body.
    const struct {
        TOperacao op;
        const char* metodo;
        std::string caminho;
        const char* corpo;
    } casos[] = {{tpPIXCriar, "POST", "/cobrancas/v2/boletos/" + id + "/gerar-pix", R"({"numeroConvenio":1234567})"},
                 {tpPIXConsultar, "GET", "/cobrancas/v2/boletos/" + id + "/pix", ""},
                 {tpPIXCancelar, "POST", "/cobrancas/v2/boletos/" + id + "/cancelar-pix", R"({"numeroConvenio":1234567})"}};
    for (const auto& c : casos) {
        ASSERT_TRUE(Enviar(c.op)) << c.caminho;
        // The newest call is copied out before it is checked, because the next turn of the loop
        // adds another behind it.
        const auto r = banco.Chamadas().back();
        EXPECT_EQ(r.Metodo, c.metodo);
        EXPECT_EQ(r.Caminho, c.caminho);
        EXPECT_EQ(r.Corpo, c.corpo);
        if (c.op == tpPIXConsultar) {
            EXPECT_EQ(r.Parametro("numeroConvenio"), "1234567");
            EXPECT_EQ(t.RetornoWeb().DadosRet.TituloRet.NossoNumero, id);
            EXPECT_EQ(t.RetornoWeb().DadosRet.TituloRet.TxId, "BOLETO" + id);
        }
    }
    // The title and its last result are separate places. The cancellation empties the code in the
    // result, while the title keeps the one it was given when the charge was created.
    EXPECT_FALSE(t.GetQrCode().EMV().empty()) << "the code made first stays with the title";
    EXPECT_TRUE(t.RetornoWeb().DadosRet.TituloRet.EMV.empty()) << "the cancellation's empty code";
    GuardarCorpos("pix");
}

TEST_F(BancoBrasilAPI, RejeicoesEAnswersVazias) {
    Titulo("1");
    // The two errors use different key names for the same things, "codigo" with "mensagem" and
    // "codigoMensagem" with "textoMensagem". Both must end up in the same fields of a rejection.
    banco.Proxima(respostaJSON(400, R"({"erros":[{"codigo":"4874915","versao":"1","mensagem":"Nosso número já existe",)"
                                    R"("ocorrencia":"CBR0001"},{"codigoMensagem":"22","versaoMensagem":"2","textoMensagem":"Outro"}]})"));
    EXPECT_FALSE(Enviar(tpInclui));
    const TREZoBoletoRetornoWS& r = b.ListadeBoletos[0]->RetornoWeb();
    EXPECT_EQ(r.HTTPResultCode, 400);
    ASSERT_EQ(r.ListaRejeicao.size(), 2u);
    EXPECT_EQ(r.ListaRejeicao[0].Codigo, "4874915");
    EXPECT_EQ(r.ListaRejeicao[0].Ocorrencia, "CBR0001");
    EXPECT_EQ(r.ListaRejeicao[1].Mensagem, "Outro");
    EXPECT_NE(r.JSON.find("Nosso número já existe"), std::string::npos);

    // Without a body the status has to speak for itself. 404 and 503 become a rejection with the
    // status as its code; 500 leaves the list empty, and the false returned by the send is then
    // the sign of failure.
    const struct {
        int status;
        size_t rejeicoes;
        const char* codigo;
    } vazias[] = {{404, 1, "404"}, {503, 1, "503"}, {500, 0, ""}};
    for (const auto& c : vazias) {
        // The result is cleared for each row, since rejections accumulate in the list and the
        // counts below would otherwise include the earlier ones.
        b.ListadeBoletos[0]->RetornoWeb() = {};
        banco.Proxima(respostaJSON(c.status, ""));
        EXPECT_FALSE(Enviar(tpConsultaDetalhe));
        const TREZoBoletoRetornoWS& v = b.ListadeBoletos[0]->RetornoWeb();
        EXPECT_EQ(v.HTTPResultCode, c.status);
        ASSERT_EQ(v.ListaRejeicao.size(), c.rejeicoes) << c.status;
        if (c.rejeicoes) {
            EXPECT_EQ(v.ListaRejeicao[0].Codigo, c.codigo);
        }
    }
    // A compressed answer is inflated before it is read.
    banco.SetGzip(true);
    // Clears what the failed answers left, so that the contract number checked at the end can only
    // come from the compressed answer.
    b.ListadeBoletos[0]->RetornoWeb() = {};
    EXPECT_TRUE(Enviar(tpInclui));
    EXPECT_EQ(b.ListadeBoletos[0]->RetornoWeb().DadosRet.TituloRet.Contrato, "19581316");
}

// A query answered with an amount that does not read is refused naming its
// key: the title is not shown as of 0,00.
TEST_F(BancoBrasilAPI, ConsultaComValorIlegivelEhRecusada) {
    Titulo("5");
    ASSERT_TRUE(Enviar(tpInclui));
    ASSERT_TRUE(Enviar(tpConsultaDetalhe));
    // The bank's true answer to the query is kept and altered one value at a time. What is refused
    // is then the value alone, the rest being an answer known to be read.
    const std::string corpo = b.ListadeBoletos[0]->RetornoWeb().JSON;
    ASSERT_NE(corpo.find(R"("valorOriginalTituloCobranca":150)"), std::string::npos) << corpo;
    // The first three are JSON texts with their quotes, the others bare JSON. Each parses well, so
    // the refusal must come from the reading of the amount and not from the parser.
    for (const char* ruim : {R"("abc")", R"("1.234,56")", R"("-150.00")", "1e2", "true"}) {
        SCOPED_TRACE(ruim);
        std::string alterado = corpo;
        // Finds the key with its colon and replaces from there up to the next comma or closing
        // brace, which is exactly the number 150.
        const std::string chave = R"("valorOriginalTituloCobranca":)";
        const size_t p = alterado.find(chave) + chave.size();
        alterado.replace(p, alterado.find_first_of(",}", p) - p, ruim);
        banco.Proxima(respostaJSON(200, alterado));
        b.ListadeBoletos[0]->RetornoWeb() = {};
        std::string erro;
        try {
            Enviar(tpConsultaDetalhe);
        } catch (const std::exception& e) {
            erro = e.what();
        }
        std::string texto = ruim;
        // The refusal shows the value without the JSON quotes, so they are taken off before the
        // texts are compared.
        if (texto.front() == '"') texto = texto.substr(1, texto.size() - 2);
        EXPECT_NE(erro.find("Resposta do banco não pôde ser lida (HTTP 200): Valor inválido em "
                            "valorOriginalTituloCobranca: '" + texto + "'"),
                  std::string::npos)
            << erro;
        // The amount stays at its initial zero together with an exception. Zero with no exception
        // would be taken for the title's value.
        EXPECT_EQ(b.ListadeBoletos[0]->RetornoWeb().DadosRet.TituloRet.ValorDocumento, rtl::Currency());
    }
}

TEST_F(BancoBrasilAPI, FalhasDeTokenTransporteECertificado) {
    Titulo("1");
    // The token service answers 401, and its own description reaches the caller in the message.
    // With no token the boleto's request must not be tried.
    b.Cedente.CedenteWS.ClientSecret = "errado-segredo";
    try {
        Enviar(tpInclui);
        FAIL();
    } catch (const EREZoBoleto& e) {
        EXPECT_EQ(e.Message(), "Erro: Falha na Autenticação: HTTP_Code=401 Erro=Credenciais do cliente inválidas");
    }
    EXPECT_TRUE(banco.Chamadas().empty());
    b.Cedente.CedenteWS.ClientSecret = banco.ClientSecret;
    // A token answer without a token stops the send: no request with an empty bearer.
    banco.TokenSemAccessToken = true;
    EXPECT_THROW(Enviar(tpInclui), EREZoBoleto);
    EXPECT_TRUE(banco.Chamadas().empty());
    banco.TokenSemAccessToken = false;
    // Time-out.
    TRespostaTeste lenta = respostaJSON(201, "{}");
    // The answer comes after three seconds and the client waits three tenths of one, so the wait
    // ends first. The message reports status 0, as none was received.
    lenta.AtrasoMs = 3000;
    banco.Proxima(lenta);
    b.Configuracoes.WebService.TimeOut = 300;
    try {
        Enviar(tpInclui);
        FAIL();
    } catch (const EREZoBoleto& e) {
        EXPECT_TRUE(rtl::StartsStr("Erro: ", e.Message())) << e.Message();
        EXPECT_NE(e.Message().find("HTTP_Code=0"), std::string::npos) << e.Message();
    }
    EXPECT_TRUE(b.ListadeBoletos[0]->RetornoWeb().DadosRet.TituloRet.NossoNumero.empty());
    // A server whose certificate no trusted authority issued.
    b.Configuracoes.WebService.TimeOut = 20000;
    // The fake's certificate is issued by an authority that only the settings make known. With
    // that list empty the connection is refused, already at the token request, which is why the
    // message speaks of the authentication.
    b.Configuracoes.WebService.AutoridadesConfiaveis.clear();
    try {
        Enviar(tpInclui);
        FAIL();
    } catch (const EREZoBoleto& e) {
        EXPECT_NE(e.Message().find("Falha na Autenticação"), std::string::npos) << e.Message();
    }
    EXPECT_TRUE(b.ListadeBoletos[0]->RetornoWeb().DadosRet.TituloRet.NossoNumero.empty());
    // None of the failures left a title at the bank, the late answer included: the answer given
    // there was a prepared one, and the fake registered nothing for it.
    EXPECT_TRUE(banco.Boletos().empty());
}

TEST_F(BancoBrasilAPI, TokenNaURLEmProducao) {
    // In production the token's parameters are in the address and the body is empty. The other
    // tests of this bank run with the setting the fake's configuration gives.
    b.Configuracoes.WebService.Ambiente = tawsProducao;
    Titulo("1");
    ASSERT_TRUE(Enviar(tpInclui));
    const auto todas = banco.Recebidas();
    // Taken from Recebidas, since the token request is not among the calls that Chamadas gives.
    ASSERT_FALSE(todas.empty());
    const auto& token = todas.front();
    EXPECT_EQ(token.Caminho, "/oauth/token");
    EXPECT_TRUE(token.Corpo.empty());
    EXPECT_EQ(token.Parametro("grant_type"), "client_credentials");
    EXPECT_EQ(token.Parametro("scope"), "cobrancas.boletos-info cobrancas.boletos-requisicao");
    const std::string log = Log();
    // The log shows the address as it was sent, with the space between the two scopes as %20,
    // while the parameter read by the fake has the space again.
    EXPECT_NE(log.find("URL: [POST] " + banco.Host() +
                       "/oauth/token?grant_type=client_credentials&scope=cobrancas.boletos-info%20cobrancas.boletos-requisicao"),
              std::string::npos)
        << log;
}

TEST_F(BancoBrasilAPI, ConsultaDeListaComFiltroEPaginas) {
    // The filter belongs to the component's settings, and a reference to it is used so that the
    // changes below reach the next send.
    TREZoBoletoWSFiltroConsulta& f = b.Configuracoes.WebService.Filtro;
    try {
        Enviar(tpConsulta);
        FAIL();
    } catch (const EREZoBoleto& e) {
        EXPECT_EQ(e.Message(),
                  "Erro: TBoletoW_BancoBrasil_API Obrigatório informar o indicadorSituacao diferente de isbNenhum. ");
    }
    // With the situation chosen the query is allowed. It goes out as "A", and the payer's document
    // is split into its number 123456789 and its check digits 09 in two parameters.
    f.IndicadorSituacao = 1;
    f.CNPJCPFPagador = "123.456.789-09";
    f.DataVencimento.DataFinal = rtl::EncodeDate(2024, 6, 30);
    // The place to go on from, as an earlier page would have given it. The answer prepared below
    // names 600 as the next one.
    f.IndiceContinuidade = 300;
    banco.Proxima(respostaJSON(
        200, R"({"indicadorContinuidade":"S","proximoIndice":600,"boletos":[)"
             R"({"numeroBoletoBB":"00012345670000000001","dataVencimento":"20.05.2024","valorOriginal":150.5,"codigoEstadoTituloCobranca":1,"estadoTituloCobranca":"Normal"},)"
             R"({"numeroBoletoBB":"00012345670000000002","dataVencimento":"21.05.2024","valorOriginal":10},)"
             R"({"numeroBoletoBB":"00012345670000000003","dataVencimento":"22.05.2024","valorOriginal":1}]})"));
    EXPECT_TRUE(Enviar(tpConsulta));
    const auto chamadas = banco.Chamadas();
    ASSERT_EQ(chamadas.size(), 1u);
    EXPECT_EQ(chamadas[0].Metodo, "GET");
    EXPECT_EQ(chamadas[0].Parametro("indicadorSituacao"), "A");
    EXPECT_EQ(chamadas[0].Parametro("indice"), "300");
    // The keys in their order, as logged (the application key masked).
    EXPECT_NE(Log().find("/cobrancas/v2/boletos?gw-dev-app-key=********&indicadorSituacao=A&agenciaBeneficiario=1234&"
                         "contaBeneficiario=000000098765&cpfPagador=123456789&digitoCPFPagador=09&"
                         "dataFimVencimento=30.06.2024&indice=300"),
              std::string::npos)
        << Log();
    ASSERT_EQ(b.ListaRetornoWeb.size(), 3u);
    // The page's data are repeated in each result, so the caller can find the next index in any of
    // them.
    for (const auto& r : b.ListaRetornoWeb) {
        EXPECT_TRUE(r->IndicadorContinuidade);
        EXPECT_EQ(r->ProximoIndice, 600);
    }
    // The list's titles are results of their own and not attached to titles of the component,
    // which has none in this test.
    EXPECT_EQ(b.ListaRetornoWeb[0]->DadosRet.TituloRet.ValorDocumento, rtl::StrToCurr("150,5"));
    EXPECT_EQ(b.ListaRetornoWeb[2]->DadosRet.TituloRet.NossoNumero, "00012345670000000003");
    EXPECT_EQ(b.ListaRetornoWeb[0]->DadosRet.TituloRet.Vencimento, rtl::EncodeDate(2024, 5, 20));
    GuardarCorpos("consulta-lista");
}

}  // namespace

// ---- Sicoob, version 3 ------------------------------------------------------------------------------

namespace {

class SicoobV3 : public ClienteWS {
protected:
    // The carteira is "1", and the fake is built with an option the tests with a client
    // certificate share: a registration without one must fail in this fixture.
    SicoobV3() : ClienteWS("boleto/ws/sicoob", "1", testews::TOpcoesBancoFalso{true}) {}
    void SetUp() override {
        ClienteWS::SetUp();
        b.Banco.SetTipoCobranca(cobBancoob);
        teste::PreencherBeneficiario(b.Cedente, "4321", "0", "12345", "6");
        b.Cedente.CodigoCedente = "123456";
        b.Cedente.Modalidade = "1";
        b.Cedente.CedenteWS.IndicadorPix = true;
        // The order matters where the two overlap: the fake's configuration comes first and the
        // environment is set after it, so the tests here start from production and the sandbox
        // ones change it.
        banco.ConfigurarSicoob(b);
        b.Configuracoes.WebService.Ambiente = tawsProducao;
    }
};

TEST_F(SicoobV3, RegistroComTokenDoClienteECertificado) {
    Titulo("7");
    Titulo("8").Instrucao1 = "Não receber após 30 dias";
    ASSERT_TRUE(Enviar(tpInclui));
    const auto todas = banco.Recebidas();
    // One token and two registrations. Each of the three requests must have come with the client's
    // certificate, the token's included.
    ASSERT_EQ(todas.size(), 3u);
    EXPECT_EQ(todas[0].Caminho, "/auth/realms/cooperado/protocol/openid-connect/token");
    // The scopes are separated by spaces, which a form body writes as plus signs.
    EXPECT_EQ(todas[0].Corpo,
              "client_id=quarv-sicoob-cliente&scope=boletos_consulta+boletos_alteracao+boletos_inclusao&"
              "grant_type=client_credentials");
    for (const auto& r : todas) EXPECT_EQ(r.CertificadoCliente, "quarv-boletos");
    const auto chamadas = banco.Chamadas();
    EXPECT_EQ(chamadas[0].Caminho, "/cobranca-bancaria/v3/boletos");
    EXPECT_EQ(chamadas[0].Cabecalho("client_id"), "quarv-sicoob-cliente");
    // The default title (an amount per day of interest, with no amount, and no fine or discount).
    EXPECT_EQ(chamadas[0].Corpo,
              R"({"numeroCliente":123456,"codigoModalidade":1,"numeroContaCorrente":123456,"codigoEspecieDocumento":"DM",)"
              R"("dataEmissao":"2024-05-01","nossoNumero":71,"seuNumero":"NF123","identificacaoBoletoEmpresa":"SEU-1",)"
              R"("identificacaoEmissaoBoleto":2,"identificacaoDistribuicaoBoleto":2,"valor":150,)"
              R"("dataVencimento":"2024-05-20","numeroParcela":1,"aceite":false,"tipoDesconto":0,"tipoJurosMora":1,)"
              R"("dataJurosMora":"","valorJurosMora":0,"tipoMulta":0,"valorMulta":0,"pagador":{"numeroCpfCnpj":)"
              R"("12345678909","nome":"José da Silva","endereco":"Rua A 10","bairro":"Centro","cidade":"Florianópolis",)"
              R"("cep":"88000100","uf":"SC"},"gerarPdf":false,"codigoCadastrarPIX":1})");
    // The body is parsed again and its keys collected in order, so that a failure names the key
    // that moved; the comparison of the whole text above only says that something differs.
    const json::TJSONObject corpo = json::TJSONObject::Parse(chamadas[0].Corpo);
    const std::vector<std::string> chaves = {
        "numeroCliente", "codigoModalidade", "numeroContaCorrente", "codigoEspecieDocumento", "dataEmissao",
        "nossoNumero", "seuNumero", "identificacaoBoletoEmpresa", "identificacaoEmissaoBoleto",
        "identificacaoDistribuicaoBoleto", "valor", "dataVencimento", "numeroParcela", "aceite", "tipoDesconto",
        "tipoJurosMora", "dataJurosMora", "valorJurosMora", "tipoMulta", "valorMulta", "pagador", "gerarPdf", "codigoCadastrarPIX"};
    std::vector<std::string> lidas;
    for (const auto& [k, v] : corpo) lidas.push_back(k);
    EXPECT_EQ(lidas, chaves);
    EXPECT_EQ(corpo.GetString("dataVencimento"), "2024-05-20");
    EXPECT_EQ(corpo.GetString("seuNumero"), "NF123");
    EXPECT_EQ(corpo.GetString("identificacaoBoletoEmpresa"), "SEU-1");
    // Interest of the default kind (an amount per day): code 1.
    EXPECT_EQ(corpo.GetInt("tipoJurosMora"), 1);
    // The second title alone has an instruction, so its body has the list of messages and the
    // first one's has no such key.
    EXPECT_EQ(json::TJSONObject::Parse(chamadas[1].Corpo).GetArray("mensagensInstrucao")->Count(), 1);
    const TREZoBoletoRetornoWS& r = b.ListadeBoletos[0]->RetornoWeb();
    EXPECT_EQ(r.HTTPResultCode, 200);
    EXPECT_EQ(r.DadosRet.TituloRet.SeuNumero, "SEU-1");
    EXPECT_EQ(r.DadosRet.TituloRet.Vencimento, rtl::EncodeDate(2024, 5, 20));
    EXPECT_FALSE(r.DadosRet.TituloRet.EMV.empty());
    // The PIX text goes to the title as well as to its result, which lets the title be printed
    // without looking at the answer.
    EXPECT_EQ(b.ListadeBoletos[0]->GetQrCode().EMV(), r.DadosRet.TituloRet.EMV);
    GuardarCorpos("registro");
    const std::string log = Log();
    // The token and the client id, the latter being sent as a header on each call, must not be
    // readable in the log.
    EXPECT_EQ(log.find("toksicoob-1-q7w1"), std::string::npos);
    EXPECT_EQ(log.find(banco.ClientIDSicoob), std::string::npos);
}

// The movements of a period in the bank's three calls, each taking the codes of the one before.
TEST_F(SicoobV3, MovimentacoesEmTresChamadas) {
    // The filter drives the three steps. With only dates the first is made; with the request code
    // the second; with the file's id too, the third.
    TREZoBoletoWSFiltroConsulta& f = b.Configuracoes.WebService.Filtro;
    f.IndicadorSituacao = 2;
    f.DataMovimento.DataInicio = rtl::EncodeDate(2024, 5, 1);
    f.DataMovimento.DataFinal = rtl::EncodeDate(2024, 5, 31);
    ASSERT_TRUE(Enviar(tpConsulta));
    auto chamadas = banco.Chamadas();
    ASSERT_EQ(chamadas.size(), 1u);
    EXPECT_EQ(chamadas[0].Corpo, R"({"numeroCliente":123456,"tipoMovimento":5,"dataInicial":"2024-05-01","dataFinal":"2024-05-31"})");
    ASSERT_EQ(b.ListaRetornoWeb.size(), 1u);
    // The first answer has a single result whose id is the code of the request. It is put into the
    // filter by the caller, because the component does not carry it over by itself.
    f.CodigoSolicitacao = std::stoi(b.ListaRetornoWeb[0]->DadosRet.TituloRet.IdTituloBanco);
    EXPECT_EQ(f.CodigoSolicitacao, 4242);
    ASSERT_TRUE(Enviar(tpConsulta));
    ASSERT_EQ(b.ListaRetornoWeb.size(), 2u);
    EXPECT_EQ(b.ListaRetornoWeb[0]->DadosRet.TituloRet.IdTituloBanco, "901");
    EXPECT_EQ(b.ListaRetornoWeb[1]->DadosRet.TituloRet.IdTituloBanco, "902");
    // The same text describes the answer as a whole, with the count of files; the ids of the two
    // files are in the results.
    EXPECT_EQ(b.ListaRetornoWeb[0]->DetalheRetorno, "Pronto-Quantidade de arquivos :2");
    // With this the filter holds both codes, and the third call asks for the contents of the first
    // file only.
    f.IdArquivo = b.ListaRetornoWeb[0]->DadosRet.TituloRet.IdTituloBanco;
    ASSERT_TRUE(Enviar(tpConsulta));
    ASSERT_EQ(b.ListaRetornoWeb.size(), 2u);
    const TREZoBoletoTituloRet& liq = b.ListaRetornoWeb[0]->DadosRet.TituloRet;
    EXPECT_EQ(liq.EstadoTituloCobranca, "Liquidado");
    EXPECT_EQ(liq.CodigoEstadoTituloCobranca, "05");
    EXPECT_EQ(liq.ValorPago, rtl::StrToCurr("148,5"));
    EXPECT_EQ(liq.DataBaixa, rtl::EncodeDate(2024, 5, 21));
    EXPECT_EQ(b.ListaRetornoWeb[0]->Header.Conta(), "123456");
    EXPECT_EQ(b.ListaRetornoWeb[1]->DadosRet.TituloRet.EstadoTituloCobranca, "Baixado");
    // Chamadas was copied after the first send and does not grow, so it is taken again before the
    // third call is looked at.
    chamadas = banco.Chamadas();
    EXPECT_EQ(chamadas[2].Caminho, "/cobranca-bancaria/v3/boletos/movimentacoes/download");
    EXPECT_EQ(chamadas[2].Parametro("idArquivo"), "901");
    GuardarCorpos("movimentacoes");
}

TEST_F(SicoobV3, SandboxComTokenFixoSemPedirToken) {
    // In this environment the client uses a fixed token from its settings and asks for none. The
    // counter of issued tokens stays at zero, and the path has the sandbox's prefix.
    b.Configuracoes.WebService.Ambiente = tawsHomologacao;
    Titulo("7");
    ASSERT_TRUE(Enviar(tpInclui));
    EXPECT_EQ(banco.TokensEmitidos(), 0);
    const auto chamadas = banco.Chamadas();
    ASSERT_EQ(chamadas.size(), 1u);
    EXPECT_EQ(chamadas[0].Caminho, "/sicoob/sandbox/cobranca-bancaria/v3/boletos");
    EXPECT_EQ(chamadas[0].Cabecalho("Authorization"), "Bearer " + banco.TokenSandboxSicoob);
}

TEST_F(SicoobV3, ConsultaAlteracoesEOrdemDaLista) {
    TREZoTitulo& t = Titulo("7");
    ASSERT_TRUE(Enviar(tpInclui));
    // A second front, used to learn how the client names the title at the bank. Nothing is sent
    // with it.
    TBoletoWS front(b);
    front.DefinirClasseWS(cobBancoob);
    auto& cliente = dynamic_cast<TBoletoW_Sicoob_V3&>(*front.BancoWS);
    cliente.Titulo = &t;
    const std::string chave = cliente.ChaveTitulo();
    EXPECT_FALSE(chave.empty());
    // The bank's number goes into the path without leading zeros: the title "7" starts with 7 and
    // is followed by its check digit. In the registration body the same number is 71.
    EXPECT_NE(chave[0], '0');
    EXPECT_EQ(chave.substr(0, 1), "7");
    ASSERT_EQ(banco.Boletos().count(chave), 1u) << chave;

    banco.AlterarBoleto(chave, 6);
    ASSERT_TRUE(Enviar(tpConsultaDetalhe));
    const TREZoBoletoTituloRet& r = t.RetornoWeb().DadosRet.TituloRet;
    EXPECT_EQ(r.CodigoEstadoTituloCobranca, "6");
    EXPECT_EQ(r.ValorPago, rtl::StrToCurr("1234,56"));
    EXPECT_EQ(r.DataBaixa, rtl::EncodeDate(2024, 5, 21));

    // The method tells two requests apart that share a path: 71 posts to the negativation and 70
    // deletes it. Kind 7 changes the title itself, so its path has no ending.
    const struct {
        TREZoTipoOcorrencia tipo;
        const char* metodo;
        const char* fim;
    } casos[] = {{71, "POST", "/negativacoes"}, {70, "DELETE", "/negativacoes"}, {7, "PATCH", ""}, {9, "POST", "/protestos"}};
    for (const auto& c : casos) {
        t.OcorrenciaOriginal.Tipo = c.tipo;
        EXPECT_TRUE(Enviar(tpAltera)) << c.tipo;
        const auto ultima = banco.Chamadas().back();
        EXPECT_EQ(ultima.Metodo, c.metodo) << c.tipo;
        EXPECT_EQ(ultima.Caminho, "/cobranca-bancaria/v3/boletos/" + chave + c.fim);
        if (c.tipo == 71) {
            EXPECT_EQ(ultima.Corpo, R"({"numeroCliente":123456,"codigoModalidade":1})");
        }
    }
    // The due date was not altered on the title, so the change sends the date it already had, and
    // the bank still holds it.
    EXPECT_EQ(banco.Boletos().at(chave).Vencimento, "2024-05-20");

    // An unknown title: 204 becomes a rejection.
    t.SetNossoNumero("99");
    // The returned value is left aside. What matters is the rejection: the bank's 204, which would
    // otherwise count as success, is kept as the occurrence while the result's status becomes 400.
    Enviar(tpConsultaDetalhe);
    ASSERT_FALSE(t.RetornoWeb().ListaRejeicao.empty());
    EXPECT_EQ(t.RetornoWeb().ListaRejeicao.back().Ocorrencia, "204");
    EXPECT_EQ(t.RetornoWeb().HTTPResultCode, 400);

    // The movement query in its order: a file id without a request code is refused before any call.
    const size_t antes = banco.Chamadas().size();
    // The list query is made without titles, and its check runs before anything is sent, so the
    // number of calls must not change.
    b.ListadeBoletos.clear();
    b.Configuracoes.WebService.Filtro.IdArquivo = "17";
    try {
        Enviar(tpConsulta);
        FAIL();
    } catch (const EREZoBoleto& e) {
        EXPECT_EQ(e.Message(), "Erro: Para sicoob seguir a ordem para o processo de consulta em lista");
    }
    EXPECT_EQ(banco.Chamadas().size(), antes);
    GuardarCorpos("consulta-alteracoes");
}

// Version 2, in the sandbox: the fixed token, bodies of one-title arrays, date-times.
TEST_F(SicoobV3, VersaoDoisNoSandbox) {
    // The same bank with the older version of its service. The fixture's other settings stay, so
    // the differences below come from version and environment.
    b.Configuracoes.WebService.VersaoDF = "2";
    b.Configuracoes.WebService.Ambiente = tawsSandBox;
    TREZoTitulo& t = Titulo("7");
    t.Sacado().Email = "jose@exemplo.com.br";
    ASSERT_TRUE(Enviar(tpInclui));
    EXPECT_EQ(banco.TokensEmitidos(), 0);
    auto chamadas = banco.Chamadas();
    ASSERT_EQ(chamadas.size(), 1u);
    EXPECT_EQ(chamadas[0].Caminho, "/sicoob/sandbox/cobranca-bancaria/v2/boletos");
    // The machine's offset in the date-times, whatever the zone.
    std::string texto = chamadas[0].Corpo;
    // The offset of the machine's zone stands right after the nine characters of "T00:00:00" and
    // takes six, as in "-03:00". It is replaced by "Z", and the search goes on ten characters
    // further, past the text just written.
    for (size_t p = 0; (p = texto.find("T00:00:00", p)) != std::string::npos; p += 10)
        texto.replace(p + 9, 6, "Z");
    EXPECT_EQ(texto,
              R"([{"numeroContrato":123456,"modalidade":1,"numeroContaCorrente":123456,"especieDocumento":"DM",)"
              R"("dataEmissao":"2024-05-01T00:00:00Z","nossoNumero":71,"seuNumero":"NF123",)"
              R"("identificacaoBoletoEmpresa":"SEU-1","identificacaoEmissaoBoleto":2,"identificacaoDistribuicaoBoleto":2,)"
              R"("valor":150,"dataVencimento":"2024-05-20T00:00:00Z","numeroParcela":1,"aceite":false,"tipoDesconto":0,)"
              R"("tipoJurosMora":1,"dataJurosMora":"","valorJurosMora":0,"tipoMulta":0,"valorMulta":0,"pagador":)"
              R"({"numeroCpfCnpj":"12345678909","nome":"José da Silva","endereco":"Rua A 10","bairro":"Centro",)"
              R"("cidade":"Florianópolis","cep":"88000100","uf":"SC","email":["jose@exemplo.com.br"]},"gerarPdf":false,)"
              R"("codigoCadastrarPIX":1}])");
    // The body is a list with one title in it, where version 3 sends the object itself. The first
    // key differs as well: the contract's number and not the client's.
    const json::TJSONArray corpo = json::TJSONArray::Parse(chamadas[0].Corpo);
    ASSERT_EQ(corpo.Count(), 1);
    const json::TJSONObject& o = corpo[0].AsObject();
    EXPECT_EQ(o[0].first, "numeroContrato");
    EXPECT_EQ(o.GetString("dataVencimento").substr(0, 19), "2024-05-20T00:00:00");
    EXPECT_TRUE(o.GetObject("pagador")->GetArray("email") != nullptr);
    // The service answers a list with 207, a status for several results at once, and the reader
    // takes it as a success.
    EXPECT_EQ(t.RetornoWeb().HTTPResultCode, 207);
    EXPECT_EQ(t.RetornoWeb().DadosRet.TituloRet.Vencimento, rtl::EncodeDate(2024, 5, 20));
    t.OcorrenciaOriginal.Tipo = 7;
    t.SetVencimento(rtl::EncodeDate(2024, 5, 31));
    ASSERT_TRUE(Enviar(tpAltera));
    chamadas = banco.Chamadas();
    EXPECT_EQ(chamadas.back().Caminho, "/sicoob/sandbox/cobranca-bancaria/v2/boletos/prorrogacoes/data-vencimento");
    // Only the ten characters of the date are compared, since what follows is a time with the
    // machine's own offset.
    EXPECT_EQ(banco.Boletos().begin()->second.Vencimento.substr(0, 10), "2024-05-31");
    ASSERT_TRUE(Enviar(tpConsultaDetalhe));
    EXPECT_EQ(t.RetornoWeb().DadosRet.TituloRet.CodigoEstadoTituloCobranca, "1");
    EXPECT_EQ(t.RetornoWeb().Header.Conta(), "123456");
    // The calls were copied right after the change, so the last one in that copy is still the
    // change although a query has been made since.
    std::string mudanca = chamadas.back().Corpo;
    mudanca.replace(mudanca.find("T00:00:00") + 9, 6, "Z");
    EXPECT_EQ(mudanca, R"([{"numeroContrato":123456,"modalidade":1,"nossoNumero":71,"dataVencimento":"2024-05-31T00:00:00Z"}])");
    ASSERT_TRUE(Enviar(tpBaixa));
    EXPECT_EQ(banco.Chamadas().back().Caminho, "/sicoob/sandbox/cobranca-bancaria/v2/boletos/baixa");
    EXPECT_EQ(banco.Chamadas().back().Corpo, R"([{"numeroContrato":123456,"modalidade":1,"nossoNumero":71,"seuNumero":"SEU-1"}])");
    // This version has no list query, and asking for it raises instead of giving an empty list.
    EXPECT_THROW(Enviar(tpConsulta), EREZoBoleto);
    GuardarCorpos("v2-sandbox");
}

TEST_F(SicoobV3, SemCertificadoDoClienteORegistroFalha) {
    // Certificate and key are both emptied; one without the other would be a different failure.
    // The status stays 0 as no answer to the registration was ever read.
    b.Configuracoes.WebService.SetCertificado("");
    b.Configuracoes.WebService.SetChavePrivada("");
    Titulo("7");
    EXPECT_THROW(Enviar(tpInclui), EREZoBoleto);
    EXPECT_TRUE(banco.Boletos().empty());
    EXPECT_EQ(b.ListadeBoletos[0]->RetornoWeb().HTTPResultCode, 0);
}

}  // namespace

// ---- Bradesco ------------------------------------------------------------------------------------------

namespace {

class Bradesco : public ClienteWS {
protected:
    Bradesco() : ClienteWS("boleto/ws/bradesco", "09") {}
    void SetUp() override {
        ClienteWS::SetUp();
        b.Banco.SetTipoCobranca(cobBradesco);
        teste::PreencherBeneficiario(b.Cedente, "1234", "5", "0005678", "9");
        b.Cedente.CodigoCedente = "5678";
        b.Cedente.Modalidade = "09";
        // This bank's settings take the signing key from a file, so the fake's client key is
        // written into the temporary folder and its path handed over.
        rtl::WriteFileBytes(Path("bradesco.key"), testews::TBancoFalso::CertificadoCliente().KeyPem);
        banco.ConfigurarBradesco(b, Path("bradesco.key"));
    }
};

TEST_F(Bradesco, RegistroComAsserçãoEAssinaturaVerificadas) {
    TREZoTitulo& t = Titulo("1");
    // The body has the name without accents, "Jose Avila da Conceicao", which shows that the texts
    // are reduced before they are put in, and not that the sample lacked accents.
    t.Sacado().NomeSacado = "José Ávila da Conceição";
    ASSERT_TRUE(Enviar(tpInclui));
    const auto todas = banco.Recebidas();
    ASSERT_EQ(todas.size(), 2u);
    EXPECT_EQ(todas[0].Caminho, "/auth/server/v1.2/token");
    // The token request has no password: it is proved by a signed JWT. Its audience must be the
    // address of the token service itself and its subject the client id, and both are checked by a
    // library independent of the client.
    EXPECT_TRUE(JWTValidoNoPyJWT(todas[0].Parametro("assertion"), banco.Host() + "/auth/server/v1.2/token",
                                 banco.ClientIDBradesco));
    const auto& api = todas[1];
    EXPECT_EQ(api.Caminho, "/v1/boleto-hibrido/registrar-boleto");
    EXPECT_EQ(api.Cabecalho("cpf-cnpj"), "11222333000181");
    // The text the fake bank put together from the request it received. The signature in the
    // header is verified over that text, so a difference in path, body or time between what was
    // signed and what was sent would show.
    const auto canonicos = banco.CanonicosBradesco();
    ASSERT_EQ(canonicos.size(), 1u);
    EXPECT_TRUE(AssinaturaValidaNoOpenSSL(canonicos[0], api.Cabecalho("X-Brad-Signature"),
                                          rtl::teste::PastaAmostras("boleto/ws/bradesco")));
    const json::TJSONObject corpo = json::TJSONObject::Parse(api.Corpo);
    // The CNPJ 11222333000181 goes in three pieces: eight digits of the root, four of the branch
    // and two check digits.
    EXPECT_EQ(corpo.GetString("nroCpfCnpjBenef"), "11222333");
    EXPECT_EQ(corpo.GetString("filCpfCnpjBenef"), "0001");
    EXPECT_EQ(corpo.GetString("digCpfCnpjBenef"), "81");
    // The agency 1234 followed by the account filled up with zeros to fourteen digits, eighteen in
    // all.
    EXPECT_EQ(corpo.GetString("cnegocCobr"), "123400000000005678");
    EXPECT_EQ(corpo.GetString("cidtfdProdCobr"), "9");
    // The amount goes in cents: 150,00 is 15000.
    EXPECT_EQ(corpo.GetInt64("vnmnalTitloCobr"), 15000);
    EXPECT_EQ(corpo.GetString("isacdoTitloCobr"), "Jose Avila da Conceicao");
    // The postal code 88000-100 is split at the hyphen, five digits in one field and three in the
    // other.
    EXPECT_EQ(corpo.GetString("ccepSacdoTitlo"), "88000");
    EXPECT_EQ(corpo.GetString("ccomplCepSacdo"), "100");
    EXPECT_EQ(corpo.GetString("dvctoTitloCobr"), "20.05.2024");
    EXPECT_EQ(corpo.GetInt("cespceTitloCobr"), 2);
    // First and last key, checked on the parsed body before the whole text, so that a failure of
    // order is easier to place.
    EXPECT_EQ(corpo[0].first, "registrarTitulo");
    EXPECT_EQ(corpo[corpo.Count() - 1].first, "filler4");
    EXPECT_EQ(api.Corpo,
              R"({"registrarTitulo":1,"codUsuario":"APISERVIC","nroCpfCnpjBenef":"11222333","filCpfCnpjBenef":"0001",)"
              R"("digCpfCnpjBenef":"81","tipoAcesso":2,"cpssoaJuridContr":0,"ctpoContrNegoc":0,"nseqContrNegoc":0,)"
              R"("cidtfdProdCobr":"9","cnegocCobr":"123400000000005678","codigoBanco":237,"filler":"","eNseqContrNegoc":0,)"
              R"("tipoRegistro":1,"cprodtServcOper":0,"ctitloCobrCdent":"00000000001","ctitloCliCdent":"NF123",)"
              R"("demisTitloCobr":"01.05.2024","dvctoTitloCobr":"20.05.2024","cidtfdTpoVcto":0,"cindcdEconmMoeda":"00006",)"
              R"("vnmnalTitloCobr":15000,"qmoedaNegocTitlo":0,"cespceTitloCobr":2,"cindcdAceitSacdo":"N",)"
              R"("cctrlPartcTitlo":0,"cformaEmisPplta":2,"cindcdPgtoParcial":"N","qtdePgtoParcial":0,"filler1":"",)"
              R"("vdiaJuroMora":0,"pmultaAplicVcto":0,"vmultaAtrsoPgto":0,"qdiaInicMulta":0,"pdescBonifPgto01":0,)"
              R"("vdescBonifPgto01":0,"dlimDescBonif1":"","pdescBonifPgto02":0,"vdescBonifPgto02":0,"dlimDescBonif2":"",)"
              R"("pdescBonifPgto03":0,"vdescBonifPgto03":0,"dlimDescBonif3":"","vabtmtTitloCobr":0,"viofPgtoTitlo":0,)"
              R"("filler2":"","isacdoTitloCobr":"Jose Avila da Conceicao","elogdrSacdoTitlo":"Rua A","enroLogdrSacdo":"10",)"
              R"("ecomplLogdrSacdo":"ap 1","ccepSacdoTitlo":"88000","ccomplCepSacdo":"100","ebairoLogdrSacdo":"Centro",)"
              R"("imunSacdoTitlo":"Florianopolis","csglUfSacdo":"SC","indCpfCnpjSacdo":"1","nroCpfCnpjSacdo":"12345678909",)"
              R"("renderEletrSacdo":"","cdddFoneSacdo":"","cfoneSacdoTitlo":"","bancoDeb":0,"agenciaDeb":0,"agenciaDebDv":0,)"
              R"("contaDeb":0,"bancoCentProt":0,"agenciaDvCentPr":0,"isacdrAvalsTitlo":"","nroCpfCnpjSacdr":"",)"
              R"("ccepSacdrTitlo":"","ccomplCepSacdr":"","elogdrSacdrAvals":"","enroLogdrSacdr":"","ecomplLogdrSacdr":"",)"
              R"("ebairoLogdrSacdr":"","imunSacdrAvals":"","csglUfSacdr":"","indCpfCnpjSacdr":"1","renderEletrSacdr":"",)"
              R"("cdddFoneSacdr":"","cfoneSacdrTitlo":"","filler3":"","fase":1,"cindcdCobrMisto":"S","ialiasAdsaoCta":"",)"
              R"("iconcPgtoSpi":"","caliasAdsaoCta":"","ilinkGeracQrcd":"","wqrcdPdraoMercd":"","validadeAposVencimento":"",)"
              R"("filler4":""})");
    const TREZoBoletoTituloRet& r = t.RetornoWeb().DadosRet.TituloRet;
    EXPECT_EQ(r.CodigoEstadoTituloCobranca, "01");
    EXPECT_EQ(r.Vencimento, rtl::EncodeDate(2024, 5, 20));
    EXPECT_FALSE(r.EMV.empty());
    EXPECT_EQ(r.TxId.substr(0, 4), "BRAD");
    GuardarCorpos("registro");
    const std::string log = Log();
    // Neither the token nor the signed assertion may be found in the log. The assertion is a
    // credential too, as whoever has it can ask for a token while it is valid.
    EXPECT_EQ(log.find("tokbrad-1-zz81"), std::string::npos);
    EXPECT_EQ(log.find(todas[0].Parametro("assertion")), std::string::npos);
}

TEST_F(Bradesco, CorposDaBaixaEDaConsulta) {
    // The title is written off and queried without having been registered; the test looks at the
    // bodies, and the fake's answers to both are successes.
    Titulo("1");
    ASSERT_TRUE(Enviar(tpBaixa));
    ASSERT_TRUE(Enviar(tpConsultaDetalhe));
    const auto chamadas = banco.Chamadas();
    ASSERT_EQ(chamadas.size(), 2u);
    EXPECT_EQ(chamadas[0].Caminho, "/v1/boleto/titulo-baixar");
    // The agreement is the agency with the seven digits of the account, 12340005678. Here it is
    // shorter than in the registration, where the account is filled up to fourteen.
    EXPECT_EQ(chamadas[0].Corpo, R"({"cpfCnpj":{"cpfCnpj":"11222333","filial":"0001","controle":"81"},"produto":"9",)"
                                 R"("negociacao":"12340005678","nossoNumero":"00000000001","sequencia":"0","codigoBaixa":"57"})");
    EXPECT_EQ(chamadas[1].Caminho, "/v1/boleto/titulo-consultar");
    EXPECT_EQ(chamadas[1].Corpo, R"({"cpfCnpj":{"cpfCnpj":"11222333","filial":"0001","controle":"81"},"produto":"9",)"
                                 R"("negociacao":"12340005678","nossoNumero":"00000000001","sequencia":"0","status":0})");
    // Each send asks for its token (no host keeps it here).
    EXPECT_EQ(banco.TokensEmitidos(), 2);
    GuardarCorpos("baixa-consulta");
}

TEST_F(Bradesco, AlteracaoDeVencimentoERecusaDuplicada) {
    TREZoTitulo& t = Titulo("1");
    ASSERT_TRUE(Enviar(tpInclui));
    // Kind 7 makes the change one of due date. The date itself was not altered, so the body
    // repeats 20.05.2024.
    t.OcorrenciaOriginal.Tipo = 7;
    ASSERT_TRUE(Enviar(tpAltera));
    const auto ultima = banco.Chamadas().back();
    EXPECT_EQ(ultima.Metodo, "PATCH");
    EXPECT_EQ(ultima.Caminho, "/v1/boleto/alterar-titulo");
    const json::TJSONArray corpo = json::TJSONArray::Parse(ultima.Corpo);
    ASSERT_EQ(corpo.Count(), 1);
    EXPECT_EQ(corpo[0].AsObject().GetString("dataVencimento"), "20.05.2024");
    EXPECT_EQ(corpo[0].AsObject().GetString("numeroContrato"), "5678");
    // The same title again: the bank's details become the rejections.
    EXPECT_FALSE(Enviar(tpInclui));
    // The false returned just above has its reason here. The field the bank complained of is kept
    // as the code and the description as the message.
    ASSERT_EQ(t.RetornoWeb().ListaRejeicao.size(), 1u);
    EXPECT_EQ(t.RetornoWeb().ListaRejeicao[0].Codigo, "ctitloCobrCdent");
    EXPECT_EQ(t.RetornoWeb().ListaRejeicao[0].Mensagem, "Título já registrado");
    // An unknown discount kind stops the send before anything goes out.
    const size_t antes = banco.Chamadas().size();
    // A kind of discount outside the ones the client knows. The refusal comes while the body is
    // made, so the count of calls stays where it was.
    t.TipoDesconto = 7;
    EXPECT_THROW(Enviar(tpInclui), EREZoBoleto);
    EXPECT_EQ(banco.Chamadas().size(), antes);
    GuardarCorpos("alteracao");
}

}  // namespace

// ---- Credisis -------------------------------------------------------------------------------------------

namespace {

class Credisis : public ClienteWS {
protected:
    // The service is SOAP. The beneficiary's agency "12" appears in the number below filled up to
    // "0012".
    Credisis() : ClienteWS("boleto/ws/credisis", "1") {}
    void SetUp() override {
        ClienteWS::SetUp();
        b.Banco.SetTipoCobranca(cobCrediSIS);
        teste::PreencherBeneficiario(b.Cedente, "12", "0", "98765", "1");
        banco.ConfigurarCredisis(b);
    }
};

TEST_F(Credisis, RegistroNoServicoSOAP) {
    TREZoTitulo& t = Titulo("77");
    // Each character that XML must escape is in the name. A writer that joined texts without
    // escaping would produce an envelope that does not parse.
    t.Sacado().NomeSacado = "A & B <Ltda>";
    t.EspecieDoc = "NP";
    ASSERT_TRUE(Enviar(tpInclui));
    const auto chamadas = banco.Chamadas();
    ASSERT_EQ(chamadas.size(), 1u);
    const std::string& env = chamadas[0].Corpo;
    // The action is sent between quotes, which are part of the header's value and so part of the
    // comparison.
    EXPECT_EQ(chamadas[0].Cabecalho("SOAPAction"), "\"INCLUSAO\"");
    EXPECT_NE(env.find("<token>chave-credisis-&lt;&amp;&gt;-55</token>"), std::string::npos) << env;
    EXPECT_NE(env.find("<nome>A &amp; B &lt;Ltda&gt;</nome>"), std::string::npos) << env;
    EXPECT_NE(env.find("<dataLimitePagamento/>"), std::string::npos);
    EXPECT_NE(env.find("<codigoEspecie>12</codigoEspecie>"), std::string::npos);
    EXPECT_NE(env.find("<valor>150.00</valor>"), std::string::npos);
    // Twenty digits: the bank's 097, a check digit of the beneficiary's CNPJ, the agency in four,
    // 000345 for the agreement and the title's number in six. The digit is worked out by the
    // function tested further down.
    const std::string nn = "097" + DigitoDocumentoCredisis("11222333000181") + "0012" + "000345" + "000077";
    // A run of the document from the payer to the end of the title, compared as one text. It fixes
    // the order of the elements, which a search for single elements would not.
    EXPECT_NE(env.find("<boletos><boleto><pagador><nome>A &amp; B &lt;Ltda&gt;</nome><cpfCnpj>123.456.789-09</cpfCnpj>"
                       "<endereco><endereco>Rua A</endereco><bairro>Centro</bairro><cep>88000-100</cep><cidade>"
                       "Florianopolis</cidade><uf>SC</uf><numero>10</numero></endereco></pagador><documento>NF123"
                       "</documento><dataEmissao>2024-05-01</dataEmissao><dataVencimento>2024-05-20</dataVencimento>"
                       "<dataLimitePagamento/><valor>150.00</valor><nossonumero>" + nn + "</nossonumero>"
                       "<quantidadeParcelas>0</quantidadeParcelas><intervaloParcela>0</intervaloParcela><codigoEspecie>12"
                       "</codigoEspecie><protesto><tipo>1</tipo><dias>0</dias></protesto><instrucao/></boleto></boletos>"),
              std::string::npos)
        << env;
    EXPECT_NE(env.find("<nossonumero>" + nn + "</nossonumero>"), std::string::npos) << env;
    const TREZoBoletoRetornoWS& r = t.RetornoWeb();
    EXPECT_EQ(r.HTTPResultCode, 200);
    EXPECT_EQ(r.DadosRet.IDBoleto.NossoNum, nn);               // read inside the escaped XML, in upper case
    EXPECT_EQ(r.DadosRet.ControleNegocial.NSU, "1");
    // The text of the answer was escaped twice on its way, once as XML and once as the text of an
    // element, and comes out as it was typed.
    EXPECT_EQ(r.DadosRet.Excecao, "Boleto de A & B <Ltda> registrado");
    EXPECT_EQ(r.CodRetorno, "0");
    EXPECT_EQ(r.DadosRet.TituloRet.DataLimitePagto, rtl::EncodeDate(2024, 5, 20));
    GuardarCorpos("registro");
}

TEST_F(Credisis, SoRegistroEDigitoDoDocumento) {
    Titulo("1");
    try {
        // The client knows the registration alone. The write-off is refused while the body is
        // made, which the empty list of calls below confirms.
        Enviar(tpBaixa);
        FAIL();
    } catch (const EREZoBoleto& e) {
        EXPECT_EQ(e.Message(), "Erro: TREZoTituloOperação BAIXA_BOLETO nao Implementado para este Banco");
    }
    EXPECT_TRUE(banco.Chamadas().empty());
    // Remainders 0, 1 and 10 give "1"; 4 gives "7".
    EXPECT_EQ(DigitoDocumentoCredisis("0"), "1");
    EXPECT_EQ(DigitoDocumentoCredisis("5"), "1");   // 10 % 11 = 10
    // The last digit weighs 2, so "2" gives 4 and 11 - 4 = 7. In the same way "5" gives 10, and 11
    // - 10 = 1.
    EXPECT_EQ(DigitoDocumentoCredisis("2"), "7");   // 4
    // A fault answered with 500 is the transport's error.
    Titulo("2");
    // Takes the first title out, so the send that follows has just the new one.
    b.ListadeBoletos.erase(b.ListadeBoletos.begin());
    // Another key than the fake's, which makes it answer with a fault and an error status. The
    // exception then comes from the transport, and nothing is registered.
    b.Cedente.CedenteWS.ClientSecret = "outra";
    EXPECT_THROW(Enviar(tpInclui), EREZoBoleto);
    EXPECT_TRUE(banco.Boletos().empty());
}

}  // namespace

// ---- Sicredi API V2 -----------------------------------------------------------------------------------

namespace {

class SicrediV2 : public ClienteWS {
protected:
    SicrediV2() : ClienteWS("boleto/ws/sicredi", "1") {}
    void SetUp() override {
        ClienteWS::SetUp();
        b.Banco.SetTipoCobranca(cobSicred);
        // The agency's digit is given with two places, "09", because this bank reads it as the
        // number of the office; it goes out as a header of its own.
        teste::PreencherBeneficiario(b.Cedente, "0710", "09", "12345", "6");
        b.Cedente.CodigoCedente = "12345";
        b.Cedente.CedenteWS.IndicadorPix = true;
        banco.ConfigurarSicredi(b);
    }
};

TEST_F(SicrediV2, RegistroComSenhaEChaveDaAPI) {
    TREZoTitulo& t = Titulo("1");
    // Spaces at both ends and more than eighty characters. What goes out is trimmed first and cut
    // after, so the eighty characters counted begin at the "N".
    t.Mensagem().Add("  Não receber após o vencimento, nem com juros: uma linha bem longa que passa de oitenta caracteres  ");
    ASSERT_TRUE(Enviar(tpInclui));
    const auto todas = banco.Recebidas();
    ASSERT_EQ(todas.size(), 2u);
    EXPECT_EQ(todas[0].Caminho, "/sb/auth/openapi/token");
    // The password has characters that separate the parts of a form. The fake reads the field back
    // whole, so they were encoded in the body.
    EXPECT_EQ(todas[0].Parametro("password"), banco.SenhaSicredi);   // "&" and "=" survive the form
    const auto& api = todas[1];
    EXPECT_EQ(api.Caminho, "/sb/cobranca/boleto/v1/boletos");
    EXPECT_EQ(api.Cabecalho("posto"), "09");
    EXPECT_EQ(api.Cabecalho("cooperativa"), "0710");
    EXPECT_EQ(api.Corpo,
              R"({"tipoCobranca":"HIBRIDO","codigoBeneficiario":"12345","especieDocumento":)"
              R"("DUPLICATA_MERCANTIL_INDICACAO","nossoNumero":"242000017","seuNumero":"SEU-1",)"
              R"("dataVencimento":"2024-05-20","valor":150,"pagador":{"tipoPessoa":"PESSOA_FISICA","documento":)"
              R"("12345678909","nome":"José da Silva","endereco":"Rua A 10","cidade":"Florianópolis","uf":"SC",)"
              R"("cep":"88000100"},"mensagens":["Não receber após o vencimento, nem com juros: uma linha bem longa )"
              R"(que passa de o"]})");
    const json::TJSONObject corpo = json::TJSONObject::Parse(api.Corpo);
    EXPECT_EQ(corpo.GetString("tipoCobranca"), "HIBRIDO");
    EXPECT_EQ(corpo.GetString("especieDocumento"), "DUPLICATA_MERCANTIL_INDICACAO");
    EXPECT_EQ(corpo.GetString("dataVencimento"), "2024-05-20");
    EXPECT_EQ(corpo.GetObject("pagador")->GetString("tipoPessoa"), "PESSOA_FISICA");
    ASSERT_NE(corpo.GetArray("mensagens"), nullptr);
    // The pointer was checked one line above, and an assertion there ends the test before this is
    // reached with none.
    const std::string linha = (*corpo.GetArray("mensagens"))[0].AsString();
    // The length is counted in characters. The line has letters of two bytes, so a cut by bytes
    // would give fewer than eighty and could split one of them.
    EXPECT_EQ(rtl::Length(linha), 80);
    EXPECT_EQ(linha.substr(0, 4), "Não");
    const TREZoBoletoRetornoWS& r = t.RetornoWeb();
    EXPECT_EQ(r.HTTPResultCode, 201);
    EXPECT_FALSE(r.DadosRet.TituloRet.EMV.empty());
    EXPECT_EQ(r.DadosRet.TituloRet.TxId.substr(0, 7), "SICREDI");
    const std::string log = Log();
    for (const std::string& s : {banco.SenhaSicredi, banco.ChaveAppSicredi, std::string("toksicredi-1-k4")})
        EXPECT_EQ(log.find(s), std::string::npos) << s;
    GuardarCorpos("registro");
}

TEST_F(SicrediV2, AlteracaoBaixaConsultaEPosto) {
    TREZoTitulo& t = Titulo("1");
    ASSERT_TRUE(Enviar(tpInclui));
    t.OcorrenciaOriginal.Tipo = 7;
    t.SetVencimento(rtl::EncodeDate(2024, 6, 1));
    ASSERT_TRUE(Enviar(tpAltera));
    // The number the fake stored the title under, taken from its own list so that the path below
    // does not depend on a second calculation of the check digit.
    const std::string nn = banco.Boletos().begin()->first;
    EXPECT_EQ(banco.Boletos().at(nn).Vencimento, "2024-06-01");
    EXPECT_EQ(banco.Chamadas().back().Caminho, "/sb/cobranca/boleto/v1/boletos/" + nn + "/data-vencimento");
    ASSERT_TRUE(Enviar(tpConsultaDetalhe));
    EXPECT_EQ(t.RetornoWeb().DadosRet.TituloRet.CodigoEstadoTituloCobranca, "1");
    ASSERT_TRUE(Enviar(tpBaixa));
    // The write-off has nothing to say in its body, yet an empty object is sent. The beneficiary
    // is named by the header checked next.
    EXPECT_EQ(banco.Chamadas().back().Corpo, "{}");
    EXPECT_EQ(banco.Chamadas().back().Cabecalho("codigoBeneficiario"), "12345");
    EXPECT_EQ(t.RetornoWeb().DadosRet.TituloRet.HoraBaixa, "10:00:00");
    // A discount change without a discount is refused before the send; so is a one-digit "posto".
    t.OcorrenciaOriginal.Tipo = 43;
    // With kind 43 this second value says what is to be changed, and 0 is the discount. The title
    // has none, so the change is refused.
    t.OcorrenciaOriginal.TipoAlteracao = 0;
    const size_t antes = banco.Chamadas().size();
    EXPECT_THROW(Enviar(tpAltera), EREZoBoleto);
    // One digit where two are needed. The query is stopped before the token or the title's
    // request, as the unchanged count at the end shows.
    b.Cedente.AgenciaDigito = "9";
    try {
        Enviar(tpConsultaDetalhe);
        FAIL();
    } catch (const EREZoBoleto& e) {
        EXPECT_EQ(e.Message(), "Erro: Agência necessidade de dois digitos!");
    }
    EXPECT_EQ(banco.Chamadas().size(), antes);
    GuardarCorpos("alteracao-baixa");
}

}  // namespace

// ---- Sicredi e-commerce ---------------------------------------------------------------------------------

namespace {

class SicrediECommerce : public ClienteWS {
protected:
    // The older service of the same bank. No version is set here, and that is what makes the front
    // choose it.
    SicrediECommerce() : ClienteWS("boleto/ws/sicredi-ecommerce", "1", testews::TOpcoesBancoFalso{true}) {}
    void SetUp() override {
        ClienteWS::SetUp();
        b.Banco.SetTipoCobranca(cobSicred);
        teste::PreencherBeneficiario(b.Cedente, "0710", "09", "12345", "6");
        b.Cedente.CodigoCedente = "12345";
        banco.ConfigurarSicrediECommerce(b);
    }
};

TEST_F(SicrediECommerce, UmaChavePorRequisicao) {
    TREZoTitulo& t = Titulo("1");
    Titulo("2");
    ASSERT_TRUE(Enviar(tpInclui));
    // A key is asked for each title and not kept for the next, because the service takes a key
    // once only in this fake. Two titles therefore make four calls, key and title in turn.
    EXPECT_EQ(banco.ChavesECommerce(), 2);
    auto chamadas = banco.Chamadas();
    ASSERT_EQ(chamadas.size(), 4u);
    EXPECT_EQ(chamadas[1].Caminho, "/sicredi-cobranca-ws-ecomm-api/ecomm/v1/boleto/emissao");
    EXPECT_EQ(chamadas[1].Cabecalho("token"), "chave-1-e7");
    EXPECT_EQ(chamadas[3].Cabecalho("token"), "chave-2-e7");
    // The dates are written with day, month and year and slashes, and the telephone the payer
    // lacks is sent as "0".
    EXPECT_EQ(chamadas[1].Corpo,
              R"({"agencia":"0710","posto":"09","cedente":"12345","especieDocumento":"A","dataVencimento":"20/05/2024",)"
              R"("valor":150,"mensagem":"","descontoAntecipado":0,"tipoDesconto":"B","tipoJuros":"","juros":0,)"
              R"("tipoPessoa":1,"cpfCnpj":"12345678909","nome":"José da Silva","endereco":"Rua A 10","cep":"88000100",)"
              R"("cidade":"Florianópolis","uf":"SC","telefone":"0","email":"","seuNumero":"00001",)"
              R"("nossoNumero":"242000017"})");
    const json::TJSONObject corpo = json::TJSONObject::Parse(chamadas[1].Corpo);
    EXPECT_EQ(corpo.GetString("dataVencimento"), "20/05/2024");
    EXPECT_EQ(corpo.GetString("telefone"), "0");
    EXPECT_EQ(corpo.GetString("especieDocumento"), "A");
    EXPECT_EQ(t.RetornoWeb().HTTPResultCode, 201);
    EXPECT_FALSE(t.RetornoWeb().DadosRet.TituloRet.LinhaDig.empty());
    // Takes the second title out and leaves the first, whose reference is still good: the list
    // holds pointers, and only the last one was dropped.
    b.ListadeBoletos.pop_back();
    t.OcorrenciaOriginal.Tipo = 7;
    t.SetVencimento(rtl::EncodeDate(2024, 6, 3));
    ASSERT_TRUE(Enviar(tpAltera));
    chamadas = banco.Chamadas();
    EXPECT_EQ(chamadas.back().Corpo,
              R"({"agencia":"0710","posto":"09","cedente":"12345","nossoNumero":"242000017","instrucaoComando":)"
              R"("ALTERACAO_VENCIMENTO","complementoInstrucao":null,"tipoVencimento":"DATA_ESPECIFICA","data1":"03/06/2024"})");
    const json::TJSONObject instr = json::TJSONObject::Parse(chamadas.back().Corpo);
    EXPECT_EQ(instr.GetString("instrucaoComando"), "ALTERACAO_VENCIMENTO");
    // The key is there with a null value. Leaving it out would be another body, and the text
    // compared above has it as null.
    EXPECT_TRUE(instr.Get("complementoInstrucao").IsNull());
    EXPECT_EQ(instr.GetString("data1"), "03/06/2024");
    ASSERT_TRUE(Enviar(tpConsultaDetalhe));
    // The query gives its parameters in the address, the title's number among them.
    EXPECT_EQ(banco.Chamadas().back().Parametro("nossoNumero"), "242000017");
    EXPECT_EQ(t.RetornoWeb().DadosRet.TituloRet.EstadoTituloCobranca, "EM CARTEIRA");
    ASSERT_TRUE(Enviar(tpBaixa));
    EXPECT_EQ(banco.Chamadas().back().Corpo,
              R"({"agencia":"0710","posto":"09","cedente":"12345","nossoNumero":"242000017","instrucaoComando":)"
              R"("PEDIDO_BAIXA","complementoInstrucao":null})");
    EXPECT_EQ(t.RetornoWeb().DadosRet.TituloRet.Vencimento, rtl::EncodeDate(2024, 6, 3));
    const std::string log = Log();
    EXPECT_EQ(log.find("chave-1-e7"), std::string::npos);
    EXPECT_EQ(log.find(banco.TokenECommerce), std::string::npos);
    GuardarCorpos("registro-alteracao");
    // The list of a due-date period.
    b.ListadeBoletos.clear();
    TREZoBoletoWSFiltroConsulta& f = b.Configuracoes.WebService.Filtro;
    f.IndicadorSituacao = 1;
    // Both ends of the period are needed for the address, where they appear with slashes as in the
    // bodies.
    f.DataVencimento.DataInicio = rtl::EncodeDate(2024, 6, 1);
    f.DataVencimento.DataFinal = rtl::EncodeDate(2024, 6, 30);
    ASSERT_TRUE(Enviar(tpConsulta));
    const auto lista = banco.Chamadas().back();
    EXPECT_EQ(lista.Caminho, "/sicredi-cobranca-ws-ecomm-api/ecomm/v1/boleto/consulta");
    EXPECT_EQ(lista.Parametro("tipoData"), "DATA_VENCIMENTO");
    EXPECT_EQ(lista.Parametro("dataInicio"), "01/06/2024");
    EXPECT_EQ(lista.Parametro("agencia"), "0710");
    // Both registered titles, one result each.
    ASSERT_EQ(b.ListaRetornoWeb.size(), 2u);
    // The first result is the title whose due date was changed, and it comes back with the new
    // date, so the list is read from the bank and not from what was sent.
    EXPECT_EQ(b.ListaRetornoWeb[0]->DadosRet.TituloRet.NossoNumero, "242000017");
    EXPECT_EQ(b.ListaRetornoWeb[0]->DadosRet.TituloRet.Vencimento, rtl::EncodeDate(2024, 6, 3));
    // The list was emptied for the query, which destroyed the earlier titles; a write-off needs a
    // title again.
    Titulo("1");
    // A refused key stops the send before the boleto's request.
    b.Cedente.CedenteWS.ClientID = "outro";
    const size_t antes = banco.Chamadas().size();
    EXPECT_THROW(Enviar(tpBaixa), EREZoBoleto);
    // Exactly one call more: the request for the key, which was refused. The write-off itself was
    // not tried.
    EXPECT_EQ(banco.Chamadas().size(), antes + 1);
}

}  // namespace

// ---- Change bodies of the cooperatives' APIs ---------------------------------------------------------------

namespace {

// Each change kind's path, method and whole body, built by the client alone.
TEST_F(SicoobV3, CorposDasAlteracoes) {
    TREZoTitulo& t = Titulo("7");
    // Interest, fine, discount and rebate are set once and stay for the rows that follow. Each row
    // must take from the title its own part alone, so a body with another's part in it would fail.
    t.ValorMoraJuros = rtl::Currency::FromDouble(1.5);
    t.DataMoraJuros = t.GetVencimento() + 1;
    t.PercentualMulta = rtl::Currency::FromDouble(2);
    t.DataMulta = t.GetVencimento() + 1;
    t.TipoDesconto = 1;
    t.ValorDesconto = rtl::Currency(5);
    t.DataDesconto = t.GetVencimento() - 5;
    t.ValorAbatimento = rtl::Currency(3);
    TBoletoWS front(b);
    b.Configuracoes.WebService.Operacao = tpAltera;
    front.DefinirClasseWS(cobBancoob);
    // Seen as a REST client, which gives the tests the method and the address it has chosen. The
    // concrete class is needed only for the title's key.
    auto& c = dynamic_cast<TBoletoWSREST&>(*front.BancoWS);
    c.Titulo = &t;
    const std::string k = dynamic_cast<TBoletoW_Sicoob_V3&>(c).ChaveTitulo();
    // Changes to the title itself are a PATCH on its own address, each with one named group in the
    // body. Negativation, protest and write-off have an address of their own and just the two
    // identifying numbers.
    const struct {
        TREZoTipoOcorrencia tipo;
        const char* metodo;
        std::string fim;
        const char* corpo;
    } casos[] = {
        {7, "PATCH", "", R"({"numeroCliente":123456,"codigoModalidade":1,"prorrogacaoVencimento":{"dataVencimento":"2024-05-20"}})"},
        {18, "PATCH", "", R"({"numeroCliente":123456,"codigoModalidade":1,"seuNumero":{"seuNumero":"NF123","identificacaoBoletoEmpresa":"SEU-1"}})"},
        {5, "PATCH", "", R"({"numeroCliente":123456,"codigoModalidade":1,"desconto":{"tipoDesconto":1,"dataPrimeiroDesconto":"2024-05-15","valorPrimeiroDesconto":5}})"},
        {49, "PATCH", "", R"({"numeroCliente":123456,"codigoModalidade":1,"jurosMora":{"tipoJurosMora":1,"dataJurosMora":"2024-05-21","valorJurosMora":1.5}})"},
        {50, "PATCH", "", R"({"numeroCliente":123456,"codigoModalidade":1,"multa":{"tipoMulta":2,"dataMulta":"2024-05-21","valorMulta":2}})"},
        {54, "PATCH", "", R"({"numeroCliente":123456,"codigoModalidade":1,"abatimento":{"valorAbatimento":3}})"},
        {72, "PATCH", "/negativacoes", R"({"numeroCliente":123456,"codigoModalidade":1})"},
        {10, "PATCH", "/protestos", R"({"numeroCliente":123456,"codigoModalidade":1})"},
        {1, "POST", "/baixar", R"({"numeroCliente":123456,"codigoModalidade":1})"},
    };
    for (const auto& x : casos) {
        t.OcorrenciaOriginal.Tipo = x.tipo;
        // Making the body also sets the method and the address, which is why they are checked
        // after it in this order. Asked before, they would be the ones of the row above.
        EXPECT_EQ(c.GerarRemessa(), x.corpo) << x.tipo;
        EXPECT_EQ(TextoMetodoHTTP(c.MetodoHTTP), std::string(x.metodo)) << x.tipo;
        EXPECT_EQ(c.URL, banco.Host() + "/cobranca-bancaria/v3/boletos/" + k + x.fim) << x.tipo;
        rtl::teste::GuardarAmostra("boleto/ws/sicoob", "alteracao-" + std::to_string(x.tipo) + ".json", x.corpo);
    }
    // The bodies of this client have no PIX creation, and the attempt raises instead of giving an
    // empty body that would be sent.
    b.Configuracoes.WebService.Operacao = tpPIXCriar;
    EXPECT_THROW(c.GerarRemessa(), EREZoBoletoWSException);
}

TEST_F(SicrediV2, CorposDasAlteracoes) {
    TREZoTitulo& t = Titulo("1");
    // Set once for the rows below. The sum of 1,5 is the interest, 5 the discount with its last
    // day on 15/05 and 3 the rebate.
    t.ValorMoraJuros = rtl::Currency::FromDouble(1.5);
    t.ValorDesconto = rtl::Currency(5);
    t.DataDesconto = t.GetVencimento() - 5;
    t.ValorAbatimento = rtl::Currency(3);
    TBoletoWS front(b);
    b.Configuracoes.WebService.Operacao = tpAltera;
    front.DefinirClasseWS(cobSicred);
    auto& c = dynamic_cast<TBoletoWSREST&>(*front.BancoWS);
    c.Titulo = &t;
    // Kind 43 stands for several changes, told apart by the second column: 0 the amount of the
    // discount, 1 the interest, 3 the discount's last day. The other kinds leave it at 0.
    const struct {
        TREZoTipoOcorrencia tipo;
        uint8_t alteracao;
        const char* fim;
        const char* corpo;
    } casos[] = {
        {3, 0, "/conceder-abatimento", R"({"valorAbatimento":3})"},
        {7, 0, "/data-vencimento", R"({"dataVencimento":"2024-05-20"})"},
        {43, 0, "/desconto", R"({"valorDesconto1":5})"},
        {43, 1, "/juros", R"({"valorOuPercentual":1.5})"},
        {43, 3, "/data-desconto", R"({"data1":"2024-05-15"})"},
    };
    for (const auto& x : casos) {
        t.OcorrenciaOriginal.Tipo = x.tipo;
        t.OcorrenciaOriginal.TipoAlteracao = x.alteracao;
        EXPECT_EQ(c.GerarRemessa(), x.corpo) << x.tipo;
        // The address is worked out by a call of its own in this client, after the body. Without
        // it the address would still be the one from before.
        c.DefinirURL();
        EXPECT_TRUE(rtl::EndsStr(x.fim, c.URL)) << c.URL;
        EXPECT_EQ(c.MetodoHTTP, htPATCH);
        rtl::teste::GuardarAmostra("boleto/ws/sicredi",
                                   "alteracao-" + std::to_string(x.tipo) + "-" + std::to_string(x.alteracao) + ".json", x.corpo);
    }
    // A kind with no body in this client. The message names the class, the operation and the
    // number of the occurrence, so it can be traced from a customer's log.
    t.OcorrenciaOriginal.Tipo = 18;
    try {
        c.GerarRemessa();
        FAIL();
    } catch (const EREZoBoletoWSException& e) {
        EXPECT_EQ(e.Message(), "TBoletoW_Sicredi_APIV2Operação  RequisicaoAltera/Operação/tpAltera para ocorrência 18 "
                               "nao Implementado para este Banco");
    }
}

}  // namespace

namespace {

TEST_F(Bradesco, CorposDasAlteracoes) {
    TREZoTitulo& t = Titulo("1");
    // Interest of 1,5 a day starting one day after the due date. The row of kind 37 shows both as
    // this bank wants them: 150 cents, and 1 for the days until it starts.
    t.ValorMoraJuros = rtl::Currency::FromDouble(1.5);
    t.DataMoraJuros = t.GetVencimento() + 1;
    t.PercentualMulta = rtl::Currency::FromDouble(2);
    t.DataMulta = t.GetVencimento() + 1;
    t.ValorAbatimento = rtl::Currency(3);
    TBoletoWS front(b);
    b.Configuracoes.WebService.Operacao = tpAltera;
    front.DefinirClasseWS(cobBradesco);
    auto& c = dynamic_cast<TBoletoWSREST&>(*front.BancoWS);
    c.Titulo = &t;
    // The part the bodies have in common up to the closing quote of the number. The number is the
    // bank's printed form with its punctuation taken out, so the check digit stays.
    const std::string cabeca = R"([{"numeroContrato":"5678","modalidade":"09","nossoNumero":")" +
                               rtl::SomenteNumeros(b.Banco.MontarCampoNossoNumero(t)) + "\"";
    // The first two kinds have an address of their own. For the others the expected address is the
    // host with nothing after it, which is what the empty path means when it is joined below.
    const struct {
        TREZoTipoOcorrencia tipo;
        const char* metodo;
        const char* caminho;
        const char* resto;
    } casos[] = {
        {1, "PATCH", "/v1/boleto/titulo-baixar", R"(,"seuNumero":"SEU-1"}])"},
        {7, "PATCH", "/v1/boleto/alterar-titulo", R"(,"dataVencimento":"20.05.2024"}])"},
        {37, "PATCH", "", R"(,"vdiaJuroMora":150,"qdiaInicJuro":1}])"},
        {50, "PATCH", "", R"(,"pmultaAplicVcto":2,"qdiaInicMulta":1}])"},
        {54, "PATCH", "", R"(,"valorAbatimento":3}])"},
        {64, "PATCH", "", R"(,"especieDocumento":2}])"},
        {9, "POST", "", "}]"},
        {10, "DELETE", "", "}]"},
    };
    for (const auto& x : casos) {
        t.OcorrenciaOriginal.Tipo = x.tipo;
        // The body is made first, since the method and the address compared next are set on the
        // way.
        EXPECT_EQ(c.GerarRemessa(), cabeca + x.resto) << x.tipo;
        EXPECT_EQ(TextoMetodoHTTP(c.MetodoHTTP), std::string(x.metodo)) << x.tipo;
        EXPECT_EQ(c.URL, banco.Host() + x.caminho) << x.tipo;
        rtl::teste::GuardarAmostra("boleto/ws/bradesco", "alteracao-" + std::to_string(x.tipo) + ".json",
                                   cabeca + x.resto);
    }
    // Signed with the body: the headers of the last one carry its signature.
    EXPECT_FALSE(c.HeaderParams.empty());
    // Bodies of this bank are signed, and the signature covers the text. It has to be made again
    // with each body, so the header is looked at after the last one.
    EXPECT_EQ(c.HeaderParams[0].first, "X-Brad-Signature");
}

}  // namespace

// ---- Itaú API v2 ----------------------------------------------------------------------------------------

namespace {

class ItauAPI : public ClienteWS {
protected:
    ItauAPI() : ClienteWS("boleto/ws/itau", "109", testews::TOpcoesBancoFalso{true}) {}
    void SetUp() override {
        ClienteWS::SetUp();
        b.Banco.SetTipoCobranca(cobItau);
        teste::PreencherBeneficiario(b.Cedente, "1500", "0", "56789", "3");
        // The key has spaces around it as typed by a user. The body of a registration with PIX has
        // it without them.
        b.Cedente.PIX.Chave = "  11222333000181 ";
        b.Cedente.CodigoCedente = "56789";
        banco.ConfigurarItau(b);
    }
    // A title with a fine, interest, two discounts, three instructions and a protest.
    TREZoTitulo& TituloCompleto(const std::string& nn) {
        // The fields are set by hand for the long body compared in the registration test. A change
        // here changes that text.
        TREZoTitulo& t = Titulo(nn);
        const rtl::TDateTime venc = t.GetVencimento();
        t.PercentualMulta = rtl::Currency::FromDouble(2);
        t.DataMulta = venc + 1;
        t.ValorMoraJuros = rtl::Currency::FromDouble(0.5);
        t.DataMoraJuros = venc + 1;
        t.TipoDesconto = 1;
        t.ValorDesconto = rtl::Currency(5);
        t.DataDesconto = venc - 5;
        // The second discount has an amount and no date. In the body it becomes an empty object
        // behind the first one, which is how the list keeps its place.
        t.ValorDesconto2 = rtl::Currency(3);
        // The instructions hold a code and a number of days with a hyphen between them; "1-05"
        // goes out as code "1" and "05" days.
        t.Instrucao1 = "1-05";
        t.Instrucao2 = "2-10";
        t.Instrucao3() = "3-15";
        t.SetDiasDeProtesto(5);
        return t;
    }
};

TEST_F(ItauAPI, IdentificadorDoBeneficiario) {
    // Agency in four digits, account in seven and one check digit, twelve in all. "12345" is cut
    // to "1234"; "12", "5" and "4" give 0012, 0000005 and 4. A digit for agency and account
    // together, when given, takes the place of the account's own, as 7 does for 0 in the third
    // row.
    const struct {
        const char *agencia, *conta, *digito, *dv, *id;
    } casos[] = {{"1234", "56789", "0", "", "123400567890"},
                 {"12345", "56789", "0", "", "123400567890"},
                 {"1234", "56789", "0", "7", "123400567897"},
                 {"12", "5", "4", "", "001200000054"}};
    TBoletoWS front(b);
    front.DefinirClasseWS(cobItau);
    auto& c = dynamic_cast<TBoletoW_Itau_API&>(*front.BancoWS);
    for (const auto& x : casos) {
        b.Cedente.SetAgencia(x.agencia);
        b.Cedente.SetConta(x.conta);
        b.Cedente.ContaDigito = x.digito;
        b.Cedente.DigitoVerificadorAgenciaConta = x.dv;
        EXPECT_EQ(c.IdBeneficiario(), x.id) << x.agencia << " " << x.conta;
    }
    // The beneficiary's refusals come before any request.
    const struct {
        // One part of the beneficiary is missing in each row, the other two being there, so the
        // message can only be about the missing one.
        const char *agencia, *conta, *digito, *mensagem;
    } recusas[] = {{"", "1", "1", " Obrigatório informar o agenciaBeneficiario. "},
                   {"1", "", "1", " Obrigatório informar o contaBeneficiario. "},
                   {"1", "1", "", " Obrigatório informar o DigitoVerificadorAgenciaContaBeneficiario. "}};
    b.Configuracoes.WebService.Operacao = tpConsulta;
    for (const auto& x : recusas) {
        b.Cedente.SetAgencia(x.agencia);
        b.Cedente.SetConta(x.conta);
        b.Cedente.ContaDigito = x.digito;
        // The combined digit of the rows above would stand in for the account's digit and hide the
        // third refusal, so it is cleared.
        b.Cedente.DigitoVerificadorAgenciaConta.clear();
        try {
            // The identification is part of the address for the list query, and so the refusal
            // comes from there.
            c.DefinirURL();
            ADD_FAILURE() << x.mensagem;
        } catch (const EREZoBoletoWSException& e) {
            EXPECT_EQ(e.Message(), std::string("TBoletoW_Itau_API") + x.mensagem);
        }
    }
}

TEST_F(ItauAPI, RegistroSemPIXComEtapaDeValidacao) {
    // The expected body shows the scales at work: 150,00 is seventeen digits of cents, the fine of
    // 2 per cent is 000000200000 with five decimals, and the interest of 0,50 is fifty cents.
    TREZoTitulo& t = TituloCompleto("12345678");
    ASSERT_TRUE(Enviar(tpInclui));
    const auto todas = banco.Recebidas();
    ASSERT_EQ(todas.size(), 2u);
    EXPECT_EQ(todas[0].Caminho, "/api/oauth/token");   // homologation: the production token host
    EXPECT_EQ(todas[0].Parametro("client_secret"), banco.ClientSecretItau);
    const auto& api = todas[1];
    EXPECT_EQ(api.Metodo, "POST");
    EXPECT_EQ(api.Caminho, "/cash_management/v2/boletos");
    // The client id goes out twice, as the application's key and as the correlation, so it must be
    // masked in the log in both places.
    EXPECT_EQ(api.Cabecalho("x-itau-apikey"), banco.ClientIDItau);
    EXPECT_EQ(api.Cabecalho("x-itau-correlationID"), banco.ClientIDItau);
    EXPECT_EQ(api.Corpo,
              R"({"data":{"etapa_processo_boleto":"validacao","codigo_canal_operacao":"API","beneficiario":)"
              R"({"id_beneficiario":"150000567893"},"dado_boleto":{"descricao_instrumento_cobranca":"boleto",)"
              R"("tipo_boleto":"a vista","codigo_carteira":109,"valor_total_titulo":"00000000000015000",)"
              R"("codigo_especie":"01","valor_abatimento":"00000000000000000","data_emissao":"2024-05-01",)"
              R"("indicador_pagamento_parcial":"True","quantidade_maximo_parcial":0,"desconto_expresso":"False",)"
              R"("pagador":{"pessoa":{"nome_pessoa":"José da Silva","tipo_pessoa":{"codigo_tipo_pessoa":"F",)"
              R"("numero_cadastro_pessoa_fisica":"12345678909"}},"endereco":{"nome_logradouro":"Rua A 10",)"
              R"("nome_bairro":"Centro","nome_cidade":"Florianópolis","sigla_UF":"SC","numero_CEP":"88000-100"}},)"
              R"("dados_individuais_boleto":[{"numero_nosso_numero":"12345678","data_vencimento":"2024-05-20",)"
              R"("valor_titulo":"00000000000015000","texto_uso_beneficiario":"0","texto_seu_numero":"SEU-1"}],)"
              R"("multa":{"codigo_tipo_multa":"02","percentual_multa":"000000200000","quantidade_dias_multa":1},)"
              R"("juros":{"codigo_tipo_juros":"93","quantidade_dias_juros":1,"valor_juros":"00000000000000050"},)"
              R"("desconto":{"codigo_tipo_desconto":"01","descontos":[{"data_desconto":"2024-05-15",)"
              R"("valor_desconto":"00000000000000500"},{}]},"recebimento_divergente":{"codigo_tipo_autorizacao":"01",)"
              R"("codigo_tipo_recebimento":"P"},"instrucao_cobranca":[{"codigo_instrucao_cobranca":"1",)"
              R"("quantidade_dias_apos_vencimento":"05","dia_util":false},{"codigo_instrucao_cobranca":"2",)"
              R"("quantidade_dias_apos_vencimento":"10","dia_util":false},{"codigo_instrucao_cobranca":"3",)"
              R"("quantidade_dias_apos_vencimento":"15","dia_util":false}],"protesto":{"protesto":"True",)"
              R"("quantidade_dias_protesto":5}}}})");
    const TREZoBoletoRetornoWS& r = t.RetornoWeb();
    EXPECT_EQ(r.HTTPResultCode, 200);
    EXPECT_TRUE(r.ListaRejeicao.empty());
    // The values are read from the bank's answer and not from the title. The typed line and the
    // barcode are the fake's own texts.
    const TREZoBoletoTituloRet& x = r.DadosRet.TituloRet;
    EXPECT_EQ(x.LinhaDig, "34191" + std::string(42, '4'));
    EXPECT_EQ(r.DadosRet.IDBoleto.CodBarras, "3419" + std::string(40, '3'));
    EXPECT_EQ(x.NossoNumero, "12345678");
    EXPECT_EQ(x.ValorDocumento, rtl::Currency(150));
    EXPECT_EQ(x.Sacado.CNPJCPF, "12345678909");
    EXPECT_EQ(x.Carteira, "109");
    // A date the sample title does not have, so it can only come from the answer.
    EXPECT_EQ(x.DataProcessamento, rtl::EncodeDate(2024, 5, 10));
    ASSERT_EQ(x.Mensagem.Count(), 1);
    EXPECT_EQ(x.Mensagem[0], "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO.");
    EXPECT_TRUE(x.EMV.empty());
    const std::string log = Log();
    // The client id is looked for as well, since this bank uses it as a key in a header.
    for (const std::string& s : {banco.ClientSecretItau, banco.ClientIDItau, std::string("tokitau-1-q9")})
        EXPECT_EQ(log.find(s), std::string::npos) << s;
    GuardarCorpos("registro");
}

TEST_F(ItauAPI, CasosDoCorpoDeRegistro) {
    TREZoTitulo& t = Titulo("12345678");
    TBoletoWS front(b);
    b.Configuracoes.WebService.Operacao = tpInclui;
    front.DefinirClasseWS(cobItau);
    auto& c = dynamic_cast<TBoletoW_Itau_API&>(*front.BancoWS);
    c.Titulo = &t;
    // Makes the whole body again on each call and picks one member of the title's part out of it,
    // so a change to the title just before is seen. "ausente" stands for a key that is not there,
    // which differs from one that is empty.
    auto membro = [&](const char* chave) {
        const json::TJSONObject o = json::TJSONObject::Parse(c.GerarRemessa());
        const json::TJSONValue* v = o.GetObject("data")->GetObject("dado_boleto")->Find(chave);
        return v ? v->ToJSON() : std::string("ausente");
    };
    // The fine is always named, with the code 03 when there is none, while interest and
    // instructions are simply left out.
    EXPECT_EQ(membro("multa"), R"({"codigo_tipo_multa":"03"})");
    EXPECT_EQ(membro("juros"), "ausente");
    EXPECT_EQ(membro("instrucao_cobranca"), "ausente");
    t.Instrucao2 = "2-10";   // no first instruction: none at all
    EXPECT_EQ(membro("instrucao_cobranca"), "ausente");
    // With the code of interest given by the user the rate goes as a percentage, 1 being
    // 000000100000, and the two days count from the due date.
    t.ValorMoraJuros = rtl::Currency::FromDouble(1);
    t.DataMoraJuros = t.GetVencimento() + 2;
    t.SetCodigoMora("90");
    EXPECT_EQ(membro("juros"), R"({"codigo_tipo_juros":"90","quantidade_dias_juros":2,"percentual_juros":"000000100000"})");
    // The 10,50 is now an amount and not a percentage: code 01 and 1050 cents.
    t.PercentualMulta = rtl::Currency::FromDouble(10.5);
    t.MultaValorFixo = true;
    t.DataMulta = t.GetVencimento() + 3;
    EXPECT_EQ(membro("multa"), R"({"codigo_tipo_multa":"01","valor_multa":"00000000000001050","quantidade_dias_multa":3})");
    // The kind of payment decides which limits are sent. For kind 1 both go, 100,00 and 200,00 in
    // cents with seventeen digits.
    t.TipoPagamento = 1;
    t.ValorMinPagamento = rtl::Currency(100);
    t.ValorMaxPagamento = rtl::Currency(200);
    EXPECT_EQ(membro("recebimento_divergente"),
              R"({"codigo_tipo_autorizacao":"02","valor_minimo":"00000000000010000","valor_maximo":"00000000000020000"})");
    EXPECT_EQ(membro("especie"), "ausente");
    // The short names are compared without regard to case, as "dm" shows, and a name that the
    // bank's table lacks becomes "99".
    const struct {
        const char *especie, *codigo;
    } especies[] = {{"dm", "01"}, {"DS", "08"}, {"LC", "09"}, {"BDP", "18"}, {"DMI", "95"}, {"XYZ", "99"}};
    for (const auto& e : especies) {
        t.EspecieDoc = e.especie;
        EXPECT_EQ(membro("codigo_especie"), std::string("\"") + e.codigo + "\"") << e.especie;
    }
    // A monthly amount of interest is refused.
    t.SetCodigoMora("93");
    // A new title, as the codes set on the first would take precedence over the kind of interest
    // that is to be refused.
    TREZoTitulo& u = Titulo("12345679");
    u.ValorMoraJuros = rtl::Currency::FromDouble(1);
    u.CodigoMoraJuros = 3;
    c.Titulo = &u;
    EXPECT_THROW(c.GerarRemessa(), EREZoBoletoWSException);
}

TEST_F(ItauAPI, RegistroComPIXImpressoComOQRCode) {
    // With PIX the client uses another service of the bank, and the body changes in shape as well
    // as in address.
    b.Cedente.CedenteWS.IndicadorPix = true;
    TREZoTitulo& t = Titulo("12345678");
    ASSERT_TRUE(Enviar(tpInclui));
    const auto api = banco.Chamadas().back();
    EXPECT_EQ(api.Caminho, "/pix_recebimentos_conciliacoes/v2/boletos_pix");
    const json::TJSONObject corpo = json::TJSONObject::Parse(api.Corpo);
    // The body without PIX is wrapped in "data" and names a channel. Here its contents stand at
    // the top, and the PIX key has a group of its own at the end.
    EXPECT_FALSE(corpo.Contains("data"));
    EXPECT_FALSE(corpo.Contains("codigo_canal_operacao"));
    EXPECT_EQ(corpo.GetString("etapa_processo_boleto"), "simulacao");
    EXPECT_EQ(corpo.GetObject("dado_boleto")->GetString("descricao_instrumento_cobranca"), "boleto_pix");
    EXPECT_EQ(corpo.GetObject("dados_qrcode")->ToJSON(), R"({"chave":"11222333000181"})");
    EXPECT_EQ(corpo[corpo.Count() - 1].first, "dados_qrcode");
    const TREZoBoletoTituloRet& x = t.RetornoWeb().DadosRet.TituloRet;
    ASSERT_FALSE(x.EMV.empty());
    // After the bank's prefix come the identification without surprises: agency 1500, account
    // 0056789, digit 3, carteira 109 and the number 12345678, joined without separators. The
    // address of the code repeats the same digits.
    EXPECT_EQ(x.TxId, "ITAU15000056789310912345678");
    EXPECT_EQ(x.URLPix, "pix.itau.com.br/qr/v2/15000056789310912345678");
    EXPECT_EQ(x.URL, x.URLPix);
    EXPECT_EQ(crcBRCode(x.EMV.substr(0, x.EMV.size() - 4)), x.EMV.substr(x.EMV.size() - 4));
    // Prints the title and reads the code back from the picture, which proves the text fits the
    // printed size for this bank too.
    ImprimirComPIX(t, "341", "itau");
    GuardarCorpos("registro-pix");
}

TEST_F(ItauAPI, CorposDasAlteracoes) {
    TREZoTitulo& t = Titulo("12345678");
    const rtl::TDateTime venc = t.GetVencimento();
    t.ValorAbatimento = rtl::Currency(3);
    t.TipoDesconto = 2;
    t.ValorDesconto = rtl::Currency(5);
    t.DataDesconto = venc - 5;
    // The second discount is an amount and the first a percentage, each with its own date, five
    // and two days before the due date. The row of kind 5 shows both in one list.
    t.DataDesconto2 = venc - 2;
    t.ValorDesconto2 = rtl::Currency(2);
    t.TipoDesconto2 = 1;
    t.SetDiasDeProtesto(7);
    t.SeuNumero = "123";
    t.ValorMoraJuros = rtl::Currency::FromDouble(1.25);
    t.DataMoraJuros = venc + 1;
    t.PercentualMulta = rtl::Currency::FromDouble(2);
    t.DataMulta = venc + 1;
    t.DataLimitePagamento = venc + 30;
    b.Configuracoes.WebService.Ambiente = tawsSandBox;
    TBoletoWS front(b);
    b.Configuracoes.WebService.Operacao = tpAltera;
    front.DefinirClasseWS(cobItau);
    auto& c = dynamic_cast<TBoletoWSREST&>(*front.BancoWS);
    c.Titulo = &t;
    // Amounts are decimal texts here, "3.00", and percentages have five decimals, "5.00000",
    // unlike the long digit strings of the registration. Kind 18 fills the number up to ten
    // places. Kind 13 has no field and an empty object.
    const struct {
        TREZoTipoOcorrencia tipo;
        const char* campo;
        const char* corpo;
    } casos[] = {
        {3, "abatimento", R"({"valor_abatimento":"3.00"})"},
        {4, "abatimento", R"({"valor_abatimento":"0.00"})"},
        {5, "desconto", R"({"desconto":{"codigo_tipo_desconto":"02","descontos":[{"quantidade_dias_desconto":5,)"
                        R"("percentual_desconto":"5.00000"},{"quantidade_dias_desconto":2,"valor_desconto":"2.00"}]}})"},
        {6, "desconto", R"({"desconto":{"codigo_tipo_desconto":"00"}})"},
        {7, "data_vencimento", R"({"data_vencimento":"2024-05-20"})"},
        {9, "protesto", R"({"protesto":{"codigo_tipo_protesto":1,"quantidade_dias_protesto":7}})"},
        {10, "protesto", R"({"protesto":{"codigo_tipo_protesto":4}})"},
        {12, "protesto", R"({"protesto":{"codigo_tipo_protesto":9}})"},
        {13, "", "{}"},
        {18, "seu_numero", R"({"texto_seu_numero":"0000000123"})"},
        {37, "juros", R"({"juros":{"codigo_tipo_juros":"93","quantidade_dias_juros":1,"valor_juros":"1.25"}})"},
        {50, "multa", R"({"multa":{"codigo_tipo_multa":"02","percentual_multa":"2.00000","quantidade_dias_multa":1}})"},
        {51, "multa", R"({"multa":{"codigo_tipo_multa":"03"}})"},
        {55, "data_limite_pagamento", R"({"data_limite_pagamento":"2024-06-19"})"},
    };
    for (const auto& x : casos) {
        t.OcorrenciaOriginal.Tipo = x.tipo;
        EXPECT_EQ(c.GerarRemessa(), x.corpo) << x.tipo;
        c.DefinirURL();
        // The title is named by the beneficiary's twelve digits, the carteira and the number
        // without a separator, and the field that changes is the end of the path.
        EXPECT_EQ(c.URL, banco.Host() + "/itau-ep9-gtw-cash-management-ext-v2/v2/boletos/15000056789310912345678/" + x.campo);
        EXPECT_EQ(c.MetodoHTTP, htPATCH);
        rtl::teste::GuardarAmostra("boleto/ws/itau", "alteracao-" + std::to_string(x.tipo) + ".json", x.corpo);
    }
    // Each refusal with the bank's text, before anything is sent.
    const struct {
        // Each row spoils one thing on a title that is otherwise fit for all these kinds, so the
        // message expected is that of the spoiled field.
        TREZoTipoOcorrencia tipo;
        std::function<void(TREZoTitulo&)> preparar;
        const char* mensagem;
    } recusas[] = {
        {18, [](TREZoTitulo& x) { x.SeuNumero.clear(); },
         "Seu número é a identificação do boleto que poderá \r\n ter letras e números e OBRIGATÓRIAMENTE 10 posições\r\n"},
        {5, [](TREZoTitulo& x) { x.ValorDesconto = rtl::Currency(); }, "Valor do desconto é obrigatório\r\n"},
        {52, [](TREZoTitulo& x) { x.TipoDesconto = 4; }, "TipoDesconto não é válido para este banco\r\n"},
        {9, [](TREZoTitulo& x) { x.SetDiasDeProtesto(0); }, "DiasDeProtesto obrigatório !"},
        {37, [](TREZoTitulo& x) { x.CodigoMoraJuros = 2; },
         "CodigoMoraJuros permitido somente \r\n cjValorDia ou cjTaxaMensal !\r\n"},
        {50, [](TREZoTitulo& x) { x.DataMulta = 0; },
         "A propriedade do titulo DataMulta ou PercentualMulta não foi informada ! \r\n"},
    };
    // The title is made anew for each row. Values left by the row before could otherwise cause the
    // refusal, or prevent it.
    for (const auto& x : recusas) {
        TREZoTitulo& u = Titulo("22345678");
        u.ValorDesconto = rtl::Currency(5);
        u.TipoDesconto = 1;
        u.SetDiasDeProtesto(3);
        u.ValorMoraJuros = rtl::Currency::FromDouble(1);
        u.PercentualMulta = rtl::Currency::FromDouble(2);
        u.DataMulta = u.GetVencimento() + 1;
        u.OcorrenciaOriginal.Tipo = x.tipo;
        x.preparar(u);
        c.Titulo = &u;
        try {
            c.GerarRemessa();
            ADD_FAILURE() << x.tipo;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), x.mensagem) << x.tipo;
        }
    }
    // The bodies were made by the client alone. The fake must have seen nothing.
    EXPECT_TRUE(banco.Chamadas().empty());
}

TEST_F(ItauAPI, AlteracaoConsultaEBaixaNoSandbox) {
    b.Configuracoes.WebService.Ambiente = tawsSandBox;
    TREZoTitulo& t = Titulo("12345678");
    ASSERT_TRUE(Enviar(tpInclui));
    EXPECT_EQ(banco.Recebidas()[0].Caminho, "/api/jwt");
    // Agency, account, digit, carteira and number joined, as in the test of the change bodies. It
    // is the key the fake stores this title under.
    const std::string id = "15000056789310912345678";
    t.OcorrenciaOriginal.Tipo = 7;
    t.SetVencimento(rtl::EncodeDate(2024, 6, 1));
    ASSERT_TRUE(Enviar(tpAltera));
    EXPECT_EQ(banco.Boletos().at(id).Vencimento, "2024-06-01");
    // The bank confirms the change with no contents, and for a change that is taken as done.
    EXPECT_EQ(t.RetornoWeb().HTTPResultCode, 204);
    banco.AlterarBoleto(id, 6);
    ASSERT_TRUE(Enviar(tpConsultaDetalhe));
    const auto consulta = banco.Chamadas().back();
    EXPECT_EQ(consulta.Caminho, "/itau-ep9-gtw-cash-management-ext-v2/v2/boletos");
    EXPECT_NE(Log().find("/boletos?id_beneficiario=150000567893&codigo_carteira=109&nosso_numero=12345678&view=specific"),
              std::string::npos);
    EXPECT_TRUE(consulta.Corpo.empty());
    const TREZoBoletoTituloRet& x = t.RetornoWeb().DadosRet.TituloRet;
    EXPECT_EQ(x.CodigoEstadoTituloCobranca, "06");
    EXPECT_EQ(x.EstadoTituloCobranca, "BAIXA POR TER SIDO LIQUIDADO");
    // The bank's answer has 155 paid on a title of 150, and the 5 beyond it is read as the cost of
    // collection.
    EXPECT_EQ(x.ValorPago, rtl::Currency(155));
    EXPECT_EQ(x.ValorDespesaCobranca, rtl::Currency(5));
    // The time is kept down to the milliseconds the bank gave, 250 here. Comparing whole dates
    // would not show whether it was cut.
    EXPECT_EQ(x.DataCredito, rtl::EncodeDateTime(2024, 5, 21, 9, 30, 15, 250));
    EXPECT_EQ(x.DataBaixa, rtl::EncodeDateTime(2024, 5, 22, 8, 0, 0, 0));
    ASSERT_TRUE(Enviar(tpBaixa));
    EXPECT_EQ(banco.Chamadas().back().Metodo, "PATCH");
    EXPECT_EQ(banco.Chamadas().back().Caminho, "/itau-ep9-gtw-cash-management-ext-v2/v2/boletos/" + id + "/baixa");
    // The write-off sends an empty object, not an empty body.
    EXPECT_EQ(banco.Chamadas().back().Corpo, "{}");
    EXPECT_EQ(banco.Boletos().at(id).Estado, 7);
    GuardarCorpos("alteracao-consulta-baixa");
}

TEST_F(ItauAPI, HomologacaoNaoAlteraNemBaixa) {
    TREZoTitulo& t = Titulo("12345678");
    ASSERT_TRUE(Enviar(tpInclui));
    t.OcorrenciaOriginal.Tipo = 7;
    // In this environment the bank checks registrations and keeps none, so there would be nothing
    // to change. The client refuses by itself, and the count below stays at the one registration.
    for (TOperacao op : {tpAltera, tpBaixa}) {
        try {
            Enviar(op);
            ADD_FAILURE() << TipoOperacaoToStr(op);
        } catch (const EREZoBoleto& e) {
            EXPECT_NE(e.Message().find("Em homologação o Itaú só valida registros"), std::string::npos) << e.Message();
        }
    }
    EXPECT_EQ(banco.Chamadas().size(), 1u);
    // Production sends the effective step, which this fake takes only when told.
    b.Configuracoes.WebService.Ambiente = tawsProducao;
    // The same number is registered again here, which the fake would otherwise turn down for a
    // reason of its own and hide the answer under test.
    banco.PermitirRepeticao = true;
    EXPECT_FALSE(Enviar(tpInclui));
    EXPECT_EQ(t.RetornoWeb().HTTPResultCode, 422);
    EXPECT_EQ(json::TJSONObject::Parse(banco.Chamadas().back().Corpo).GetObject("data")->GetString("etapa_processo_boleto"),
              "efetivacao");
    // The fake now takes the step that puts a registration into effect, and the same title passes.
    banco.EfetivacaoItau = true;
    EXPECT_TRUE(Enviar(tpInclui));
}

TEST_F(ItauAPI, ListaPaginadaEConsultaVazia) {
    b.Configuracoes.WebService.Ambiente = tawsSandBox;
    for (const char* nn : {"12345678", "12345679", "12345680"}) Titulo(nn);
    ASSERT_TRUE(Enviar(tpInclui));
    b.ListadeBoletos.clear();
    // Only the start of the period is given, and the address has one date for it.
    b.Configuracoes.WebService.Filtro.DataRegistro.DataInicio = rtl::EncodeDate(2024, 5, 1);
    ASSERT_TRUE(Enviar(tpConsulta));
    EXPECT_NE(Log().find("/boletos?id_beneficiario=150000567893&data_inclusao=2024-05-01&view=full"), std::string::npos);
    // Three titles are at the bank and the page holds two, so the results say that there is more
    // and that the next page is 2.
    ASSERT_EQ(b.ListaRetornoWeb.size(), 2u);
    EXPECT_TRUE(b.ListaRetornoWeb[0]->IndicadorContinuidade);
    EXPECT_EQ(b.ListaRetornoWeb[0]->ProximoIndice, 2);
    EXPECT_EQ(b.ListaRetornoWeb[1]->DadosRet.TituloRet.NossoNumero, "12345679");
    EXPECT_EQ(b.ListaRetornoWeb[1]->DadosRet.TituloRet.CodigoEstadoTituloCobranca, "01");
    b.ListaRetornoWeb.clear();
    // The page goes into the address between the date and the view. On the last page there is one
    // title left and nothing to go on to.
    b.Configuracoes.WebService.Filtro.IndiceContinuidade = 2;
    ASSERT_TRUE(Enviar(tpConsulta));
    EXPECT_EQ(banco.Chamadas().back().Parametro("page"), "2");
    EXPECT_NE(Log().find("data_inclusao=2024-05-01&page=2&view=full"), std::string::npos);
    ASSERT_EQ(b.ListaRetornoWeb.size(), 1u);
    EXPECT_FALSE(b.ListaRetornoWeb[0]->IndicadorContinuidade);
    // An empty body by status; an empty list.
    const struct {
        // An answer with an empty body is judged by its status: 503 and 404 have texts of their
        // own and 200 gives a result with no rejection. A well-formed list with nothing in it is
        // told apart from that by its code "00".
        int status;
        const char* corpo;
        const char* codigo;
        const char* mensagem;
    } casos[] = {
        {503, "", "503", "SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no momento. "
                         "Tente mais tarde."},
        {404, "", "404", "O servidor não conseguiu encontrar o recurso solicitado."},
        {200, "", nullptr, nullptr},
        {200, R"({"data":[],"page":{"page":1,"total_pages":1}})", "00", "Lista de retorno vazia!"},
        {400, R"({"codigo":"400","mensagem":"Data inválida"})", "400", "Data inválida"},
    };
    for (const auto& x : casos) {
        b.ListaRetornoWeb.clear();
        // The prepared answer takes the place of the fake's own, so the query itself is the same
        // in each row.
        banco.Proxima(respostaJSON(x.status, x.corpo));
        Enviar(tpConsulta);
        ASSERT_EQ(b.ListaRetornoWeb.size(), 1u) << x.status;
        const TREZoBoletoRetornoWS& r = *b.ListaRetornoWeb[0];
        // A null code marks the row where no rejection is expected; the text comparison below
        // would not survive it.
        if (!x.codigo) {
            EXPECT_TRUE(r.ListaRejeicao.empty());
            continue;
        }
        ASSERT_EQ(r.ListaRejeicao.size(), 1u) << x.status << x.corpo;
        EXPECT_EQ(r.ListaRejeicao[0].Codigo, x.codigo);
        EXPECT_EQ(r.ListaRejeicao[0].Mensagem, x.mensagem);
        if (x.status == 503) {
            EXPECT_EQ(r.ListaRejeicao[0].Versao, "ERRO INTERNO ITAU");
            EXPECT_EQ(r.ListaRejeicao[0].Ocorrencia, "ERRO INTERNO nos servidores do Banco do Itaú.");
        }
    }
    GuardarCorpos("lista");
}

TEST_F(ItauAPI, RejeicoesDoRegistro) {
    TREZoTitulo& t = Titulo("12345678");
    // The outer code and text describe the request as a whole and go to the result. The entries
    // under "campos" are what becomes the rejections, two here, with the value the bank complained
    // of where it gives one.
    banco.Proxima(respostaJSON(400, R"({"codigo":"400","mensagem":"Campos inválidos","campos":[)"
                                    R"({"codigo":"C1","campo":"data_vencimento","mensagem":"Data inválida","valor":"x"},)"
                                    R"({"codigo":"C2","mensagem":"Valor inválido","ocorrencia":"O2"}]})"));
    EXPECT_FALSE(Enviar(tpInclui));
    const TREZoBoletoRetornoWS& r = t.RetornoWeb();
    EXPECT_EQ(r.CodRetorno, "400");
    EXPECT_EQ(r.DetalheRetorno, "Campos inválidos");
    ASSERT_EQ(r.ListaRejeicao.size(), 2u);
    EXPECT_EQ(r.ListaRejeicao[0].Codigo, "C1");
    EXPECT_EQ(r.ListaRejeicao[0].Valor, "x");
    EXPECT_EQ(r.ListaRejeicao[1].Ocorrencia, "O2");
    b.ListadeBoletos.clear();
    TREZoTitulo& u = Titulo("12345678");
    // Other names for the same things, and the code as a number. It has to arrive as the text
    // "12".
    banco.Proxima(respostaJSON(422, R"({"codigo_erro":12,"mensagem_erro":"Beneficiário inativo"})"));
    EXPECT_FALSE(Enviar(tpInclui));
    ASSERT_EQ(u.RetornoWeb().ListaRejeicao.size(), 1u);
    EXPECT_EQ(u.RetornoWeb().ListaRejeicao[0].Codigo, "12");
    EXPECT_EQ(u.RetornoWeb().ListaRejeicao[0].Mensagem, "Beneficiário inativo");
}

TEST_F(ItauAPI, CertificadoTokenECabecalhoRecusados) {
    Titulo("12345678");
    // No client certificate: the token service refuses and nothing else goes.
    b.Configuracoes.WebService.SetCertificado("");
    // Key and certificate are both taken away. The token service is the first to ask for them, so
    // the send ends there.
    b.Configuracoes.WebService.SetChavePrivada("");
    EXPECT_THROW(Enviar(tpInclui), EREZoBoleto);
    EXPECT_TRUE(banco.Chamadas().empty());
    // Puts certificate, key and credentials back before the next failure is tried, so that each
    // has a single cause.
    banco.ConfigurarItau(b);
    // A refused token stops the send before any API request.
    b.Cedente.CedenteWS.ClientSecret = "errado";
    try {
        Enviar(tpInclui);
        FAIL();
    } catch (const EREZoBoleto& e) {
        EXPECT_NE(e.Message().find("Falha na Autenticação"), std::string::npos) << e.Message();
    }
    EXPECT_TRUE(banco.Chamadas().empty());
    // A client id with a line break never becomes a header line.
    banco.ClientIDItau = "quarv-itau\r\nX-Outro: 1";
    // The id with the line break is now also the one the settings hold. Written into a header as
    // it is, it would start a second header line chosen by its contents, so the send has to stop
    // first.
    banco.ConfigurarItau(b);
    try {
        Enviar(tpInclui);
        FAIL();
    } catch (const EREZoBoleto& e) {
        EXPECT_NE(e.Message().find("com quebra de linha"), std::string::npos) << e.Message();
    }
    EXPECT_TRUE(banco.Chamadas().empty());
    // Three different failures and no title at the bank after any of them.
    EXPECT_TRUE(banco.Boletos().empty());
}

}  // namespace

// ---- Caixa SOAP -----------------------------------------------------------------------------------------

namespace {

// What the command prints, read in pieces, so a line longer than the buffer comes whole. When the
// command cannot be started the result is empty, and the comparison that uses it fails.
std::string saidaDe(const std::string& comando) {
    std::string r;
    if (FILE* f = ::popen(comando.c_str(), "r")) {
        char buf[4096];
        while (std::fgets(buf, sizeof buf, f)) r += buf;
        ::pclose(f);
    }
    return r;
}

// The Base64 SHA-256 of a text, by a script of its own.
std::string digestDoScript(const std::string& texto) {
    // The text goes to the script as an argument between single quotes, which is fine for the
    // strings of digits used here. The digest comes from Python's own library and shares nothing
    // with the client's calculation.
    return rtl::Trim(saidaDe("python3 -c 'import base64,hashlib,sys; "
                             "print(base64.b64encode(hashlib.sha256(sys.argv[1].encode()).digest()).decode())' '" +
                             texto + "'"));
}

// An XML text in xmllint's canonical form.
std::string canonico(const std::string& xml, const std::string& arquivo) {
    // The canonical form settles what XML leaves free, such as the order of attributes and the two
    // ways of writing an empty element. Errors are sent to the same output, so a document that
    // does not parse shows its error in the comparison.
    rtl::WriteFileBytes(arquivo, xml);
    return saidaDe("xmllint --c14n '" + arquivo + "' 2>&1");
}

class CaixaSOAP : public ClienteWS {
protected:
    CaixaSOAP() : ClienteWS("boleto/ws/caixa", "RG") {}
    void SetUp() override {
        ClienteWS::SetUp();
        b.Banco.SetTipoCobranca(cobCaixaEconomica);
        teste::PreencherBeneficiario(b.Cedente, "0123", "", "98765", "0");
        // The beneficiary's code has six digits and is written with a zero in front in the text to
        // be signed. It is also what the refusal of "12A456" is about.
        b.Cedente.CodigoCedente = "123456";
        banco.ConfigurarCaixa(b);
    }
    // Sets the operation before the front chooses its client, then hands over the title. The tests
    // call it again on the same front for another operation, which makes a new client, so an
    // earlier reference must not be used afterwards.
    TBoletoW_Caixa& Cliente(TBoletoWS& front, TOperacao op, TREZoTitulo* t) {
        b.Configuracoes.WebService.Operacao = op;
        front.DefinirClasseWS(cobCaixaEconomica);
        auto& c = dynamic_cast<TBoletoW_Caixa&>(*front.BancoWS);
        c.Titulo = t;
        return c;
    }
    // The document sent, its time stamp fixed.
    static std::string SemHora(std::string xml) {
        // The tag has eleven characters and the stamp fourteen digits. Replacing them by a fixed
        // time leaves the rest of the document comparable from one run to the next.
        const size_t i = xml.find("<DATA_HORA>");
        if (i != std::string::npos) xml.replace(i + 11, 14, "20240101000000");
        return xml;
    }
};

TEST_F(CaixaSOAP, TextoEDigestoDaAutenticacao) {
    TREZoTitulo& t = Titulo("123");
    t.SetVencimento(rtl::EncodeDate(2024, 12, 31));
    t.SetValorDocumento(rtl::StrToCurr("1234,56"));
    TBoletoWS front(b);
    // The text has fixed widths: code 7, number 17, due date 8, amount in cents 15 and CNPJ 14,
    // which makes 61. For 1.234,56 the amount is 000000000123456. Write-off and query put zeros in
    // the places of the date and the amount.
    const struct {
        TOperacao op;
        const char* texto;
    } casos[] = {
        {tpInclui, "01234561400000000000012331122024000000000123456" "11222333000181"},
        {tpAltera, "01234561400000000000012331122024000000000123456" "11222333000181"},
        {tpBaixa, "0123456140000000000001230000000000000000000000011222333000181"},
        {tpConsultaDetalhe, "0123456140000000000001230000000000000000000000011222333000181"},
    };
    for (const auto& x : casos) {
        TBoletoW_Caixa& c = Cliente(front, x.op, &t);
        EXPECT_EQ(c.TextoAutenticacao(), x.texto) << TipoOperacaoToStr(x.op);
        EXPECT_EQ(std::string(x.texto).size(), 61u);
        // The prefix 14 and the number in fifteen digits.
        EXPECT_EQ(c.NossoNumeroCaixa(), "14000000000000123");
        const std::string digesto = c.CalcularHash(c.TextoAutenticacao());
        // A SHA-256 digest is 32 bytes, and Base64 writes them in 44 characters, the last one
        // being padding.
        EXPECT_EQ(digesto.size(), 44u);
        EXPECT_EQ(digesto, digestDoScript(x.texto)) << x.texto;
    }
    // The refusals, each before anything is sent.
    const struct {
        // Each row changes one field to something the service cannot take. The third goes one cent
        // over the limit.
        std::function<void()> preparar;
        const char* mensagem;
    } recusas[] = {
        {[&] { b.Cedente.CodigoCedente = "12A456"; }, "TBoletoW_Caixa Código do beneficiário \"12A456\" deve ser um número inteiro."},
        {[&] { b.Cedente.SetCNPJCPF("--"); }, "TBoletoW_Caixa CNPJ/CPF do beneficiário sem dígitos."},
        {[&] { t.SetValorDocumento(rtl::StrToCurr("21474836,48")); },
         "TBoletoW_Caixa Valor do documento acima do limite do serviço da Caixa (R$ 21.474.836,47)."},
    };
    for (const auto& x : recusas) {
        b.Cedente.CodigoCedente = "123456";
        b.Cedente.SetCNPJCPF("11.222.333/0001-81");
        t.SetValorDocumento(rtl::StrToCurr("21474836,47"));
        x.preparar();
        try {
            Enviar(tpInclui);
            ADD_FAILURE() << x.mensagem;
        } catch (const EREZoBoleto& e) {
            EXPECT_NE(e.Message().find(x.mensagem), std::string::npos) << e.Message();
        }
    }
    // Refused while the document was being made, so not a single request reached the bank.
    EXPECT_TRUE(banco.Recebidas().empty());
}

TEST_F(CaixaSOAP, RegistroComDocumentoCanonicoEDigestoConferido) {
    TREZoTitulo& t = Titulo("123");
    const rtl::TDateTime venc = t.GetVencimento();
    t.PercentualMulta = rtl::Currency::FromDouble(2);
    t.DataMulta = venc + 1;
    t.ValorDesconto = rtl::Currency(5);
    t.DataDesconto = venc - 5;
    t.ValorDesconto2 = rtl::Currency(3);
    t.DataDesconto2 = venc - 2;
    // Three lines of which the second has only spaces. It is dropped, and in the third the run of
    // spaces becomes one and the accents go, as the expected document shows.
    t.Mensagem().Add("Linha 1");
    t.Mensagem().Add("  ");
    t.Mensagem().Add("Juros & multa   após  o vencimento");
    t.Instrucao1 = "Não receber após 30 dias";
    ASSERT_TRUE(Enviar(tpInclui));
    const auto r = banco.Recebidas();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Caminho, "/sibar/ManutencaoCobrancaBancaria/Boleto/Externo");
    EXPECT_EQ(r[0].Cabecalho("SOAPAction"), "\"INCLUI_BOLETO\"");
    EXPECT_TRUE(rtl::StartsText("text/xml", r[0].Cabecalho("Content-Type")));
    // The client writes the version it used into the settings. It was not chosen by the test.
    EXPECT_EQ(b.Configuracoes.WebService.VersaoDF, "3.0");
    // The same layout as in the test above with this title's values: due date 20052024 and 150,00
    // as 000000000015000.
    const std::string texto = "0123456140000000000001232005202400000000001500011222333000181";
    ASSERT_EQ(banco.AutenticacoesCaixa().size(), 1u);
    EXPECT_EQ(banco.AutenticacoesCaixa()[0], digestDoScript(texto));
    // Laid out in lines for the reader. The breaks and the indentation are taken out again before
    // the comparison, and the time stamp is the fixed one.
    const std::string esperado =
        "<manutencaocobrancabancaria:SERVICO_ENTRADA xmlns:manutencaocobrancabancaria=\"http://caixa.gov.br/sibar/"
        "manutencao_cobranca_bancaria/boleto/externo\" xmlns:sib=\"http://caixa.gov.br/sibar\">\n"
        "  <sib:HEADER><VERSAO>3.0</VERSAO><AUTENTICACAO>" + digestDoScript(texto) + "</AUTENTICACAO>"
        "<USUARIO_SERVICO>WTYSD75C</USUARIO_SERVICO><OPERACAO>INCLUI_BOLETO</OPERACAO>"
        "<SISTEMA_ORIGEM>SIGCB</SISTEMA_ORIGEM><UNIDADE>00123</UNIDADE><DATA_HORA>20240101000000</DATA_HORA></sib:HEADER>\n"
        "  <DADOS><INCLUI_BOLETO><CODIGO_BENEFICIARIO>123456</CODIGO_BENEFICIARIO><TITULO>"
        "<NOSSO_NUMERO>14000000000000123</NOSSO_NUMERO><NUMERO_DOCUMENTO>NF123</NUMERO_DOCUMENTO>"
        "<DATA_VENCIMENTO>2024-05-20</DATA_VENCIMENTO><VALOR>150.00</VALOR><TIPO_ESPECIE>02</TIPO_ESPECIE>"
        "<FLAG_ACEITE>N</FLAG_ACEITE><DATA_EMISSAO>2024-05-01</DATA_EMISSAO>"
        "<JUROS_MORA><TIPO>VALOR_POR_DIA</TIPO><DATA></DATA><VALOR>0.00</VALOR></JUROS_MORA>"
        "<VALOR_ABATIMENTO>0.00</VALOR_ABATIMENTO><POS_VENCIMENTO><ACAO>DEVOLVER</ACAO><NUMERO_DIAS>000</NUMERO_DIAS>"
        "</POS_VENCIMENTO><CODIGO_MOEDA>9</CODIGO_MOEDA>"
        "<PAGADOR><CPF>12345678909</CPF><NOME>Jose da Silva</NOME><ENDERECO><LOGRADOURO>Rua A</LOGRADOURO>"
        "<BAIRRO>Centro</BAIRRO><CIDADE>Florianopolis</CIDADE><UF>SC</UF><CEP>88000100</CEP></ENDERECO></PAGADOR>"
        "<MULTA><DATA>2024-05-21</DATA><PERCENTUAL>2.0000</PERCENTUAL></MULTA>"
        "<DESCONTOS><DESCONTO><DATA>2024-05-15</DATA><VALOR>5.00</VALOR></DESCONTO>"
        "<DESCONTO><DATA>2024-05-18</DATA><VALOR>3.00</VALOR></DESCONTO></DESCONTOS>"
        "<IDENTIFICACAO_EMPRESA>SEU-1</IDENTIFICACAO_EMPRESA>"
        "<FICHA_COMPENSACAO><MENSAGENS><MENSAGEM>Linha 1</MENSAGEM><MENSAGEM>Juros &amp; multa apos o vencimento"
        "</MENSAGEM></MENSAGENS></FICHA_COMPENSACAO>"
        "<RECIBO_PAGADOR><MENSAGENS><MENSAGEM>Nao receber apos 30 dias</MENSAGEM></MENSAGENS></RECIBO_PAGADOR>"
        "<PAGAMENTO><TIPO>ACEITA_QUALQUER_VALOR</TIPO><PERCENTUAL_MINIMO>0.0000</PERCENTUAL_MINIMO>"
        "<PERCENTUAL_MAXIMO>0.0000</PERCENTUAL_MAXIMO></PAGAMENTO></TITULO></INCLUI_BOLETO></DADOS>\n"
        "</manutencaocobrancabancaria:SERVICO_ENTRADA>";
    const std::string enviado = SemHora(t.RetornoWeb().DadosEnviados);
    // The document as sent has no line breaks, which shows that the ones taken out below belong to
    // the expected text only.
    EXPECT_EQ(enviado.find('\n'), std::string::npos);
    if (std::system("command -v xmllint > /dev/null") != 0) GTEST_FAIL() << "xmllint (libxml2-utils) ausente";
    const std::string a = canonico(esperado, Path("esperado.xml")), e = canonico(enviado, Path("enviado.xml"));
    EXPECT_FALSE(a.empty());
    // Whitespace between the elements of the expected text is only for reading.
    std::string semQuebras;
    // First the line breaks go and then the two spaces in front of a tag. Spaces inside the values
    // are left alone, so a difference there still shows.
    for (char c : a)
        if (c != '\n') semQuebras += c;
    EXPECT_EQ(rtl::StringReplace(semQuebras, "  <", "<", rtl::rfReplaceAll), rtl::StringReplace(e, "\n", "", rtl::rfReplaceAll));
    rtl::teste::GuardarAmostra("boleto/ws/caixa", "inclui-boleto-c14n.xml", e);
    // The answer, prefixes of the bus removed.
    const TREZoBoletoRetornoWS& x = t.RetornoWeb();
    EXPECT_EQ(x.HTTPResultCode, 200);
    // The prefixes differ between the parts of the bank's answer, yet the values are found by
    // their local names. The inner code "0" is what the result has as its own.
    EXPECT_EQ(x.CodRetorno, "0");
    EXPECT_EQ(x.DescRetorno, "SIGCB");
    EXPECT_EQ(x.MsgRetorno, "(0) OPERACAO EFETUADA");
    EXPECT_EQ(x.Header.Agencia(), "123");
    EXPECT_EQ(x.Header.Operacao, tpInclui);
    // The header's fourteen digits, 20240510101112, read as date and time.
    EXPECT_EQ(x.Header.DataHora, rtl::EncodeDateTime(2024, 5, 10, 10, 11, 12, 0));
    EXPECT_EQ(x.DadosRet.ControleNegocial.Retorno, "(0) OPERACAO EFETUADA");
    EXPECT_EQ(x.DadosRet.IDBoleto.LinhaDig, "10490" + std::string(42, '2'));
    EXPECT_EQ(x.DadosRet.IDBoleto.NossoNum, "14000000000000123");
    EXPECT_TRUE(x.DadosRet.TituloRet.EMV.empty());
    GuardarCorpos("inclui");
}

// Amounts reach the bodies and come back from the answers by their decimals:
// a daily interest of 0,015 is 0,02 at two places (its binary fraction is
// below the half and gave 0,01), a value beyond a double's digits is whole.
TEST_F(CaixaSOAP, ValoresPelosDecimaisExatos) {
    using rtl::Currency;
    // The raw number is the amount in ten-thousandths, so this is 12345678901234.5678. It has
    // eighteen digits, more than a double can hold exactly, and would come back changed if it
    // passed through one.
    const Currency grande = Currency::FromRaw(123456789012345678);
    // Halves are rounded away from zero: 0.0150 gives 0.02, -0.0150 gives -0.02 and 2.2500 at one
    // place gives 2.3. More places than four are filled with zeros, as in 1.23450.
    const struct {
        Currency v;
        int casas;
        const char* texto;
    } fixos[] = {
        {Currency::FromRaw(150), 2, "0.02"},   {Currency::FromRaw(-150), 2, "-0.02"}, {Currency::FromRaw(22500), 1, "2.3"},
        {Currency::FromRaw(12345), 5, "1.23450"}, {Currency(7), 0, "7"},              {grande, 4, "12345678901234.5678"},
    };
    for (const auto& x : fixos) EXPECT_EQ(DecimalFixoWS(x.v, x.casas), x.texto) << x.texto;
    const json::TJSONObject o =
        json::TJSONObject::Parse(R"({"Valor":12345678901234.5678,"texto":" 10.05 ","centavos":1999,"nada":"abc"})");
    EXPECT_EQ(ws::Valor(o, "valor"), grande);   // keys without regard to case
    // A decimal given as text with spaces around it, equal to 10,05, raw 100500.
    EXPECT_EQ(ws::Valor(o, "texto"), Currency::FromRaw(100500));
    // An amount in cents is divided afterwards: 1999 / 100 is 19,99, raw 199900, with nothing lost
    // on the way.
    EXPECT_EQ(ws::Valor(o, "centavos") / 100, Currency::FromRaw(199900));
    // A text that is no amount is refused, never read as zero.
    EXPECT_THROW(ws::Valor(o, "nada"), EREZoBoletoWSException);
    EXPECT_EQ(ws::Quantia(grande).ToJSON(), "12345678901234.5678");

    TREZoTitulo& t = Titulo("123");
    // Raw 150 is 0,015: 150,00 at 0,3 per cent is 0,45 a month, divided by thirty days.
    t.ValorMoraJuros = Currency::FromRaw(150);   // 150,00 at 0,3 % a month, a day
    t.CodigoMoraJuros = 0;
    t.DataMoraJuros = t.GetVencimento() + 1;
    ASSERT_TRUE(Enviar(tpInclui));
    const std::string enviado = t.RetornoWeb().DadosEnviados;
    EXPECT_NE(enviado.find("<VALOR>0.02</VALOR></JUROS_MORA>"), std::string::npos) << enviado;
}

TEST_F(CaixaSOAP, CasosDoDocumento) {
    TREZoTitulo& t = Titulo("123");
    TBoletoWS front(b);
    // Each call chooses the client again for the operation and makes the document without sending
    // it, so the title can be changed between calls.
    auto doc = [&](TOperacao op) { return Cliente(front, op, &t).GerarRemessa(); };
    auto tem = [](const std::string& d, const std::string& x) { return d.find(x) != std::string::npos; };
    // Kind 2 is the one without interest, and its group has no date at all. For the default kind
    // in the test above the date was there, though empty.
    t.CodigoMoraJuros = 2;
    // Ten days after the due date, written with three digits as 010.
    t.DataBaixa = t.GetVencimento() + 10;
    t.EspecieDoc = "XYZ";
    // A second instruction without a first gives no group of messages, as with the other bank's
    // instructions.
    t.Instrucao2 = "só a segunda";
    t.TipoPagamento = 1;
    b.Cedente.CedenteWS.ClientID = "USR&1";
    std::string d = doc(tpInclui);
    EXPECT_TRUE(tem(d, "<JUROS_MORA><TIPO>ISENTO</TIPO><VALOR>0.00</VALOR></JUROS_MORA>")) << d;
    EXPECT_TRUE(tem(d, "<ACAO>DEVOLVER</ACAO><NUMERO_DIAS>010</NUMERO_DIAS>"));
    EXPECT_TRUE(tem(d, "<TIPO_ESPECIE>99</TIPO_ESPECIE>"));
    EXPECT_TRUE(tem(d, "<USUARIO_SERVICO>USR&amp;1</USUARIO_SERVICO>"));
    EXPECT_FALSE(tem(d, "RECIBO_PAGADOR"));
    EXPECT_FALSE(tem(d, "FICHA_COMPENSACAO"));
    EXPECT_TRUE(tem(d, "<TIPO>ACEITA_VALORES_ENTRE_MINIMO_MAXIMO</TIPO><PERCENTUAL_MINIMO>0.0000</PERCENTUAL_MINIMO>"));
    EXPECT_FALSE(tem(d, "QUANTIDADE_PERMITIDA"));
    t.QtdePagamentoParcial = 3;
    // Negativation code and days of protest are set together; the action changes from returning
    // the title to protesting it, with 005 days.
    t.CodigoNegativacao = 1;
    t.SetDiasDeProtesto(5);
    t.EspecieDoc = "dm";
    d = doc(tpInclui);
    EXPECT_TRUE(tem(d, "<PAGAMENTO><QUANTIDADE_PERMITIDA>3</QUANTIDADE_PERMITIDA>"));
    EXPECT_TRUE(tem(d, "<ACAO>PROTESTAR</ACAO><NUMERO_DIAS>005</NUMERO_DIAS>"));
    EXPECT_TRUE(tem(d, "<TIPO_ESPECIE>02</TIPO_ESPECIE>"));
    // A change: no issue date, no currency, no payer's document.
    d = doc(tpAltera);
    EXPECT_TRUE(tem(d, "<ALTERA_BOLETO><CODIGO_BENEFICIARIO>123456</CODIGO_BENEFICIARIO><TITULO>"));
    // Elements a change must not have. The tags of the payer's document are searched with their
    // brackets so that a longer name cannot match.
    for (const char* x : {"DATA_EMISSAO", "CODIGO_MOEDA", "<CPF>", "<CNPJ>"}) EXPECT_FALSE(tem(d, x)) << x;
    // PIX: version 3.2, a hybrid title without the second discount or the payment group.
    b.Cedente.CedenteWS.IndicadorPix = true;
    t.ValorDesconto = rtl::Currency(5);
    t.ValorDesconto2 = rtl::Currency(3);
    d = doc(tpInclui);
    // The version follows the operation and the PIX indicator, so it must be worked out for each
    // document and not kept from the one before: 3.0, then 3.2, then 5.4 in this file.
    EXPECT_EQ(b.Configuracoes.WebService.VersaoDF, "3.2");
    EXPECT_TRUE(tem(d, "<NOSSO_NUMERO>14000000000000123</NOSSO_NUMERO><TIPO>HIBRIDO</TIPO>"));
    // First and last occurrence are the same place, so there is just one discount, though the
    // title has two.
    EXPECT_EQ(d.find("<DESCONTO>"), d.rfind("<DESCONTO>"));
    EXPECT_FALSE(tem(d, "<PAGAMENTO>"));
    // The detail query: its own version, prefix and operation.
    d = doc(tpConsultaDetalhe);
    EXPECT_EQ(b.Configuracoes.WebService.VersaoDF, "5.4");
    EXPECT_TRUE(rtl::StartsStr("<consultacobrancabancaria:SERVICO_ENTRADA xmlns:consultacobrancabancaria=", d));
    EXPECT_TRUE(tem(d, "<OPERACAO>CONSULTA_BOLETO</OPERACAO>"));
    EXPECT_TRUE(tem(d, "<CONSULTA_BOLETO><CODIGO_BENEFICIARIO>123456</CODIGO_BENEFICIARIO><NOSSO_NUMERO>"
                       "14000000000000123</NOSSO_NUMERO></CONSULTA_BOLETO>"));
    // The list query is refused.
    TBoletoW_Caixa& c = Cliente(front, tpConsulta, &t);
    // The list query fails when the address is worked out, before a document exists.
    try {
        c.DefinirURL();
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Metodo tpConsulta nao Implementado utilizar tpConsultaDetalhe.");
    }
    // The more specific text has to win: a settlement at the registry office is 10 and not 06, and
    // an open title whose text also names the settlement is 01. Case does not matter, and an
    // unknown text gives no code.
    const struct {
        const char *texto, *codigo;
    } situacoes[] = {{"Liquidado", "06"}, {"BAIXA POR DEVOLUCAO", "07"}, {"EM ABERTO / LIQUIDADO", "01"},
                     {"BAIXA POR PROTESTO", "13"}, {"LIQUIDADO NO CARTORIO", "10"}, {"OUTRA", ""}};
    for (const auto& x : situacoes) EXPECT_EQ(SituacaoCaixa(x.texto), x.codigo) << x.texto;
}

TEST_F(CaixaSOAP, HibridoComPIXImpressoEConsultaEBaixa) {
    b.Cedente.CedenteWS.IndicadorPix = true;
    b.Cedente.CedenteWS.ClientID = "SGCBS02P";
    TREZoTitulo& t = Titulo("123");
    ASSERT_TRUE(Enviar(tpInclui));
    // Copied, as the next sends on the same title write over its result.
    const std::string emv = t.RetornoWeb().DadosRet.TituloRet.EMV;
    ASSERT_FALSE(emv.empty());
    EXPECT_EQ(crcBRCode(emv.substr(0, emv.size() - 4)), emv.substr(emv.size() - 4));
    ImprimirComPIX(t, "104", "caixa");
    // The change of due date, the detail query of a settled title and the write-off.
    t.SetVencimento(rtl::EncodeDate(2024, 6, 1));
    // The change is sent without choosing an occurrence: this service takes the whole title again
    // and not a single field.
    ASSERT_TRUE(Enviar(tpAltera));
    EXPECT_EQ(banco.Boletos().at("14000000000000123").Vencimento, "2024-06-01");
    banco.AlterarBoleto("14000000000000123", 6);
    ASSERT_TRUE(Enviar(tpConsultaDetalhe));
    // The query has an address and an action of its own; the other operations of this bank share
    // one address.
    EXPECT_EQ(banco.Recebidas().back().Caminho, "/sibar/ConsultaCobrancaBancaria/Boleto");
    EXPECT_EQ(banco.Recebidas().back().Cabecalho("SOAPAction"), "\"CONSULTA_BOLETO\"");
    const TREZoBoletoRetornoWS& r = t.RetornoWeb();
    EXPECT_EQ(r.Header.Operacao, tpConsulta);   // the bus's "CONSULTA_BOLETO" read back
    const TREZoBoletoTituloRet& x = r.DadosRet.TituloRet;
    EXPECT_EQ(x.CodigoEstadoTituloCobranca, "06");
    EXPECT_EQ(x.ValorPago, rtl::Currency(150));
    EXPECT_EQ(x.DataBaixa, rtl::EncodeDateTime(2024, 5, 21, 9, 30, 15, 0));
    // The kind and the amount of the interest are read from the bank's answer. The title itself
    // has no interest in this test.
    EXPECT_EQ(x.CodigoMoraJuros, 1);
    EXPECT_DOUBLE_EQ(x.ValorMoraJuros.ToDouble(), 2.0);
    EXPECT_EQ(x.Sacado.CNPJCPF, "12345678909");
    EXPECT_EQ(x.ValorDesconto, rtl::Currency(5));
    EXPECT_EQ(x.ValorDesconto2, rtl::StrToCurr("1,5"));   // given only as a percentage
    EXPECT_EQ(x.CodigoDesconto, 2);
    EXPECT_EQ(x.Vencimento, rtl::EncodeDate(2024, 6, 1));
    ASSERT_TRUE(Enviar(tpBaixa));
    EXPECT_EQ(banco.Boletos().at("14000000000000123").Estado, 7);
    // One digest for each of the four sends: registration, change, query and write-off.
    EXPECT_EQ(banco.AutenticacoesCaixa().size(), 4u);
    const std::string log = Log();
    EXPECT_NE(log.find("INCLUI_BOLETO"), std::string::npos);
    GuardarCorpos("pix-alteracao-consulta-baixa");
}

TEST_F(CaixaSOAP, DigestoErradoEFalhaDeTransporte) {
    // The fake now works out its digest with another CNPJ, so the one in the request no longer
    // matches, as if the beneficiary's data were wrong.
    banco.CNPJCaixa = "99999999000199";
    TREZoTitulo& t = Titulo("123");
    // A business refusal comes with status 200: stored, not judged.
    EXPECT_TRUE(Enviar(tpInclui));
    // The send above returned true because the transport was good. Whether the bank took the title
    // is told by the code, "X5" here, and the caller has to look at it.
    EXPECT_EQ(t.RetornoWeb().CodRetorno, "X5");
    EXPECT_EQ(t.RetornoWeb().DadosRet.ControleNegocial.Retorno, "(X5) AUTENTICACAO INVALIDA");
    EXPECT_TRUE(banco.Boletos().empty());
    // A status outside 200-202 is the transport's error and nothing is read.
    banco.CNPJCaixa = "11222333000181";
    TRespostaTeste falha;
    // A fault with status 500, in a body that would parse. The status is judged first, and the
    // send raises.
    falha.Status = 500;
    falha.Corpo = "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
                  "<soapenv:Fault><faultcode>soapenv:Server</faultcode><faultstring>Indisponivel</faultstring>"
                  "</soapenv:Fault></soapenv:Body></soapenv:Envelope>";
    banco.Proxima(falha);
    EXPECT_THROW(Enviar(tpInclui), EREZoBoleto);
    EXPECT_TRUE(banco.Boletos().empty());
}

}  // namespace

// ---- Inter -------------------------------------------------------------------------------------------------

namespace {

class InterAPI : public ClienteWS {
protected:
    InterAPI() : ClienteWS("boleto/ws/inter", "112", testews::TOpcoesBancoFalso{true}) {}
    void SetUp() override {
        ClienteWS::SetUp();
        b.Banco.SetTipoCobranca(cobBancoInter);
        teste::PreencherBeneficiario(b.Cedente, "0001", "9", "1234567", "8");
        b.Cedente.CedenteWS.IndicadorPix = true;
        // The fixture starts in the sandbox with PIX on, the combination this bank's newer version
        // offers for tests.
        b.Configuracoes.WebService.Ambiente = tawsSandBox;
        banco.ConfigurarInter(b);
    }
};

TEST_F(InterAPI, RegistroComPIXPeloCodigoDaSolicitacao) {
    TREZoTitulo& t = Titulo("1");
    // The area code is sent apart from the number, 48 and 998765432, with the punctuation gone.
    t.Sacado().Fone = "(48) 99876-5432";
    t.ValorMoraJuros = rtl::Currency::FromDouble(2);
    // Kind 1 is a rate by the month, TAXAMENSAL in the body with the 2 as its rate.
    t.CodigoMoraJuros = 1;
    t.DataMoraJuros = t.GetVencimento() + 1;
    t.PercentualMulta = rtl::Currency::FromDouble(2);
    t.DataMulta = t.GetVencimento() + 1;
    ASSERT_TRUE(Enviar(tpInclui));
    const auto todas = banco.Recebidas();
    // One send and three requests: the token, the registration and a query made by the client
    // itself. The registration's answer has only a code, and the typed line and the PIX text come
    // with the query.
    ASSERT_EQ(todas.size(), 3u);
    EXPECT_EQ(todas[0].Caminho, "/oauth/v2/token");
    EXPECT_EQ(todas[0].Cabecalho("Authorization"), "");
    EXPECT_EQ(todas[0].Parametro("client_secret"), banco.ClientSecretInter);   // "+", "/" and "=" survive the form
    EXPECT_EQ(todas[1].Metodo, "POST");
    EXPECT_EQ(todas[1].Caminho, "/cobranca/v3/cobrancas");
    EXPECT_EQ(todas[1].Corpo,
              R"({"seuNumero":"SEU-1","valorNominal":150,"dataVencimento":"2024-05-20","mora":{"codigo":"TAXAMENSAL",)"
              R"("taxa":2},"multa":{"codigo":"PERCENTUAL","taxa":2},"pagador":{"cpfCnpj":"12345678909",)"
              R"("tipoPessoa":"FISICA","nome":"José da Silva","endereco":"Rua A","numero":"10","complemento":"ap 1",)"
              R"("bairro":"Centro","cep":"88000100","cidade":"Florianópolis","uf":"SC","ddd":"48",)"
              R"("telefone":"998765432","email":""}})");
    const std::string codigo = banco.Boletos().begin()->first;
    EXPECT_EQ(todas[2].Metodo, "GET");
    EXPECT_EQ(todas[2].Caminho, "/cobranca/v3/cobrancas/" + codigo);
    // The client changed the operation to make its query and put it back. A caller that sends the
    // next title must still find the registration there.
    EXPECT_EQ(b.Configuracoes.WebService.Operacao, tpInclui);
    // The code of the request is stored on the title, since the later query and the cancellation
    // need it and cannot go by the bank's number.
    EXPECT_EQ(t.NossoNumeroCorrespondente(), codigo);
    const TREZoBoletoTituloRet& x = t.RetornoWeb().DadosRet.TituloRet;
    EXPECT_EQ(x.CodigoSolicitacao, codigo);
    EXPECT_EQ(x.LinhaDig, "07790" + std::string(42, '8'));
    EXPECT_EQ(x.TxId, "INTERSEU-1");
    ASSERT_FALSE(x.EMV.empty());
    EXPECT_EQ(crcBRCode(x.EMV.substr(0, x.EMV.size() - 4)), x.EMV.substr(x.EMV.size() - 4));
    EXPECT_EQ(t.GetQrCode().EMV(), x.EMV);
    EXPECT_EQ(x.EstadoTituloCobranca, "A_RECEBER");
    const std::string log = Log();
    for (const std::string& s : {banco.ClientSecretInter, std::string("tokinter-1-z3")})
        EXPECT_EQ(log.find(s), std::string::npos) << s;
    GuardarCorpos("registro-pix");
}

TEST_F(InterAPI, CancelamentoConsultaELista) {
    TREZoTitulo& t = Titulo("1");
    // Cancelling or reading a PIX charge needs its request code.
    for (TOperacao op : {tpBaixa, tpConsultaDetalhe}) {
        // No registration has been made yet, so the title has no request code. The message must
        // tell which property is missing and how such a code looks.
        try {
            Enviar(op);
            ADD_FAILURE() << TipoOperacaoToStr(op);
        } catch (const EREZoBoleto& e) {
            EXPECT_NE(e.Message().find("Boleto PIX necessario informar codigoSolicitacao, Exemplo:\r\n"
                                       "NossoNumeroCorrespondente := \"939b717b-72a4-1ca4-6454-ecb4529c\""),
                      std::string::npos)
                << e.Message();
        }
    }
    EXPECT_TRUE(banco.Recebidas().empty());
    ASSERT_TRUE(Enviar(tpInclui));
    // Copied from the title and used for the paths and the list below, after the title itself is
    // gone.
    const std::string codigo = t.NossoNumeroCorrespondente();
    ASSERT_TRUE(Enviar(tpBaixa));
    EXPECT_EQ(banco.Chamadas().back().Caminho, "/cobranca/v3/cobrancas/" + codigo + "/cancelar");
    EXPECT_EQ(banco.Chamadas().back().Corpo, R"({"motivoCancelamento":"Solicitado Pela Empresa"})");
    // The bank only accepts the cancellation for later, status 202. The query that follows shows
    // it carried out.
    EXPECT_EQ(t.RetornoWeb().HTTPResultCode, 202);
    ASSERT_TRUE(Enviar(tpConsultaDetalhe));
    EXPECT_EQ(t.RetornoWeb().DadosRet.TituloRet.EstadoTituloCobranca, "CANCELADO");
    EXPECT_GT(t.RetornoWeb().DadosRet.TituloRet.DataBaixa, 0);
    // The list, by payment period.
    b.ListadeBoletos.clear();
    TREZoBoletoWSFiltroConsulta& f = b.Configuracoes.WebService.Filtro;
    // Situation 2 with dates of payment: the address asks for titles received and filters by the
    // day of payment. Dates of another kind would change that filter.
    f.IndicadorSituacao = 2;
    f.DataPagamento.DataInicio = rtl::EncodeDate(2024, 5, 1);
    f.DataPagamento.DataFinal = rtl::EncodeDate(2024, 5, 31);
    ASSERT_TRUE(Enviar(tpConsulta));
    EXPECT_NE(Log().find("/cobranca/v3/cobrancas?paginacao.itensPorPagina=1000&filtrarDataPor=PAGAMENTO&situacao="
                         "RECEBIDO&dataInicial=2024-05-01&dataFinal=2024-05-31&ordenarPor=DATA_VENCIMENTO"),
              std::string::npos);
    ASSERT_EQ(b.ListaRetornoWeb.size(), 1u);
    EXPECT_TRUE(b.ListaRetornoWeb[0]->IndicadorContinuidade);
    // The page after the first one is number 1, as the pages are counted from zero.
    EXPECT_EQ(b.ListaRetornoWeb[0]->ProximoIndice, 1);
    EXPECT_EQ(b.ListaRetornoWeb[0]->DadosRet.TituloRet.CodigoSolicitacao, codigo);
    GuardarCorpos("cancelamento-consulta-lista");
}

TEST_F(InterAPI, SemPIXSoEmProducaoNaVersaoDois) {
    b.Cedente.CedenteWS.IndicadorPix = false;
    TREZoTitulo& t = Titulo("0");   // the bank gives the number
    // Neither test environment has a service without PIX, so the client refuses both instead of
    // letting a trial reach production.
    for (TTipoAmbienteWS a : {tawsSandBox, tawsHomologacao}) {
        b.Configuracoes.WebService.Ambiente = a;
        try {
            Enviar(tpInclui);
            ADD_FAILURE() << a;
        } catch (const EREZoBoleto& e) {
            EXPECT_NE(e.Message().find("não tem ambiente de testes para boletos sem PIX"), std::string::npos);
        }
    }
    EXPECT_TRUE(banco.Recebidas().empty());
    b.Configuracoes.WebService.Ambiente = tawsProducao;
    t.ValorMoraJuros = rtl::Currency::FromDouble(1.5);
    // The dates and amounts show in the body as days where the bank wants days: 3 for the
    // discount's end before the due date and 30 for the limit after it.
    t.DataMoraJuros = t.GetVencimento() + 1;
    // A date for the fine but no percentage, so the body says that there is no fine, with both
    // numbers at zero.
    t.DataMulta = t.GetVencimento() + 1;
    t.DataDesconto = t.GetVencimento() - 3;
    t.TipoDesconto = 1;
    t.ValorDesconto = rtl::Currency(4);
    t.DataLimitePagamento = t.GetVencimento() + 30;
    ASSERT_TRUE(Enviar(tpInclui));
    EXPECT_EQ(banco.Chamadas().back().Caminho, "/cobranca/v2/boletos");
    EXPECT_EQ(banco.Chamadas().back().Corpo,
              R"({"seuNumero":"SEU-1","valorNominal":150,"dataVencimento":"2024-05-20","numDiasAgenda":30,)"
              R"("desconto":{"codigo":"VALORFIXODATAINFORMADA","valor":4,"quantidadeDias":3},"mora":{"codigoMora":)"
              R"("VALORDIA","data":"2024-05-21","valor":1.5,"taxa":0},"multa":{"codigoMulta":"NAOTEMMULTA",)"
              R"("valor":0,"taxa":0},"pagador":{"cpfCnpj":"12345678909","tipoPessoa":"FISICA","nome":"José da Silva",)"
              R"("endereco":"Rua A","numero":"10","complemento":"ap 1","bairro":"Centro","cep":"88000100",)"
              R"("cidade":"Florianópolis","uf":"SC","telefone":"0","email":""}})");
    // Eleven digits given by the bank. The title had "0", and the query afterwards finds it with
    // this number, so it was stored on the title in between.
    const std::string nn = t.RetornoWeb().DadosRet.IDBoleto.NossoNum;
    EXPECT_EQ(nn.size(), 11u);
    ASSERT_TRUE(Enviar(tpConsultaDetalhe));
    EXPECT_EQ(t.GetNossoNumero(), nn);
    EXPECT_EQ(banco.Chamadas().back().Caminho, "/cobranca/v2/boletos/" + nn);
    const TREZoBoletoTituloRet& x = t.RetornoWeb().DadosRet.TituloRet;
    // Interest is read back by its kind, its amount and the day it starts; the amount is the
    // bank's 2 and not the 1,5 that was sent.
    EXPECT_EQ(x.CodigoMoraJuros, 1);
    EXPECT_EQ(x.ValorMoraJuros, rtl::Currency(2));
    EXPECT_EQ(x.DataMoraJuros, rtl::EncodeDate(2024, 5, 21));
    ASSERT_TRUE(Enviar(tpBaixa));
    EXPECT_EQ(banco.Chamadas().back().Corpo, R"({"motivoCancelamento":"PAGODIRETOAOCLIENTE"})");
    // A version-2 list with more pages.
    b.ListadeBoletos.clear();
    // This list is told by the situation alone, 3 being the cancelled ones as the state in the
    // result shows.
    b.Configuracoes.WebService.Filtro.IndicadorSituacao = 3;
    ASSERT_TRUE(Enviar(tpConsulta));
    ASSERT_EQ(b.ListaRetornoWeb.size(), 1u);
    EXPECT_TRUE(b.ListaRetornoWeb[0]->IndicadorContinuidade);
    EXPECT_EQ(b.ListaRetornoWeb[0]->ProximoIndice, 1);
    EXPECT_EQ(b.ListaRetornoWeb[0]->DadosRet.TituloRet.EstadoTituloCobranca, "CANCELADO");
    GuardarCorpos("sem-pix");
}

TEST_F(InterAPI, TelefoneDescontoERejeicoes) {
    TREZoTitulo& t = Titulo("1");
    TBoletoWS front(b);
    b.Configuracoes.WebService.Operacao = tpInclui;
    front.DefinirClasseWS(cobBancoInter);
    auto& c = dynamic_cast<TBoletoW_Inter_API&>(*front.BancoWS);
    c.Titulo = &t;
    // Builds the body for a telephone number and gives back how it was split: the area code, a bar
    // and the number, or the number alone when no area code was recognised.
    auto pagador = [&](const char* fone) {
        t.Sacado().Fone = fone;
        const json::TJSONObject o = json::TJSONObject::Parse(c.GerarRemessa());
        const json::TJSONObject* p = o.GetObject("pagador");
        return (p->Contains("ddd") ? p->GetString("ddd") + "|" : std::string()) + p->GetString("telefone");
    };
    // Without a number "0" goes. Eight or nine digits are a local number with no area code, and
    // with ten the first two are split off.
    EXPECT_EQ(pagador(""), "0");
    EXPECT_EQ(pagador("9876-5432"), "98765432");
    EXPECT_EQ(pagador("123456789"), "123456789");
    EXPECT_EQ(pagador("(48) 3222-1100"), "48|32221100");
    t.DataDesconto = t.GetVencimento() - 2;
    t.TipoDesconto = 3;
    // A kind of discount the client has no code for leaves an empty group. The days of the
    // schedule are missing since the title has no limit date.
    EXPECT_NE(c.GerarRemessa().find(R"("desconto":{})"), std::string::npos);
    EXPECT_EQ(c.GerarRemessa().find("numDiasAgenda"), std::string::npos);
    b.Configuracoes.WebService.Operacao = tpAltera;
    try {
        c.GerarRemessa();
        FAIL();
    } catch (const EREZoBoletoWSException& e) {
        EXPECT_EQ(e.Message(), "TBoletoW_Inter_APIOperação ALTERA_BOLETO nao Implementado para este Banco");
    }
    // The bank's violations, and a title without a certificate or with a refused token.
    b.Configuracoes.WebService.Operacao = tpInclui;
    // The bank lists what it objects to with reason, property and value. The three are joined into
    // one message, as the next lines show.
    banco.Proxima(respostaJSON(400, R"({"title":"Requisição inválida","violacoes":[{"razao":"obrigatório",)"
                                    R"("propriedade":"pagador.cep","valor":"x"}]})"));
    EXPECT_FALSE(Enviar(tpInclui));
    ASSERT_EQ(t.RetornoWeb().ListaRejeicao.size(), 1u);
    EXPECT_EQ(t.RetornoWeb().ListaRejeicao[0].Mensagem, "obrigatório de pagador.cep Valor :x");
    b.Cedente.CedenteWS.ClientSecret = "errado";
    const size_t antes = banco.Chamadas().size();
    EXPECT_THROW(Enviar(tpInclui), EREZoBoleto);
    // Restores the secret changed just above, so that the next failure comes from the missing
    // certificate and not from the credentials.
    banco.ConfigurarInter(b);
    b.Configuracoes.WebService.SetCertificado("");
    b.Configuracoes.WebService.SetChavePrivada("");
    EXPECT_THROW(Enviar(tpInclui), EREZoBoleto);
    // Both failures ended at the token, and no request for a boleto was added.
    EXPECT_EQ(banco.Chamadas().size(), antes);
}

}  // namespace

// ---- Santander API -----------------------------------------------------------------------------------------

namespace {

class SantanderAPI : public ClienteWS {
protected:
    SantanderAPI() : ClienteWS("boleto/ws/santander", "101", testews::TOpcoesBancoFalso{true}) {}
    void SetUp() override {
        ClienteWS::SetUp();
        b.Banco.SetTipoCobranca(cobSantander);
        teste::PreencherBeneficiario(b.Cedente, "4042", "1", "13000123", "4");
        b.Cedente.Convenio = "1234567";
        banco.ConfigurarSantander(b);
        // A test setting never reaches production: its host is a closed port.
        b.Configuracoes.WebService.Enderecos[kSantanderApiProducao] = "https://127.0.0.1:1";
    }
    // The kind of interest is set to the monthly rate, as this bank takes no other and the default
    // is refused while the body is made. Titles of this fixture should be made through here.
    TREZoTitulo& TituloSantander(const std::string& nn) {
        TREZoTitulo& t = Titulo(nn);
        t.CodigoMoraJuros = 1;
        return t;
    }
};

TEST_F(SantanderAPI, RegistroEmHomologacaoNoSandbox) {
    // With a key and its kind the body has a group for PIX. The kind is sent by name, CNPJ.
    b.Cedente.PIX.TipoChavePIX = tchCNPJ;
    b.Cedente.PIX.Chave = "11222333000181";
    TREZoTitulo& t = TituloSantander("1234567");
    t.ValorMoraJuros = rtl::Currency::FromDouble(1);
    t.PercentualMulta = rtl::Currency::FromDouble(2);
    t.DataMulta = t.GetVencimento() + 1;
    t.ValorDesconto = rtl::Currency(5);
    t.DataDesconto = t.GetVencimento() - 5;
    t.TipoDesconto = 1;
    t.DataBaixa = t.GetVencimento();   // not after the due date: no write-off days
    t.Mensagem().Add("Não receber após 30 dias");
    ASSERT_TRUE(Enviar(tpInclui));
    const auto todas = banco.Recebidas();
    ASSERT_EQ(todas.size(), 2u);
    EXPECT_EQ(todas[0].Caminho, "/auth/oauth/v2/token");
    EXPECT_EQ(todas[0].Parametro("client_secret"), banco.ClientSecretSantander);
    const auto& api = todas[1];
    EXPECT_EQ(api.Caminho, "/collection_bill_management/v2/workspaces/ws-3f1c/bank_slips");
    EXPECT_EQ(api.Cabecalho("X-Application-Key"), banco.ClientIDSantander);
    EXPECT_EQ(api.Cabecalho("Accept-Encoding"), "gzip, deflate, compress");
    // The quotes keep the hyphens as they are whatever the separator of the locale. The body has
    // the day of the run as its date of issue and of the request, not the title's 01/05/2024.
    const std::string hoje = rtl::FormatDateTime("yyyy\"-\"mm\"-\"dd", rtl::Date());
    // Numbers are filled up to twelve digits and amounts are texts with two decimals. Nothing is
    // sent about a write-off, since the title's date for it is the due date itself and leaves no
    // days.
    EXPECT_EQ(api.Corpo,
              R"({"nsuCode":"000001234567","environment":"TESTE","nsuDate":")" + hoje +
                  R"(","covenantCode":"1234567","bankNumber":"000001234567","clientNumber":"NF123","dueDate":"2024-05-20",)"
                  R"("issueDate":")" + hoje +
                  R"(","nominalValue":"150.00","payer":{"name":"José da Silva","documentType":"CPF",)"
                  R"("documentNumber":"12345678909","address":"Rua A 10","neighborhood":"Centro",)"
                  R"("city":"Florianópolis","state":"SC","zipCode":"88000-100"},"documentKind":"DUPLICATA_MERCANTIL",)"
                  R"("discount":{"type":"VALOR_DATA_FIXA","discountOne":{"value":"5.00","limitDate":"2024-05-15"}},)"
                  R"("finePercentage":"2.00","fineQuantityDays":"1","interestPercentage":"1.00",)"
                  R"("protestType":"SEM_PROTESTO","paymentType":"REGISTRO","key":{"type":"CNPJ",)"
                  R"("dictKey":"11222333000181"},"messages":["Não receber após 30 dias"]})");
    // The postal code and the amount are read from the answer's own fields, next to the barcode
    // that only the bank could give.
    const TREZoBoletoTituloRet& x = t.RetornoWeb().DadosRet.TituloRet;
    EXPECT_EQ(x.CodBarras, "0339" + std::string(40, '3'));
    EXPECT_EQ(x.ValorDocumento, rtl::Currency(150));
    EXPECT_EQ(x.Sacado.CEP, "88000-100");
    ASSERT_FALSE(x.EMV.empty());
    EXPECT_EQ(crcBRCode(x.EMV.substr(0, x.EMV.size() - 4)), x.EMV.substr(x.EMV.size() - 4));
    const std::string log = Log();
    // Secret and token are looked for in the log at its most detailed level.
    for (const std::string& s : {banco.ClientSecretSantander, std::string("toksantander-1-p2")})
        EXPECT_EQ(log.find(s), std::string::npos) << s;
    GuardarCorpos("registro");
}

TEST_F(SantanderAPI, RecusasDoCorpoEInstrucoes) {
    TREZoTitulo& t = TituloSantander("1234567");
    TBoletoWS front(b);
    b.Configuracoes.WebService.Operacao = tpInclui;
    front.DefinirClasseWS(cobSantander);
    auto& c = dynamic_cast<TBoletoWSREST&>(*front.BancoWS);
    c.Titulo = &t;
    const struct {
        // Each function spoils a sound title in one way, and the text beside it is the refusal
        // that this must cause.
        std::function<void(TREZoTitulo&)> preparar;
        const char* mensagem;
    } recusas[] = {
        {[](TREZoTitulo& x) { x.PercentualMulta = rtl::Currency::FromDouble(2), x.MultaValorFixo = true; }, "Permitido multa apenas como percentual!"},
        {[](TREZoTitulo& x) { x.CodigoMoraJuros = 0; }, "Permitido apenas taxa mensal de juros"},
        {[](TREZoTitulo& x) { x.ValorDesconto = rtl::Currency(1), x.DataDesconto = x.GetVencimento() - 1, x.TipoDesconto = 2; },
         "Modalidade de desconto não permitida"},
    };
    for (const auto& x : recusas) {
        // A new title for each row, made with the accepted kind of interest, so that the second
        // row alone has another.
        TREZoTitulo& u = TituloSantander("7654321");
        x.preparar(u);
        c.Titulo = &u;
        try {
            c.GerarRemessa();
            ADD_FAILURE() << x.mensagem;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), x.mensagem);
        }
    }
    c.Titulo = &t;
    t.ValorAbatimento = rtl::Currency(3);
    t.SetDiasDeProtesto(5);
    t.ValorDesconto = rtl::Currency(2);
    t.DataDesconto = t.GetVencimento() - 2;
    t.TipoDesconto = 1;
    b.Configuracoes.WebService.Operacao = tpAltera;
    // The beginning the bodies share: the agreement and the number in twelve digits.
    const std::string cab = R"({"covenantCode":"1234567","bankNumber":"000001234567")";
    // Protest, write-off and cancelled protest are operations by name, the others a single field
    // with its new value. Zero is sent to take something away, as for kinds 4, 13 and 51. Kind 99
    // adds nothing and leaves just the two identifying fields.
    const struct {
        TREZoTipoOcorrencia tipo;
        const char* resto;
    } casos[] = {
        {3, R"(,"deductionValue":"3.00"})"},
        {4, R"(,"deductionValue":"0.00"})"},
        {5, R"(,"discount":{"type":"VALOR_DATA_FIXA","discountOne":{"value":"2.00","limitDate":"2024-05-18"}}})"},
        {53, R"(,"discount":{"type":"ISENTO","discountOne":{"value":"0.00","limitDate":"2024-05-18"}}})"},
        {7, R"(,"dueDate":"2024-05-20"})"},
        {9, R"(,"operation":"PROTESTAR"})"},
        {10, R"(,"operation":"BAIXAR"})"},
        {12, R"(,"operation":"CANCELAR_PROTESTO"})"},
        {13, R"(,"interestPercentage":"0.00"})"},
        {18, R"(,"clientNumber":"NF123"})"},
        {40, R"(,"protestQuantityDays":"5"})"},
        {51, R"(,"finePercentage":"0.00"})"},
        {99, "}"},
    };
    for (const auto& x : casos) {
        t.OcorrenciaOriginal.Tipo = x.tipo;
        EXPECT_EQ(c.GerarRemessa(), cab + x.resto) << x.tipo;
        // Changes go out as a PATCH whatever their kind.
        EXPECT_EQ(c.MetodoHTTP, htPATCH);
        rtl::teste::GuardarAmostra("boleto/ws/santander", "instrucao-" + std::to_string(x.tipo) + ".json", cab + x.resto);
    }
    b.Configuracoes.WebService.Operacao = tpBaixa;
    // The write-off as an operation gives the same body as occurrence 10 among the changes.
    EXPECT_EQ(c.GerarRemessa(), cab + R"(,"operation":"BAIXAR"})");
    b.Configuracoes.WebService.Operacao = tpConsulta;
    try {
        c.GerarRemessa();
        FAIL();
    } catch (const EREZoBoletoWSException& e) {
        EXPECT_EQ(e.Message(), "TBoletoW_Santander_APIOperação CONSULTA_BOLETO nao Implementado para este Banco")
            << e.Message();
    }
    EXPECT_TRUE(banco.Recebidas().empty());
}

TEST_F(SantanderAPI, ConsultaPelasVistasEBaixaSemRepeticao) {
    b.Cedente.PIX.TipoChavePIX = tchEmail;
    b.Cedente.PIX.Chave = "cobranca@empresa.com.br";
    // The zeros in front do not matter for the stored number: the fake has it as 000000001234,
    // which is how it is altered below.
    TREZoTitulo& t = TituloSantander("0001234");
    ASSERT_TRUE(Enviar(tpInclui));
    // An open boleto: one call, the plain view by beneficiary and number (the sandbox's number).
    ASSERT_TRUE(Enviar(tpConsultaDetalhe));
    EXPECT_NE(Log().find("/bills?beneficiaryCode=1234567&bankNumber=12340000"), std::string::npos);
    // The count after the query of the open title. The next query is measured against it and must
    // add three calls and not one.
    const size_t depoisDaAberta = banco.Chamadas().size();
    // Settled, with PIX: the bank-slip, plain and settlement views in one answer.
    b.Cedente.CedenteWS.IndicadorPix = true;
    // The state at the bank becomes settled. The client learns it from the first views and then
    // asks for the settlement, which has the date and the amount paid.
    banco.AlterarBoleto("000000001234", 6);
    ASSERT_TRUE(Enviar(tpConsultaDetalhe));
    const auto chamadas = banco.Chamadas();
    ASSERT_EQ(chamadas.size(), depoisDaAberta + 3);
    EXPECT_EQ(chamadas[depoisDaAberta].Parametro("tipoConsulta"), "bankslip");
    EXPECT_EQ(chamadas[depoisDaAberta + 1].Parametro("tipoConsulta"), "");
    EXPECT_EQ(chamadas[depoisDaAberta + 2].Parametro("tipoConsulta"), "settlement");
    // Indicator and filter are changed by the client while it goes through the views, and both are
    // back as the user left them.
    EXPECT_TRUE(b.Cedente.CedenteWS.IndicadorPix);
    EXPECT_EQ(b.Configuracoes.WebService.Filtro.IndicadorSituacao, 0);
    const TREZoBoletoRetornoWS& r = t.RetornoWeb();
    // The three answers are kept as one list, so the stored text still shows where each value came
    // from.
    EXPECT_EQ(json::TJSONArray::Parse(r.JSON).Count(), 3);
    const TREZoBoletoTituloRet& x = r.DadosRet.TituloRet;
    EXPECT_EQ(x.DataBaixa, rtl::EncodeDate(2024, 5, 21));
    EXPECT_EQ(x.DataCredito, rtl::EncodeDate(2024, 5, 22));
    EXPECT_EQ(x.CodigoEstadoTituloCobranca, "LIQUIDADO");
    EXPECT_EQ(x.ValorPago, rtl::Currency(150));
    EXPECT_EQ(x.ValorEncargos, rtl::Currency::FromDouble(1.5));
    EXPECT_FALSE(x.EMV.empty());
    // A write-off answered "BAIXADO" is sent once.
    b.Cedente.CedenteWS.IndicadorPix = false;
    // Counted again from here: the write-off is one call and the query after it two, three in all.
    const size_t antes = banco.Chamadas().size();
    ASSERT_TRUE(Enviar(tpBaixa));
    EXPECT_EQ(banco.Chamadas().size(), antes + 1);
    EXPECT_NE(banco.Chamadas().back().Corpo.find("BAIXAR"), std::string::npos);
    // Without PIX a written-off boleto: the plain and the settlement views.
    ASSERT_TRUE(Enviar(tpConsultaDetalhe));
    EXPECT_EQ(banco.Chamadas().size(), antes + 3);
    // The date is that of the write-off, 23/05, and not of the settlement read before, 21/05.
    EXPECT_EQ(t.RetornoWeb().DadosRet.TituloRet.DataBaixa, rtl::EncodeDate(2024, 5, 23));
    GuardarCorpos("consulta-baixa");
}

TEST_F(SantanderAPI, RespostasSemCorpoERejeicoes) {
    TREZoTitulo& t = TituloSantander("1234567");
    // This bank's statuses have texts of their own, used when there is no body. The occurrence
    // joins the status and the text with a hyphen.
    const struct {
        int status;
        const char* mensagem;
    } casos[] = {{404, "Informação não encontrada"}, {401, "Não autorizado/Autenticado"}, {500, "Erro de Servidor, Aplicação está fora"}};
    for (const auto& x : casos) {
        b.ListadeBoletos.clear();
        // Made after the list was emptied, since that destroyed the title before it. A reference
        // from an earlier turn must not be used.
        TREZoTitulo& u = TituloSantander("1234567");
        banco.Proxima(respostaJSON(x.status, ""));
        // A 401 gets a new token and one more try: refused again here.
        if (x.status == 401) banco.Proxima(respostaJSON(x.status, ""));
        EXPECT_FALSE(Enviar(tpConsultaDetalhe));
        ASSERT_EQ(u.RetornoWeb().ListaRejeicao.size(), 1u) << x.status;
        EXPECT_EQ(u.RetornoWeb().ListaRejeicao[0].Codigo, std::to_string(x.status));
        EXPECT_EQ(u.RetornoWeb().ListaRejeicao[0].Mensagem, x.mensagem);
        EXPECT_EQ(u.RetornoWeb().ListaRejeicao[0].Ocorrencia, std::to_string(x.status) + " - " + x.mensagem);
    }
    (void)t;
    b.ListadeBoletos.clear();
    TREZoTitulo& v = TituloSantander("1234567");
    // The errors come as a list with underscored names. The first one also fills the result's own
    // code and message, and both are in the list of rejections.
    banco.Proxima(respostaJSON(400, R"({"_errors":[{"_code":"E1","_field":"payer.zipCode","_message":"CEP inválido",)"
                                    R"("_errorCode":400},{"_code":"E2","_field":"dueDate","_message":"Data inválida"}]})"));
    EXPECT_FALSE(Enviar(tpInclui));
    const TREZoBoletoRetornoWS& r = v.RetornoWeb();
    EXPECT_EQ(r.CodRetorno, "400");
    EXPECT_EQ(r.MsgRetorno, "CEP inválido");
    ASSERT_EQ(r.ListaRejeicao.size(), 2u);
    EXPECT_EQ(r.ListaRejeicao[1].Campo, "dueDate");
    // Production goes to the production host (here a closed port).
    b.Configuracoes.WebService.Ambiente = tawsProducao;
    // The environment alone decides the host. The fixture put a closed port there, so an exception
    // is the proof that the sandbox was not used.
    EXPECT_THROW(Enviar(tpInclui), EREZoBoleto);
}

}  // namespace

// ---- Banco do Brasil SOAP ----------------------------------------------------------------------------------

namespace {

class BancoBrasilSOAP : public ClienteWS {
protected:
    BancoBrasilSOAP() : ClienteWS("boleto/ws/bancobrasil-soap", "17") {}
    void SetUp() override {
        ClienteWS::SetUp();
        b.Banco.SetTipoCobranca(cobBancoDoBrasilWS);
        teste::PreencherBeneficiario(b.Cedente, "1234", "5", "98765", "0");
        b.Cedente.Convenio = "1234567";
        b.Cedente.Modalidade = "19";
        b.Cedente.CodigoCedente = "UTIL-1";
        banco.ConfigurarBancoBrasilSOAP(b);
        // The settings of the fake include a key of the user. It is emptied so that the body shows
        // the default one the client uses instead.
        b.Cedente.CedenteWS.KeyUser.clear();   // the default user key goes
    }
};

TEST_F(BancoBrasilSOAP, DoisTitulosComUmTokenEDocumentoCanonico) {
    TREZoTitulo& t = Titulo("123");
    t.ValorDesconto = rtl::Currency(10);
    // Kind 4 of the component is the bank's 3, an amount until a date.
    t.TipoDesconto = 4;
    t.DataDesconto = t.GetVencimento() - 5;
    t.CodigoMoraJuros = 1;
    t.ValorMoraJuros = rtl::Currency::FromDouble(2);
    t.PercentualMulta = rtl::Currency::FromDouble(2);   // without a fine date: no fine
    // The two lines are joined without anything between them, "AB & C", and the ampersand is
    // escaped after that.
    t.Mensagem().Add("A");
    t.Mensagem().Add("B & C");
    // The second title takes the other branches: a kind in lower case, a telephone, days of
    // protest, no message and the default interest.
    TREZoTitulo& u = Titulo("124");
    u.EspecieDoc = "dm";
    u.Sacado().Fone = "48 3222-1100";
    u.SetDiasDeProtesto(5);
    ASSERT_TRUE(Enviar(tpInclui));
    const auto todas = banco.Recebidas();
    ASSERT_EQ(todas.size(), 3u);
    EXPECT_EQ(todas[0].Caminho, "/oauth/token");
    // Scope and kind of grant are in the address of the token request, whose body is empty.
    EXPECT_EQ(todas[0].Parametro("scope"), banco.Escopo);   // in the query, the credentials as Basic
    EXPECT_TRUE(todas[0].Corpo.empty());
    // The two registrations carry the same token, the first the fake gave out, so no second one
    // was asked for.
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(todas[i].Caminho, "/registrarBoleto");
        EXPECT_EQ(todas[i].Cabecalho("SOAPAction"), "\"registrarBoleto\"");
        EXPECT_EQ(todas[i].Cabecalho("Authorization"), "Bearer tokbb-1-x9f3k2");
    }
    const std::string ns = "http://www.tibco.com/schemas/bws_registro_cbr/Recursos/XSD/Schema.xsd";
    // One line of text as the service gets it. Both sides are brought to the canonical form before
    // they are compared, so only real differences count.
    const std::string esperado =
        "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:sch=\"" + ns +
        "\"><soapenv:Header/><soapenv:Body><sch:requisicao><sch:numeroConvenio>1234567</sch:numeroConvenio>"
        "<sch:numeroCarteira>17</sch:numeroCarteira><sch:numeroVariacaoCarteira>19</sch:numeroVariacaoCarteira>"
        "<sch:codigoModalidadeTitulo>1</sch:codigoModalidadeTitulo><sch:dataEmissaoTitulo>01.05.2024"
        "</sch:dataEmissaoTitulo><sch:dataVencimentoTitulo>20.05.2024</sch:dataVencimentoTitulo>"
        "<sch:valorOriginalTitulo>150.00</sch:valorOriginalTitulo><sch:codigoTipoDesconto>3</sch:codigoTipoDesconto>"
        "<sch:dataDescontoTitulo>15.05.2024</sch:dataDescontoTitulo><sch:valorDescontoTitulo>10.00"
        "</sch:valorDescontoTitulo><sch:valorAbatimentoTitulo>0.00</sch:valorAbatimentoTitulo>"
        "<sch:codigoTipoJuroMora>2</sch:codigoTipoJuroMora><sch:percentualJuroMoraTitulo>2.00"
        "</sch:percentualJuroMoraTitulo><sch:codigoTipoMulta>0</sch:codigoTipoMulta><sch:codigoAceiteTitulo>N"
        "</sch:codigoAceiteTitulo><sch:codigoTipoTitulo>2</sch:codigoTipoTitulo><sch:textoDescricaoTipoTitulo>DM"
        "</sch:textoDescricaoTipoTitulo><sch:indicadorPermissaoRecebimentoParcial>S"
        "</sch:indicadorPermissaoRecebimentoParcial><sch:textoNumeroTituloBeneficiario>SEU-1"
        "</sch:textoNumeroTituloBeneficiario><sch:textoCampoUtilizacaoBeneficiario>UTIL-1"
        "</sch:textoCampoUtilizacaoBeneficiario><sch:codigoTipoContaCaucao>0</sch:codigoTipoContaCaucao>"
        "<sch:textoNumeroTituloCliente>00012345670000000123</sch:textoNumeroTituloCliente>"
        "<sch:textoMensagemBloquetoOcorrencia>AB &amp; C</sch:textoMensagemBloquetoOcorrencia>"
        "<sch:codigoTipoInscricaoPagador>1</sch:codigoTipoInscricaoPagador><sch:numeroInscricaoPagador>12345678909"
        "</sch:numeroInscricaoPagador><sch:nomePagador>Jose da Silva</sch:nomePagador><sch:textoEnderecoPagador>"
        "Rua A</sch:textoEnderecoPagador><sch:numeroCepPagador>88000-100</sch:numeroCepPagador>"
        "<sch:nomeMunicipioPagador>Florianopolis</sch:nomeMunicipioPagador><sch:nomeBairroPagador>Centro"
        "</sch:nomeBairroPagador><sch:siglaUfPagador>SC</sch:siglaUfPagador><sch:codigoChaveUsuario>J5080913"
        "</sch:codigoChaveUsuario><sch:codigoTipoCanalSolicitacao>5</sch:codigoTipoCanalSolicitacao>"
        "</sch:requisicao></soapenv:Body></soapenv:Envelope>";
    // xmllint is one of the suite's tools (scripts/deps.txt): without it
    // the comparison fails, named.
    EXPECT_EQ(std::system("command -v xmllint > /dev/null"), 0) << "xmllint (libxml2-utils) ausente";
    {
        const std::string e = canonico(todas[1].Corpo, Path("enviado.xml"));
        EXPECT_EQ(e, canonico(esperado, Path("esperado.xml")));
        rtl::teste::GuardarAmostra("boleto/ws/bancobrasil-soap", "registrar-boleto-c14n.xml", e);
    }
    const std::string segundo = todas[2].Corpo;
    // The code of the kind is looked up with regard to case here: "dm" gives 0 although its text
    // goes out as typed. The discount's code 0 is followed at once by the rebate, so no date or
    // amount of a discount stands between them.
    for (const char* x : {"<sch:codigoTipoTitulo>0</sch:codigoTipoTitulo>", "<sch:textoDescricaoTipoTitulo>dm<",
                          "<sch:quantidadeDiaProtesto>5<", "<sch:textoNumeroTelefonePagador>48 3222-1100<",
                          "<sch:codigoTipoJuroMora>1</sch:codigoTipoJuroMora><sch:valorJuroMoraTitulo>0.00<",
                          "<sch:codigoTipoDesconto>0</sch:codigoTipoDesconto><sch:valorAbatimentoTitulo>"})
        EXPECT_NE(segundo.find(x), std::string::npos) << x;
    EXPECT_EQ(segundo.find("textoMensagemBloquetoOcorrencia"), std::string::npos);
    const TREZoBoletoRetornoWS& r = t.RetornoWeb();
    EXPECT_EQ(r.HTTPResultCode, 200);
    EXPECT_EQ(r.CodRetorno, "0");
    EXPECT_EQ(r.DadosRet.IDBoleto.NossoNum, "00012345670000000123");
    EXPECT_EQ(r.DadosRet.IDBoleto.CodBarras, "0019" + std::string(40, '0'));
    // The contract's number has no field of its own in this result and is kept as the code of the
    // control group.
    EXPECT_EQ(r.DadosRet.ControleNegocial.CodRetorno, "19581316");
    const std::string log = Log();
    for (const std::string& s : {banco.ClientSecret, std::string("tokbb-1-x9f3k2")})
        EXPECT_EQ(log.find(s), std::string::npos) << s;
    GuardarCorpos("registro");
}

TEST_F(BancoBrasilSOAP, SoRegistroEFalhasLidas) {
    TREZoTitulo& t = Titulo("123");
    try {
        // The client has the registration alone, and the refusal comes before the token is asked
        // for.
        Enviar(tpBaixa);
        FAIL();
    } catch (const EREZoBoleto& e) {
        EXPECT_NE(e.Message().find("TREZoTituloOperação BAIXA_BOLETO nao Implementado para este Banco"), std::string::npos)
            << e.Message();
    }
    EXPECT_TRUE(banco.Recebidas().empty());
    // The bank's refusal in an answer of its own: stored, not judged.
    t.Sacado().NomeSacado.clear();
    // The payer has no name, which the bank refuses within a good answer. The send is true, and
    // the code 5 with its program and text tells the rest.
    EXPECT_TRUE(Enviar(tpInclui));
    EXPECT_EQ(t.RetornoWeb().CodRetorno, "5");
    EXPECT_EQ(t.RetornoWeb().DescRetorno, "CBRSR004");
    EXPECT_EQ(t.RetornoWeb().MsgRetorno, "Dados do titulo invalidos");
    EXPECT_TRUE(t.RetornoWeb().DadosRet.IDBoleto.CodBarras.empty());
    // A fault: no "resposta", nothing read, no exception.
    b.ListadeBoletos.clear();
    // A title of its own, so that what is checked afterwards cannot be left over from the one
    // before.
    TREZoTitulo& u = Titulo("125");
    TRespostaTeste falha;
    falha.Status = 500;
    falha.Corpo = "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
                  "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>Indisponivel</faultstring>"
                  "</SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    banco.Proxima(falha);
    // False and no exception: this client hands the fault to its reader, unlike the other SOAP
    // services tested here, where status 500 raises. The result's status stays 0, as nothing was
    // taken from the answer.
    EXPECT_FALSE(Enviar(tpInclui));
    EXPECT_EQ(u.RetornoWeb().HTTPResultCode, 0);
    // A scope that would add a key to the token's query is refused.
    b.Cedente.CedenteWS.Scope = "cobrancas&x=1";
    EXPECT_THROW(Enviar(tpInclui), EREZoBoleto);
}

}  // namespace

// ---- Cora ----------------------------------------------------------------------------------------------------

namespace {

class Cora : public ClienteWS {
protected:
    // Another fixture with the client certificate. The token request itself is proved by it and
    // has no Authorization header.
    Cora() : ClienteWS("boleto/ws/cora", "1", testews::TOpcoesBancoFalso{true}) {}
    void SetUp() override {
        ClienteWS::SetUp();
        b.Banco.SetTipoCobranca(cobBancoCora);
        teste::PreencherBeneficiario(b.Cedente, "0001", "0", "1234567", "8");
        b.Cedente.CedenteWS.IndicadorPix = true;
        b.Configuracoes.WebService.Ambiente = tawsSandBox;
        banco.ConfigurarCora(b);
    }
};

TEST_F(Cora, RegistroEmCentavosComChaveDeIdempotencia) {
    TREZoTitulo& t = Titulo("0");
    // The amounts go in cents: 1234,56 is 123456, the fixed fine of 2,50 is 250 and the discount
    // of 10 is 1000. The rate of interest stays as a plain number.
    t.SetValorDocumento(rtl::StrToCurr("1234,56"));
    // The two lines of the service's description are joined with a line end after each, the last
    // one included.
    t.DetalheServico().Add("Manutenção mensal");
    t.DetalheServico().Add("Suporte");
    t.ValorMoraJuros = rtl::Currency::FromDouble(1);
    t.CodigoMoraJuros = 1;
    t.PercentualMulta = rtl::Currency::FromDouble(2.5);
    t.MultaValorFixo = true;
    t.DataMulta = t.GetVencimento() + 1;
    t.DataDesconto = t.GetVencimento() - 5;
    t.TipoDesconto = 1;
    t.ValorDesconto = rtl::Currency(10);
    // Ten zeros count as no number just as "0" does. With the title's own number cleared the body
    // has no "code" at all, checked further down.
    Titulo("0000000000").SeuNumero.clear();
    ASSERT_TRUE(Enviar(tpInclui));
    const auto todas = banco.Recebidas();
    ASSERT_EQ(todas.size(), 3u);
    EXPECT_EQ(todas[0].Caminho, "/token");
    EXPECT_EQ(todas[0].Cabecalho("Authorization"), "");
    EXPECT_EQ(todas[0].CertificadoCliente, "quarv-boletos");
    EXPECT_EQ(todas[1].Caminho, "/v2/invoices");
    EXPECT_EQ(todas[1].Corpo,
              R"({"code":"SEU-1","customer":{"name":"José da Silva","email":"","document":{"identity":"12345678909",)"
              R"("type":"CPF"},"address":{"street":"Rua A","number":"10","complement":"ap 1","district":"Centro",)"
              R"("zip_code":"88000100","city":"Florianópolis","state":"SC"}},"payment_terms":{"due_date":"2024-05-20",)"
              R"("Interest":{"rate":1},"fine":{"date":"2024-05-21","amount":250},"discount":{"data":"2024-05-15",)"
              R"("type":"FIXED","value":1000}},"services":[{"name":"NF123","description":"Manutenção mensal\r\n)"
              R"(Suporte\r\n","amount":123456}],"payment_forms":["BANK_SLIP","PIX"]})");
    // Each registration has a new key in the form of a UUID, 36 characters in upper case. With the
    // same key the bank would take the second title for a repetition of the first.
    const std::string k1 = todas[1].Cabecalho("Idempotency-Key"), k2 = todas[2].Cabecalho("Idempotency-Key");
    EXPECT_EQ(k1.size(), 36u);
    EXPECT_NE(k1, k2);
    EXPECT_EQ(k1, rtl::AnsiUpperCase(k1));
    EXPECT_EQ(json::TJSONObject::Parse(todas[2].Corpo).Contains("code"), false);
    const TREZoBoletoRetornoWS& r = t.RetornoWeb();
    EXPECT_EQ(r.DadosRet.IDBoleto.Id, "inv_1000000001");
    EXPECT_EQ(r.DadosRet.IDBoleto.NossoNum, "1000000001");   // the last 10 of 14
    EXPECT_EQ(r.DadosRet.IDBoleto.URLPDF, "https://boletos.cora.com.br/inv_1000000001.pdf");
    EXPECT_FALSE(r.DadosRet.TituloRet.EMV.empty());
    EXPECT_EQ(banco.TokensEmitidos(), 1);
    GuardarCorpos("registro");
}

// The payer's CPF/CNPJ goes as it is: a CNPJ of digits and a CPF with their
// kind; an alphanumeric CNPJ, which the bank's "identity" of digits cannot
// hold, refused naming the payer, and no title registered under a CPF made
// of its digits.
TEST_F(Cora, ODocumentoDoPagadorComoEhOuRecusado) {
    // Documents with their punctuation and what must be found in the body. A null text marks the
    // one that is to be refused.
    const struct {
        const char *Documento, *Enviado;
    } casos[] = {{"11.222.333/0001-81", R"("identity":"11222333000181","type":"CNPJ")"},
                 {"123.456.789-09", R"("identity":"12345678909","type":"CPF")"},
                 {"12.ABC.345/01DE-35", nullptr}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Documento);
        // Each row starts without titles, so the send has just the one with this document.
        b.LimparTitulos();
        TREZoTitulo& t = Titulo("0");
        t.Sacado().CNPJCPF = c.Documento;
        // The number of requests before the send; the bodies looked at below are only those added
        // after it.
        const size_t antes = banco.Recebidas().size();
        std::string erro;
        try {
            Enviar(tpInclui);
        } catch (const std::exception& e) {
            erro = e.what();
        }
        // A refusal may come as an exception or as a rejection on the title. Both are gathered
        // into one text so that the check does not depend on the way.
        for (const auto& r : t.RetornoWeb().ListaRejeicao) erro += r.Mensagem;
        std::string corpos;
        const auto recebidas = banco.Recebidas();
        for (size_t i = antes; i < recebidas.size(); ++i) corpos += recebidas[i].Corpo;
        if (c.Enviado) {
            EXPECT_NE(corpos.find(c.Enviado), std::string::npos) << corpos << erro;
            continue;
        }
        EXPECT_EQ(erro.rfind("O CNPJ 12.ABC.345/01DE-35 do pagador ", 0), 0u) << erro;
        EXPECT_NE(erro.find("é alfanumérico"), std::string::npos) << erro;
        EXPECT_EQ(corpos.find("/v2/invoices"), std::string::npos);
        // The digits of 12.ABC.345/01DE-35 with the letters dropped. Nine digits could be filled
        // up to a CPF, so finding them in a body would mean that the title was made out to
        // somebody else.
        EXPECT_EQ(corpos.find("123450135"), std::string::npos) << corpos;
    }
}

TEST_F(Cora, ConsultaListaECancelamento) {
    TREZoTitulo& t = Titulo("0");
    ASSERT_TRUE(Enviar(tpInclui));
    // The bank's id is copied from the answer to the title by the test. The query and the
    // cancellation name the invoice by it.
    t.IdTituloBanco() = t.RetornoWeb().DadosRet.IDBoleto.Id;
    // State 6 at the fake is the paid one, as the text read below shows.
    banco.AlterarBoleto(t.IdTituloBanco(), 6);
    ASSERT_TRUE(Enviar(tpConsultaDetalhe));
    EXPECT_EQ(banco.Chamadas().back().Caminho, "/v2/invoices/" + t.IdTituloBanco());
    const TREZoBoletoTituloRet& x = t.RetornoWeb().DadosRet.TituloRet;
    EXPECT_EQ(x.ValorDocumento, rtl::Currency(150));
    EXPECT_EQ(x.ValorPago, rtl::Currency(150));
    EXPECT_EQ(x.EstadoTituloCobranca, "PAID");
    EXPECT_EQ(x.DataBaixa, rtl::EncodeDate(2024, 5, 10));
    EXPECT_EQ(x.Sacado.CNPJCPF, "12345678909");
    // A paid invoice is not cancelled: 422 with the bank's code.
    ASSERT_FALSE(Enviar(tpCancelar));
    // The cancellation is a DELETE on the invoice. The refusal's code is the bank's own word and
    // not a number.
    EXPECT_EQ(banco.Chamadas().back().Metodo, "DELETE");
    ASSERT_EQ(t.RetornoWeb().ListaRejeicao.size(), 1u);
    EXPECT_EQ(t.RetornoWeb().ListaRejeicao[0].Codigo, "invoice_paid");
    // Made open again, so that the same invoice can be cancelled by the next send.
    banco.AlterarBoleto(t.IdTituloBanco(), 1);
    b.ListadeBoletos.clear();
    TREZoTitulo& u = Titulo("0");
    // The earlier title was destroyed with the list. The new one has never been registered here
    // and knows the invoice only by this id.
    u.IdTituloBanco() = "inv_1000000001";
    ASSERT_TRUE(Enviar(tpCancelar));
    EXPECT_TRUE(u.RetornoWeb().ListaRejeicao.empty());
    // A success with an empty object. The reader makes a rejection of it, so that the caller does
    // not take it for an invoice without values.
    banco.Proxima(respostaJSON(200, "{}"));
    Enviar(tpConsultaDetalhe);
    ASSERT_EQ(u.RetornoWeb().ListaRejeicao.size(), 1u);
    EXPECT_EQ(u.RetornoWeb().ListaRejeicao[0].Mensagem, "Nenhum registro encontrado");
    // The list.
    b.ListadeBoletos.clear();
    TREZoBoletoWSFiltroConsulta& f = b.Configuracoes.WebService.Filtro;
    f.IndicadorSituacao = 1;
    ASSERT_TRUE(Enviar(tpConsulta));
    EXPECT_NE(Log().find("/v2/invoices?perPage=100&page=1"), std::string::npos);
    ASSERT_EQ(b.ListaRetornoWeb.size(), 1u);
    EXPECT_TRUE(b.ListaRetornoWeb[0]->IndicadorContinuidade);
    // The caller is told that there is more and from which page.
    EXPECT_EQ(b.ListaRetornoWeb[0]->ProximoIndice, 1);
    EXPECT_EQ(b.ListaRetornoWeb[0]->DadosRet.TituloRet.EstadoTituloCobranca, "CANCELLED");
    GuardarCorpos("consulta-cancelamento");
}

TEST_F(Cora, RecusasAntesDoEnvio) {
    TREZoTitulo& t = Titulo("123");
    try {
        // The bank gives the number itself, so a title that brings one is refused before anything
        // goes out.
        Enviar(tpInclui);
        FAIL();
    } catch (const EREZoBoleto& e) {
        EXPECT_NE(e.Message().find("Campo NossoNumero é inválido obrigatóriamente deve ser informado valor 0!"),
                  std::string::npos);
    }
    t.SetNossoNumero("0");
    // This bank has neither operation. The write-off is made there as a cancellation, under
    // another operation of the component.
    for (TOperacao op : {tpAltera, tpBaixa}) {
        try {
            Enviar(op);
            ADD_FAILURE();
        } catch (const EREZoBoleto& e) {
            EXPECT_NE(e.Message().find("TBoletoW_CoraOperação " + TipoOperacaoToStr(op) + " nao Implementado"),
                      std::string::npos)
                << e.Message();
        }
    }
    t.ValorMoraJuros = rtl::Currency::FromDouble(1);
    // Kind 2 with an amount set. Without the amount the kind would not be looked at, which is why
    // the amount goes back to zero further down.
    t.CodigoMoraJuros = 2;
    try {
        Enviar(tpInclui);
        FAIL();
    } catch (const EREZoBoleto& e) {
        EXPECT_NE(e.Message().find("Código de Mora/Juros informado não é permitido para este banco!"), std::string::npos);
    }
    // Without the client certificate the token service refuses.
    t.ValorMoraJuros = rtl::Currency::FromDouble(0);
    // The token service is reached without a certificate and refuses, and no invoice request
    // follows.
    b.Configuracoes.WebService.SetCertificado("");
    b.Configuracoes.WebService.SetChavePrivada("");
    EXPECT_THROW(Enviar(tpInclui), EREZoBoleto);
    EXPECT_TRUE(banco.Chamadas().empty());
}

}  // namespace

// ---- Santander SOAP ----------------------------------------------------------------------------------------

namespace {

class SantanderSOAP : public ClienteWS {
protected:
    // No version is set for this bank, and so the front gives its SOAP client and not the REST
    // one.
    SantanderSOAP() : ClienteWS("boleto/ws/santander-soap", "101") {}
    void SetUp() override {
        ClienteWS::SetUp();
        b.Banco.SetTipoCobranca(cobSantander);
        teste::PreencherBeneficiario(b.Cedente, "4042", "1", "13000123", "4");
        banco.ConfigurarSantanderSOAP(b);
    }
};

TEST_F(SantanderSOAP, TicketEDepoisORegistro) {
    TREZoTitulo& t = Titulo("1234567");
    // The ticket is an operation of its own. It has to be asked for before the registration,
    // because the registration carries it.
    ASSERT_TRUE(Enviar(tpTicket));
    auto r = banco.Recebidas();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Caminho, "/dl-ticket-services/TicketEndpointService");
    EXPECT_EQ(r[0].Corpo, "<soapenv:Envelope xmlns:impl=\"http://impl.webservice.dl.app.bsbr.altec.com/\" "
                          "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" ><soapenv:Header/>"
                          "<soapenv:Body></soapenv:Body></soapenv:Envelope>");
    EXPECT_EQ(t.RetornoWeb().CodRetorno, "0");
    // The ticket is read into the text of the control group. It is copied, since the next send
    // writes over the result.
    const std::string ticket = t.RetornoWeb().DadosRet.ControleNegocial.Retorno;
    EXPECT_EQ(ticket, "TK1");
    // The caller puts the ticket into the title's messages, and the registration takes it from
    // there: "TK1" stands in the ticket element of the second request.
    t.Mensagem().Add(ticket);
    ASSERT_TRUE(Enviar(tpInclui));
    r = banco.Recebidas();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].Caminho, "/ymbsrv/CobrancaV3EndpointService");
    EXPECT_EQ(r[1].Cabecalho("SOAPAction"), "\"INCLUI_BOLETO\"");
    // The request has the date of issue as 01052024 and the document's number with a zero behind
    // it. The namespace of the registration is another than that of the ticket.
    EXPECT_EQ(r[1].Corpo, "<soapenv:Envelope xmlns:impl=\"http://impl.webservice.v3.ymb.app.bsbr.altec.com/\" "
                          "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" ><soapenv:Header/><soapenv:Body>"
                          "<impl:registraTitulo><dto><dtNsu>01052024</dtNsu><estacao>EST1</estacao><nsu>NF1230</nsu>"
                          "<ticket>TK1</ticket><tpAmbiente>T</tpAmbiente></dto></impl:registraTitulo></soapenv:Body>"
                          "</soapenv:Envelope>");
    const TREZoBoletoRetornoWS& x = t.RetornoWeb();
    EXPECT_EQ(x.DadosRet.ControleNegocial.NSU, "NF1230");
    EXPECT_EQ(x.DadosRet.IDBoleto.LinhaDig, "03399" + std::string(42, '6'));
    EXPECT_EQ(x.DadosRet.Excecao, "00000 - Titulo registrado com sucesso");
    // A registration without a ticket: the bank's error, stored.
    t.Mensagem().Clear();
    // With no message there is no ticket, and the service refuses. The transport was good, so the
    // send is true and the refusal is in the text.
    ASSERT_TRUE(Enviar(tpInclui));
    EXPECT_EQ(t.RetornoWeb().DadosRet.Excecao, "00075 - TICKET INVALIDO");
    // Other operations are refused before anything is sent.
    const size_t antes = banco.Recebidas().size();
    // Only the two operations above are known to this client; the count shows that the write-off
    // did not go out.
    EXPECT_THROW(Enviar(tpBaixa), EREZoBoleto);
    EXPECT_EQ(banco.Recebidas().size(), antes);
    GuardarCorpos("ticket-registro");
}

}  // namespace

// ---- Itaú registration gateway -------------------------------------------------------------------------------

namespace {

class ItauGateway : public ClienteWS {
protected:
    // The same bank as the REST tests, without a version in the settings, which makes the front
    // choose the registration gateway.
    ItauGateway() : ClienteWS("boleto/ws/itau-gateway", "109") {}
    void SetUp() override {
        ClienteWS::SetUp();
        b.Banco.SetTipoCobranca(cobItau);
        teste::PreencherBeneficiario(b.Cedente, "1500", "0", "56789", "3");
        b.Cedente.CodigoCedente = "56789";
        banco.ConfigurarItauGateway(b);
    }
};

TEST_F(ItauGateway, RegistroComTokenNoCabecalho) {
    TREZoTitulo& t = Titulo("12345678");
    t.SetValorDocumento(rtl::StrToCurr("12,34"));
    // Four characters hold a code and a number of days, 09 and 05. The second instruction has just
    // a code, so its days are left out of the body.
    t.Instrucao1 = "0905";
    t.Instrucao2 = "44";
    t.ValorMoraJuros = rtl::Currency::FromDouble(2.5);
    t.DataMoraJuros = t.GetVencimento() + 1;
    t.CodigoMoraJuros = 1;
    t.ValorDesconto2 = rtl::Currency(3);   // an amount without a date: only its kind
    t.TipoDesconto2 = 1;
    t.Sacado().Email = "jose@exemplo.com.br";
    ASSERT_TRUE(Enviar(tpInclui));
    const auto todas = banco.Recebidas();
    ASSERT_EQ(todas.size(), 2u);
    EXPECT_EQ(todas[0].Caminho, "/identity/connect/token");
    const auto& api = todas[1];
    EXPECT_EQ(api.Caminho, "/router-gateway-app/public/codigo_barras/registro");
    EXPECT_EQ(api.Cabecalho("access_token"), "tokitaugw-1-v5");
    EXPECT_EQ(api.Cabecalho("identificador"), "11222333000181");
    // The check digit comes from the bank's own rule in the component, so the expected text
    // follows it if the rule is changed.
    const std::string dv = b.Banco.CalcularDigitoNossoNumero(t);
    EXPECT_EQ(api.Corpo,
              R"({"tipo_ambiente":1,"tipo_registro":1,"tipo_cobranca":1,"tipo_produto":"00006","subproduto":"00008",)"
              R"("beneficiario":{"cpf_cnpj_beneficiario":"11222333000181","agencia_beneficiario":"1500",)"
              R"("conta_beneficiario":"0056789","digito_verificador_conta_beneficiario":"3"},)"
              R"("identificador_titulo_empresa":"NF123","uso_banco":"","titulo_aceite":"S","pagador":)"
              R"({"cpf_cnpj_pagador":"12345678909","nome_pagador":"José da Silva","logradouro_pagador":"Rua A 10",)"
              R"("bairro_pagador":"Centro","cidade_pagador":"Florianópolis","uf_pagador":"SC","cep_pagador":"88000100",)"
              R"("grupo_email_pagador":[{"email_pagador":"jose@exemplo.com.br"}]},"tipo_carteira_titulo":109,)"
              R"("moeda":{"codigo_moeda_cnab":"09"},"nosso_numero":"12345678","digito_verificador_nosso_numero":")" +
                  dv +
                  R"(","data_vencimento":"2024-05-20","valor_cobrado":"00000000000001234","seu_numero":"SEU-1",)"
                  R"("especie":"01","data_emissao":"2024-05-01","tipo_pagamento":3,"indicador_pagamento_parcial":true,)"
                  R"("quantidade_pagamento_parcial":0,"instrucao_cobranca_1":"09","quantidade_dias_1":"05",)"
                  R"("instrucao_cobranca_2":"44","juros":{"tipo_juros":3,"data_juros":"2024-05-21",)"
                  R"("percentual_juros":"000000250000"},"multa":{"tipo_multa":3},"grupo_desconto":[{"tipo_desconto":0},)"
                  R"({"tipo_desconto":1}],"recebimento_divergente":{"tipo_autorizacao_recebimento":"1"}})");
    const TREZoBoletoRetornoWS& r = t.RetornoWeb();
    EXPECT_EQ(r.DadosRet.IDBoleto.LinhaDig, "34191" + std::string(42, '1'));
    // The fake answers with an amount of its own, 150, though 12,34 was sent. The result must hold
    // what the bank said.
    EXPECT_EQ(r.DadosRet.TituloRet.ValorDocumento, rtl::Currency(150));
    EXPECT_EQ(r.DadosRet.TituloRet.Carteira, "109");
    // This reader does not keep the answer's text in the result, unlike the others, so nothing
    // should be built on finding it there.
    EXPECT_TRUE(r.JSON.empty());
    const std::string log = Log();
    for (const std::string& s : {banco.ClientSecretItau, banco.ChaveItau, std::string("tokitaugw-1-v5")})
        EXPECT_EQ(log.find(s), std::string::npos) << s;
    GuardarCorpos("registro");
}

TEST_F(ItauGateway, RecusasEErrosDoBanco) {
    TREZoTitulo& t = Titulo("12345678");
    // The client refuses all but the registration, and no call is made.
    EXPECT_THROW(Enviar(tpBaixa), EREZoBoleto);
    EXPECT_TRUE(banco.Chamadas().empty());
    // A monthly amount of interest leaves the code empty: "tipo_juros" 5, no date or amount.
    t.ValorMoraJuros = rtl::Currency::FromDouble(1);
    t.DataMoraJuros = t.GetVencimento() + 1;
    t.CodigoMoraJuros = 3;
    t.TipoPagamento = 2;
    ASSERT_TRUE(Enviar(tpInclui));
    const json::TJSONObject corpo = json::TJSONObject::Parse(banco.Chamadas().back().Corpo);
    // The group has nothing but its kind, since for 5 neither a date nor an amount is sent.
    EXPECT_EQ(corpo.GetObject("juros")->ToJSON(), R"({"tipo_juros":5})");
    // Payment of kind 2 forbids partial payments, and the number of them is then left out and not
    // sent as zero.
    EXPECT_FALSE(corpo.GetBoolean("indicador_pagamento_parcial", true));
    EXPECT_FALSE(corpo.Contains("quantidade_pagamento_parcial"));
    b.ListadeBoletos.clear();
    TREZoTitulo& u = Titulo("12345679");
    // Without the payer's document the bank refuses, and the field's name comes back in the
    // rejection.
    u.Sacado().CNPJCPF.clear();
    EXPECT_FALSE(Enviar(tpInclui));
    EXPECT_EQ(u.RetornoWeb().CodRetorno, "400");
    EXPECT_EQ(u.RetornoWeb().DescRetorno, "Erro na requisição");
    ASSERT_EQ(u.RetornoWeb().ListaRejeicao.size(), 1u);
    EXPECT_EQ(u.RetornoWeb().ListaRejeicao[0].Campo, "cpf_cnpj_pagador");
}

}  // namespace

// ---- Cresol --------------------------------------------------------------------------------------------------

namespace {

class Cresol : public ClienteWS {
protected:
    // The carteira "09" is given as text and does not appear in this bank's body.
    Cresol() : ClienteWS("boleto/ws/cresol", "09") {}
    void SetUp() override {
        ClienteWS::SetUp();
        b.Banco.SetTipoCobranca(cobBancoCresol);
        teste::PreencherBeneficiario(b.Cedente, "2206", "0", "12345", "6");
        banco.ConfigurarCresol(b);
    }
};

TEST_F(Cresol, RegistroEmListaDeUmComSenhaEChaves) {
    TREZoTitulo& t = Titulo("123");
    t.ValorMoraJuros = rtl::Currency::FromDouble(1.5);
    t.PercentualMulta = rtl::Currency::FromDouble(2);
    t.SetDiasDeProtesto(5);
    ASSERT_TRUE(Enviar(tpInclui));
    const auto todas = banco.Recebidas();
    ASSERT_EQ(todas.size(), 2u);
    EXPECT_EQ(todas[0].Caminho, "/auth/realms/cresol/protocol/openid-connect/token");
    // The token is asked for with a user's password, which arrives whole in the form.
    EXPECT_EQ(todas[0].Parametro("password"), banco.SenhaCresol);
    EXPECT_EQ(todas[1].Caminho, "/titulos/");
    EXPECT_EQ(todas[1].Cabecalho("x-cooperativa"), "2206");
    // Taken from the title after the send, with whatever the component made of "123", so the body
    // is compared with the number as it was used.
    const std::string nn = t.GetNossoNumero();
    EXPECT_EQ(todas[1].Corpo,
              R"([{"idEmissao":2,"idEspecie":2,"tipoPagador":"0","docPagador":"12345678909","pagadorNome":)"
              R"("José da Silva","pagadorEndereco":"Rua A","pagadorEnderecoNumero":"10","pagadorBairro":"Centro",)"
              R"("pagadorCep":88000100,"pagadorCidade":"Florianópolis","pagadorUf":"SC","numeroDocumento":"NF123",)"
              R"("dtVencimento":"2024-05-20","dtDocumento":"2024-05-01","valorNominal":150,"nossoNumero":")" + nn +
                  R"(","cdTipoJuros":"VALOR_FIXO","valorJuros":1.5,"cdTipoMulta":"VALOR_PERCENTUAL","valorMulta":2,)"
                  R"("nrProtestoDias":5}])");
    const TREZoBoletoRetornoWS& r = t.RetornoWeb();
    // The bank's id of the title, the one by which the later operations name it.
    EXPECT_EQ(r.DadosRet.IDBoleto.Id, "880001");
    EXPECT_EQ(r.DadosRet.TituloRet.SeuNumero, "NF123");
    EXPECT_EQ(r.DadosRet.TituloRet.ValorDocumento, rtl::Currency(150));
    const std::string log = Log();
    for (const std::string& s : {banco.SenhaCresol, std::string("v7nq2kx8d"), std::string("tokcresol-1-r8")})
        EXPECT_EQ(log.find(s), std::string::npos) << s;
    GuardarCorpos("registro");
}

TEST_F(Cresol, VencimentoConsultaBaixaERecusas) {
    TREZoTitulo& t = Titulo("123");
    ASSERT_TRUE(Enviar(tpInclui));
    // The id is handed to the title by the test. Change, query and write-off have it in their
    // path.
    t.IdTituloBanco() = t.RetornoWeb().DadosRet.IDBoleto.Id;
    t.OcorrenciaOriginal.Tipo = 7;
    t.SetVencimento(rtl::EncodeDate(2024, 6, 1));
    ASSERT_TRUE(Enviar(tpAltera));
    EXPECT_EQ(banco.Chamadas().back().Metodo, "PUT");
    EXPECT_EQ(banco.Chamadas().back().Corpo, R"({"dtVencimento":"2024-06-01"})");
    // From here the bank has the title as settled, and the query must bring the day, the credit
    // and the amount.
    banco.AlterarBoleto("880001", 6);
    ASSERT_TRUE(Enviar(tpConsultaDetalhe));
    const TREZoBoletoTituloRet& x = t.RetornoWeb().DadosRet.TituloRet;
    EXPECT_EQ(x.CodigoEstadoTituloCobranca, "6");
    EXPECT_EQ(x.DataBaixa, rtl::EncodeDate(2024, 5, 21));
    EXPECT_EQ(x.DataCredito, rtl::EncodeDate(2024, 5, 22));
    EXPECT_EQ(x.ValorPago, rtl::Currency(150));
    EXPECT_EQ(x.Vencimento, rtl::EncodeDate(2024, 6, 1));
    ASSERT_TRUE(Enviar(tpBaixa));
    EXPECT_EQ(banco.Chamadas().back().Caminho, "/titulos/880001/operacao/baixar");
    // A change other than the due date and the list query are refused; two titles in one answer fail the reading.
    const size_t antes = banco.Chamadas().size();
    // A change of another kind than the due date. It is refused while the body is made, and the
    // count does not move.
    t.OcorrenciaOriginal.Tipo = 3;
    EXPECT_THROW(Enviar(tpAltera), EREZoBoleto);
    EXPECT_EQ(banco.Chamadas().size(), antes);
    // Two titles for the one asked for: no reading of it, and no success.
    banco.Proxima(respostaJSON(200, R"([{"id":"1"},{"id":"2"}])"));
    try {
        Enviar(tpConsultaDetalhe);
        ADD_FAILURE() << "two titles read as the one";
    } catch (const EREZoBoleto& e) {
        EXPECT_NE(e.Message().find("Resposta do banco não pôde ser lida (HTTP 200): Retorno com mais de um título."),
                  std::string::npos)
            << e.Message();
    }
    // A refusal with a body of its own: the message goes to the rejection and the send returns
    // false without raising.
    banco.Proxima(respostaJSON(404, R"({"code":"404","message":"Título não encontrado"})"));
    EXPECT_FALSE(Enviar(tpConsultaDetalhe));
    ASSERT_EQ(t.RetornoWeb().ListaRejeicao.size(), 1u);
    EXPECT_EQ(t.RetornoWeb().ListaRejeicao[0].Mensagem, "Título não encontrado");
}

}  // namespace

// ---- Safra -----------------------------------------------------------------------------------------------------

namespace {

class Safra : public ClienteWS {
protected:
    // The account has zeros in front and its digit apart: "000123" and "4" go out together as
    // "1234".
    Safra() : ClienteWS("boleto/ws/safra", "1") {}
    void SetUp() override {
        ClienteWS::SetUp();
        b.Banco.SetTipoCobranca(cobBancoSafra);
        teste::PreencherBeneficiario(b.Cedente, "0001", "0", "000123", "4");
        banco.ConfigurarSafra(b);
    }
};

TEST_F(Safra, RegistroComSenhaEListaForaDeProducao) {
    TREZoTitulo& t = Titulo("123");
    t.SetValorDocumento(rtl::Currency(400));
    // The 10 is a fixed amount on a title of 400, and the bank takes a rate only: 10 / 400 is 2.5
    // per cent, as the body shows.
    t.PercentualMulta = rtl::Currency::FromDouble(10);
    t.MultaValorFixo = true;
    t.DataMulta = t.GetVencimento() + 1;
    t.ValorDesconto = rtl::Currency(10);   // without a date: only the kind
    ASSERT_TRUE(Enviar(tpInclui));
    const auto todas = banco.Recebidas();
    ASSERT_EQ(todas.size(), 2u);
    EXPECT_EQ(todas[0].Caminho, "/gateway/v1/oauth2/token");
    EXPECT_EQ(todas[0].Parametro("password"), banco.SenhaSafra);
    // The header is a fixed text of the client and the same in each request, so it cannot be used
    // to tell two of them apart.
    EXPECT_EQ(todas[1].Cabecalho("Safra-Correlation-ID"), "24cd03b4-5c65-6358-e593-9ce422de5f9e");
    EXPECT_EQ(todas[1].Corpo,
              R"({"agencia":"00001","conta":"1234","Documento":{"numero":"000000123","numeroCliente":"SEU-1",)"
              R"("diasDevolucao":90,"especie":"01","dataVencimento":"2024-05-20","valor":400,"codigoMoeda":9,)"
              R"("quantidadeDiasProtesto":0,"campoLivre":"","fidc":0,"danfe":"","valorAbatimento":0,"desconto":)"
              R"({"tipoDesconto ":1},"multa":{"dataMulta":"2024-05-21","taxaMulta":2.5,"dataJuros":"","taxaJuros":0},)"
              R"("pagador":{"nome":"José da Silva","tipoPessoa":"F","numeroDocumento":"12345678909","email":"",)"
              R"("endereco":{"logradouro":"Rua A, 10, ap 1","bairro":"Centro","cidade":"Florianópolis","uf":"SC",)"
              R"("cep":"88000100"}},"mensagem":{"posicao":1,"mensagem":""}}})");
    const json::TJSONObject c = json::TJSONObject::Parse(todas[1].Corpo);
    EXPECT_EQ(c.GetString("conta"), "1234");
    const json::TJSONObject& d = *c.GetObject("Documento");
    // The key has a space at its end, which belongs to the name the body must have. An editor that
    // trims texts would break the comparison, and the request too.
    EXPECT_EQ(d.GetObject("desconto")->ToJSON(), R"({"tipoDesconto ":1})");
    EXPECT_EQ(d.GetObject("multa")->ToJSON(), R"({"dataMulta":"2024-05-21","taxaMulta":2.5,"dataJuros":"","taxaJuros":0})");
    EXPECT_EQ(d.GetObject("pagador")->ToJSON(),
              R"({"nome":"José da Silva","tipoPessoa":"F","numeroDocumento":"12345678909","email":"",)"
              R"("endereco":{"logradouro":"Rua A, 10, ap 1","bairro":"Centro","cidade":"Florianópolis","uf":"SC",)"
              R"("cep":"88000100"}})");
    EXPECT_EQ(d.GetObject("mensagem")->ToJSON(), R"({"posicao":1,"mensagem":""})");
    EXPECT_EQ(t.RetornoWeb().DadosRet.IDBoleto.CodBarras, "4229" + std::string(40, '2'));
    EXPECT_EQ(t.RetornoWeb().DadosRet.TituloRet.SeuNumero, "SEU-1");
    // The list is asked for while a title is in the component. The filter is empty, and its three
    // keys still appear in the address without values.
    ASSERT_TRUE(Enviar(tpConsulta));
    EXPECT_NE(Log().find("/gateway/cobrancas/v1/boletos?agencia=&conta=&numero="), std::string::npos);
    ASSERT_GE(b.ListaRetornoWeb.size(), 1u);
    EXPECT_EQ(b.ListaRetornoWeb.back()->DadosRet.TituloRet.ValorDocumento, rtl::Currency(400));
    const std::string log = Log();
    for (const std::string& s : {banco.SenhaSafra, std::string("toksafra-1-s1")}) EXPECT_EQ(log.find(s), std::string::npos) << s;
    GuardarCorpos("registro-lista");
}

TEST_F(Safra, ViolacoesERecusas) {
    TREZoTitulo& t = Titulo("123");
    t.Sacado().CNPJCPF.clear();
    EXPECT_FALSE(Enviar(tpInclui));
    ASSERT_EQ(t.RetornoWeb().ListaRejeicao.size(), 2u);
    // Reason, property and value are joined into one text. The value is empty in the first and "J"
    // in the second, the kind of payer chosen when there is no document.
    EXPECT_EQ(t.RetornoWeb().ListaRejeicao[0].Mensagem, "obrigatório de Documento.pagador.numeroDocumento Valor :");
    EXPECT_EQ(t.RetornoWeb().ListaRejeicao[1].Mensagem, "inválido de Documento.pagador.tipoPessoa Valor :J");
    const size_t antes = banco.Chamadas().size();
    // This bank's client has no write-off, and nothing is sent for it.
    EXPECT_THROW(Enviar(tpBaixa), EREZoBoleto);
    EXPECT_EQ(banco.Chamadas().size(), antes);
}

// A title's query at Safra is its list query by the nosso número: an answer
// of success is the list, each title with its number, due date, amount and
// situation, and the day it was settled or written off when it was; each
// taken out or left empty is refused naming it, never read as zero.
TEST_F(Safra, ConsultaDoTituloExigeSeusValores) {
    Titulo("123");
    // The operation is set before the front makes its reader, and stays the same for all the
    // answers read below.
    b.Configuracoes.WebService.Operacao = tpConsulta;
    TBoletoWS front(b);
    front.DefinirClasseWS(cobBancoSafra);
    TRetornoEnvioClass& leitor = *front.RetornoBancoWS;
    auto ler = [&](int status, const std::string& texto) { return LerRespostaWS(b, leitor, status, texto); };
    // A settled title with each value the reader may ask for. The amount received is 401,50, and
    // the test below expects the nominal 400 as the amount paid.
    const json::TJSONObject pago = json::TJSONObject::Parse(
        R"({"nossoNumero":"000000123","codigoBarras":"42292222","linhaDigitavel":"422903333","dataVencimento":)"
        R"("2024-05-20","valorNominal":400,"valorTotalRecebimento":401.5,"situacao":"PAGO","dataHoraSituacao":)"
        R"("2024-05-25T10:00:00"})");
    auto lista = [](const json::TJSONObject& e) { return R"({"content":[)" + e.ToJSON() + "]}"; };
    ASSERT_EQ(ler(200, lista(pago)), "");
    ASSERT_EQ(b.ListaRetornoWeb.size(), 1u);
    // A reference into the list of results. The next reading empties the list, so the checks on it
    // end before the loop begins.
    const TREZoBoletoTituloRet& t = b.ListaRetornoWeb[0]->DadosRet.TituloRet;
    EXPECT_EQ(t.NossoNumero, "000000123");
    EXPECT_EQ(t.Vencimento, rtl::EncodeDate(2024, 5, 20));
    EXPECT_EQ(t.ValorDocumento, rtl::Currency(400));
    EXPECT_EQ(t.ValorPago, rtl::Currency(400));   // a settled title: its nominal amount
    EXPECT_EQ(t.EstadoTituloCobranca, "PAGO");
    EXPECT_EQ(t.DataBaixa, rtl::EncodeDate(2024, 5, 25));
    for (const char* chave : {"nossoNumero", "dataVencimento", "valorNominal", "situacao", "dataHoraSituacao"})
        for (const bool vazio : {false, true}) {
            // The sound title is copied for each case and loses one key, or gets it back with an
            // empty text. The refusal must be the same for both and name that key.
            json::TJSONObject e = pago;
            e.Remove(chave);
            if (vazio) e.AddPair(chave, "");
            EXPECT_EQ(ler(200, lista(e)), std::string("Resposta do banco não pôde ser lida (HTTP 200): Campo obrigatório "
                                                      "ausente na resposta do banco: ") + chave)
                << (vazio ? "empty " : "without ") << chave;
        }
    // Without the list at all the answer is refused, and so is a list whose entry is not an
    // object. An empty list further down is a different thing and is accepted.
    EXPECT_EQ(ler(200, "{}"),
              "Resposta do banco não pôde ser lida (HTTP 200): Grupo obrigatório ausente na resposta do banco: content");
    EXPECT_EQ(ler(200, R"({"content":["000000123"]})"),
              "Resposta do banco não pôde ser lida (HTTP 200): Grupo obrigatório ausente na resposta do banco: content");
    // An open title has no day of its situation to give; no title found is
    // an empty list; the bank's "not found" its rejection.
    json::TJSONObject aberto = pago;
    // An open title with no day of its situation. The same lack was refused for the settled one,
    // so the requirement depends on the situation.
    aberto.Remove("dataHoraSituacao");
    aberto.Remove("situacao");
    aberto.AddPair("situacao", "ABERTO");
    EXPECT_EQ(ler(200, lista(aberto)), "");
    // Zero is no date: the title has not been settled or written off.
    EXPECT_EQ(b.ListaRetornoWeb[0]->DadosRet.TituloRet.DataBaixa, 0);
    EXPECT_EQ(ler(200, R"({"content":[]})"), "");
    // An error status with a body is the bank's answer and does not raise. It gives one result,
    // which holds the rejection.
    EXPECT_EQ(ler(404, R"({"codigo":"404","mensagem":"Nenhum boleto encontrado"})"), "");
    ASSERT_EQ(b.ListaRetornoWeb.size(), 1u);
    ASSERT_EQ(b.ListaRetornoWeb[0]->ListaRejeicao.size(), 1u);
    EXPECT_EQ(b.ListaRetornoWeb[0]->ListaRejeicao[0].Mensagem, "Nenhum boleto encontrado");
}

}  // namespace

// ---- C6 ----------------------------------------------------------------------------------------------------------

namespace {

class C6 : public ClienteWS {
protected:
    // The carteira is "10", and the certificate goes with the token request as in the other
    // fixtures that have this option.
    C6() : ClienteWS("boleto/ws/c6", "10", testews::TOpcoesBancoFalso{true}) {}
    void SetUp() override {
        ClienteWS::SetUp();
        b.Banco.SetTipoCobranca(cobBancoC6);
        teste::PreencherBeneficiario(b.Cedente, "0001", "0", "1234567", "8");
        b.Configuracoes.WebService.Ambiente = tawsSandBox;
        banco.ConfigurarC6(b);
    }
};

TEST_F(C6, RegistroAlteracaoConsultaECancelamento) {
    TREZoTitulo& t = Titulo("0");
    // The lines are trimmed and sent as a list, one entry for each, and not joined.
    t.Mensagem().Add("  Linha um  ");
    t.Mensagem().Add("Linha dois");
    // Three per cent a month with kind 1; the body has it by the day, 3 / 30 = 0.1.
    t.ValorMoraJuros = rtl::Currency::FromDouble(3);
    t.CodigoMoraJuros = 1;
    // Only the second discount is set. It goes under its own name and the first is missing, with 2
    // for the days before the due date.
    t.ValorDesconto2 = rtl::Currency(5);
    t.DataDesconto2 = t.GetVencimento() - 2;
    t.Sacado().Email = "jose@exemplo.com.br";
    ASSERT_TRUE(Enviar(tpInclui));
    const auto todas = banco.Recebidas();
    ASSERT_EQ(todas.size(), 2u);
    EXPECT_EQ(todas[0].Caminho, "/v1/auth");
    EXPECT_EQ(todas[1].Caminho, "/v1/bank_slips/");
    EXPECT_EQ(todas[1].Cabecalho("partner-software-name"), "ZuravodIVOd");
    EXPECT_EQ(todas[1].Corpo,
              R"({"external_reference_id":"SEU-1","amount":150,"due_date":"2024-05-20","instructions":["Linha um",)"
              R"("Linha dois"],"discount":{"discount_type":"P","second":{"value":5,"dead_line":2}},"interest":{"type":"P",)"
              R"("value":0.1,"dead_line":1},"payer":{"name":"José da Silva","tax_id":"12345678909","address":{"street":)"
              R"("Rua A","number":10,"complement":"ap 1","city":"Florianópolis","state":"SC","zip_code":"88000100"},)"
              R"("email":"jose@exemplo.com.br"}})");
    const TREZoBoletoRetornoWS& r = t.RetornoWeb();
    EXPECT_EQ(r.HTTPResultCode, 201);
    EXPECT_EQ(r.DadosRet.IDBoleto.Id, "BS-100001");
    EXPECT_EQ(r.DadosRet.IDBoleto.CodBarras, "3369" + std::string(40, '6'));
    EXPECT_TRUE(r.DadosRet.TituloRet.IndicadorEsquemaCobranca);
    // From here on the title is known by the bank's id, which is part of each path below.
    t.IdTituloBanco() = r.DadosRet.IDBoleto.Id;
    // A change of interest with an amount per day is refused; a due date goes.
    t.OcorrenciaOriginal.Tipo = 49;
    // An amount by the day, which this bank does not take in a change. The message lists the kinds
    // that it does.
    t.CodigoMoraJuros = 0;
    try {
        Enviar(tpAltera);
        FAIL();
    } catch (const EREZoBoleto& e) {
        EXPECT_NE(e.Message().find("CodigoMoraJuros Inválido: permitido somente :: cjTaxaMensal,cjValorMensal !"),
                  std::string::npos);
    }
    t.OcorrenciaOriginal.Tipo = 7;
    t.SetVencimento(rtl::EncodeDate(2024, 6, 1));
    ASSERT_TRUE(Enviar(tpAltera));
    EXPECT_EQ(banco.Chamadas().back().Corpo, R"({"due_date":"2024-06-01"})");
    EXPECT_EQ(t.RetornoWeb().DadosRet.TituloRet.Vencimento, rtl::EncodeDate(2024, 6, 1));
    // A kind the client has no field for still goes out, as an empty object.
    t.OcorrenciaOriginal.Tipo = 64;
    ASSERT_TRUE(Enviar(tpAltera));
    EXPECT_EQ(banco.Chamadas().back().Corpo, "{}");
    banco.AlterarBoleto("BS-100001", 6);
    ASSERT_TRUE(Enviar(tpConsultaDetalhe));
    const TREZoBoletoTituloRet& x = t.RetornoWeb().DadosRet.TituloRet;
    EXPECT_EQ(x.ValorPago, rtl::Currency(150));
    EXPECT_EQ(x.DataBaixa, rtl::EncodeDate(2024, 5, 21));
    EXPECT_EQ(x.ValorDesconto2, rtl::Currency(5));
    EXPECT_EQ(x.DataDesconto2, rtl::EncodeDate(2024, 6, 3));
    EXPECT_EQ(x.CodigoMoraJuros, 1);
    // Write-off and cancellation are one request at this bank, with the same path and no body.
    for (TOperacao op : {tpBaixa, tpCancelar}) {
        ASSERT_TRUE(Enviar(op));
        EXPECT_EQ(banco.Chamadas().back().Metodo, "PUT");
        EXPECT_EQ(banco.Chamadas().back().Caminho, "/v1/bank_slips/BS-100001/cancel");
        EXPECT_TRUE(banco.Chamadas().back().Corpo.empty());
    }
    GuardarCorpos("registro-alteracao-cancelamento");
}

TEST_F(C6, RecusasEProblemas) {
    TREZoTitulo& t = Titulo("0");
    // One character too few and one too many: the number must have between one and ten, and
    // "12345678901" has eleven.
    for (const char* seu : {"", "12345678901"}) {
        t.SeuNumero = seu;
        try {
            Enviar(tpInclui);
            ADD_FAILURE() << seu;
        } catch (const EREZoBoleto& e) {
            EXPECT_NE(e.Message().find("Campo SeuNumero [a-zA-Z0-9] é inválido min. 1 max. 10!"), std::string::npos);
        }
    }
    t.SeuNumero = "SEU-1";
    // The bank gives the number, so a title that has one of its own is refused, as with the other
    // bank that works like this.
    t.SetNossoNumero("1");
    EXPECT_THROW(Enviar(tpInclui), EREZoBoleto);
    EXPECT_TRUE(banco.Chamadas().empty());
    t.SetNossoNumero("0");
    t.Sacado().CNPJCPF.clear();
    EXPECT_FALSE(Enviar(tpInclui));
    ASSERT_EQ(t.RetornoWeb().ListaRejeicao.size(), 1u);
    // The status is the code, the correlation id of the answer is kept where the version would be,
    // and the field's error is the occurrence.
    const TREZoBoletoRejeicao& j = t.RetornoWeb().ListaRejeicao[0];
    EXPECT_EQ(j.Codigo, "422");
    EXPECT_EQ(j.Versao, "Correlation_id:c0rr-422");
    EXPECT_EQ(j.Ocorrencia, "payer.tax_id obrigatório");
    b.Configuracoes.WebService.SetCertificado("");
    // The certificate and its key go together; the send raises as the connection cannot be proved.
    b.Configuracoes.WebService.SetChavePrivada("");
    EXPECT_THROW(Enviar(tpInclui), EREZoBoleto);
}

}  // namespace

// ---- Banrisul --------------------------------------------------------------------------------------------------

namespace {

class Banrisul : public ClienteWS {
protected:
    // The beneficiary's code, set below with the agency in front of it, is what this bank goes by,
    // along with the agreement sent as a header.
    Banrisul() : ClienteWS("boleto/ws/banrisul", "1") {}
    void SetUp() override {
        ClienteWS::SetUp();
        b.Banco.SetTipoCobranca(cobBanrisul);
        teste::PreencherBeneficiario(b.Cedente, "0010", "0", "12345678", "9");
        b.Cedente.CodigoCedente = "0010123456";
        b.Configuracoes.WebService.Ambiente = tawsSandBox;
        banco.ConfigurarBanrisul(b);
    }
};

TEST_F(Banrisul, RegistroHibridoConsultaEBaixa) {
    b.Cedente.CedenteWS.IndicadorPix = true;
    TREZoTitulo& t = Titulo("0");
    // Sent as the text "1234.50", filled up to two decimals.
    t.SetValorDocumento(rtl::StrToCurr("1234,5"));
    // The rate is sent with one decimal, and 2.25 becomes "2.3", the half going up.
    t.PercentualMulta = rtl::Currency::FromDouble(2.25);
    t.DataMulta = t.GetVencimento() + 1;
    t.EspecieDoc = "DMI";
    ASSERT_TRUE(Enviar(tpInclui));
    const auto todas = banco.Recebidas();
    ASSERT_EQ(todas.size(), 2u);
    EXPECT_EQ(todas[0].Caminho, "/auth/oauth/v2/token");
    EXPECT_EQ(todas[1].Cabecalho("bergs-beneficiario"), banco.ConvenioBanrisul);
    EXPECT_EQ(todas[1].Corpo,
              R"({"ambiente":"T","titulo":{"seu_numero":"NF123","data_emissao":"2024-05-01","data_vencimento":)"
              R"("2024-05-20","valor_nominal":"1234.50","especie":"03","id_titulo_empresa":"SEU-1","pagador":)"
              R"({"tipo_pessoa":"F","cpf_cnpj":"12345678909","nome":"José da Silva","endereco":"Rua A,10","cep":)"
              R"("88000100","cidade":"Florianópolis","uf":"SC","aceite":"N"},"instrucoes":{"juros":{"codigo":3},)"
              R"("multa":{"codigo":2,"data":"2024-05-21","taxa":"2.3"}},"pag_parcial":{"autoriza":1,"codigo":3},)"
              R"("hibrido":{"autoriza":"S"}}})");
    const TREZoBoletoTituloRet& x = t.RetornoWeb().DadosRet.TituloRet;
    // The bank gave this number: the title was sent with "0". It is both the number and the id of
    // the title.
    EXPECT_EQ(x.NossoNumero, "0000000901");
    EXPECT_EQ(x.IdTituloBanco, "0000000901");
    EXPECT_EQ(x.Contrato, banco.ConvenioBanrisul);
    ASSERT_FALSE(x.EMV.empty());
    EXPECT_EQ(crcBRCode(x.EMV.substr(0, x.EMV.size() - 4)), x.EMV.substr(x.EMV.size() - 4));
    banco.AlterarBoleto("0000000901", 6);
    ASSERT_TRUE(Enviar(tpConsultaDetalhe));
    const TREZoBoletoTituloRet& y = t.RetornoWeb().DadosRet.TituloRet;
    EXPECT_EQ(y.EstadoTituloCobranca, "LIQUIDADO");
    // The amount credited. The discount below is worked out from it: 1234,50 - 145 = 1089,50.
    EXPECT_EQ(y.ValorRecebido, rtl::Currency(145));
    EXPECT_EQ(y.ValorDesconto, rtl::StrToCurr("1089,5"));   // the document less what was credited
    EXPECT_EQ(y.DataBaixa, rtl::EncodeDate(2024, 5, 21));
    ASSERT_TRUE(Enviar(tpBaixa));
    // The environment travels as a header in the write-off, whereas the registration has it in its
    // body.
    EXPECT_EQ(banco.Chamadas().back().Cabecalho("bergs-ambiente"), "T");
    EXPECT_TRUE(rtl::EndsStr("/baixar", banco.Chamadas().back().Caminho));
    // This client has no changes, and asking for one raises.
    EXPECT_THROW(Enviar(tpAltera), EREZoBoleto);
    GuardarCorpos("registro-consulta-baixa");
}

TEST_F(Banrisul, OcorrenciasERespostasVazias) {
    TREZoTitulo& t = Titulo("0");
    t.Sacado().CNPJCPF.clear();
    EXPECT_FALSE(Enviar(tpInclui));
    // Two occurrences in one answer make two rejections, and the name of the field is kept with
    // each.
    ASSERT_EQ(t.RetornoWeb().ListaRejeicao.size(), 2u);
    EXPECT_EQ(t.RetornoWeb().ListaRejeicao[0].Ocorrencia, "cpf_cnpj");
    b.ListadeBoletos.clear();
    TREZoTitulo& u = Titulo("0");
    // No body and a status of 503: the text in the rejection is the client's own, as the bank gave
    // none.
    banco.Proxima(respostaJSON(503, ""));
    EXPECT_FALSE(Enviar(tpConsultaDetalhe));
    ASSERT_EQ(u.RetornoWeb().ListaRejeicao.size(), 1u);
    EXPECT_EQ(u.RetornoWeb().ListaRejeicao[0].Ocorrencia, "ERRO INTERNO nos servidores do Banco Banrisul.");
}

}  // namespace

// ---- PenseBank ---------------------------------------------------------------------------------------------

namespace {

class PenseBank : public ClienteWS {
protected:
    // The service of an integrator in front of a bank. The client id serves as the bearer token,
    // so no token is asked for.
    PenseBank() : ClienteWS("boleto/ws/pensebank", "17") {}
    void SetUp() override {
        ClienteWS::SetUp();
        b.Banco.SetTipoCobranca(cobPenseBankAPI);
        teste::PreencherBeneficiario(b.Cedente, "1234", "5", "98765", "0");
        b.Cedente.Convenio = "3128557";
        b.Cedente.CedenteWS.IndicadorPix = true;
        banco.ConfigurarPenseBank(b);
    }
};

TEST_F(PenseBank, RegistroComOClienteComoPortadorEInstrucoes) {
    TREZoTitulo& t = Titulo("123");
    // The number is cleaned for the beneficiary's field: upper case, and neither the slash nor the
    // letter with the cedilla. In the change further down it goes as it was typed.
    t.NumeroDocumento = "nf-123/ç";
    // The upper case touches the plain letters alone: "não" becomes "NãO" and "após" becomes
    // "APóS". The two lines are joined by a line feed.
    t.Mensagem().Add("não receber");
    t.Mensagem().Add("após o vencimento");
    ASSERT_TRUE(Enviar(tpInclui));
    const auto todas = banco.Recebidas();
    ASSERT_EQ(todas.size(), 1u);   // no token request
    EXPECT_EQ(todas[0].Caminho, "/pense/Boleto");
    EXPECT_EQ(todas[0].Cabecalho("Authorization"), "Bearer " + banco.ClientIDPense);
    EXPECT_EQ(todas[0].Corpo,
              R"({"idexterno":"SEU-1","dataEmissao":"01/05/2024","dataVencimento":"20/05/2024","valorOriginal":150,)"
              R"("valorAbatimento":0,"indicadorAceiteTituloVencido":"N","numeroDiasLimiteRecebimento":0,"codigoAceite":)"
              R"("N","codigoTipoTitulo":2,"descricaoTipoTitulo":"DM","indicadorPermissaoRecebimentoParcial":"S",)"
              R"("campoUtilizacaoBeneficiario":"NF-123","numeroTituloBeneficiario":"SEU-1","mensagemBloquetoOcorrencia":)"
              R"("NãO RECEBER\nAPóS O VENCIMENTO","pagador":{"tipoInscricao":1,"numeroInscricao":"12345678909","nome":)"
              R"("José da Silva","endereco":"Rua A 10","cep":88000100,"cidade":"Florianópolis","bairro":"Centro","uf":)"
              R"("SC","telefone":"","email":""},"cnpjSh":"X-Pense-Chave: 11222333000181","pix":true,)"
              R"("emailGeracao":false,"sms":false,"fatura":false})");
    const json::TJSONObject c = json::TJSONObject::Parse(todas[0].Corpo);
    EXPECT_EQ(c.GetString("dataVencimento"), "20/05/2024");
    EXPECT_EQ(c.GetString("indicadorAceiteTituloVencido"), "N");
    EXPECT_EQ(c.GetInt("numeroDiasLimiteRecebimento"), 0);
    EXPECT_EQ(c.GetInt("codigoTipoTitulo"), 2);
    EXPECT_EQ(c.GetString("indicadorPermissaoRecebimentoParcial"), "S");
    EXPECT_EQ(c.GetString("campoUtilizacaoBeneficiario"), "NF-123");
    EXPECT_EQ(c.GetString("numeroTituloBeneficiario"), "SEU-1");
    EXPECT_EQ(c.GetString("mensagemBloquetoOcorrencia"), "NãO RECEBER\nAPóS O VENCIMENTO");
    EXPECT_TRUE(c.GetObject("pagador")->Get("numeroInscricao").IsString());
    EXPECT_EQ(c.GetObject("pagador")->GetInt("cep"), 88000100);
    // The key of the software house goes into the body whole, with the name of its header and the
    // colon in front.
    EXPECT_EQ(c.GetString("cnpjSh"), "X-Pense-Chave: " + banco.ChavePense);
    EXPECT_TRUE(c.GetBoolean("pix"));
    const TREZoBoletoRetornoWS& r = t.RetornoWeb();
    // The bank's number is longer; the last ten digits are kept.
    EXPECT_EQ(r.DadosRet.IDBoleto.NossoNum, "0000500100");   // the last 10
    EXPECT_EQ(r.DadosRet.IDBoleto.Id, "5001");
    EXPECT_FALSE(r.DadosRet.TituloRet.EMV.empty());
    // The changes by occurrence, the write-off and the cancellation.
    const struct {
        // Negativation and its removal share a path and differ in the body. The due date and the
        // protest have one each.
        TREZoTipoOcorrencia tipo;
        const char* caminho;
    } casos[] = {{7, "/pense/BoletoProrrogacao"}, {9, "/pense/BoletoProtesto"}, {47, "/pense/BoletoNegativacao"},
                 {72, "/pense/BoletoNegativacao"}};
    // Protest and negativation need a number of days, and the kinds in the table above use one or
    // the other.
    t.SetDiasDeProtesto(5);
    t.SetDiasDeNegativacao(10);
    for (const auto& x : casos) {
        t.OcorrenciaOriginal.Tipo = x.tipo;
        ASSERT_TRUE(Enviar(tpAltera)) << x.tipo;
        EXPECT_EQ(banco.Chamadas().back().Caminho, x.caminho);
    }
    // The body of the last row, 72. The title is named by the document's number, letters and all,
    // and by the number in the bank's form.
    EXPECT_EQ(banco.Chamadas().back().Corpo, R"({"idboleto":"nf-123/ç","numeroTituloCliente":")" +
                                                 b.Banco.MontarCampoNossoNumero(t) + R"(","tipoNegativacao":3})");
    for (TOperacao op : {tpBaixa, tpCancelar}) ASSERT_TRUE(Enviar(op));
    EXPECT_EQ(banco.Chamadas().back().Caminho, "/pense/BoletoCancelamento");
    // With a title in the component the query writes to that title's result. Without one, as in
    // the next test, it goes to the list.
    ASSERT_TRUE(Enviar(tpConsulta));
    EXPECT_EQ(t.RetornoWeb().DadosRet.TituloRet.Vencimento, rtl::EncodeDate(2024, 5, 20));
    EXPECT_EQ(Log().find(banco.ClientIDPense), std::string::npos);
    GuardarCorpos("registro-instrucoes");
}

TEST_F(PenseBank, ChaveEmLinhaErrosELista) {
    Titulo("123");
    // The key must have the form of a header, name and value with a colon. This one has no name to
    // send it under.
    b.Cedente.CedenteWS.KeyUser = "sem-nome-de-cabecalho";
    EXPECT_THROW(Enviar(tpInclui), EREZoBoleto);
    // Here the value has a line break with a second header behind it. Both keys are refused before
    // any request, as the empty list of the fake shows.
    b.Cedente.CedenteWS.KeyUser = "X-Pense-Chave: 1\r\nX-Outro: 2";
    EXPECT_THROW(Enviar(tpInclui), EREZoBoleto);
    EXPECT_TRUE(banco.Recebidas().empty());
    // Puts the good key back, as the rest of the test is about the bank's errors.
    banco.ConfigurarPenseBank(b);
    b.ListadeBoletos.clear();
    TREZoTitulo& u = Titulo("124");
    u.Sacado().CNPJCPF.clear();
    EXPECT_FALSE(Enviar(tpInclui));   // "ERRO: {...}" read as the object
    ASSERT_EQ(u.RetornoWeb().ListaRejeicao.size(), 1u);
    EXPECT_EQ(u.RetornoWeb().ListaRejeicao[0].Mensagem, "Pagador inválido");
    b.ListadeBoletos.clear();
    // Not found and no body: the status becomes the code of the one rejection.
    banco.Proxima(respostaJSON(404, ""));
    Enviar(tpConsulta);
    ASSERT_EQ(b.ListaRetornoWeb.size(), 1u);
    EXPECT_EQ(b.ListaRetornoWeb[0]->ListaRejeicao[0].Codigo, "404");
}

}  // namespace

// ---- Kobana ------------------------------------------------------------------------------------------------------

namespace {

class Kobana : public ClienteWS {
protected:
    // The collection type is that of the beneficiary's bank. It is the integrator set with the
    // fake's configuration that brings the titles here.
    Kobana() : ClienteWS("boleto/ws/kobana", "17") {}
    void SetUp() override {
        ClienteWS::SetUp();
        b.Banco.SetTipoCobranca(cobBancoDoBrasil);
        teste::PreencherBeneficiario(b.Cedente, "1234", "5", "98765", "0");
        b.Cedente.Convenio = "1234567";
        b.Configuracoes.WebService.Ambiente = tawsSandBox;
        banco.ConfigurarKobana(b);
    }
};

TEST_F(Kobana, CarteiraRegistroUnicoIdEConsulta) {
    TREZoTitulo& t = Titulo("123");
    t.Mensagem().Add("Linha 1");
    t.Mensagem().Add("Linha 2");
    ASSERT_TRUE(Enviar(tpInclui));
    auto todas = banco.Recebidas();
    // Wallet, check and registration. The wallet is looked up or made first, because its number is
    // part of the body, and then the boleto is searched for so that it is not registered twice.
    ASSERT_EQ(todas.size(), 3u);
    EXPECT_EQ(todas[0].Caminho, "/v2/rezo/accounts/find_or_create");
    EXPECT_EQ(todas[0].Cabecalho("Authorization"), "Bearer " + banco.TokenKobana);
    EXPECT_EQ(todas[1].Metodo, "GET");   // the existence check
    EXPECT_EQ(todas[2].Caminho, "/v1/bank_billets");
    EXPECT_EQ(todas[2].Cabecalho("X_ACCOUNT_UID"), "acc-1");
    // The number of the wallet is written into the user's key, where the next send finds it, and
    // appears in the body as the account of the boleto.
    EXPECT_EQ(b.Cedente.CedenteWS.KeyUser, "4321");
    EXPECT_EQ(todas[2].Corpo,
              R"({"bank_billet_account_id":4321,"amount":150,"expire_at":"2024-05-20","customer_person_name":)"
              R"("José da Silva","customer_cnpj_cpf":"123.456.789-09","customer_state":"SC","customer_city_name":)"
              R"("Florianópolis","customer_zipcode":"88000-100","customer_address":"Rua A","customer_address_complement":)"
              R"("ap 1","customer_address_number":"10","customer_email":"","customer_email_cc":"","customer_neighborhood":)"
              R"("Centro","interest_type":0,"interest_days_type":0,"fine_type":0,"discount_type":0,"charge_type":1,)"
              R"("dispatch_type":1,"document_type":"02","acceptance":"N","our_number":"0000000123",)"
              R"("prevent_registration":false,"ignore_email":false,"ignore_sms":false,"ignore_whatsapp":false,)"
              R"("pix_txid":"","prevent_pix":false,"instructions_mode":1,"interest_Percentage":0,"instructions":)"
              R"("Linha 1\nLinha 2","document_date":"2024-05-01","document_number":"NF123"})");
    const json::TJSONObject c = json::TJSONObject::Parse(todas[2].Corpo);
    // The number of keys, so that one added without a line in the lists above does not go
    // unnoticed.
    EXPECT_EQ(c.Count(), 34);
    EXPECT_EQ(c.GetInt("bank_billet_account_id"), 4321);
    EXPECT_EQ(c.GetString("expire_at"), "2024-05-20");
    EXPECT_EQ(c.GetString("document_type"), "02");
    EXPECT_EQ(c.GetString("instructions"), "Linha 1\nLinha 2");
    EXPECT_EQ(c.GetInt("charge_type"), 1);
    EXPECT_EQ(t.RetornoWeb().DadosRet.IDBoleto.LinhaDig, "00190" + std::string(42, '9'));
    // The same boleto again is not sent.
    const size_t antes = banco.Chamadas().size();
    // The check finds the boleto, and the send gives false without an exception. The two calls
    // added are the wallet and the check.
    EXPECT_FALSE(Enviar(tpInclui));
    EXPECT_EQ(banco.Chamadas().size(), antes + 2);   // the wallet and the check, no registration
    // The detail and the write-off name the boleto by the id a query finds.
    banco.AlterarBoleto("kobana70001", 6);
    ASSERT_TRUE(Enviar(tpConsultaDetalhe));
    EXPECT_EQ(banco.Chamadas().back().Caminho, "/v1/bank_billets/70001");
    // A reference into the title's result, good until the write-off below replaces what it shows.
    const TREZoBoletoTituloRet& x = t.RetornoWeb().DadosRet.TituloRet;
    EXPECT_EQ(x.CodigoEstadoTituloCobranca, "6");
    EXPECT_EQ(x.ValorPago, rtl::Currency(150));
    EXPECT_EQ(x.DataCredito, rtl::EncodeDate(2024, 5, 21));
    ASSERT_TRUE(Enviar(tpBaixa));
    EXPECT_EQ(banco.Chamadas().back().Caminho, "/v1/bank_billets/70001/cancel");
    // A change of kind 33 goes even for a known boleto; another kind is refused.
    t.OcorrenciaOriginal.Tipo = 33;
    // The change replaces the boleto at its id with a PUT. The occurrence 33 is the one kind this
    // client lets through.
    ASSERT_TRUE(Enviar(tpAltera));
    EXPECT_EQ(banco.Chamadas().back().Metodo, "PUT");
    EXPECT_EQ(banco.Chamadas().back().Caminho, "/v1/bank_billets/70001");
    EXPECT_EQ(banco.Chamadas().back().Corpo, R"({"amount":150,"expire_at":"2024-05-20","instructions":"\n\n\n\n\n"})");
    t.OcorrenciaOriginal.Tipo = 7;
    EXPECT_THROW(Enviar(tpAltera), EREZoBoleto);
    // The list without titles: updated since yesterday, 50 a page.
    b.ListadeBoletos.clear();
    ASSERT_TRUE(Enviar(tpConsulta));
    EXPECT_EQ(banco.Chamadas().back().Parametro("per_page"), "50");
    // The start of the period is worked out from the current day, so the test only asks that it is
    // there.
    EXPECT_FALSE(banco.Chamadas().back().Parametro("updated_from").empty());
    ASSERT_EQ(b.ListaRetornoWeb.size(), 1u);
    EXPECT_EQ(b.ListaRetornoWeb[0]->DadosRet.IDBoleto.Id, "70001");
    EXPECT_EQ(Log().find(banco.TokenKobana), std::string::npos);
    GuardarCorpos("carteira-registro-consulta");
}

TEST_F(Kobana, QualquerBancoEIdNaoEncontrado) {
    // A Kobana beneficiary of another bank goes to Kobana too.
    b.Banco.SetTipoCobranca(cobItau);
    // A version that would lead to this bank's own API if the integrator were not set.
    b.Configuracoes.WebService.VersaoDF = "V2";
    TBoletoWS front(b);
    front.DefinirClasseWS(cobItau);
    EXPECT_EQ(front.BancoWS->NomeClasse(), "TBoletoW_Kobana");
    b.Banco.SetTipoCobranca(cobBancoDoBrasil);
    Titulo("999");
    // The query has to find the id first, from the title's number. The fake has no such boleto,
    // and the message says so instead of asking for an address without an id.
    try {
        Enviar(tpConsultaDetalhe);
        FAIL();
    } catch (const EREZoBoleto& e) {
        EXPECT_NE(e.Message().find("Não foi possível encontrar o ID do boleto"), std::string::npos) << e.Message();
    }
}

}  // namespace

// ---- Every reader of the front's table: an answer's value that does not read ---------------------------

namespace {

// The dates, amounts and numbers a reading gave, of every result (the
// titles' and the list's).
std::string NumerosLidos(const TREZoBoleto& b) {
    // Puts the numeric fields of the results into one text, each with its name. Two readings are
    // then compared as texts, and a failure shows which value moved. A new date, amount or number
    // of the result must be added here to be watched.
    std::string s;
    auto d = [&](const char* n, rtl::TDateTime v) {
        s += std::string(n) + "=" + rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", v) + " ";
    };
    // The amount is written by its raw whole number, so a difference in the fourth decimal is not
    // hidden by a format.
    auto c = [&](const char* n, rtl::Currency v) { s += std::string(n) + "=" + std::to_string(v.Raw()) + " "; };
    auto i = [&](const char* n, double v) { s += std::string(n) + "=" + NumeroTexto(v) + " "; };
    auto um = [&](const TREZoBoletoRetornoWS& r) {
        const TREZoBoletoTituloRet& t = r.DadosRet.TituloRet;
        d("Vencimento", t.Vencimento), d("DataDocumento", t.DataDocumento), d("DataProcessamento", t.DataProcessamento);
        d("DataCredito", t.DataCredito), d("DataDesconto", t.DataDesconto), d("DataDesconto2", t.DataDesconto2);
        d("DataDesconto3", t.DataDesconto3), d("DataMoraJuros", t.DataMoraJuros), d("DataMulta", t.DataMulta);
        d("DataProtesto", t.DataProtesto), d("DataBaixa", t.DataBaixa), d("DataLimitePagto", t.DataLimitePagto);
        d("DataRegistro", t.DataRegistro), d("DataMovimento", t.DataMovimento);
        d("Comprovante.Data", r.DadosRet.Comprovante.Data), d("Header.DataHora", r.Header.DataHora);
        c("PercentualMulta", t.PercentualMulta), c("ValorEncargos", t.ValorEncargos);
        c("ValorDocumento", t.ValorDocumento);
        c("ValorOutrasDeducoes", t.ValorOutrasDeducoes), c("ValorAbatimento", t.ValorAbatimento);
        c("ValorDesconto", t.ValorDesconto), c("ValorDesconto2", t.ValorDesconto2);
        c("ValorDesconto3", t.ValorDesconto3);
        c("ValorMoraJuros", t.ValorMoraJuros), c("ValorMulta", t.ValorMulta), c("ValorIOF", t.ValorIOF);
        c("ValorDespesaCobranca", t.ValorDespesaCobranca), c("ValorOutrosCreditos", t.ValorOutrosCreditos);
        c("ValorRecebido", t.ValorRecebido), c("ValorPago", t.ValorPago), c("ValorMinPagamento", t.ValorMinPagamento);
        c("ValorMaxPagamento", t.ValorMaxPagamento), c("PercentualMinPagamento", t.PercentualMinPagamento);
        c("PercentualMaxPagamento", t.PercentualMaxPagamento), c("ValorAtual", t.ValorAtual);
        i("DiasDeProtesto", t.DiasDeProtesto), i("QtdePagamentoParcial", t.QtdePagamentoParcial);
        i("QtdeParcelas", t.QtdeParcelas), i("Parcela", t.Parcela), i("VariacaoCarteira", t.VariacaoCarteira);
        i("CodigoCliente", t.CodigoCliente), i("Header.Indice", r.Header.Indice), i("ProximoIndice", r.ProximoIndice);
        // Marks the end of a result, so that a value that moved from one title to the next cannot
        // give the same text.
        s += "| ";
    };
    // Titles first and the list after, since a reading writes to one or the other depending on the
    // operation.
    for (const auto& t : b.ListadeBoletos) um(t->RetornoWeb());
    for (const auto& r : b.ListaRetornoWeb) um(*r);
    return s;
}

// A value an answer may carry a date, an amount or a number in: a JSON
// number, or a text with a digit.
bool TemDigito(const std::string& t) { return t.find_first_of("0123456789") != std::string::npos; }

// The answer with its n-th such value made "x9", and that value's key (its
// member, or the element holding it); false when it has fewer.
struct TTroca {
    // Valor is the text that stood there before. It is needed when a whole document was replaced,
    // to tell whether the key in the refusal was inside it.
    std::string Corpo, Chave, Valor;
};
// Builds the answer again from the inside out, counting down through one counter shared by the
// whole walk. With n at 1 in {"a":1,"b":"x","c":"2024"}, a takes the counter to 0, b has no digit
// and does not count, and c becomes "x9".
json::TJSONValue TrocarJSON(const json::TJSONValue& v, const std::string& chave, int& n, TTroca& x) {
    if (v.IsObject()) {
        json::TJSONObject o;
        for (const auto& [k, filho] : v.AsObject()) o.AddPair(k, TrocarJSON(filho, k, n, x));
        return json::TJSONValue(std::move(o));
    }
    if (v.IsArray()) {
        json::TJSONArray a;
        // The entries of a list go by the name of the list, as they have none themselves and a
        // refusal would name the list's key.
        for (const json::TJSONValue& filho : v.AsArray()) a.Add(TrocarJSON(filho, chave, n, x));
        return json::TJSONValue(std::move(a));
    }
    // The counter goes down only for a value that could be one of the sought, because the
    // condition stops before it otherwise. After the hit it is negative and cannot come to zero
    // again in the same walk.
    if ((v.IsNumber() || (v.IsString() && TemDigito(v.AsString()))) && n-- == 0) {
        x.Chave = chave;
        x.Valor = v.IsString() ? v.AsString() : v.ToJSON();
        return json::TJSONValue("x9");
    }
    return v;
}
bool Trocar(const std::string& corpo, int n, TTroca& x) {
    x = {};
    try {
        const json::TJSONValue v = json::ParseJSON(corpo);
        x.Corpo = TrocarJSON(v, "", n, x).ToJSON();
        // Nothing was replaced when the key is still empty, which means that the answer has fewer
        // values than asked for. This is what ends the caller's loop.
        return !x.Chave.empty();
    } catch (const json::EJSONError&) {
    }
    // XML: the text of a leaf element.
    static const std::regex folha(R"(<(([A-Za-z_][\w.-]*:)?([A-Za-z_][\w.-]*))(\s[^<>]*)?>([^<>]*)</\1>)");
    // The answer did not parse as JSON, so the counter is still as it was given. The closing tag
    // must repeat the opening one with its prefix, and no tag may stand between, so only elements
    // with plain text are met.
    for (auto i = std::sregex_iterator(corpo.begin(), corpo.end(), folha); i != std::sregex_iterator(); ++i) {
        const std::smatch& m = *i;
        // Texts without a digit are passed over before the counter is touched, in the same order
        // of tests as for JSON.
        if (!TemDigito(m[5].str()) || n-- != 0) continue;
        x.Chave = m[3].str();
        x.Valor = m[5].str();
        // Only the text between the tags is replaced; the elements stay, so the answer still
        // parses and the value alone is wrong.
        x.Corpo = corpo.substr(0, static_cast<size_t>(m.position(5))) + "x9" +
                  corpo.substr(static_cast<size_t>(m.position(5) + m.length(5)));
        return true;
    }
    return false;
}

// What a check of a reader found.
struct TConferencia {
    int Respostas = 0, Valores = 0, Recusas = 0;
};

// Every answer of success the reader of this front read: each of its
// values made unreadable in turn, the answer must be refused naming that
// value's key, or read as it was (a value it does not read); never read
// into another date, amount or number.
void ConferirValoresIlegiveis(TREZoBoleto& b, TBoletoWS& front, TConferencia& c) {
    // Works on what the front left behind after its send: the reader still has the status, the
    // answer and the request of the last title.
    TRetornoEnvioClass& leitor = *front.RetornoBancoWS;
    const int status = leitor.HTTPResultCode;
    // An error status or an empty answer has no values to spoil, and it has its own tests.
    if (status < 200 || status >= 300 || leitor.RetWS.empty()) return;
    // Copied, because each reading below writes its own text into the reader.
    const std::string corpo = leitor.RetWS, enviado = leitor.DadosEnviados;
    const std::string lido = b.ListaRetornoWeb.empty() && !b.ListadeBoletos.empty() ? "titulo" : "lista";
    auto ler = [&](const std::string& texto, std::string& erro) {
        // Titles and list are both cleared, so the text made at the end shows this reading and no
        // remains of the one before.
        for (const auto& t : b.ListadeBoletos) t->RetornoWeb() = {};
        b.ListaRetornoWeb.clear();
        leitor.HTTPResultCode = status;
        leitor.DadosEnviados = enviado;
        leitor.SetRetWS(texto);
        erro.clear();
        try {
            leitor.LerResposta(0);
        } catch (const EREZoBoletoWSException& e) {
            erro = e.what();
        }
        return NumerosLidos(b);
    };
    std::string erro;
    // The answer as the bank gave it is read again first. It is the measure for the altered ones,
    // and if it does not read by itself the rest would say nothing.
    const std::string antes = ler(corpo, erro);
    ASSERT_EQ(erro, "") << leitor.NomeClasse() << ": " << corpo;
    ++c.Respostas;
    TTroca x;
    // One value at a time, from the first to the last the answer has. The end is found by the
    // exchange itself, which gives false.
    for (int n = 0; Trocar(corpo, n, x); ++n) {
        ++c.Valores;
        const std::string depois = ler(x.Corpo, erro);
        SCOPED_TRACE(leitor.NomeClasse() + " " + TipoOperacaoToStr(b.Configuracoes.WebService.Operacao) + " " +
                     x.Chave + " '" + x.Valor + "'");
        if (erro.empty()) {
            // No refusal means that the reader does not use this value as a number or a date, and
            // then its numbers must be the same as before. A zero in place of the amount would
            // show here.
            EXPECT_EQ(depois, antes) << "read into another value: " << x.Corpo;
            continue;
        }
        ++c.Recusas;
        // A text of escaped XML taken whole takes the required values it
        // held: the refusal names one of them.
        static const std::regex ausente(R"(obrigatório ausente na resposta do banco: (.*)$)");
        std::smatch m;
        // Where the spoiled value was a whole document in escaped form, the values inside it are
        // gone and the first one required is missed. Its name with the escaped bracket behind it
        // must have stood in the old text.
        if (std::regex_search(erro, m, ausente)) {
            const std::string chave = m[1].str();
            EXPECT_TRUE(rtl::ContainsText(x.Valor, chave.substr(chave.rfind('/') + 1) + "&gt;")) << erro;
            continue;
        }
        // "Resposta do banco não pôde ser lida (HTTP 200): Data inválida em <key>: '<text>'"
        static const std::regex recusa(R"(: (Valor|Data|Número) inválid[oa] em ([^:]*): ')");
        ASSERT_TRUE(std::regex_search(erro, m, recusa)) << erro;
        // The part after the last slash, as the SOAP readers put the group in front. It is
        // compared without regard to case, since the readers look up their keys that way.
        const std::string chave = m[2].str();
        EXPECT_TRUE(rtl::SameTextAscii(chave.substr(chave.rfind('/') + 1), x.Chave)) << erro;
    }
    // Leaves the component with the sound answer read. The steps that follow take the bank's id
    // from the title's result, which the last spoiled answer may not have filled.
    ler(corpo, erro);
}

using TAjusteFluxo = std::function<void(TREZoBoleto&, TREZoTitulo&)>;

// A fixture of a bank's tests, made and run outside a test of its own.
template <class F>
class Sonda : public F {
public:
    // GoogleTest's base class leaves this function open, and an object of the fixture cannot be
    // made without it. The work is in Percorrer.
    void TestBody() override {}
    // Each operation of the bank on one title (registration, query, query
    // of the title paid at the bank, change of due date, write-off) and a
    // list, each answer of success checked.
    void Percorrer(const std::string& leitor, const std::string& nn, const TAjusteFluxo& ajuste, TConferencia& c) {
        // Called by hand, as no test runner does it for an object made like this; TearDown at the
        // end is its counterpart. The base depends on the template's parameter, hence the this in
        // front of its members.
        this->SetUp();
        TREZoBoleto& b = this->b;
        TREZoBoletoWSFiltroConsulta& f = b.Configuracoes.WebService.Filtro;
        // A filter that suits most of the list queries, with a period around the sample due date.
        // The adjustment given by the caller may change it afterwards.
        f.IndicadorSituacao = 1;
        f.DataVencimento.DataInicio = rtl::EncodeDate(2024, 5, 1);
        f.DataVencimento.DataFinal = rtl::EncodeDate(2024, 6, 30);
        TREZoTitulo& t = this->Titulo(nn);
        if (ajuste) ajuste(b, t);
        // One send and the check of its answer. The front is made here and kept until the check is
        // over, because the reader with the answer belongs to it; sending through the component
        // would not leave it within reach.
        auto passo = [&](TOperacao op) {
            b.Configuracoes.WebService.Operacao = op;
            b.ListaRetornoWeb.clear();
            TBoletoWS front(b);
            front.DefinirClasseWS(b.Banco.GetTipoCobranca());
            // Confirms that the fixture's settings lead to the reader under test. The assertion
            // leaves this step only, and the steps after it still run.
            ASSERT_EQ(front.RetornoBancoWS->NomeClasse(), leitor);
            try {
                front.Enviar();
            } catch (const std::exception&) {
                return;   // an operation the bank has not, or refuses for this title
            }
            ConferirValoresIlegiveis(b, front, c);
        };
        // The registration comes first, since the query, the change and the write-off need a title
        // that the bank knows.
        passo(tpInclui);
        // The bank's id of the title, as the registration gave it.
        if (const std::string id = t.RetornoWeb().DadosRet.IDBoleto.Id; !id.empty()) t.IdTituloBanco() = id;
        passo(tpConsultaDetalhe);
        passo(tpConsulta);
        // The list, without the title.
        std::vector<std::unique_ptr<TREZoTitulo>> titulos = std::move(b.ListadeBoletos);
        b.ListadeBoletos.clear();
        passo(tpConsulta);
        b.ListadeBoletos = std::move(titulos);
        // The titles at the bank become settled, which makes the next answer bring the dates and
        // amounts of a payment that the first query did not have.
        for (const auto& [id, boleto] : this->banco.Boletos()) this->banco.AlterarBoleto(id, 6);
        passo(tpConsultaDetalhe);
        t.OcorrenciaOriginal.Tipo = 7;
        t.SetVencimento(t.GetVencimento() + 10);
        passo(tpAltera);
        // The write-off is last, as the title is of no further use after it.
        passo(tpBaixa);
        this->TearDown();
    }
};

template <class F>
std::function<void(const std::string&, TConferencia&)> Fluxo(std::string nn, TAjusteFluxo ajuste = {}) {
    // Takes number and adjustment along by value, so the function can be stored in the table and
    // run long after this call has returned.
    return [nn, ajuste](const std::string& leitor, TConferencia& c) { Sonda<F>().Percorrer(leitor, nn, ajuste, c); };
}

}  // namespace

// Every reader of the front's table, on the answers the fake bank gives it
// for each operation: a date, an amount or a number it reads that does not
// read is refused naming its key, and nothing is taken from it.
TEST(LeitoresWS, UmValorIlegivelDaRespostaEhRecusadoPelaChave) {
    // One flow for each reader, by the class name the front gives. Titles need a number the bank
    // accepts, "0" where it assigns one itself, and the adjustments set the version, the
    // environment or the amounts without which a reader would not be reached or its answer would
    // have less to check.
    const std::map<std::string, std::function<void(const std::string&, TConferencia&)>> fluxos = {
        {"TRetornoEnvio_BancoBrasil_API", Fluxo<BancoBrasilAPI>("1")},
        {"TRetornoEnvio_BancoBrasil", Fluxo<BancoBrasilSOAP>("1")},
        {"TRetornoEnvio_Sicoob_V3", Fluxo<SicoobV3>("1")},
        {"TRetornoEnvio_Sicoob", Fluxo<SicoobV3>("1", [](TREZoBoleto& b, TREZoTitulo&) {
             b.Configuracoes.WebService.VersaoDF = "2";
             b.Configuracoes.WebService.Ambiente = tawsSandBox;
         })},
        {"TRetornoEnvio_Bradesco", Fluxo<Bradesco>("1")},
        {"TRetornoEnvio_Credisis", Fluxo<Credisis>("1")},
        {"TRetornoEnvio_Sicredi_APIV2", Fluxo<SicrediV2>("1", [](TREZoBoleto& b, TREZoTitulo&) {
             b.Configuracoes.WebService.Filtro.IndicadorSituacao = 2;   // its list gives the written off
         })},
        {"TRetornoEnvio_Sicredi_APIECOMM", Fluxo<SicrediECommerce>("1")},
        {"TRetornoEnvio_Itau_API", Fluxo<ItauAPI>("12345678", [](TREZoBoleto& b, TREZoTitulo&) {
             b.Configuracoes.WebService.Ambiente = tawsSandBox;
         })},
        {"TRetornoEnvio_Itau", Fluxo<ItauGateway>("12345678")},
        {"TRetornoEnvio_Caixa", Fluxo<CaixaSOAP>("123")},
        {"TRetornoEnvio_Inter_API", Fluxo<InterAPI>("1")},
        {"TRetornoEnvio_Santander_API",
         Fluxo<SantanderAPI>("1", [](TREZoBoleto&, TREZoTitulo& t) { t.CodigoMoraJuros = 1; })},
        {"TRetornoEnvio_Santander", Fluxo<SantanderSOAP>("1")},
        {"TRetornoEnvio_Cora", Fluxo<Cora>("0")},
        {"TRetornoEnvio_Cresol", Fluxo<Cresol>("1")},
        {"TRetornoEnvio_Safra", Fluxo<Safra>("1")},
        {"TRetornoEnvio_C6", Fluxo<C6>("0", [](TREZoBoleto&, TREZoTitulo& t) {
             t.ValorMoraJuros = rtl::Currency::FromDouble(3);
             t.CodigoMoraJuros = 1;
             t.ValorDesconto2 = rtl::Currency(5);
             t.DataDesconto2 = t.GetVencimento() - 2;
         })},
        {"TRetornoEnvio_Banrisul", Fluxo<Banrisul>("0", [](TREZoBoleto&, TREZoTitulo& t) {
             t.PercentualMulta = rtl::Currency::FromDouble(2.25);
             t.DataMulta = t.GetVencimento() + 1;
         })},
        {"TRetornoEnvio_PenseBank_API", Fluxo<PenseBank>("1")},
        {"TRetornoEnvio_Kobana", Fluxo<Kobana>("1")},
    };
    // A component used only to go through the front's table. The flows make their own within their
    // fixtures.
    TREZoBoleto b;
    int recusas = 0;
    for (const auto& [leitor, configuracao] : LeitoresDaFrente(b)) {
        SCOPED_TRACE(leitor);
        const auto f = fluxos.find(leitor);
        // A reader added to the table without a flow here is reported and not skipped, so a new
        // client cannot go without this check.
        if (f == fluxos.end()) {
            ADD_FAILURE() << "no flow through the fake bank for this reader";
            continue;
        }
        TConferencia c;
        f->second(leitor, c);
        // The counts are printed so that one can see whether a reader had many values to check or
        // hardly any.
        std::printf("%-34s %d answers, %d values, %d refused\n", leitor.c_str(), c.Respostas, c.Valores, c.Recusas);
        // A flow whose sends all failed would check nothing and pass; at least one answer of
        // success is asked for.
        EXPECT_GT(c.Respostas, 0) << "no answer of success to check";
        recusas += c.Recusas;
    }
    // Over all readers something must have been refused. If none were, the exchange of values
    // would not be reaching what the readers read.
    EXPECT_GT(recusas, 0);
}
