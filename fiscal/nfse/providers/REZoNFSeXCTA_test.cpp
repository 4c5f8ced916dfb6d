// CTA 2.00 against the fake city server: the batch and the cancellation
// posted as one file of a multipart form, their security keys checked by
// python3's hashlib.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse::cta {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TRespostaTeste;
using teste::TServidorCidade;

bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// Runs the expression through the shell inside double quotes, so it must use single quotes for its
// own literals. The result is what python3 prints, without the line end; if nothing could be run
// it is empty, and the comparison with a key fails.
std::string Python(const std::string& expressao) {
    std::string r;
    if (FILE* f = popen(("python3 -c \"import hashlib,base64; print(" + expressao + ")\"").c_str(), "r")) {
        char b[256];
        while (fgets(b, sizeof b, f)) r += b;
        pclose(f);
    }
    while (!r.empty() && (r.back() == '\n' || r.back() == '\r')) r.pop_back();
    return r;
}

// Takes the text between the first a and the next b after it. For "<A>x</A>" i is 0 and j is 4, so
// 4 - 0 - 3 = 1 character, "x". Without a the result is empty; without b it runs to the end of the
// text.
std::string Entre(const std::string& t, const std::string& a, const std::string& b) {
    const size_t i = t.find(a);
    if (i == std::string::npos) return {};
    const size_t j = t.find(b, i + a.size());
    return t.substr(i + a.size(), j - i - a.size());
}

// Unlike a fixture with a fixed answer, this one sets up the city and the issuer but no route: a
// test must call Rota before it sends.
class CTA : public ::testing::Test {
protected:
    void SetUp() override {
        RegistrarProvedoresNFSe();
        TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
        e.CNPJ = "12345678000195";
        e.InscMun = "123";
        // CNPJ and this key, joined as "12345678000195CHAVE-1", start the text that is hashed for
        // both security keys; the issue date found in the document completes it.
        e.WSChaveAcesso = "CHAVE-1";
        a.UsarCidade(3301702, "[3301702]\nNome=Duque de Caxias\nUF=RJ\nProvedor=CTA\nProRecepcionar=" + s.Url("/cta") +
                                  "\nHomRecepcionar=" + s.Url("/cta") + "\n");
        ASSERT_NE(a.Componente.Provider(), nullptr);
    }
    TNFSe& Nota(const std::string& numero) {
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        n.IdentificacaoRps.Numero = numero;
        n.Competencia = rtl::EncodeDate(2024, 3, 5);
        n.Tomador.RazaoSocial = "A & B";
        n.Servico.CodigoTributacaoMunicipio = "0107";
        // Neither a total per item nor a service value is set, so the 100.00 expected in the batch
        // has to come from 2 x 25 + 2 x 25.
        for (int i = 0; i < 2; ++i) {
            TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
            it.Quantidade = 2;
            it.ValorUnitario = 25;
            it.Descricao = "Item " + std::to_string(i);
        }
        return n;
    }

    // Built before the environment and destroyed after it, so the address given to the component
    // stays served.
    TServidorCidade s;
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(CTA, BatchAndCancellationAsFiles) {
    Nota("15");
    // Both operations post to the same path, so the route tells them apart by the content of the
    // first part. The empty check keeps a request without parts from being indexed.
    s.Rota("POST", "/cta", [](const TRequisicaoTeste& q) {
        if (!q.Partes.empty() && Contem(q.Partes[0].Conteudo, "<CancelaNfse"))
            return TServidorCidade::Texto("<GerarNfseResposta><nfse><rps><nro_recibo_provisorio>15</nro_recibo_provisorio></rps><nf>"
                       "<numero_nfse>900</numero_nfse><situacao_codigo_nfse>2</situacao_codigo_nfse><link_nfse>"
                       "https://cta.teste/n?a=1&amp;b=2</link_nfse></nf></nfse></GerarNfseResposta>");
        return TServidorCidade::Texto("<Informacoes><Rps><NumeroRPS>15</NumeroRPS><EstadoDoRPS>Recebido</EstadoDoRPS></Rps></Informacoes>");
    });
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.DescSituacao, "Recebido");
    // A copy of the requests so far; it has to be fetched again after the cancellation to show the
    // second one.
    auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_TRUE(Contem(q[0].Cabecalho("Content-Type"), "multipart/form-data")) << q[0].Cabecalho("Content-Type");
    ASSERT_EQ(q[0].Partes.size(), 1u);
    // Ties the stored text to the bytes that were posted, so the checks on it below also hold for
    // what the server received.
    EXPECT_EQ(q[0].Partes[0].Conteudo, e.ArquivoEnvio);
    EXPECT_TRUE(Contem(q[0].Partes[0].NomeArquivo, "-env-lot.xml")) << q[0].Partes[0].NomeArquivo;
    const std::string& lote = e.ArquivoEnvio;
    const std::string chave = Entre(lote, "<ChaveSeguranca>", "</ChaveSeguranca>");
    // Read back from the document, since the key must match the exact date text that was sent.
    const std::string data = Entre(lote, "<DataEmissao>", "</DataEmissao>");
    // SHA-256 gives 64 hexadecimal characters, and Base64 turns those 64 bytes into 22 groups of
    // 4, that is 88.
    EXPECT_EQ(chave.size(), 88u);
    EXPECT_EQ(chave, Python("base64.b64encode(hashlib.sha256(b'12345678000195CHAVE-1" + data +
                            "').hexdigest().lower().encode()).decode()"));
    EXPECT_TRUE(Contem(lote, "<Producao>1</Producao>"));
    EXPECT_TRUE(Contem(lote, "<ListaRps><Rps><IdentificacaoRps><Numero>15</Numero>")) << lote;
    // The note has two items, yet a third numbered group is written with quantity 0.
    EXPECT_TRUE(Contem(lote, "<Servico3><QuantidadeDoItem>0</QuantidadeDoItem>")) << lote;
    EXPECT_TRUE(Contem(lote, "<ValorTotalDosServicos>100.00</ValorTotalDosServicos>")) << lote;
    const std::string f = rtl::teste::GuardarAmostra("nfse/CTA", "lote.xml", lote);
    // Zero needs both an installed xmllint and a well-formed file; the tool's output is discarded.
    EXPECT_EQ(std::system(("xmllint --noout '" + f + "' >/dev/null 2>&1").c_str()), 0);

    TInfCancelamento c;
    c.NumeroNFSe = "900";
    // Without a reason the request is refused with X110. That nothing was sent is proved further
    // down, where the server has seen two requests: the batch and the second attempt.
    a.Componente.SolicitarCancelamento(c);
    EXPECT_TRUE(Contem(a.Componente.WebService().CancelaNFSe.Erros.Texto(), "X110"));
    c.MotCancelamento = "Erro & outro";
    a.Componente.SolicitarCancelamento(c);
    const TNFSeCancelaNFSeResponse& k = a.Componente.WebService().CancelaNFSe;
    EXPECT_TRUE(k.Sucesso) << k.Erros.Texto();
    EXPECT_EQ(k.NumeroNota, "900") << k.ArquivoRetorno;
    // The "&amp;" of the answer has been resolved to a plain "&".
    EXPECT_EQ(k.Link, "https://cta.teste/n?a=1&b=2");
    q = s.Recebidas();
    ASSERT_EQ(q.size(), 2u);
    ASSERT_EQ(q[1].Partes.size(), 1u);
    EXPECT_TRUE(Contem(q[1].Partes[0].NomeArquivo, "-ped-can.xml")) << q[1].Partes[0].NomeArquivo;
    const std::string& pedido = q[1].Partes[0].Conteudo;
    const std::string chave2 = Entre(pedido, "<ChaveSeguranca>", "</ChaveSeguranca>");
    const std::string data2 = Entre(pedido, "<DataEmissao>", "</DataEmissao>");
    // Here Base64 is applied to the 20 raw bytes of SHA-1, 7 groups of 4, and not to hexadecimal
    // text as in the batch.
    EXPECT_EQ(chave2.size(), 28u);
    EXPECT_EQ(chave2, Python("base64.b64encode(hashlib.sha1(b'12345678000195CHAVE-1" + data2 + "').digest()).decode()"));
    EXPECT_TRUE(Contem(pedido, "<Justificativa>Erro &amp; outro</Justificativa>")) << pedido;
    rtl::teste::GuardarAmostra("nfse/CTA", "cancelamento.xml", pedido);
}

// An answer that is not XML must reach the user whole, as the description of a single error.
TEST_F(CTA, PlainTextAnswerIsOneMessage) {
    Nota("15");
    s.Rota("POST", "/cta", [](const TRequisicaoTeste&) { return TServidorCidade::Texto("Chave de seguranca invalida"); });
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    // Stops the test on any other count, because the next line reads the first entry.
    ASSERT_EQ(e.Erros.Count(), 1) << e.Erros.Texto();
    EXPECT_EQ(e.Erros[0].Descricao, "Chave de seguranca invalida");
}

}  // namespace
}  // namespace quarv::nfse::cta
