// A service note sent to an ABRASF 2 city (a Coplan 2.01 city, its answers
// written from the layout's published schema and judged by xmllint), which
// later substitutes the NFS-e it gave by another: the query of the note
// marks it substituted, fetches the substitute from the city and records it
// beside it, so the month's service book holds both; a city that does not
// give the substitute back has the user told to import it, naming it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "business/invoices/issuing/EmissaoNFSeTeste.h"
#include "platform/rtl/testing/Amostras.h"

using namespace quarv;
using namespace quarv::teste;

namespace {

const std::string NsAbrasf = "http://www.abrasf.org.br/nfse.xsd";

// An NFS-e of the company's (tcCompNfse of the 2.01 schema) of the number and
// RPS given, to the notes database's client, with the substitution groups
// given (empty: none).
std::string NotaDaCidade(const std::string& numero, const std::string& rps, const std::string& substituida = {},
                         const std::string& substituidora = {}) {
    return "<CompNfse><Nfse versao=\"2.01\"><InfNfse Id=\"n" + numero + "\"><Numero>" + numero +
           "</Numero><CodigoVerificacao>CV" + numero +
           "</CodigoVerificacao><DataEmissao>2026-03-05T10:31:00</DataEmissao>" +
           (substituida.empty() ? "" : "<NfseSubstituida>" + substituida + "</NfseSubstituida>") +
           "<ValoresNfse><BaseCalculo>100.00</BaseCalculo><Aliquota>2.00</Aliquota><ValorIss>2.00</ValorIss>"
           "<ValorLiquidoNfse>100.00</ValorLiquidoNfse></ValoresNfse><PrestadorServico><IdentificacaoPrestador>"
           "<CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal>"
           "</IdentificacaoPrestador><RazaoSocial>EMPRESA DEMONSTRACAO LTDA</RazaoSocial><Endereco><Endereco>RUA DA "
           "EMPRESA</Endereco><Numero>100</Numero><Bairro>CENTRO</Bairro><CodigoMunicipio>3550308</CodigoMunicipio>"
           "<Uf>SP</Uf><Cep>01001000</Cep></Endereco></PrestadorServico><OrgaoGerador><CodigoMunicipio>3550308"
           "</CodigoMunicipio><Uf>SP</Uf></OrgaoGerador><DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico>"
           "<Rps><IdentificacaoRps><Numero>" + rps +
           "</Numero><Serie>1</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2026-03-05</DataEmissao><Status>1"
           "</Status></Rps><Competencia>2026-03-05</Competencia><Servico><Valores><ValorServicos>100.00"
           "</ValorServicos></Valores><IssRetido>2</IssRetido><ItemListaServico>01.07</ItemListaServico>"
           "<Discriminacao>SUPORTE TECNICO</Discriminacao><CodigoMunicipio>3550308</CodigoMunicipio>"
           "<ExigibilidadeISS>1</ExigibilidadeISS></Servico><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj>"
           "</CpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal></Prestador><Tomador><IdentificacaoTomador>"
           "<CpfCnpj><Cnpj>11444777000161</Cnpj></CpfCnpj></IdentificacaoTomador><RazaoSocial>MERCADO BOM LTDA"
           "</RazaoSocial></Tomador><OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivoFiscal>2"
           "</IncentivoFiscal></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse>" +
           (substituidora.empty() ? ""
                                  : "<NfseSubstituicao versao=\"2.01\"><SubstituicaoNfse><NfseSubstituidora>" +
                                        substituidora + "</NfseSubstituidora></SubstituicaoNfse></NfseSubstituicao>") +
           "</CompNfse>";
}

// The first number between the tags in a text ("" without them).
std::string Entre(const std::string& t, const std::string& tag) {
    const size_t a = t.find("<" + tag + ">");
    if (a == std::string::npos) return {};
    const size_t b = t.find("</" + tag + ">", a);
    return b == std::string::npos ? std::string() : t.substr(a + tag.size() + 2, b - a - tag.size() - 2);
}

class NFSeSubstituida : public TEmissaoNFSeTeste {
protected:
    // The city's notes by number (its answer to a query by number lists the
    // one asked, when it has it).
    std::map<std::string, std::string> notas;
    std::vector<std::string> consultados;

    // A document of the answers, kept as a sample and judged by xmllint.
    std::string resposta(const std::string& nome, const std::string& doc) {
        EXPECT_TRUE(nfse::teste::XmlValidoNoSchema(
            rtl::teste::GuardarAmostra("nfse/Coplan", nome + ".xml", doc),
            std::string(QUARV_DATA_DIR) + "/schemas/nfse/ABRASF/2.01/nfse_v201.xsd"))
            << doc;
        return doc;
    }
    void SetUp() override {
        TEmissaoNFSeTeste::SetUp();
        // The layout's schemas where the settings look, as the installation
        // carries them.
        std::filesystem::create_directories(pastas.raiz + "/Schemas/ABRASF/2.01");
        std::filesystem::copy(std::string(QUARV_DATA_DIR) + "/schemas/nfse/ABRASF/2.01",
                              pastas.raiz + "/Schemas/ABRASF/2.01",
                              std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
        rtl::WriteFileBytes(pastas.raiz + "/NFSe/REZoNFSeXServicos.ini",
                            "[3550308]\nProvedor=Coplan\nVersao=2.01\nProRecepcionar=" + cidade.Url("/ws") +
                                "\nHomRecepcionar=" + cidade.Url("/ws") +
                                "\nProNameSpace=http://ws.teste\nHomNameSpace=http://ws.teste\n"
                                "ProXMLNameSpace=http://ws.teste\nHomXMLNameSpace=http://ws.teste\n");
        notas["900"] = NotaDaCidade("900", "51");
        cidade.Rota("POST", "/ws", [this](const TRequisicaoTeste& q) {
            std::string corpo = q.Corpo;
            for (const auto& [de, para] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
                corpo = rtl::StringReplace(corpo, de, para, rtl::rfReplaceAll);
            if (corpo.find("ConsultarNfseFaixaEnvio") != std::string::npos) {
                const std::string n = Entre(corpo, "NumeroNfseInicial");
                consultados.push_back(n);
                const auto i = notas.find(n);
                return TServidorCidade::Soap11(resposta(
                    "consulta-faixa-" + n,
                    "<ConsultarNfseFaixaResposta xmlns=\"" + NsAbrasf + "\">" +
                        (i == notas.end()
                             ? "<ListaMensagemRetorno><MensagemRetorno><Codigo>E180</Codigo><Mensagem>Nenhuma NFS-e "
                               "encontrada</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                             : "<ListaNfse>" + i->second + "</ListaNfse>") +
                        "</ConsultarNfseFaixaResposta>"));
            }
            const bool lote = corpo.find("EnviarLoteRpsSincronoEnvio") != std::string::npos;
            const std::string raiz = lote ? "EnviarLoteRpsSincronoResposta" : "GerarNfseResposta";
            return TServidorCidade::Soap11(resposta(
                "emissao", "<" + raiz + " xmlns=\"" + NsAbrasf + "\">" +
                               (lote ? "<NumeroLote>1</NumeroLote><DataRecebimento>2026-03-05T10:31:00"
                                       "</DataRecebimento><Protocolo>P900</Protocolo>"
                                     : std::string()) +
                               "<ListaNfse>" + notas["900"] + "</ListaNfse></" + raiz + ">"));
        });
        // (a taker of services without a state registration, which the
        // layout's taker has no place for)
        Executar(bd, {"update NOTASFISCAIS set IE_DESTINATARIO = null, TIPO_IE_DESTINATARIO = 9 where "
                      "ID_NOTAFISCAL = " + std::to_string(id)});
        novoModuloNFSe();
        // The note issued as NFS-e 900.
        AbrirNota(*dm, id);
        dm->Alterar();
        dm->GerarNFSe();
        dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
        ASSERT_TRUE(dm->EnviarNFSe());
        ASSERT_TRUE(dm->Gravar());
        ASSERT_EQ(nota(id, "NUMERO") + "|" + nota(id, "SITUACAO"), "900|0");
    }
    std::string substitutas() {
        return Valor(bd, "select list(NUMERO || ':' || SITUACAO || ':' || cast(VALOR_TOTAL_SERVICOS as numeric(18,2)) "
                         "|| ':' || coalesce(CODIGO_DESTINATARIO, 0), ' ') from (select * from NOTASFISCAIS where "
                         "MODELO = '3E' order by NUMERO)");
    }
};

// The city substitutes NFS-e 900 by 901: the query marks 900 substituted,
// fetches 901 and records it (its value, its client), telling the user; a
// second query records nothing more.
TEST_F(NFSeSubstituida, TheSubstituteIsFetchedAndRecordedBesideTheNoteItReplaced) {
    notas["900"] = NotaDaCidade("900", "51", "", "901");
    notas["901"] = NotaDaCidade("901", "52", "900");
    dialogs->ExpectMessage("NFS-E SUBSTITUÍDA pela NFS-e 901", ui::mrOk, ui::mtInformation)
        .ExpectMessage("A NFS-e 901, que substituiu a NFS-e 900, foi registrada.", ui::mrOk, ui::mtInformation);
    AbrirNota(*dm, id);
    dm->ConsultarNFSe();
    EXPECT_EQ(consultados, (std::vector<std::string>{"900", "901"}));
    EXPECT_EQ(substitutas(), "900:1:100.00:9201 901:0:100.00:9201");
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("ID_NOTAFISCAL")->AsInteger(), id) << "back on the note asked";
    const std::string xml = TDMRepositorioXML::LerXML(
        std::stoi(Valor(bd, "select REPOSITORIO_ID from NOTASFISCAIS where MODELO = '3E' and NUMERO = 901")), &bd);
    EXPECT_NE(xml.find("<NfseSubstituida>900</NfseSubstituida>"), std::string::npos) << xml;
    dialogs->ExpectMessage("NFS-E SUBSTITUÍDA pela NFS-e 901", ui::mrOk, ui::mtInformation);
    dm->ConsultarNFSe();
    EXPECT_EQ(substitutas(), "900:1:100.00:9201 901:0:100.00:9201");
}

// The city marks 900 substituted by 901 but does not give 901 back: 900 is
// marked, and the user is told to import 901, naming it.
TEST_F(NFSeSubstituida, ASubstituteTheCityDoesNotGiveIsAskedForByName) {
    notas["900"] = NotaDaCidade("900", "51", "", "901");
    dialogs->ExpectMessage("NFS-E SUBSTITUÍDA pela NFS-e 901", ui::mrOk, ui::mtInformation)
        .ExpectMessage("A NFS-e 900 foi substituída pela NFS-e 901, que a prefeitura não devolveu na consulta: "
                       "importe o XML da NFS-e 901",
                       ui::mrOk, ui::mtWarning);
    AbrirNota(*dm, id);
    dm->ConsultarNFSe();
    EXPECT_EQ(substitutas(), "900:1:100.00:9201");
}

}  // namespace
