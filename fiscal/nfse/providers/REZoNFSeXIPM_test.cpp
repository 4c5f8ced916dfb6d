// IPM: its own layout (1.00, 1.01) with the form and Basic transports and
// the JSON and text answers, and 2.04, against the fake city server.
#include <gtest/gtest.h>

#include <cstdlib>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProvider.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"

namespace quarv::nfse::ipm_teste {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TRespostaTeste;
using teste::TServidorCidade;

// Cidade writes this address as both ProNameSpace and HomNameSpace, so the SOAP checks on the
// action and on "xmlns:net" do not depend on the chosen environment.
const std::string NsIPM = "http://ws.ipm.teste";

bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// The result points into q, so it must not outlive the request. The first part with the name wins.
const net::teste::TParteRecebida& Parte(const TRequisicaoTeste& q, const std::string& nome) {
    // Static, because the function returns a reference: a local object would be gone by the time
    // the caller reads it. A missing part then compares as empty fields and fails the expectation
    // instead of crashing.
    static const net::teste::TParteRecebida nenhuma;
    for (const auto& p : q.Partes)
        if (p.Nome == nome) return p;
    return nenhuma;
}

bool JsonValido(const std::string& arquivo) {
    // Exit code 0 means the file parsed. The check needs python3 on the path: without it the
    // result is false, just as for malformed JSON.
    return std::system(("python3 -m json.tool '" + arquivo + "' >/dev/null 2>&1").c_str()) == 0;
}

// A component in Blumenau (TOM 8047) whose city section names IPM, the
// version and the parameters; the fake server answers on "/ipm".
class IPM : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration precedes Cidade, which asserts that loading the city section gave the
        // component a provider.
        RegistrarProvedoresNFSe();
        TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
        g.Emitente.CNPJ = "12345678000195";
        g.Emitente.WSUser = "usuario";
        g.Emitente.WSSenha = "s3nh@IPM";
        a.UsarCertificado();
        // The handler captures the fixture and reads Resposta on each request, so a test changes
        // the next answer by assigning the string, without registering the route again.
        s.Rota("POST", "/ipm", [this](const TRequisicaoTeste& q) {
            TRespostaTeste r;
            r.Corpo = Resposta;
            // Only a leading "{" makes the answer JSON. Plain text therefore also goes out as
            // "text/xml", and the component has to recognise it from the body.
            r.ContentType = Resposta.rfind("{", 0) == 0 ? "application/json" : "text/xml";
            (void)q;
            return r;
        });
    }
    // May be called again within a test to switch version, parameters or path. The ASSERT at the
    // end leaves only this helper: the calling test goes on after a failure.
    void Cidade(const std::string& versao = {}, const std::string& params = {}, const std::string& caminho = "/ipm") {
        // The provider section holds the addresses and the city section comes last, so that the
        // "Versao" and "Params" lines appended below fall under the city. Production and test
        // share one address and one namespace.
        std::string t = "[IPM]\nProRecepcionar=" + s.Url(caminho) + "\nHomRecepcionar=" + s.Url(caminho) +
                        "\nProNameSpace=" + NsIPM + "\nHomNameSpace=" + NsIPM + "\n[4202404]\nNome=Blumenau\nUF=SC\nProvedor=IPM\n";
        if (!versao.empty()) t += "Versao=" + versao + "\n";
        if (!params.empty()) t += "Params=" + params + "\n";
        a.UsarCidade(4202404, t);
        ASSERT_NE(a.Componente.Provider(), nullptr);
    }
    // Adds a note to the component's own list and returns a reference to it, so a later EmitirLote
    // sends it and two calls make a batch of two.
    TNFSe& Nota(const std::string& numero = "15") {
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        n.IdentificacaoRps.Numero = numero;
        n.IdentificacaoRps.Serie = "A";
        n.DataEmissaoRps = n.DataEmissao = rtl::EncodeDate(2024, 3, 2) + rtl::EncodeTime(10, 30, 0, 0);
        n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
        n.Prestador.Endereco.CodigoMunicipio = "4202404";
        n.Tomador.IdentificacaoTomador.CpfCnpj = "11222333000181";
        n.Tomador.RazaoSocial = "A & B";
        n.Tomador.Endereco.CodigoMunicipio = "4202404";
        n.Servico.Discriminacao = "Suporte tecnico";
        n.Servico.Valores.ValorServicos = rtl::Currency::FromDouble(150.5);
        n.Servico.Valores.Aliquota = 2;
        // The item has neither rate nor description, so those in the written item must come from
        // the note. Its 1 x 12.50 also differs from the note's 150.50, which shows where each
        // written value was taken from.
        TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
        i.ItemListaServico = "01.07";
        i.CodMunPrestacao = "4202404";
        i.Quantidade = 1;
        i.ValorUnitario = rtl::Currency::FromDouble(12.5);
        return n;
    }
    std::string Escrever(TNFSe& n, std::string* alertas = nullptr) { return a.Escrever(n, alertas); }
    std::unique_ptr<TNFSe> Ler(const std::string& texto) { return a.Ler(texto); }
    // Code 1 selects production; any other value selects the test environment.
    void Ambiente(int codigo) { a.Componente.Configuracoes().WebServices().Ambiente = codigo == 1 ? taProducao : taHomologacao; }

    // The default answer reports success but carries no NFS-e number; tests that need one replace
    // it.
    std::string Resposta = "<retorno><mensagem><codigo>00001 - Sucesso</codigo></mensagem></retorno>";
    // Declared before the component's environment, so it is destroyed after it and the server
    // outlives the component that calls it.
    TServidorCidade s;
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// One note is changed in place and written again at each step, so changes add up: from the second
// block on it stays cancelled, with number 77 and a CPF customer.
TEST_F(IPM, WriterDocument) {
    Ambiente(1);
    Cidade();
    TNFSe& n = Nota();
    std::string x = Escrever(n);
    // rfind with position 0 matches only at the start of the text, so this fixes the order of the
    // first elements too. The identifier joins prefix, RPS number and series: "nfse_" + "15" + "."
    // + "A".
    EXPECT_EQ(x.rfind("<nfse><identificador>nfse_15.A</identificador><rps><nro_recibo_provisorio>15", 0), 0u) << x;
    EXPECT_FALSE(Contem(x, "nfse_teste"));
    // Decimals use a comma and the number of places depends on the field: 150.5 becomes "150,50",
    // the rate 2 becomes "2,0000" and the unit price 12.5 gets ten places.
    EXPECT_TRUE(Contem(x, "<valor_total>150,50</valor_total>")) << x;
    EXPECT_TRUE(Contem(x, "<aliquota_item_lista_servico>2,0000</aliquota_item_lista_servico>")) << "the note's rate";
    EXPECT_TRUE(Contem(x, "<unidade_valor_unitario>12,5000000000</unidade_valor_unitario>")) << x;
    EXPECT_TRUE(Contem(x, "<descritivo>Suporte tecnico</descritivo>")) << "the note's description";
    EXPECT_TRUE(Contem(x, "<tomador><endereco_informado>1</endereco_informado><tipo>J</tipo><cpfcnpj>11222333000181</cpfcnpj>")) << x;
    // The layout carries the TOM code, so the note's 4202404 has to be converted to 8047.
    EXPECT_TRUE(Contem(x, "<cidade>8047</cidade>")) << x;
    EXPECT_TRUE(Contem(x, "<nome_razao_social>A &amp; B</nome_razao_social>")) << x;
    // Nota sets no payment data, so type 1 is what the writer gives by default.
    EXPECT_TRUE(Contem(x, "<forma_pagamento><tipo_pagamento>1</tipo_pagamento>")) << x;
    rtl::teste::GuardarAmostra("nfse/IPM", "rps.xml", x);

    // A natural person; a cancelled note; RPS numbers without the group.
    n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
    n.Tomador.IdentificacaoTomador.Tipo = tpPF;
    n.SituacaoNfse = snCancelado;
    n.Numero = "77";
    x = Escrever(n);
    EXPECT_TRUE(Contem(x, "</endereco_informado><tipo>F</tipo>")) << x;
    EXPECT_TRUE(Contem(x, "<nf><numero>77</numero><situacao>C</situacao>")) << x;
    // The payment group written for the normal note must disappear once the note is cancelled.
    EXPECT_FALSE(Contem(x, "forma_pagamento"));
    // Zero and a number with a letter are both unusable as a provisional receipt number, so the
    // whole group is left out rather than written with a bad value.
    for (const char* numero : {"0", "A1"}) {
        n.IdentificacaoRps.Numero = numero;
        EXPECT_FALSE(Contem(Escrever(n), "<rps>")) << numero;
    }
    // The test environment.
    Ambiente(2);
    Cidade();
    n.IdentificacaoRps.Numero = "15";
    x = Escrever(n);
    // The test environment shows twice: the identifier prefix becomes "nfseh_" and the
    // "nfse_teste" element follows it.
    EXPECT_EQ(x.rfind("<nfse><identificador>nfseh_15.A</identificador><nfse_teste>1</nfse_teste>", 0), 0u) << x;
    // The parameter is a bare name followed by a colon, with no value. It removes the identifier
    // along with the RPS group, so "nfse_teste" becomes the first child.
    Cidade({}, "NaoGerarGrupoRps:");
    x = Escrever(n);
    EXPECT_EQ(x.rfind("<nfse><nfse_teste>1</nfse_teste><nf>", 0), 0u) << x;
    // 1.01: the identifier on the root.
    Ambiente(1);
    Cidade("1.01");
    // The Id is the RPS number 15, not the NFS-e number 77 that the note also holds at this point.
    EXPECT_EQ(Escrever(n).rfind("<nfse Id=\"15\"><identificador>", 0), 0u);
}

TEST_F(IPM, ReaderDocument) {
    Cidade();
    const auto n = Ler(
        "<nfse><nf><numero_nfse>90</numero_nfse><codigo_autenticidade> </codigo_autenticidade>"
        "<cod_verificador_autenticidade>ABC</cod_verificador_autenticidade><valor_total>150,50</valor_total>"
        "<link_nfse>http://x/?a=1&amp;amp;b=2</link_nfse></nf><prestador><cpfcnpj>12345678909</cpfcnpj>"
        "<cidade>8047</cidade></prestador><tomador><tipo>J</tipo><cpfcnpj>11222333000181</cpfcnpj><cidade>8047</cidade>"
        "<nome_razao_social>A &amp; B</nome_razao_social></tomador><itens><item><codigo_item_lista_servico>107"
        "</codigo_item_lista_servico><aliquota_item_lista_servico>2,0000</aliquota_item_lista_servico>"
        "<valor_tributavel>100,00</valor_tributavel><unidade_quantidade>2,000</unidade_quantidade>"
        "<unidade_valor_unitario>50,00</unidade_valor_unitario></item></itens></nfse>");
    EXPECT_EQ(n->Numero, "90");
    // "codigo_autenticidade" holds only a space, so it must count as empty and give way to
    // "cod_verificador_autenticidade".
    EXPECT_EQ(n->CodigoVerificacao, "ABC");
    // The 11-digit provider document is padded with three zeros on the left to 14 digits.
    EXPECT_EQ(n->Prestador.IdentificacaoPrestador.CpfCnpj, "00012345678909");
    // The reverse of the writer's conversion: TOM 8047 is read back as 4202404.
    EXPECT_EQ(n->Prestador.Endereco.CodigoMunicipio, "4202404");
    // The text says only "J"; the finer kind fits a customer whose city, 8047, is also the
    // provider's.
    EXPECT_EQ(n->Tomador.IdentificacaoTomador.Tipo, tpPJdoMunicipio);
    EXPECT_EQ(n->Tomador.RazaoSocial, "A & B");
    EXPECT_EQ(n->Servico.Valores.ValorServicos, rtl::Currency::FromDouble(150.5));
    ASSERT_EQ(n->Servico.ItemServico.Count(), 1) << "item children are read without lista";
    // "107" has lost its leading zero: padded to "0107" and split in pairs it gives "01.07".
    EXPECT_EQ(n->Servico.ItemServico[0].ItemListaServico, "01.07");
    // The item has no tax element, so the tax is worked out: 100.00 x 2 % = 2.00. The total
    // matches 2 x 50.00.
    EXPECT_EQ(n->Servico.ItemServico[0].ValorISS, rtl::Currency(2));
    EXPECT_EQ(n->Servico.ItemServico[0].ValorTotal, rtl::Currency(100));
}

TEST_F(IPM, Version100FormAndAnswers) {
    Cidade();
    Nota();
    // The answer carries no NFS-e: the note's RPS becomes it, with the six values.
    Resposta = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><retorno><mensagem><codigo>00001 - Sucesso</codigo>"
               "</mensagem><numero_nfse>90</numero_nfse><serie_nfse>1</serie_nfse><data_nfse>02/03/2024</data_nfse>"
               "<hora_nfse>10:40:00</hora_nfse><cod_verificador_autenticidade>ABC</cod_verificador_autenticidade>"
               "<link_nfse>http://x/?a=1&amp;b=2</link_nfse><rps><nro_recibo_provisorio>15</nro_recibo_provisorio></rps>"
               "</retorno>";
    a.Componente.EmitirLote("12/3");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << e.Erros.Texto();
    // "00001 - Sucesso" is split at the dash into code and description. This code is filed as an
    // alert, so Sucesso stays true.
    ASSERT_EQ(e.Alertas.Count(), 1);
    EXPECT_EQ(e.Alertas[0].Codigo, "00001");
    EXPECT_EQ(e.Alertas[0].Descricao, "Sucesso");
    EXPECT_EQ(e.NumeroNota, "90");
    EXPECT_EQ(e.Link, "http://x/?a=1&b=2");
    const auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    // Emission adds "eletron=1" to the address, while the batch query further down adds
    // "formato_saida=2" instead.
    EXPECT_EQ(q[0].Parametro("eletron"), "1");
    ASSERT_EQ(q[0].Partes.size(), 3u);
    EXPECT_EQ(Parte(q[0], "login").Conteudo, "usuario");
    EXPECT_EQ(Parte(q[0], "senha").Conteudo, "s3nh@IPM");
    // The batch number "12/3" loses its slash, so it cannot act as a folder separator in the file
    // name: "123-ger-nfse.xml".
    EXPECT_EQ(Parte(q[0], "f1").NomeArquivo, "123-ger-nfse.xml");
    // The order is checked on the raw envelope, because looking the parts up by name would not
    // reveal it.
    const std::string& corpo = e.EnvelopeEnvio;
    const size_t login = corpo.find("name=\"login\""), senha = corpo.find("name=\"senha\""),
                 f1 = corpo.find("name=\"f1\"; filename=\"123-ger-nfse.xml\"");
    EXPECT_TRUE(login < senha && senha < f1) << "login, senha and f1 in that order";
    // The closing quote in the expected text checks that the boundary is sent as a quoted value.
    EXPECT_TRUE(Contem(q[0].Cabecalho("Content-Type"), "_Synapse_boundary\"")) << q[0].Cabecalho("Content-Type");
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/IPM", "f1-ger-nfse.xml", Parte(q[0], "f1").Conteudo)));
    // The envelope contains the password in clear, so it is masked before the sample is written to
    // disk.
    rtl::teste::GuardarAmostra("nfse/IPM", "multipart.txt", rtl::StringReplace(corpo, "s3nh@IPM", "***", rtl::rfReplaceAll));
    // The emitted note is updated in place: it is still entry 0 of the list, now with the number
    // and verification code from the answer.
    const TNFSe& n = a.Componente.NotasFiscais()[0].NFSe();
    EXPECT_EQ(n.Numero, "90");
    EXPECT_EQ(n.CodigoVerificacao, "ABC");
    EXPECT_TRUE(Contem(a.Componente.NotasFiscais()[0].GetXmlNfse(),
                       "<cod_verificador_autenticidade>ABC</cod_verificador_autenticidade><link_nfse>"));
    // The password is in no saved file.
    for (const std::string& f : a.Arquivos()) EXPECT_FALSE(Contem(rtl::ReadFileBytes(f), "s3nh@IPM")) << f;

    // A JSON answer: code 1 is an alert; the batch query asks "?formato_saida=2".
    Resposta = "{\"retorno\":{\"code\":\"1\",\"msg\":\"Consulta realizada\"}}";
    rtl::teste::GuardarAmostra("nfse/IPM", "retorno.json", Resposta);
    // The path repeats the naming used for stored samples, folder plus test case plus file name.
    // If that scheme changes, this line has to follow.
    EXPECT_TRUE(JsonValido(rtl::teste::PastaAmostras("nfse/IPM") + "/" + rtl::teste::CasoDeTeste() + "-retorno.json"));
    a.Componente.ConsultarLoteRps("ABC");
    // A reference, not a copy: after the second query below, l shows that query's errors without
    // being fetched again.
    const TNFSeConsultaLoteRpsResponse& l = a.Componente.WebService().ConsultaLoteRps;
    EXPECT_TRUE(l.Sucesso) << l.Erros.Texto();
    ASSERT_EQ(l.Alertas.Count(), 1);
    // The JSON code "1" is padded to five digits and so equals the code of the XML answers.
    EXPECT_EQ(l.Alertas[0].Codigo, "00001");
    EXPECT_EQ(s.Recebidas().back().Parametro("formato_saida"), "2");
    EXPECT_EQ(Parte(s.Recebidas().back(), "f1").Conteudo,
              "<nfse><pesquisa><codigo_autenticidade>ABC</codigo_autenticidade></pesquisa></nfse>");
    // Plain text is an error "999".
    Resposta = "Serviço indisponível";
    a.Componente.ConsultarLoteRps("ABC");
    ASSERT_EQ(l.Erros.Count(), 1);
    EXPECT_EQ(l.Erros[0].Codigo, "999");
    EXPECT_EQ(l.Erros[0].Descricao, "Serviço indisponível");
}

TEST_F(IPM, Version100ChecksAndParameters) {
    Cidade();
    Nota("15");
    Nota("16");
    a.Componente.EmitirLote("1");
    // Version 1.00 takes one note per request, so two notes are refused. Only the four-character
    // code is compared, not the wording.
    EXPECT_EQ(a.Componente.WebService().Emite.Erros.Texto().substr(0, 4), "X003");
    // The refusal has to come before any transmission, so the server must have seen nothing.
    EXPECT_TRUE(s.Recebidas().empty());
    // Without clearing, the next note would be the third and the count check would hide the
    // missing-user error tested next.
    a.Componente.NotasFiscais().Clear();
    Nota("15");
    // A single space must count as not informed, just as an empty user would.
    a.Componente.Configuracoes().Geral().Emitente.WSUser = " ";
    a.Componente.EmitirLote("1");
    EXPECT_TRUE(Contem(a.Componente.WebService().Emite.Erros.Texto(),
                       "X119 - O \"Usuário\" do provedor não foi informado: informe-o em Parâmetros › Fiscal › NFS-e."))
        << a.Componente.WebService().Emite.Erros.Texto();
    a.Componente.Configuracoes().Geral().Emitente.WSUser = "usuario";
    // No query text with "nenhum"; an address with "?pg=rest" keeps its own.
    struct Caso {
        const char* Params;
        const char* Caminho;
        // Expected values; an empty string means the parameter must be absent from the address.
        const char* Eletron;
        const char* Formato;
    } casos[] = {{"ParametroExtra:nenhum", "/ipm", "", ""}, {"ParametroExtra:eletron=1", "/ipm", "1", ""},
                 {"", "/ipm", "", "2"}, {"", "/ipm?pg=rest", "", ""}};
    // Only the third case, with neither a parameter nor a query in the path, gets the default
    // "formato_saida=2". "eletron=1" replaces that default, and "nenhum" or an existing "?pg=rest"
    // suppresses it.
    for (const Caso& c : casos) {
        Cidade({}, c.Params, c.Caminho);
        a.Componente.ConsultarLoteRps("ABC");
        // The server keeps the requests of earlier cases, so the last one belongs to this case.
        const TRequisicaoTeste q = s.Recebidas().back();
        EXPECT_EQ(q.Parametro("eletron"), c.Eletron) << c.Params << c.Caminho;
        EXPECT_EQ(q.Parametro("formato_saida"), c.Formato) << c.Params << c.Caminho;
    }
}

TEST_F(IPM, Version101BasicAndQueries) {
    Cidade("1.01", "SolicitarCancelamento:");
    Resposta = "<nfse><mensagem><codigo>00001 - Sucesso</codigo></mensagem><nf><numero_nfse>90</numero_nfse>"
               "</nf><rps><nro_recibo_provisorio>15</nro_recibo_provisorio></rps></nfse>";
    // ConsultarComFiltro takes no arguments: the filter has to be filled in on the service object
    // before the call.
    a.Componente.WebService().ConsultaNFSe.InfConsultaNFSe->NumeroIniNFSe = "90";
    a.Componente.WebService().ConsultaNFSe.InfConsultaNFSe->SerieNFSe = "1";
    a.Componente.WebService().ConsultaNFSe.InfConsultaNFSe->CadEconomico = "55";
    a.Componente.ConsultarComFiltro();
    const TNFSeConsultaNFSeResponse& c = a.Componente.WebService().ConsultaNFSe;
    EXPECT_TRUE(c.Sucesso) << c.Erros.Texto();
    const auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].Cabecalho("Authorization"), "Basic " + rtl::Base64Encode("usuario:s3nh@IPM"));
    // With the credentials in the Authorization header, the form has no login and senha parts,
    // only the XML.
    ASSERT_EQ(q[0].Partes.size(), 1u);
    EXPECT_EQ(q[0].Partes[0].Nome, q[0].Partes[0].NomeArquivo);
    EXPECT_TRUE(Contem(q[0].Partes[0].Conteudo, "<numero>90</numero><serie_nfse>1</serie_nfse><cadastro>55</cadastro>"))
        << q[0].Partes[0].Conteudo;
    // This test adds no note itself, so the single entry can only come from the answer.
    EXPECT_EQ(a.Componente.NotasFiscais().Count(), 1) << "the returned NFS-e is loaded";
    // The header carries the credentials in Base64, so the files are searched for that form; a
    // search for the plain password would miss it.
    for (const std::string& f : a.Arquivos())
        EXPECT_FALSE(Contem(rtl::ReadFileBytes(f), rtl::Base64Encode("usuario:s3nh@IPM"))) << f;

    // The cancellation request with "SolicitarCancelamento" and no substitute.
    TInfCancelamento k;
    k.NumeroNFSe = "90";
    k.SerieNFSe = "1";
    // The first call has no reason and must fail with X110; the second differs only in having one.
    a.Componente.SolicitarCancelamento(k);
    EXPECT_EQ(a.Componente.WebService().CancelaNFSe.Erros.Texto().substr(0, 4), "X110");
    k.MotCancelamento = "Erro <de> digitacao";
    a.Componente.SolicitarCancelamento(k);
    const std::string pedido = s.Recebidas().back().Partes[0].Conteudo;
    // The whole request is compared, so an extra group, such as one for a substitute note, would
    // fail the test. The angle brackets in the reason must arrive escaped.
    EXPECT_EQ(pedido, "<solicitacao_cancelamento><prestador><cpfcnpj>12345678000195</cpfcnpj><cidade>8047</cidade>"
                      "</prestador><documentos><nfse><numero>90</numero><serie>1</serie><observacao>Erro &lt;de&gt; "
                      "digitacao</observacao></nfse></documentos></solicitacao_cancelamento>");
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/IPM101", "solicitacao-cancelamento.xml", pedido)));
}

TEST_F(IPM, Version204Soap) {
    Cidade("2.04");
    Nota();
    // Registers the same method and path as SetUp, so this handler has to take over from the one
    // that returns Resposta. The inner XML travels as escaped text inside "return" and must be
    // unescaped and parsed a second time, and its Nfse sits in an additional "item" element.
    s.Rota("POST", "/ipm", [](const TRequisicaoTeste&) {
        return TServidorCidade::Soap11("<ns2:GerarNfseResponse xmlns:ns2=\"" + NsIPM + "\"><return>&lt;GerarNfseResposta&gt;"
                                       "&lt;ListaNfse&gt;&lt;CompNfse&gt;&lt;item&gt;&lt;Nfse&gt;&lt;InfNfse&gt;&lt;Numero&gt;"
                                       "91&lt;/Numero&gt;&lt;CodigoVerificacao&gt;CV&lt;/CodigoVerificacao&gt;&lt;/InfNfse&gt;"
                                       "&lt;/Nfse&gt;&lt;/item&gt;&lt;/CompNfse&gt;&lt;/ListaNfse&gt;&lt;/GerarNfseResposta&gt;"
                                       "</return></ns2:GerarNfseResponse>");
    });
    a.Componente.EmitirLote("1", mdGerarNFSe);
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    const auto q = s.Recebidas();
    // At least one request is enough, since the checks below look only at the first.
    ASSERT_GE(q.size(), 1u);
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), NsIPM + "#GerarNfseEnvio");
    EXPECT_EQ(q[0].Cabecalho("Authorization"), "Basic " + rtl::Base64Encode("usuario:s3nh@IPM"));
    const std::string& c = q[0].Corpo;
    EXPECT_TRUE(Contem(c, "<net:GerarNfseEnvio><Rps>")) << c;
    EXPECT_TRUE(Contem(c, "xmlns:net=\"" + NsIPM + "\"")) << c;
    // This layout is sent without the "versao" and "Id" attributes, so neither may appear anywhere
    // in the body.
    EXPECT_FALSE(Contem(c, "versao=")) << c;
    EXPECT_FALSE(Contem(c, " Id=")) << c;
    EXPECT_TRUE(Contem(c, "<TomadorServico>")) << c;
    // The same rate of 2 is written here with a point and two places, unlike the "2,0000" of
    // version 1.00.
    EXPECT_TRUE(Contem(c, "<Aliquota>2.00</Aliquota>")) << c;
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/IPM204", "gerar-nfse-soap.xml", c)));
    // The number 91 occurs only in the escaped inner XML, so this proves that the second parse
    // took place.
    EXPECT_EQ(e.NumeroNota, "91");
}

}  // namespace
}  // namespace quarv::nfse::ipm_teste
