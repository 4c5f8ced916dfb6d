// A service note sent to a city of the ISS DSF provider, which the user's
// city table gives São Paulo over the program's: after the batch the
// module asks the city for the NFS-e of the RPS (its extra query) and records
// the number and verification code that query gives.
#include <gtest/gtest.h>

#include "business/invoices/issuing/EmissaoNFSeTeste.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Xml.h"
#include "platform/xml/testing/CamposObrigatorios.h"
#include "platform/xml/testing/CorpusGerado.h"

using namespace quarv;
using namespace quarv::teste;

namespace {

// The host of the namespaces the DSF cities' messages carry, those of DSF's
// published schemas.
const std::string HostNs = "http://localhost:8080";
const std::string NsLote = HostNs + "/WsNFe2/lote";
const std::string NsLot = "http://issdsf.teste/WsNFe2/LoteRps.jws";

// A document of DSF's layout.
std::string documento(const std::string& raiz, const std::string& conteudo) {
    return "<ns1:" + raiz + " xmlns:ns1=\"" + NsLote + "\">" + conteudo + "</ns1:" + raiz + ">";
}
// An answer as the city gives it: the document escaped in <op>Return.
nfse::teste::TRespostaTeste retornoDsf(const std::string& operacao, const std::string& doc) {
    return TServidorCidade::Soap11("<ns1:" + operacao + "Response xmlns:ns1=\"" + NsLot + "\"><" + operacao +
                                   "Return>" + xml::EscapeText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + doc) +
                                   "</" + operacao + "Return></ns1:" + operacao + "Response>");
}

std::string operacao(const TRequisicaoTeste& q) {
    const size_t a = q.Corpo.find("<lot:");
    return a == std::string::npos ? std::string() : q.Corpo.substr(a + 5, q.Corpo.find('>', a) - a - 5);
}

class NFSeDSF : public TEmissaoNFSeTeste {
protected:
    std::vector<std::string> operacoes;
    // The NFS-e number the city gives (its element left out when empty).
    std::string numero = "900";
    // The query's answer as a test sets it (its document element's content;
    // the whole NFS-e when empty).
    std::string consulta;
    // The city's whole NFS-e of the RPS 51 (its number left out when empty):
    // every element its layout requires, in the schema's order.
    std::string notaDaCidade() const {
        return "<Nota>" + (numero.empty() ? std::string() : "<NumeroNota>" + numero + "</NumeroNota>") +
               "<DataProcessamento>2026-03-05T11:00:00</DataProcessamento><CodigoVerificacao>CV900</CodigoVerificacao>"
               "<InscricaoMunicipalPrestador>123456</InscricaoMunicipalPrestador><RazaoSocialPrestador>Empresa Teste"
               "</RazaoSocialPrestador><TipoRPS>RPS</TipoRPS><SerieRPS>NF</SerieRPS><NumeroRPS>51</NumeroRPS>"
               "<DataEmissaoRPS>2026-03-05T10:30:00</DataEmissaoRPS><SituacaoRPS>N</SituacaoRPS><CPFCNPJTomador>"
               "11222333000181</CPFCNPJTomador><RazaoSocialTomador>Cliente</RazaoSocialTomador><TipoLogradouroTomador>"
               "Rua</TipoLogradouroTomador><LogradouroTomador>das Flores</LogradouroTomador><NumeroEnderecoTomador>10"
               "</NumeroEnderecoTomador><TipoBairroTomador>Bairro</TipoBairroTomador><BairroTomador>Centro"
               "</BairroTomador><CidadeTomador>7107</CidadeTomador><CidadeTomadorDescricao>Sao Paulo"
               "</CidadeTomadorDescricao><CodigoAtividade>620150000</CodigoAtividade><AliquotaAtividade>2"
               "</AliquotaAtividade><TipoRecolhimento>A</TipoRecolhimento><MunicipioPrestacao>7107"
               "</MunicipioPrestacao><MunicipioPrestacaoDescricao>Sao Paulo</MunicipioPrestacaoDescricao><Operacao>A"
               "</Operacao><Tributacao>T</Tributacao></Nota>";
    }
    // The query of a period's notes: the request, and the city's answer.
    std::string pedidoNotas, notasDoDia;
    // The whole answer to the query by RPS.
    std::string inteira() const {
        return documento("RetornoConsultaNFSeRPS",
                         "<Cabecalho><CodCidade>6291</CodCidade><CPFCNPJRemetente>11222333000181</CPFCNPJRemetente>"
                         "<transacao>true</transacao><Versao>1</Versao></Cabecalho><NotasConsultadas>" + notaDaCidade() +
                             "</NotasConsultadas>");
    }
    void SetUp() override {
        TEmissaoNFSeTeste::SetUp();
        // DSF's published schemas where the settings look, as the installation carries them.
        std::filesystem::create_directories(pastas.raiz + "/Schemas/ISSDSF/1.00");
        std::filesystem::copy(std::string(QUARV_DATA_DIR) + "/schemas/nfse/DSF/1", pastas.raiz + "/Schemas/ISSDSF/1.00",
                              std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
        rtl::WriteFileBytes(pastas.raiz + "/NFSe/REZoNFSeXServicos.ini",
                            "[ISSDSF]\nHomRecepcionar=" + cidade.Url("/dsf") + "\nProRecepcionar=" + cidade.Url("/dsf") +
                                "\nHomNameSpace=" + NsLot + "\nProNameSpace=" + NsLot + "\nHomXMLNameSpace=" + HostNs +
                                "\nProXMLNameSpace=" + HostNs + "\n[3550308]\nProvedor=ISSDSF\n");
        Executar(bd, {"update PARAMETROS set IM = '123456' where EMPRESA = 1"});
        Configurar(bd, "nfse.codigo_cnae", "620150");
        cidade.Rota("POST", "/dsf", [this](const TRequisicaoTeste& q) {
            const std::string op = operacao(q);
            operacoes.push_back(op);
            const std::string cab = "<Cabecalho><CodCidade>6291</CodCidade><Sucesso>true</Sucesso>";
            if (op == "consultarNFSeRps")
                return retornoDsf(op, consulta.empty() ? inteira() : consulta);
            if (op == "consultarNota") {
                pedidoNotas = q.Corpo;
                return retornoDsf(op, notasDoDia);
            }
            return retornoDsf(op, documento("RetornoEnvioLoteRPS",
                           cab + "<NumeroLote>4321</NumeroLote></Cabecalho><ChavesNFSeRPS><ChaveNFSeRPS><ChaveRPS>"
                                 "<NumeroRPS>51</NumeroRPS><SerieRPS>1</SerieRPS></ChaveRPS><ChaveNFe>" +
                                 (numero.empty() ? "" : "<NumeroNFe>" + numero + "</NumeroNFe>") +
                                 "<CodigoVerificacao>CV900</CodigoVerificacao></ChaveNFe></ChaveNFSeRPS>"
                                 "</ChavesNFSeRPS>"));
        });
        novoModuloNFSe();
    }
};

TEST_F(NFSeDSF, TheRPSIsQueriedAfterTheBatch) {
    // The user's file names the city's provider alone; its name, state and
    // version stay the program's table's.
    const nfse::TGeralConfNFSe& g = dm->NFSe().Configuracoes().Geral();
    ASSERT_EQ(g.Provedor, nfse::proISSDSF);
    EXPECT_EQ(g.Versao, nfse::ve100);
    EXPECT_EQ(g.xMunicipio(), "São Paulo");
    EXPECT_EQ(g.OrigemMunicipio(), nfse::omArquivoUsuario);
    AbrirNota(*dm, id);
    dm->Alterar();
    dm->GerarNFSe();
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    ASSERT_TRUE(dm->EnviarNFSe());
    ASSERT_GE(operacoes.size(), 2u);
    EXPECT_EQ(operacoes.back(), "consultarNFSeRps");
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("NUMERO")->AsString(), "900");
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("NFE_CHAVE")->AsString(), "CV900");
    dm->Desistir();
}

// The city's answers give no NFS-e number, or one that is no number: the
// user is told so, naming it, and the note keeps its RPS (no NFS-e numbered 0).
TEST_F(NFSeDSF, AnAnswerWithoutAReadableNumberRegistersNothing) {
    const struct {
        const char* Numero;
        const char* Mensagem;
    } casos[] = {
        {"", "a NFS-e na resposta não traz o campo NumeroNota, que o seu leiaute (1.00) exige; nada foi guardado."},
        {"9A0", "A resposta da prefeitura não traz um número de NFS-e válido (Numero): '9A0'"},
        {"-900", "A resposta da prefeitura não traz um número de NFS-e válido (Numero): '-900'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Numero);
        numero = c.Numero;
        AbrirNota(*dm, id);
        const std::string antes = dm->TabelaPrincipal.FieldByName("NUMERO")->AsString();
        dm->Alterar();
        dm->GerarNFSe();
        dialogs->ExpectMessage("Confirma o envio?", ui::mrYes).ExpectMessage(c.Mensagem, ui::mrOk);
        EXPECT_FALSE(dm->EnviarNFSe());
        EXPECT_EQ(dm->TabelaPrincipal.FieldByName("NUMERO")->AsString(), antes);
        EXPECT_EQ(dm->TabelaPrincipal.FieldByName("NFE_CHAVE")->AsString(), "");
        dm->Desistir();
    }
}

// The city's NFS-e without an element its layout requires (each one
// xmllint refuses the answer without): the user is told which, naming it,
// and nothing of the database changes; the whole one, judged by xmllint, is
// recorded as authorised.
TEST_F(NFSeDSF, ANoteWithoutWhatItsLayoutRequiresIsNotRecorded) {
    const std::string esquema = std::string(QUARV_DATA_DIR) + "/schemas/nfse/DSF/1/RetornoConsultaNFSeRPS.xsd";
    const int recusados = enviarSemCadaElemento(inteira(), "Nota", esquema,
                                                rtl::teste::PastaAmostras("nfse/ISSDSF") + "/sem-elemento",
                                                [&](const std::string& c) { consulta = c; });
    EXPECT_GE(recusados, 25);

    consulta.clear();
    const std::string amostra = rtl::teste::GuardarAmostra("nfse/ISSDSF", "retorno-consulta-rps.xml", inteira());
    ASSERT_EQ(std::system(("xmllint --noout --nonet --schema '" + esquema + "' '" + amostra + "' >/dev/null 2>&1").c_str()),
              0);
    ASSERT_EQ(enviarNFSe(), "");
    EXPECT_EQ(nota(id, "NUMERO"), "900");
    EXPECT_EQ(nota(id, "NFE_CHAVE"), "CV900");
    EXPECT_EQ(nota(id, "SITUACAO"), "0");
}

// The query of an NFS-e: DSF's layout asks for the notes of a period, so the
// note's day is asked for and the note of its number taken from the city's
// list (another note of the day beside it); a list without it is refused
// naming the number and the note stays as it was.
TEST_F(NFSeDSF, TheQueryAsksForTheNotesDayAndTakesItsNumber) {
    ASSERT_EQ(enviarNFSe(), "");
    ASSERT_EQ(nota(id, "NUMERO"), "900");
    AbrirNota(*dm, id);
    const std::string dia = rtl::FormatDateTime("yyyy-mm-dd", dm->TabelaPrincipal.FieldByName("DATAEMISSAO")->AsDateTime());
    const std::string outra = rtl::StringReplace(
        rtl::StringReplace(notaDaCidade(), "<NumeroNota>900<", "<NumeroNota>899<", rtl::rfReplaceAll),
        "<NumeroRPS>51<", "<NumeroRPS>50<", rtl::rfReplaceAll);
    const auto lista = [&](const std::string& notas) {
        return documento("RetornoConsultaNotas",
                         "<Cabecalho><CodCidade>6291</CodCidade><CPFCNPJRemetente>11222333000181</CPFCNPJRemetente>"
                         "<InscricaoMunicipalPrestador>123456</InscricaoMunicipalPrestador><dtInicio>" + dia +
                             "</dtInicio><dtFim>" + dia + "</dtFim><Versao>1</Versao></Cabecalho><Notas>" + notas +
                             "</Notas>");
    };
    notasDoDia = lista(outra + notaDaCidade());
    const std::string amostra = rtl::teste::GuardarAmostra("nfse/ISSDSF", "retorno-consulta-notas.xml", notasDoDia);
    EXPECT_EQ(std::system(("xmllint --noout --nonet --schema '" + std::string(QUARV_DATA_DIR) +
                           "/schemas/nfse/DSF/1/RetornoConsultaNotas.xsd' '" + amostra + "' >/dev/null 2>&1")
                              .c_str()),
              0);
    dialogs->ExpectMessage("Número da NFSe: 900\r\nCódigo de verificação: CV900", ui::mrOk, ui::mtInformation);
    dm->ConsultarNFSe();
    EXPECT_EQ(operacoes.back(), "consultarNota");
    std::string pedido = pedidoNotas;
    for (const auto& [de, para] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
        pedido = rtl::StringReplace(pedido, de, para, rtl::rfReplaceAll);
    EXPECT_NE(pedido.find("<dtInicio>" + dia + "</dtInicio><dtFim>" + dia + "</dtFim>"), std::string::npos) << pedido;
    EXPECT_EQ(nota(id, "NUMERO") + "|" + nota(id, "SITUACAO"), "900|0");

    notasDoDia = lista(outra);
    dialogs->ExpectMessage("A NFS-e 900 não está entre as notas que a prefeitura listou de", ui::mrOk, ui::mtError);
    dm->ConsultarNFSe();
    EXPECT_EQ(nota(id, "NUMERO") + "|" + nota(id, "NFE_CHAVE") + "|" + nota(id, "SITUACAO"), "900|CV900|0");
}

}  // namespace
