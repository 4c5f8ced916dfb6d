// AssessorPublico against the fake city server: the "NOTA" records of a
// batch inside "NFSE", every service through "Nfse.Execute" with its
// "Operacao" number, the user and the MD5 of the password.
#include <gtest/gtest.h>

#include <cstdio>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse::assessor {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TServidorCidade;

bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// The output of a shell command.
std::string Saida(const std::string& comando) {
    std::string r;
    if (FILE* f = popen(comando.c_str(), "r")) {
        char b[256];
        while (fgets(b, sizeof b, f)) r += b;
        pclose(f);
    }
    return r;
}

// The text of the request's "nfse:Webxml", unescaped.
std::string Webxml(const TRequisicaoTeste& q) {
    const size_t a = q.Corpo.find("<nfse:Webxml>"), b = q.Corpo.find("</nfse:Webxml>");
    if (a == std::string::npos || b == std::string::npos) return {};
    std::string t = q.Corpo.substr(a + 13, b - a - 13);
    for (const auto& [de, para] : {std::pair<const char*, const char*>{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
        t = rtl::StringReplace(t, de, para, rtl::rfReplaceAll);
    return t;
}

std::string Operacao(const TRequisicaoTeste& q) {
    const size_t a = q.Corpo.find("<nfse:Operacao>");
    return a == std::string::npos ? std::string() : q.Corpo.substr(a + 15, q.Corpo.find('<', a + 15) - a - 15);
}

class AssessorPublico : public ::testing::Test {
protected:
    void SetUp() override {
        RegistrarProvedoresNFSe();
        TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
        g.Emitente.CNPJ = "12345678000195";
        g.Emitente.InscMun = "123";
        g.Emitente.WSUser = "usuario";
        g.Emitente.WSSenha = "sênha&1";
        g.ConsultaLoteAposEnvio = false;
        g.ConsultaAposCancelar = false;
        a.Componente.Configuracoes().WebServices().Salvar = true;
        a.UsarCidade(3547304, "[3547304]\nNome=Santana de Parnaíba\nUF=SP\nProvedor=AssessorPublico\nProRecepcionar=" +
                                  s.Url("/ws") + "\nHomRecepcionar=" + s.Url("/ws") + "\n");
        ASSERT_NE(a.Componente.Provider(), nullptr);
    }
    TNFSe& Nota(const std::string& numero, int dia = 5) {
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        n.IdentificacaoRps.Numero = numero;
        n.DataEmissao = rtl::EncodeDate(2024, 3, dia) + rtl::EncodeTime(10, 30, 15, 0);
        n.Servico.Valores.ValorServicos = 100;
        n.Servico.Valores.Aliquota = 5;
        n.Servico.CodigoMunicipio = "3547304";
        n.Servico.MunicipioIncidencia = 3547304;
        n.Servico.CodigoCnae = "6201501";
        n.Servico.Discriminacao = "linha 1\r\nlinha 2";
        n.Tomador.RazaoSocial = "A & B <Ltda>";
        TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
        i.Descricao = "Suporte";
        i.ValorUnitario = 100;
        i.Quantidade = 1;
        return n;
    }
    // Every request answered with resposta escaped as the content of the operation's answer.
    void Responder(const std::string& resposta) {
        s.Rota("POST", "/ws", [resposta](const TRequisicaoTeste&) {
            return TServidorCidade::Soap11("<Nfse.ExecuteResponse xmlns=\"nfse\">" + xml::EscapeText(resposta) +
                                           "</Nfse.ExecuteResponse>");
        });
    }
    std::string Amostra(const std::string& nome, const std::string& texto) {
        const std::string f = rtl::teste::GuardarAmostra("nfse/AssessorPublico", nome, texto);
        EXPECT_EQ(std::system(("xmllint --noout '" + f + "' >/dev/null 2>&1").c_str()), 0) << f;
        return f;
    }
    static std::string NotaNfse(const std::string& cod, const std::string& extra = {}) {
        return "<NOTA><COD>" + cod + "</COD><LOTE>10</LOTE><SEQUENCIA>15</SEQUENCIA><RPS>CV" + cod + "</RPS><MESCOMP>3"
               "</MESCOMP><ANOCOMP>2024</ANOCOMP><DATA>05/03/2024</DATA><HORA>10:31:00</HORA><VALORTOTALSERVICOS>1000.00"
               "</VALORTOTALSERVICOS><DEDUCAO>100.00</DEDUCAO><RETENCAO>20.00</RETENCAO><RETIDO>S</RETIDO>"
               "<PRESTPREFIXODESC></PRESTPREFIXODESC><PRESTLOGDESC>das Flores</PRESTLOGDESC><TOMNOMERAZAO>Cliente"
               "</TOMNOMERAZAO><LINK>https://nota.teste/v?a=1&amp;b=2</LINK>" + extra + "</NOTA>";
    }

    TServidorCidade s;
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(AssessorPublico, BatchWithLoginAndRecords) {
    TNFSe& n = Nota("15");
    n.Servico.Valores.ValorPis = rtl::Currency::FromDouble(12.5);
    n.Servico.Valores.IssRetido = stRetencao;
    n.Vencimento = rtl::EncodeDate(2024, 4, 10);
    TNFSe& m = Nota("16", 20);
    m.Servico.MunicipioIncidencia = 3550308;
    m.Servico.UFPrestacao = "SP";
    m.Servico.Valores.IssRetido = stSubstituicao;
    Responder("<Mensagem>  P77  </Mensagem>");
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << e.Erros.Texto() << e.ArquivoRetorno;
    EXPECT_EQ(e.Protocolo, "P77");
    const auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), "nfseaction/ANFSE.Execute");
    EXPECT_TRUE(Contem(q[0].Corpo, "xmlns:nfse=\"nfse\""));
    // The password's digest is md5sum's of its UTF-8 bytes.
    const std::string md5 = Saida("printf '%s' 'sênha&1' | md5sum").substr(0, 32);
    ASSERT_EQ(md5.size(), 32u);
    EXPECT_TRUE(Contem(q[0].Corpo, "<nfse:Nfse.Execute><nfse:Operacao>1</nfse:Operacao><nfse:Usuario>usuario"
                                   "</nfse:Usuario><nfse:Senha>" + md5 + "</nfse:Senha><nfse:Webxml>&lt;NFSE&gt;"))
        << q[0].Corpo;
    const std::string lote = Webxml(q[0]);
    EXPECT_EQ(lote, e.ArquivoEnvio);
    EXPECT_EQ(lote.rfind("<NFSE><IDENTIFICACAO><MESCOMP>03</MESCOMP><ANOCOMP>2024</ANOCOMP><INSCRICAO>123</INSCRICAO>"
                         "<VERSAO>1.00</VERSAO></IDENTIFICACAO><NOTAS><NOTA><LOTE>10</LOTE><SEQUENCIA>15</SEQUENCIA>"
                         "<DATAEMISSAO>05/03/2024</DATAEMISSAO><HORAEMISSAO>10:30:15</HORAEMISSAO><LOCAL>D</LOCAL>"
                         "<SITUACAO>0</SITUACAO><RETIDO>S</RETIDO><ATIVIDADE>6201501</ATIVIDADE>", 0),
              0u)
        << lote;
    for (const std::string& parte :
         {std::string("<OBSERVACAO>linha 1linha 2</OBSERVACAO>"), std::string("<NOMERAZAO>A &amp; B &lt;Ltda&gt;</NOMERAZAO>"),
          std::string("<DATAVENCIMENTO>10/04/2024</DATAVENCIMENTO><PIS>12.50</PIS><RETPIS>S</RETPIS><COFINS>0.00</COFINS>"
                      "<INSS>0.00</INSS>"),
          std::string("<SERVICOS><SERVICO><DESCRICAO>Suporte</DESCRICAO><VALORUNIT>100.00</VALORUNIT><QUANTIDADE>1.00"
                      "</QUANTIDADE><DESCONTO>0.00</DESCONTO></SERVICO></SERVICOS></NOTA><NOTA>"),
          std::string("<LOCAL>F</LOCAL><UFFORA>SP</UFFORA><MUNICIPIOFORA>3550308</MUNICIPIOFORA><SITUACAO>0</SITUACAO>"
                      "<RETIDO>N</RETIDO>")})
        EXPECT_TRUE(Contem(lote, parte)) << parte << "\n" << lote;
    EXPECT_FALSE(Contem(lote.substr(lote.find("<SEQUENCIA>16")), "DATAVENCIMENTO"));
    EXPECT_FALSE(Contem(lote.substr(lote.find("<SEQUENCIA>16")), "RETPIS"));
    Amostra("lote.xml", lote);
    Amostra("envio-soap.xml", q[0].Corpo);
    // Neither the password nor its digest in the saved files.
    const auto salvos = a.Arquivos("-soap.xml");
    EXPECT_FALSE(salvos.empty());
    for (const std::string& f : salvos) EXPECT_FALSE(Contem(rtl::ReadFileBytes(f), md5)) << f;

    // The writer's own record reads back as an RPS.
    const std::unique_ptr<TNFSe> lida = a.Ler(a.Componente.NotasFiscais()[0].XmlRps);
    ASSERT_TRUE(lida);
    EXPECT_EQ(lida->tpXML, txmlRPS);
    EXPECT_EQ(lida->IdentificacaoRps.Numero, "15");
    EXPECT_EQ(lida->NumeroLote, "10");
    EXPECT_EQ(lida->DataEmissao, rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(10, 30, 15, 0));
    EXPECT_EQ(lida->Servico.Valores.ValorPis, rtl::Currency::FromDouble(12.5));
    EXPECT_EQ(lida->Vencimento, rtl::EncodeDate(2024, 4, 10));
    EXPECT_EQ(lida->Tomador.RazaoSocial, "A & B <Ltda>");
    ASSERT_EQ(lida->Servico.ItemServico.Count(), 1);
    EXPECT_EQ(lida->Servico.ItemServico[0].ValorTotal, rtl::Currency(100));
}

TEST_F(AssessorPublico, ElevenItemsGiveOneAlert) {
    TNFSe& n = Nota("15");
    for (int i = 0; i < 10; ++i) n.Servico.ItemServico.New().Descricao = "x";
    std::string alertas;
    const std::string x = a.Escrever(n, &alertas);
    size_t servicos = 0;
    for (size_t p = x.find("<SERVICO>"); p != std::string::npos; p = x.find("<SERVICO>", p + 1)) ++servicos;
    EXPECT_EQ(servicos, 11u);
    EXPECT_TRUE(Contem(alertas, "#54")) << alertas;
    EXPECT_TRUE(Contem(alertas, "Máximo 10")) << alertas;
}

// Refusals and broken answers end with an error, never as success.
TEST_F(AssessorPublico, RefusedAndBrokenAnswers) {
    Nota("15");
    struct {
        const char* Nome;
        std::string Resposta;
        std::vector<std::string> Erros;
    } casos[] = {
        {"inconsistencias", "<Mensagem><NFSE><INCONSISTENCIA><ERRO>CNAE inválido</ERRO></INCONSISTENCIA><INCONSISTENCIA>"
                            "<ERRO>Data &amp; hora</ERRO></INCONSISTENCIA></NFSE></Mensagem>",
         {"CNAE inválido", "Data & hora"}},
        {"sem Mensagem", "<NFSE><INCONSISTENCIA><ERRO>Lote recusado</ERRO></INCONSISTENCIA></NFSE>", {"Lote recusado"}},
        {"vazia", "<Outra/>", {"A resposta do provedor não pôde ser lida: resposta sem o elemento Mensagem."}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        Responder(c.Resposta);
        a.Componente.EmitirLote("10");
        const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
        EXPECT_FALSE(e.Sucesso);
        EXPECT_EQ(e.Protocolo, "");
        ASSERT_EQ(e.Erros.Count(), static_cast<int>(c.Erros.size())) << e.Erros.Texto();
        for (size_t i = 0; i < c.Erros.size(); ++i) EXPECT_EQ(e.Erros[static_cast<int>(i)].Descricao, c.Erros[i]);
        EXPECT_FALSE(a.Arquivos("-env-lot-soap.xml").empty());
    }
}

TEST_F(AssessorPublico, QueriesLoadTheNotes) {
    Responder("<Mensagem><NFSE>" + NotaNfse("900", "<DATACANCEL>06/03/2024</DATACANCEL><HORACANCEL>08:00:00</HORACANCEL>") +
              NotaNfse("901", "<MOTIVOCANCEL> Erro </MOTIVOCANCEL><MESCOMP>0</MESCOMP>") + "</NFSE></Mensagem>");
    a.Componente.ConsultarLoteRps("P77", "10");
    const TNFSeConsultaLoteRpsResponse& l = a.Componente.WebService().ConsultaLoteRps;
    EXPECT_TRUE(l.Sucesso) << l.Erros.Texto();
    auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(Operacao(q[0]), "3");
    EXPECT_EQ(Webxml(q[0]), "<NFSE><IDENTIFICACAO><INSCRICAO>123</INSCRICAO><LOTE>10</LOTE></IDENTIFICACAO></NFSE>");
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 2);
    const TNFSe& n = a.Componente.NotasFiscais()[0].NFSe();
    EXPECT_EQ(n.tpXML, txmlNFSe);
    EXPECT_EQ(n.Numero, "900");
    EXPECT_EQ(n.CodigoVerificacao, "CV900");
    EXPECT_EQ(n.Competencia, rtl::EncodeDate(2024, 3, 1));
    EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(10, 31, 0, 0));
    EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, rtl::Currency(880));
    EXPECT_EQ(n.Servico.Valores.TotalNota, rtl::Currency(1000));
    EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);
    EXPECT_EQ(n.Prestador.Endereco.Endereco, " das Flores");
    EXPECT_EQ(n.Link, "https://nota.teste/v?a=1&b=2");
    EXPECT_TRUE(n.NfseCancelamento.Sucesso);
    EXPECT_EQ(n.NfseCancelamento.DataHora, rtl::EncodeDate(2024, 3, 6) + rtl::EncodeTime(8, 0, 0, 0));
    EXPECT_EQ(n.SituacaoNfse, snCancelado);
    const TNFSe& m = a.Componente.NotasFiscais()[1].NFSe();
    EXPECT_TRUE(m.NfseCancelamento.Sucesso);
    EXPECT_EQ(m.NfseCancelamento.DataHora, 0);
    Amostra("nfse-900.xml", a.Componente.NotasFiscais()[0].GetXmlNfse());

    // One note by batch and sequence: found by its number, not added.
    Responder("<Mensagem><NFSE>" + NotaNfse("901") + "</NFSE></Mensagem>");
    TNFSeConsultaNFSeResponse& c = a.Componente.WebService().ConsultaNFSe;
    c.Clear();
    c.InfConsultaNFSe->NumeroLote = "10";
    c.InfConsultaNFSe->NumeroIniNFSe = "15";
    a.Componente.ConsultarComFiltro();
    EXPECT_TRUE(c.Sucesso) << c.Erros.Texto();
    q = s.Recebidas();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(Operacao(q[1]), "4");
    EXPECT_EQ(Webxml(q[1]), "<NFSE><IDENTIFICACAO><INSCRICAO>123</INSCRICAO><LOTE>10</LOTE><SEQUENCIA>15</SEQUENCIA>"
                            "</IDENTIFICACAO></NFSE>");
    EXPECT_EQ(a.Componente.NotasFiscais().Count(), 2);
    EXPECT_EQ(a.Componente.NotasFiscais()[1].NFSe().Competencia, rtl::EncodeDate(2024, 3, 1));

    // No note, no "Mensagem", no batch.
    for (const std::string& r : {std::string("<Mensagem><NFSE></NFSE></Mensagem>"), std::string("<Outra/>")}) {
        Responder(r);
        a.Componente.ConsultarComFiltro();
        EXPECT_TRUE(Contem(c.Erros.Texto(), "X203")) << r << c.Erros.Texto();
        EXPECT_FALSE(c.Sucesso);
    }
    c.Clear();
    c.InfConsultaNFSe->NumeroIniNFSe = "15";
    a.Componente.ConsultarComFiltro();
    EXPECT_TRUE(Contem(c.Erros.Texto(), "X111")) << c.Erros.Texto();
    EXPECT_EQ(s.Recebidas().size(), 4u);
}

TEST_F(AssessorPublico, Cancellation) {
    TInfCancelamento c;
    a.Componente.SolicitarCancelamento(c);
    const TNFSeCancelaNFSeResponse& k = a.Componente.WebService().CancelaNFSe;
    ASSERT_EQ(k.Erros.Count(), 1);
    EXPECT_EQ(k.Erros[0].Codigo, "X102");
    EXPECT_TRUE(s.Recebidas().empty());

    c.NumeroRps = 15;
    c.NumeroLote = "10";
    c.NumeroNFSe = "900";
    c.MotCancelamento = "Valor & serviço errados";
    Responder("<Mensagem><NFSE><INCONSISTENCIA><ERRO>Nota já cancelada</ERRO></INCONSISTENCIA></NFSE></Mensagem>");
    a.Componente.SolicitarCancelamento(c);
    ASSERT_EQ(k.Erros.Count(), 1) << k.Erros.Texto();
    EXPECT_EQ(k.Erros[0].Descricao, "Nota já cancelada");
    // (an answer without its NFSE group, where the service puts its verdict,
    // confirms nothing: the note stays authorised)
    for (const char* semVeredito : {"<Mensagem></Mensagem>", "<Mensagem>OK</Mensagem>"}) {
        SCOPED_TRACE(semVeredito);
        Responder(semVeredito);
        a.Componente.SolicitarCancelamento(c);
        EXPECT_FALSE(k.Sucesso);
        EXPECT_TRUE(Contem(k.Erros.Texto(), "não traz o grupo NFSE; a NFS-e continua autorizada.")) << k.Erros.Texto();
    }
    Responder("<Mensagem><NFSE></NFSE></Mensagem>");
    a.Componente.SolicitarCancelamento(c);
    EXPECT_TRUE(k.Sucesso) << k.Erros.Texto();
    const auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(Operacao(q[3]), "2");
    EXPECT_EQ(TServidorCidade::AcaoDe(q[3]), "nfseaction/ANFSE.Execute");
    EXPECT_TRUE(Contem(Webxml(q[3]), "<LOTE>10</LOTE><SEQUENCIA>15</SEQUENCIA><OBSERVACAO>Valor &amp; servi"))
        << Webxml(q[3]);
    Amostra("cancelamento.xml", Webxml(q[3]));
    Amostra("cancelamento-soap.xml", q[3].Corpo);
}

// A city without a test address: the address named, nothing sent.
TEST_F(AssessorPublico, MissingTestAddress) {
    a.UsarCidade(3547304, "[3547304]\nNome=Santana de Parnaíba\nUF=SP\nProvedor=AssessorPublico\nProRecepcionar=" +
                              s.Url("/ws") + "\n");
    Nota("15");
    a.Componente.EmitirLote("10");
    EXPECT_TRUE(Contem(a.Componente.WebService().Emite.Erros.Texto(),
                       "O endereço de envio de lote do provedor AssessorPublico para Santana de Parnaíba/SP não está "
                       "configurado: informe o \"Endereço de homologação\" em Parâmetros › Fiscal › NFS-e › \"Endereços...\"."))
        << a.Componente.WebService().Emite.Erros.Texto();
    EXPECT_TRUE(s.Recebidas().empty());
}

}  // namespace
}  // namespace quarv::nfse::assessor
