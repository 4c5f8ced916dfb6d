// A service note sent to São Paulo's own layout, which the user's city
// table gives the city: the batch, then the city's NFS-e of the batch's
// query, held to what its carried schema requires of every note before the
// note is recorded as authorised.
#include <gtest/gtest.h>

#include "business/invoices/issuing/EmissaoNFSeTeste.h"
#include "platform/xml/Xml.h"
#include "platform/xml/testing/CamposObrigatorios.h"
#include "platform/xml/testing/CorpusGerado.h"

using namespace quarv;
using namespace quarv::teste;

namespace {

const std::string Ns = "http://www.prefeitura.sp.gov.br/nfe";
const std::string SchemasSaoPaulo = std::string(QUARV_DATA_DIR) + "/schemas/nfse/SaoPaulo/1/";

// An answer as the city gives it: the document escaped in RetornoXML.
nfse::teste::TRespostaTeste retorno(const std::string& operacao, const std::string& documento) {
    return TServidorCidade::Soap11("<" + operacao + "Response xmlns=\"" + Ns + "\"><RetornoXML>" +
                                   xml::EscapeText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + documento) +
                                   "</RetornoXML></" + operacao + "Response>");
}

std::string entre(const std::string& t, const std::string& nome) {
    const size_t a = t.find("<" + nome + ">"), b = t.find("</" + nome + ">");
    return a == std::string::npos || b == std::string::npos ? std::string() : t.substr(a + nome.size() + 2, b - a - nome.size() - 2);
}

class NFSeSaoPaulo : public TEmissaoNFSeTeste {
protected:
    // The batch query's answer (set by the test; the whole note by default).
    std::string consulta;
    std::string rpsRecebido;
    void SetUp() override {
        TEmissaoNFSeTeste::SetUp();
        // The city's schemas where the settings look, as the installation carries them.
        std::filesystem::create_directories(pastas.raiz + "/Schemas/ISSSaoPaulo/1.00");
        std::filesystem::copy(std::string(QUARV_DATA_DIR) + "/schemas/nfse/SaoPaulo/1",
                              pastas.raiz + "/Schemas/ISSSaoPaulo/1.00",
                              std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
        rtl::WriteFileBytes(pastas.raiz + "/NFSe/REZoNFSeXServicos.ini",
                            "[ISSSaoPaulo]\nHomRecepcionar=" + cidade.Url("/sp") + "\nProRecepcionar=" + cidade.Url("/sp") +
                                "\n[3550308]\nProvedor=ISSSaoPaulo\n");
        Executar(bd, {"update PARAMETROS set IM = '12345678' where EMPRESA = 1"});
        consulta = inteira();
        cidade.Rota("POST", "/sp", [this](const TRequisicaoTeste& q) {
            const std::string acao = TServidorCidade::AcaoDe(q);
            if (acao == Ns + "/ws/envioLoteRPS") {
                rpsRecebido = entre(nfse::DecodificarEntidades(q.Corpo), "NumeroRPS");
                return retorno("EnvioLoteRPS",
                               "<RetornoEnvioLoteRPS xmlns=\"" + Ns + "\"><Cabecalho xmlns=\"\" Versao=\"1\"><Sucesso>true"
                               "</Sucesso><InformacoesLote><NumeroLote>777</NumeroLote></InformacoesLote></Cabecalho>"
                               "</RetornoEnvioLoteRPS>");
            }
            if (acao == Ns + "/ws/consultaLote") return retorno("ConsultaLote", consulta);
            return TServidorCidade::FalhaSoap11("soap:Server", "operação inesperada: " + acao);
        });
        novoModuloNFSe();
    }
    // The city's whole answer: the NFS-e 900 of the RPS 51, every element
    // its layout requires in the schema's order.
    static std::string inteira() {
        return "<RetornoConsulta xmlns=\"" + Ns + "\"><Cabecalho xmlns=\"\" Versao=\"1\"><Sucesso>true</Sucesso>"
               "</Cabecalho><NFe xmlns=\"\"><ChaveNFe><InscricaoPrestador>12345678</InscricaoPrestador><NumeroNFe>900"
               "</NumeroNFe><CodigoVerificacao>QX7R22KD</CodigoVerificacao></ChaveNFe><DataEmissaoNFe>2026-12-15T10:11:12"
               "</DataEmissaoNFe><ChaveRPS><InscricaoPrestador>12345678</InscricaoPrestador><SerieRPS>1</SerieRPS>"
               "<NumeroRPS>51</NumeroRPS></ChaveRPS><CPFCNPJPrestador><CNPJ>11222333000181</CNPJ></CPFCNPJPrestador>"
               "<RazaoSocialPrestador>Empresa Teste</RazaoSocialPrestador><EnderecoPrestador><Cidade>3550308</Cidade>"
               "</EnderecoPrestador><StatusNFe>N</StatusNFe><TributacaoNFe>T</TributacaoNFe><OpcaoSimples>0"
               "</OpcaoSimples><ValorServicos>100</ValorServicos><CodigoServico>0107</CodigoServico><AliquotaServicos>"
               "0.02</AliquotaServicos><ValorISS>2</ValorISS><ValorCredito>0</ValorCredito><ISSRetido>false</ISSRetido>"
               "<RazaoSocialTomador>Cliente</RazaoSocialTomador><Discriminacao>SUPORTE TECNICO</Discriminacao></NFe>"
               "</RetornoConsulta>";
    }
};

// The city's whole NFS-e is recorded as the note's, authorised.
TEST_F(NFSeSaoPaulo, TheWholeNoteIsRecordedAsAuthorised) {
    const std::string amostra = rtl::teste::GuardarAmostra("nfse/ISSSaoPaulo", "retorno-consulta.xml", inteira());
    ASSERT_EQ(std::system(("xmllint --noout --nonet --schema '" + SchemasSaoPaulo + "RetornoConsulta_v01.xsd' '" + amostra +
                           "' >/dev/null 2>&1")
                              .c_str()),
              0);
    ASSERT_EQ(enviarNFSe(), "");
    EXPECT_EQ(rpsRecebido, "51");
    EXPECT_EQ(nota(id, "NUMERO"), "900");
    EXPECT_EQ(nota(id, "NFE_CHAVE"), "QX7R22KD");
    EXPECT_EQ(nota(id, "SITUACAO"), "0");
    EXPECT_EQ(nota(id, "MODELO"), "3E");
}

// The city's note without an element its layout requires (each one xmllint
// refuses the answer without): the user is told which, naming it, and
// nothing of the database changes; without one the layout lets it leave
// out, the note is recorded.
TEST_F(NFSeSaoPaulo, ANoteWithoutWhatItsLayoutRequiresIsNotRecorded) {
    const std::string pasta = rtl::teste::PastaAmostras("nfse/ISSSaoPaulo") + "/sem-elemento";
    const int recusados = enviarSemCadaElemento(inteira(), "NFe", SchemasSaoPaulo + "RetornoConsulta_v01.xsd", pasta,
                                                [&](const std::string& c) { consulta = c; });
    EXPECT_GE(recusados, 15);
    // An element the layout lets the city leave out (the taker's name).
    consulta = rtl::ReadFileBytes(pasta + "/sem-15-RazaoSocialTomador.xml");
    ASSERT_EQ(enviarNFSe(), "");
    EXPECT_EQ(nota(id, "NUMERO"), "900");
}

}  // namespace
