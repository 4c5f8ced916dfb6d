// Bauhaus, Aspec, XTRTecnologia and eISS against the fake city server: the note posted as JSON,
// the queries by GET with the query in the address, the cancellation and
// the substitution, Bauhaus' authorisation key in the header, and the
// readers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/json/Json.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"

namespace quarv::nfse::bauhaus {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TServidorCidade;

bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

const std::string Nota900 =
    "{\"DadosNfse\":{\"NumeroNfse\":900,\"CodigoValidacao\":\"CV9\",\"DataEmissao\":\"2024-03-05T10:31:02.250\","
    "\"LinkNfse\":\"https://nfse.teste/v?a=1&amp;b=2\",\"SituacaoNfse\":\"1\",\"MunicipioPrestacao\":\"4204202\","
    "\"Competencia\":\"2024-03-01\",\"Observacoes\":\"um;dois\",\"IssRetido\":\"N\",\"Valores\":{\"ValorServicos\":100,"
    "\"ValorPis\":1.5,\"ValorIss\":5,\"Aliquota\":5},\"Prestador\":{\"RazaoSocial\":\"Prestadora\",\"Cnpj\":"
    "\"2345678000195\",\"Endereco\":{\"Municipio\":4204202}},\"Tomador\":{\"RazaoSocial\":\"Jos\\u00e9 & Filho\","
    "\"TipoPessoa\":\"F\",\"NrDocumento\":\"1234567890\",\"Endereco\":{\"Municipio\":4204202}},\"Rps\":{\"Numero\":15,"
    "\"Serie\":\"1\",\"DataEmissao\":\"2024-03-05\"},\"Servicos\":[{\"Unidade\":\"UN\",\"Quantidade\":2,\"Descricao\":"
    "\"Suporte\",\"ValorUnitario\":1.23456}]}}";

class Bauhaus : public ::testing::Test {
protected:
    void SetUp() override {
        RegistrarProvedoresNFSe();
        TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
        g.Emitente.CNPJ = "12345678000195";
        g.Emitente.InscMun = "12.3";
        g.Emitente.WSChaveAutoriz = "chave-123";
        a.Componente.Configuracoes().WebServices().Salvar = true;
        // The batch address holds a placeholder, as in the city table.
        std::string t = "[4204202]\nNome=Chapecó\nUF=SC\nProvedor=Bauhaus\nProRecepcionar=*\nHomRecepcionar=*\n";
        for (const char* op : {"GerarNFSe", "ConsultarNFSeRps", "ConsultarNFSe", "CancelarNFSe", "SubstituirNFSe"})
            for (const char* amb : {"Pro", "Hom"})
                t += std::string(amb) + op + "=" + s.Url(std::string("/api/") + op) + "\n";
        a.UsarCidade(4204202, t);
        ASSERT_NE(a.Componente.Provider(), nullptr);
    }
    TNFSe& Nota(const std::string& numero = "15") {
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        n.IdentificacaoRps.Numero = numero;
        n.IdentificacaoRps.Serie = "1";
        n.DataEmissaoRps = rtl::EncodeDate(2024, 3, 5);
        n.Servico.CodigoMunicipio = "4204202";
        n.Servico.CodigoTributacaoMunicipio = "107";
        n.Servico.Valores.ValorServicos = 100;
        n.Servico.Valores.ValorLiquidoNfse = 95;
        n.Servico.Valores.Aliquota = 2.5;
        n.OutrasInformacoes = "Obs \"entre aspas\" & <x>";
        n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
        n.Tomador.IdentificacaoTomador.Tipo = static_cast<TTipoPessoaNFSe>(1);
        n.Tomador.RazaoSocial = "José & Filho";
        n.Tomador.Endereco.CEP = "89800-000";
        n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12.3";
        return n;
    }
    void Responder(const std::string& metodo, const std::string& json) {
        s.Rota(metodo, "*", [json](const TRequisicaoTeste&) { return TServidorCidade::Json(json); });
    }
    std::string Amostra(const std::string& nome, const std::string& texto) {
        const std::string f = rtl::teste::GuardarAmostra(PastaAmostras, nome, texto);
        EXPECT_EQ(std::system(("python3 -c \"import json,sys; json.load(open(sys.argv[1]))\" '" + f + "'").c_str()), 0)
            << f;
        return f;
    }

    TServidorCidade s;
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    std::string PastaAmostras = "nfse/Bauhaus";
};

// Issues, queries by GET, cancels and substitutes; each answer lands in the notes.
TEST_F(Bauhaus, IssueQueryCancelSubstitute) {
    TNFSe& n = Nota();
    n.Servico.ItemServico.New().Descricao = "Suporte";
    Responder("POST", "{\"DadosNfse\":{\"Numero\":900,\"Mensagem\":\"Nota gerada\",\"DataCancelamento\":\"2024-03-06\"}}");
    a.Componente.EmitirLote("1");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << e.Erros.Texto() << e.ArquivoRetorno;
    EXPECT_EQ(e.NumeroNota, "900");
    auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].Metodo, "POST");
    EXPECT_EQ(q[0].Caminho, "/api/GerarNFSe");
    EXPECT_EQ(q[0].Cabecalho("Authorization"), "chave-123");
    EXPECT_TRUE(Contem(q[0].Cabecalho("Content-Type"), "application/json"));
    const json::TJSONObject d = json::TJSONObject::Parse(q[0].Corpo);
    const json::TJSONObject& nota = *d.GetObject("DadosNota");
    EXPECT_EQ(nota.GetInt("MunicipioPrestacao"), 4204202);
    EXPECT_EQ(nota.GetString("IssRetido"), "N");
    EXPECT_EQ(nota.GetString("Observacoes"), "Obs \"entre aspas\" & <x>");
    EXPECT_EQ(nota.GetObject("Atividade")->GetInt("Codigo"), 107);
    EXPECT_EQ(nota.GetObject("Prestador")->GetString("InscricaoMunicipal"), "123");
    EXPECT_EQ(nota.GetObject("Tomador")->GetString("TipoPessoa"), "F");
    EXPECT_EQ(nota.GetObject("Tomador")->GetString("RazaoSocial"), "José & Filho");
    EXPECT_EQ(nota.GetObject("Tomador")->GetObject("Endereco")->GetInt("Cep", -1), 0);
    EXPECT_EQ(nota.GetObject("Rps")->GetString("DataEmissao"), "2024-03-05");
    EXPECT_EQ(nota.GetArray("Servicos")->Count(), 1);
    const json::TJSONObject& v = *nota.GetObject("Valores");
    EXPECT_EQ(v.GetDouble("Aliquota"), 2.5);
    EXPECT_EQ(v.GetDouble("ValorTotalNota"), 95);
    EXPECT_EQ(v.Get("ValorOutrasDeducoes").ToJSON(), "0");
    Amostra("gerar.json", q[0].Corpo);
    // The request file is saved as ".json".
    EXPECT_FALSE(a.Arquivos(".json").empty());

    // By RPS and by number: GET with the query in the address.
    Responder("GET", Nota900);
    a.Componente.ConsultarPorRps("15 A", "1", "1");
    const TNFSeConsultaNFSeporRpsResponse& r = a.Componente.WebService().ConsultaNFSeporRps;
    EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
    EXPECT_EQ(r.NumeroNota, "900");
    EXPECT_EQ(r.Link, "https://nfse.teste/v?a=1&b=2");
    EXPECT_EQ(r.DescSituacao, "Normal");
    EXPECT_EQ(r.Protocolo, "CV9");
    a.Componente.ConsultarPorNumero("900");
    EXPECT_TRUE(a.Componente.WebService().ConsultaNFSe.Sucesso) << a.Componente.WebService().ConsultaNFSe.Erros.Texto();
    q = s.Recebidas();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[1].Metodo, "GET");
    EXPECT_EQ(q[1].Caminho, "/api/ConsultarNFSeRps");
    EXPECT_EQ(q[1].Parametro("NumeroRps"), "15 A");
    EXPECT_EQ(q[2].Caminho, "/api/ConsultarNFSe");
    EXPECT_EQ(q[2].Parametro("NumeroNfse"), "900");
    EXPECT_EQ(a.Componente.WebService().ConsultaNFSeporRps.ArquivoEnvio, "?NumeroRps=15%20A");
    EXPECT_EQ(q[2].Cabecalho("Authorization"), "chave-123");
    // The note of RPS 15 holds the answer.
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 1);
    const TNFSe& lida = a.Componente.NotasFiscais()[0].NFSe();
    EXPECT_EQ(lida.Numero, "900");
    // The escaped letter is decoded by the json layer after the text's normalisation.
    EXPECT_EQ(lida.Tomador.RazaoSocial, "José & Filho");
    Amostra("consulta.json", Nota900);

    // Cancellation and substitution.
    Responder("POST", "{\"DadosNfse\":{\"Numero\":900,\"DataCancelamento\":\"2024-03-06\"}}");
    TInfCancelamento c;
    c.NumeroNFSe = "900";
    c.MotCancelamento = "Valor \"errado\" & outro";
    a.Componente.SolicitarCancelamento(c);
    const TNFSeCancelaNFSeResponse& k = a.Componente.WebService().CancelaNFSe;
    EXPECT_TRUE(k.Sucesso) << k.Erros.Texto();
    EXPECT_EQ(k.DataCanc, rtl::EncodeDate(2024, 3, 6));
    c.NumeroNFSeSubst = "901";
    a.Componente.SubstituirNFSe(c);
    const TNFSeSubstituiNFSeResponse& t = a.Componente.WebService().SubstituiNFSe;
    EXPECT_TRUE(t.Sucesso) << t.Erros.Texto();
    EXPECT_EQ(t.NumeroNota, "900");
    q = s.Recebidas();
    ASSERT_EQ(q.size(), 5u);
    EXPECT_EQ(q[3].Caminho, "/api/CancelarNFSe");
    EXPECT_EQ(q[3].Corpo, "{\"DadosNota\":{\"Numero\":900,\"Cancelamento\":{\"Motivo\":\"Valor \\\"errado\\\" & outro\"},"
                          "\"Prestador\":{\"InscricaoMunicipal\":123}}}");
    EXPECT_EQ(q[4].Caminho, "/api/SubstituirNFSe");
    EXPECT_EQ(q[4].Corpo, "{\"DadosNota\":{\"Numero\":900,\"Substituta\":901,\"Cancelamento\":{\"Motivo\":\"Valor "
                          "\\\"errado\\\" & outro\"},\"Prestador\":{\"InscricaoMunicipal\":123}}}");
    // The next cancellation, refused by the city, carries no date of the
    // one before.
    Responder("POST", "{\"Message\":{\"Code\":\"ERRO-31\",\"Message\":\"Nota ja cancelada\"}}");
    a.Componente.SolicitarCancelamento(c);
    EXPECT_FALSE(k.Sucesso);
    EXPECT_EQ(k.DataCanc, 0) << rtl::FormatDateTime("yyyy-mm-dd", k.DataCanc);
    Amostra("cancelamento.json", q[3].Corpo);
    Amostra("substituicao.json", q[4].Corpo);
}

TEST_F(Bauhaus, ErrorsAndTestEnvironment) {
    Nota();
    struct {
        const char* Nome;
        std::string Resposta;
        std::string Codigo, Descricao, Correcao;
    } casos[] = {
        {"Message", "{\"Message\":{\"Code\":\"ERRO-123 \",\"Message\":\"Falhou\",\"MessageDev\":\"dev \",\"Detail\":\"d1\","
                    "\"DetailDev\":\"d2\",\"DetailError\":[\"a\",\"b\",\"c\"]}}",
         "123", "Falhou\rdev", "d1\rd2\rc\rb\ra"},
        {"teste", "{\"DadosNfse\":{\"Numero\":900,\"Mensagem\":\"NOTA EMITIDA EM AMBIENTE DE TESTE\"}}", "X999",
         "NOTA EMITIDA EM AMBIENTE DE TESTE",
         "ENTRAR EM CONTATO COM A PREFEITURA PARA PEDIR A MUDANÇA PARA AMBIENTE EM PRODUÇÃO DO CNPJ DO EMISSOR"},
        {"texto", "Servico indisponivel", "X220", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        Responder("POST", c.Resposta);
        a.Componente.EmitirLote("1");
        const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
        EXPECT_FALSE(e.Sucesso);
        EXPECT_EQ(e.NumeroNota, "");
        ASSERT_EQ(e.Erros.Count(), 1) << e.Erros.Texto();
        EXPECT_EQ(e.Erros[0].Codigo, c.Codigo);
        if (!c.Descricao.empty()) {
            EXPECT_EQ(e.Erros[0].Descricao, c.Descricao);
        }
        if (!c.Correcao.empty()) {
            EXPECT_EQ(e.Erros[0].Correcao, c.Correcao);
        }
    }
    EXPECT_EQ(a.Componente.WebService().Emite.DescSituacao, "");
    // A reply closing two objects with a stray quote between them is mended.
    Responder("POST", "{\"DadosNfse\":{\"Numero\":\"900\"}\"}");
    a.Componente.EmitirLote("1");
    EXPECT_EQ(a.Componente.WebService().Emite.NumeroNota, "900") << a.Componente.WebService().Emite.Erros.Texto();

    // Limits: two RPS, no batch number; nothing sent.
    const size_t antes = s.Recebidas().size();
    Nota("16");
    a.Componente.EmitirLote("1");
    EXPECT_TRUE(Contem(a.Componente.WebService().Emite.Erros.Texto(), "X003"));
    a.Componente.NotasFiscais().Clear();
    Nota();
    a.Componente.EmitirLote("");
    EXPECT_TRUE(Contem(a.Componente.WebService().Emite.Erros.Texto(), "X111"));
    TInfCancelamento k;
    k.NumeroNFSe = "900";
    a.Componente.SubstituirNFSe(k);
    EXPECT_TRUE(Contem(a.Componente.WebService().SubstituiNFSe.Erros.Texto(), "X110"));
    k.MotCancelamento = "x";
    a.Componente.SubstituirNFSe(k);
    EXPECT_TRUE(Contem(a.Componente.WebService().SubstituiNFSe.Erros.Texto(), "X135"));
    EXPECT_EQ(s.Recebidas().size(), antes);
}

TEST_F(Bauhaus, ReadsNotesAndRps) {
    const std::unique_ptr<TNFSe> n = a.Ler(Nota900);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->tpXML, txmlNFSe);
    EXPECT_EQ(n->Prestador.IdentificacaoPrestador.CpfCnpj, "02345678000195");
    EXPECT_EQ(n->Tomador.IdentificacaoTomador.CpfCnpj, "01234567890");
    EXPECT_EQ(static_cast<int>(n->Tomador.IdentificacaoTomador.Tipo), 1);
    EXPECT_EQ(n->Tomador.Endereco.xMunicipio, "Chapecó");
    EXPECT_EQ(n->DataEmissao, rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(10, 31, 2, 250));
    EXPECT_EQ(n->OutrasInformacoes, "um\r\ndois");
    EXPECT_EQ(n->Servico.Valores.IssRetido, stNormal);
    EXPECT_EQ(n->Servico.Valores.ValorLiquidoNfse, rtl::Currency::FromDouble(98.5));
    ASSERT_EQ(n->Servico.ItemServico.Count(), 1);
    EXPECT_EQ(n->Servico.ItemServico[0].ValorUnitario, rtl::Currency::FromDouble(1.2346));

    // Cancelled by "SituacaoNfse" -2 with a "Cancelamento" object.
    const std::unique_ptr<TNFSe> c =
        a.Ler("{\"DadosNfse\":{\"NumeroNfse\":\"901\",\"SituacaoNfse\":-2,\"Motivo\":\"Erro\",\"Cancelamento\":{}}}");
    EXPECT_EQ(c->SituacaoNfse, snCancelado);
    EXPECT_EQ(c->MotivoCancelamento, "Erro");

    // The writer's own RPS reads back.
    TNFSe& rps = a.Componente.NotasFiscais().New().NFSe();
    rps.IdentificacaoRps.Numero = "15";
    rps.Servico.Valores.IssRetido = stRetencao;
    rps.Servico.Valores.ValorServicos = 100;
    const std::string x = a.Escrever(rps);
    EXPECT_TRUE(Contem(x, "\"Servicos\":[]")) << x;
    EXPECT_TRUE(Contem(x, "\"IssRetido\":\"S\"")) << x;
    EXPECT_TRUE(Contem(x, "\"DataEmissao\":\"\"")) << x;
    const std::unique_ptr<TNFSe> lido = a.Ler(x);
    EXPECT_EQ(lido->tpXML, txmlRPS);
    EXPECT_EQ(lido->IdentificacaoRps.Numero, "15");
    EXPECT_EQ(lido->Servico.Valores.IssRetido, stRetencao);
    EXPECT_EQ(lido->Servico.Valores.ValorServicos, rtl::Currency(100));
    EXPECT_ANY_THROW(a.Ler(""));
}

// ---------------------------------------------------------------------------
// Aspec: the RPS as an array of one object, every address but the emission's
// the batch one.

class Aspec : public Bauhaus {
protected:
    void SetUp() override {
        RegistrarProvedoresNFSe();
        PastaAmostras = "nfse/Aspec";
        TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
        g.Emitente.CNPJ = "12345678000195";
        g.Emitente.InscMun = "12.3";
        g.Emitente.WSChaveAcesso = "token-1";
        a.UsarCidade(4204202, "[4204202]\nNome=Chapecó\nUF=SC\nProvedor=Aspec\nProRecepcionar=" + s.Url("/api") +
                                  "\nHomRecepcionar=" + s.Url("/api") + "\nProGerarNFSe=" + s.Url("/api/gerar") +
                                  "\nHomGerarNFSe=" + s.Url("/api/gerar") + "\n");
        ASSERT_NE(a.Componente.Provider(), nullptr);
    }
};

TEST_F(Aspec, IssueAndQuery) {
    TNFSe& n = Nota();
    n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
    n.Tomador.Contato.Telefone = "49912345678";
    n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
    n.Tomador.Endereco.CodigoMunicipio = "4204202";
    struct {
        const char* Nome;
        std::string Resposta;
        bool Sucesso;
        std::string Numero, Erro;
    } casos[] = {
        {"nota", "{\"numeroNFSe\":15,\"codigoVerificacao\":\"CV15\",\"msg\":\"ok\"}", true, "15", ""},
        {"teste", "{\"numeroNFSe\":15,\"msg\":\"AMBIENTE DE TESTE\",\"Mensagem\":\"Nota de teste\"}", false, "",
         "Nota de teste"},
        {"recusa", "[{\"msg\":\"CPF inv\\u00e1lido\"}]", false, "", "CPF inválido"},
        {"html", "<html>manutencao</html>", false, "", "A resposta do provedor não pôde ser lida: a resposta do serviço não é um objeto JSON."},
        {"quebrado", "{\"numeroNFSe\":", false, "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        Responder("POST", c.Resposta);
        a.Componente.EmitirLote("1");
        const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
        EXPECT_EQ(e.Sucesso, c.Sucesso) << e.Erros.Texto();
        EXPECT_EQ(e.NumeroNota, c.Numero);
        if (!c.Erro.empty()) {
            ASSERT_EQ(e.Erros.Count(), 1) << e.Erros.Texto();
            EXPECT_EQ(e.Erros[0].Descricao, c.Erro);
        }
    }
    auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 5u);
    EXPECT_EQ(q[0].Caminho, "/api/gerar");
    EXPECT_EQ(q[0].Cabecalho("Authorization"), "");
    const std::string& corpo = q[0].Corpo;
    ASSERT_EQ(corpo.front(), '[');
    const json::TJSONObject o = json::TJSONObject::Parse(corpo.substr(1, corpo.size() - 2));
    EXPECT_EQ(o.GetString("cnpjPessoaPrestador"), "12345678000195");
    EXPECT_EQ(o.GetString("cpfPessoaTomador"), "123.456.789-09");
    EXPECT_EQ(o.GetString("dddFixoTomador"), "499");
    EXPECT_EQ(o.GetString("telefoneFixoTomador"), "912345678");
    EXPECT_EQ(o.GetString("emailTomador"), "");
    EXPECT_EQ(o.GetObject("localPrestacaoServico")->GetInt("codIBGE"), 4204202);
    EXPECT_EQ(o.GetInt("rpsNumero"), 15);
    EXPECT_EQ(o.GetString("tokenRPS"), "token-1");
    EXPECT_EQ(o.GetString("issRetidoPeloTomador"), "NAO");
    Amostra("gerar.json", corpo);

    Responder("GET", Nota900);
    a.Componente.ConsultarPorRps("10", "1", "1");
    EXPECT_TRUE(a.Componente.WebService().ConsultaNFSeporRps.Sucesso)
        << a.Componente.WebService().ConsultaNFSeporRps.Erros.Texto();
    a.Componente.ConsultarPorRps("", "1", "1");
    EXPECT_TRUE(Contem(a.Componente.WebService().ConsultaNFSeporRps.Erros.Texto(), "X102"));
    q = s.Recebidas();
    ASSERT_EQ(q.size(), 6u);
    EXPECT_EQ(q[5].Metodo, "GET");
    EXPECT_EQ(q[5].Caminho, "/api");
    EXPECT_EQ(q[5].Parametro("NumeroRps"), "10");
}

// ---------------------------------------------------------------------------
// XTRTecnologia: one flat object per RPS, the environment in "token", the
// errors in "message" and "dados".

class XTRTecnologia : public Bauhaus {
protected:
    void SetUp() override {
        RegistrarProvedoresNFSe();
        PastaAmostras = "nfse/XTRTecnologia";
        TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
        g.Emitente.CNPJ = "12345678000195";
        g.Emitente.InscMun = "12.3";
        g.Emitente.WSUser = "usuario";
        g.Emitente.WSChaveAcesso = "chave-acesso";
        g.Emitente.WSChaveAutoriz = "autoriz-1";
        a.UsarCidade(4204202, "[4204202]\nNome=Chapecó\nUF=SC\nProvedor=XTRTecnologia\nProRecepcionar=" +
                                  s.Url("/xtr") + "\nHomRecepcionar=" + s.Url("/xtr") + "\n");
        ASSERT_NE(a.Componente.Provider(), nullptr);
    }
};

TEST_F(XTRTecnologia, IssueQueryAndCancel) {
    TNFSe& n = Nota();
    n.Competencia = rtl::EncodeDate(2024, 3, 1);
    n.TipoTributacaoRPS = ttTribforaMun;
    n.Servico.ItemListaServico = "01.07";
    n.Servico.ItemServico.New().Descricao = "Suporte";
    struct {
        const char* Nome;
        std::string Resposta;
        bool Sucesso;
        std::string Codigo;
    } casos[] = {
        {"nota", "{\"message\":\"\",\"DadosNfse\":{\"Numero\":900}}", true, ""},
        {"erro", "{\"message\":\" E12 \",\"dados\":\" RPS duplicado \"}", false, "E12"},
        {"teste", "{\"DadosNfse\":{\"Numero\":900,\"Mensagem\":\"AMBIENTE DE TESTE\"}\"}", false, "X999"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        Responder("POST", c.Resposta);
        a.Componente.EmitirLote("1");
        const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
        EXPECT_EQ(e.Sucesso, c.Sucesso) << e.Erros.Texto();
        if (!c.Codigo.empty()) {
            ASSERT_EQ(e.Erros.Count(), 1) << e.Erros.Texto();
            EXPECT_EQ(e.Erros[0].Codigo, c.Codigo);
        } else {
            EXPECT_EQ(e.NumeroNota, "900");
        }
    }
    EXPECT_EQ(a.Componente.WebService().Emite.Erros[0].Descricao, "AMBIENTE DE TESTE");
    auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].Cabecalho("Authorization"), "autoriz-1");
    const json::TJSONObject o = json::TJSONObject::Parse(q[0].Corpo);
    EXPECT_EQ(o.GetString("token"), "homologacao");
    EXPECT_EQ(o.GetString("userid"), "usuario");
    EXPECT_EQ(o.GetInt("ano"), 2024);
    EXPECT_EQ(o.GetInt("mes"), 3);
    EXPECT_EQ(o.GetString("modalidade"), "2");
    EXPECT_EQ(o.GetString("cod_issqn"), "0107");
    EXPECT_EQ(o.GetInt("nrrps"), 15);
    EXPECT_EQ(o.GetArray("itens")->Count(), 1);
    Amostra("gerar.json", q[0].Corpo);

    // In production the access key is the token.
    a.Componente.Configuracoes().WebServices().Ambiente = taProducao;
    Responder("POST", "{\"DadosNfse\":{\"Numero\":901}}");
    a.Componente.EmitirLote("2");
    EXPECT_EQ(json::TJSONObject::Parse(s.Recebidas().back().Corpo).GetString("token"), "chave-acesso");

    Responder("GET", Nota900);
    a.Componente.ConsultarPorNumero("900");
    EXPECT_TRUE(a.Componente.WebService().ConsultaNFSe.Sucesso) << a.Componente.WebService().ConsultaNFSe.Erros.Texto();
    q = s.Recebidas();
    EXPECT_EQ(q.back().Metodo, "GET");
    EXPECT_EQ(q.back().Parametro("NumeroNfse"), "900");

    Responder("POST", "{\"DadosNfse\":{\"Numero\":900,\"DataCancelamento\":\"2024-03-06\"}}");
    TInfCancelamento k;
    k.NumeroNFSe = "900";
    k.MotCancelamento = "Erro";
    a.Componente.SolicitarCancelamento(k);
    EXPECT_TRUE(a.Componente.WebService().CancelaNFSe.Sucesso) << a.Componente.WebService().CancelaNFSe.Erros.Texto();
    EXPECT_EQ(a.Componente.WebService().CancelaNFSe.DataCanc, rtl::EncodeDate(2024, 3, 6));
    Amostra("cancelamento.json", s.Recebidas().back().Corpo);
}

// ---------------------------------------------------------------------------
// eISS: the token first, then the Base64 batch with it as "Bearer".

class eISS : public Bauhaus {
protected:
    void SetUp() override {
        RegistrarProvedoresNFSe();
        PastaAmostras = "nfse/eISS";
        TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
        g.Emitente.CNPJ = "12.345.678/0001-95";
        g.Emitente.WSChaveAcesso = "chave\"1";
        a.UsarCidade(4204202, "[4204202]\nNome=Chapecó\nUF=SC\nProvedor=eISS\nProRecepcionar=" + s.Url("/e") +
                                  "\nHomRecepcionar=" + s.Url("/e") + "\n");
        ASSERT_NE(a.Componente.Provider(), nullptr);
    }
};

TEST_F(eISS, TokenThenBatch) {
    TNFSe& n = Nota("15");
    n.Servico.ItemServico.New().Descricao = "Manutenção elétrica";
    n.Tomador.Endereco.CodigoMunicipio = "4205407";
    n.Prestador.Endereco.CodigoMunicipio = "4204202";
    Nota("16");
    // The emission asks for the token first; refused, no batch is sent.
    s.Rota("POST", "/e/Api/Integracao/Token", [](const TRequisicaoTeste&) {
        return TServidorCidade::Json("{\"message\":\"Chave de acesso inválida\"}");
    });
    a.Componente.EmitirLote("10");
    EXPECT_TRUE(Contem(a.Componente.WebService().Emite.Erros.Texto(), "Chave de acesso inválida"))
        << a.Componente.WebService().Emite.Erros.Texto();
    ASSERT_EQ(s.Recebidas().size(), 1u);
    EXPECT_EQ(s.Recebidas()[0].Caminho, "/e/Api/Integracao/Token");

    s.Rota("POST", "/e/Api/Integracao/Token", [](const TRequisicaoTeste&) {
        teste::TRespostaTeste r;
        r.Status = 200;
        r.ContentType = "text/plain";
        r.Corpo = "tok-123";
        return r;
    });
    s.Rota("POST", "/e/Api/Importacao/NotaFiscal/Prestador", [](const TRequisicaoTeste& q) {
        return TServidorCidade::Json(q.Cabecalho("Authorization") == "Bearer tok-123" ? "{\"message\":\"\"}"
                                                                                         : "{\"message\":\"401\"}");
    });
    a.Componente.EmitirLote("10");
    EXPECT_EQ(a.Componente.WebService().GerarToken.Token, "tok-123");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    auto q = s.Recebidas();
    q.erase(q.begin());
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].Cabecalho("Authorization"), "");
    const json::TJSONObject t = json::TJSONObject::Parse(q[0].Corpo);
    EXPECT_EQ(t.GetString("AccessKey"), "chave\"1");
    EXPECT_EQ(t.GetString("Documento"), "12.345.678/0001-95");
    EXPECT_EQ(t.GetString("CodigoCidade"), "4204202");
    EXPECT_EQ(q[1].Cabecalho("Authorization"), "Bearer tok-123");
    const std::string lote = rtl::Base64Decode(q[1].Corpo);
    const json::TJSONObject o = json::TJSONObject::Parse(lote);
    ASSERT_NE(o.GetArray("Notas"), nullptr) << lote;
    ASSERT_EQ(o.GetArray("Notas")->Count(), 2);
    const json::TJSONObject& nota = *(*o.GetArray("Notas"))[0].AsObject().GetObject("NotaFiscal");
    EXPECT_TRUE(nota.GetBoolean("ForaDoMunicipio"));
    EXPECT_EQ(nota.GetArray("Itens")->Count(), 1);
    EXPECT_EQ((*nota.GetArray("Itens"))[0].AsObject().GetString("Descricao"), "Manutencao eletrica");
    Amostra("lote.json", lote);
    Amostra("token.json", q[0].Corpo);

    // A JSON "message" is the error; a plain answer is a success.
    s.Rota("POST", "/e/Api/Importacao/NotaFiscal/Prestador",
           [](const TRequisicaoTeste&) { return TServidorCidade::Json("{\"message\":\"Lote recusado\"}"); });
    a.Componente.EmitirLote("11");
    ASSERT_EQ(e.Erros.Count(), 1);
    EXPECT_EQ(e.Erros[0].Codigo, "X999");
    EXPECT_EQ(e.Erros[0].Descricao, "Lote recusado");
    // (the token kept: the second batch asked for none)
    EXPECT_EQ(s.Recebidas().size(), 4u);
    EXPECT_EQ(s.Recebidas().back().Caminho, "/e/Api/Importacao/NotaFiscal/Prestador");
}

// The token answer is plain text; a proxy's maintenance page in its place is
// no token: the batch is not sent with it as the bearer, and the user is told
// the answer could not be read. A JWT, dots and "=" padding included, is one.
TEST_F(eISS, APageInPlaceOfTheTokenIsNoToken) {
    Nota("15");
    std::string resposta;
    s.Rota("POST", "/e/Api/Integracao/Token",
           [&](const TRequisicaoTeste&) { return TServidorCidade::Texto(resposta, "text/html"); });
    s.Rota("POST", "/e/Api/Importacao/NotaFiscal/Prestador",
           [](const TRequisicaoTeste&) { return TServidorCidade::Json("{\"message\":\"\"}"); });
    resposta = "<html><body>Servico em manutencao & <b>volte";
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_TRUE(Contem(e.Erros.Texto(), "não é um token de acesso")) << e.Erros.Texto();
    EXPECT_EQ(a.Componente.WebService().GerarToken.Token, "");
    ASSERT_EQ(s.Recebidas().size(), 1u);

    resposta = "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjMifQ.c2lnbmF0dXJl-_~+/==";
    a.Componente.EmitirLote("10");
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    ASSERT_EQ(s.Recebidas().size(), 3u);
    EXPECT_EQ(s.Recebidas().back().Cabecalho("Authorization"), "Bearer " + resposta);
}

}  // namespace
}  // namespace quarv::nfse::bauhaus
