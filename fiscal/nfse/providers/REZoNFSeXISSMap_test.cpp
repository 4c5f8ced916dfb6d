// ISSMap against the fake city server: the encrypted RPS posted to the
// city's path (each value deciphered by openssl), the result codes, the
// query by RPS and the cancellation letter; the reader of its NFS-e.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse::issmap {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TServidorCidade;

bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

const std::string kChave = "chave-issmap";   // 12 bytes: AES-128 with 4 zero bytes

// The value deciphered by openssl from its Base64 text, the zero bytes kept.
std::string Decifrar(const std::string& base64, const std::string& pasta) {
    // The names are fixed, so each call overwrites the files of the one before; calls sharing a
    // folder must not run at the same time.
    const std::string entrada = pasta + "/valor.b64", saida = pasta + "/valor.bin";
    // The stream is a temporary, closed and flushed at the end of this statement, so openssl finds
    // the complete file. The final newline ends the single Base64 line.
    std::ofstream(entrada) << base64 << "\n";
    // openssl takes the key as hex: 12 bytes plus 4 zeros make 32 digits. The key must not exceed
    // 16 bytes, as the unsigned subtraction would wrap and the string constructor would throw.
    std::string chave = rtl::HexEncode(kChave + std::string(16 - kChave.size(), '\0'));
    // With -nopad openssl leaves the filler in place, so the zero bytes can be compared too. It
    // also fails when the data is not a whole number of 16-byte blocks.
    const std::string cmd = "openssl enc -d -aes-128-ecb -nopad -a -A -K " + chave + " -in '" + entrada +
                            "' -out '" + saida + "' 2>/dev/null";
    // This text equals none of the expected values, so a failed run shows up as a plain mismatch
    // in the calling check.
    if (std::system(cmd.c_str()) != 0) return "<openssl falhou>";
    // Binary mode and a std::string keep the zero bytes at the end, which a C string would cut
    // off.
    std::ifstream f(saida, std::ios::binary);
    std::stringstream b;
    b << f.rdbuf();
    return b.str();
}
// Fills up to the next multiple of 16: "normal" has 6 bytes and gets 10 zeros. The outer remainder
// keeps a text of exactly 16 bytes, or an empty one, unchanged instead of adding a whole block.
std::string ZeroFill(const std::string& s) { return s + std::string((16 - s.size() % 16) % 16, '\0'); }

// Tests register an answer for an exact method and path, call the component, and then read the
// kept requests. Encrypted values are checked with an independent tool, so a mistake in the
// program's own cipher cannot cancel itself out.
class ISSMap : public ::testing::Test {
protected:
    void SetUp() override {
        RegistrarProvedoresNFSe();
        TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
        e.CNPJ = "12345678000195";
        e.WSSenha = "s3nha";
        // Two different keys: this one is sent as it stands in the "Key" element, while the next
        // one is the AES key and only encrypts the other values.
        e.WSChaveAcesso = "KEY-CLARA";
        e.WSChaveAutoriz = kChave;
        // The environment decides part of the path: production posts to /novo/, homologation to
        // /teste/.
        a.Componente.Configuracoes().WebServices().Ambiente = taProducao;
        // CodigoCidade 77 becomes the last segment of the issue address, so the base /issmap turns
        // into /issmap/novo/enviar/77.
        a.UsarCidade(3550308, "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=ISSMap\nParams=CodigoCidade:77\n"
                              "ProRecepcionar=" + s.Url("/issmap") + "\nHomRecepcionar=" + s.Url("/issmap") + "\n");
        ASSERT_NE(a.Componente.Provider(), nullptr);
    }
    // Adds a note with the given RPS number to the component's list. Calling it twice leaves two
    // notes loaded, which this provider refuses to send together.
    TNFSe& Nota(const std::string& numero) {
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        n.IdentificacaoRps.Numero = numero;
        // The only date set, yet both dataHoraEmissao and dataHoraEmissaoRPS must carry it, as
        // 2024-03-05T14:07:09.
        n.DataEmissaoRps = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(14, 7, 9, 0);
        n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
        n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
        n.Tomador.RazaoSocial = "Tomador & Filhos Comércio Ltda";
        n.Servico.ItemListaServico = "01.07";
        n.Servico.Discriminacao = "Suporte técnico mensal de sistemas";
        n.Servico.Valores.ValorServicos = 100;
        n.Servico.Valores.BaseCalculo = 100;
        n.Servico.Valores.ValorLiquidoNfse = 100;
        n.Servico.Valores.Aliquota = 2;
        // stNormal, no withholding, is what becomes "N" in retidoNaFonte.
        n.Servico.Valores.IssRetido = stNormal;
        return n;
    }
    // The lambda keeps its own copy of corpo, because the route answers long after the caller's
    // string is gone. Registering the same method and path again has to replace the earlier
    // answer; the loop over the result codes depends on it.
    void Responder(const std::string& metodo, const std::string& caminho, const std::string& corpo) {
        s.Rota(metodo, caminho, [corpo](const TRequisicaoTeste&) { return TServidorCidade::Texto(corpo); });
    }

    // Declared before the environment and so destroyed after it: the component never outlives the
    // server it talks to.
    TServidorCidade s;
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(ISSMap, EncryptedRpsDecipheredByOpenssl) {
    Nota("123");
    // Code 100 is the service's success. The route matches only the production path with the
    // city's 77 at the end.
    Responder("POST", "/issmap/novo/enviar/77", "<?xml version=\"1.0\"?><retorno><codigo>100</codigo></retorno>");
    a.Componente.EmitirLote("1", mdGerarNFSe);
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].Metodo, "POST");
    EXPECT_TRUE(Contem(q[0].Cabecalho("Content-Type"), "application/xml"));
    const std::string f = rtl::teste::GuardarAmostra("nfse/ISSMap", "rps.xml", q[0].Corpo);
    // xmllint has to be installed where the tests run; a missing program gives a nonzero status
    // and fails the check just like malformed XML.
    EXPECT_EQ(std::system(("xmllint --noout '" + f + "' >/dev/null 2>&1").c_str()), 0);
    const xml::TXmlDocument d = xml::TXmlDocument::Parse(q[0].Corpo);
    const xml::TXmlNode r = d.Root();
    ASSERT_EQ(r.Name(), "rps");
    EXPECT_EQ(TNFSeRClass::Texto(r, "Key"), "KEY-CLARA");
    const std::string pasta = a.Pasta;
    struct {
        const char* elemento;
        // The text before encryption, without its filler. Amounts have two decimals and no leading
        // zero, so 2 is "2.00" but zero is ".00".
        std::string claro;
    } casos[] = {
        {"status", "normal"},
        {"aliquota", "2.00"},
        {"valorNota", "100.00"},
        {"valorDeducoes", ".00"},   // always coded, zero included
        {"valorCredito", ".00"},
        {"retidoNaFonte", "N"},
        {"numeroRPS", "123"},
        {"dataHoraEmissao", "2024-03-05T14:07:09"},
        {"dataHoraEmissaoRPS", "2024-03-05T14:07:09"},
        {"cpfCnpjTomador", "12345678909"},
        {"codigoServicoPrestado", "01.07"},
        // longer than a block: every block reaches the service
        {"descServico", "Suporte técnico mensal de sistemas"},
        {"nomeRazaoTomador", "Tomador & Filhos Comércio Ltda"},
    };
    for (const auto& c : casos) {
        const std::string v = TNFSeRClass::Texto(r, c.elemento);
        // Base64 comes in groups of four characters, so another length means a cut or unpadded
        // value.
        EXPECT_EQ(v.size() % 4, 0u) << c.elemento;
        EXPECT_EQ(Decifrar(v, pasta), ZeroFill(c.claro)) << c.elemento;
    }
    // The 6 bytes of "normal" fill one 16-byte block, and 16 bytes make 24 Base64 characters. A
    // longer value would mean that an extra padding block had been added.
    EXPECT_EQ(TNFSeRClass::Texto(r, "status").size(), 24u);
    // Zero amounts and empty required values: the element stays, empty;
    // empty optional ones are left out.
    EXPECT_TRUE(Contem(q[0].Corpo, "<valorIss></valorIss>") || Contem(q[0].Corpo, "<valorIss/>")) << q[0].Corpo;
    // Nota() gives the taker no postal code, so this shows a required element kept without a
    // value; the e-mail is just as unset but optional, and is left out.
    EXPECT_TRUE(Contem(q[0].Corpo, "<cepTomador></cepTomador>") || Contem(q[0].Corpo, "<cepTomador/>"));
    EXPECT_FALSE(Contem(q[0].Corpo, "emailTomador"));
    EXPECT_FALSE(Contem(q[0].Corpo, "motivoCancelamento"));
    EXPECT_FALSE(Contem(q[0].Corpo, "s3nha"));
    // The access key travels in clear but is masked in the files kept.
    const auto arquivos = a.Arquivos();
    // Without this check the loop below would pass with no file to look at.
    EXPECT_FALSE(arquivos.empty());
    for (const std::string& arq : arquivos) {
        std::ifstream in(arq, std::ios::binary);
        std::stringstream b;
        b << in.rdbuf();
        EXPECT_FALSE(Contem(b.str(), "KEY-CLARA")) << arq;
    }

    // Homologation goes to the test path.
    a.Componente.Configuracoes().WebServices().Ambiente = taHomologacao;
    // Only the path differs from the first call, so the same note can be sent again; the last
    // request's path then proves that the environment was applied.
    Responder("POST", "/issmap/teste/enviar/77", "<retorno><codigo>100</codigo></retorno>");
    a.Componente.EmitirLote("2", mdGerarNFSe);
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(s.Recebidas().back().Caminho, "/issmap/teste/enviar/77");
}

TEST_F(ISSMap, ResultCodesAndBadInput) {
    Nota("123");
    struct {
        // The body of the answer. The expected code is either the city's own, passed on, or one
        // starting with X that the client raises when the answer holds no result to read.
        const char* resposta;
        const char* codigo;
        const char* texto;
    } casos[] = {
        {"<retorno><codigo>205</codigo></retorno>", "205", "Senha Incorreta ou Inválida"},
        {"<retorno><codigo>999</codigo></retorno>", "999", "Código de erro não catalogado"},
        {"<retorno><mensagem>x</mensagem></retorno>", "", "Código de erro não catalogado"},
        {"<?xml version=\"1.0\"?>\r\n", "X201", "WebService retornou um XML vazio."},
        {"", "X999", "Erro de Conexão: "},   // no body at all: the transport's failure
        {"<html><body>Erro", "X220", "A resposta do provedor não pôde ser lida: "},   // it came: no XML
    };
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    for (const auto& c : casos) {
        // Replaces the answer for the same path, so every row meets the service in a new state.
        Responder("POST", "/issmap/novo/enviar/77", c.resposta);
        a.Componente.EmitirLote("1", mdGerarNFSe);
        EXPECT_FALSE(e.Sucesso) << c.resposta;
        // One error per answer, which also shows that the list is cleared between calls.
        ASSERT_EQ(e.Erros.Count(), 1) << c.resposta << e.Erros.Texto();
        EXPECT_EQ(e.Erros[0].Codigo, c.codigo) << e.Erros[0].Descricao;
        // A partial match, since the X999 and X220 texts end in a colon followed by details that
        // differ from run to run.
        EXPECT_TRUE(Contem(e.Erros[0].Descricao, c.texto)) << e.Erros[0].Descricao;
    }
    // The count before the refused calls. It must not move until the end of the bad input checks.
    const size_t enviados = s.Recebidas().size();

    // Two notes: one RPS per request.
    Nota("124");
    // Notes 123 and 124 are both loaded now, so the call ends in X003 before any request.
    a.Componente.EmitirLote("1", mdGerarNFSe);
    EXPECT_TRUE(Contem(e.Erros.Texto(), "X003")) << e.Erros.Texto();
    EXPECT_EQ(s.Recebidas().size(), enviados);
    // Back to a single note; otherwise the next call would stop at X003 and never get as far as
    // the missing key.
    a.Componente.NotasFiscais().Clear();
    Nota("125");

    // No authorization key: nothing is encrypted under zeros, nothing sent.
    a.Componente.Configuracoes().Geral().Emitente.WSChaveAutoriz.clear();
    a.Componente.EmitirLote("1", mdGerarNFSe);
    EXPECT_TRUE(Contem(e.Erros.Texto(), "\"Chave de Autorização\" do provedor não foi informada")) << e.Erros.Texto();
    // RPS, taker and reason are all filled in, so the missing key is the only thing left that can
    // stop this cancellation.
    TInfCancelamento k;
    k.NumeroRps = 125;
    k.CNPJCPFTomador = "12345678909";
    k.MotCancelamento = "Erro";
    a.Componente.SolicitarCancelamento(k);
    EXPECT_TRUE(Contem(a.Componente.WebService().CancelaNFSe.Erros.Texto(), "\"Chave de Autorização\" do provedor não foi informada"));
    EXPECT_EQ(s.Recebidas().size(), enviados);

    // A city without an address.
    a.UsarCidade(3550308, "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=ISSMap\nParams=CodigoCidade:77\n");
    // The key was cleared above. With it back in place, the missing address is the only obstacle.
    a.Componente.Configuracoes().Geral().Emitente.WSChaveAutoriz = kChave;
    // The missing address must arrive as X010 in the error list. An exception leaving the call is
    // reported as a failure with its own text.
    try {
        a.Componente.EmitirLote("1", mdGerarNFSe);
        EXPECT_TRUE(Contem(e.Erros.Texto(), "X010 - O endereço de emissão do provedor ISSMap")) << e.Erros.Texto();
    } catch (const std::exception& x) {
        ADD_FAILURE() << x.what();
    }
}

TEST_F(ISSMap, QueryByRpsAndCancellationLetter) {
    Nota("123");
    const TNFSeConsultaNFSeporRpsResponse& c = a.Componente.WebService().ConsultaNFSeporRps;
    // With no RPS number the query stops at X102, before it looks for a note.
    a.Componente.ConsultarPorRps("", "", "1");
    EXPECT_TRUE(Contem(c.Erros.Texto(), "X102"));
    a.Componente.ConsultarPorRps("999", "", "1");   // no note of that RPS: no taker's CNPJ
    EXPECT_TRUE(Contem(c.Erros.Texto(), "X127")) << c.Erros.Texto();
    // The path is built from the city code, the provider's CNPJ, the taker's CPF and the RPS
    // number. The query is given only the last of these; the taker's comes from the loaded note
    // 123.
    Responder("GET", "/issmap/consulta/77/12345678000195/12345678909/123", "<retorno><codigo>206</codigo></retorno>");
    a.Componente.ConsultarPorRps("123", "", "1");
    EXPECT_EQ(s.Recebidas().back().Metodo, "GET");
    ASSERT_EQ(c.Erros.Count(), 1) << c.Erros.Texto();
    // The answer carries only code 206; the text comes from the client's own table of codes.
    EXPECT_EQ(c.Erros[0].Descricao, "RPS Inválida (Não encontrou a RPS)");

    const TNFSeCancelaNFSeResponse& r = a.Componente.WebService().CancelaNFSe;
    // Starts empty and gains one field per call, which shows the order of the checks: RPS number,
    // then taker, then reason.
    TInfCancelamento k;
    a.Componente.SolicitarCancelamento(k);
    EXPECT_TRUE(Contem(r.Erros.Texto(), "X102"));
    k.NumeroRps = 123;
    a.Componente.SolicitarCancelamento(k);
    EXPECT_TRUE(Contem(r.Erros.Texto(), "X127"));
    k.CNPJCPFTomador = "12345678909";
    a.Componente.SolicitarCancelamento(k);
    EXPECT_TRUE(Contem(r.Erros.Texto(), "X110"));
    const size_t enviados = s.Recebidas().size();
    // The one request so far is the GET of the query; the three refused cancellations sent
    // nothing.
    EXPECT_EQ(enviados, 1u);
    // 33 bytes, so it takes three blocks with 15 zeros of filler and shows that text beyond the
    // first block is encrypted too.
    k.MotCancelamento = "Emitida em duplicidade por engano";
    Responder("POST", "/issmap/cancela/77", "<retorno><codigo>100</codigo></retorno>");
    a.Componente.SolicitarCancelamento(k);
    EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
    const std::string carta = s.Recebidas().back().Corpo;
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/ISSMap", "cancelamento.xml", carta)));
    const xml::TXmlDocument d = xml::TXmlDocument::Parse(carta);
    const xml::TXmlNode x = d.Root();
    EXPECT_EQ(x.Name(), "cartaCancelamento");
    EXPECT_EQ(TNFSeRClass::Texto(x, "Key"), "KEY-CLARA");
    EXPECT_EQ(Decifrar(TNFSeRClass::Texto(x, "cpf_cnpj_pre"), a.Pasta), ZeroFill("12345678000195"));
    EXPECT_EQ(Decifrar(TNFSeRClass::Texto(x, "num_RPS"), a.Pasta), ZeroFill("123"));
    // The password does travel in this letter, but encrypted; the last check makes sure its plain
    // text appears nowhere in the body.
    EXPECT_EQ(Decifrar(TNFSeRClass::Texto(x, "pass"), a.Pasta), ZeroFill("s3nha"));
    EXPECT_EQ(Decifrar(TNFSeRClass::Texto(x, "motivoCancelamento"), a.Pasta),
              ZeroFill("Emitida em duplicidade por engano"));
    EXPECT_FALSE(Contem(carta, "s3nha"));
}

TEST_F(ISSMap, ReadsItsNote) {
    TNotasFiscais& notas = a.Componente.NotasFiscais();
    // Reads a note straight from text; the server takes no part in this test.
    ASSERT_TRUE(notas.LoadFromString(
        "<RETORNO><NOTA><COD>900</COD><SEQUENCIA>123</SEQUENCIA><RPS>CV9</RPS><MESCOMP>5</MESCOMP>"
        "<ANOCOMP>2024</ANOCOMP><DATA>06/05/2024</DATA><HORA>10:11:12</HORA><MOTIVOCANCEL>Erro</MOTIVOCANCEL>"
        "<LINK>https://m.teste/n?a=1&amp;amp;b=2</LINK><VALORTOTALSERVICOS>100.00</VALORTOTALSERVICOS>"
        "<RETENCAO>2.00</RETENCAO><RETIDO>S</RETIDO><PIS>1.00</PIS><IR>1.50</IR><ICMS>3.00</ICMS><IPI>1.00</IPI>"
        "<SERVICOS><SERVICO><CODIGO>1</CODIGO><DESCRICAO>Hora</DESCRICAO><QUANTIDADE>2.00</QUANTIDADE>"
        "<VALOR>50.00</VALOR></SERVICO></SERVICOS></NOTA></RETORNO>"));
    const TNFSe& n = notas[0].NFSe();
    // The element names mislead here: COD is the number of the NFS-e, SEQUENCIA the number of the
    // RPS, and RPS the verification code.
    EXPECT_EQ(n.Numero, "900");
    EXPECT_EQ(n.IdentificacaoRps.Numero, "123");
    EXPECT_EQ(n.CodigoVerificacao, "CV9");
    // The text gives only month 5 and year 2024, so the period is set to the first day of that
    // month.
    EXPECT_EQ(n.Competencia, rtl::EncodeDate(2024, 5, 1));
    // DATA is day first: 06/05/2024 is 6 May. HORA is added to it as the time of day.
    EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2024, 5, 6) + rtl::EncodeTime(10, 11, 12, 0));
    EXPECT_EQ(n.SituacaoNfse, snCancelado);   // a reason without a date
    // The address is escaped twice. Parsing turns &amp;amp; into &amp;, and a second pass has to
    // turn that into a plain &.
    EXPECT_EQ(n.Link, "https://m.teste/n?a=1&b=2");
    EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);
    // 100.00 less the retention of 2.00. The federal and other taxes in the text are not taken
    // off, or the result would be lower than 98.
    EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, rtl::Currency(98));
    // PIS 1.00 plus IR 1.50.
    EXPECT_EQ(n.Servico.Valores.SomaRetencoesFederais, rtl::Currency::FromDouble(2.5));
    // ICMS 3.00 plus IPI 1.00.
    EXPECT_EQ(n.Servico.Valores.OutrasRetencoes, rtl::Currency(4));
    ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
    // The item has no total of its own, so it is worked out as 2.00 times 50.00.
    EXPECT_EQ(n.Servico.ItemServico[0].ValorTotal, rtl::Currency(100));
}

}  // namespace
}  // namespace quarv::nfse::issmap
