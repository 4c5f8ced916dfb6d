// A member whose RPS carries the issuer's password and secret phrase
// (ISSDigital) against a city that answers as an ABRASF 2 city does: the
// batch accepted, then the NFS-e whose declaration is the RPS the city
// received, echoed as it came. The city's answers are written here from the
// layout, sharing nothing with the program's writer or reader; no file the
// component keeps holds either credential in any form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse {
namespace segredos_na_nota {
namespace {

using teste::TRequisicaoTeste;
using teste::TServidorCidade;

// The text between <nome ...> and </nome> (markup kept), "" when absent.
std::string Entre(const std::string& t, const std::string& nome) {
    size_t i = t.find("<" + nome + ">");
    if (i == std::string::npos) i = t.find("<" + nome + " ");
    if (i == std::string::npos) return {};
    i = t.find('>', i) + 1;
    const size_t f = t.find("</" + nome + ">", i);
    return f == std::string::npos ? std::string() : t.substr(i, f - i);
}

std::string Escapar(std::string t) {
    t = rtl::StringReplace(t, "&", "&amp;", rtl::rfReplaceAll);
    t = rtl::StringReplace(t, "<", "&lt;", rtl::rfReplaceAll);
    return rtl::StringReplace(t, ">", "&gt;", rtl::rfReplaceAll);
}

std::string Desescapar(std::string t) {
    t = rtl::StringReplace(t, "&lt;", "<", rtl::rfReplaceAll);
    t = rtl::StringReplace(t, "&gt;", ">", rtl::rfReplaceAll);
    t = rtl::StringReplace(t, "&quot;", "\"", rtl::rfReplaceAll);
    return rtl::StringReplace(t, "&amp;", "&", rtl::rfReplaceAll);
}

// Every character beyond ASCII as a character reference, as a city whose
// writer keeps to ASCII sends it.
std::string ComoReferencias(const std::string& t) {
    std::string r;
    for (size_t i = 0; i < t.size();) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (c < 0x80) {
            r += t[i++];
            continue;
        }
        const int n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        unsigned v = c & (n == 4 ? 0x07 : n == 3 ? 0x0F : 0x1F);
        for (int k = 1; k < n; ++k) v = (v << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3F);
        r += "&#" + std::to_string(v) + ";";
        i += n;
    }
    return r;
}

// ISSDigital's answer, its document escaped inside "return".
teste::TRespostaTeste Resposta(const std::string& operacao, const std::string& documento) {
    return TServidorCidade::Soap11("<ns2:" + operacao + "Response xmlns:ns2=\"http://ws.teste/\"><return>" +
                                   Escapar(documento) + "</return></ns2:" + operacao + "Response>");
}

// The NFS-e 777 of the RPS the city received: the values it computed, the
// company as provider, and the declaration as it came (ABRASF 2.00's
// tcCompNfse).
std::string NfseDoRps(const std::string& declaracao) {
    return "<CompNfse><Nfse versao=\"2.00\"><InfNfse Id=\"nfse777\"><Numero>777</Numero>"
           "<CodigoVerificacao>AB12CD</CodigoVerificacao><DataEmissao>2024-03-02T10:31:00</DataEmissao>"
           "<ValoresNfse><BaseCalculo>100.00</BaseCalculo><Aliquota>5.00</Aliquota><ValorIss>5.00</ValorIss>"
           "<ValorLiquidoNfse>100.00</ValorLiquidoNfse></ValoresNfse><PrestadorServico><IdentificacaoPrestador>"
           "<CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj><InscricaoMunicipal>123</InscricaoMunicipal>"
           "</IdentificacaoPrestador><RazaoSocial>EMPRESA</RazaoSocial><Endereco><Endereco>RUA DAS FLORES</Endereco>"
           "<Numero>10</Numero><Bairro>CENTRO</Bairro><CodigoMunicipio>3550308</CodigoMunicipio><Uf>SP</Uf>"
           "<Cep>01001000</Cep></Endereco></PrestadorServico><OrgaoGerador><CodigoMunicipio>3550308</CodigoMunicipio>"
           "<Uf>SP</Uf></OrgaoGerador><DeclaracaoPrestacaoServico>" +
           declaracao + "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";
}

class SegredosNaNota : public ::testing::Test {
protected:
    void SetUp() override {
        RegistrarProvedoresNFSe();
        TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
        g.Emitente.CNPJ = "12345678000195";
        g.Emitente.InscMun = "123";
        g.Emitente.WSUser = "usuario";
        g.Emitente.WSSenha = "s3nh@&<forte>";
        g.Emitente.WSFraseSecr = "ação–sigilosa";
        g.RetirarAcentos = true;
        a.UsarCertificado();
        a.Componente.Configuracoes().WebServices().Salvar = true;
        a.Componente.Configuracoes().Arquivos().Salvar = true;
        a.UsarCidade(3550308, "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=ISSDigital\nVersao=2.00\nProRecepcionar=" +
                                  s.Url("/ws") + "\nHomRecepcionar=" + s.Url("/ws") +
                                  "\nProNameSpace=http://ws.teste\nHomNameSpace=http://ws.teste\n"
                                  "ProXMLNameSpace=http://ws.teste\nHomXMLNameSpace=http://ws.teste\n");
    }

    // Every form a credential may take in a file: as typed, escaped, without
    // its accents or its dash, URL-encoded, as character references, in
    // Latin-1, and Base64 of any of them at any alignment (the words of its
    // own are enough to find it: "sigilosa", "s3nh").
    static std::vector<std::string> Formas() {
        std::vector<std::string> f = {"sigilosa", "s3nh", "SIGILOSA", "S3NH", "a\xE7\xE3o"};
        // (past the first group, which the bytes before it share)
        for (const std::string base : {"sigilosa", "s3nh@&<forte>"})
            for (const std::string antes : {"", "x", "xx"})
                f.push_back(rtl::Base64Encode(antes + base).substr(antes.empty() ? 0 : 4, 8));
        return f;
    }

    TServidorCidade s;
    teste::TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(SegredosNaNota, TheNoteTheCityEchoesKeepsNoCredentialOnDiskOrInTheNote) {
    for (const bool referencias : {false, true}) {
        SCOPED_TRACE(referencias ? "echoed as character references" : "echoed as received");
        a.Componente.NotasFiscais().Clear();
        for (const std::string& f : a.Arquivos(".xml")) rtl::DeleteFile(f);
        std::string declaracao;
        std::vector<std::string> recebidos;
        s.Rota("POST", "/ws", [&](const TRequisicaoTeste& q) {
            const std::string corpo = Desescapar(TServidorCidade::CorpoSoap(q.Corpo));
            recebidos.push_back(corpo);
            if (corpo.find("RecepcionarLoteRps") != std::string::npos) {
                // (the batch's one Rps, whose own RPS is an Rps too)
                declaracao = Entre(corpo, "ListaRps");
                declaracao = declaracao.substr(5, declaracao.size() - 11);
                if (referencias) declaracao = ComoReferencias(declaracao);
                return Resposta("RecepcionarLoteRps",
                                "<EnviarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><NumeroLote>10"
                                "</NumeroLote><DataRecebimento>2024-03-02T10:30:05</DataRecebimento><Protocolo>"
                                "PR-55</Protocolo></EnviarLoteRpsResposta>");
            }
            return Resposta("ConsultarLoteRps",
                            "<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Situacao>4"
                            "</Situacao><ListaNfse>" + NfseDoRps(declaracao) + "</ListaNfse></ConsultarLoteRpsResposta>");
        });
        teste::PreencherRpsServico(a.Componente.NotasFiscais().New().NFSe(), "15", "3550308");
        a.Componente.EmitirLote("10", mdLoteAssincrono);
        ASSERT_EQ(recebidos.size(), 2u);
        // (the city received the credentials as typed)
        EXPECT_NE(recebidos[0].find("<FraseSecreta>ação–sigilosa</FraseSecreta>"), std::string::npos)
            << recebidos[0].substr(0, 800);
        EXPECT_NE(declaracao.find("sigilosa"), std::string::npos);
        ASSERT_EQ(a.Componente.NotasFiscais().Count(), 1);
        TNotaFiscal& nota = a.Componente.NotasFiscais()[0];
        EXPECT_EQ(nota.NFSe().Numero, "777") << a.Componente.WebService().ConsultaLoteRps.Erros.Texto();
        // What the note register keeps of the NFS-e (its stored document).
        const std::string guardado = nota.GetXmlNfse();
        EXPECT_NE(guardado.find("<Numero>777</Numero>"), std::string::npos);
        // (and it reads back as the city's note)
        const auto lida = a.Ler(guardado);
        EXPECT_EQ(lida ? lida->CodigoVerificacao : std::string(), "AB12CD");
        std::vector<std::pair<std::string, std::string>> textos = {{"the NFS-e the note keeps", guardado}};
        rtl::TFindOptions o;
        o.Recursive = true;
        o.FullPaths = true;
        for (const std::string& arq : rtl::FindFiles(a.Pasta, "*", o))
            textos.emplace_back(arq, rtl::ReadFileBytes(arq));
        EXPECT_GE(textos.size(), 4u);
        for (const auto& [onde, texto] : textos)
            for (const std::string& forma : Formas())
                EXPECT_EQ(texto.find(forma), std::string::npos) << forma << " in " << onde;
    }
}

}  // namespace
}  // namespace segredos_na_nota
}  // namespace quarv::nfse
